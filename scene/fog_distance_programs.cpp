// The three distance programs, put together from one header and one computation of the length.
// The length is 1 / rsq(d·d), not d·d · rsq(d·d): at the camera itself d·d is 0, rsq gives
// infinity, and its reciprocal 0 where the product would be NaN.
#include "scene/fog_distance_programs.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#include "opengl/extensions.h"
#include "opengl/render_device.h"

namespace {

const char HEADER[] =
    "!!ARBfp1.0\n"
    "PARAM centre = {0.5, 0.5, 0.5, 0};\n"
    "TEMP surface, offset;\n";

// offset.w = |texture coordinate `unit` − centre|: half the scaled distance.
std::string lengthOfCoordinate(int unit)
{
    return "SUB offset.xyz, fragment.texcoord[" + std::to_string(unit) +
           "], centre;\n"
           "DP3 offset.w, offset, offset;\n"
           "RSQ offset.w, offset.w;\n"
           "RCP offset.w, offset.w;\n";
}

std::string baseProgram(bool textured)
{
    const std::string surface = textured ? "TEX surface, fragment.texcoord[0], texture[0], 2D;\n"
                                           "MUL result.color.xyz, surface, fragment.color;\n"
                                         : "MOV result.color.xyz, fragment.color;\n";
    return HEADER + surface + lengthOfCoordinate(1) + "ADD_SAT result.color.w, offset.w, offset.w;\nEND\n";
}

std::string distanceProgram()
{
    return HEADER + lengthOfCoordinate(0) + "ADD_SAT result.color, offset.w, offset.w;\nEND\n";
}

int addProgram(RenderDevice& device, const std::string& text)
{
    return device.addFragmentShader(GL_FRAGMENT_PROGRAM_ARB, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

FogDistancePrograms addFogDistancePrograms(RenderDevice& device)
{
    FogDistancePrograms programs;
    // The base pass reads the distance coordinate of the second unit.
    if (!ext::has_GL_ARB_fragment_program || device.textureUnits < 2)
        return programs;
    programs.base = addProgram(device, baseProgram(true));
    programs.untexturedBase = addProgram(device, baseProgram(false));
    programs.distance = addProgram(device, distanceProgram());
    if (!programs.made()) {
        for (int index : {programs.base, programs.untexturedBase, programs.distance})
            device.removeFragmentShader(index);
        programs = FogDistancePrograms();
    }
    return programs;
}
