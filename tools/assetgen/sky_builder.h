// The sky scene (Sky.t3d): a floating stone basin round the program's wave surface, with
// broken columns and an arch on its rim, rocks hanging beneath it, a dark censer stone
// where the smoke plume rises, and rocks drifting around it in the cyan sphere.
#pragma once

#include "tools/assetgen/scene_model.h"

SceneModel buildSky();
