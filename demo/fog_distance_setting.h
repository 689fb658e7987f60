// Where a run's fog distance comes from: --fog-distance chooses it for one run; otherwise the
// stored value FogDistance does ("program" or "texture", as a string, or 0 for program and 1 for
// texture), read when the scene loads; a fragment program when neither says. Either way the
// driver has the last word: without fragment programs the distance texture serves.
#pragma once

#include "app/command_line.h"

FogDistance chooseFogDistance(const RunOptions& options);
