// The demo application: init, load, unload, exit and the frame of the timeline. What a frame
// draws at which time is the timeline's (show_timeline.h): the stretch's polygons, fog volumes
// and emitters, the sky box and waves, the flashes, the credits and the restart.
#include "demo/scene_demo_app.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/main_frame.h"
#include "batch/picture_checks.h"
#include "demo/draw_path_setting.h"
#include "demo/fog_distance_setting.h"
#include "demo/scene_buffers.h"
#include "demo/show_checks.h"
#include "framework/file_problem.h"
#include "opengl/extensions.h"
#include "opengl/opengl_render_device.h"
#include "opengl/text_drawing.h"
#include "platform/heap_policy.h"
#include "platform/system.h"
#include "scene/demo_polygon.h"
#include "scene/fog_box.h"
#include "scene/fog_passes.h"
#include "scene/fog_sphere.h"
#include "scene/gradient_noise.h"
#include "scene/polygon_fog_scene.h"
#include "scene/t3d_reader.h"
#include "scene/view_frustum.h"
#include "scene/wave_surface.h"
#include "sound/sound_decoder.h"
#include "sound/sound_system.h"

namespace {

const char PATH_FILE[] = "Path.pth";
const char LEVEL_FILE[] = "ZivoVeve.t3d";
const char SKY_FILE[] = "Sky.t3d";

}  // namespace

const char* const SceneDemoApp::CREDITS_TEXT = "Progamming: Quorl\n\nMusic: Quorl Audio Lab -\n       Ember and Azure";

namespace {

const int FRAME_HEAP_PAD = 8 << 20;  // bytes of free heap kept at its top between frames

struct SurfaceTexture {
    const char* material;  // as the level files name it
    const char* file;
};

// Material order matters: an unknown name falls back to the first entry.
const SurfaceTexture SURFACES[5] = {
    {"Dirt_su", "../Textures/Dirt_su.dds"},     {"Dirt2a", "../Textures/Dirt2a.dds"},
    {"Lava-Dirt", "../Textures/Lava-Dirt.dds"}, {"WLAVA", "../Textures/lava.dds"},
    {"CasWAL", "../Textures/CasWAL.dds"},
};

// Textures are created in this order (after the distance texture, handle 0).
const int SURFACE_LOAD_ORDER[5] = {1, 0, 2, 3, 4};  // Dirt2a, Dirt_su, Lava-Dirt, lava, CasWAL

struct EmitterSetting {
    Vector3 position;
    Vector3 gravity;
    float rate, speed, speedVariation, size, sizeVariation, life;
    int ramp;
};

// In the order of timeline::EmitterName.
const EmitterSetting EMITTERS[timeline::EMITTER_COUNT] = {
    {{-1220, 400, 1140}, {0, -10, 0}, 20, 500, 500, 200, 50, 1.3f, 0},  // the big fire, after 20 s
    {{1920, 640, 160}, {0, -10, 0}, 30, 150, 20, 30, 10, 2, 0},
    {{780, 930, -60}, {0, -10, 0}, 30, 150, 20, 30, 10, 2, 0},
    {{3930, 420, -325}, {0, -10, 0}, 30, 100, 20, 15, 8, 1, 0},
    {{1912, 450, 897}, {-100, -10, 0}, 20, 150, 20, 20, 5, 2, 2},  // the vent's smoke
    {{-2880, 770, -190}, {0, -10, 0}, 30, 150, 20, 20, 10, 1, 0},
    {{-2880, 770, 190}, {0, -10, 0}, 30, 150, 20, 20, 10, 1, 0},
    {{-2000, 3200, 0}, {0, -100, -40}, 50, 350, 20, 40, 20, 7, 2},  // the sky scene's plume
};

// The sky box: vertices are 6144 times their cube-map coordinates.
const float SKY_STRIP_A[8][3] = {{-1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}, {-1, 1, 1},
                                 {1, -1, 1},   {1, 1, 1},   {1, -1, -1}, {1, 1, -1}};
const float SKY_STRIP_B[8][3] = {{-1, -1, 1}, {1, -1, 1}, {-1, -1, -1}, {1, -1, -1},
                                 {-1, 1, -1}, {1, 1, -1}, {-1, 1, 1},   {1, 1, 1}};
const float SKY_BOX_SCALE = 6144.0f;

void drawSkyStrip(const GLEntryPoints& gl, const float (*strip)[3])
{
    gl.glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 8; ++i) {
        gl.glTexCoord3fv(strip[i]);
        gl.glVertex3f(strip[i][0] * SKY_BOX_SCALE, strip[i][1] * SKY_BOX_SCALE, strip[i][2] * SKY_BOX_SCALE);
    }
    gl.glEnd();
}

