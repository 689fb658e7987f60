// Fuzz target for the level reader: the input is read as a level file from disk (load) and,
// up to its first NUL as the file reader's text ends there, as text (parse). Both must give
// the same polygons and the same verdict on the level, each polygon with three to 1,024
// corners, finite and within the reader's limits, and a material of the table.
#include <cmath>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "scene/material_table.h"
#include "scene/scene_polygon.h"
#include "scene/t3d_reader.h"

namespace {

ScenePolygon* makeScenePolygon(uint32_t n) { return makePolygon<ScenePolygon>(n); }

// A filter that keeps everything but negative flags exercises the paths the demo's filter
// would skip; the input's length picks one of the two.
bool keepNonNegative(int32_t flags) { return flags >= 0; }

struct Level {
    GrowArray<ScenePolygon*> polygons;
    MaterialTable materials;
    Material* first = new Material{1};
    Material* second = new Material{2};

    Level()
    {
        materials.add("Dirt_su", 256, 256, first, 0);
        materials.add("CasWAL", 128, 64, second, 0x20);
    }
    ~Level()
    {
        for (ScenePolygon* p : polygons)
            delete p;
    }
};

bool samePolygons(const Level& a, const Level& b)
{
    if (a.polygons.count != b.polygons.count)
        return false;
    for (int i = 0; i < a.polygons.count; ++i) {
        const ScenePolygon& p = *a.polygons[i];
        const ScenePolygon& q = *b.polygons[i];
        if (p.vertexCount != q.vertexCount || p.flags != q.flags ||
            std::memcmp(p.vertices, q.vertices, sizeof(Vector3) * p.vertexCount) != 0)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PolygonFilter filter = size & 1 ? keepNonNegative : DemoPolygonFilter;
    const Vector3 offset(16, -8, 4);

    const std::string path = fuzzsupport::scratchFile("in.t3d");
    FUZZ_CHECK(fuzzsupport::writeFile(path, data, size));
    Level fromFile;
    T3DReader fileReader;
    const bool wholeFile = fileReader.load(path.c_str(), fromFile.polygons, fromFile.materials, makeScenePolygon,
                                           filter, offset);

    const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    Level fromText;
    T3DReader textReader;
    textReader.setText(text.c_str());
    const bool wholeText = textReader.parse(fromText.polygons, fromText.materials, makeScenePolygon, filter, offset);

    FUZZ_CHECK(wholeFile == wholeText);
    FUZZ_CHECK(samePolygons(fromFile, fromText));
    // A vertex is a file's vertex plus its actor's location plus the offset.
    const float farthest = static_cast<float>(2 * T3DReader::MAX_COORDINATE) + 16;
    for (const ScenePolygon* p : fromText.polygons) {
        FUZZ_CHECK(p->vertexCount >= 3 && p->vertexCount <= static_cast<uint32_t>(T3DReader::MAX_POLYGON_CORNERS));
        FUZZ_CHECK(p->material == fromText.first || p->material == fromText.second);
        for (uint32_t k = 0; k < p->vertexCount; ++k) {
            const Vector3& v = p->vertices[k];
            FUZZ_CHECK(std::fabs(v.x) <= farthest && std::fabs(v.y) <= farthest && std::fabs(v.z) <= farthest);
        }
    }
    return 0;
}
