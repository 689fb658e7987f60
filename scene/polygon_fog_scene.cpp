// The old draw path's two scene passes.
#include "scene/polygon_fog_scene.h"

#include "scene/demo_polygon.h"

namespace {

// The cast is unchecked: every polygon in the list handed to the scene must really be a
// DemoPolygon.
const DemoPolygon& demoPolygon(const ScenePolygon* p) { return *static_cast<const DemoPolygon*>(p); }

}  // namespace

// The camera position is copied, but the device, list and flags are only referred to and must
// outlive this object.
PolygonFogScene::PolygonFogScene(OpenGLRenderDevice& device, const GrowArray<ScenePolygon*>& polygons, int first,
                                 int end, const Vector3& cameraPosition, const uint8_t* visible)
    : device_(device), polygons_(polygons), first_(first), end_(end), camera_(cameraPosition), visible_(visible)
{}

void PolygonFogScene::drawBasePass(float distanceScale, const FogDistancePrograms& programs)
{
    for (int i = first_; i < end_; ++i)
        if (!visible_ || visible_[i])
            demoPolygon(polygons_[i]).drawBasePass(device_, camera_, distanceScale, programs);
}

void PolygonFogScene::drawDistancePass(float distanceScale, const FogDistancePrograms& programs, const Vector3&,
                                       const Vector3&)
{
    // The same range and flags as in the base pass, so both passes cover the same polygons as long
    // as the flags are not changed between them.
    for (int i = first_; i < end_; ++i)
        if (!visible_ || visible_[i])
            demoPolygon(polygons_[i]).drawDistancePass(device_, camera_, distanceScale, programs);
}
