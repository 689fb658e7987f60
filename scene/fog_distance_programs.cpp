// The two distance programs. The length is 1 / rsq(d·d), not d·d · rsq(d·d): at the camera
// itself d·d is 0, rsq gives infinity, and its reciprocal 0 where the product would be NaN.
#include "scene/fog_distance_programs.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "opengl/extensions.h"
#include "opengl/render_device.h"

namespace {

const char BASE_PROGRAM[] =
    "!!ARBfp1.0\n"
    "PARAM centre = {0.5, 0.5, 0.5, 0};\n"
    "TEMP surface, offset;\n"
    "TEX surface, fragment.texcoord[0], texture[0], 2D;\n"
    "MUL result.color.xyz, surface, fragment.color;\n"
    "SUB offset.xyz, fragment.texcoord[1], centre;\n"
    "DP3 offset.w, offset, offset;\n"
    "RSQ offset.w, offset.w;\n"
    "RCP offset.w, offset.w;\n"
    "ADD_SAT result.color.w, offset.w, offset.w;\n"
    "END\n";

const char DISTANCE_PROGRAM[] =
    "!!ARBfp1.0\n"
    "PARAM centre = {0.5, 0.5, 0.5, 0};\n"
    "TEMP offset;\n"
    "SUB offset.xyz, fragment.texcoord[0], centre;\n"
    "DP3 offset.w, offset, offset;\n"
    "RSQ offset.w, offset.w;\n"
    "RCP offset.w, offset.w;\n"
    "ADD_SAT result.color, offset.w, offset.w;\n"
    "END\n";

int addProgram(RenderDevice& device, const char* text)
{
    return device.addFragmentShader(GL_FRAGMENT_PROGRAM_ARB, text, static_cast<int>(std::strlen(text)));
}

}  // namespace

FogDistancePrograms addFogDistancePrograms(RenderDevice& device)
{
    FogDistancePrograms programs;
    // The base pass reads the distance coordinate of the second unit.
    if (!ext::has_GL_ARB_fragment_program || device.textureUnits < 2)
        return programs;
    programs.base = addProgram(device, BASE_PROGRAM);
    programs.distance = addProgram(device, DISTANCE_PROGRAM);
    if (!programs.made()) {
        device.removeFragmentShader(programs.base);
        device.removeFragmentShader(programs.distance);
        programs = FogDistancePrograms();
    }
    return programs;
}
