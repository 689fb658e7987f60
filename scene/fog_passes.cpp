// The fog passes. All alpha arithmetic is the frame buffer's own: 8 bits clamped to 0 … 1,
// so a thickness beyond half the distance scale saturates and a subtraction stops at 0 (in a
// float target the distances come saturated from the texture or program and the thickness
// is kept in half floats).
// Before anything is drawn the volumes are planned: which are seen, the pixels each can
// cover, and whether destination alpha must get the scene distance again for it.
#include "scene/fog_passes.h"

#include <algorithm>

#include "opengl/opengl_render_device.h"
#include "scene/demo_polygon.h"
#include "scene/polygon_fog_scene.h"
#include "scene/saved_alpha.h"

namespace {

void clampRange(int count, int& first, int& end)
{
    if (first < 0)
        first = 0;
    if (end > count)
        end = count;
    if (end < first)
        end = first;
}

// --- window rectangles ---

bool intersects(const ScreenRect& a, const ScreenRect& b)
{
    return !a.empty() && !b.empty() && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool containsRect(const ScreenRect& outer, const ScreenRect& inner)
{
    return inner.empty() ||
           (inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
            inner.y + inner.height <= outer.y + outer.height);
}

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b)
{
    ScreenRect r;
    if (!intersects(a, b))
        return r;
    r.x = std::max(a.x, b.x);
    r.y = std::max(a.y, b.y);
    r.width = std::min(a.x + a.width, b.x + b.width) - r.x;
    r.height = std::min(a.y + a.height, b.y + b.height) - r.y;
    return r;
}

ScreenRect unite(const ScreenRect& a, const ScreenRect& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    ScreenRect r;
    r.x = std::min(a.x, b.x);
    r.y = std::min(a.y, b.y);
    r.width = std::max(a.x + a.width, b.x + b.width) - r.x;
    r.height = std::max(a.y + a.height, b.y + b.height) - r.y;
    return r;
}

// --- the plan ---

// What one volume needs before its own passes.
enum class SceneDistance { Holds, Redraw, Restore };

struct VolumePlan {
    bool seen = true;
    ScreenRect rect;  // the pixels its passes can touch
    SceneDistance distance = SceneDistance::Holds;
    ScreenRect sceneRect;  // where the scene distance is put back first
};

// What destination alpha holds between the volumes: the scene distance for `scale` inside
// `clean`, except where the passes of a volume have since written (within `dirty`).
struct AlphaContents {
    float scale;
    ScreenRect clean;
    ScreenRect dirty;
};

const int MAX_PLANNED = 16;  // volumes beyond these are drawn as without a frustum

// A copy of the scene distance pays only while the distance comes from the 3D texture: with
// the programs, drawing the scene's distance again costs about what the copy and its restoring
// cost in fill, and the copy makes the driver finish everything drawn so far before it can go
// on (with it the cavern's p95 at 2 llvmpipe threads was 12–18 % higher).
bool restoresFromCopy(const FogView& view) { return view.savedAlpha && !view.distancePrograms.made(); }

// Decides, volume by volume, what the passes will need; returns the pixels whose scene
// distance is worth saving after the base pass (empty when nothing will be restored).
ScreenRect planVolumes(const GrowArray<FogVolume*>& volumes, int first, int end, const FogView& view, VolumePlan* plans)
{
    ScreenRect whole;
    whole.width = view.viewportWidth;
    whole.height = view.viewportHeight;
    const float firstScale = volumes[first]->distanceScale;
    AlphaContents alpha = {firstScale, whole, ScreenRect()};
    ScreenRect saved;
    for (int k = first; k < end; ++k) {
        VolumePlan& plan = plans[k - first];
        const FogVolume& volume = *volumes[k];
        Vector3 low, high;
        volume.bounds(low, high);
        plan.seen = view.frustum->mayShowBox(low, high);
        if (plan.seen)
            plan.rect = volume.screenRect(*view.frustum, view.viewportWidth, view.viewportHeight);
        plan.seen = plan.seen && !plan.rect.empty();
        if (!plan.seen)
            continue;
        // With the same scale only what the volumes before wrote is wrong; otherwise all is.
        const bool sameScale = volume.distanceScale == alpha.scale && containsRect(alpha.clean, plan.rect);
        plan.sceneRect = sameScale ? intersect(plan.rect, alpha.dirty) : plan.rect;
        if (!plan.sceneRect.empty()) {
            if (restoresFromCopy(view) && volume.distanceScale == firstScale) {
                plan.distance = SceneDistance::Restore;
                saved = unite(saved, plan.sceneRect);
                if (!sameScale)
                    alpha = {volume.distanceScale, plan.rect, ScreenRect()};
                else if (containsRect(plan.sceneRect, alpha.dirty))
                    alpha.dirty = ScreenRect();
            } else {
                // The redraw gives the distance only where the scene lies in this volume's
                // box: no later volume can count on it.
                plan.distance = SceneDistance::Redraw;
                alpha = {volume.distanceScale, ScreenRect(), ScreenRect()};
            }
        }
        alpha.dirty = unite(alpha.dirty, plan.rect);
    }
    return saved;
}

// --- drawing ---

class FogSequence {
public:
    FogSequence(OpenGLRenderDevice& device, FogScene& scene, const FogView& view)
        : device_(device), gl_(device.entryPoints()), scene_(scene), view_(view)
    {}

