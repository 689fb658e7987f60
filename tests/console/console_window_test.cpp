// The console without a window: transcripts of its commands with their exact answer texts,
// the variables on the settings file, the keys of its two controls, the program-wide
// visibility flag, scrolling to the last 15 lines and the places of the controls. The
// application's own commands are tested with it in tests/app/.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/command_host.h"
#include "console/command_table.h"
#include "console/console_window.h"
#include "framework/cpu_info.h"
#include "framework/settings_store.h"
#include "framework/text_string.h"
#include "tests/support/test_support.h"

using testsupport::EnvGuard;
using testsupport::ScratchDir;

namespace {

// A host that stands in for the application: the help lines of its camera and GL commands,
// of which only "pos" answers, and a count of the console's close requests.
class FakeHost : public CommandHost {
public:
    FakeHost()
    {
        table.add({"pos",
                   "pos",
                   "shows position",
                   [](CommandCall&, TextString& result) {
                       result.assign("(1.000000, 2.000000, 3.000000)");
                       return true;
                   },
                   {50}});
        // The number in each place decides where "help" puts the line among the console's own: 80
        // lands before "rm/del a", 140 after "cpu". A text beside the number becomes a heading
        // with an empty line above it.
        const struct {
            const char* usage;
            const char* help;
            HelpPlace place;
        } helpOnly[] = {
            {"setpos a,b,c", "set position to (a,b,c)", {60}},
            {"angles", "shows viewing angles", {70}},
            {"setangles a,b,c", "set viewing angles to (a,b,c)", {80}},
            {"vendor", "show graphic card vendor", {140}},
            {"renderer", "show renderer", {150}},
            {"version", "show driver version", {160}},
            {"extensions", "list supported OpenGL extensions", {200, "OpenGL only:"}},
        };
        // With neither a command word nor a function to run, these entries add only their text to
        // the help.
        for (const auto& line : helpOnly)
            table.add({nullptr, line.usage, line.help, nullptr, line.place});
    }
    const CommandTable& commands() const override { return table; }
    void requestClose() override { ++closeRequests; }
    int closeRequests = 0;
    CommandTable table;
};

// Member order matters here: the variable guard takes its path from the scratch folder and the
// console takes the host's address, so each must be declared after what it uses. The visibility
// flag is shared by the whole program and outlives each console, so it is reset before and after
// every test to keep one test from changing the next.
class ConsoleTest : public ::testing::Test {
protected:
    ScratchDir dir;
    EnvGuard config{"XDG_CONFIG_HOME", dir.path().c_str()};
    FakeHost host;
    ConsoleWindow console{&host};

    ConsoleTest() { consoleVisible = false; }
    ~ConsoleTest() override { consoleVisible = false; }

    // Types a line into the input and presses Enter.
    void type(const char* line)
    {
        // Fills the input buffer directly, as if the text had been typed; a longer line would be
        // cut at the buffer's capacity.
        std::snprintf(console.inputLine(), ConsoleWindow::INPUT_CAPACITY, "%s", line);
        EXPECT_EQ(console.onConsoleKey(ConsoleWindow::INPUT_ID, 13), 0);
    }
    // The answer of one command, as the interpreter gives it.
    std::string answer(const char* line)
    {
        TextString result;
        // The window is bypassed here: nothing is echoed, and any effects the command asks for are
        // dropped with this local object. Tests of "exit" and "quit" therefore go through type()
        // or execute().
        ConsoleEffects effects;
        interpretConsoleCommand(host, line, result, effects);
        return result.c_str();
    }
    std::string output() const { return console.outputText().c_str(); }
};

std::vector<std::string> splitLines(const std::string& text) { return testsupport::splitLines(text, "\r\n"); }

}  // namespace

TEST_F(ConsoleTest, ClearLeavesAnEmptyFirstLineThenTheEchoAndCommandOk)
{
    // Gives "clear" something to remove. The output is emptied before the echo of "clear" itself
    // is added, which is why that echo and its answer remain.
    type("help");
    type("clear");
    EXPECT_EQ(output(), "\r\n> clear\r\nCommand OK");
    EXPECT_STREQ(console.inputLine(), "");
}

