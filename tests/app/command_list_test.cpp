// The application's command list, made from the console's and every layer's tables: "help"
// answers the console's 19 lines and the timeline's section word for word, the demo
// recording commands only in "help all", and the README's table and the manual page list
// exactly the commands the program has.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/graphics_app.h"
#include "console/console_window.h"
#include "tests/support/test_support.h"

namespace {

class ConsoleApp : public GraphicsApp {
public:
    PixelFormatRequest getPixelFormat() override { return {8, 8, 8, 8, 24, 0}; }
};

std::string answer(ConsoleApp& app, const char* line)
{
    TextString result;
    ConsoleEffects effects;
    interpretConsoleCommand(app, line, result, effects);
    return result.c_str();
}

const char HELP[] =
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
    "extensions      - list supported OpenGL extensions\r\n"
    "\r\n"
    "Timeline and statistics:\r\n"
    "stats           - show where the last second's frame time went\r\n"
    "pause           - pause or resume the show\r\n"
    "seek T          - go to T seconds on the timeline\r\n"
    "time            - show the time on the timeline";

const char DEMO_RECORDING[] =
    "\r\n"
    "\r\n"
    "Demo recording:\r\n"
    "demorec name    - record the camera into the demo file name\r\n"
    "demostop        - stop the recording or the playback\r\n"
    "demoplay name   - play the demo file name, frame times to demo.log";

using Commands = std::set<std::pair<std::string, std::string>>;

// Every help line of the program as (usage, help).
Commands programCommands(const ConsoleApp& app)
{
    Commands commands;
    for (const CommandTable* table : {&consoleCommands(), &app.commands()})
        for (const ConsoleCommand& command : table->commands())
            if (command.usage)
                commands.insert({command.usage, command.help});
    return commands;
}

// The README's table rows: "| `usage` | help |".
Commands readmeCommands(const std::string& section)
{
    Commands commands;
    for (const std::string& line : testsupport::splitLines(section)) {
        const std::string open = "| `", middle = "` | ", close = " |";
        const size_t usageEnd = line.find(middle);
        if (line.rfind(open, 0) != 0 || usageEnd == std::string::npos || line.size() < usageEnd + middle.size() + 2 ||
            line.compare(line.size() - close.size(), close.size(), close) != 0)
            continue;
        const size_t helpStart = usageEnd + middle.size();
        commands.insert({line.substr(open.size(), usageEnd - open.size()),
                         line.substr(helpStart, line.size() - close.size() - helpStart)});
    }
    return commands;
}

// The manual's entries: ".TP", ".B usage" (quoted when it has spaces, \(dq for a double
// quote), then the help on one line.
Commands manualCommands(const std::string& section)
{
    Commands commands;
    const std::vector<std::string> lines = testsupport::splitLines(section);
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i] != ".TP" || lines[i + 1].rfind(".B ", 0) != 0)
            continue;
        std::string usage = lines[i + 1].substr(3);
        if (usage.size() >= 2 && usage.front() == '"' && usage.back() == '"')
            usage = usage.substr(1, usage.size() - 2);
        for (size_t at; (at = usage.find("\\(dq")) != std::string::npos;)
            usage.replace(at, 4, "\"");
        commands.insert({usage, lines[i + 2]});
    }
    return commands;
}

// The part of text from the line that starts with from up to the next line that starts
// with until (or the end).
std::string section(const std::string& text, const std::string& from, const std::string& until)
{
    const size_t start = text.find("\n" + from);
    EXPECT_NE(start, std::string::npos) << from;
    if (start == std::string::npos)
        return "";
    const size_t end = text.find("\n" + until, start + 1);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

TEST(CommandList, HelpAnswersTheConsolesLinesAndTheTimelineHelpAllTheDemoCommandsToo)
{
    ConsoleApp app;
    for (const char* word : {"help", "HELP", "help me"})
        EXPECT_EQ(answer(app, word), HELP) << word;
    EXPECT_EQ(answer(app, "help all"), std::string(HELP) + DEMO_RECORDING);
    EXPECT_EQ(answer(app, "Help ALL"), std::string(HELP) + DEMO_RECORDING);
}

TEST(CommandList, TheReadmeAndTheManualPageListEveryCommand)
{
    ConsoleApp app;
    const auto commands = programCommands(app);
    ASSERT_FALSE(commands.empty());

    const std::string readme = section(testsupport::readText(std::string(FOGDEMO_SOURCE_DIR) + "/README.md"),
                                       "### Console commands", "#");
    EXPECT_EQ(readmeCommands(readme), commands);

    const std::string manual = section(testsupport::readText(std::string(FOGDEMO_SOURCE_DIR) + "/dist/fogdemo.6.in"),
                                       ".SS Commands", ".SH");
    EXPECT_EQ(manualCommands(manual), commands);
}
