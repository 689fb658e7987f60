// The demo polygon's base and distance passes in immediate mode.
#include "scene/demo_polygon.h"

#include "opengl/opengl_render_device.h"
#include "scene/material_table.h"

// Draws single polygons as triangle fans, and supplies the render state and lighting that the
// chunked drawing uses too. The two state functions fill in the device's pending fields, choosing
// between fragment programs and texture combiners by programs.made(). applyBasePassState() also
// applies them, while after requestDistanceState() the caller must call applyState() before
// drawing. Colours and distance coordinates are computed for each corner on every draw.
DemoPolygon::~DemoPolygon() = default;

ScenePolygon* DemoPolygon::create(uint32_t count) const { return makePolygon<DemoPolygon>(count); }

ScenePolygon* createDemoPolygon(uint32_t vertexCount) { return makePolygon<DemoPolygon>(vertexCount); }

Vector3 demoVertexColor(const Vector3& p)
{
    // The grey starts from black at the boundary: y = 3150 gives 0.5 and y = 3200 gives 1.
    if (p.y > 3100.0f) {
        const float g = (p.y - 3100.0f) * 0.01f;
        return {g, g, g};
    }
    // Falls from 1.1 at y = 0 to 0 at y = 1100 and is negative above that.
    const float red = 1.1f - 0.001f * p.y;
    if (p.x < -2700.0f) {
        // Both factors are negative, so d grows with the distance past the boundary: x = −2710
        // gives 0.3, added to all three components.
        const float d = (p.x + 2700.0f) * -0.03f;
        return {red + d, d, d};
    }
    return {red, 0, 0};
}

VertexLighting lightingOf(const Material* material)
{
    // A material without lighting of its own is treated like a missing material.
    return material && material->lighting ? material->lighting : demoVertexColor;
}

void applyBasePassState(RenderDevice& device, int texture, bool generatedDistance, const FogDistancePrograms& programs)
{
    device.pendingTexture[0] = texture;
    if (programs.made()) {
        // A negative handle means untextured, which has a program of its own.
        device.pendingFragmentShader = texture >= 0 ? programs.base : programs.untexturedBase;
    } else {
        // Unit 0 makes the surface colour; unit 1 passes it on unchanged and replaces the alpha
        // with that of the distance texture.
        device.pendingColorCombine[0] = COMBINE_MODULATE;
        device.pendingAlphaCombine[0] = COMBINE_REPLACE_PREVIOUS;
        device.pendingTexture[1] = programs.texture;
        device.pendingColorCombine[1] = COMBINE_REPLACE_PREVIOUS;
        device.pendingAlphaCombine[1] = COMBINE_REPLACE_TEXTURE;
    }
    // Requested only for the chunks; drawBasePass() sends unit 1's coordinate with each corner
    // instead.
    if (generatedDistance)
        device.pendingTexGen[1] = TEXGEN_OBJECT_LINEAR;
    device.applyState();
}

void requestDistanceState(RenderDevice& device, bool generatedDistance, const FogDistancePrograms& programs)
{
    if (programs.made()) {
        device.pendingFragmentShader = programs.distance;
    } else {
        device.pendingTexture[0] = programs.texture;
        device.pendingColorCombine[0] = COMBINE_REPLACE_TEXTURE;
        device.pendingAlphaCombine[0] = COMBINE_REPLACE_TEXTURE;
    }
    if (generatedDistance)
        device.pendingTexGen[0] = TEXGEN_OBJECT_LINEAR;
}

void DemoPolygon::drawBasePass(OpenGLRenderDevice& device, const Vector3& cameraPosition, float distanceScale,
                               const FogDistancePrograms& programs) const
{
    applyBasePassState(device, material ? material->texture : -1, false, programs);

    // Without a second unit the surface is still drawn; only the alpha is missing.
    const GLEntryPoints& gl = device.entryPoints();
    const auto multiTexCoord3 = gl.glMultiTexCoord3fvARB;
    const VertexLighting lighting = lightingOf(material);
    gl.glBegin(GL_TRIANGLE_FAN);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const Vector3& p = vertices[i];
        const Vector3 color = lighting(p);
        gl.glColor3f(color.x, color.y, color.z);
        gl.glTexCoord2f(textureS(p), textureT(p));
        if (multiTexCoord3) {
            const Vector3 d = polygonDistanceCoordinate(p, cameraPosition, distanceScale);
            // The call reads three floats from this address, so it relies on x, y and z lying next
            // to each other in Vector3.
            multiTexCoord3(GL_TEXTURE1_ARB, &d.x);
        }
        // glVertex3f emits the corner with the current colour and coordinates, so it has to come
        // last.
        gl.glVertex3f(p.x, p.y, p.z);
    }
    gl.glEnd();
}

void DemoPolygon::drawDistancePass(OpenGLRenderDevice& device, const Vector3& cameraPosition, float distanceScale,
                                   const FogDistancePrograms& programs) const
{
    requestDistanceState(device, false, programs);
    device.applyState();

    const GLEntryPoints& gl = device.entryPoints();
    gl.glBegin(GL_TRIANGLE_FAN);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const Vector3& p = vertices[i];
        // A corner 100 units from the camera along x, at scale 400, gets 0.25 + 0.5 = 0.75 in x
        // and 0.5 in y and z. The scale is a divisor and must not be 0.
        const Vector3 d = polygonDistanceCoordinate(p, cameraPosition, distanceScale);
        gl.glTexCoord3f(d.x, d.y, d.z);
        gl.glVertex3f(p.x, p.y, p.z);
    }
    gl.glEnd();
}
