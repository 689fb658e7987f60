// FogDistancePrograms: the fog passes' distance computed per fragment by small fragment
// programs (GL_ARB_fragment_program) instead of sampled from the 3D distance texture. Both read
// the same distance coordinate the texture would get, (p − camera) / scale + (0.5, 0.5, 0.5) given
// per vertex or generated from object planes, and write min(1, 2·|coordinate − 0.5|): what the
// texture holds, without its 64 steps, its filtering and its 8-bit levels.
#pragma once

class RenderDevice;

// The index the 3D distance texture gets when it is the first texture a program makes.
const int DISTANCE_TEXTURE = 0;

// Where the fog passes take the distance from: indices in the render device's table of
// fragment shaders, or, −1 each, the 3D distance texture at index `texture`.
struct FogDistancePrograms {
    // The base pass: unit 0's texture × the vertex colour (the vertex colour alone for an
    // untextured surface), and the distance of texture coordinate 1 into alpha.
    int base = -1;
    int untexturedBase = -1;
    // The distance passes of the scene and the volumes: the distance of texture coordinate 0
    // in colour and alpha.
    int distance = -1;
    // The distance texture's index in the device's table, for the passes without programs.
    int texture = DISTANCE_TEXTURE;

    bool made() const { return base >= 0 && untexturedBase >= 0 && distance >= 0; }
};

// Adds the programs to the device's table; all −1 (and none kept) when the driver has no
// fragment programs or refuses one.
FogDistancePrograms addFogDistancePrograms(RenderDevice& device);
