// PolygonFogScene: the scene under the fog drawn the old way, one DemoPolygon at a time in
// immediate mode with a state apply for each, skipping the polygons flagged outside the view.
#pragma once

#include <cstdint>

#include "scene/fog_passes.h"

class PolygonFogScene : public FogScene {
public:
    // Polygons [first, end) of the list; visible (may be null) holds a flag per list index.
    PolygonFogScene(OpenGLRenderDevice& device, const GrowArray<ScenePolygon*>& polygons, int first, int end,
                    const Vector3& cameraPosition, const uint8_t* visible);

    void drawBasePass(float distanceScale, const FogDistancePrograms& programs) override;
    // Every polygon, whatever the box.
    void drawDistancePass(float distanceScale, const FogDistancePrograms& programs, const Vector3& low,
                          const Vector3& high) override;

private:
    OpenGLRenderDevice& device_;
    const GrowArray<ScenePolygon*>& polygons_;
    int first_, end_;
    Vector3 camera_;
    const uint8_t* visible_;
};
