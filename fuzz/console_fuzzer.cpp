// Fuzz target for the console's command interpreter: the input is a session of command
// lines (one per line), typed into the console as a user would (lines longer than its input
// go through the interpreter directly). The file commands work in a scratch folder that is
// both the working folder and XDG_CONFIG_HOME; '/' is turned into '_' so that no command
// can name a file outside it. Every answer must be a clean line of text.
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "app/app_framework.h"
#include "console/console_window.h"
#include "fuzz/fuzz_support.h"
#include "platform/virtual_keys.h"

namespace {

class ConsoleApp : public AppFramework {
public:
    PixelFormatRequest getPixelFormat() override { return {8, 8, 8, 8, 24, 0}; }
};

void checkAnswer(const TextString& answer)
{
    FUZZ_CHECK(answer.c_str() != nullptr);
    FUZZ_CHECK(answer.length > 0);
    const char last = answer.c_str()[answer.length - 1];
    FUZZ_CHECK(last != ' ' && last != '\t' && last != '\r' && last != '\n');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string& dir = fuzzsupport::scratchDir();
    if (chdir(dir.c_str()) != 0 || setenv("XDG_CONFIG_HOME", dir.c_str(), 1) != 0)
        fuzzsupport::fail(__FILE__, __LINE__, "scratch folder as working and settings folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::clearScratch();
    std::string session(reinterpret_cast<const char*>(data), size);
    for (char& c : session)
        if (c == '/')
            c = '_';

    ConsoleApp app;
    ConsoleWindow console(&app);
    consoleVisible = false;
    console.toggleConsole();
    size_t start = 0;
    while (start <= session.size()) {
        size_t end = session.find_first_of(std::string("\n\0", 2), start);
        if (end == std::string::npos)
            end = session.size();
        const std::string line = session.substr(start, end - start);
        start = end + 1;
        if (line.size() < static_cast<size_t>(ConsoleWindow::INPUT_CAPACITY)) {
            std::memcpy(console.inputLine(), line.c_str(), line.size() + 1);
            FUZZ_CHECK(console.onConsoleKey(ConsoleWindow::INPUT_ID, platform::VK_RETURN) == 0);
            FUZZ_CHECK(console.inputLine()[0] == '\0');
            if (line.empty())
                continue;
            // The output ends with the echo of the line and its answer.
            const TextString& output = console.outputText();
            FUZZ_CHECK(console.lineCount() >= 3 && output.length > 0);
            const char last = output.c_str()[output.length - 1];
            FUZZ_CHECK(last != ' ' && last != '\t' && last != '\r' && last != '\n');
            const int scroll = console.takeScrollRequest();
            FUZZ_CHECK(scroll >= 0 && scroll < console.lineCount());
        } else {
            TextString answer;
            ConsoleWindow::execute(app, &console, line.c_str(), answer);
            checkAnswer(answer);
        }
    }
    app.demo.shutdown();
    consoleVisible = false;
    return 0;
}
