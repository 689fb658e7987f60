// The draw path of a run: how the scene's geometry reaches GL. --draw chooses it for one run;
// otherwise the stored value DrawPath does ("batched" or "immediate", as a string, or 0 for batched
// and 1 for immediate), read when the scene loads; batched when neither says.
#pragma once

#include "app/command_line.h"

DrawPath chooseDrawPath(const RunOptions& options);
