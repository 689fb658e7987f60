// The batched passes call by call, on the recording entry points: no immediate mode, one state
// apply and one multi-range draw per group with a range for each visible chunk of the group
// (nearest first) in the base pass, all ranges in one draw in the distance pass, the distance
// coordinate from object planes, and client memory where buffers or multi-draws are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "opengl/opengl_render_device.h"
#include "scene/chunked_scene.h"
#include "scene/fog_distance_programs.h"
#include "scene/fog_passes.h"
#include "scene/fog_sphere.h"
#include "scene/view_frustum.h"
#include "tests/opengl/recording_gl.h"
#include "tests/scene/polygon_floor.h"

using recording::call;
using Calls = std::vector<std::string>;

namespace {

const char* const EXTENSIONS =
    "GL_ARB_multitexture GL_ARB_texture_env_combine GL_EXT_texture3D GL_EXT_blend_subtract "
    "GL_ARB_vertex_buffer_object";

class ChunkedSceneCalls : public ::testing::Test {
protected:
    // A device on the recording table with the distance texture as 0 and the floor's three
    // textures as 10 … 12; a camera over one corner of a 24 × 24 floor, looking along it.
    void SetUp() override { makeDevice(recording::table()); }

    void makeDevice(const GLEntryPoints& table, const char* extensions = EXTENSIONS)
    {
        scene.reset();  // before the device it draws with
        recording::reset();
        recording::log().maxTextureUnits = 2;
        recording::useExtensions(extensions);
        device.reset(new OpenGLRenderDevice(nullptr, table));
        for (int i = 0; i <= 12; ++i) {
            TextureRecord record = {};
            record.kind = i == 0 ? TEXTURE_3D : TEXTURE_2D;
            record.glName = 100 + i;
            device->textures.add(record);
        }
        scene.reset(new ChunkedScene(*device, floor.polygons, 0, floor.polygons.count));
        view = Matrix4::rotation(-0.4f, -0.3f, 0);
        view.postTranslate(-camera);
        frustum.reset(new ViewFrustum(showProjection(), view));
        scene->setView(camera, frustum.get());
        recording::take();
        recording::log().multiDrawRanges.clear();
    }

    // The (group, chunk) pairs with triangles among the chunks the frustum keeps.
    std::set<std::pair<int, int>> visibleRanges() const
    {
        std::set<std::pair<int, int>> pairs;
        const ChunkLayout& layout = scene->layout();
        for (int c = 0; c < layout.chunkCount(); ++c)
            if (frustum->mayShowBox(layout.chunks[c].min, layout.chunks[c].max))
                for (int g = 0; g < layout.groupCount(); ++g)
                    if (layout.range(g, c).count > 0)
                        pairs.insert({g, c});
        return pairs;
    }

    // The group and chunk whose range starts at this byte offset of the index buffer.
    std::pair<int, int> rangeAt(const void* offset) const
    {
        const ChunkLayout& layout = scene->layout();
        const uint32_t first = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(offset) / sizeof(uint32_t));
        for (int g = 0; g < layout.groupCount(); ++g)
            for (int c = 0; c < layout.chunkCount(); ++c)
                if (layout.range(g, c).count > 0 && layout.range(g, c).first == first)
                    return {g, c};
        return {-1, -1};
    }

    float distanceToChunk(int c) const
    {
        const SceneChunk& chunk = scene->layout().chunks[c];
        const Vector3 nearest(std::clamp(camera.x, chunk.min.x, chunk.max.x),
                              std::clamp(camera.y, chunk.min.y, chunk.max.y),
                              std::clamp(camera.z, chunk.min.z, chunk.max.z));
        return (nearest - camera).length();
    }

    static int count(const Calls& calls, const std::string& prefix)
    {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&prefix](const std::string& c) {
            return c.compare(0, prefix.size(), prefix) == 0;
        }));
    }

    PolygonFloor floor{24};
    const Vector3 camera{150, 300, -200};
    Matrix4 view;
    std::unique_ptr<ViewFrustum> frustum;
    std::unique_ptr<OpenGLRenderDevice> device;
    std::unique_ptr<ChunkedScene> scene;
};

}  // namespace

