// The stored settings of how the scene is drawn, beside the window's own: TargetFps, the frame
// rate the dynamic resolution keeps (0 off), and FogPrecision, the bits of the fog's thickness
// (8, or 16 in a float target). A command-line value holds for its run; batch runs keep the
// stored TargetFps out of their figures and draw at the whole size unless told.
// Each read or write is one load or save of the settings file (SettingsStore).
#pragma once

#include <cstdint>

struct RunOptions;

// Without a stored value an interactive run keeps 30 frames a second: every other refresh of
// a 60 Hz display, evenly paced. A machine that draws the show faster than that (any GPU)
// never leaves the whole size, so the show keeps its look there; on llvmpipe at 800 x 600 the
// cavern keeps a mean scale of 1.0 with two threads and 0.92 with one, where 60 fps would
// need 0.81 and 0.61.
constexpr int32_t DEFAULT_TARGET_FPS = 30;
// The rates a target may have: 0 (off), or MIN_TARGET_FPS … MAX_TARGET_FPS.
constexpr int32_t MIN_TARGET_FPS = 10;
constexpr int32_t MAX_TARGET_FPS = 240;

// The stored TargetFps, or the default without one; a value that is no rate is said once on
// standard error and turns the control off.
int32_t readTargetFps();
// This run's target: --target-fps, else 0 in a batch run, else the stored value.
int32_t runTargetFps(const RunOptions& options);

// Stores TargetFps (the Preferences menu's choice); false when the store could not be saved.
bool writeTargetFps(int32_t fps);

// The stored FogPrecision (8 without one); a value other than 8 or 16 is said once on standard
// error and gives 8.
int32_t readFogPrecision();
// This run's precision: --fog-precision, else the stored value.
int32_t runFogPrecision(const RunOptions& options);
