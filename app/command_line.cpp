// Parsing of the program's options. Every malformed or unknown option ends the program with
// status 2 and one line on standard error before anything starts.
#include "app/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char HELP[] =
    "Usage: fogdemo [options]\n"
    "A real-time OpenGL demo about volumetric fog. Without options it runs the\n"
    "112-second sequence in a loop, windowed or full screen as last time.\n"
    "\n"
    "Options:\n"
    "  --help                  show this text and exit\n"
    "  --version               show the version and exit\n"
    "  --windowed              run in a window this time\n"
    "  --fullscreen            run full screen this time\n"
    "  --size WxH              the scene's size in pixels for this run\n"
    "  --frames N              quit after N frames\n"
    "  --fixed-step S          advance the timeline by S seconds every frame\n"
    "  --start T               start the timeline at T seconds\n"
    "  --exec \"cmd; cmd\"       run console commands after the first frame, answers on standard output\n"
    "  --screenshot-at T FILE  save the first frame whose time reaches T as FILE (.png)\n"
    "  --benchmark             one pass of the timeline at a fixed step, then a report\n"
    "  --results-file FILE     with --benchmark: one CSV line per frame\n"
    "  --validate              check the picture at a few fixed times and report\n"
    "  --export-frames DIR     render the timeline into numbered PNG files (and the music)\n"
    "  --fps N                 with --export-frames: frames per second (default 30)\n"
    "  --no-sound              do not open the audio device\n"
    "  --data DIR              use DIR as the program's folder (textures in DIR/../Textures)\n"
    "  --draw PATH             how the scene reaches GL: batched (default) or immediate\n"
    "  --with-overlay          screenshots and exported frames keep the counter, overlay and menus\n";

bool parseNumber(const char* text, double& out)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text, &end);
    if (errno != 0 || *end != '\0' || v != v)
        return false;
    out = v;
    return true;
}

bool parseWhole(const char* text, long& out, long minimum)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < minimum)
        return false;
    out = v;
    return true;
}

bool parseSize(const char* text, int& w, int& h)
{
    if (!text)
        return false;
    int a = 0, b = 0;
    char tail = 0;
    if (std::sscanf(text, "%dx%d%c", &a, &b, &tail) != 2 || a < 16 || b < 16 || a > 16384 || b > 16384)
        return false;
    w = a;
    h = b;
    return true;
}

// Splits "cmd; cmd" into commands, trimming spaces; empty pieces are dropped.
void splitCommands(const char* text, std::vector<std::string>& out)
{
    std::string current;
    for (const char* p = text;; ++p) {
        if (*p == ';' || *p == '\0') {
            const size_t first = current.find_first_not_of(" \t");
            const size_t last = current.find_last_not_of(" \t");
            if (first != std::string::npos)
                out.push_back(current.substr(first, last - first + 1));
            current.clear();
            if (*p == '\0')
                break;
        } else {
            current += *p;
        }
    }
}

ParseResult usageError(const std::string& message)
{
    std::fprintf(stderr, "fogdemo: %s; try --help\n", message.c_str());
    return ParseResult::ExitUsage;
}

}  // namespace

const char* commandLineHelp() { return HELP; }

ParseResult parseCommandLine(int argc, char** argv, RunOptions& o)
{
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // The option's value: the next argument, consumed; null (an error) when there is none.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        double number = 0;
        long whole = 0;
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            std::fputs(HELP, stdout);
            return ParseResult::ExitOk;
        } else if (!std::strcmp(a, "--version")) {
            std::printf("fogdemo 1.0.0\n");
            return ParseResult::ExitOk;
        } else if (!std::strcmp(a, "--windowed")) {
            o.windowed = true;
            o.fullScreen = false;
        } else if (!std::strcmp(a, "--fullscreen")) {
            o.fullScreen = true;
            o.windowed = false;
        } else if (!std::strcmp(a, "--size")) {
            if (!parseSize(value(), o.sceneWidth, o.sceneHeight))
                return usageError("--size needs WxH (16 to 16384 each), for example 800x600");
        } else if (!std::strcmp(a, "--frames")) {
            if (!parseWhole(value(), whole, 0))
                return usageError("--frames needs a whole number of frames");
            o.frames = whole;
        } else if (!std::strcmp(a, "--fixed-step")) {
            if (!parseNumber(value(), number) || number <= 0 || number > 10)
                return usageError("--fixed-step needs seconds above 0 and up to 10");
            o.fixedStep = number;
        } else if (!std::strcmp(a, "--start")) {
            if (!parseNumber(value(), number) || number < 0 || number >= 1e6)
                return usageError("--start needs a time in seconds, 0 or more");
            o.startTime = number;
            o.hasStartTime = true;
        } else if (!std::strcmp(a, "--exec")) {
            const char* commands = value();
            if (!commands)
                return usageError("--exec needs console commands");
            splitCommands(commands, o.execCommands);
        } else if (!std::strcmp(a, "--screenshot-at")) {
            const char* when = value();
            const char* file = value();
            if (!parseNumber(when, number) || number < 0 || !file || !*file)
                return usageError("--screenshot-at needs a time and a file name");
            o.screenshotTime = number;
            o.screenshotFile = file;
        } else if (!std::strcmp(a, "--benchmark")) {
            o.benchmark = true;
        } else if (!std::strcmp(a, "--results-file")) {
            const char* file = value();
            if (!file || !*file)
                return usageError("--results-file needs a file name");
            o.resultsFile = file;
        } else if (!std::strcmp(a, "--validate")) {
            o.validate = true;
        } else if (!std::strcmp(a, "--export-frames")) {
            const char* dir = value();
            if (!dir || !*dir)
                return usageError("--export-frames needs a folder");
            o.exportDir = dir;
        } else if (!std::strcmp(a, "--fps")) {
            if (!parseWhole(value(), whole, 1) || whole > 240)
                return usageError("--fps needs a whole number from 1 to 240");
            o.exportFps = static_cast<int>(whole);
        } else if (!std::strcmp(a, "--no-sound")) {
            o.noSound = true;
        } else if (!std::strcmp(a, "--draw")) {
            const char* path = value();
            if (path && !std::strcmp(path, "batched"))
                o.drawPath = DrawPath::Batched;
            else if (path && !std::strcmp(path, "immediate"))
                o.drawPath = DrawPath::Immediate;
            else
                return usageError("--draw needs batched or immediate");
        } else if (!std::strcmp(a, "--with-overlay")) {
            o.withOverlay = true;
        } else if (!std::strcmp(a, "--data")) {
            const char* dir = value();
            if (!dir || !*dir)
                return usageError("--data needs a folder");
            o.dataDir = dir;
        } else {
            return usageError(std::string("unknown option ") + a);
        }
    }
    if (!o.resultsFile.empty() && !o.benchmark)
        return usageError("--results-file goes with --benchmark");
    return ParseResult::Run;
}
