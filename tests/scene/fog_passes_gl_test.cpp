// The fog passes rendered for real, with the distance from the 3D texture and from the fragment
// programs: a textured wall ahead of the camera, fog volumes between them, the frame buffer read
// back. The pixel on the view axis must be the volume colour blended over the wall by the fog
// thickness the ray crosses, α = 2·thickness / distance scale; off the axis, the thickness is
// the chord along the slanted ray.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "opengl/extensions.h"
#include "opengl/gl_entry_points.h"
#include "opengl/opengl_render_device.h"
#include "platform/gl_context.h"
#include "scene/chunked_scene.h"
#include "scene/demo_polygon.h"
#include "scene/fog_box.h"
#include "scene/fog_passes.h"
#include "scene/fog_sphere.h"
#include "scene/material_table.h"
#include "scene/polygon_fog_scene.h"
#include "scene/saved_alpha.h"
#include "scene/view_frustum.h"
#include "tests/scene/fog_frame.h"

namespace {

// Odd sizes put a pixel centre exactly on the view axis.
const int WIDTH = 129;
const int HEIGHT = 97;
const Vector3 CAMERA(0, 5000, 0);
const float WALL_Z = 1000;
const Vector3 WALL_COLOR(51 / 255.0f, 102 / 255.0f, 153 / 255.0f);

struct Pixel {
    int r, g, b;
};

const Pixel WALL = {51, 102, 153};
// Room around the viewport in the window, for a viewport away from the window's corner.
const int VIEWPORT_X = 11, VIEWPORT_Y = 7;

// The parameter: the distance from the fragment programs instead of the texture.
class FogPassesTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.create(WIDTH + VIEWPORT_X, HEIGHT + VIEWPORT_Y));
        ASSERT_GE(gl.info().alphaBits, 8);
        loadExtensions();
        if (!fogPassesSupported())
            GTEST_SKIP() << "the fog passes need combiners, 3D textures and subtractive blending";
        device = new OpenGLRenderDevice(nullptr, loadGLEntryPoints());
        ASSERT_EQ(device->createDistanceTexture(64, TEXTURE_NO_MIPMAPS), DISTANCE_TEXTURE);
        if (GetParam()) {
            programs = addFogDistancePrograms(*device);
            ASSERT_TRUE(programs.made()) << "llvmpipe has fragment programs";
        }
        savedAlpha = new SavedAlpha(*device);

        // A plain texture of the wall colour; the wall's vertex colour (white above y = 3200)
        // leaves it as it is.
        material.texture = plainTexture(*device, 51, 102, 153);
        ASSERT_GE(material.texture, 0);

        // Clockwise as the camera sees it, covering the whole view.
        DemoPolygon* wall = new DemoPolygon(4);
        wall->vertices[0] = Vector3(-1500, 6200, WALL_Z);
        wall->vertices[1] = Vector3(1500, 6200, WALL_Z);
        wall->vertices[2] = Vector3(1500, 3800, WALL_Z);
        wall->vertices[3] = Vector3(-1500, 3800, WALL_Z);
        wall->setTextureMapping(Vector3(0, 0, WALL_Z), Vector3(1 / 256.0f, 0, 0), Vector3(0, 1 / 256.0f, 0));
        wall->computePlane();
        wall->material = &material;
        polygons.add(wall);

        glFrontFace(GL_CW);
        setViewport(0, 0);
    }

    // The viewport: WIDTH × HEIGHT from (x, y) of the window.
    void setViewport(int x, int y)
    {
        viewportX = x;
        viewportY = y;
        glViewport(x, y, WIDTH, HEIGHT);
    }

    void TearDown() override
    {
        deleteFogScene(polygons, volumes);
        delete savedAlpha;
        if (device) {
            device->releaseAll();
            delete device;
        }
    }

    // One frame as the demo draws it: depth test with LEQUAL, back faces culled, everything
    // writable, then the fog passes — over the polygons one at a time with every pass over
    // every pixel, or (batched) over their batch with every saving the passes can make.
    std::vector<uint8_t> render(const Vector3& camera = CAMERA, bool batched = false)
    {
        const Matrix4 view = beginFogFrame(*device, camera);

        FogView fog;
        fog.cameraPosition = camera;
        fog.distancePrograms = programs;
        if (batched) {
            const ViewFrustum frustum(showProjection(), view);
            ChunkedScene batch(*device, polygons, 0, polygons.count);
            batch.setView(camera, &frustum);
            fog.frustum = &frustum;
            fog.viewportX = viewportX;
            fog.viewportY = viewportY;
            fog.viewportWidth = WIDTH;
            fog.viewportHeight = HEIGHT;
            fog.volumeArrays = true;
            fog.savedAlpha = savedAlpha;
            drawFog(*device, batch, volumes, 0, volumes.count, fog);
        } else {
            PolygonFogScene scene(*device, polygons, 0, polygons.count, camera, nullptr);
            drawFog(*device, scene, volumes, 0, volumes.count, fog);
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        GLboolean depthWrites = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        GLint culled = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &culled);
        EXPECT_EQ(depthWrites, GL_FALSE);
        EXPECT_EQ(culled, GL_BACK);

        std::vector<uint8_t> rgba(WIDTH * HEIGHT * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(viewportX, viewportY, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    static Pixel at(const std::vector<uint8_t>& rgba, int x, int y)
    {
        const uint8_t* p = &rgba[(y * WIDTH + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static Pixel centre(const std::vector<uint8_t>& rgba) { return at(rgba, WIDTH / 2, HEIGHT / 2); }

    static int changedPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return n;
    }

    static Pixel blend(const Vector3& fog, float alpha, const Vector3& under)
    {
        const Vector3 c = fog * alpha + under * (1 - alpha);
        return {static_cast<int>(std::lround(c.x * 255)), static_cast<int>(std::lround(c.y * 255)),
                static_cast<int>(std::lround(c.z * 255))};
    }

    static void expectPixel(const Pixel& actual, const Pixel& expected, int tolerance = 3)
    {
        EXPECT_NEAR(actual.r, expected.r, tolerance);
        EXPECT_NEAR(actual.g, expected.g, tolerance);
        EXPECT_NEAR(actual.b, expected.b, tolerance);
    }

    struct FogCase {
        const char* what;
        FogVolume* volume;
        float thickness;  // of the fog the ray through pixel (x, y) crosses
    };
    // Renders each volume alone (and deletes it): pixel (x, y) must be the volume colour
    // blended over the wall by its thickness, and pixel (clearX, clearY) the bare wall.
    void expectBlendedByThickness(const std::vector<FogCase>& cases, int x, int y, int tolerance, int clearX,
                                  int clearY)
    {
        for (const FogCase& c : cases) {
            SCOPED_TRACE(c.what);
            volumes.clear();
            volumes.add(c.volume);
            const std::vector<uint8_t> image = render();
            const Vector3 fog(c.volume->color.x, c.volume->color.y, c.volume->color.z);
            expectPixel(at(image, x, y), blend(fog, 2 * c.thickness / c.volume->distanceScale, WALL_COLOR), tolerance);
            expectPixel(at(image, clearX, clearY), WALL, 1);
            delete c.volume;
        }
        volumes.clear();
    }

    platform::OffscreenGLContext gl;
    OpenGLRenderDevice* device = nullptr;
    FogDistancePrograms programs;  // none: the distance texture
    int viewportX = 0, viewportY = 0;
    SavedAlpha* savedAlpha = nullptr;
    Material material;
    GrowArray<ScenePolygon*> polygons;
    GrowArray<FogVolume*> volumes;
};

}  // namespace

TEST_P(FogPassesTest, WithoutFogTheWallKeepsItsTexture)
{
    const std::vector<uint8_t> image = render();
    expectPixel(centre(image), WALL, 1);
    expectPixel(at(image, 0, 0), WALL, 1);
    expectPixel(at(image, WIDTH - 1, HEIGHT - 1), WALL, 1);
}

TEST_P(FogPassesTest, VolumesBetweenCameraAndWallBlendByTheirThickness)
{
    // On the view axis; where no volume covers the pixel (a corner) the wall is untouched.
    expectBlendedByThickness(
        {
            {"sphere", new FogSphere(Vector4(1, 0.2f, 0, 1), 4000, Vector3(0, 5000, 500), 200), 400},
            {"box", new FogBox(Vector4(0.2f, 1, 0.4f, 1), 4000, Vector3(-150, 4850, 300), Vector3(150, 5150, 800)),
             500},
            {"thin sphere, large scale", new FogSphere(Vector4(0, 0, 1, 1), 12000, Vector3(0, 5000, 600), 300), 600},
            // Only the part in front of the wall counts.
            {"sphere through the wall", new FogSphere(Vector4(1, 1, 1, 1), 4000, Vector3(0, 5000, 900), 300), 400},
        },
        WIDTH / 2, HEIGHT / 2, 3, 2, 2);
}

TEST_P(FogPassesTest, CameraInsideAVolumeSeesItsFarSide)
{
    FogSphere* sphere = new FogSphere(Vector4(0.5f, 1, 1, 1), 4000, Vector3(0, 5000, 100), 400);
    volumes.add(sphere);
    ASSERT_TRUE(sphere->contains(CAMERA));
    const std::vector<uint8_t> image = render();
    // The ray leaves the fog at z = 500: 500 units of fog from the camera on.
    expectPixel(centre(image), blend(Vector3(0.5f, 1, 1), 2 * 500.0f / 4000, WALL_COLOR));
    // Fog all round: a pixel off the axis is fogged too, by more than the centre.
    const Pixel corner = at(image, 3, 3);
    EXPECT_GT(corner.r, WALL.r + 5);
}

TEST_P(FogPassesTest, VolumeHiddenBehindTheWallChangesNothing)
{
    const std::vector<uint8_t> clear = render();
    volumes.add(new FogSphere(Vector4(1, 0, 0, 1), 4000, Vector3(0, 5000, 1500), 300));
    volumes.add(new FogBox(Vector4(0, 1, 0, 1), 4000, Vector3(-200, 4800, 1100), Vector3(200, 5200, 1400)));
    const std::vector<uint8_t> hidden = render();
    EXPECT_EQ(changedPixels(clear, hidden), 0);
}

TEST_P(FogPassesTest, TwoVolumesCompositeOneAfterTheOther)
{
    // The second volume reaches into the wall, so its far side is hidden and the ray ends at
    // the wall: the scene distance must be redrawn for its own scale before its passes.
    volumes.add(new FogSphere(Vector4(1, 0, 0, 1), 4000, Vector3(0, 5000, 300), 100));
    volumes.add(new FogSphere(Vector4(0, 1, 0, 1), 3000, Vector3(0, 5000, 950), 150));
    const std::vector<uint8_t> image = render();
    const Pixel first = blend(Vector3(1, 0, 0), 2 * 200.0f / 4000, WALL_COLOR);
    const Vector3 underSecond(first.r / 255.0f, first.g / 255.0f, first.b / 255.0f);
    expectPixel(centre(image), blend(Vector3(0, 1, 0), 2 * 200.0f / 3000, underSecond));
}

TEST_P(FogPassesTest, EverySavingOfTheBatchedPassesKeepsThePicture)
{
    // Volumes that overlap with one scale (the scene distance restored from its copy), with
    // two scales (redrawn), side by side (nothing to put back), out of view (skipped), around
    // the camera (every pixel), and three with another scale between two of one. The later
    // volumes reach into the wall, where their passes need the scene distance.
    struct Case {
        const char* what;
        std::vector<FogVolume*> volumes;
    } cases[] = {
        {"overlapping, one scale",
         {new FogSphere(Vector4(1, 0, 0, 1), 4000, Vector3(0, 5000, 300), 150),
          new FogBox(Vector4(0, 1, 0, 1), 4000, Vector3(-100, 4900, 500), Vector3(300, 5200, 1100))}},
        {"overlapping, two scales",
         {new FogSphere(Vector4(1, 0, 0, 1), 4000, Vector3(0, 5000, 300), 150),
          new FogSphere(Vector4(0, 1, 0, 1), 3000, Vector3(100, 5000, 950), 250)}},
        {"side by side",
         {new FogSphere(Vector4(1, 0, 0, 1), 4000, Vector3(-500, 5000, 900), 200),
          new FogSphere(Vector4(0, 1, 0, 1), 4000, Vector3(500, 5000, 900), 200)}},
        {"one behind the camera",
         {new FogSphere(Vector4(1, 0, 0, 1), 3000, Vector3(0, 5000, -900), 300),
          new FogSphere(Vector4(0, 1, 0, 1), 4000, Vector3(0, 5000, 900), 200)}},
        {"the camera inside the second",
         {new FogSphere(Vector4(1, 0, 0, 1), 4000, Vector3(200, 5000, 500), 150),
          new FogBox(Vector4(0.5f, 1, 1, 1), 4000, Vector3(-300, 4800, -100), Vector3(300, 5300, 1200))}},
        {"three, the middle of another scale",
         {new FogSphere(Vector4(1, 0, 0, 1), 4000, Vector3(0, 5000, 300), 150),
          new FogSphere(Vector4(0, 1, 0, 1), 2500, Vector3(50, 5000, 950), 200),
          new FogSphere(Vector4(0, 0, 1, 1), 4000, Vector3(-50, 5000, 950), 180)}},
    };
    // The rectangles of the savings are counted from the viewport's corner, wherever it lies.
    for (bool cornered : {true, false}) {
        setViewport(cornered ? 0 : VIEWPORT_X, cornered ? 0 : VIEWPORT_Y);
        volumes.clear();
        const std::vector<uint8_t> wallOnly = render();
        for (Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (cornered ? "" : ", the viewport inside the window"));
            volumes.clear();
            for (FogVolume* v : c.volumes)
                volumes.add(v);
            const std::vector<uint8_t> plain = render(CAMERA, false);
            const std::vector<uint8_t> saving = render(CAMERA, true);
            int differing = 0, largest = 0;
            for (size_t i = 0; i < plain.size(); i += 4) {
                int d = 0;
                for (size_t k = 0; k < 3; ++k)
                    d = std::max(d, std::abs(plain[i + k] - saving[i + k]));
                differing += d > 1;
                largest = std::max(largest, d);
            }
            EXPECT_EQ(differing, 0) << "largest difference " << largest;
            EXPECT_GT(changedPixels(wallOnly, plain), 100) << "the fog should show";
        }
    }
    for (Case& c : cases)
        for (FogVolume* v : c.volumes)
            delete v;
    volumes.clear();
}

namespace {

// The view ray through the centre of pixel (x, y) (rows from the bottom, as read back) for
// the demo's projection: 90° across the width, aspect 0.75, looking along +z.
Vector3 viewRay(int x, int y)
{
    const float ndcX = 2.0f * (static_cast<float>(x) + 0.5f) / WIDTH - 1.0f;
    const float ndcY = 2.0f * (static_cast<float>(y) + 0.5f) / HEIGHT - 1.0f;
    const Vector3 d(ndcX, 0.75f * ndcY, 1.0f);
    return d / d.length();
}

// Length of the ray's path inside a sphere (0 when it misses).
float sphereChord(const Vector3& origin, const Vector3& direction, const Vector3& centre, float radius)
{
    const Vector3 toCentre = centre - origin;
    const float along = dot(toCentre, direction);
    const float offAxis2 = dot(toCentre, toCentre) - along * along;
    return offAxis2 < radius * radius ? 2.0f * std::sqrt(radius * radius - offAxis2) : 0.0f;
}

// Length of the ray's path inside an axis-aligned box (slabs), and the axes of the faces
// where it enters and leaves.
float boxChord(const Vector3& origin, const Vector3& direction, const Vector3& lo, const Vector3& hi, int* enterAxis,
               int* leaveAxis)
{
    float enter = 0, leave = 1e30f;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = (&origin.x)[axis], d = (&direction.x)[axis];
        float a = ((&lo.x)[axis] - o) / d, b = ((&hi.x)[axis] - o) / d;
        if (a > b)
            std::swap(a, b);
        if (a > enter) {
            enter = a;
            *enterAxis = axis;
        }
        if (b < leave) {
            leave = b;
            *leaveAxis = axis;
        }
    }
    return leave > enter ? leave - enter : 0.0f;
}

}  // namespace

TEST_P(FogPassesTest, AnUntexturedSurfaceShowsItsVertexColourUnderTheFog)
{
    // The wall's vertex colour is white above y = 3200: without a texture the wall is white.
    material.texture = -1;
    expectPixel(centre(render()), {255, 255, 255}, 1);
    volumes.add(new FogSphere(Vector4(0, 0, 1, 1), 4000, Vector3(0, 5000, 500), 200));
    expectPixel(centre(render()), blend(Vector3(0, 0, 1), 2 * 400.0f / 4000, Vector3(1, 1, 1)));
}

TEST_P(FogPassesTest, ObliqueRaysBlendByTheChordTheyCross)
{
    // A pixel well off the view axis: its ray crosses a sphere away from the centre and cuts
    // a box's edge, in through the side and out through the top. The fog it shows is the
    // analytic chord, measured with distances along the slanted ray.
    const int px = WIDTH / 2 + 24, py = HEIGHT / 2 + 12;
    const Vector3 ray = viewRay(px, py);
    const Vector3 sphereCentre(300, 5050, 520);
    const float radius = 220;
    const Vector3 boxLo(150, 4800, 350), boxHi(900, 5150, 950);
    int enterAxis = -1, leaveAxis = -1;
    const float boxThickness = boxChord(CAMERA, ray, boxLo, boxHi, &enterAxis, &leaveAxis);
    ASSERT_EQ(enterAxis, 0);  // through the −x side …
    ASSERT_EQ(leaveAxis, 1);  // … and out through the top
    const float sphereThickness = sphereChord(CAMERA, ray, sphereCentre, radius);
    // Off centre: the chord is clearly shorter than the diameter, and not a graze.
    ASSERT_LT(sphereThickness, 1.8f * radius);
    ASSERT_GT(sphereThickness, 0.8f * radius);
    ASSERT_GT(boxThickness, 300);

    // The view axis passes both volumes by: the wall is untouched there.
    expectBlendedByThickness(
        {
            {"sphere off its centre", new FogSphere(Vector4(1, 0.2f, 0, 1), 2000, sphereCentre, radius),
             sphereThickness},
            {"box corner", new FogBox(Vector4(1, 1, 0.2f, 1), 2000, boxLo, boxHi), boxThickness},
        },
        px, py, 4, WIDTH / 2, HEIGHT / 2);
}

INSTANTIATE_TEST_SUITE_P(DistanceSource, FogPassesTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Program" : "Texture"; });
