// BrushBuilder: adds faces to one brush of a scene model with the current material,
// orienting each face towards a given front side and splitting quads that are not planar
// and convex into triangles. Texture axes are world-aligned projections, so neighbouring
// faces that share a projection also share their texture without seams.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/scene_model.h"

// World-aligned texture axes for a face with normal n: the floor/ceiling projection for
// faces that are mostly horizontal, else a vertical projection along x or z with t
// running downwards. density is texels per world unit.
TextureMapping planarMapping(const Vec3& n, double density, const Vec3& origin);

class BrushBuilder {
public:
    BrushBuilder(SceneModel& model, const std::string& name, const Vec3& location);

    // Material of the faces added next: texture, texels per world unit, flags.
    void setMaterial(const char* texture, double density, int flags = 0);
    // Moves the texture origin (to keep repeated shapes from looking identical).
    void setTextureOrigin(const Vec3& origin) { origin_ = origin; }
    // Marks the brush as one the reader drops whole (the editor's builder brush).
    void setGrouped() { brush().grouped = true; }

    // A convex polygon; its order is reversed when its front would face away from
    // frontHint (a direction from the face towards where it is seen from).
    void polygon(std::vector<Vec3> vertices, const Vec3& frontHint);
    // Corners a, b, c, d around a loop: one quad when planar and convex, else two
    // triangles split along the shorter diagonal.
    void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& frontHint);
    void triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& frontHint);

    // Joins two closed loops of equal length (lower[i] below upper[i]) with a band of
    // quads; the front faces away from `centre` when outward, towards it otherwise.
    void band(const std::vector<Vec3>& lower, const std::vector<Vec3>& upper, const Vec3& centre, bool outward);
    // An axis-aligned box; faces seen from outside (or inside when inward). faceMask bits:
    // 1 -x, 2 +x, 4 -y, 8 +y, 16 -z, 32 +z.
    void box(const Vec3& lo, const Vec3& hi, bool inward = false, unsigned faceMask = 63);

    Brush& brush() { return model_.brushes[index_]; }

private:
    SceneModel& model_;
    size_t index_;
    const char* texture_ = TEX_DIRT_SU;
    double density_ = 0.5;
    int flags_ = 0;
    Vec3 origin_;
};