// Both strips as one array for drawing from client memory: position, then the coordinate.
struct SkyVertices {
    float v[16][6];
    SkyVertices()
    {
        for (int i = 0; i < 16; ++i) {
            const float* c = i < 8 ? SKY_STRIP_A[i] : SKY_STRIP_B[i - 8];
            for (int k = 0; k < 3; ++k) {
                v[i][k] = c[k] * SKY_BOX_SCALE;
                v[i][3 + k] = c[k];
            }
        }
    }
};
const SkyVertices SKY_VERTICES;

}  // namespace

SceneDemoApp::SceneDemoApp() = default;

SceneDemoApp::~SceneDemoApp() = default;

PixelFormatRequest SceneDemoApp::getPixelFormat()
{
    // Destination alpha is needed: the fog passes keep distances in it.
    return {8, 8, 8, 8, 24, 0};
}

// --- process start and end ---

bool SceneDemoApp::init()
{
    BatchApp::init();                                    // before the sound: the batch modes settle this run's options
    platform::keepHeapTopBetweenFrames(FRAME_HEAP_PAD);  // the driver's binned triangles
    // For comparisons: the same pictures drawing every polygon of the phase.
    const char* drawAll = std::getenv("FOGDEMO_DRAW_ALL_POLYGONS");
    cullOutsideView = !(drawAll && *drawAll && *drawAll != '0');
    GradientNoise::init();  // the first use of the random generator
    projection = showProjection();
    createFogVolumes();
    createParticleSystems();
    if (!cameraPath.load(PATH_FILE))
        reportContentError(startErrors_, PATH_FILE, cameraPath.error());
    cameraPath.clamp = true;
    sound = new SoundSystem(!options.noSound);
    sound->setVolume(soundVolume);
    // A run without sound needs no music, unless it exports it (--no-sound there only keeps
    // the device closed, as every export does).
    if ((!options.noSound || options.exporting()) && musicFileReadable())
        musicId = sound->addSound(MUSIC_FILE, 0);
    return true;
}

bool SceneDemoApp::musicFileReadable()
{
    // Opening reads the headers only; the sound system decodes the file when it has a device
    // (and the export when it needs the music).
    SoundDecoder music;
    if (music.open(MUSIC_FILE))
        return true;
    const char* problem = fileProblem(MUSIC_FILE);
    const char* decoderError = music.error();
    std::string reason = problem ? problem : decoderError && *decoderError ? decoderError : "rejected";
    if (options.exporting())
        reason += " (an export writes the show's music with its frames)";
    reportContentError(startErrors_, MUSIC_FILE, reason.c_str());
    return false;
}

void SceneDemoApp::reportContentError(std::vector<std::string>& list, const std::string& file, const char* reason)
{
    const std::string line = "cannot load " + file + ": " + (reason && *reason ? reason : "rejected");
    std::fprintf(stderr, "fogdemo: %s\n", line.c_str());
    list.push_back(line);
}

void SceneDemoApp::adviseOnContentErrors() const
{
    const size_t count = startErrors_.size() + loadErrors_.size();
    std::fprintf(stderr,
                 "fogdemo: %zu content file%s missing or rejected (read from %s and ../Textures beside it); rebuild "
                 "the content, or give --data the folder that holds it\n",
                 count, count == 1 ? "" : "s", platform::workingDirectory().c_str());
}

void SceneDemoApp::showContentErrorsInConsole()
{
    consoleNotesPending_ = false;
    MainFrame* frame = dynamic_cast<MainFrame*>(m_pMainWnd);
    ConsoleWindow* console = frame ? frame->console() : nullptr;
    if (!console)
        return;
    for (const std::vector<std::string>* list : {&startErrors_, &loadErrors_})
        for (const std::string& line : *list)
            console->appendLine(line.c_str());
}