TEST_F(ConsoleTest, HelpInAnyCaseListsNineteenLinesEndingWithTheExtensionsLine)
{
    // Each command column is the command padded to 16 characters, then "- ".
    const char* rows[][2] = {
        {"clear", "clear the output screen"},
        {"help", "display this text"},
        {"list/ls", "list all variables"},
        {"set a b", "set the variable a to the integer value b"},
        {"set a \"b\"", "set the variable a to the string value b"},
        {"pos", "shows position"},
        {"setpos a,b,c", "set position to (a,b,c)"},
        {"angles", "shows viewing angles"},
        {"setangles a,b,c", "set viewing angles to (a,b,c)"},
        {"rm/del a", "delete variable a"},
        {"exit", "close the console"},
        {"quit", "close the application"},
        {"cpu", "show cpu info"},
        {"vendor", "show graphic card vendor"},
        {"renderer", "show renderer"},
        {"version", "show driver version"},
    };
    std::vector<std::string> expected;
    for (const auto& r : rows) {
        char line[128];
        // The width pads but does not cut: "clear" gets 11 spaces, and the longest entry,
        // "setangles a,b,c" with 15 characters, still leaves one.
        std::snprintf(line, sizeof line, "%-16s- %s", r[0], r[1]);
        expected.push_back(line);
    }
    // The 16 rows above plus this empty line, the heading and the extensions line make the
    // nineteen.
    expected.push_back("");
    expected.push_back("OpenGL only:");
    expected.push_back("extensions      - list supported OpenGL extensions");

    for (const char* word : {"help", "HELP", "Help"})
        EXPECT_EQ(splitLines(answer(word)), expected) << word;

    type("HeLp");
    const std::string out = output();
    // Compares the raw end of the output, because splitting into lines could hide a line end left
    // over after the last one.
    const std::string last = "extensions      - list supported OpenGL extensions";
    ASSERT_GE(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last);  // no CR LF after it
}

TEST_F(ConsoleTest, UnknownCommandsAreInvalid)
{
    const std::string invalid = "Invalid command. Type help for a list of valid commands.";
    // The whole word has to match, so "helpme" is not taken for "help", and a quoted command is
    // not a command. A line of spaces is answered as invalid, unlike the empty line, which Enter
    // ignores.
    for (const char* line : {"foo", "   ", "12", "helpme", "-", "\"set\""})
        EXPECT_EQ(answer(line), invalid) << "'" << line << "'";
    EXPECT_EQ(answer("pos"), "(1.000000, 2.000000, 3.000000)");  // the host's own commands
}

TEST_F(ConsoleTest, SetListRemoveOnTheStoredSettings)
{
    EXPECT_EQ(answer("  set   speed  12"), "Command OK");
    EXPECT_EQ(answer("set title \"a b\""), "Command OK");
    EXPECT_EQ(answer("set Alpha -5"), "Command OK");
    EXPECT_EQ(answer("set nothing"), "Command OK");  // no value: nothing is stored
    EXPECT_EQ(answer("set"), "Command OK");

    // A separate store reads the settings back, so these checks do not depend on the console's own
    // listing. Names match in any case: "alpha" finds the value set as "Alpha".
    SettingsStore store;
    store.load();
    int32_t speed = 0, alpha = 0, nothing = 99;
    TextString title;
    EXPECT_TRUE(store.readInt("speed", &speed));
    EXPECT_EQ(speed, 12);
    EXPECT_TRUE(store.readInt("alpha", &alpha));
    EXPECT_EQ(alpha, -5);
    EXPECT_TRUE(store.readString("title", &title));
    EXPECT_STREQ(title.c_str(), "a b");
    EXPECT_FALSE(store.readInt("nothing", &nothing));

    // The answer has no CR LF after its last line, although the listing it is made from ends every
    // line with one.
    EXPECT_EQ(answer("list"), "Alpha -5\r\nspeed 12\r\ntitle \"a b\"");
    EXPECT_EQ(answer("ls"), answer("list"));

    EXPECT_EQ(answer("rm speed"), "Command OK");
    EXPECT_EQ(answer("del title"), "Command OK");
    EXPECT_EQ(answer("rm"), "Command OK");
    // Removing a name that is not there, or giving none, is still answered with "Command OK" and
    // leaves the other values alone.
    EXPECT_EQ(answer("del missing"), "Command OK");
    EXPECT_EQ(answer("list"), "Alpha -5");
}

