// Parsing of the program's options. Every malformed, out-of-range, unknown or contradictory
// option ends the program with status 2 and one line on standard error before anything
// starts. Options with a value take it as the next argument or, GNU style, after '='.
#include "app/command_line.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/scene_settings.h"
#include "framework/temporary_file.h"
#include "platform/system.h"

namespace {

// Not printable as it stands: commandLineHelp replaces each {T} with the timeline's length. The
// ranges quoted here are written out by hand, so a change to a check in parseCommandLine or to the
// side limits needs the same change here.
const char HELP[] =
    "Usage: fogdemo [options]\n"
    "A real-time OpenGL demo about volumetric fog. Without options it runs the\n"
    "{T}-second sequence in a loop, windowed or full screen as last time.\n"
    "Options with a value also take it as --option=value.\n"
    "\n"
    "Options:\n"
    "  --help                  show this text and exit\n"
    "  --version               show the version and exit\n"
    "  --windowed              run in a window this time\n"
    "  --fullscreen            run full screen this time\n"
    "  --size WxH              the scene's size in pixels for this run (16 to 16384 each);\n"
    "                          batch outputs have exactly this size (default 800x600)\n"
    "  --frames N              quit after N frames (1 or more)\n"
    "  --fixed-step S          advance the timeline by S seconds every frame (above 0, up to 10)\n"
    "  --start T               start the timeline at T seconds (0 to {T})\n"
    "  --exec \"cmd; cmd\"       run console commands after the first frame, answers on standard output\n"
    "  --screenshot-at T FILE  save the show at T seconds (0 to {T}) as FILE and end; with --start,\n"
    "                          --frames or another mode: the first frame whose time reaches T\n"
    "  --benchmark             one pass of the timeline at a fixed step, then a report\n"
    "  --results-file FILE     with --benchmark: one CSV line per frame\n"
    "  --plot FILE.svg         with --benchmark: frame time over show time as a picture\n"
    "  --report-json FILE      with --benchmark: the report as JSON too\n"
    "  --validate              check the picture at a few fixed times and report\n"
    "  --export-frames DIR     render the timeline into numbered PNG files and the music as WAV\n"
    "  --export-video FILE     render the timeline with the music into one video (ffmpeg)\n"
    "  --fps N                 with an export: frames per second (1 to 240, default 30);\n"
    "                          frame k shows the show at start + k/N seconds\n"
    "  --offscreen             run a batch mode without any window system\n"
    "  --fsaa N                multisampling for this run: 0, 2, 4 or 6 samples\n"
    "  --anisotropic on|off    anisotropic texture filtering for this run\n"
    "  --vsync on|off          wait for the display's refresh for this run\n"
    "  --target-fps N          draw the scene at a smaller scale to keep N frames a second\n"
    "                          (0 off, 10 to 240; interactive default the stored TargetFps)\n"
    "  --fog-precision 8|16    the fog's thickness in 8 bits of alpha, or in a 16-bit float target\n"
    "  --no-sound              do not open the audio device (no music file needed)\n"
    "  --data DIR              use DIR as the program's folder (textures in DIR/../Textures)\n"
    "  --draw PATH             how the scene reaches GL: batched (default) or immediate\n"
    "  --fog-distance SOURCE   the fog's distance per pixel: program (default, where the driver\n"
    "                          has fragment programs) or texture\n"
    "  --texture-compression on|off|auto  compressed textures as they are, or decompressed at\n"
    "                          load (auto, the default: decompressed on a software rasteriser)\n"
    "  --with-overlay          screenshots and exported frames keep the counter and overlay\n"
    "\n"
    "Exit status: 0 done, 1 the job failed (a check, missing or bad content, a file\n"
    "not written, no window or context), 2 a usage error, 130 or 143 stopped by\n"
    "SIGINT or SIGTERM (after reporting what ran).\n";

// These limits also appear as plain numbers in the help and in the --size error message, which
// have to follow a change here.
const int MIN_SCENE_SIDE = 16;
const int MAX_SCENE_SIDE = 16384;

// Succeeds when the whole text is a number within the two limits, both included. On failure out
// keeps its old value, and a null text, as the value lookup gives for a missing argument, is
// refused like an empty one.
bool parseNumber(const char* text, double minimum, double maximum, double& out)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text, &end);
    // The end pointer must have reached the terminator: "1.5s" stops at the s and is refused. The
    // range is written as a negated "inside" test because comparisons with NaN are false.
    if (errno != 0 || *end != '\0' || !(v >= minimum && v <= maximum))  // NaN fails too
        return false;
    out = v;
    return true;
}

