// The console's state, its key handling and the command interpreter (see console_window.h).
// Variables go through ConsoleVariables, processor facts through CpuInfo, everything else
// through the host's handleApiCommand (console/command_host.h).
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

const char HELP_TEXT[] =
    "clear           - clear the output screen\r\n"
    "help            - display this text\r\n"
    "list/ls         - list all variables\r\n"
    "set a b         - set the variable a to the integer value b\r\n"
    "set a \"b\"       - set the variable a to the string value b\r\n"
    "pos             - shows position\r\n"
    "setpos a,b,c    - set position to (a,b,c)\r\n"
    "angles          - shows viewing angles\r\n"
    "setangles a,b,c - set viewing angles to (a,b,c)\r\n"
    "rm/del a        - delete variable a\r\n"
    "exit            - close the console\r\n"
    "quit            - close the application\r\n"
    "cpu             - show cpu info\r\n"
    "vendor          - show graphic card vendor\r\n"
    "renderer        - show renderer\r\n"
    "version         - show driver version\r\n"
    "\r\n"
    "OpenGL only:\r\n"
    "extensions      - list supported OpenGL extensions\r\n";

const char INVALID_COMMAND[] = "Invalid command. Type help for a list of valid commands.";

bool is(const char* word, const char* command) { return strcasecmp(word, command) == 0; }

// "set name value": the value text runs from the token after the name to the end of the
// line, so quoted strings keep their spaces. The name set, or empty.
std::string setVariable(TextTokenizer& tokens, char* buffer, size_t size)
{
    std::string name;
    if (!tokens.nextToken(buffer, size, IsNameChar))
        return std::string();
    name = buffer;
    if (!tokens.nextToken(nullptr, 0, IsNameChar) || !tokens.restOfText(buffer, size))
        return std::string();
    if (buffer[0] == '"')
        ConsoleVariables::setString(name.c_str(), buffer);
    else
        ConsoleVariables::setInteger(name.c_str(), buffer);
    return name;
}

void cpuText(TextString& result)
{
    result.append(cpuInfo.vendor);
    if (cpuInfo.brand[0] != '\0') {
        result.append(", ");
        result.append(cpuInfo.brand);
    }
    const uint64_t hz = MeasureCpuHz();
    result.appendFormat(", %dMHz", static_cast<int>((hz + 500000) / 1000000));
}

}  // namespace

const char* consoleHelpText() { return HELP_TEXT; }

void interpretConsoleCommand(CommandHost& host, const char* line, TextString& result, ConsoleEffects& effects)
{
    // Token buffers as long as the line itself, so no name or value is ever cut short.
    const size_t size = std::strlen(line) + 1;
    std::string storage(size, '\0');
    char* buffer = &storage[0];

    TextTokenizer tokens;
    tokens.setText(line);
    result.assign("");
    const char* word = tokens.nextToken(buffer, size, IsNameChar) ? buffer : "";
    const std::string command = word;
    const char* c = command.c_str();

    if (is(c, "clear")) {
        effects.clearOutput = true;
    } else if (is(c, "help")) {
        result.assign(HELP_TEXT);
        host.describeCommands(result);
    } else if (is(c, "set")) {
        const std::string name = setVariable(tokens, buffer, size);
        if (!name.empty())
            host.storedValueChanged(name.c_str());
    } else if (is(c, "rm") || is(c, "del")) {
        if (tokens.nextToken(buffer, size, IsNameChar)) {
            ConsoleVariables::removeValue(buffer);
            host.storedValueChanged(buffer);
        }
    } else if (is(c, "exit")) {
        effects.closeConsole = true;
    } else if (is(c, "quit")) {
        effects.quit = true;
    } else if (is(c, "cpu")) {
        cpuText(result);
    } else if (is(c, "list") || is(c, "ls")) {
        ConsoleVariables::listValues(&result);
    } else if (!host.handleApiCommand(line, result)) {
        result.assign(INVALID_COMMAND);
    }
    if (result.isEmpty())
        result.assign("Command OK");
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
    outputRect_.y = inputRect_.y - OUTPUT_HEIGHT;
    if (outputRect_.y < top)
        outputRect_.y = top;
    outputRect_.height = inputRect_.y - outputRect_.y;
    if (outputRect_.height < 0)
        outputRect_.height = 0;
}

void ConsoleWindow::toggleConsole()
{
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
    const std::string line = input_;
    input_[0] = '\0';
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
        if (effects.clearOutput)
            console->output_.assign("");
        console->output_.append("\r\n> ");
        console->output_.append(line);
        console->output_.append("\r\n");
        console->output_.append(answer);
        console->scrollToEnd();
        // "exit" only ever closes: given on the command line it must not open a hidden console.
        if (effects.closeConsole && consoleVisible)
            console->toggleConsole();
    }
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
    scrollRequest_ = -1;
    return line;
}

bool ConsoleWindow::takeFocusRequest()
{
    const bool focus = focusRequest_;
    focusRequest_ = false;
    return focus;
}