void SceneDemoApp::createFogVolumes()
{
    // In the order of timeline::FogVolumeName: the red dome, the lava haze, the light column,
    // the sky sphere.
    fogVolumes.add(new FogSphere(Vector4(1, 0.2f, 0, 1), 12000, Vector3(-1500, 0, 1500), 2000));
    fogVolumes.add(new FogBox(Vector4(1, 0.2f, 0, 1), 12000, Vector3(-4000, -128, -4000), Vector3(4000, 400, 4000)));
    fogVolumes.add(new FogBox(Vector4(1, 1, 1, 1), 12000, Vector3(-3700, 1000, -256), Vector3(-3300, 4000, 256)));
    fogVolumes.add(new FogSphere(Vector4(0.5f, 1, 1, 1), 5000, Vector3(-2000, 3800, 0), 1000));
}

void SceneDemoApp::createParticleSystems()
{
    for (const EmitterSetting& s : EMITTERS) {
        ParticleEmitter* e = new ParticleEmitter(0, 0, 0);
        e->position = s.position;
        e->gravity = s.gravity;
        e->rate = s.rate;
        e->speed = s.speed;
        e->speedVariation = s.speedVariation;
        e->size = s.size;
        e->sizeVariation = s.sizeVariation;
        e->life = s.life;
        e->lifeVariation = 0;
        e->firstSpread = 0.3f;
        e->secondSpread = 0.3f;
        e->velocityRetention = 0.7f;
        if (s.ramp != 0)
            e->setColorRamp(s.ramp);
        particleSystems.add(e);
    }
}

void SceneDemoApp::exit()
{
    delete sound;
    sound = nullptr;
    for (FogVolume* v : fogVolumes)
        delete v;
    fogVolumes.clear();
    for (ParticleEmitter* e : particleSystems)
        delete e;
    particleSystems.clear();
}

// --- rendering context ---

bool SceneDemoApp::requiredExtensionsPresent()
{
    struct Required {
        bool present;
        const char* line;
    } required[] = {
        {ext::has_GL_ARB_texture_env_combine, "GL_ARB_texture_env_combine\n"},
        {ext::has_GL_EXT_texture3D, "GL_EXT_texture3D\n"},
        {ext::has_GL_EXT_texture_edge_clamp, "GL_EXT_texture_edge_clamp\n"},
        {ext::has_GL_EXT_blend_subtract, "GL_EXT_blend_subtract\n"},
    };
    TextString supported, missing;
    for (const Required& r : required)
        (r.present ? supported : missing).append(r.line);
    if (missing.isEmpty())
        return true;
    TextString text = "The following required OpenGL extensions are supported:\n\n" + supported;
    text.append(
        "\nToo bad, these required OpenGL extensions aren't supported by the graphic card and driver "
        "you're using:\n\n");
    text.append(missing);
    text.append("\nThis application will now exit.");
    platform::showMessageBox(text.c_str(), "Missing extensions", platform::MessageIcon::Error);
    std::fprintf(stderr,
                 "fogdemo: the OpenGL driver lacks the extensions named above; run the demo with a driver "
                 "that has them (Mesa's llvmpipe does)\n");
    return false;
}

void SceneDemoApp::loadTextures()
{
    // Each texture that comes back as −1 is named with its reason.
    const auto checked = [this](int texture) {
        if (texture < 0)
            reportContentError(loadErrors_, renderer->loadFailureFile(), renderer->loadFailureReason());
        return texture;
    };
    // A float target keeps the finer distances of 16-bit texels.
    const int fine = sceneSurface().floatColourPlanned() ? TEXTURE_FINE_DISTANCE : 0;
    distanceTexture = renderer->createDistanceTexture(64, TEXTURE_NO_MIPMAPS | fine);
    for (int k : SURFACE_LOAD_ORDER)
        surfaceTextures[k] = checked(renderer->loadTexture(SURFACES[k].file, 0));
    // Sprites and text face the camera: no anisotropic filtering for them.
    particleTexture = checked(renderer->loadTexture("../Textures/Particle.png", TEXTURE_ISOTROPIC));
    skyCubeMap = checked(
        renderer->loadCubeMap("../Textures/CubeMaps/Sky/sky_negx.jpg", "../Textures/CubeMaps/Sky/sky_posx.jpg",
                              "../Textures/CubeMaps/Sky/sky_negy.png", "../Textures/CubeMaps/Sky/sky_posy.jpg",
                              "../Textures/CubeMaps/Sky/sky_negz.jpg", "../Textures/CubeMaps/Sky/sky_posz.jpg"));
    fontTexture = checked(renderer->loadTexture("../Textures/font2.dds", TEXTURE_ISOTROPIC));
}

