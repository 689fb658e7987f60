// The benchmark pass: frame timing, progress on standard error, the report's header from
// the context and the machine, and the files of the results.
#include "batch/benchmark_pass.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/graphics_app.h"
#include "batch/batch_show.h"
#include "batch/benchmark_json.h"
#include "batch/frame_time_plot.h"
#include "batch/output_file.h"
#include "framework/cpu_info.h"
#include "opengl/opengl_render_device.h"
#include "platform/clock.h"

namespace {

std::string glText(const GLEntryPoints& gl, GLenum name)
{
    const char* text = reinterpret_cast<const char*>(gl.glGetString(name));
    return text ? text : "";
}

std::string cpuModel()
{
    std::string brand = cpuInfo.brand;
    const size_t first = brand.find_first_not_of(' ');
    if (first != std::string::npos)
        return brand.substr(first);
    return cpuInfo.vendor[0] ? std::string(cpuInfo.vendor) : std::string("unknown");
}

// llvmpipe draws with LP_NUM_THREADS threads where it is set, else one per processor.
std::string threadCount()
{
    const char* threads = std::getenv("LP_NUM_THREADS");
    if (threads && *threads)
        return std::string(threads) + " (LP_NUM_THREADS)";
    return std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " (processors online; LP_NUM_THREADS is not set)";
}

// How the surface textures reached the driver, and which of the option, the rasteriser and the
// driver decided it.
std::string textureUpload(const OpenGLRenderDevice* device)
{
    if (!device)
        return "unknown";
    const TextureCompression mode = device->textureCompression;
    if (device->uploadsCompressed())
        return mode == TextureCompression::On ? "compressed blocks as stored (--texture-compression on)"
                                              : "compressed blocks as stored (auto: not a software rasteriser)";
    const std::string decompressed = "decompressed at load to 8-bit RGB or RGBA ";
    if (mode == TextureCompression::Off)
        return decompressed + "(--texture-compression off)";
    if (mode == TextureCompression::Auto && device->softwareRasterizer())
        return decompressed + "(auto: a software rasteriser)";
    return decompressed + "(the driver takes no S3TC)";
}

bool writeResult(const std::string& path, const std::string& content, const char* what)
{
    std::string error;
    if (writeOutputFile(path, content, error))
        return true;
    std::fprintf(stderr, "fogdemo: cannot write the %s %s: %s\n", what, path.c_str(), error.c_str());
    return false;
}

}  // namespace

BenchmarkPass::BenchmarkPass(GraphicsApp& app, const BatchShow& show, long countedFrames)
    : app_(app), show_(show), countedFrames_(countedFrames)
{
    const RunOptions& o = app_.options;
    const double span = app_.timelineLength() - (o.hasStartTime ? o.startTime : 0.0);
    const double expected = countedFrames >= 0 ? static_cast<double>(countedFrames) : span / o.fixedStep + 2;
    // The frames are kept without allocating during the pass.
    frames_.reserve(static_cast<size_t>(std::min(expected, 1e7)) + WARM_UP_FRAMES);
}

void BenchmarkPass::start()
{
    const RunOptions& o = app_.options;
    BenchmarkSetup& b = setup_;
    b.version = programVersion();
    const GLEntryPoints& gl = app_.entryPoints();
    b.renderer = glText(gl, GL_RENDERER) + ", " + glText(gl, GL_VENDOR);
    b.glVersion = glText(gl, GL_VERSION);
    b.cpu = cpuModel();
    b.threads = threadCount();
    b.fsaaAsked = app_.fsaaAsked();
    b.anisotropic = app_.renderer && app_.renderer->anisotropic;
    b.vsync = o.vsync == 1;
    b.drawPath = show_.drawPathName();  // as the scene loaded: --draw, else the stored DrawPath
    b.fogDistance = show_.fogDistanceName();
    b.textureUpload = textureUpload(app_.glDevice());
    b.targetFps = app_.sceneSurface().targetFps();
    b.fogBits = app_.sceneSurface().floatColourPlanned() ? 16 : 8;
    b.step = o.fixedStep;
    b.warmUpFrames = WARM_UP_FRAMES;
    lastCounter_ = platform::performanceCounter();
}

bool BenchmarkPass::frameFinished(float showTime)
{
    if (frames_.empty()) {
        setup_.startupSeconds = static_cast<double>(platform::performanceCounter() - app_.startCounter) /
                                static_cast<double>(platform::performanceFrequency());
        // The size drawn: the asked size (a scale of it with a target frame rate).
        setup_.width = app_.sceneSurface().fullWidth();
        setup_.height = app_.sceneSurface().fullHeight();
        setup_.fsaaObtained = app_.sceneSamples();
    }
    // A frame counts once the driver has finished drawing it: a swap does not wait for every
    // driver's rasteriser (llvmpipe without a window system queues the fill and drains it
    // later), so the frame times would leave out most of the fill, and their sum would fall
    // short of the run's wall time.
    app_.entryPoints().glFinish();
    const uint64_t counter = platform::performanceCounter();
    const double ms = 1000.0 * static_cast<double>(counter - lastCounter_) /
                      static_cast<double>(platform::performanceFrequency());
    lastCounter_ = counter;
    const bool warmUp = frames_.size() < static_cast<size_t>(WARM_UP_FRAMES);
    frames_.push_back({showTime, static_cast<float>(ms), warmUp, app_.sceneSurface().scale()});

    // Progress through the frames to count, or through the show from the pass's start.
    const double start = app_.options.hasStartTime ? app_.options.startTime : 0.0;
    const double done = countedFrames_ > 0 ? static_cast<double>(frames_.size()) / (countedFrames_ + WARM_UP_FRAMES)
                                           : (showTime - start) / (app_.timelineLength() - start);
    int percent = 0;
    if (progress_.reached(done, &percent))
        std::fprintf(stderr, "benchmark: %3d %% (%zu frames, %.1f of %.0f s of the show)\n", percent, frames_.size(),
                     showTime, app_.timelineLength());
    return countedFrames_ >= 0 && static_cast<long>(frames_.size()) >= countedFrames_ + WARM_UP_FRAMES;
}

bool BenchmarkPass::report(int stopSignal)
{
    BenchmarkSetup& setup = setup_;
    TextString stages;
    app_.frameStats.describe(app_.frameStats.total(), stages);
    stages.replaceAll("\r\n", "\n");
    setup.stages = stages.c_str();
    setup.stageTimes = app_.frameStats.total();
    setup.stopSignal = stopSignal;
    std::fputs(formatBenchmarkReport(setup, show_.phases(), frames_).c_str(), stdout);
    std::fflush(stdout);
    const RunOptions& o = app_.options;
    bool ok = true;
    if (!o.resultsFile.empty())
        ok = writeResult(o.resultsFile, formatResultsCsv(frames_, show_.phases(), setup.targetFps > 0),
                         "results file") &&
             ok;
    if (!o.plotFile.empty()) {
        const std::string title = "fogdemo " + setup.version + ": frame time over show time, " +
                                  std::to_string(setup.width) + "x" + std::to_string(setup.height) + ", " +
                                  setup.renderer;
        ok = writeResult(o.plotFile, frameTimePlotSvg(frames_, show_.phases(), title), "plot") && ok;
    }
    if (!o.reportJsonFile.empty())
        ok = writeResult(o.reportJsonFile, formatBenchmarkJson(setup, show_.phases(), frames_), "JSON report") && ok;
    return ok;
}