// The counterpart of parseNumber for integers, with the same handling of null, empty and failing
// input.
bool parseWhole(const char* text, long minimum, long maximum, long& out)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    errno = 0;
    // Base 10 is fixed, so "010" is ten and "0x10" stops at the x and is refused.
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < minimum || v > maximum)
        return false;
    out = v;
    return true;
}

// Digits only, from *p on; stops growing past the largest side, so no overflow.
bool parseSide(const char*& p, int& out)
{
    // Once v exceeds the limit, further digits are stepped over without being added. "99999999"
    // grows to 99999 and stays there, which is still too large and so refused. The most v can
    // reach is 16384 * 10 + 9 = 163849.
    long v = 0;
    const char* start = p;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (v <= MAX_SCENE_SIDE)
            v = v * 10 + (*p - '0');
    // An unmoved pointer means that there was no digit at all, as in "x600".
    if (p == start || v < MIN_SCENE_SIDE || v > MAX_SCENE_SIDE)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool parseSize(const char* text, int& w, int& h)
{
    if (!text)
        return false;
    int a = 0, b = 0;
    const char* p = text;
    // The order matters, since each part starts where the one before stopped. For "800x600" the
    // first side stops at the x, the increment steps over it, and the second side must end at the
    // terminator. A capital X or a trailing space is refused.
    if (!parseSide(p, a) || *p++ != 'x' || !parseSide(p, b) || *p != '\0')
        return false;
    // Stored once both sides are good, so a failed parse leaves the caller's size as it was.
    w = a;
    h = b;
    return true;
}

// "on" 1, "off" 0, anything else −1.
int parseSwitch(const char* text)
{
    // A null text falls through to -1, so callers treat a missing value like a wrong one.
    if (text && !std::strcmp(text, "on"))
        return 1;
    if (text && !std::strcmp(text, "off"))
        return 0;
    return -1;
}

// Splits "cmd; cmd" into commands, trimming spaces; empty pieces are dropped.
void splitCommands(const char* text, std::vector<std::string>& out)
{
    std::string current;
    for (const char* p = text;; ++p) {
        // The terminator is handled like a semicolon, so the last command needs none after it. "
        // stats ; ;time 5" gives "stats" and "time 5". There is no quoting: a semicolon ends a
        // command wherever it stands.
        if (*p == ';' || *p == '\0') {
            const size_t first = current.find_first_not_of(" \t");
            const size_t last = current.find_last_not_of(" \t");
            // No position found means that the piece was empty or blank. The results are appended,
            // so several --exec options add up in the order given.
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

// The video's temporary name keeps its ending, by which ffmpeg picks the container.
bool hasExtension(const std::string& path) { return *fileEnding(path) != '\0'; }

// Returns the result as well as printing, so that a failing check can report and leave in one
// statement. The message carries no program name and no line end; both are added here.
ParseResult usageError(const std::string& message)
{
    std::fprintf(stderr, "fogdemo: %s; try --help\n", message.c_str());
    return ParseResult::ExitUsage;
}

// Options that cannot go together, and options that need another; empty when all is well.
std::string contradiction(const RunOptions& o)
{
    // The checks run from top to bottom and the first one that fails is reported, so a user with
    // two conflicts sees them one after the other.
    if (o.windowed && o.fullScreen)
        return "--windowed and --fullscreen contradict each other";
    // Each kind of run adds at most 1, and exporting() is one of them, so a frame folder and a
    // video do not conflict with each other here. --benchmark with --validate gives 2 and is
    // refused.
    const int modes = (o.benchmark ? 1 : 0) + (o.validate ? 1 : 0) + (o.exporting() ? 1 : 0);
    if (modes > 1)
        return "--benchmark, --validate and the exports are separate runs: give one of them";
    // Here and in the checks below, a negative count or time stands for an option that was not
    // given; the parser accepts no negative values for them.
    if (o.validate && o.frames >= 0)
        return "--validate visits its own times: it takes no --frames";
    if (o.validate && o.hasStartTime)
        return "--validate visits its own times: it takes no --start";
    if (o.validate && o.screenshotTime >= 0)
        return "--validate visits its own times: it takes no --screenshot-at";
    // Tests for above 0, so an explicit --target-fps 0, which turns the scaling off, is accepted
    // with these runs.
    if (o.targetFps > 0 && o.fixedSceneScale())
        return "--target-fps does not go with an export, --screenshot-at or --validate: their pictures are "
               "always drawn at the whole size";
    if (o.screenshotTime == 0 && !o.screenshotRun())
        return "--screenshot-at 0 goes alone: a running show reaches 0 s only by starting there (leave out "
               "--start, --frames and the other modes)";
    // The parser accepts steps above 0, so a positive value means that the option was given.
    if (o.exporting() && o.fixedStep > 0)
        return "an export steps by 1/fps: give --fps instead of --fixed-step";
    if (!o.resultsFile.empty() && !o.benchmark)
        return "--results-file goes with --benchmark";
    if (!o.plotFile.empty() && !o.benchmark)
        return "--plot goes with --benchmark";
    if (!o.reportJsonFile.empty() && !o.benchmark)
        return "--report-json goes with --benchmark";
    if (o.offscreen && o.fullScreen)
        return "--offscreen has no screen to fill: it takes no --fullscreen";
    if (o.offscreen && !o.batch())
        return "--offscreen goes with a run that ends by itself (--benchmark, --validate, an export, "
               "--screenshot-at or --frames N)";
    if (!o.videoFile.empty() && !hasExtension(o.videoFile))
        return "--export-video needs a file name with its format's extension, for example demo.mp4";
    // Applies to the video alone: 801x600 is refused for a video, but numbered frames may have
    // that size.
    if (!o.videoFile.empty() && (o.sceneWidth % 2 != 0 || o.sceneHeight % 2 != 0))
        return "--export-video needs an even --size (the video's colours are stored for 2x2 pixels)";
    // This check asks the file system, unlike the combinations above, so it reports a folder that
    // is missing at the time of parsing.
    if (!o.dataDir.empty() && !platform::isDirectory(o.dataDir))
        return "the --data folder " + o.dataDir + " does not exist";
    return std::string();
}

}  // namespace

std::string commandLineHelp(double timelineSeconds)
{
    char seconds[32];
    // %g drops needless zeros: 60.0 becomes "60" and 62.5 stays "62.5".
    std::snprintf(seconds, sizeof seconds, "%g", timelineSeconds);
    std::string text = HELP;
    // The next search starts at the place just replaced, not at the beginning. The inserted number
    // cannot contain the marker, so the loop ends once the last one is gone.
    for (size_t at = text.find("{T}"); at != std::string::npos; at = text.find("{T}", at))
        text.replace(at, 3, seconds);
    return text;
}

// These names are the words --draw accepts, but the parser compares against its own literals, so
// both places must be changed together.
const char* drawPathName(DrawPath path) { return path == DrawPath::Immediate ? "immediate" : "batched"; }

// The parser matches the value of --fog-distance against these names, so changing one here changes
// what the option accepts.
const char* fogDistanceName(FogDistance source) { return source == FogDistance::Texture ? "texture" : "program"; }

const char* programVersion() { return "1.0.0"; }

// Reads the arguments from left to right into o, then checks the combinations once all are known.
// The first bad argument ends the parsing, and o keeps what was stored before it, so its contents
// are meant for use after Run alone. A repeated option with a value overrides the earlier one,
// except --exec, which accumulates.
ParseResult parseCommandLine(int argc, char** argv, double timelineSeconds, RunOptions& o)
{
    // A timeline of no length has no end: any time from 0 on is on it.
    const bool ends = timelineSeconds > 0;
    // HUGE_VAL as the upper limit lets parseNumber accept any finite time when the timeline has no
    // end.
    const double latest = ends ? timelineSeconds : HUGE_VAL;
    // Completes two error messages; with a length of 60 the first reads "--start needs a time from
    // 0 to 60 seconds".
    char seconds[48] = " seconds or more";  // "--start needs a time from 0…"
    if (ends)
        std::snprintf(seconds, sizeof seconds, " to %g seconds", timelineSeconds);
    bool fpsGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // --name=value: the value is taken from the argument itself.
        std::string inlineValue;
        // hasInline says that the argument carried a value, inlineUsed that an option took it.
        // Comparing them after the branches finds a value given to an option that has none.
        bool hasInline = false, inlineUsed = false;
        const size_t equals = a.find('=');
        // Splits at the first equals sign, so "--data=a=b" is the option --data with the value
        // "a=b". Arguments without the two dashes are left whole.
        if (a.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            inlineValue = a.substr(equals + 1);
            a.resize(equals);
            hasInline = true;
        }
        // The option's next value; null (an error) when there is none.
        auto value = [&]() -> const char* {
            // The inline value is handed out once; a second call goes on to the next argument.
            // Thus "--screenshot-at=5 shot.png" works, with 5 taken from the argument itself and
            // the file name from the one after it.
            if (hasInline && !inlineUsed) {
                inlineUsed = true;
                return inlineValue.c_str();
            }
            // Moving i on keeps the loop from reading the value as an option. The next argument is
            // taken whatever it looks like, so in "--frames --windowed" the second word becomes
            // the value and fails as a number.
            return i + 1 < argc ? argv[++i] : nullptr;
        };
        double number = 0;
        long whole = 0;
        if (a == "--help" || a == "-h") {
            // Takes effect at once, before later arguments or combinations are checked: "--help
            // --bogus" prints the help, while "--bogus --help" is an error.
            std::fputs(commandLineHelp(timelineSeconds).c_str(), stdout);
            return ParseResult::ExitOk;
        } else if (a == "--version") {
            std::printf("fogdemo %s\n", programVersion());
            return ParseResult::ExitOk;
        } else if (a == "--windowed") {
            o.windowed = true;
        } else if (a == "--fullscreen") {
            o.fullScreen = true;
        } else if (a == "--size") {
            if (!parseSize(value(), o.sceneWidth, o.sceneHeight))
                return usageError("--size needs WxH, each from 16 to 16384, for example 800x600");
        } else if (a == "--frames") {
            if (!parseWhole(value(), 1, 1000000000L, whole))
                return usageError("--frames needs a whole number of frames from 1 to 1000000000");
            o.frames = whole;
        } else if (a == "--fixed-step") {
            // parseNumber includes its lower limit, so 0 needs a test of its own.
            if (!parseNumber(value(), 0, 10, number) || number <= 0)
                return usageError("--fixed-step needs seconds above 0 and up to 10, for example 0.02");
            o.fixedStep = number;
        } else if (a == "--start") {
            if (!parseNumber(value(), 0, latest, number))
                return usageError(std::string("--start needs a time from 0") + seconds);
            o.startTime = number;
            o.hasStartTime = true;
        } else if (a == "--exec") {
            const char* commands = value();
            if (!commands)
                return usageError("--exec needs console commands");
            splitCommands(commands, o.execCommands);
        } else if (a == "--screenshot-at") {
            // Two separate statements, because each call may move i on and the time must be
            // fetched before the file name.
            const char* when = value();
            const char* file = value();
            if (!parseNumber(when, 0, latest, number) || !file || !*file)
                return usageError(std::string("--screenshot-at needs a time from 0") + seconds + " and a file name");
            o.screenshotTime = number;
            o.screenshotFile = file;
        } else if (a == "--benchmark") {
            o.benchmark = true;
        } else if (a == "--results-file" || a == "--plot" || a == "--report-json" || a == "--export-frames" ||
                   a == "--export-video" || a == "--data") {
            // These options differ just in the field they fill and in the wording of the error, so
            // they share one branch. An empty value, as in "--plot=", is refused like a missing
            // one.
            const char* path = value();
            if (!path || !*path)
                return usageError(a +
                                  (a == "--export-frames" || a == "--data" ? " needs a folder" : " needs a file name"));
            // The last case is the fallback: an option added to the condition above but not to
            // this chain would be stored as the data folder.
            std::string& field = a == "--results-file"    ? o.resultsFile
                                 : a == "--plot"          ? o.plotFile
                                 : a == "--report-json"   ? o.reportJsonFile
                                 : a == "--export-frames" ? o.exportDir
                                 : a == "--export-video"  ? o.videoFile
                                                          : o.dataDir;
            field = path;
        } else if (a == "--validate") {
            o.validate = true;
        } else if (a == "--fps") {
            if (!parseWhole(value(), 1, 240, whole))
                return usageError("--fps needs a whole number from 1 to 240");
            o.exportFps = static_cast<int>(whole);
            // Remembered apart from the value, so that the check after the loop knows the option
            // was given, whatever rate it named.
            fpsGiven = true;
        } else if (a == "--no-sound") {
            o.noSound = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--fsaa") {
            // The range and the even test together leave 0, 2, 4 and 6; 3 or 5 is refused.
            if (!parseWhole(value(), 0, 6, whole) || whole % 2 != 0)
                return usageError("--fsaa needs 0, 2, 4 or 6 samples");
            o.fsaa = static_cast<int>(whole);
        } else if (a == "--anisotropic" || a == "--vsync") {
            // The field receives 1 or 0; -1 means an error here and is not stored.
            const int on = parseSwitch(value());
            if (on < 0)
                return usageError(a + " needs on or off");
            (a == "--vsync" ? o.vsync : o.anisotropic) = on;
        } else if (a == "--target-fps") {
            // The accepted values have a gap: 0 passes as "off", while those between 0 and
            // MIN_TARGET_FPS, such as 5, pass the range check and are then refused. The message
            // states the limits as plain numbers and has to follow the constants.
            if (!parseWhole(value(), 0, MAX_TARGET_FPS, whole) || (whole != 0 && whole < MIN_TARGET_FPS))
                return usageError("--target-fps needs 0 (off) or frames per second from 10 to 240");
            o.targetFps = static_cast<int>(whole);
        } else if (a == "--fog-precision") {
            // The range lets 9 to 15 through, and the second test refuses them.
            if (!parseWhole(value(), 8, 16, whole) || (whole != 8 && whole != 16))
                return usageError("--fog-precision needs 8 or 16 (bits of the fog's thickness)");
            o.fogPrecision = static_cast<int>(whole);
        } else if (a == "--draw") {
            const char* path = value();
            if (path && !std::strcmp(path, "batched"))
                o.drawPath = DrawPath::Batched;
            else if (path && !std::strcmp(path, "immediate"))
                o.drawPath = DrawPath::Immediate;
            else
                return usageError("--draw needs batched or immediate");
            // Records that the path was chosen, which drawPath alone cannot tell, as either of its
            // values may be asked for.
            o.hasDrawPath = true;
        } else if (a == "--fog-distance") {
            const char* source = value();
            bool named = false;
            // Goes through the candidates by name instead of repeating the words here; a new
            // source must be added to this list and to fogDistanceName. A missing value matches
            // neither and leaves named false.
            for (FogDistance candidate : {FogDistance::Program, FogDistance::Texture})
                if (source && !std::strcmp(source, fogDistanceName(candidate))) {
                    o.fogDistance = candidate;
                    named = true;
                }
            if (!named)
                return usageError("--fog-distance needs program or texture");
            o.hasFogDistance = true;
        } else if (a == "--texture-compression") {
            const char* mode = value();
            const int on = parseSwitch(mode);
            // parseSwitch gives -1 for "auto" as well as for a wrong or missing word, so the text
            // itself is compared to separate them.
            if (on < 0 && !(mode && !std::strcmp(mode, "auto")))
                return usageError("--texture-compression needs on, off or auto");
            // A negative value can mean nothing but "auto" by now, as the check above has returned
            // for the rest.
            o.textureCompression = on < 0 ? TextureCompression::Auto
                                   : on   ? TextureCompression::On
                                          : TextureCompression::Off;
        } else if (a == "--with-overlay") {
            o.withOverlay = true;
        } else {
            // Also catches words without dashes: the program takes no arguments beyond its options
            // and their values.
            return usageError("unknown option " + a);
        }
        // Placed after the branches because only they know whether a value was wanted:
        // "--benchmark=yes" sets the option and is then refused here.
        if (hasInline && !inlineUsed)
            return usageError(a + " takes no value");
    }
    // Checked after the loop, so the order does not matter: "--fps 60 --export-video demo.mp4" is
    // as good as the reverse.
    if (fpsGiven && !o.exporting())
        return usageError("--fps goes with --export-frames or --export-video");
    const std::string problem = contradiction(o);
    if (!problem.empty())
        return usageError(problem);
    // An export normally stops at the end of the timeline; without one, the number of frames is
    // what ends it. This is tested here because contradiction() does not know the timeline's
    // length.
    if (!ends && o.exporting() && o.frames < 0)
        return usageError("this program's timeline has no end: an export needs --frames N");
    return ParseResult::Run;
}

// Turns relative output names into absolute ones, based on the folder the program was started in.
// It has to run before InitInstance changes the working directory for its effect to match what the
// user typed. On false the message is already printed, and outputs earlier in the table may have
// been rewritten.
bool resolveOutputPaths(RunOptions& o, const std::string& startFolder)
{
    for (const RunOutput& output : RUN_OUTPUTS) {
        // The table holds pointers to members, so this reference is the field in o itself and the
        // assignment at the end of the loop updates the options.
        std::string& path = o.*output.path;
        // An empty name means that the output was not asked for; a leading slash means that the
        // name is absolute already.
        if (path.empty() || path[0] == '/')
            continue;
        // Written relative to the program's own folder, the file would land where nobody
        // looks for it: refused instead.
        const std::string absolute = startFolder.empty() ? std::string() : startFolder + "/" + path;
        // The start folder is tested first, as without it there is no absolute name to measure.
        // PATH_MAX counts the terminating zero, so a name of exactly that many characters is
        // already too long. "/home/demo" and "out.csv" give "/home/demo/out.csv".
        const char* problem = startFolder.empty() ? "the folder the program was started in has no name any more "
                                                    "(it was deleted, or its path is too long)"
                              : absolute.size() >= PATH_MAX ? "its absolute name would be longer than a path may be"
                                                            : nullptr;
        if (problem) {
            std::fprintf(stderr, "fogdemo: cannot write the %s %s: %s; give it an absolute name\n", output.what,
                         path.c_str(), problem);
            return false;
        }
        // Replaced after the checks, so that the message above shows the name as it was typed.
        path = absolute;
    }
    return true;
}
