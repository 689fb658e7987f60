// The lava cavern (ZivoVeve.t3d): lava lake, cave walls and ceiling, the fire pit, the
// braziers and the vent, rock islands and columns, the causeway and the white castle hall
// with its light shaft. Built in the world frame round the program's fixed fog volumes
// and emitters.
#pragma once

#include "tools/assetgen/scene_model.h"

SceneModel buildLevel();
