// The render-state cache call by call: what applyState and each setter send to GL for a
// change, and that nothing is sent for what has not changed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "image/image_data.h"
#include "opengl/opengl_render_device.h"
#include "tests/opengl/recording_gl.h"

using recording::call;
using Calls = std::vector<std::string>;

namespace {

// Tests fill the device's pending fields or call a setter, then compare take() with the exact list
// of calls, order included. Since take() empties the log, each comparison covers what was sent
// since the one before; a bare take() throws away the calls of the setup.
class StateCache : public ::testing::Test {
protected:
    // A device on the recording table with the given number of units, and three textures
    // put straight into its table: 0 and 1 two-dimensional, 2 a cube map.
    void makeDevice(int units)
    {
        recording::reset();
        recording::log().maxTextureUnits = units;
        recording::useExtensions(
            "GL_ARB_multitexture GL_ARB_texture_cube_map GL_EXT_texture3D "
            "GL_EXT_blend_subtract GL_ARB_texture_env_combine");
        // When a test calls makeDevice again, the new device is built before reset() destroys the
        // old one, so both log to the same fresh record. The take() at the end drops the calls of
        // both, and the three records get indices 0 to 2 in the new table.
        device.reset(new OpenGLRenderDevice(nullptr, recording::table()));
        addRecord(TEXTURE_2D, 11);
        addRecord(TEXTURE_2D, 12);
        addRecord(TEXTURE_CUBE_MAP, 13);
        recording::take();
    }

    void addRecord(int kind, unsigned name)
    {
        TextureRecord record = {};
        record.kind = kind;
        record.glName = name;
        device->textures.add(record);
    }

    void SetUp() override { makeDevice(1); }

