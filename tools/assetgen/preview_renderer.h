// A software picture of what the program will show, for judging the content without the
// program: ray-cast polygons with their textures and the colour rule, fog volumes blended
// by the thickness each ray crosses, the sky box and the pool's mirror, glowing sprites
// at the emitters. Also counts the view rays that find no front face (holes).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/camera_path_builder.h"
#include "tools/assetgen/ray_caster.h"
#include "tools/assetgen/scene_model.h"

struct PreviewScenes {
    PreviewScenes(const SceneModel& level, const SceneModel& sky);

    std::vector<const Face*> levelFaces, skyFaces;
    RayCaster levelCaster, skyCaster;
    // 256 x 256 RGB pictures by texture name (empty: flat colours).
    std::map<std::string, std::vector<uint8_t>> textures;
    // Six 512 x 512 RGB sky faces in the order +x, -x, +y, -y, +z, -z (empty: a gradient).
    std::vector<std::vector<uint8_t>> skyFaces6;
};

// Right, up and forward vectors of the camera for a path value (the rows of the program's
// view matrix).
void cameraBasis(const FlightNode& n, Vec3& right, Vec3& up, Vec3& forward);

struct ViewHoles {
    int missed = 0;     // rays that meet no polygon (the program would show stale pixels)
    int backFaces = 0;  // rays whose nearest polygon faces away (the camera is behind it)
    const Face* firstBackFace = nullptr;
    Vec3 firstBackPoint;
};
ViewHoles countViewHoles(const PreviewScenes& scenes, const std::vector<FlightNode>& nodes, double time, int columns,
                         int rows);

void renderView(const PreviewScenes& scenes, const std::vector<FlightNode>& nodes, double time, int w, int h,
                std::vector<uint8_t>& rgb);
void renderMap(const SceneModel& level, const std::vector<FlightNode>& nodes, int size, std::vector<uint8_t>& rgb);