TEST_F(ChunkedSceneCalls, BasePassDrawsEachVisibleChunkOfAGroupOnceNearestFirst)
{
    const std::set<std::pair<int, int>> expected = visibleRanges();
    ASSERT_LT(scene->visibleChunkCount(), scene->layout().chunkCount()) << "the view should leave chunks out";
    ASSERT_GT(scene->visibleChunkCount(), 1);

    scene->drawBasePass(12000, FogDistancePrograms());
    const Calls calls = recording::take();
    EXPECT_EQ(count(calls, "glBegin"), 0);
    EXPECT_EQ(count(calls, "glDrawElements"), 0);

    // One multi-range draw per group that shows, one range per visible chunk of it.
    std::set<int> groups;
    for (const std::pair<int, int>& p : expected)
        groups.insert(p.first);
    EXPECT_EQ(count(calls, "glMultiDrawElements"), static_cast<int>(groups.size()));
    const std::vector<recording::Log::Range>& ranges = recording::log().multiDrawRanges;
    std::set<std::pair<int, int>> drawn;
    int previousGroup = -1;
    float previousDistance = 0;
    for (const recording::Log::Range& r : ranges) {
        const std::pair<int, int> at = rangeAt(r.indices);
        ASSERT_NE(at.first, -1);
        EXPECT_TRUE(drawn.insert(at).second) << "range drawn twice";
        EXPECT_EQ(static_cast<uint32_t>(r.count), scene->layout().range(at.first, at.second).count);
        const float distance = distanceToChunk(at.second);
        if (at.first == previousGroup) {
            EXPECT_GE(distance, previousDistance) << "chunks of a group go nearest first";
        }
        previousGroup = at.first;
        previousDistance = distance;
    }
    EXPECT_EQ(drawn, expected);

    // The group's texture is bound once for its draw; the distance texture's coordinate comes
    // from generation on unit 1: (p − camera) / scale + 0.5.
    EXPECT_EQ(count(calls, "glBindTexture(0xDE1"), static_cast<int>(groups.size()) - 1);  // −1: untextured
    const std::string sPlane = call("glTexGenfv", GL_S, GL_OBJECT_PLANE, 1 / 12000.0f, 0.0f, 0.0f,
                                    0.5f - camera.x * (1 / 12000.0f));
    EXPECT_NE(std::find(calls.begin(), calls.end(), sPlane), calls.end());
    EXPECT_EQ(count(calls, "glTexGeni"), 4);
}

TEST_F(ChunkedSceneCalls, DistancePassDrawsEveryVisibleRangeInOneCall)
{
    const std::set<std::pair<int, int>> expected = visibleRanges();
    scene->drawDistancePass(5000, FogDistancePrograms(), Vector3(-1e9f, -1e9f, -1e9f), Vector3(1e9f, 1e9f, 1e9f));
    const Calls calls = recording::take();
    EXPECT_EQ(count(calls, "glBegin"), 0);
    EXPECT_EQ(count(calls, "glMultiDrawElements"), 1);
    EXPECT_EQ(recording::log().multiDrawRanges.size(), expected.size());
    // Positions alone: no colour or texture-coordinate array.
    EXPECT_EQ(count(calls, "glEnableClientState"), 1);
    EXPECT_EQ(count(calls, "glTexGenfv"), 4);
}

TEST_F(ChunkedSceneCalls, WithProgramsThePassesBindThemInsteadOfTheDistanceTexture)
{
    makeDevice(recording::table(),
               (std::string(EXTENSIONS) + " GL_ARB_fragment_program GL_ARB_vertex_program").c_str());
    const FogDistancePrograms programs = addFogDistancePrograms(*device);
    ASSERT_TRUE(programs.made());
    recording::take();

    scene->drawBasePass(12000, programs);
    const Calls base = recording::take();
    // The textured groups take the base program, the untextured one its own; no combiner is
    // written and the 3D texture is never bound; the coordinate is still generated on unit 1.
    EXPECT_EQ(count(base, call("glEnable", GL_FRAGMENT_PROGRAM_ARB)), 1);
    EXPECT_EQ(count(base, "glTexEnvi"), 0);
    EXPECT_EQ(count(base, "glBindTexture(0x806F"), 0);
    EXPECT_EQ(count(base, "glTexGenfv"), 4);
    EXPECT_EQ(count(base, call("glBindProgramARB", GL_FRAGMENT_PROGRAM_ARB,
                               device->fragmentShaders[programs.untexturedBase].id)),
              1);
    EXPECT_EQ(count(base, call("glBindProgramARB", GL_FRAGMENT_PROGRAM_ARB, device->fragmentShaders[programs.base].id)),
              1);

    scene->drawDistancePass(5000, programs, Vector3(-1e9f, -1e9f, -1e9f), Vector3(1e9f, 1e9f, 1e9f));
    const Calls distance = recording::take();
    EXPECT_EQ(count(distance,
                    call("glBindProgramARB", GL_FRAGMENT_PROGRAM_ARB, device->fragmentShaders[programs.distance].id)),
              1);
    EXPECT_EQ(count(distance, "glBindTexture(0x806F"), 0);
    EXPECT_EQ(count(distance, "glMultiDrawElements"), 1);
}

