// fogdemo-pass-costs: what each step of a frame costs the driver, for a few setups of the show
// (draw path, fog distance source, texture compression). The demo application runs in a window
// at sample times spread over each phase of the show; the driver is made to finish (glFinish)
// before and after every step, so each step's time is its own submission and fill. Steps: the
// clear and sky box, the base pass, the saving of the scene distance, the scene distance put
// back for a further volume (restored or redrawn), each volume's back faces, front faces and
// colour, the particles, then the rest of the frame (wave surface, flashes, overlay).
//
//   fogdemo-pass-costs [--size WxH] [--step S] [--from T] [--to T] [--data DIR]
//                      [--setups LIST] [--by-volume]
// samples every S seconds (2) from T (0.5) to T (107); under xvfb-run without a display. LIST is
// comma-separated setups, each words joined by '+': immediate or batched, program or texture,
// compression-on, compression-off or compression-auto, and floor (the frame without its fog
// volumes and with particles of no size: the floor of the geometry); what a setup leaves out is
// the program's default ("immediate,batched" by default). --by-volume adds a line per fog volume.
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
#include "opengl/render_device.h"
#include "platform/clock.h"
#include "platform/system.h"

namespace {

enum Column { CLEAR_AND_SKY, BASE, SAVE, SCENE_DISTANCE, BACK_FACES, FRONT_FACES, COLOUR, PARTICLES, REST, COLUMNS };
const char* const COLUMN_NAMES[COLUMNS] = {"clear+sky", "base",   "save",      "distance", "back",
                                           "front",     "colour", "particles", "rest"};
// A volume's own steps, in the order of the columns from SCENE_DISTANCE.
const int VOLUME_STEPS = 4;

struct Setup {
    std::string name;
    DrawPath path = DrawPath::Batched;
    bool hasFogDistance = false;
    FogDistance fogDistance = FogDistance::Program;
    TextureCompression compression = TextureCompression::Auto;
    // The floor of the geometry: the frame without its fog volumes and with particles of no
    // size, so that only the clear and the base pass fill pixels.
    bool floor = false;
};

struct PhaseCosts {
    double ms[COLUMNS] = {};
    double volumeMs[timeline::FOG_VOLUME_COUNT][VOLUME_STEPS] = {};
    int frames = 0;
};

struct Sample {
    int setup;
    float time;
};

double nowMs()
{
    return 1000.0 * static_cast<double>(platform::performanceCounter()) /
           static_cast<double>(platform::performanceFrequency());
}

// A setup from its words; false for a word it does not know.
bool parseSetup(const std::string& text, Setup& setup)
{
    setup = Setup();
    setup.name = text;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('+', start), text.size());
        const std::string word = text.substr(start, end - start);
        if (word == drawPathName(DrawPath::Immediate) || word == drawPathName(DrawPath::Batched)) {
            setup.path = word == drawPathName(DrawPath::Immediate) ? DrawPath::Immediate : DrawPath::Batched;
        } else if (word == fogDistanceName(FogDistance::Program) || word == fogDistanceName(FogDistance::Texture)) {
            setup.hasFogDistance = true;
            setup.fogDistance = word == fogDistanceName(FogDistance::Texture) ? FogDistance::Texture
                                                                              : FogDistance::Program;
        } else if (word == "compression-on" || word == "compression-off" || word == "compression-auto") {
            setup.compression = word == "compression-on"    ? TextureCompression::On
                                : word == "compression-off" ? TextureCompression::Off
                                                            : TextureCompression::Auto;
        } else if (word == "floor") {
            setup.floor = true;
        } else {
            return false;
        }
        start = end + 1;
    }
    return true;
}

class PassCostApp : public SceneDemoApp, public ShowStepObserver {
public:
    std::vector<Setup> setups;
    std::vector<Sample> samples;
    std::vector<PhaseCosts> costs;  // setup-major, a PhaseCosts per phase

    bool load() override
    {
        const Setup& setup = setups[samples[next_].setup];
        options.drawPath = setup.path;
        options.hasDrawPath = true;
        options.fogDistance = setup.fogDistance;
        options.hasFogDistance = setup.hasFogDistance;
        options.textureCompression = setup.compression;
        renderer->textureCompression = setup.compression;
        warm_ = true;
        return SceneDemoApp::load();
    }

    bool renderFrame() override
    {
        const Sample& sample = samples[next_];
        time = sample.time;
        stepObserver = this;
        current_ = PhaseCosts();
        glFinish();
        mark_ = nowMs();
        const bool more = setups[sample.setup].floor ? renderFloor() : SceneDemoApp::renderFrame();
        glFinish();
        current_.ms[REST] += nowMs() - mark_;
        // Each sample time is drawn twice: the first frame meets the time's new states.
        if (warm_) {
            warm_ = false;
            return more;
        }
        warm_ = true;
        PhaseCosts& into = costs[sample.setup * timeline::PHASE_COUNT + timeline::PHASES.at(sample.time)];
        for (int c = 0; c < COLUMNS; ++c)
            into.ms[c] += current_.ms[c];
        for (int v = 0; v < timeline::FOG_VOLUME_COUNT; ++v)
            for (int s = 0; s < VOLUME_STEPS; ++s)
                into.volumeMs[v][s] += current_.volumeMs[v][s];
        ++into.frames;
        if (++next_ == samples.size()) {
            m_pMainWnd->postClose();
        } else if (samples[next_].setup != sample.setup) {
            if (MainFrame* w = dynamic_cast<MainFrame*>(m_pMainWnd))
                w->onCommand(CMD_RESTART_GRAPHICS);
        }
        return more;
    }

