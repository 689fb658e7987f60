// fogdemo-pass-costs: what each step of a frame costs the driver, in both draw paths. The
// demo application runs in a window at sample times spread over each phase of the show; the
// driver is made to finish (glFinish) before and after every step of the fog passes, so each
// step's time is its own submission and fill. Steps: the clear and sky box, the base pass,
// the scene distance for a further volume (redrawn or restored), each volume's back faces,
// front faces and colour, then the rest of the frame (particles, wave surface, flashes).
//
//   fogdemo-pass-costs [--size WxH] [--step S] [--from T] [--to T] [--data DIR]
// samples every S seconds (2) from T (0.5) to T (107); under xvfb-run without a display.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "app/command_line.h"
#include "app/main_frame.h"
#include "demo/scene_demo_app.h"
#include "demo/show_timeline.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "scene/fog_passes.h"

namespace {

enum Column { CLEAR_AND_SKY, BASE, SCENE_DISTANCE, BACK_FACES, FRONT_FACES, COLOUR, REST, COLUMNS };
const char* const COLUMN_NAMES[COLUMNS] = {"clear+sky", "base", "distance", "back", "front", "colour", "rest"};

struct PhaseCosts {
    double ms[COLUMNS] = {};
    int frames = 0;
};

struct Sample {
    DrawPath path;
    float time;
};

double nowMs()
{
    return 1000.0 * static_cast<double>(platform::performanceCounter()) /
           static_cast<double>(platform::performanceFrequency());
}

class PassCostApp : public SceneDemoApp, public FogStepObserver {
public:
    std::vector<Sample> samples;
    PhaseCosts costs[2][timeline::PHASE_COUNT];

    bool load() override
    {
        options.drawPath = samples[next_].path;
        options.hasDrawPath = true;
        warm_ = true;
        return SceneDemoApp::load();
    }

    bool renderFrame() override
    {
        const Sample& sample = samples[next_];
        time = sample.time;
        fogStepObserver = this;
        current_ = PhaseCosts();
        glFinish();
        mark_ = nowMs();
        const bool more = SceneDemoApp::renderFrame();
        glFinish();
        current_.ms[REST] += nowMs() - mark_;
        // Each sample time is drawn twice: the first frame meets the time's new states.
        if (warm_) {
            warm_ = false;
            return more;
        }
        warm_ = true;
        PhaseCosts& into = costs[sample.path == DrawPath::Batched][timeline::PHASES.at(sample.time)];
        for (int c = 0; c < COLUMNS; ++c)
            into.ms[c] += current_.ms[c];
        ++into.frames;
        if (++next_ == samples.size()) {
            m_pMainWnd->postClose();
        } else if (samples[next_].path != sample.path) {
            if (MainFrame* w = dynamic_cast<MainFrame*>(m_pMainWnd))
                w->onCommand(CMD_RESTART_GRAPHICS);
        }
        return more;
    }

    // The time since the last mark goes to the step just drawn; Begin closes the clear and
    // the sky box.
    void stepDrawn(FogStep step, int) override
    {
        static const Column COLUMN_OF[] = {CLEAR_AND_SKY, BASE, SCENE_DISTANCE, BACK_FACES, FRONT_FACES, COLOUR};
        glFinish();
        const double t = nowMs();
        current_.ms[COLUMN_OF[static_cast<int>(step)]] += t - mark_;
        mark_ = t;
    }

private:
    size_t next_ = 0;
    bool warm_ = true;
    PhaseCosts current_;
    double mark_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    int width = 800, height = 600;
    double step = 2.0, from = 0.5, to = 107;
    std::string data = platform::programFolder() + "/../demo/bin";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2)
            ++i;
        else if (!std::strcmp(argv[i], "--step") && i + 1 < argc)
            step = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--from") && i + 1 < argc)
            from = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--to") && i + 1 < argc)
            to = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--data") && i + 1 < argc)
            data = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: fogdemo-pass-costs [--size WxH] [--step S] [--from T] [--to T] [--data DIR]\n");
            return 2;
        }
    }
    if (step < 0.1)
        step = 0.1;

    PassCostApp app;
    for (DrawPath path : {DrawPath::Immediate, DrawPath::Batched})
        for (double t = from; t < to && t < 107; t += step)
            app.samples.push_back({path, static_cast<float>(t)});
    app.options.windowed = true;
    app.options.sceneWidth = width;
    app.options.sceneHeight = height;
    app.options.noSound = true;
    app.options.fixedStep = 1.0 / 60;
    app.options.dataDir = data;
    if (!app.InitInstance())
        return 1;
    app.Run();

    std::printf(
        "Milliseconds per frame at %dx%d, each step finished by the driver before the next (glFinish);\n"
        "sample times every %.1f s of the show\n",
        width, height, step);
    for (int phase = 0; phase < timeline::PHASE_COUNT; ++phase) {
        if (timeline::PHASES.list[phase].start >= timeline::SECOND_FLASH_BEGINS)
            continue;
        std::printf("\n%-8s %-10s", timeline::PHASES.name(phase), "path");
        for (const char* name : COLUMN_NAMES)
            std::printf(" %9s", name);
        std::printf(" %9s\n", "total");
        for (DrawPath path : {DrawPath::Immediate, DrawPath::Batched}) {
            const PhaseCosts& c = app.costs[path == DrawPath::Batched][phase];
            if (c.frames == 0)
                continue;
            double total = 0;
            std::printf("%-8s %-10s", "", drawPathName(path));
            for (double ms : c.ms) {
                std::printf(" %9.2f", ms / c.frames);
                total += ms / c.frames;
            }
            std::printf(" %9.2f\n", total);
        }
    }
    return 0;
}