TEST_F(ChunkedSceneCalls, TheDistancePassForAVolumeDrawsOnlyTheVisibleChunksMeetingItsBox)
{
    const Vector3 low(0, -50, 600), high(700, 50, 1300);
    std::set<std::pair<int, int>> expected;
    for (const std::pair<int, int>& p : visibleRanges()) {
        const SceneChunk& chunk = scene->layout().chunks[p.second];
        if (chunk.min.x <= high.x && low.x <= chunk.max.x && chunk.min.z <= high.z && low.z <= chunk.max.z)
            expected.insert(p);
    }
    ASSERT_FALSE(expected.empty());
    ASSERT_LT(expected.size(), visibleRanges().size()) << "the box should leave visible chunks out";
    scene->drawDistancePass(5000, FogDistancePrograms(), low, high);
    recording::take();
    std::set<std::pair<int, int>> drawn;
    for (const recording::Log::Range& r : recording::log().multiDrawRanges)
        drawn.insert(rangeAt(r.indices));
    EXPECT_EQ(drawn, expected);

    // A box beside every chunk draws nothing and sets no state.
    recording::log().multiDrawRanges.clear();
    scene->drawDistancePass(5000, FogDistancePrograms(), Vector3(0, 500, 0), Vector3(100, 600, 100));
    EXPECT_TRUE(recording::take().empty());
}

TEST_F(ChunkedSceneCalls, WithoutBuffersOrMultiDrawsTheArraysComeFromClientMemory)
{
    GLEntryPoints table = recording::table();
    table.glMultiDrawElements = nullptr;
    table.glGenBuffersARB = nullptr;
    makeDevice(table, "GL_ARB_multitexture GL_ARB_texture_env_combine GL_EXT_texture3D GL_EXT_blend_subtract");
    EXPECT_FALSE(scene->usesBuffers());
    scene->drawBasePass(12000, FogDistancePrograms());
    const Calls calls = recording::take();
    EXPECT_EQ(count(calls, "glBindBufferARB"), 0);
    EXPECT_EQ(count(calls, "glDrawElements"), static_cast<int>(visibleRanges().size()));
    for (const std::string& c : calls)
        if (c.rfind("glVertexPointer", 0) == 0 || c.rfind("glDrawElements", 0) == 0) {
            EXPECT_NE(c.find("ptr"), std::string::npos) << c;  // addresses, not buffer offsets
        }
}

TEST_F(ChunkedSceneCalls, TheFogOverAChunkedSceneUsesNoImmediateModeAndSkipsVolumesOutOfView)
{
    GrowArray<FogVolume*> volumes;
    FogSphere seen(Vector4(1, 0, 0, 1), 4000, Vector3(600, 0, 600), 300);
    FogSphere behind(Vector4(0, 1, 0, 1), 4000, Vector3(150, 300, -3000), 300);
    volumes.add(&seen);
    volumes.add(&behind);
    recording::log().viewport[2] = 320;
    recording::log().viewport[3] = 240;
    FogView fog;
    fog.cameraPosition = camera;
    fog.frustum = frustum.get();
    fog.viewportWidth = 320;
    fog.viewportHeight = 240;
    fog.volumeArrays = true;
    drawFog(*device, *scene, volumes, 0, 2, fog);
    const Calls calls = recording::take();
    EXPECT_EQ(count(calls, "glBegin"), 0);
    // Three passes of the seen sphere's 16 strips; nothing of the one behind the camera.
    EXPECT_EQ(count(calls, "glDrawArrays"), 3 * FogSphere::STACKS);
    // Depth writes off at the end, the scissor test never left on.
    EXPECT_EQ(device->currentDepthMask, 0);
    EXPECT_NE(device->currentScissorTest, 1);
}
