// The fixed places of the program that the content is built around: its fog volumes,
// particle emitters, wave surface, the sky scene's offset and the lighting boundaries of
// the level's colour rule. World frame, y up.
#pragma once

#include "tools/assetgen/vec3.h"

namespace layout {

// Level file offset and sky file offset.
constexpr Vec3 LEVEL_OFFSET{0, 0, 0};
constexpr Vec3 SKY_OFFSET{-2000, 3500, 0};

// Red haze: a sphere over the south-west and a layer over the whole lava lake.
constexpr Vec3 HAZE_SPHERE_CENTRE{-1500, 0, 1500};
constexpr double HAZE_SPHERE_RADIUS = 2000;
constexpr Vec3 HAZE_BOX_MIN{-4000, -128, -4000};
constexpr Vec3 HAZE_BOX_MAX{4000, 400, 4000};
// The white light column of the hall.
constexpr Vec3 SHAFT_MIN{-3700, 1000, -256};
constexpr Vec3 SHAFT_MAX{-3300, 4000, 256};
// The chimney it rises in, a little wider than the column, capped well above its top so
// that the whole column of light shows.
constexpr Vec3 CHIMNEY_MIN{-3740, 1700, -296};
constexpr Vec3 CHIMNEY_MAX{-3260, 4300, 296};
// The cyan sphere round the sky pool.
constexpr Vec3 SKY_SPHERE_CENTRE{-2000, 3800, 0};
constexpr double SKY_SPHERE_RADIUS = 1000;

// Particle emitters 0-7.
constexpr Vec3 FIRE_PIT{-1220, 400, 1140};
constexpr Vec3 BRAZIER_1{1920, 640, 160};
constexpr Vec3 BRAZIER_2{780, 930, -60};
constexpr Vec3 BRAZIER_3{3930, 420, -325};
constexpr Vec3 VENT{1912, 450, 897};
constexpr Vec3 TORCH_SOUTH{-2880, 770, -190};
constexpr Vec3 TORCH_NORTH{-2880, 770, 190};
constexpr Vec3 PLUME{-2000, 3200, 0};

// The wave surface: x -2508 … -1492, z -508 … 508, heights 3800 … 3801.
constexpr double WATER_MIN_X = -2508, WATER_MAX_X = -1492;
constexpr double WATER_MIN_Z = -508, WATER_MAX_Z = 508;
constexpr double WATER_Y = 3800;

// Colour rule: the level is lit red, brightest at the floor and black from y = 1100 up
// (linear in between, so faces split at these heights are lit exactly); west of x = -2700
// the light turns white; above y = 3100 the light is grey, rising to white at 3200. The
// level stays below 3100, except the chimney, whose top corners are in the white above 3200.
constexpr double RED_FULL_Y = 100;
constexpr double RED_DARK_Y = 1100;
constexpr double WHITE_WEST_X = -2700;
constexpr double LEVEL_TOP_Y = 3100;
constexpr double WHITE_TOP_Y = 3200;

// The program's far clipping plane: nothing further from the camera is drawn.
constexpr double FAR_PLANE = 14000;

}  // namespace layout
