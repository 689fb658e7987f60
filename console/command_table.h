// CommandTable: console commands by name, each with its line in "help" and the code that
// answers it. The console holds its own (clear, help, set, …); the application's host holds
// the rest, every layer adding its own commands to it when it is made (the framework the
// camera, timeline and demo commands, the GL layer the context's questions). The
// interpreter (console_window.h) looks a command word up in the console's table, then in
// the host's, and generates "help" from both.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/text_string.h"

class CommandTable;
class TextTokenizer;

// What a command asks of its surroundings besides its answer.
struct ConsoleEffects {
    bool clearOutput = false;   // "clear": the output text becomes empty before the echo
    bool closeConsole = false;  // "exit"
    bool quit = false;          // "quit": close the main window
    std::string changedValue;   // "set", "rm": the stored value whose host may follow it
};

// One command being run: the whole line, the tokenizer just after the command word (read
// with IsNameChar), the effects to ask for, and the host's table the console's help lists
// after its own (null when the line runs on one table alone).
struct CommandCall {
    const char* line;
    TextTokenizer& tokens;
    ConsoleEffects& effects;
    const CommandTable* hostCommands;

    // The rest of the line after the tokens read so far (at first: after the command word),
    // the blanks before it skipped; "" when nothing is left.
    const char* arguments() const;
};

// Answers into result, which starts empty (left empty, the console answers "Command OK").
// False when the command cannot be served now (a GL question without a context): the
// console then answers as for an unknown command.
using CommandHandler = std::function<bool(CommandCall& call, TextString& result)>;

// Where a command's line stands in "help": lines are sorted by order (a line of the same
// order keeps the order of its table, the console's first); a line whose heading differs
// from the line before opens a section, an empty line and then the heading. The console's
// own lines take the orders 10 to 41 (clear, help, list/ls, set) and 100 to 130 (rm/del,
// exit, quit, cpu); a layer puts its lines between or after them.
struct HelpPlace {
    int order = 0;
    const char* heading = nullptr;  // null: the first section, which has none
    bool hidden = false;            // listed by "help all" only
};

struct ConsoleCommand {
    // The word that runs it, in any case; alternatives are separated by '/' ("list/ls").
    // Null for a further help line of the command before it ("set a \"b\"").
    const char* name;
    // The help line: the usage padded to 16 characters, "- " and the help ("seek T",
    // "go to T seconds on the timeline").
    const char* usage;
    const char* help;
    CommandHandler handler;  // null for a help line only
    HelpPlace place;
};

class CommandTable {
public:
    void add(ConsoleCommand command);
    // The command that the word runs, compared without regard to case; null when none.
    const ConsoleCommand* find(const char* word) const;
    const std::vector<ConsoleCommand>& commands() const { return commands_; }

private:
    std::vector<ConsoleCommand> commands_;
};

// Appends the help lines of both tables (host may be null), each ended by CR LF; all: the
// hidden commands too.
void describeCommands(const CommandTable& console, const CommandTable* host, bool all, TextString& help);

// Runs the line's command from the first table that has it (second may be null): result
// receives its answer. False, result untouched, when neither table has the command or its
// handler refused it.
bool runCommand(const CommandTable& first, const CommandTable* second, const char* line, TextString& result,
                ConsoleEffects& effects);