bool SceneDemoApp::load()
{
    if (!requiredExtensionsPresent())
        return false;
    loadErrors_.clear();
    loadTextures();
    for (int k = 0; k < 5; ++k) {
        Material* m = new Material;
        m->texture = surfaceTextures[k];
        materials.add(SURFACES[k].material, 256, 256, m, 0);
    }
    T3DReader reader;
    if (!reader.load(LEVEL_FILE, polygons, materials, createDemoPolygon, DemoPolygonFilter, Vector3(0, 0, 0)))
        reportContentError(loadErrors_, LEVEL_FILE, reader.error());
    levelPolygonCount = polygons.count;
    if (!reader.load(SKY_FILE, polygons, materials, createDemoPolygon, DemoPolygonFilter, Vector3(-2000, 3500, 0)))
        reportContentError(loadErrors_, SKY_FILE, reader.error());
    drawPath = chooseDrawPath(options);
    chooseDistanceSource();
    // A batch run ends at a content error: no buffers are laid out for it (after a lack of
    // memory they could not be).
    if (drawPath == DrawPath::Batched && !(options.batch() && hasContentErrors()))
        buffers_ = new SceneBuffers(*glDevice(), polygons, levelPolygonCount);
    if (hasContentErrors())
        adviseOnContentErrors();
    consoleNotesPending_ = hasContentErrors();
    if (!BatchApp::load()) {
        unload();  // the window closes without its own unload: a failed load has none
        return false;
    }
    if (sound)
        sound->play(musicId);
    return true;
}

void SceneDemoApp::unload()
{
    delete buffers_;
    buffers_ = nullptr;
    for (ScenePolygon* p : polygons)
        delete p;
    polygons.clear();
    levelPolygonCount = 0;
    materials.clear();
}

void SceneDemoApp::chooseDistanceSource()
{
    distancePrograms = FogDistancePrograms();
    distancePrograms.texture = distanceTexture;
    fogDistance = chooseFogDistance(options);
    if (fogDistance == FogDistance::Texture)
        return;
    distancePrograms = addFogDistancePrograms(*glDevice());
    distancePrograms.texture = distanceTexture;
    if (distancePrograms.made())
        return;
    // Where programs are not there, the texture serves; a run that asked for them is told.
    fogDistance = FogDistance::Texture;
    static bool told = false;
    if (options.hasFogDistance && !told) {
        told = true;
        std::fprintf(stderr,
                     "fogdemo: the OpenGL driver has no usable fragment programs (GL_ARB_fragment_program); the "
                     "fog's distance comes from the 3D distance texture\n");
    }
}

const char* SceneDemoApp::drawPathName() const { return ::drawPathName(drawPath); }

const char* SceneDemoApp::fogDistanceName() const { return ::fogDistanceName(fogDistance); }

const std::vector<PictureCheck>& SceneDemoApp::pictureChecks() const { return showPictureChecks(); }

// --- one frame ---

