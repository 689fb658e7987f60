// The fog passes. All alpha arithmetic is the frame buffer's own: 8 bits clamped to 0 … 1,
// so a thickness beyond half the distance scale saturates and a subtraction stops at 0.
#include "demo/fog_passes.h"

#include "demo/demo_polygon.h"
#include "opengl/extensions.h"
#include "opengl/render_device.h"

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

const DemoPolygon& demoPolygon(const ScenePolygon* p) { return *static_cast<const DemoPolygon*>(p); }

void requestDistanceTexture(RenderDevice& device)
{
    device.pendingTexture[0] = DISTANCE_TEXTURE;
    device.pendingColorCombine[0] = COMBINE_REPLACE_TEXTURE;
    device.pendingAlphaCombine[0] = COMBINE_REPLACE_TEXTURE;
}

void requestBlend(RenderDevice& device, unsigned source, unsigned destination, unsigned equation)
{
    device.pendingBlendEnabled = true;
    device.pendingBlendSrc = source;
    device.pendingBlendDst = destination;
    device.pendingBlendEquation = equation;
}

}  // namespace

void drawFog(RenderDevice& device, const GrowArray<ScenePolygon*>& polygons, int firstPolygon, int endPolygon,
             const GrowArray<FogVolume*>& volumes, int firstVolume, int endVolume, const Vector3& cameraPosition,
             const uint8_t* visible)
{
    clampRange(polygons.count, firstPolygon, endPolygon);
    clampRange(volumes.count, firstVolume, endVolume);

    // The first volume's distance pass is folded into the base pass. Without volumes the
    // alpha is not used, and any scale will do.
    const float firstScale = firstVolume < endVolume ? volumes[firstVolume]->distanceScale : 1.0f;
    for (int i = firstPolygon; i < endPolygon; ++i)
        if (!visible || visible[i])
            demoPolygon(polygons[i]).drawBasePass(device, cameraPosition, firstScale);

    glDepthMask(GL_FALSE);
    for (int k = firstVolume; k < endVolume; ++k) {
        const FogVolume& volume = *volumes[k];
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);

        // Destination alpha again holds the scene distance, now for this volume's scale.
        if (k != firstVolume) {
            glCullFace(GL_BACK);
            for (int i = firstPolygon; i < endPolygon; ++i)
                if (!visible || visible[i])
                    demoPolygon(polygons[i]).drawDistancePass(device, cameraPosition, volume.distanceScale);
        }

        // Back faces in front of the scene: alpha becomes the distance to where the ray
        // leaves the fog or meets the scene, whichever is nearer.
        glCullFace(GL_FRONT);
        requestDistanceTexture(device);
        device.applyState();
        volume.draw(cameraPosition);

        // Visible front faces subtract their distance, leaving the thickness crossed.
        glCullFace(GL_BACK);
        requestDistanceTexture(device);
        requestBlend(device, GL_ONE, GL_ONE, GL_FUNC_REVERSE_SUBTRACT_EXT);
        device.applyState();
        volume.draw(cameraPosition);

        // From inside, the back faces cover every pixel of the fog, in front of the scene
        // or not.
        if (volume.contains(cameraPosition)) {
            glDisable(GL_DEPTH_TEST);
            glCullFace(GL_FRONT);
        } else {
            glCullFace(GL_BACK);
        }

        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        requestBlend(device, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_FUNC_ADD_EXT);
        device.applyState();
        glColor3f(volume.color.x, volume.color.y, volume.color.z);
        volume.draw(cameraPosition);

        glEnable(GL_DEPTH_TEST);
    }
    glCullFace(GL_BACK);
}
