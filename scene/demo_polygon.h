// DemoPolygon: the polygon class the demo reads its levels into, with its two draw passes as single
// immediate-mode triangle fans (the old draw path; the chunks of chunked_scene.h draw the same) —
// the base pass (textured, vertex-coloured surface with the distance from the camera in destination
// alpha) and the distance pass (that alpha alone, for another distance scale).
#pragma once

#include "scene/fog_distance_programs.h"
#include "scene/scene_polygon.h"

class OpenGLRenderDevice;
class RenderDevice;

class DemoPolygon : public ScenePolygon {
public:
    explicit DemoPolygon(uint32_t vertexCount) : ScenePolygon(vertexCount) {}
    ~DemoPolygon() override;

    ScenePolygon* create(uint32_t vertexCount) const override;

    // Unit 0: the material's texture × vertex colour, alpha 1; unit 1: the distance into
    // alpha (applyBasePassState). Blending off.
    void drawBasePass(OpenGLRenderDevice& device, const Vector3& cameraPosition, float distanceScale,
                      const FogDistancePrograms& programs) const;
    // The distance in colour and alpha (requestDistanceState). Blending off.
    void drawDistancePass(OpenGLRenderDevice& device, const Vector3& cameraPosition, float distanceScale,
                          const FogDistancePrograms& programs) const;
};

// The base pass's state for a surface with this texture, applied: unit 0 the texture × vertex
// colour with alpha 1, and the distance into alpha — from the distance texture on unit 1, or
// computed by the base program from unit 1's coordinate when there are programs —, its
// coordinate generated from object planes when asked; blending off.
void applyBasePassState(RenderDevice& device, int texture, bool generatedDistance, const FogDistancePrograms& programs);
// Requests, without applying, the distance in colour and alpha from unit 0's coordinate (the
// distance texture, or the distance program when there are programs), the coordinate generated
// from object planes when asked: the state of the distance pass and of the fog volumes'
// distance passes.
void requestDistanceState(RenderDevice& device, bool generatedDistance, const FogDistancePrograms& programs);

// The level reader's factory for DemoPolygons.
ScenePolygon* createDemoPolygon(uint32_t vertexCount);

// The fixed lighting of the demo's surfaces: red in the level, fading with height and
// turning white beyond x = −2700; grey in the sky above y = 3100. Components above 1 are
// left for OpenGL to clamp.
Vector3 demoVertexColor(const Vector3& p);
// How the corners of a polygon with this material (may be null) are lit: its lighting, else
// the demo's.
using VertexLighting = Vector3 (*)(const Vector3& position);
VertexLighting lightingOf(const Material* material);

// The 3D distance-texture coordinate of p: its offset from the camera over the distance
// scale, centred in the texture. Sampled, it gives about min(1, 2·|p − camera| / scale).
inline Vector3 polygonDistanceCoordinate(const Vector3& p, const Vector3& cameraPosition, float distanceScale)
{
    return (p - cameraPosition) / distanceScale + Vector3(0.5f, 0.5f, 0.5f);
}