bool SceneDemoApp::renderFrame()
{
    if (consoleNotesPending_)
        showContentErrorsInConsole();
    const float t = drawnTime();
    restarted_ = false;
    if (sound) {
        StageTimer timer(frameStats, STAGE_MUSIC);
        sound->update(musicId);
    }
    if (!freeFlight) {
        StageTimer timer(frameStats, STAGE_CAMERA);
        const PathNode camera = cameraPath.evaluate(0.5f * t);  // one path node every 2 seconds
        position = camera.position;
        angles = camera.angles;
    }
    startTheFireOnCue(t);

    // Before the credits the colour buffer is not cleared: the scene covers the whole picture.
    OpenGLRenderDevice& device = *glDevice();
    const GLEntryPoints& gl = device.entryPoints();
    prepareFogFrame(device, timeline::clearsColour(t));
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(projection.m);
    modelView = Matrix4::rotation(-angles.x, -angles.y, -angles.z);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadMatrixf(modelView.m);

    if (timeline::drawsScene(t)) {
        if (timeline::drawsSkyBoxAndWaves(t))
            drawSkyBox();  // follows the camera: the translation is not applied yet
        modelView.postTranslate(-position);
        gl.glLoadMatrixf(modelView.m);
        drawScene(t);
    }
    if (timeline::flashes(t))
        drawFlashAndCredits(t);
    return true;
}

void SceneDemoApp::startTheFireOnCue(float t)
{
    ParticleEmitter& fire = *particleSystems[timeline::ERUPTION];
    const float burningRate = EMITTERS[timeline::ERUPTION].rate;
    if (t > timeline::FIRE_STARTS && fire.lastTime < timeline::FIRE_STARTS &&
        timeline::stretchAt(t).emitters.holds(timeline::ERUPTION)) {
        // A frame step across the cue: the fire is idle up to it and burns only after it.
        fire.rate = 0;
        fire.update(timeline::FIRE_STARTS);
    }
    fire.rate = timeline::emitterBurns(timeline::ERUPTION, t) ? burningRate : 0.0f;
}

void SceneDemoApp::drawSkyBox()
{
    OpenGLRenderDevice& device = *glDevice();
    const GLEntryPoints& gl = device.entryPoints();
    device.pendingTexture[0] = skyCubeMap;
    device.pendingColorCombine[0] = COMBINE_REPLACE_TEXTURE;
    device.pendingAlphaCombine[0] = COMBINE_REPLACE_TEXTURE;
    device.applyState();
    if (!buffers_) {
        drawSkyStrip(gl, SKY_STRIP_A);
        drawSkyStrip(gl, SKY_STRIP_B);
        return;
    }
    const GLsizei stride = sizeof SKY_VERTICES.v[0];
    device.bindVertexBuffer(0);
    device.setClientArrays(CLIENT_ARRAY_VERTEX | CLIENT_ARRAY_TEXCOORD0);
    gl.glVertexPointer(3, GL_FLOAT, stride, &SKY_VERTICES.v[0][0]);
    device.setClientActiveUnit(0);
    gl.glTexCoordPointer(3, GL_FLOAT, stride, &SKY_VERTICES.v[0][3]);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 8);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 8, 8);
}

void SceneDemoApp::drawScene(float t)
{
    const timeline::Stretch& stretch = timeline::stretchAt(t);
    const ViewFrustum frustum(projection, modelView);
    {
        StageTimer timer(frameStats, STAGE_SCENE);
        drawFogOver(frustum, stretch);
    }

    // Particles: additive sprites facing the camera, texture × vertex colour.
    OpenGLRenderDevice& device = *glDevice();
    const Vector3 right(modelView[0], modelView[4], modelView[8]);
    const Vector3 up(modelView[1], modelView[5], modelView[9]);
    device.pendingTexture[0] = particleTexture;
    device.pendingColorCombine[0] = COMBINE_MODULATE;
    device.pendingAlphaCombine[0] = COMBINE_REPLACE_PREVIOUS;
    device.requestBlend(GL_ONE, GL_ONE, GL_FUNC_ADD);
    device.applyState();
    for (int i = stretch.emitters.first; i <= stretch.emitters.last; ++i) {
        {
            StageTimer timer(frameStats, STAGE_PARTICLE_UPDATE);
            particleSystems[i]->update(t);
        }
        StageTimer timer(frameStats, STAGE_PARTICLE_DRAW);
        if (buffers_)
            particleSystems[i]->drawArrays(device, right, up, 0);
        else
            particleSystems[i]->draw(device, right, up, 0);
    }
    if (stepObserver)
        stepObserver->particlesDrawn();
    device.setDepthMask(true);

    if (timeline::drawsSkyBoxAndWaves(t)) {
        {
            StageTimer timer(frameStats, STAGE_WAVE_REBUILD);
            WaveSurface::rebuild(t, position);
        }
        StageTimer timer(frameStats, STAGE_WAVE_DRAW);
        if (buffers_)
            buffers_->waves.submit(skyCubeMap, cullOutsideView ? &frustum : nullptr);
        else
            WaveSurface::submit(device, skyCubeMap);
    }
}

