// ParticleEmitter: a point emitter of camera-facing, additively blended sprites (fire, sparks,
// smoke): steady spawning with randomised direction, speed, size and life, gravity, attractors,
// velocity decay, collision and kill planes, and a 12-entry colour ramp by remaining life.
// The randomness is the C library's rand(), so a run is the same every time.
#pragma once

#include <cstdint>

#include "framework/grow_array.h"
#include "framework/vector_math.h"

class OpenGLRenderDevice;

struct Particle {
    Vector3 position;
    Vector3 velocity;  // units per second
    float size;        // half-width of the sprite and collision radius
    float life;        // seconds left
    float initialLife;
};

// One corner of a particle's quad as the arrays draw it.
struct ParticleVertex {
    float position[3];
    float texture[2];
    float color[4];
};

struct Attractor {
    Vector3 position;
    float strength;
    float linearFalloff;
    float quadraticFalloff;
};

class ParticleEmitter {
public:
    static const int RAMP_SIZE = 12;
    // The longest step of the simulation: longer frames are simulated in equal substeps,
    // so a time gives the same particles whatever the frame step.
    static constexpr float MAX_SUBSTEP = 1.0f / 60.0f;

    GrowArray<Particle> particles;
    Plane* collisionPlanes;
    Plane* killPlanes;
    Attractor* attractors;
    int collisionPlaneCount;
    int killPlaneCount;
    int attractorCount;
    Vector3 gravity{0, 0, 0};
    float lastTime = 0;
    float spawnRemainder = 0;
    Vector4 colorRamp[RAMP_SIZE];  // entry 0 at death … entry 11 at birth
    Vector3 position{0, 0, 0};
    Vector3 direction{0, 1, 0};
    Vector3 firstSideAxis{0, 0, 1};   // scattered by the second spread
    Vector3 secondSideAxis{1, 0, 0};  // scattered by the first spread
    float rate = 10;                  // particles per second
    float firstSpread = 0.3f;
    float secondSpread = 0.3f;
    float speed = 100;
    float speedVariation = 25;
    float size = 100;
    float sizeVariation = 10;
    float life = 2.5f;
    float lifeVariation = 0.5f;
    float velocityRetention = 0.7f;  // fraction of velocity kept after one second
    bool useColorRamp = true;

    // The arrays are allocated for the owner to fill.
    ParticleEmitter(int attractorCount, int killPlaneCount, int collisionPlaneCount);
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;
    ~ParticleEmitter();

    // 0 fire, 1 blue to cyan to white, 2 smoke, 3 rainbow; other types change nothing.
    void setColorRamp(int type);

    // Advances to the absolute time in seconds, in substeps of at most MAX_SUBSTEP. A jump
    // back (the timeline starting over, a seek) or forward by more than a particle's
    // longest life settles the system as if it had run from 0 to that time: only the last
    // longest life before it is simulated, since nothing older is still alive.
    void update(float time);

    // The longest life a particle of this system is born with.
    float longestLife() const;

    // The colour of a particle with this much of its initial life left.
    Vector4 rampColor(float life, float initialLife) const;

    // Emits every particle as a quad facing the camera; right and up are the camera's world
    // axes, texture coordinates go to the given unit. The caller sets texture and blending.
    void draw(OpenGLRenderDevice& device, const Vector3& right, const Vector3& up, int textureUnit) const;
    // The same quads from client arrays: one array per emitter, filled each frame and grown
    // only with the particle list.
    void drawArrays(OpenGLRenderDevice& device, const Vector3& right, const Vector3& up, int textureUnit);

    // R() of the spawner: uniform in −1 … 1 from rand().
    static float random();

private:
    void spawn(int n);
    // One substep: spawn, then age and move every particle by dt.
    void step(float dt, int births);
    GrowArray<ParticleVertex> quadVertices_;  // drawArrays' corners, reused
    Vector3 acceleration(const Vector3& at) const;
};
