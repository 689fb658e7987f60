// The command tables, their lookup and the help lines made from them.
#include "console/command_table.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

#include "framework/text_tokenizer.h"

namespace {

// True when word is one of the '/'-separated alternatives of name, in any case.
bool namesWord(const char* name, const char* word)
{
    // Taken once and compared with each alternative's own length below, so an abbreviation never
    // matches: for "list/ls" the word "li" fails on "list" by length (2 against 4) and on "ls" by
    // its letters.
    const size_t length = std::strlen(word);
    // A null name, as a further help line has, skips the loop and matches nothing.
    while (name) {
        const char* slash = std::strchr(name, '/');
        const size_t alternative = slash ? static_cast<size_t>(slash - name) : std::strlen(name);
        if (alternative == length && strncasecmp(name, word, length) == 0)
            return true;
        name = slash ? slash + 1 : nullptr;
    }
    return false;
}

const int USAGE_COLUMN = 16;

void appendHelpLine(const ConsoleCommand& command, TextString& help)
{
    help.append(command.usage);
    // Pads short usages only: "rm/del a" has 8 characters and gets 8 spaces, while a usage of 16
    // or more gets none and is not cut.
    for (size_t n = std::strlen(command.usage); n < USAGE_COLUMN; ++n)
        help.append(" ");
    help.append("- ");
    help.append(command.help);
    help.append("\r\n");
}

// Either heading may be null, so the pointers are compared first. The text comparison lets equal
// headings stored at different addresses share a section.
bool sameHeading(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

}  // namespace

const char* CommandCall::arguments() const
{
    // Reads from the tokenizer's current position without moving it, so a handler can still read
    // tokens afterwards.
    const char* rest = tokens.text ? tokens.text + tokens.position : "";
    while (*rest == ' ' || *rest == '\t')
        ++rest;
    return rest;
}

// Growing the vector may move its elements: pointers obtained from find() or commands() do not
// outlive a later add().
void CommandTable::add(ConsoleCommand command) { commands_.push_back(std::move(command)); }

const ConsoleCommand* CommandTable::find(const char* word) const
{
    // The first match in order of adding wins, and entries without a handler are passed over
    // because they exist for the help text alone.
    for (const ConsoleCommand& command : commands_)
        if (command.handler && namesWord(command.name, word))
            return &command;
    return nullptr;
}

void describeCommands(const CommandTable& console, const CommandTable* host, bool all, TextString& help)
{
    std::vector<const ConsoleCommand*> lines;
    for (const CommandTable* table : {&console, host}) {
        if (!table)
            continue;
        for (const ConsoleCommand& command : table->commands())
            if (command.usage && (all || !command.place.hidden))
                lines.push_back(&command);
    }
    // The sort must be stable: lines of equal order stay as collected, the console's before the
    // host's.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ConsoleCommand* a, const ConsoleCommand* b) { return a->place.order < b->place.order; });
    const char* heading = nullptr;
    for (const ConsoleCommand* line : lines) {
        // Compared with the line just before only, so a heading that returns after a different one
        // is printed again.
        if (!sameHeading(line->place.heading, heading)) {
            heading = line->place.heading;
            help.append("\r\n");
            if (heading) {
                help.append(heading);
                help.append("\r\n");
            }
        }
        appendHelpLine(*line, help);
    }
}

bool runCommand(const CommandTable& first, const CommandTable* second, const char* line, TextString& result,
                ConsoleEffects& effects)
{
    // A word buffer as long as the line itself, so that no word is cut into another.
    std::string word(std::strlen(line) + 1, '\0');
    TextTokenizer tokens;
    tokens.setText(line);
    if (!tokens.nextToken(&word[0], word.size(), IsNameChar))
        return false;
    // The first table takes precedence: the second is asked only for a word the first lacks, not
    // when the first table's handler refuses.
    const ConsoleCommand* command = first.find(word.c_str());
    if (!command && second)
        command = second->find(word.c_str());
    if (!command)
        return false;
    // The tokenizer is passed by reference and already stands behind the command word, so the
    // handler's first token is its first argument.
    CommandCall call{line, tokens, effects, second};
    // The handler writes to a separate text, which keeps the caller's result untouched if it
    // refuses.
    TextString answer;
    if (!command->handler(call, answer))
        return false;
    result = answer;
    return true;
}
