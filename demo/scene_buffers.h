// SceneBuffers: what the batched draw path keeps in one rendering context — the level's and
// the sky's chunked scenes, the wave grid's buffers and the saved alpha of the fog passes. Made once
// the polygons are read, deleted before they are and before the context goes.
#pragma once

#include "scene/chunked_scene.h"
#include "scene/saved_alpha.h"
#include "scene/wave_surface.h"

struct SceneBuffers {
    // The level is polygons [0, levelCount) of the list, the sky the rest.
    SceneBuffers(OpenGLRenderDevice& device, const GrowArray<ScenePolygon*>& polygons, int levelCount)
        : level(device, polygons, 0, levelCount), sky(device, polygons, levelCount, polygons.count), waves(device),
          savedAlpha(device)
    {}

    ChunkedScene level;
    ChunkedScene sky;
    WaveSurfaceBuffers waves;
    SavedAlpha savedAlpha;
};