    void observe(FogStep step, int volume)
    {
        if (view_.observer)
            view_.observer->stepDrawn(step, volume);
    }

    void drawSurface(const FogVolume& volume)
    {
        if (!view_.volumeArrays) {
            volume.draw(gl_, view_.cameraPosition);
            return;
        }
        device_.bindVertexBuffer(0);
        device_.setClientArrays(CLIENT_ARRAY_VERTEX);
        volume.drawArrays(gl_);
    }

    // Drawn from arrays, the volume's distance coordinate is generated on unit 0 from its
    // planes; they hold for all its passes, so they are set once, before the first.
    void setDistancePlanes(const FogVolume& volume)
    {
        if (!view_.volumeArrays)
            return;
        float planes[4][4];
        volume.distancePlanes(view_.cameraPosition, planes);
        device_.setActiveUnit(0);
        device_.setTexGenPlanes(planes);
    }

    // A volume's passes, after giving destination alpha the scene distance for its scale
    // where it does not hold it: over the pixels of sceneRect, or everywhere without one.
    void drawVolume(const FogVolume& volume, int index, SceneDistance distance, const ScreenRect* sceneRect)
    {
        device_.setColorMask(false, false, false, true);

        if (distance != SceneDistance::Holds) {
            if (sceneRect)
                device_.setScissor(true, view_.viewportX + sceneRect->x, view_.viewportY + sceneRect->y,
                                   sceneRect->width, sceneRect->height);
            if (distance == SceneDistance::Restore) {
                view_.savedAlpha->restore(*sceneRect);
            } else {
                device_.setCullFace(GL_BACK);
                Vector3 low, high;
                volume.bounds(low, high);
                scene_.drawDistancePass(volume.distanceScale, view_.distancePrograms, low, high);
            }
            device_.setScissor(false, 0, 0, 0, 0);
            observe(FogStep::SceneDistance, index);
        }

        // Back faces in front of the scene: alpha becomes the distance to where the ray
        // leaves the fog or meets the scene, whichever is nearer.
        device_.setCullFace(GL_FRONT);
        setDistancePlanes(volume);
        requestDistanceState(device_, view_.volumeArrays, view_.distancePrograms);
        device_.applyState();
        drawSurface(volume);
        observe(FogStep::BackFaces, index);

        // Visible front faces subtract their distance, leaving the thickness crossed.
        device_.setCullFace(GL_BACK);
        requestDistanceState(device_, view_.volumeArrays, view_.distancePrograms);
        device_.requestBlend(GL_ONE, GL_ONE, GL_FUNC_REVERSE_SUBTRACT_EXT);
        device_.applyState();
        drawSurface(volume);
        observe(FogStep::FrontFaces, index);

        // From inside, the back faces cover every pixel of the fog, in front of the scene
        // or not.
        if (volume.contains(view_.cameraPosition)) {
            device_.setDepthTest(false);
            device_.setCullFace(GL_FRONT);
        } else {
            device_.setCullFace(GL_BACK);
        }

        device_.setColorMask(true, true, true, true);
        device_.requestBlend(GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_FUNC_ADD_EXT);
        device_.applyState();
        gl_.glColor3f(volume.color.x, volume.color.y, volume.color.z);
        drawSurface(volume);
        observe(FogStep::Colour, index);

        device_.setDepthTest(true);
    }

private:
    OpenGLRenderDevice& device_;
    const GLEntryPoints& gl_;
    FogScene& scene_;
    const FogView& view_;
};

}  // namespace

