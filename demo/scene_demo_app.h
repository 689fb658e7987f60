// SceneDemoApp: the application class of the program. It builds the scene content (fog
// volumes, particle emitters, camera path, music) once at start, loads the rendering
// resources (textures, materials, level and sky polygons) for every rendering context, and
// draws one frame of the fixed 112-second sequence each time the main loop asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/batch_app.h"
#include "demo/show_timeline.h"
#include "framework/grow_array.h"
#include "scene/camera_path.h"
#include "scene/fog_distance_programs.h"
#include "scene/fog_passes.h"
#include "scene/fog_volume.h"
#include "scene/material_table.h"
#include "scene/particle_emitter.h"
#include "scene/scene_polygon.h"

class SoundSystem;
class ViewFrustum;
struct SceneBuffers;

// Told of every step of the fog passes and of the particles drawn after them (a measuring
// tool's observer).
class ShowStepObserver : public FogStepObserver {
public:
    virtual void particlesDrawn() = 0;
};

class SceneDemoApp : public BatchApp {
public:
    SceneDemoApp();
    ~SceneDemoApp() override;

    PixelFormatRequest getPixelFormat() override;
    bool init() override;
    void exit() override;
    bool load() override;
    void unload() override;
    bool renderFrame() override;
    double timelineLength() override;
    void onTimelineChanged(bool jumped) override;

    static const char* const CREDITS_TEXT;
    // The show's music in the data folder: played with the show, and read by the export.
    static constexpr const char* MUSIC_FILE = "Music.ogg";

    int distanceTexture = -1;
    int surfaceTextures[5] = {-1, -1, -1, -1, -1};
    int particleTexture = -1;
    int skyCubeMap = -1;
    MaterialTable materials;
    GrowArray<ScenePolygon*> polygons;
    int levelPolygonCount = 0;
    GrowArray<uint8_t> polygonVisible;  // per frame: whether a polygon may show
    bool cullOutsideView = true;        // skip polygons outside the view (no pixel changes)
    GrowArray<FogVolume*> fogVolumes;
    GrowArray<ParticleEmitter*> particleSystems;
    CameraPath cameraPath;
    SoundSystem* sound = nullptr;
    int musicId = -1;

    // How the scene reaches GL in this context, and where the fog passes take the distance
    // from (chosen at every load: the texture where the driver has no fragment programs).
    DrawPath drawPath = DrawPath::Batched;
    FogDistance fogDistance = FogDistance::Program;
    FogDistancePrograms distancePrograms;  // made by the load with FogDistance::Program

    // Told of the steps of the frame (a measuring tool's); null in the program.
    ShowStepObserver* stepObserver = nullptr;

    // What the batch modes read of the show. Content files that were missing or rejected are
    // those at start (path, music) and of the last load (textures, level, sky), one line each
    // as standard error showed them. The frame's time is BatchApp's; the restart is the show's
    // own, past the end of the credits.
    bool restartedSequence() const override { return restarted_; }
    const TimelinePhases& phases() const override { return timeline::PHASES; }
    const char* musicFile() const override { return MUSIC_FILE; }
    bool hasContentErrors() const override { return !startErrors_.empty() || !loadErrors_.empty(); }
    const char* drawPathName() const override;
    const char* fogDistanceName() const override;
    const std::vector<PictureCheck>& pictureChecks() const override;

private:
    // One line on standard error naming the file and the reason; kept for the console.
    void reportContentError(std::vector<std::string>& list, const std::string& file, const char* reason);
    // After a load with content errors: what to do, once on standard error.
    void adviseOnContentErrors() const;
    // The content errors, in the console of the window that now shows.
    void showContentErrorsInConsole();
    // Whether the music file opens as a sound (if not, it is reported).
    bool musicFileReadable();
    bool requiredExtensionsPresent();
    void loadTextures();
    void chooseDistanceSource();
    void createFogVolumes();
    void createParticleSystems();
    void drawSkyBox();
    void startTheFireOnCue(float t);
    void drawScene(float t);
    void drawFogOver(const ViewFrustum& frustum, const timeline::Stretch& stretch);
    void drawFlashAndCredits(float t);

    SceneBuffers* buffers_ = nullptr;  // the batched path's buffers, while loaded
    std::vector<std::string> startErrors_;
    std::vector<std::string> loadErrors_;
    bool consoleNotesPending_ = false;
    bool restarted_ = false;  // the frame drawn last started the timeline over
};
