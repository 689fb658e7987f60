// T3DReader: signed vectors with snapping, the z-up to y-up conversion with actor location and
// caller offset, reversed corner order, the polygon filter and "Group" rejection, texture
// lookup and panning, malformed text that must only yield fewer polygons, and the result of
// loading a file: false, with the reason, for a file that is missing, not a level or cut short,
// that holds numbers, words or polygons no level has (with the line), or that memory cannot
// hold.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scene/material_table.h"
#include "scene/scene_polygon.h"
#include "scene/t3d_reader.h"
#include "testing/level_text.h"
#include "tests/support/test_support.h"

using fixtures::t3dActor;
using fixtures::t3dSquare;
using fixtures::t3dVector;

namespace {

// Feeds small level texts to the reader and compares the polygons, flags and error text that come
// out. Most tests build text from the fixture helpers, hand it to a fresh Level, whose read runs
// the parser over it in memory, and then inspect the stored polygons. Tests of whole files go
// through load instead, which also judges whether the text is a complete level. Polygons are
// appended to the list, so counts include whatever an earlier read left there. Corners are stored
// in reverse file order, which is why many checks look at the last index for the first file
// vertex.
ScenePolygon* newPolygon(uint32_t n) { return makePolygon<ScenePolygon>(n); }

// A polygon list and a material table made anew for each case, so that no polygon or count leaks
// from one case into the next.
struct Level {
    GrowArray<ScenePolygon*> polygons;
    MaterialTable materials;
    Material* dirt = new Material{11};
    Material* wall = new Material{12};
    Material* lava = new Material{13};