    // The time since the last mark goes to the step just drawn; Begin closes the clear and
    // the sky box, a SceneDistance step before the volumes is the saving.
    void stepDrawn(FogStep step, int volume) override
    {
        static const Column COLUMN_OF[] = {CLEAR_AND_SKY, BASE, SCENE_DISTANCE, BACK_FACES, FRONT_FACES, COLOUR};
        Column column = COLUMN_OF[static_cast<int>(step)];
        if (step == FogStep::SceneDistance && volume < 0)
            column = SAVE;
        const double ms = finishedStep();
        current_.ms[column] += ms;
        if (volume >= 0 && volume < timeline::FOG_VOLUME_COUNT && column >= SCENE_DISTANCE && column <= COLOUR)
            current_.volumeMs[volume][column - SCENE_DISTANCE] += ms;
    }

    void particlesDrawn() override { current_.ms[PARTICLES] += finishedStep(); }

private:
    // The frame as the show draws it, with no volume in the list and every particle of size 0.
    bool renderFloor()
    {
        const int volumes = fogVolumes.count;
        std::vector<std::pair<float, float>> sizes;
        for (ParticleEmitter* e : particleSystems) {
            sizes.emplace_back(e->size, e->sizeVariation);
            e->size = e->sizeVariation = 0;
            for (Particle& p : e->particles)
                p.size = 0;
        }
        fogVolumes.count = 0;
        const bool more = SceneDemoApp::renderFrame();
        fogVolumes.count = volumes;
        for (size_t k = 0; k < sizes.size(); ++k) {
            particleSystems[static_cast<int>(k)]->size = sizes[k].first;
            particleSystems[static_cast<int>(k)]->sizeVariation = sizes[k].second;
        }
        return more;
    }

    double finishedStep()
    {
        glFinish();
        const double t = nowMs();
        const double ms = t - mark_;
        mark_ = t;
        return ms;
    }

    size_t next_ = 0;
    bool warm_ = true;
    PhaseCosts current_;
    double mark_ = 0;
};

const char* const VOLUME_NAMES[timeline::FOG_VOLUME_COUNT] = {"red dome", "lava haze", "light column", "sky sphere"};

void printPhase(const PassCostApp& app, int phase, bool byVolume)
{
    std::printf("\n%-8s %-28s", timeline::PHASES.name(phase), "setup");
    for (const char* name : COLUMN_NAMES)
        std::printf(" %9s", name);
    std::printf(" %9s\n", "total");
    for (size_t s = 0; s < app.setups.size(); ++s) {
        const PhaseCosts& c = app.costs[s * timeline::PHASE_COUNT + phase];
        if (c.frames == 0)
            continue;
        double total = 0;
        std::printf("%-8s %-28s", "", app.setups[s].name.c_str());
        for (double ms : c.ms) {
            std::printf(" %9.2f", ms / c.frames);
            total += ms / c.frames;
        }
        std::printf(" %9.2f\n", total);
        if (!byVolume)
            continue;
        for (int v = 0; v < timeline::FOG_VOLUME_COUNT; ++v) {
            double sum = 0;
            for (double ms : c.volumeMs[v])
                sum += ms;
            if (sum == 0)
                continue;
            std::printf("%-8s   %-26s %9s %9s %9s", "", VOLUME_NAMES[v], "", "", "");
            for (double ms : c.volumeMs[v])
                std::printf(" %9.2f", ms / c.frames);
            std::printf("\n");
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int width = 800, height = 600;
    double step = 2.0, from = 0.5, to = 107;
    bool byVolume = false;
    std::string data = platform::programFolder() + "/../demo/bin";
    std::string setupList = "immediate,batched";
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
        else if (!std::strcmp(argv[i], "--setups") && i + 1 < argc)
            setupList = argv[++i];
        else if (!std::strcmp(argv[i], "--by-volume"))
            byVolume = true;
        else {
            std::fprintf(stderr,
                         "usage: fogdemo-pass-costs [--size WxH] [--step S] [--from T] [--to T] [--data DIR] "
                         "[--setups LIST] [--by-volume]\n");
            return 2;
        }
    }
    if (step < 0.1)
        step = 0.1;

    PassCostApp app;
    for (size_t start = 0; start <= setupList.size();) {
        const size_t end = std::min(setupList.find(',', start), setupList.size());
        Setup setup;
        if (!parseSetup(setupList.substr(start, end - start), setup)) {
            std::fprintf(stderr, "fogdemo-pass-costs: unknown setup %s\n",
                         setupList.substr(start, end - start).c_str());
            return 2;
        }
        app.setups.push_back(setup);
        start = end + 1;
    }
    app.costs.resize(app.setups.size() * timeline::PHASE_COUNT);
    // The setups take turns at every sample time, so that a change in the machine's load
    // falls on all of them alike.
    for (double t = from; t < to && t < 107; t += step)
        for (size_t s = 0; s < app.setups.size(); ++s)
            app.samples.push_back({static_cast<int>(s), static_cast<float>(t)});
    if (app.samples.empty())
        return 0;
    app.options.windowed = true;
    app.options.sceneWidth = width;
    app.options.sceneHeight = height;
    app.options.noSound = true;
    app.options.fixedStep = 1.0 / 60;
    app.options.targetFps = 0;  // every step at the whole size, whatever the stored TargetFps
    app.options.dataDir = data;
    if (!app.InitInstance())
        return 1;
    app.Run();

    std::printf(
        "Milliseconds per frame at %dx%d, each step finished by the driver before the next (glFinish);\n"
        "sample times every %.1f s of the show from %.1f s\n",
        width, height, step, from);
    for (int phase = 0; phase < timeline::PHASE_COUNT; ++phase)
        if (timeline::PHASES.list[phase].start < timeline::SECOND_FLASH_BEGINS)
            printPhase(app, phase, byVolume);
    return 0;
}