TEST_F(ConsoleTest, CpuNamesTheVendorAndTheSpeedInMegahertz)
{
    ProbeCpu();
    const std::string cpu = answer("cpu");
    // Searching backwards from position 0 can match only there, so this tests that the answer
    // begins with the vendor.
    EXPECT_EQ(cpu.rfind(cpuInfo.vendor, 0), 0u) << cpu;
    // Ends in ", <digits>MHz".
    const size_t comma = cpu.rfind(", ");
    ASSERT_NE(comma, std::string::npos) << cpu;
    const std::string speed = cpu.substr(comma + 2);
    ASSERT_GT(speed.size(), 3u) << cpu;
    EXPECT_EQ(speed.substr(speed.size() - 3), "MHz") << cpu;
    // The first character that is not a digit must be the M of the unit: in "3000MHz" that is
    // position 4, which is 7 - 3. The length check above makes sure there is at least one digit.
    EXPECT_EQ(speed.find_first_not_of("0123456789"), speed.size() - 3) << cpu;
}

TEST_F(ConsoleTest, EnterOnAnEmptyLineChangesNothing)
{
    type("pos");
    const std::string before = output();
    type("");
    // Not even an echo is added, so the output stays the same to the last character.
    EXPECT_EQ(output(), before);
}

TEST_F(ConsoleTest, ScrollsSoThatTheLastFifteenLinesAreInView)
{
    type("pos");
    EXPECT_EQ(console.lineCount(), 3);
    EXPECT_EQ(console.takeScrollRequest(), 0);
    EXPECT_EQ(console.takeScrollRequest(), -1);  // taken once; the user may scroll after that
    for (int i = 0; i < 9; ++i)
        type("pos");
    // Each further "pos" adds two lines: 3 + 9 * 2 = 21, and 21 - 15 = 6 is the first line in
    // view. "help" then adds its echo and 19 lines, which makes 41.
    EXPECT_EQ(console.lineCount(), 21);
    EXPECT_EQ(console.firstVisibleLine(), 6);
    EXPECT_EQ(console.takeScrollRequest(), 6);
    type("help");  // 20 more lines
    EXPECT_EQ(console.firstVisibleLine(), 41 - 15);
}

TEST_F(ConsoleTest, EscapeHidesTheConsoleKeyShowsWithFocusExitAndQuit)
{
    console.toggleConsole();
    EXPECT_TRUE(console.shown());
    EXPECT_TRUE(consoleVisible);
    EXPECT_TRUE(console.takeFocusRequest());
    EXPECT_FALSE(console.takeFocusRequest());

    std::snprintf(console.inputLine(), ConsoleWindow::INPUT_CAPACITY, "half typed");
    // Key 27 is Escape and 13 is Enter. Escape hides the console from either control, while Enter
    // runs a line only in the input.
    EXPECT_EQ(console.onConsoleKey(ConsoleWindow::INPUT_ID, 27), 0);
    EXPECT_FALSE(console.shown());
    EXPECT_FALSE(consoleVisible);
    EXPECT_STREQ(console.inputLine(), "half typed");  // nothing typed is lost
    EXPECT_TRUE(console.outputText().isEmpty());      // Escape ran nothing

    console.toggleConsole();
    EXPECT_TRUE(console.takeFocusRequest());
    console.onConsoleKey(ConsoleWindow::OUTPUT_ID, 27);
    EXPECT_FALSE(console.shown());
    console.onConsoleKey(ConsoleWindow::OUTPUT_ID, 13);  // Enter in the output runs nothing
    EXPECT_TRUE(console.outputText().isEmpty());

    console.toggleConsole();
    type("exit");
    EXPECT_FALSE(console.shown());
    EXPECT_FALSE(consoleVisible);
    // The echo and answer of "exit" are still written although the command hides the console.
    EXPECT_EQ(splitLines(output()).back(), "Command OK");

    // The console is hidden by now, yet a line entered in it still runs and the request reaches
    // the host.
    type("quit");
    EXPECT_EQ(host.closeRequests, 1);
}

TEST_F(ConsoleTest, ExitGivenWithoutAVisibleConsoleDoesNotOpenIt)
{
    TextString answer;
    // "exit" has to hide rather than toggle: a toggle would open the console here, since it starts
    // hidden.
    ConsoleWindow::execute(host, &console, "exit", answer);
    EXPECT_FALSE(console.shown());
    EXPECT_FALSE(consoleVisible);
    // The console pointer may be null; "quit" needs only the host.
    ConsoleWindow::execute(host, nullptr, "quit", answer);  // no console at all
    EXPECT_EQ(host.closeRequests, 1);
}

