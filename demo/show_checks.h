// The show's self-check (--validate): the red-lit cavern, the fire, the beam of light in the
// hall, the flash, the sky scene, the credits and the cavern again after the restart, each at
// its moment of the timeline.
#pragma once

#include <vector>

#include "batch/picture_checks.h"

const std::vector<PictureCheck>& showPictureChecks();
