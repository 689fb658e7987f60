// BatchedScene: what the batched draw path keeps in one rendering context — the level's and
// the sky's batches, the wave grid's buffers and the saved alpha of the fog passes. Made once
// the polygons are read, deleted before they are and before the context goes.
#pragma once

#include "demo/saved_alpha.h"
#include "demo/scene_batch.h"
#include "demo/wave_surface.h"

struct BatchedScene {
    // The level is polygons [0, levelCount) of the list, the sky the rest.
    BatchedScene(OpenGLRenderDevice& device, const GrowArray<ScenePolygon*>& polygons, int levelCount)
        : level(device, polygons, 0, levelCount), sky(device, polygons, levelCount, polygons.count), waves(device),
          savedAlpha(device)
    {}

    SceneBatch level;
    SceneBatch sky;
    WaveSurfaceBuffers waves;
    SavedAlpha savedAlpha;
};
