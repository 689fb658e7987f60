// What the fog tests that draw for real share: whether the driver has what the fog passes
// need, a plain texture for the polygons, their teardown, and the start of a frame.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "framework/grow_array.h"
#include "framework/vector_math.h"
#include "image/image_data.h"
#include "image/pixel_format.h"
#include "opengl/extensions.h"
#include "opengl/opengl_render_device.h"
#include "scene/fog_passes.h"
#include "scene/fog_volume.h"
#include "scene/scene_polygon.h"
#include "scene/view_frustum.h"

// Whether the driver has the combiners, 3D textures, subtractive blending and multitexturing
// the fog passes draw with (once loadExtensions() has run).
inline bool fogPassesSupported()
{
    return ext::has_GL_ARB_texture_env_combine && ext::has_GL_EXT_texture3D && ext::has_GL_EXT_blend_subtract &&
           ext::has_GL_ARB_multitexture;
}

// A 4 × 4 texture of one colour (RGB, 0 … 255): its index, −1 on failure.
inline int plainTexture(OpenGLRenderDevice& device, uint8_t r, uint8_t g, uint8_t b)
{
    uint8_t* texels = new uint8_t[4 * 4 * 3];
    for (int i = 0; i < 16; ++i) {
        texels[3 * i] = r;
        texels[3 * i + 1] = g;
        texels[3 * i + 2] = b;
    }
    ImageData* image = new ImageData;
    image->setPixels(texels, 4, 4, PIXEL_RGB8, true, false);
    return device.createTexture(image, 0);
}

// The polygons and fog volumes a fixture made, deleted.
inline void deleteFogScene(GrowArray<ScenePolygon*>& polygons, GrowArray<FogVolume*>& volumes)
{
    for (ScenePolygon* p : polygons)
        delete p;
    for (FogVolume* v : volumes)
        delete v;
}

// The start of a frame as the demo begins one before the fog passes: everything writable and
// cleared to black, the depth test with LEQUAL, back faces culled, the show's projection and a
// view looking along +z from the camera. Returns the view.
inline Matrix4 beginFogFrame(OpenGLRenderDevice& device, const Vector3& camera)
{
    glClearColor(0, 0, 0, 0);
    prepareFogFrame(device);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(showProjection().m);
    Matrix4 view = Matrix4::rotation(0, 0, 0);
    view.postTranslate(-camera);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.m);
    return view;
}
