// The stored scene settings (see scene_settings.h).
#include "app/scene_settings.h"

#include <cstdio>

#include "app/command_line.h"
#include "framework/settings_store.h"

// Settles the frame rate and fog precision of a run, the command line going before the stored
// value. The read functions check what was stored and replace an unusable number by a fallback,
// leaving the store as it was. Each call loads the store afresh.
int32_t readTargetFps()
{
    SettingsStore store;
    store.load();
    int32_t fps = DEFAULT_TARGET_FPS;
    if (!store.readInt("TargetFps", &fps) || fps == 0 || (fps >= MIN_TARGET_FPS && fps <= MAX_TARGET_FPS))
        return fps;
    // Static, so repeated reads report the bad value once per process.
    static bool said = false;
    if (!said) {
        said = true;
        std::fprintf(stderr,
                     "fogdemo: the stored TargetFps %d is no frame rate (0, or %d to %d); the scene is drawn "
                     "at the whole size\n",
                     fps, MIN_TARGET_FPS, MAX_TARGET_FPS);
    }
    return 0;
}

int32_t runTargetFps(const RunOptions& options)
{
    // Zero counts as given here: it turns the control off, whatever is stored.
    if (options.targetFps >= 0)
        return options.targetFps;
    return options.batch() ? 0 : readTargetFps();
}

bool writeTargetFps(int32_t fps)
{
    SettingsStore store;
    store.load();
    store.writeInt("TargetFps", fps);
    return store.save();
}

int32_t readFogPrecision()
{
    SettingsStore store;
    store.load();
    int32_t bits = 8;
    if (!store.readInt("FogPrecision", &bits) || bits == 8 || bits == 16)
        return bits;
    static bool said = false;
    if (!said) {
        said = true;
        std::fprintf(stderr, "fogdemo: the stored FogPrecision %d is neither 8 nor 16; the fog is drawn with 8\n",
                     bits);
    }
    return 8;
}

int32_t runFogPrecision(const RunOptions& options)
{
    // Here zero means not given, and a batch run reads the stored value too.
    return options.fogPrecision != 0 ? options.fogPrecision : readFogPrecision();
}
