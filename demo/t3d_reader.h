// T3DReader: turns a T3D level file (nested Begin/End blocks of actors with brush polygons,
// z-up) into ScenePolygons in the y-up world frame, appended to a polygon list. Relies on
// TextTokenizer for the tokens and MaterialTable for texture names.
#pragma once

#include <cstdint>

#include "demo/material_table.h"
#include "demo/scene_polygon.h"
#include "framework/grow_array.h"
#include "framework/text_tokenizer.h"
#include "framework/vector_math.h"

// Decides from a polygon's file flags whether the polygon is kept.
typedef bool (*PolygonFilter)(int32_t flags);

// The demo's filter: drops polygons with bit 0 (0x1) or bit 8 (0x100) set or negative flags.
bool DemoPolygonFilter(int32_t flags);

class T3DReader : public TextTokenizer {
public:
    // Reads the whole file and appends its polygons (existing ones are kept); the offset is
    // added, in the world frame, to every vertex and texture origin. A file that cannot be
    // read gives no polygons. Always true: malformed input only yields fewer polygons.
    bool load(const char* path, GrowArray<ScenePolygon*>& polygons, MaterialTable& materials, PolygonFactory factory,
              PolygonFilter filter, const Vector3& offset);

    // The same for the text the tokenizer already holds (setText), from its current position.
    void parse(GrowArray<ScenePolygon*>& polygons, MaterialTable& materials, PolygonFactory factory,
               PolygonFilter filter, const Vector3& offset);
};
