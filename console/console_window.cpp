// The console's state, its key handling, its own commands and the interpreter (see
// console_window.h). Variables go through ConsoleVariables, processor facts through CpuInfo,
// every other command through the host's table (console/command_host.h).
#include "console/console_window.h"

#include <cstring>
#include <string>
#include <strings.h>

#include "console/console_history.h"
#include "console/console_variables.h"
#include "framework/cpu_info.h"
#include "framework/text_tokenizer.h"
#include "platform/virtual_keys.h"

bool consoleVisible = false;

namespace {

const char INVALID_COMMAND[] = "Invalid command. Type help for a list of valid commands.";

// "set name value": the value text runs from the token after the name to the end of the
// line, so quoted strings keep their spaces.
bool setVariable(CommandCall& call, TextString&)
{
    // Token buffers as long as the line itself, so no name or value is ever cut short.
    const size_t size = std::strlen(call.line) + 1;
    std::string buffer(size, '\0');
    // Returns true although nothing was stored: false would make the interpreter answer that the
    // command is invalid.
    if (!call.tokens.nextToken(&buffer[0], size, IsNameChar))
        return true;
    // Copied through c_str() for two reasons: the copy ends at the terminator instead of carrying
    // the buffer's padding zeros, and the buffer is free to take the value next.
    const std::string name = buffer.c_str();
    if (!call.tokens.nextToken(nullptr, 0, IsNameChar) || !call.tokens.restOfText(&buffer[0], size))
        return true;
    // The first character alone decides the type: set a 12 stores an integer, set a "12" a string.
    if (buffer[0] == '"')
        ConsoleVariables::setString(name.c_str(), buffer.c_str());
    else
        ConsoleVariables::setInteger(name.c_str(), buffer.c_str());
    // Reached only when a value was given. The interpreter tells the host of the change by this
    // name, and an empty one means there is nothing to tell.
    call.effects.changedValue = name;
    return true;
}

bool removeVariable(CommandCall& call, TextString&)
{
    std::string name(std::strlen(call.line) + 1, '\0');
    if (call.tokens.nextToken(&name[0], name.size(), IsNameChar)) {
        ConsoleVariables::removeValue(name.c_str());
        // Assigned through c_str() because name is still as long as its buffer: for the line "rm
        // abc" it holds 7 characters, of which only the first 3 are the name.
        call.effects.changedValue = name.c_str();
    }
    return true;
}

// "help", or "help all" with the hidden commands.
bool help(CommandCall& call, TextString& result)
{
    char detail[8];
    // The && keeps detail, which is not initialised, from being read when no word follows. Eight
    // bytes are enough because only the three letters of "all" matter.
    const bool all = call.tokens.nextToken(detail, sizeof detail, IsNameChar) && strcasecmp(detail, "all") == 0;
    // This handler is reached through the table it lists, so consoleCommands() has finished
    // building that table by now.
    describeCommands(consoleCommands(), call.hostCommands, all, result);
    return true;
}

bool cpuText(CommandCall&, TextString& result)
{
    result.append(cpuInfo.vendor);
    if (cpuInfo.brand[0] != '\0') {
        result.append(", ");
        result.append(cpuInfo.brand);
    }
    const uint64_t hz = MeasureCpuHz();
    // Adding half a million rounds to the nearest MHz: 2999600000 Hz gives 3000, where plain
    // integer division would give 2999.
    result.appendFormat(", %dMHz", static_cast<int>((hz + 500000) / 1000000));
    return true;
}

// A command whose whole work is an effect on the console or the program.
CommandHandler askFor(bool ConsoleEffects::*effect)
{
    // The handler only raises the flag chosen by the member pointer. ConsoleWindow::execute acts
    // on it once the command has returned, and the empty answer becomes "Command OK".
    return [effect](CommandCall& call, TextString&) {
        call.effects.*effect = true;
        return true;
    };
}

CommandTable makeConsoleCommands()
{
    CommandTable table;
    // The last braces fill HelpPlace from its first field: the order is given, while the heading
    // stays null and the line is not hidden.
    table.add({"clear", "clear", "clear the output screen", askFor(&ConsoleEffects::clearOutput), {10}});
    table.add({"help", "help", "display this text", help, {20}});
    table.add({"list/ls",
               "list/ls",
               "list all variables",
               [](CommandCall&, TextString& result) {
                   ConsoleVariables::listValues(&result);
                   return true;
               },
               {30}});
    table.add({"set", "set a b", "set the variable a to the integer value b", setVariable, {40}});
    // With neither name nor handler this entry can't be run. Its order, 41, puts it directly below
    // the other form of "set".
    table.add({nullptr, "set a \"b\"", "set the variable a to the string value b", nullptr, {41}});
    table.add({"rm/del", "rm/del a", "delete variable a", removeVariable, {100}});
    table.add({"exit", "exit", "close the console", askFor(&ConsoleEffects::closeConsole), {110}});
    table.add({"quit", "quit", "close the application", askFor(&ConsoleEffects::quit), {120}});
    table.add({"cpu", "cpu", "show cpu info", cpuText, {130}});
    return table;
}

}  // namespace

const CommandTable& consoleCommands()
{
    // Built on the first call and constant afterwards, so pointers to its commands stay valid
    // while commands run.
    static const CommandTable table = makeConsoleCommands();
    return table;
}

