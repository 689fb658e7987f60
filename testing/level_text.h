// Level text in the T3D format the level reader takes: single vector lines and textured
// squares for small fixtures, and large levels laid out as the content generator writes
// them (actors with locations, some grouped away, polygons of three to eight corners with
// fractional coordinates, texture axes, pans and flags, some of which the demo rejects).
#pragma once

#include <cstddef>
#include <string>

namespace fixtures {

// "Keyword +x,+y,+z" with every component signed, six decimals, after indent spaces; the
// numbers start `column` characters after the keyword's start, at least one space after it.
std::string t3dVector(const char* keyword, double x, double y, double z, int indent = 2, int column = 0);
// A textured square polygon on the file's z = 0 plane, corners (0,0), (s,0), (s,s), (0,s),
// with origin, normal and texture axes; pan adds a "Pan U=16 V=-32" line.
std::string t3dSquare(const char* texture, int flags, float size = 64, bool pan = false);
// A brush actor around body.
std::string t3dActor(const std::string& body);

// A level of random brushes (the same on every run) until the text reaches at least
// targetBytes.
std::string makeLevelText(size_t targetBytes);
// The texture names the level text uses; the first is the fallback for unknown names.
extern const char* const LEVEL_TEXTURES[5];

}  // namespace fixtures
