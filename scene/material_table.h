// MaterialTable: the texture names a level file may use, each with the material polygons of that
// name are drawn with, the texture size that scales the texture axes and flag bits OR-ed into every
// such polygon. Owns its entries, names and materials.
#pragma once

#include <cstdint>

#include "framework/grow_array.h"
#include "framework/vector_math.h"

// What a polygon is drawn with: its base texture (a RenderDevice texture handle, −1 = none)
// and the colour its corners are lit with, by their position (null: the demo's fixed lighting,
// demoVertexColor of demo_polygon.h). A program of its own lights its surfaces as it likes,
// for example white: [](const Vector3&) { return Vector3(1, 1, 1); }.
struct Material {
    int texture = -1;
    Vector3 (*lighting)(const Vector3& position) = nullptr;
};

class MaterialTable {
public:
    struct Entry {
        char* name;  // heap copy
        Material* material;
        int32_t width;   // texels along the U axis
        int32_t height;  // texels along the V axis
        int32_t extraFlags;
    };

    GrowArray<Entry*> entries;

    MaterialTable() = default;
    MaterialTable(const MaterialTable&) = delete;
    MaterialTable& operator=(const MaterialTable&) = delete;
    ~MaterialTable();

    // Takes ownership of the material (deleted with the table).
    void add(const char* name, int32_t width, int32_t height, Material* material, int32_t extraFlags);
    // Looks the name up ignoring ASCII letter case, first match in insertion order. On a miss
    // the first entry's values are written and false is returned, so unknown names fall back
    // to the first entry; an empty table writes 0, 0, null and 0.
    bool find(const char* name, int32_t* width, int32_t* height, Material** material, int32_t* extraFlags) const;
    // Deletes every entry with its name and material; the count becomes 0.
    void clear();
};
