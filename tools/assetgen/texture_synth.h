// Procedural pictures of the demo: the five tiling surface textures (256 x 256 RGB, with
// strong detail in the red channel, since the level is seen in red light), the soft
// particle sprite and the six faces of the sky cube map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/vec3.h"

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows top first, red first
};

constexpr int SURFACE_SIZE = 256;
constexpr int SKY_FACE_SIZE = 512;

// One of TEX_DIRT_SU, TEX_DIRT2A, TEX_LAVA_DIRT, TEX_LAVA, TEX_CASWAL; empty if unknown.
RgbImage synthSurfaceTexture(const std::string& name);

// White centre falling smoothly to black at the rim.
RgbImage synthParticle(int size);

// The sky seen in direction d (world frame, y up): colour components 0 … 1.
Vec3 skyRadiance(const Vec3& d);

// Cube faces in OpenGL's face order +x, -x, +y, -y, +z, -z, each oriented as OpenGL
// samples a cube map (so that the faces join without seams).
enum CubeFace { CUBE_POS_X, CUBE_NEG_X, CUBE_POS_Y, CUBE_NEG_Y, CUBE_POS_Z, CUBE_NEG_Z };
Vec3 cubeFaceDirection(int face, double s, double t);
RgbImage synthSkyFace(int face, int size);
