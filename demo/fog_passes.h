// drawFog: the fog pass sequence. The scene is drawn with its distance from the camera in
// destination alpha; then, volume by volume, that alpha becomes the thickness of fog the view
// ray crosses (back faces replace it with their distance, front faces subtract theirs) and
// weights the volume's colour over the scene. Relies on DemoPolygon, FogVolume and the
// render device's state cache.
#pragma once

#include <cstdint>

#include "demo/fog_volume.h"
#include "demo/scene_polygon.h"
#include "framework/grow_array.h"

class RenderDevice;

// Draws polygons [firstPolygon, endPolygon) — DemoPolygons, as the level reader makes them
// with createDemoPolygon — under volumes [firstVolume, endVolume); ranges are limited to the
// lists. Expects the depth test on with LEQUAL, back faces culled and every channel and the
// depth buffer writable; leaves back faces culled and depth writes off, for the transparent
// objects that follow. With visible, a polygon whose flag is 0 is skipped in every pass: it
// is outside the view and would draw no pixel.
void drawFog(RenderDevice& device, const GrowArray<ScenePolygon*>& polygons, int firstPolygon, int endPolygon,
             const GrowArray<FogVolume*>& volumes, int firstVolume, int endVolume, const Vector3& cameraPosition,
             const uint8_t* visible = nullptr);