void prepareFogFrame(OpenGLRenderDevice& device, bool clearColour)
{
    device.setDepthMask(true);
    device.setColorMask(true, true, true, true);
    device.setScissor(false, 0, 0, 0, 0);
    device.entryPoints().glClear(clearColour ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    device.setDepthFunc(GL_LEQUAL);
    device.setDepthTest(true);
    device.setFaceCulling(true);
    device.setCullFace(GL_BACK);
}

void drawFog(OpenGLRenderDevice& device, FogScene& scene, const GrowArray<FogVolume*>& volumes, int firstVolume,
             int endVolume, const FogView& view)
{
    clampRange(volumes.count, firstVolume, endVolume);
    FogSequence sequence(device, scene, view);

    // The first volume's distance pass is folded into the base pass. Without volumes the
    // alpha is not used, and any scale will do.
    const float firstScale = firstVolume < endVolume ? volumes[firstVolume]->distanceScale : 1.0f;
    sequence.observe(FogStep::Begin, -1);
    scene.drawBasePass(firstScale, view.distancePrograms);
    sequence.observe(FogStep::BasePass, -1);
    device.setDepthMask(false);
    // The base pass goes to the rasteriser before the volumes' passes are sent: a software
    // rasteriser (llvmpipe) bins a frame on this thread and fills it on its own, so it fills
    // the base pass meanwhile instead of starting only once the whole frame is binned.
    if (firstVolume < endVolume)
        device.entryPoints().glFlush();

    VolumePlan plans[MAX_PLANNED];
    const bool planned = view.frustum && firstVolume < endVolume && endVolume - firstVolume <= MAX_PLANNED;
    if (planned) {
        const ScreenRect saved = planVolumes(volumes, firstVolume, endVolume, view, plans);
        if (!saved.empty()) {
            // Without a copy the scene distance is drawn again instead.
            if (!view.savedAlpha->save(saved, view.viewportX, view.viewportY, view.viewportWidth, view.viewportHeight,
                                       view.floatAlpha))
                for (int k = 0; k < endVolume - firstVolume; ++k)
                    if (plans[k].distance == SceneDistance::Restore)
                        plans[k].distance = SceneDistance::Redraw;
            sequence.observe(FogStep::SceneDistance, -1);
        }
    }

    for (int k = firstVolume; k < endVolume; ++k) {
        if (!planned) {
            // Every further volume redraws the scene distance over every pixel.
            sequence.drawVolume(*volumes[k], k, k == firstVolume ? SceneDistance::Holds : SceneDistance::Redraw,
                                nullptr);
            continue;
        }
        const VolumePlan& plan = plans[k - firstVolume];
        if (plan.seen)
            sequence.drawVolume(*volumes[k], k, plan.distance, &plan.sceneRect);
    }
    device.setCullFace(GL_BACK);
}

void drawFog(OpenGLRenderDevice& device, const GrowArray<ScenePolygon*>& polygons, int firstPolygon, int endPolygon,
             const GrowArray<FogVolume*>& volumes, int firstVolume, int endVolume, const Vector3& cameraPosition,
             const uint8_t* visible)
{
    clampRange(polygons.count, firstPolygon, endPolygon);
    PolygonFogScene scene(device, polygons, firstPolygon, endPolygon, cameraPosition, visible);
    FogView view;
    view.cameraPosition = cameraPosition;
    drawFog(device, scene, volumes, firstVolume, endVolume, view);
}