    Level()
    {
        // The order of adding matters: names the table does not know resolve to its first entry,
        // so this must stay first.
        materials.add("Dirt_su", 256, 256, dirt, 0);
        // Width and height differ so that swapping them in the s and t scaling would show, and
        // this is the only entry with extra flags.
        materials.add("CasWAL", 128, 64, wall, 0x20);
        materials.add("Lava-Dirt", 256, 256, lava, 0);
    }
    ~Level()
    {
        // The list holds plain pointers made by the factory, so they have to be deleted here,
        // including those read before a rejected part of a text.
        for (ScenePolygon* p : polygons)
            delete p;
    }
    // Returns the total in the list, not the number added by this call. The text goes in as a C
    // string and so ends at its first NUL byte; a case with a NUL inside has to go through a file.
    int read(const std::string& text, Vector3 offset = Vector3(0, 0, 0), std::string* error = nullptr,
             PolygonFactory factory = newPolygon)
    {
        T3DReader reader;
        reader.setText(text.c_str());
        reader.parse(polygons, materials, factory, DemoPolygonFilter, offset);
        // The message is copied into a string because the reader ends with this call.
        if (error)
            *error = reader.error();
        return polygons.count;
    }
    // Indexing is meaningful only once the count is known, so tests assert the count first and
    // stop if it is wrong.
    ScenePolygon& operator[](int i) { return *polygons[i]; }
};

// Floats near 3500 lie about 0.00024 apart, so for such coordinates the default tolerance amounts
// to an exact match.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(T3DReader, SignedComponentsSnapToWholeValuesWithinOneHundredth)
{
    // Values closer than 0.01 to a whole number become that number: 12.004 and 11.995 snap to 12,
    // while 12.02 and 0.3 stay. The "*" row shows that a sign character other than "+" can make
    // the value negative.
    struct Case {
        const char* sign;
        const char* number;
        float expected;
    } cases[] = {
        {"-", "12.004", -12.0f}, {"+", "12.02", 12.02f}, {"+", "11.995", 12.0f},        {"+", "0.3", 0.3f},
        {"-", "0.005", 0.0f},    {"*", "5", -5.0f},      {"+", "00128.000000", 128.0f},
    };
    for (const Case& c : cases) {
        Level level;
        // The component under test is the file's x, which stays x in the world frame.
        std::string poly = "Begin Polygon\n" + t3dVector("Origin", 0, 0, 0) + t3dVector("TextureU", 1, 0, 0) +
                           t3dVector("TextureV", 0, 1, 0) + "Vertex " + c.sign + c.number + ",+0,+0\n" +
                           t3dVector("Vertex", 1, 0, 0) + t3dVector("Vertex", 1, 1, 0) +
                           "Texture=Dirt_su\nEnd Polygon\n";
        ASSERT_EQ(level.read(t3dActor(poly)), 1) << c.sign << c.number;
        // Of three corners the first in the file is stored last, at index 2.
        EXPECT_FLOAT_EQ(level[0].vertices[2].x, c.expected) << c.sign << c.number;
    }
}

TEST(T3DReader, VertexGetsActorLocationThenYUpConversionThenOffset)
{
    Level level;
    std::string body = "Location=(X=10.000000,Y=20.000000,Z=30.000000)\n";
    body += "Begin Polygon Texture=Dirt_su\n" + t3dVector("Origin", 0, 0, 0) + t3dVector("TextureU", 1, 0, 0) +
            t3dVector("TextureV", 0, 1, 0) + t3dVector("Vertex", 1, 2, 3) + t3dVector("Vertex", 5, 2, 3) +
            t3dVector("Vertex", 5, 6, 3) + "End Polygon\n";
    // File vertex (1, 2, 3) plus the location is (11, 22, 33), which turns into (11, 33, −22) and
    // with the offset gives (−1989, 3533, −22). Adding the offset before the conversion would put
    // 3500 on the wrong axis.
    ASSERT_EQ(level.read(t3dActor(body), Vector3(-2000, 3500, 0)), 1);
    // Stored in reverse: the first file vertex is the last corner.
    expectNear(level[0].vertices[2], Vector3(-1989, 3533, -22));
    expectNear(level[0].vertices[0], Vector3(-1985, 3533, -26));
}

TEST(T3DReader, LocationTakesAnySubsetOfAxesAndIgnoresUnknownOnes)
{
    // Axes may come in either order and those left out count as 0. A second Location changes only
    // the axes it names: X=1 followed by Y=1 gives file position (1, 1, 0), which is (1, 0, −1) in
    // the world.
    struct Case {
        const char* location;
        Vector3 expected;  // world position of file vertex (0, 0, 0)
    } cases[] = {
        {"Location=(Z=5.0)", Vector3(0, 5, 0)},
        {"Location=(Y=-7.5,X=2)", Vector3(2, 0, 7.5f)},
        {"Location=(W=9,X=1)", Vector3(1, 0, 0)},
        {"Location=(X=1) Location=(Y=1)", Vector3(1, 0, -1)},
    };
    for (const Case& c : cases) {
        Level level;
        // The square's first file vertex is its origin, so the stored corner 3 shows the location
        // alone.
        ASSERT_EQ(level.read(t3dActor(std::string(c.location) + "\n" + t3dSquare("Dirt_su", 0))), 1) << c.location;
        expectNear(level[0].vertices[3], c.expected);
    }
}

TEST(T3DReader, CornersAreStoredInReverseOrderConvertedToYUp)
{
    Level level;
    ASSERT_EQ(level.read(t3dActor(t3dSquare("Dirt_su", 0))), 1);
    const ScenePolygon& p = level[0];
    ASSERT_EQ(p.vertexCount, 4u);
    // File A (0,0,0), B (64,0,0), C (64,64,0), D (0,64,0); (x, y, z) → (x, z, −y).
    expectNear(p.vertices[0], Vector3(0, 0, -64));
    expectNear(p.vertices[1], Vector3(64, 0, -64));
    expectNear(p.vertices[2], Vector3(64, 0, 0));
    expectNear(p.vertices[3], Vector3(0, 0, 0));
    // Plane from the stored corners 0, 1, 2.
    expectNear(p.plane.normal, Vector3(0, -1, 0));
    // The edges from corner 0 to 1 and from 1 to 2 run along +x and +z, and their cross product
    // points along −y. The square lies in y = 0, so d is 0.
    EXPECT_NEAR(p.plane.d, 0.0f, 1e-5f);
}

TEST(T3DReader, FilterAndFlagBits)
{
    // Bits 0x1 and 0x100 reject a polygon; −5 has both set in two's complement. Kept bits are
    // renumbered: 0x4 stays 4, 0x400000 becomes 2 and 0x4000000 becomes 16, so 0x4400004 gives 4 +
    // 2 + 16 = 22. File bit 0x2 is dropped and must not be mistaken for the stored 2.
    struct Case {
        int fileFlags;
        bool kept;
        uint32_t storedFlags;
    } cases[] = {
        {0, true, 0},   {0x1, false, 0},     {0x100, false, 0},     {0x101, false, 0},     {-5, false, 0},
        {0x4, true, 4}, {0x400000, true, 2}, {0x4000000, true, 16}, {0x4400004, true, 22}, {0x2, true, 0},
    };
    for (const Case& c : cases) {
        Level level;
        // Two polygons: the one under test, then one that is always kept and must not
        // inherit the first one's vertices.
        const int n = level.read(t3dActor(t3dSquare("Dirt_su", c.fileFlags) + t3dSquare("Dirt_su", 0, 32)));
        // The second square is always kept, so n − 1 is its index whether or not the first one was
        // rejected.
        ASSERT_EQ(n, c.kept ? 2 : 1) << c.fileFlags;
        if (c.kept) {
            EXPECT_EQ(level[0].flags, c.storedFlags) << c.fileFlags;
        }
        // Vertices left over from a rejected polygon would raise this count above 4. The second
        // square's side of 32 also tells it apart from the first.
        EXPECT_EQ(level[n - 1].vertexCount, 4u);
        expectNear(level[n - 1].vertices[1], Vector3(32, 0, -32));
    }
}

TEST(T3DReader, FlagsLineAfterVerticesStillDecides)
{
    Level level;
    // 256 is 0x100, one of the rejecting bits. This polygon has three corners and could take over
    // the texture lines of the square before it, so the flags are the only reason for it to be
    // dropped.
    std::string late = "Begin Polygon\n" + t3dVector("Vertex", 0, 0, 0) + "Flags=256\n" + t3dVector("Vertex", 1, 0, 0) +
                       t3dVector("Vertex", 1, 1, 0) + "End Polygon\n";
    // Rejected by the late flags although its first vertex was read while still accepted.
    EXPECT_EQ(level.read(t3dActor(t3dSquare("Dirt_su", 0) + late)), 1);
}

TEST(T3DReader, GroupRejectsTheActorAndLaterLooseBlocksUntilTheNextActor)
{
    Level level;
    std::string text = "Begin Map\n";
    // The Group line comes before the polygon, so the actor is already rejected when the square is
    // read.
    text += t3dActor("Group=\"Hidden\"\n" + t3dSquare("Dirt_su", 0));
    text += t3dSquare("Dirt_su", 0);  // outside any actor, after the rejected one
    text += t3dActor(t3dSquare("CasWAL", 0, 16));
    text += "End Map\n";
    // Three squares are in the text and one may survive. Its material tells which: the two that
    // must go use the other texture.
    ASSERT_EQ(level.read(text), 1);
    EXPECT_EQ(level[0].material, level.wall);
}

TEST(T3DReader, TextureNamesIgnoreCaseAndUnknownNamesTakeTheFirstEntry)
{
    // A name has to match in full: "Lava" is only the start of "Lava-Dirt" and falls back to entry
    // 0. The table's 0x20 arrives unchanged in the polygon's flags, unlike the bits of a Flags
    // line, which are renumbered.
    struct Case {
        const char* name;
        int material;  // index into the level's three materials
        uint32_t flags;
    } cases[] = {
        {"CasWAL", 1, 0x20}, {"caswal", 1, 0x20}, {"CASWAL", 1, 0x20}, {"Lava-Dirt", 2, 0},
        {"lava-dirt", 2, 0}, {"NoSuch", 0, 0},    {"Lava", 0, 0},
    };
    for (const Case& c : cases) {
        Level level;
        ASSERT_EQ(level.read(t3dActor(t3dSquare(c.name, 0))), 1) << c.name;
        // Built inside the loop because each Level makes its own materials, so the pointers differ
        // from case to case.
        Material* expected[] = {level.dirt, level.wall, level.lava};
        EXPECT_EQ(level[0].material, expected[c.material]) << c.name;
        EXPECT_EQ(level[0].flags, c.flags) << c.name;
    }
}

TEST(T3DReader, TextureCoordinatesFollowAxesSizesOffsetAndPan)
{
    // U = (2, 0, 0) over width 128 and V = (0, 0, 1) (file z, world y) over height 64.
    auto polygon = [](const std::string& pan) {
        return t3dActor("Begin Polygon Texture=CasWAL\n" + t3dVector("Origin", 10, 20, 30) +
                        t3dVector("TextureU", 2, 0, 0) + t3dVector("TextureV", 0, 0, 1) + pan +
                        t3dVector("Vertex", 10, 20, 30) + t3dVector("Vertex", 74, 20, 30) +
                        t3dVector("Vertex", 74, 20, 94) + "End Polygon\n");
    };
    const Vector3 offset(-2000, 3500, 0);
    // The two texts differ only in the Pan line, so the difference of their coordinates is the
    // effect of the pan alone.
    Level plain, panned;
    ASSERT_EQ(plain.read(polygon(""), offset), 1);
    ASSERT_EQ(panned.read(polygon("Pan U=4 V=-8\n"), offset), 1);

    // File point (74, 20, 94): s = dot(p − origin, U) / 128 = 64·2/128, t = 64/64.
    const Vector3 p = Vector3(74, 94, -20) + offset;
    EXPECT_NEAR(plain[0].textureS(p), 1.0f, 1e-5f);
    EXPECT_NEAR(plain[0].textureT(p), 1.0f, 1e-5f);
    // Pan counts in texels and is divided by the texture's size: 4 / 128 = 0.03125 in s and −8 /
    // 64 = −0.125 in t.
    EXPECT_NEAR(panned[0].textureS(p) - plain[0].textureS(p), 4.0f / 128, 1e-5f);
    EXPECT_NEAR(panned[0].textureT(p) - plain[0].textureT(p), -8.0f / 64, 1e-5f);
    // The origin carries the offset but not an actor location.
    expectNear(plain[0].textureOrigin, Vector3(10, 30, -20) + offset);
}

TEST(T3DReader, PolygonWithoutItsOwnTextureLinesKeepsThePreviousOnes)
{
    Level level;
    // Has corners but no Texture, Origin or axis lines. Following a textured square it is valid;
    // as the first polygon of a text it would be dropped, having nothing to take over.
    std::string bare = "Begin Polygon\n" + t3dVector("Vertex", 0, 0, 0) + t3dVector("Vertex", 1, 0, 0) +
                       t3dVector("Vertex", 1, 1, 0) + "End Polygon\n";
    ASSERT_EQ(level.read(t3dActor(t3dSquare("CasWAL", 0) + bare)), 2);
    EXPECT_EQ(level[1].material, level.wall);
    expectNear(level[1].uDirection, level[0].uDirection);
    EXPECT_FLOAT_EQ(level[1].uScale, level[0].uScale);
    // Extra flags come with the lookup, which this polygon did not make.
    EXPECT_EQ(level[1].flags, 0u);
}

TEST(T3DReader, MalformedInputYieldsOnlyTheWholePolygons)
{
    const std::string good = t3dActor(t3dSquare("Dirt_su", 0));
    // Placed first in its text, so there are no earlier texture lines to fall back on.
    const std::string noTexture = "Begin Polygon\n" + t3dVector("Vertex", 0, 0, 0) + t3dVector("Vertex", 1, 0, 0) +
                                  t3dVector("Vertex", 1, 1, 0) + "End Polygon\n";
    const std::string twoCorners = "Begin Polygon Texture=Dirt_su\n" + t3dVector("Origin", 0, 0, 0) +
                                   t3dVector("TextureU", 1, 0, 0) + t3dVector("TextureV", 0, 1, 0) +
                                   t3dVector("Vertex", 0, 0, 0) + t3dVector("Vertex", 1, 0, 0) + "End Polygon\n";
    // An axis of zero length has no direction and cannot be normalised, so the polygon is dropped
    // rather than stored with invalid numbers.
    const std::string zeroAxis = "Begin Polygon Texture=Dirt_su\n" + t3dVector("Origin", 0, 0, 0) +
                                 t3dVector("TextureU", 0, 0, 0) + t3dVector("TextureV", 0, 1, 0) +
                                 t3dVector("Vertex", 0, 0, 0) + t3dVector("Vertex", 1, 0, 0) +
                                 t3dVector("Vertex", 1, 1, 0) + "End Polygon\n";
    std::string deep;
    // 20000 blocks that are never closed: the depth of nesting must neither stop the reader nor
    // cost it the good polygon behind them.
    for (int i = 0; i < 20000; ++i)
        deep += "Begin X ";
    std::string binary;
    // Starts at 1 because a NUL would end the C string and hide the good polygon that follows.
    for (int i = 1; i < 256; ++i)
        binary += static_cast<char>(i);

    // What counts is a polygon's own End: in "never closed" the square is complete although its
    // actor and map stay open, while a polygon cut inside a vertex adds nothing. Each good block
    // carries its own texture lines, so it does not depend on the damaged one before it.
    struct Case {
        const char* what;
        std::string text;
        int polygons;
    } cases[] = {
        {"empty", "", 0},
        {"End without Begin", "End Actor End Map\n" + good, 1},
        {"first polygon without texture lines", t3dActor(noTexture) + good, 1},
        {"fewer than three corners", t3dActor(twoCorners) + good, 1},
        {"texture axis of zero length", t3dActor(zeroAxis) + good, 1},
        {"cut in a vector", good + "Begin Actor Begin Polygon Vertex +1,", 1},
        {"cut after Begin", good + "Begin", 1},
        {"cut in Location", "Begin Actor Location=(X=", 0},
        // The bad line swallows the polygon's "Begin", so its "End" closes the actor instead.
        {"Location without parenthesis", t3dActor("Location X Y Z\n" + t3dSquare("Dirt_su", 0)), 0},
        {"never closed", "Begin Map Begin Actor\n" + t3dSquare("Dirt_su", 0), 1},
        {"deep nesting", deep + good, 1},
        {"binary", binary + good + binary, 1},
    };
    for (const Case& c : cases) {
        Level level;
        EXPECT_EQ(level.read(c.text), c.polygons) << c.what;
    }
}

TEST(T3DReader, LoadAppendsFromFileAndAMissingFileGivesNothing)
{
    testsupport::ScratchDir dir;
    // The map's keywords are in capitals here, and load must accept them as it does "Begin Map".
    ASSERT_TRUE(
        testsupport::writeFile(dir.file("level.t3d"), "BEGIN MAP\n" + t3dActor(t3dSquare("Dirt_su", 0)) + "END MAP\n"));
    Level level;
    ASSERT_EQ(level.read(t3dActor(t3dSquare("CasWAL", 0))), 1);

    T3DReader reader;
    EXPECT_TRUE(reader.load(dir.file("level.t3d").c_str(), level.polygons, level.materials, newPolygon,
                            DemoPolygonFilter, Vector3(0, 0, 0)));
    EXPECT_STREQ(reader.error(), "");
    ASSERT_EQ(level.polygons.count, 2);
    EXPECT_EQ(level[0].material, level.wall);  // existing polygons are kept
    EXPECT_EQ(level[1].material, level.dirt);

    // The same reader is used again after a success, so the error text must be replaced and the
    // list left as it was.
    EXPECT_FALSE(reader.load(dir.file("missing.t3d").c_str(), level.polygons, level.materials, newPolygon,
                             DemoPolygonFilter, Vector3(0, 0, 0)));
    EXPECT_STREQ(reader.error(), "not found");
    EXPECT_EQ(level.polygons.count, 2);
}

TEST(T3DReader, AFileThatIsNotAWholeLevelIsRejectedWithItsReason)
{
    const std::string whole = "Begin Map\n" + t3dActor(t3dSquare("Dirt_su", 0)) + t3dActor(t3dSquare("CasWAL", 0)) +
                              "End Map\n";
    // The search starts at the first "End Actor", so it finds where the second actor begins.
    // Cutting there leaves one whole actor but no "End Map".
    const size_t secondActor = whole.find("Begin Actor", whole.find("End Actor"));
    // A false result does not mean an empty list: actors without a map are read and kept, yet the
    // file is refused. After a NUL byte nothing more is read, so the second actor and the "End
    // Map" behind it do not count.
    struct Case {
        const char* what;
        std::string text;
        const char* reason;  // the start of error(); null: accepted
        int polygons;
    } cases[] = {
        {"a whole level", whole, nullptr, 2},
        {"cut after the first actor", whole.substr(0, secondActor), "cut short", 1},
        {"cut inside a polygon", whole.substr(0, whole.find("Vertex")), "cut short", 0},
        {"a NUL byte inside", whole.substr(0, secondActor) + std::string(1, '\0') + whole.substr(secondActor),
         "cut short", 1},
        {"actors without a map", t3dActor(t3dSquare("Dirt_su", 0)), "not a T3D level", 1},
        {"empty", "", "not a T3D level", 0},
        {"binary bytes", std::string("\x89PNG\r\n\x1a\n\x01\x02", 10), "not a T3D level", 0},
    };
    testsupport::ScratchDir dir;
    for (const Case& c : cases) {
        ASSERT_TRUE(testsupport::writeFile(dir.file("level.t3d"), c.text));
        Level level;
        T3DReader reader;
        const bool loaded = reader.load(dir.file("level.t3d").c_str(), level.polygons, level.materials, newPolygon,
                                        DemoPolygonFilter, Vector3(0, 0, 0));
        EXPECT_EQ(loaded, c.reason == nullptr) << c.what;
        if (c.reason) {
            // Only the start is compared, as the message may go on after the reason.
            EXPECT_EQ(std::string(reader.error()).compare(0, std::strlen(c.reason), c.reason), 0)
                << c.what << ": " << reader.error();
        }
        EXPECT_EQ(level.polygons.count, c.polygons) << c.what;  // what was read whole is kept
    }

    // A folder in the file's place.
    Level level;
    T3DReader reader;
    // A path that exists but cannot be read as a file needs its own reason, apart from "not
    // found".
    EXPECT_FALSE(reader.load(dir.path().c_str(), level.polygons, level.materials, newPolygon, DemoPolygonFilter,
                             Vector3(0, 0, 0)));
    EXPECT_STREQ(reader.error(), "a folder, not a file");
}

// What no level holds ends the reading with the line where it lies and the reason; the
// polygons before it are kept, as for a file cut short.
TEST(T3DReader, NumbersWordsAndPolygonsNoLevelHoldsAreRejectedWithTheirLine)
{
    const std::string good = t3dActor(t3dSquare("Dirt_su", 0));  // lines 2 to 13, after "Begin Map"
    const auto square = [](const std::string& vertexLine) {
        return t3dActor("Begin Polygon Texture=Dirt_su\n" + t3dVector("Origin", 0, 0, 0) +
                        t3dVector("TextureU", 1, 0, 0) + t3dVector("TextureV", 0, 1, 0) + vertexLine +
                        t3dVector("Vertex", 1, 0, 0) + t3dVector("Vertex", 1, 1, 0) + "End Polygon\n");
    };
    std::string manyCorners = "Begin Polygon Texture=Dirt_su\n" + t3dVector("Origin", 0, 0, 0) +
                              t3dVector("TextureU", 1, 0, 0) + t3dVector("TextureV", 0, 1, 0);
    for (int k = 0; k < T3DReader::MAX_POLYGON_CORNERS + 1; ++k)
        manyCorners += t3dVector("Vertex", k, 0, 0);
    // Cutting at the last "Vertex" removes exactly one corner and leaves the greatest number
    // allowed.
    std::string cornersAtLimit = manyCorners.substr(0, manyCorners.rfind("Vertex"));
    // Each limit is tried on both sides: 1e7, 255 characters and 1024 corners pass, one more
    // fails. A float holds whole numbers exactly up to 16777216, so 10000001 does not round to the
    // limit. Messages quote numbers without their sign, so −inf is reported as inf. The number of
    // 400 digits fails as an overlong word, before its value matters.
    const struct {
        const char* what;
        std::string text;
        const char* reason;  // how error() starts; null: accepted
        int polygons;
    } cases[] = {
        {"a vertex of NaN", good + square("Vertex +nan,+0,+0\n"), "line 19: the number nan is not a finite number", 1},
        {"a vertex of infinity", good + square("Vertex -1,-inf,+0\n"), "line 19: the number inf is not a finite", 1},
        {"a vertex beyond 1e7", good + square("Vertex +10000001,+0,+0\n"),
         "line 19: the number 10000001 lies beyond ±10000000", 1},
        {"a vertex of 1e7 exactly", good + square("Vertex -10000000,+0,+0\n"), nullptr, 2},
        {"a texture axis beyond 1e7", good + square("TextureU +0,+99999999,+0\n"), "line 19: the number 99999999", 1},
        {"a pan beyond 1e7", good + square("Pan U=-123456789 V=0\n"), "line 19: the number 123456789", 1},
        {"a location beyond 1e7", good + t3dActor("Location=(X=0,Y=-1000000000)\n"),
         "line 15: the number 1000000000 lies beyond", 1},
        {"a number of 400 digits", good + square("Vertex +" + std::string(400, '9') + ",+0,+0\n"),
         "line 19: a word of 400 characters; no level has one longer than 255", 1},
        {"a word of 50 MB", good + std::string(50 * 1000 * 1000, 'x') + "\n" + good,
         "line 14: a word of 50000000 characters", 1},
        {"a word of 255 characters", good + std::string(255, 'x') + "\n" + good, nullptr, 2},
        {"a texture name of 256 characters", good + t3dActor(t3dSquare(std::string(256, 'T').c_str(), 0)),
         "line 15: a word of 256 characters", 1},
        {"a polygon of 1025 corners", good + t3dActor(manyCorners + "End Polygon\n"),
         "line 1043: a polygon of more than 1024 corners; the reader takes no more", 1},
        {"a polygon of 1024 corners", good + t3dActor(cornersAtLimit + "End Polygon\n"), nullptr, 2},
    };
    for (const auto& c : cases) {
        Level level;
        std::string error;
        // The good actor comes first, so a rejected case still yields 1. A case that expects 2
        // also proves that reading went on past the tested line.
        EXPECT_EQ(level.read("Begin Map\n" + c.text + "End Map\n", Vector3(0, 0, 0), &error), c.polygons) << c.what;
        if (c.reason)
            EXPECT_EQ(error.compare(0, std::strlen(c.reason), c.reason), 0) << c.what << ": " << error;
        else
            EXPECT_EQ(error, "") << c.what;
    }
}

// Polygons that memory cannot hold: the reading ends with the reason, and what this file's
// polygons held is given back; polygons of earlier files stay.
TEST(T3DReader, AFileMemoryCannotHoldIsRejectedAndItsPolygonsGiveTheirMemoryBack)
{
    // Static, so that the lambda below can count its calls without capturing anything.
    static int made = 0;
    const PolygonFactory failsAfterTwo = [](uint32_t n) -> ScenePolygon* {
        // The first two calls succeed; from the third on a null pointer stands for exhausted
        // memory.
        return ++made > 2 ? nullptr : makePolygon<ScenePolygon>(n);
    };
    Level level;
    // Uses the ordinary factory, so this polygon is not counted and plays the part of one from an
    // earlier file.
    ASSERT_EQ(level.read(t3dActor(t3dSquare("CasWAL", 0))), 1);
    std::string level4;
    for (int i = 0; i < 4; ++i)
        level4 += t3dActor(t3dSquare("Dirt_su", 0));
    // The counter outlives the test body, so it is reset in case the test runs more than once in a
    // process.
    made = 0;
    std::string error;
    // Two of the four squares were made before the failure, and they must be gone again: the total
    // is 1, not 3. This differs from malformed text, where the polygons read so far are kept.
    EXPECT_EQ(level.read("Begin Map\n" + level4 + "End Map\n", Vector3(0, 0, 0), &error, failsAfterTwo), 1);
    EXPECT_EQ(error.compare(0, 8, "line 36:"), 0) << error;
    EXPECT_NE(error.find("out of memory reading it"), std::string::npos) << error;
    // The survivor has to be the earlier polygon; those of the failed text would carry the other
    // material.
    EXPECT_EQ(level[0].material, level.wall);
}