    std::unique_ptr<OpenGLRenderDevice> device;
};

// The colour half of a combine code as glTexEnvi calls.
Calls colourHalf(GLenum function, std::vector<std::pair<GLenum, GLenum>> arguments)
{
    // The function comes first, then source and operand for each argument, the order in which the
    // device sends them. The source and operand enums are consecutive, so argument k lies k past
    // the first: the third source of an interpolation is GL_SOURCE0_RGB_ARB + 2. The sum is a
    // size_t, which formats as the same hex text as the recorded argument.
    Calls calls = {call("glTexEnvi", GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, function)};
    for (size_t k = 0; k < arguments.size(); ++k) {
        calls.push_back(call("glTexEnvi", GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB + k, arguments[k].first));
        calls.push_back(call("glTexEnvi", GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB + k, arguments[k].second));
    }
    return calls;
}

Calls alphaHalf(GLenum function, std::vector<GLenum> sources)
{
    Calls calls = {call("glTexEnvi", GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, function)};
    for (size_t k = 0; k < sources.size(); ++k) {
        calls.push_back(call("glTexEnvi", GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB + k, sources[k]));
        calls.push_back(call("glTexEnvi", GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB + k, GL_SRC_ALPHA));
    }
    return calls;
}

Calls operator+(Calls a, const Calls& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Expected before the halves even when the unit is already in combine mode, because the device
// sends it with each combine change that is not one of the simple modes.
const std::string COMBINE_MODE = call("glTexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);

TEST_F(StateCache, AnUnchangedStateOnlySwitchesUnits)
{
    makeDevice(2);
    // applyState clears the pending fields, so the texture is requested anew in each pass. The
    // units are visited in order and the last stays active: the first pass starts on unit 0 and
    // needs no switch to it, while the second has to go back from unit 1.
    for (int pass = 0; pass < 2; ++pass) {
        device->pendingTexture[0] = 0;
        device->applyState();
    }
    const Calls calls = recording::take();
    const Calls first = {call("glEnable", GL_TEXTURE_2D), call("glBindTexture", GL_TEXTURE_2D, 11), COMBINE_MODE,
                         call("glActiveTextureARB", GL_TEXTURE1_ARB), COMBINE_MODE};
    const Calls second = {call("glActiveTextureARB", GL_TEXTURE0_ARB), call("glActiveTextureARB", GL_TEXTURE1_ARB)};
    EXPECT_EQ(calls, first + second);
    EXPECT_EQ(device->activeUnit, 1);
}

TEST_F(StateCache, AUnitLeftOutIsEmptiedAndItsModesBecomeNone)
{
    makeDevice(2);
    device->pendingTexture[0] = 0;
    device->pendingColorCombine[0] = device->pendingAlphaCombine[0] = COMBINE_REPLACE_TEXTURE;
    device->pendingTexture[1] = 1;
    device->pendingColorCombine[1] = COMBINE_MODULATE;
    device->pendingAlphaCombine[1] = COMBINE_REPLACE_PREVIOUS;
    device->applyState();
    recording::take();

    // Unit 1 is not mentioned this time, so its pending texture is -1 and its codes are
    // COMBINE_NONE. Unit 0 is selected but unchanged and sends nothing more; unit 1 loses its
    // target and gets the combine mode with no halves, since COMBINE_NONE has none to write.
    device->pendingTexture[0] = 0;
    device->pendingColorCombine[0] = device->pendingAlphaCombine[0] = COMBINE_REPLACE_TEXTURE;
    device->applyState();
    const Calls expected = {call("glActiveTextureARB", GL_TEXTURE0_ARB), call("glActiveTextureARB", GL_TEXTURE1_ARB),
                            call("glDisable", GL_TEXTURE_2D), COMBINE_MODE};
    EXPECT_EQ(recording::take(), expected);
    EXPECT_EQ(device->currentTexture[1], -1);
    EXPECT_EQ(device->currentColorCombine[1], COMBINE_NONE);
    EXPECT_EQ(device->currentAlphaCombine[1], COMBINE_NONE);
}

TEST_F(StateCache, BindingSwitchesTargetsOnlyBetweenKinds)
{
    // Fixed-function GL samples the cube map when both targets are enabled on a unit, so moving
    // between kinds has to disable the old target. Within one kind the enable stays and the new
    // name is enough. Binding -1 disables the target and leaves the name bound in GL.
    device->bindTexture(0);
    recording::take();
    device->bindTexture(2);  // cube map over 2D
    EXPECT_EQ(recording::take(), (Calls{call("glDisable", GL_TEXTURE_2D), call("glEnable", GL_TEXTURE_CUBE_MAP_ARB),
                                        call("glBindTexture", GL_TEXTURE_CUBE_MAP_ARB, 13)}));
    device->bindTexture(0);
    recording::take();
    device->bindTexture(1);  // 2D over 2D
    EXPECT_EQ(recording::take(), (Calls{call("glBindTexture", GL_TEXTURE_2D, 12)}));
    device->bindTexture(1);
    EXPECT_TRUE(recording::take().empty());
    device->bindTexture(-1);
    EXPECT_EQ(recording::take(), (Calls{call("glDisable", GL_TEXTURE_2D)}));
}

TEST_F(StateCache, AnIndexThatNamesNoTextureBindsNothing)
{
    device->bindTexture(0);
    recording::take();
    // The table has indices 0 to 2. The cache keeps -1 instead of 99, so a texture that later got
    // index 99 would still count as a change.
    device->bindTexture(99);
    EXPECT_EQ(recording::take(), (Calls{call("glDisable", GL_TEXTURE_2D)}));
    EXPECT_EQ(device->currentTexture[0], -1);
}

TEST_F(StateCache, EqualHalvesOfTheSimpleModesSetOnlyTheEnvironmentMode)
{
    struct Case {
        int mode;
        GLint envMode;
    } cases[] = {{COMBINE_REPLACE_TEXTURE, GL_REPLACE}, {COMBINE_ADD, GL_ADD}};
    for (const Case& c : cases) {
        makeDevice(1);
        device->setCombine(c.mode, c.mode);
        EXPECT_EQ(recording::take(), (Calls{call("glTexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, c.envMode)}));
    }
    // (1, 1) is what a fresh context has: nothing to send.
    device->setCombine(COMBINE_MODULATE, COMBINE_MODULATE);
    // The device still has COMBINE_ADD from the last case, so the first of these two calls sends
    // the mode and the repeat sends nothing, one call in all.
    device->setCombine(COMBINE_MODULATE, COMBINE_MODULATE);
    EXPECT_EQ(recording::take().size(), 1u);
}

TEST_F(StateCache, CombineWritesOnlyTheHalvesThatChange)
{
    device->setCombine(COMBINE_REPLACE_PREVIOUS, COMBINE_REPLACE_PREVIOUS);
    recording::take();
    device->setCombine(COMBINE_MODULATE, COMBINE_REPLACE_TEXTURE);
    EXPECT_EQ(recording::take(),
              Calls{COMBINE_MODE} +
                  colourHalf(GL_MODULATE, {{GL_PREVIOUS_ARB, GL_SRC_COLOR}, {GL_TEXTURE, GL_SRC_COLOR}}) +
                  alphaHalf(GL_REPLACE, {GL_TEXTURE}));
    // The colour code is the same as before, so its registers are left alone; the mode is sent
    // again all the same, followed by the alpha half.
    device->setCombine(COMBINE_MODULATE, COMBINE_REPLACE_PREVIOUS);
    EXPECT_EQ(recording::take(), Calls{COMBINE_MODE} + alphaHalf(GL_REPLACE, {GL_PREVIOUS_ARB}));
}

TEST_F(StateCache, AFreshContextAlreadyHasTheModulateHalves)
{
    // GL's default combiner is texture × previous, which is what code 1 writes.
    device->setCombine(COMBINE_MODULATE, COMBINE_REPLACE_PREVIOUS);
    EXPECT_EQ(recording::take(), Calls{COMBINE_MODE} + alphaHalf(GL_REPLACE, {GL_PREVIOUS_ARB}));
}

TEST_F(StateCache, DotProductsWriteTheColourHalfOnly)
{
    // GL_DOT3_RGBA_ARB writes its result to alpha as well as to the colours, which leaves an alpha
    // half without effect.
    device->setCombine(COMBINE_DOT3, COMBINE_DOT3);
    EXPECT_EQ(recording::take(), Calls{COMBINE_MODE} + colourHalf(GL_DOT3_RGBA_ARB, {{GL_PREVIOUS_ARB, GL_SRC_COLOR},
                                                                                     {GL_TEXTURE, GL_SRC_COLOR}}));
}

TEST_F(StateCache, ColourHalvesOfTheUnitAndInterpolationModes)
{
    makeDevice(4);
    device->setActiveUnit(2);
    recording::take();
    struct Case {
        int mode;
        Calls half;
    } cases[] = {
        {COMBINE_DOT3_UNITS,
         colourHalf(GL_DOT3_RGBA_ARB, {{GL_TEXTURE2_ARB, GL_SRC_COLOR}, {GL_TEXTURE3_ARB, GL_SRC_COLOR}})},
        {COMBINE_LERP_PRIMARY, colourHalf(GL_INTERPOLATE_ARB, {{GL_TEXTURE, GL_SRC_COLOR},
                                                               {GL_PREVIOUS_ARB, GL_SRC_COLOR},
                                                               {GL_PRIMARY_COLOR_ARB, GL_SRC_COLOR}})},
        {COMBINE_LERP_TEXTURE, colourHalf(GL_INTERPOLATE_ARB, {{GL_PRIMARY_COLOR_ARB, GL_SRC_COLOR},
                                                               {GL_PREVIOUS_ARB, GL_SRC_COLOR},
                                                               {GL_TEXTURE, GL_SRC_COLOR}})},
        {COMBINE_LERP_TEXTURE_ALPHA,
         colourHalf(GL_INTERPOLATE_ARB,
                    {{GL_PREVIOUS_ARB, GL_SRC_COLOR}, {GL_TEXTURE, GL_SRC_COLOR}, {GL_TEXTURE, GL_SRC_ALPHA}})},
    };
    // GL_INTERPOLATE_ARB computes first x third + second x (1 - third). For COMBINE_LERP_PRIMARY a
    // primary colour of 0.25 gives a quarter texture and three quarters previous;
    // COMBINE_LERP_TEXTURE_ALPHA weighs the previous colour by the texture's alpha instead. The
    // alpha code COMBINE_NONE keeps the alpha half out of these logs.
    for (const Case& c : cases) {
        device->setCombine(c.mode, COMBINE_NONE);
        EXPECT_EQ(recording::take(), Calls{COMBINE_MODE} + c.half) << "mode " << c.mode;
    }
    // Codes past the table write nothing but the mode.
    device->setCombine(10, COMBINE_NONE);
    EXPECT_EQ(recording::take(), Calls{COMBINE_MODE});
}

TEST_F(StateCache, AHalfLeftStaleByTheEnvironmentModeIsRewritten)
{
    // This writes MODULATE to the colour registers. The next call has equal halves of a simple
    // mode, so it changes the environment mode to GL_REPLACE and writes no registers: from then on
    // the cached code alone no longer tells what the registers hold.
    device->setCombine(COMBINE_MODULATE, COMBINE_REPLACE_PREVIOUS);
    device->setCombine(COMBINE_REPLACE_TEXTURE, COMBINE_REPLACE_TEXTURE);  // mode only
    recording::take();
    // The colour code stays 5, but the colour registers still hold MODULATE.
    device->setCombine(COMBINE_REPLACE_TEXTURE, COMBINE_REPLACE_PREVIOUS);
    EXPECT_EQ(recording::take(), Calls{COMBINE_MODE} + colourHalf(GL_REPLACE, {{GL_TEXTURE, GL_SRC_COLOR}}) +
                                     alphaHalf(GL_REPLACE, {GL_PREVIOUS_ARB}));
    // Written now: the next change writes only what changes again.
    device->setCombine(COMBINE_REPLACE_TEXTURE, COMBINE_MODULATE);
    EXPECT_EQ(recording::take(), Calls{COMBINE_MODE} + alphaHalf(GL_MODULATE, {GL_PREVIOUS_ARB, GL_TEXTURE}));
}

TEST_F(StateCache, AFragmentShaderLeavesEveryCombinerAlone)
{
    device->fragmentShaders.add(ShaderRecord{5, nullptr, 0, GL_FRAGMENT_PROGRAM_ARB});
    device->pendingFragmentShader = 0;
    device->pendingColorCombine[0] = device->pendingAlphaCombine[0] = COMBINE_REPLACE_TEXTURE;
    device->applyState();
    // The requested combine codes are not sent while a fragment shader is in use. The first apply
    // also clears them, so the second asks for COMBINE_NONE and no shader: the combiner is brought
    // up to date before the program is disabled.
    EXPECT_EQ(recording::take(),
              (Calls{call("glEnable", GL_FRAGMENT_PROGRAM_ARB), call("glBindProgramARB", GL_FRAGMENT_PROGRAM_ARB, 5)}));
    device->applyState();
    EXPECT_EQ(recording::take(), (Calls{COMBINE_MODE, call("glDisable", GL_FRAGMENT_PROGRAM_ARB)}));
}

TEST_F(StateCache, ShaderKindsSwitchTheirCapabilities)
{
    device->fragmentShaders.add(ShaderRecord{5, nullptr, 0, GL_FRAGMENT_PROGRAM_ARB});
    device->fragmentShaders.add(ShaderRecord{6, nullptr, 0, GL_FRAGMENT_SHADER_ATI});
    device->fragmentShaders.add(ShaderRecord{7, nullptr, 0, GL_REGISTER_COMBINERS_NV});
    // The old capability is disabled before the new one is enabled, and the kind decides how a
    // shader is bound: as an ARB program, as an ATI shader, or, for register combiners, by calling
    // a display list.
    device->bindFragmentShader(0);
    recording::take();
    device->bindFragmentShader(1);
    EXPECT_EQ(recording::take(), (Calls{call("glDisable", GL_FRAGMENT_PROGRAM_ARB),
                                        call("glEnable", GL_FRAGMENT_SHADER_ATI), call("glBindFragmentShaderATI", 6)}));
    device->bindFragmentShader(2);
    EXPECT_EQ(recording::take(), (Calls{call("glDisable", GL_FRAGMENT_SHADER_ATI),
                                        call("glEnable", GL_REGISTER_COMBINERS_NV), call("glCallList", 7)}));
    device->vertexPrograms.add(VertexProgramRecord{8, nullptr, 0});
    device->bindVertexProgram(0);
    device->bindVertexProgram(0);
    device->bindVertexProgram(-1);
    EXPECT_EQ(recording::take(),
              (Calls{call("glEnable", GL_VERTEX_PROGRAM_ARB), call("glBindProgramARB", GL_VERTEX_PROGRAM_ARB, 8),
                     call("glDisable", GL_VERTEX_PROGRAM_ARB)}));
}

TEST_F(StateCache, CoordinateGeneration)
{
    device->setTexGen(TEXGEN_OBJECT_LINEAR);
    Calls expected;
    for (GLenum e : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
        expected.push_back(call("glEnable", e));
    for (GLenum c : {GL_S, GL_T, GL_R, GL_Q})
        expected.push_back(call("glTexGeni", c, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR));
    EXPECT_EQ(recording::take(), expected);

    device->setTexGen(TEXGEN_EYE_LINEAR);  // already enabled: the mode only
    expected.clear();
    for (GLenum c : {GL_S, GL_T, GL_R, GL_Q})
        expected.push_back(call("glTexGeni", c, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR));
    EXPECT_EQ(recording::take(), expected);

    device->setTexGen(TEXGEN_OFF);
    expected.clear();
    for (GLenum e : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
        expected.push_back(call("glDisable", e));
    EXPECT_EQ(recording::take(), expected);
}

void applyBlend(RenderDevice& device, unsigned src, unsigned dst, unsigned equation)
{
    // A blend request lasts for one applyState; the next one switches blending off again if it
    // comes without a request.
    device.requestBlend(src, dst, equation);
    device.applyState();
}

TEST_F(StateCache, BlendingSendsOnlyWhatChanged)
{
    // This sends the combine mode a new device still owes for its unit, so that the lists below
    // hold blend calls alone.
    device->applyState();
    recording::take();
    applyBlend(*device, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD);
    EXPECT_EQ(recording::take(),
              (Calls{call("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), call("glEnable", GL_BLEND)}));
    applyBlend(*device, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_REVERSE_SUBTRACT);
    EXPECT_EQ(recording::take(), (Calls{call("glBlendEquationEXT", GL_FUNC_REVERSE_SUBTRACT)}));
    device->applyState();  // not mentioned: off
    EXPECT_EQ(recording::take(), (Calls{call("glDisable", GL_BLEND)}));
    device->applyState();
    EXPECT_TRUE(recording::take().empty());
    // Factors and equation were left in GL while blending was off, so switching it on again with
    // the same values takes a single call.
    applyBlend(*device, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_REVERSE_SUBTRACT);
    EXPECT_EQ(recording::take(), (Calls{call("glEnable", GL_BLEND)}));
}

TEST_F(StateCache, ApplyReturnsPendingToItsDefaults)
{
    makeDevice(2);
    device->pendingTexture[1] = 1;
    device->pendingColorCombine[1] = COMBINE_ADD;
    device->pendingAlphaCombine[1] = COMBINE_ADD;
    device->pendingTexGen[1] = TEXGEN_EYE_LINEAR;
    device->pendingVertexProgram = 3;
    applyBlend(*device, GL_ONE, GL_ONE, GL_FUNC_ADD);
    for (int unit = 0; unit < MAX_TEXTURE_UNITS; ++unit) {
        EXPECT_EQ(device->pendingTexture[unit], -1);
        EXPECT_EQ(device->pendingColorCombine[unit], COMBINE_NONE);
        EXPECT_EQ(device->pendingAlphaCombine[unit], COMBINE_NONE);
        EXPECT_EQ(device->pendingTexGen[unit], TEXGEN_OFF);
    }
    EXPECT_FALSE(device->pendingBlendEnabled);
    EXPECT_EQ(device->pendingVertexProgram, -1);
    EXPECT_EQ(device->pendingFragmentShader, -1);
    EXPECT_EQ(device->pendingBlendSrc, unsigned(GL_ONE));  // the factors stay
    EXPECT_EQ(device->currentTexture[1], 1);
    EXPECT_EQ(device->currentTexGen[1], TEXGEN_EYE_LINEAR);
}

TEST_F(StateCache, ExternalDrawingStartsFromTheDefaultState)
{
    makeDevice(2);
    device->pendingTexture[0] = 2;
    device->pendingTexture[1] = 0;
    device->pendingTexGen[1] = TEXGEN_OBJECT_LINEAR;
    applyBlend(*device, GL_ONE, GL_ONE, GL_FUNC_REVERSE_SUBTRACT);
    recording::take();

    device->pendingTexture[0] = 1;  // filled but never applied: ignored
    device->beginExternalDrawing();
    // Unit 1 is active after the apply, so the return to defaults starts with a switch to unit 0.
    // No glTexEnvi call is expected, because the apply already left both units at COMBINE_NONE.
    // The coordinate generation belongs to unit 1 and is switched off while that unit is active.
    Calls expected = {call("glActiveTextureARB", GL_TEXTURE0_ARB), call("glDisable", GL_TEXTURE_CUBE_MAP_ARB),
                      call("glActiveTextureARB", GL_TEXTURE1_ARB), call("glDisable", GL_TEXTURE_2D)};
    for (GLenum e : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
        expected.push_back(call("glDisable", e));
    expected = expected + Calls{call("glDisable", GL_BLEND), call("glBlendEquationEXT", GL_FUNC_ADD),
                                call("glActiveTextureARB", GL_TEXTURE0_ARB),
                                call("glClientActiveTextureARB", GL_TEXTURE0_ARB),
                                call("glColorMask", GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)};
    EXPECT_EQ(recording::take(), expected);
    EXPECT_EQ(device->activeUnit, 0);

    device->endExternalDrawing();
    EXPECT_EQ(recording::take(),
              (Calls{call("glDisableClientState", GL_VERTEX_ARRAY), call("glDisableClientState", GL_COLOR_ARRAY),
                     call("glDisableClientState", GL_TEXTURE_COORD_ARRAY), call("glColor4f", 1.0f, 1.0f, 1.0f, 1.0f)}));

    // The cache still mirrors GL: the next state is sent as a change from the defaults.
    device->pendingTexture[0] = 0;
    // Unit 0 is active already and needs no switch. The factors are still GL_ONE, GL_ONE in GL and
    // the equation was set back to GL_FUNC_ADD, so blending needs glEnable alone.
    applyBlend(*device, GL_ONE, GL_ONE, GL_FUNC_ADD);
    EXPECT_EQ(recording::take(), (Calls{call("glEnable", GL_TEXTURE_2D), call("glBindTexture", GL_TEXTURE_2D, 11),
                                        call("glActiveTextureARB", GL_TEXTURE1_ARB), call("glEnable", GL_BLEND)}));
}

// Textures made through the device, for the mends that involve creation and deletion.
ImageData* smallImage()
{
    ImageData* image = new ImageData;
    uint8_t* pixels = new uint8_t[2 * 2 * 3]();
    image->setPixels(pixels, 2, 2, PIXEL_RGB8, true, false);
    return image;
}

TEST_F(StateCache, CreatingATextureGivesBackTheCachedBinding)
{
    const int a = device->createTexture(smallImage(), 0);
    device->pendingTexture[0] = a;
    device->applyState();
    const unsigned nameA = device->texture(a)->glName;
    recording::take();

    // Creation binds the new name for its upload, behind the back of the cache. Without the final
    // bind of the first texture the cache would still name it as bound, the next apply would send
    // nothing, and drawing would use the new texture.
    device->createTexture(smallImage(), 0);
    const Calls calls = recording::take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), call("glBindTexture", GL_TEXTURE_2D, nameA));

    device->pendingTexture[0] = a;
    device->applyState();
    EXPECT_TRUE(recording::take().empty());
}

TEST_F(StateCache, ADeletedTextureLeavesItsUnitAndItsIndexBindsAnew)
{
    makeDevice(2);
    const int index = device->createTexture(smallImage(), 0);
    device->pendingTexture[1] = index;
    device->applyState();
    const unsigned oldName = device->texture(index)->glName;
    recording::take();

    // Unit 1 is still active from the apply, so the target is disabled there without a switch.
    // Clearing the cached index matters because the index is given out again: a stale entry would
    // make the new texture look bound already, and its name would not be sent.
    device->deleteTexture(index);
    EXPECT_EQ(recording::take(), (Calls{call("glDisable", GL_TEXTURE_2D), call("glDeleteTextures", 1, oldName)}));
    EXPECT_EQ(device->currentTexture[1], -1);

    const int reused = device->createTexture(smallImage(), 0);
    ASSERT_EQ(reused, index);
    const unsigned newName = device->texture(reused)->glName;
    recording::take();
    device->pendingTexture[1] = reused;
    device->applyState();
    EXPECT_EQ(recording::take(),
              (Calls{call("glActiveTextureARB", GL_TEXTURE0_ARB), call("glActiveTextureARB", GL_TEXTURE1_ARB),
                     call("glEnable", GL_TEXTURE_2D), call("glBindTexture", GL_TEXTURE_2D, newName)}));
}

TEST_F(StateCache, SwapIntervalNeedsSwapControl)
{
    // The flags are loaded again after the device was made, and the setter follows them, so it
    // looks at them when called and not once at construction. The first set has no platform
    // extension string, the second names swap control.
    recording::useExtensions("GL_ARB_multitexture");
    device->setSwapInterval(1);
    EXPECT_TRUE(recording::take().empty());
    recording::useExtensions("GL_ARB_multitexture", "WGL_EXT_swap_control");
    device->setSwapInterval(1);
    EXPECT_EQ(recording::take(), (Calls{call("setSwapInterval", 1)}));
}

}  // namespace
