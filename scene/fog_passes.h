// drawFog: the fog pass sequence. The scene is drawn with its distance from the camera in
// destination alpha; then, volume by volume, that alpha becomes the thickness of fog the view ray
// crosses (back faces replace it with their distance, front faces subtract theirs) and weights the
// volume's colour over the scene. The scene comes as a FogScene: the polygons one at a time (the
// old draw path) or their chunks.
#pragma once

#include <cstdint>

#include "framework/grow_array.h"
#include "scene/fog_distance_programs.h"
#include "scene/fog_volume.h"
#include "scene/scene_polygon.h"
#include "scene/view_frustum.h"

class OpenGLRenderDevice;
class SavedAlpha;

// The scene under the fog, in the two passes the fog needs. Both leave blending off and
// use the cull, depth and colour-mask settings they find.
class FogScene {
public:
    virtual ~FogScene() = default;
    // Textured, vertex-coloured surface; destination alpha the distance from the camera for
    // this scale, from the distance texture or the programs.
    virtual void drawBasePass(float distanceScale, const FogDistancePrograms& programs) = 0;
    // Destination alpha alone, the distance for this scale, for a volume within the box
    // [low, high]. Only what lies in the box need be drawn: a volume's passes read the scene's
    // distance only where the surface seen lies inside the volume (in front of it they change
    // nothing, behind it the back faces write their own distance).
    virtual void drawDistancePass(float distanceScale, const FogDistancePrograms& programs, const Vector3& low,
                                  const Vector3& high) = 0;
};

// The steps of the sequence, for an observer that measures them: Begin comes before
// anything is drawn, every other step after it is drawn.
enum class FogStep { Begin, BasePass, SceneDistance, BackFaces, FrontFaces, Colour };

class FogStepObserver {
public:
    virtual ~FogStepObserver() = default;
    // volume: the index of the volume in its list; −1 for Begin, the base pass and the
    // saving of the scene distance (a SceneDistance step before the volumes).
    virtual void stepDrawn(FogStep step, int volume) = 0;
};

// How the passes may save work for the same picture.
struct FogView {
    Vector3 cameraPosition;
    // With a frustum, a volume whose box lies outside it is skipped, and a volume's redraw
    // of the scene distance is cut to the rectangle of the viewport its surface can cover (a
    // sphere's outline, a box's image beyond the near plane), and left out where alpha still
    // holds that distance. Without one, every pass covers every pixel.
    const ViewFrustum* frustum = nullptr;
    // The viewport (GL_VIEWPORT) the frustum's rectangles are counted in.
    int viewportX = 0;
    int viewportY = 0;
    int viewportWidth = 0;
    int viewportHeight = 0;
    // Volumes from arrays with generated coordinates instead of immediate mode.
    bool volumeArrays = false;
    // Where the distance comes from in every pass: the distance texture by default.
    FogDistancePrograms distancePrograms;
    // When given and the distance comes from the texture, the scene distance of the first
    // volume's scale is saved once and restored from the copy instead of redrawing the scene;
    // with the programs the redraw costs less.
    SavedAlpha* savedAlpha = nullptr;
    // Destination alpha is a float target's: the saved copy keeps its precision.
    bool floatAlpha = false;
    FogStepObserver* observer = nullptr;
};

// Starts a frame for drawFog: every channel and the depth buffer writable, no scissor, the
// buffers cleared (the colour too when asked), the depth test on with LEQUAL and back faces
// culled. The matrices are the caller's.
void prepareFogFrame(OpenGLRenderDevice& device, bool clearColour = true);

// Draws the scene under volumes [firstVolume, endVolume) (limited to the list). Expects the
// depth test on with LEQUAL, back faces culled and every channel and the depth buffer
// writable; leaves back faces culled, the scissor test off and depth writes off, for the
// transparent objects that follow.
void drawFog(OpenGLRenderDevice& device, FogScene& scene, const GrowArray<FogVolume*>& volumes, int firstVolume,
             int endVolume, const FogView& view);

// The same over polygons [firstPolygon, endPolygon) — DemoPolygons, as the level reader makes
// them with createDemoPolygon — drawn one at a time, with every pass over every pixel. With
// visible, a polygon whose flag is 0 is skipped in every pass: it is outside the view and
// would draw no pixel.
void drawFog(OpenGLRenderDevice& device, const GrowArray<ScenePolygon*>& polygons, int firstPolygon, int endPolygon,
             const GrowArray<FogVolume*>& volumes, int firstVolume, int endVolume, const Vector3& cameraPosition,
             const uint8_t* visible = nullptr);
