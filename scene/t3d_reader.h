// T3DReader: turns a T3D level file (nested Begin/End blocks of actors with brush polygons, z-up)
// into ScenePolygons in the y-up world frame, appended to a polygon list.
#pragma once

#include <cstdint>
#include <string>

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
    // Limits no real level comes near; a file past them is damaged or hostile.
    static const int MAX_POLYGON_CORNERS = 1024;
    static constexpr double MAX_COORDINATE = 1e7;  // every number of a level lies within ±this
    static const int MAX_WORD_CHARACTERS = 255;    // names and numbers

    // Reads the whole file and appends its polygons (existing ones are kept); the offset is
    // added, in the world frame, to every vertex and texture origin. False when the file
    // cannot be read (no polygons) or is not a whole level — no "Begin Map", cut off inside
    // a block, a number that is not finite or lies beyond ±MAX_COORDINATE, a word longer
    // than MAX_WORD_CHARACTERS, a polygon of more than MAX_POLYGON_CORNERS corners, or no
    // memory left for it (the polygons read up to there are kept, except when memory ran
    // out: this file's are then dropped to give it back); error() says which, with the line
    // where it lies.
    bool load(const char* path, GrowArray<ScenePolygon*>& polygons, MaterialTable& materials, PolygonFactory factory,
              PolygonFilter filter, const Vector3& offset);

    // The same for the text the tokenizer already holds (setText), from its current position.
    bool parse(GrowArray<ScenePolygon*>& polygons, MaterialTable& materials, PolygonFactory factory,
               PolygonFilter filter, const Vector3& offset);

    // Why the last load or parse returned false, in a few words; empty after a success.
    const char* error() const { return error_.c_str(); }

private:
    std::string error_;
};
