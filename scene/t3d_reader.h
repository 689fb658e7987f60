// T3DReader: turns a T3D level file (nested Begin/End blocks of actors with brush polygons, z-up)
// into ScenePolygons in the y-up world frame, appended to a polygon list.
#pragma once

#include <cstdint>

#include "framework/grow_array.h"
#include "framework/text_tokenizer.h"
#include "framework/vector_math.h"
#include "scene/material_table.h"
#include "scene/scene_polygon.h"

// Decides from a polygon's file flags whether the polygon is kept.
typedef bool (*PolygonFilter)(int32_t flags);

// The demo's filter: drops polygons with bit 0 (0x1) or bit 8 (0x100) set or negative flags.
bool DemoPolygonFilter(int32_t flags);

class T3DReader : public TextTokenizer {
public:
    // Reads the whole file and appends its polygons (existing ones are kept); the offset is
    // added, in the world frame, to every vertex and texture origin. False when the file
    // cannot be read (no polygons) or is not a whole level — no "Begin Map", or cut off
    // inside a block (the polygons read up to there are kept); error() says which.
    bool load(const char* path, GrowArray<ScenePolygon*>& polygons, MaterialTable& materials, PolygonFactory factory,
              PolygonFilter filter, const Vector3& offset);

    // The same for the text the tokenizer already holds (setText), from its current position.
    bool parse(GrowArray<ScenePolygon*>& polygons, MaterialTable& materials, PolygonFactory factory,
               PolygonFilter filter, const Vector3& offset);

    // Why the last load or parse returned false, in a few words; empty after a success.
    const char* error() const { return error_; }

private:
    const char* error_ = "";
};