void interpretConsoleCommand(CommandHost& host, const char* line, TextString& result, ConsoleEffects& effects)
{
    result.assign("");
    // An unknown word, a blank line and a handler that refuses all end in the same answer.
    if (!runCommand(consoleCommands(), &host.commands(), line, result, effects))
        result.assign(INVALID_COMMAND);
    // Comes after the handler has returned, so the host is told when the store has already been
    // changed.
    if (!effects.changedValue.empty())
        host.storedValueChanged(effects.changedValue.c_str());
    if (result.isEmpty())
        result.assign("Command OK");
    // The help and the variable list end in CR LF. Trimming it avoids an empty line before the
    // next echo, which begins with a line end of its own.
    result.trimRight(" \r\n\t");
}

// --- ConsoleWindow ---

ConsoleWindow::ConsoleWindow(CommandHost* host, ConsoleHistory* history) : host_(host), history_(history) {}

void ConsoleWindow::layout(int clientWidth, int clientHeight, int top)
{
    inputRect_.x = 0;
    inputRect_.width = clientWidth;
    inputRect_.height = INPUT_HEIGHT;
    inputRect_.y = clientHeight - INPUT_HEIGHT;
    outputRect_.x = 0;
    outputRect_.width = clientWidth;
    // In a client area 600 high with top 20, the input starts at 576 and the output at 374. At a
    // height of 200 the output would start at -26 and is moved down to 20, which leaves it 156
    // pixels.
    outputRect_.y = inputRect_.y - OUTPUT_HEIGHT;
    if (outputRect_.y < top)
        outputRect_.y = top;
    outputRect_.height = inputRect_.y - outputRect_.y;
    // When even the input lies above top the gap is negative: a height of 40 with top 20 gives 16
    // - 20 = -4, which becomes an empty rectangle.
    if (outputRect_.height < 0)
        outputRect_.height = 0;
}

void ConsoleWindow::toggleConsole()
{
    // The program-wide flag decides the direction, while shown_ belongs to this window. Both are
    // set here, and the focus is asked for only on showing.
    if (consoleVisible) {
        shown_ = false;
    } else {
        shown_ = true;
        focusRequest_ = true;
    }
    consoleVisible = !consoleVisible;
}

int ConsoleWindow::onConsoleKey(int controlId, int virtualKey)
{
    if (virtualKey == platform::VK_ESCAPE && (controlId == INPUT_ID || controlId == OUTPUT_ID))
        toggleConsole();
    else if (virtualKey == platform::VK_RETURN && controlId == INPUT_ID)
        runCommandLine();
    else if (virtualKey == platform::VK_PRIOR)
        pageRequest_ = -1;
    else if (virtualKey == platform::VK_NEXT)
        pageRequest_ = 1;
    return 0;
}

const char* ConsoleWindow::recallLine(int step, const char* current)
{
    return history_ ? history_->recall(step, current) : nullptr;
}

void ConsoleWindow::runCommandLine()
{
    if (input_[0] == '\0')
        return;
    // Copied because the input buffer is emptied before the command runs.
    const std::string line = input_;
    input_[0] = '\0';
    // Added before the command runs, so the history file already holds the line when the command
    // is "quit".
    if (history_)
        history_->add(line.c_str());
    TextString answer;
    execute(*host_, this, line.c_str(), answer);
}

void ConsoleWindow::execute(CommandHost& host, ConsoleWindow* console, const char* line, TextString& answer)
{
    ConsoleEffects effects;
    interpretConsoleCommand(host, line, answer, effects);
    if (console) {
        // Clearing comes before the echo, so after "clear" the pane still shows that command and
        // its answer.
        if (effects.clearOutput)
            console->output_.assign("");
        console->output_.append("\r\n> ");
        console->output_.append(line);
        console->output_.append("\r\n");
        console->output_.append(answer);
        // Must follow the last append, since the position is worked out from the number of lines
        // in the output.
        console->scrollToEnd();
        // "exit" only ever closes: given on the command line it must not open a hidden console.
        if (effects.closeConsole && consoleVisible)
            console->toggleConsole();
    }
    // Outside the console block, so "quit" works without a console too. It comes last, when the
    // output is complete.
    if (effects.quit)
        host.requestClose();
}

void ConsoleWindow::appendLine(const char* text)
{
    output_.append("\r\n");
    output_.append(text);
    scrollToEnd();
}

void ConsoleWindow::scrollToEnd()
{
    const int last = lineCount() - VISIBLE_LINES;
    firstVisibleLine_ = last > 0 ? last : 0;
    scrollRequest_ = firstVisibleLine_;
}

int ConsoleWindow::lineCount() const
{
    // Starts at 1 because the text after the last line end counts as a line, even when it is
    // empty.
    int lines = 1;
    for (int i = 0; i < output_.length; ++i)
        if (output_.data[i] == '\n')
            ++lines;
    return lines;
}

int ConsoleWindow::takePageRequest()
{
    const int pages = pageRequest_;
    pageRequest_ = 0;
    return pages;
}

int ConsoleWindow::takeScrollRequest()
{
    const int line = scrollRequest_;
    // The idle value is -1 because 0 is a valid request for the first line. firstVisibleLine_
    // keeps the position after the request is taken.
    scrollRequest_ = -1;
    return line;
}

bool ConsoleWindow::takeFocusRequest()
{
    const bool focus = focusRequest_;
    focusRequest_ = false;
    return focus;
}
