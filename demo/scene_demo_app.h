// SceneDemoApp: the application class of the program. It builds the scene content (fog
// volumes, particle emitters, camera path, music) once at start, loads the rendering
// resources (textures, materials, level and sky polygons) for every rendering context, and
// draws one frame of the fixed 112-second sequence each time the main loop asks.
#pragma once

#include "demo/camera_path.h"
#include "demo/fog_volume.h"
#include "demo/material_table.h"
#include "demo/particle_emitter.h"
#include "demo/scene_polygon.h"
#include <cstdint>
#include <string>
#include <vector>

#include "app/graphics_app.h"
#include "framework/grow_array.h"

class SoundSystem;
class FogStepObserver;
class ViewFrustum;
class BatchModes;
struct BatchedScene;

class SceneDemoApp : public GraphicsApp {
public:
    SceneDemoApp();
    ~SceneDemoApp() override;

    PixelFormatRequest getPixelFormat() override;
    bool init() override;
    void exit() override;
    bool load() override;
    void unload() override;
    bool renderFrame() override;
    void sceneFinished() override;
    void finishFrame() override;
    void uiFinished() override;
    int ExitInstance() override;
    double timelineLength() override;
    void onTimelineChanged(bool jumped) override;
    void onStopSignal(int signal) override;

    // The sequence's length: at a time past it the timeline and the music start over.
    static constexpr float SEQUENCE_END = static_cast<float>(TIMELINE_SECONDS);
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

    // How the scene reaches GL in this context (chosen at every load), and its name for
    // reports: "batched" or "immediate".
    DrawPath drawPath = DrawPath::Batched;
    const char* drawPathName() const;

    // Told of every step of the fog passes (a measuring tool's); null in the program.
    FogStepObserver* fogStepObserver = nullptr;

    // The timeline time of the frame drawn last, and whether that frame started the
    // sequence over (time is 0 again after it).
    float drawnTime = 0;
    bool restartedSequence = false;

    // Content files that were missing or rejected: at start (path, music) and by the last
    // load (textures, level, sky), one line each as standard error showed them.
    bool hasContentErrors() const { return !startErrors_.empty() || !loadErrors_.empty(); }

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
    void createFogVolumes();
    void createParticleSystems();
    void drawSkyBox();
    void drawScene(float t);
    void drawFogOver(const ViewFrustum& frustum, int firstPolygon, int endPolygon, int firstVolume, int endVolume);
    void drawFlashAndCredits(float t);

    BatchModes* batch_ = nullptr;
    BatchedScene* batched_ = nullptr;  // the batched path's buffers, while loaded
    std::vector<std::string> startErrors_;
    std::vector<std::string> loadErrors_;
    bool consoleNotesPending_ = false;
};