void SceneDemoApp::drawFogOver(const ViewFrustum& frustum, const timeline::Stretch& stretch)
{
    const bool sky = stretch.polygons == timeline::PolygonSet::Sky;
    const int firstPolygon = sky ? levelPolygonCount : 0;
    const int endPolygon = sky ? polygons.count : levelPolygonCount;
    const int firstVolume = stretch.volumes.first, endVolume = stretch.volumes.last + 1;
    OpenGLRenderDevice& device = *glDevice();
    FogView view;
    view.cameraPosition = position;
    view.observer = stepObserver;
    view.distancePrograms = distancePrograms;
    view.floatAlpha = sceneSurface().floatColour();
    if (!buffers_) {
        const uint8_t* visible = nullptr;
        if (cullOutsideView && firstPolygon < endPolygon) {
            frustum.markVisible(polygons, firstPolygon, endPolygon, polygonVisible);
            visible = polygonVisible.data;
        }
        PolygonFogScene scene(device, polygons, firstPolygon, endPolygon, position, visible);
        drawFog(device, scene, fogVolumes, firstVolume, endVolume, view);
        return;
    }
    ChunkedScene& scene = sky ? buffers_->sky : buffers_->level;
    view.volumeArrays = true;
    if (cullOutsideView) {
        // The frame's beginning set the viewport over the whole scene surface.
        view.frustum = &frustum;
        view.viewportX = 0;
        view.viewportY = 0;
        view.viewportWidth = sceneSurface().width();
        view.viewportHeight = sceneSurface().height();
        // The alpha copy needs a framebuffer it can copy from.
        if (!sceneSurface().inMultisampledTarget())
            view.savedAlpha = &buffers_->savedAlpha;
    }
    scene.setView(position, cullOutsideView ? &frustum : nullptr);
    drawFog(device, scene, fogVolumes, firstVolume, endVolume, view);
}

void SceneDemoApp::drawFlashAndCredits(float t)
{
    const GLEntryPoints& gl = glDevice()->entryPoints();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glOrtho(0, 1, 1, 0, 1, -1);

    const float g = (1 - std::fabs(t - timeline::flashPeak(t)) / timeline::FLASH_HALF_WIDTH) * timeline::FLASH_GAIN;
    gl.glColor3f(g, g, g);
    if (!timeline::clearsColour(t)) {
        // An additive white flash rising to the first peak, and to just before the second.
        renderer->requestBlend(GL_ONE, GL_ONE, GL_FUNC_ADD);
    }
    renderer->applyState();  // from the second peak: opaque, white fading to black
    gl.glBegin(GL_QUADS);
    gl.glVertex2f(0, 0);
    gl.glVertex2f(1, 0);
    gl.glVertex2f(1, 1);
    gl.glVertex2f(0, 1);
    gl.glEnd();

    if (timeline::showsCredits(t)) {
        applyTextState(*renderer, fontTexture);
        drawText("Credits", 0.15f, 0.2f, 0.1f, 0.1f);
        drawText(CREDITS_TEXT, 0.03f, 0.5f, 0.03f, 0.05f);
        if (t > timeline::END) {
            time = 0;
            restarted_ = true;
            if (sound)
                sound->play(musicId);
            platform::returnFreeHeapMemory();
        }
    }
}

double SceneDemoApp::timelineLength() { return timeline::END; }

void SceneDemoApp::onTimelineChanged(bool jumped)
{
    // The music follows the timeline; particles settle by themselves at the next update, and
    // the flashes depend on the time alone.
    if (!sound)
        return;
    if (jumped)
        sound->seek(musicId, time);
    sound->pause(musicId, paused);
}
