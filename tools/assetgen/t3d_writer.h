// Writes a scene model as T3D text in the map-export form the program's reader parses:
// one actor per brush with its Location, polygons with Texture, Flags, Origin, Normal,
// Pan, TextureU, TextureV and Vertex lines, every vector component with its sign.
#pragma once

#include <string>

#include "tools/assetgen/scene_model.h"

// File frame: z up. World (x, y, z) = file (x, z, -y) + offset, and the reader reverses
// each polygon's vertex order, so the writer does the inverse of both.
Vec3 worldToFile(const Vec3& world);
std::string writeT3D(const SceneModel& model, const std::string& mapName);
bool saveT3D(const SceneModel& model, const std::string& mapName, const std::string& path);