TEST_F(ConsoleTest, VisibilitySurvivesANewWindowWhoseControlsStartHidden)
{
    console.toggleConsole();
    ASSERT_TRUE(consoleVisible);
    ConsoleWindow next(&host);  // the console of a re-created window
    EXPECT_FALSE(next.shown());
    // Toggling goes by the shared flag, not by this window's controls. The flag is still true, so
    // the first call turns it off and shows nothing; the second turns it on and shows the
    // controls.
    next.toggleConsole();  // hides what is already hidden
    EXPECT_FALSE(next.shown());
    EXPECT_FALSE(consoleVisible);
    next.toggleConsole();
    EXPECT_TRUE(next.shown());
}

TEST_F(ConsoleTest, ControlsSitAtTheBottomAndTheOutputStaysBelowTheMenu)
{
    // The input is 24 high at the bottom edge, so at height 600 it starts at 576, and the output's
    // 202 above it start at 374. With height 120 that would begin above the top of 19, so the
    // output starts at 19 and keeps 96 - 19 = 77. At height 20 the input starts at -4 and the
    // output's height stops at 0 instead of going negative.
    const struct {
        int width, height, top;
        int inputY, outputY, outputHeight;
    } cases[] = {
        {800, 600, 19, 576, 374, 202},
        {1024, 300, 19, 276, 74, 202},
        {160, 120, 19, 96, 19, 77},
        {100, 20, 19, -4, 19, 0},
    };
    for (const auto& c : cases) {
        console.layout(c.width, c.height, c.top);
        EXPECT_EQ(console.inputRect().y, c.inputY) << c.height;
        EXPECT_EQ(console.inputRect().height, 24);
        EXPECT_EQ(console.inputRect().width, c.width);
        EXPECT_EQ(console.outputRect().y, c.outputY) << c.height;
        EXPECT_EQ(console.outputRect().height, c.outputHeight) << c.height;
        EXPECT_EQ(console.outputRect().width, c.width);
    }
}

namespace {

// A host with commands of its own, which "help" lists after the console's.
class HostWithCommands : public FakeHost {
public:
    HostWithCommands()
    {
        // The base constructor has already added its own lines; place 1000 sorts this one behind
        // the extensions line at 200, under a heading of its own.
        table.add({"ping",
                   "ping",
                   "answer pong",
                   [](CommandCall&, TextString& result) {
                       result.assign("pong");
                       return true;
                   },
                   {1000, "Host only:"}});
    }
};

}  // namespace

TEST_F(ConsoleTest, HelpListsTheHostsCommandsAfterTheNineteenLines)
{
    HostWithCommands withCommands;
    TextString result;
    ConsoleEffects effects;
    interpretConsoleCommand(withCommands, "help", result, effects);
    const std::vector<std::string> lines = splitLines(result.c_str());
    // Nineteen lines as before, then an empty line, the heading and the command: 19 + 3 = 22.
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[18], "extensions      - list supported OpenGL extensions");
    EXPECT_EQ(lines[19], "");
    EXPECT_EQ(lines[20], "Host only:");
    EXPECT_EQ(lines[21], "ping            - answer pong");  // the trailing CR LF trimmed
    EXPECT_EQ(splitLines(answer("help")).size(), 19u);      // a host without any adds nothing
}

TEST_F(ConsoleTest, TheEnteredLineIsEchoedBeforeItsAnswer)
{
    type("foo");
    type("pos");
    // Each echo and each answer brings its line break in front, so the text starts with an empty
    // line and ends without a break.
    EXPECT_EQ(output(),
              "\r\n> foo\r\nInvalid command. Type help for a list of valid commands."
              "\r\n> pos\r\n(1.000000, 2.000000, 3.000000)");
}

TEST_F(ConsoleTest, PageUpAndPageDownAskTheOutputToScrollAPage)
{
    EXPECT_EQ(console.takePageRequest(), 0);
    // Codes 33 and 34 are Page Up and Page Down. The request is -1 for up, 1 for down and 0 for
    // none; it waits until it is taken, and either control can raise it.
    console.onConsoleKey(ConsoleWindow::INPUT_ID, 33);  // Page Up in the input line
    EXPECT_EQ(console.takePageRequest(), -1);
    EXPECT_EQ(console.takePageRequest(), 0);  // taken once
    console.onConsoleKey(ConsoleWindow::OUTPUT_ID, 34);
    EXPECT_EQ(console.takePageRequest(), 1);
    EXPECT_TRUE(console.outputText().isEmpty());  // paging runs nothing
}
