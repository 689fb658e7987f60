// ParticleEmitter without GL: spawn cadence and the order of the random draws, the random
// range, removal by swapping with the last particle, retention, gravity and attractors,
// collision and kill planes, the colour ramps, substeps that make the frame step not matter,
// and jumps of the timeline (back to the start, forward past a lifetime).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "scene/particle_emitter.h"

namespace {

// An emitter whose particles live long and keep their velocity, so only what a test sets
// changes them.
struct QuietEmitter : ParticleEmitter {
    explicit QuietEmitter(int attractors = 0, int kill = 0, int collision = 0)
        : ParticleEmitter(attractors, kill, collision)
    {
        life = 1000;
        lifeVariation = 0;
        velocityRetention = 1;
    }
    void put(const Vector3& at, const Vector3& velocity, float lifeLeft, float sizeTag = 1)
    {
        particles.add(Particle{at, velocity, sizeTag, lifeLeft, lifeLeft});
    }
};

float signedSquare(float r) { return r * std::fabs(r); }

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(ParticleEmitter, ConstructionDefaults)
{
    ParticleEmitter e(1, 2, 3);
    EXPECT_EQ(e.attractorCount, 1);
    EXPECT_EQ(e.killPlaneCount, 2);
    EXPECT_EQ(e.collisionPlaneCount, 3);
    EXPECT_EQ(e.particles.count, 0);
    EXPECT_EQ(e.direction, Vector3(0, 1, 0));
    EXPECT_EQ(e.firstSideAxis, Vector3(0, 0, 1));
    EXPECT_EQ(e.secondSideAxis, Vector3(1, 0, 0));
    EXPECT_EQ(e.rate, 10.0f);
    EXPECT_EQ(e.speed, 100.0f);
    EXPECT_EQ(e.speedVariation, 25.0f);
    EXPECT_EQ(e.size, 100.0f);
    EXPECT_EQ(e.life, 2.5f);
    EXPECT_EQ(e.velocityRetention, 0.7f);
    EXPECT_TRUE(e.useColorRamp);
    EXPECT_EQ(e.colorRamp[11].z, 1.0f);  // ramp type 0: born blue
}

TEST(ParticleEmitter, SpawnCadenceCarriesTheRemainder)
{
    // Steps of 1/16 s keep the float arithmetic exact, so every count is the rule's own.
    struct Case {
        float rate;
        std::vector<int> spawned;  // per update
    } cases[] = {
        {16, {1, 1, 1, 1, 1, 1}},
        {8, {0, 1, 0, 1, 0, 1}},
        {24, {1, 2, 1, 2, 1, 2}},
        {0, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        QuietEmitter e;
        e.rate = c.rate;
        int before = 0;
        for (size_t k = 0; k < c.spawned.size(); ++k) {
            e.update(0.0625f * static_cast<float>(k + 1));
            EXPECT_EQ(e.particles.count - before, c.spawned[k]) << "rate " << c.rate << " update " << k;
            before = e.particles.count;
        }
    }

    // The demo's own steps: rate 20 at 0.05 s is one a frame, give or take the rounding of
    // the remainder, and nothing is lost over time.
    QuietEmitter e;
    e.rate = 20;
    for (int k = 1; k <= 200; ++k)
        e.update(0.05f * static_cast<float>(k));
    EXPECT_NEAR(e.particles.count, 200, 1);
}

TEST(ParticleEmitter, RandomValuesSpanMinusOneToOne)
{
    std::srand(7);
    float lo = 1, hi = -1, sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const float r = ParticleEmitter::random();
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 1.0f);
        lo = std::fmin(lo, r);
        hi = std::fmax(hi, r);
        sum += r;
    }
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_NEAR(sum / n, 0.0f, 0.03f);
}

TEST(ParticleEmitter, SpawnDrawsFiveRandomValuesInOrder)
{
    QuietEmitter e;
    const float h = 1.0f / 64;  // one substep
    e.rate = 64;
    e.position = Vector3(5, 6, 7);
    e.firstSpread = 0.3f;
    e.secondSpread = 0.5f;
    e.speed = 200;
    e.speedVariation = 50;
    e.size = 30;
    e.sizeVariation = 10;
    e.life = 4;
    e.lifeVariation = 2;

    std::srand(12345);
    float r[5];
    for (float& v : r)
        v = ParticleEmitter::random();
    std::srand(12345);
    e.update(h);  // one particle, then one substep of flight

    ASSERT_EQ(e.particles.count, 1);
    const Particle& p = e.particles[0];
    // a and b scatter along the second and first side axes, c the speed, e the size, g the life.
    Vector3 d = Vector3(0, 1, 0) + Vector3(0, 0, 1) * (signedSquare(r[1]) * 0.5f) +
                Vector3(1, 0, 0) * (signedSquare(r[0]) * 0.3f);
    d = d / d.length();
    const Vector3 velocity = d * (signedSquare(r[2]) * 50 + 200);
    expectNear(p.velocity, velocity, 0.5f);
    expectNear(p.position, Vector3(5, 6, 7) + velocity * h, 0.01f);
    EXPECT_FLOAT_EQ(p.size, signedSquare(r[3]) * 10 + 30);
    EXPECT_FLOAT_EQ(p.initialLife, signedSquare(r[4]) * 2 + 4);
    EXPECT_FLOAT_EQ(p.life, p.initialLife - h);
}

TEST(ParticleEmitter, DeadParticlesAreReplacedByTheLastOne)
{
    QuietEmitter e;
    e.rate = 0;
    const float lives[] = {0.01f, 5, 5, 0.01f, 5};
    for (int i = 0; i < 5; ++i)
        e.put(Vector3(0, 0, 0), Vector3(0, 0, 0), lives[i], static_cast<float>(i));
    e.update(0.02f);
    // 0 dies and takes 4's place; 3 dies as the last one.
    ASSERT_EQ(e.particles.count, 3);
    EXPECT_EQ(e.particles[0].size, 4.0f);
    EXPECT_EQ(e.particles[1].size, 1.0f);
    EXPECT_EQ(e.particles[2].size, 2.0f);
    EXPECT_FLOAT_EQ(e.particles[1].life, 4.98f);
}

TEST(ParticleEmitter, RetentionGravityAndAttractors)
{
    {
        // One substep: the acceleration is added first, then the whole velocity decays.
        QuietEmitter e;
        e.rate = 0;
        e.velocityRetention = 0.5f;
        e.gravity = Vector3(0, -64, 0);
        e.put(Vector3(0, 0, 0), Vector3(64, 0, 0), 10);
        const float h = 1.0f / 64;
        e.update(h);
        const float kept = std::pow(0.5f, h);
        expectNear(e.particles[0].velocity, Vector3(64 * kept, -kept, 0));
        expectNear(e.particles[0].position, Vector3(kept, -kept / 64, 0));
    }
    {
        // Over whole seconds the substeps follow the motion itself: retention 0.7 keeps
        // 70 % a second, and gravity adds g·(0.7 − 1)/ln 0.7 in the first second.
        QuietEmitter e;
        e.rate = 0;
        e.velocityRetention = 0.7f;
        e.gravity = Vector3(0, -10, 0);
        e.put(Vector3(0, 0, 0), Vector3(100, 0, 0), 10);
        e.update(1.0f);
        const float lambda = std::log(0.7f);
        expectNear(e.particles[0].velocity, Vector3(70, -10 * (0.7f - 1) / lambda, 0), 0.05f);
        // x(1) = 100·(0.7 − 1)/ln 0.7 for the free motion.
        EXPECT_NEAR(e.particles[0].position.x, 100 * (0.7f - 1) / lambda, 0.6f);
    }
    {
        QuietEmitter e(1);
        e.rate = 0;
        e.attractors[0] = Attractor{Vector3(10, 0, 0), 5, 1, 0.5f};
        e.put(Vector3(0, 0, 0), Vector3(0, 0, 0), 10);
        e.update(1.0f / 64);
        // D·strength / (|D|·linear + |D|²·quadratic + 1) = (10, 0, 0)·5 / 61.
        expectNear(e.particles[0].velocity, Vector3(50.0f / 61 / 64, 0, 0), 1e-6f);
    }
}

TEST(ParticleEmitter, CollisionPlanesPushOutAndReflect)
{
    QuietEmitter e(0, 0, 1);
    e.rate = 0;
    e.collisionPlanes[0] = Plane{Vector3(0, 1, 0), 0};
    e.put(Vector3(0, 1.5f, 0), Vector3(64, -64, 0), 10, 2);
    e.update(1.0f / 64);  // moves to (1, 0.5, 0): 0.5 in front, within its size of 2
    expectNear(e.particles[0].position, Vector3(1, 2, 0));
    expectNear(e.particles[0].velocity, Vector3(64, 64, 0));
}

TEST(ParticleEmitter, KillPlanesRemoveParticlesWithinTheirSize)
{
    QuietEmitter e(0, 1, 0);
    e.rate = 0;
    e.killPlanes[0] = Plane{Vector3(-1, 0, 0), 100};     // dies beyond x = 100 − size
    e.put(Vector3(0, 0, 0), Vector3(97, 0, 0), 10, 2);   // ends at 97: 3 in front, kept
    e.put(Vector3(0, 0, 0), Vector3(99, 0, 0), 10, 2);   // reaches 98 on the way: killed
    e.put(Vector3(0, 0, 0), Vector3(-50, 0, 0), 10, 5);  // kept
    e.update(1.0f);
    ASSERT_EQ(e.particles.count, 2);
    EXPECT_EQ(e.particles[0].size, 2.0f);
    EXPECT_EQ(e.particles[1].size, 5.0f);
}

namespace {

// The demo's big fire: fast, wide, short-lived particles under gravity.
struct Fire : ParticleEmitter {
    Fire() : ParticleEmitter(0, 0, 0)
    {
        position = Vector3(0, 400, 0);
        gravity = Vector3(0, -10, 0);
        rate = 20;
        speed = 500;
        speedVariation = 500;
        size = 200;
        sizeVariation = 50;
        life = 1.3f;
        lifeVariation = 0;
    }
};

struct Summary {
    int count = 0;
    double meanLife = 0, meanHeight = 0;
};

Summary summarise(const ParticleEmitter& e)
{
    Summary s;
    s.count = e.particles.count;
    for (const Particle& p : e.particles) {
        s.meanLife += p.life;
        s.meanHeight += p.position.y;
    }
    if (s.count) {
        s.meanLife /= s.count;
        s.meanHeight /= s.count;
    }
    return s;
}

// The fire at time `until` after running from `from` with frames of `step` seconds,
// averaged over a few seeds so that the spread of the random draws evens out.
Summary fireAfter(float from, float until, float step)
{
    Summary sum;
    const int seeds = 8;
    for (int seed = 1; seed <= seeds; ++seed) {
        std::srand(static_cast<unsigned>(seed));
        Fire e;
        if (from > 0)
            e.update(from);
        for (float t = from + step; t < until - 1e-4f; t += step)
            e.update(t);
        e.update(until);
        const Summary s = summarise(e);
        sum.count += s.count;
        sum.meanLife += s.meanLife / seeds;
        sum.meanHeight += s.meanHeight / seeds;
    }
    sum.count /= seeds;
    return sum;
}

}  // namespace

TEST(ParticleEmitter, TheFrameStepDoesNotChangeTheFire)
{
    // Steps longer than a particle's life used to spawn every particle of a frame at once
    // and age it by the whole step: a lump of dying particles at the emitter.
    const Summary fine = fireAfter(0, 10, 1.0f / 60);
    EXPECT_NEAR(fine.count, 26, 1);  // rate × life
    EXPECT_NEAR(fine.meanLife, 1.3 / 2, 0.1);
    for (float step : {0.25f, 1.0f, 2.5f}) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        const Summary coarse = fireAfter(0, 10, step);
        EXPECT_NEAR(coarse.count, fine.count, 1);
        EXPECT_NEAR(coarse.meanLife, fine.meanLife, 0.05);
        EXPECT_NEAR(coarse.meanHeight, fine.meanHeight, 0.1 * (fine.meanHeight - 400));
    }
}

TEST(ParticleEmitter, ASubstepIsAtMostOneSixtiethOfASecond)
{
    // Any update splits into equal substeps of at most 1/60 s: one second in one update,
    // in four or in sixty gives the same particle (up to float rounding).
    Vector3 position[3], velocity[3];
    const int updates[3] = {1, 4, 60};
    for (int k = 0; k < 3; ++k) {
        QuietEmitter e(1, 0, 1);
        e.rate = 0;
        e.velocityRetention = 0.6f;
        e.gravity = Vector3(0, -200, 0);
        e.attractors[0] = Attractor{Vector3(300, 100, 0), 400, 0.01f, 0};
        e.collisionPlanes[0] = Plane{Vector3(0, 1, 0), 20};  // a floor at y = −20
        e.put(Vector3(0, 0, 0), Vector3(150, 60, 40), 10, 5);
        for (int i = 1; i <= updates[k]; ++i)
            e.update(static_cast<float>(i) / static_cast<float>(updates[k]));
        position[k] = e.particles[0].position;
        velocity[k] = e.particles[0].velocity;
    }
    for (int k = 1; k < 3; ++k) {
        expectNear(position[k], position[0], 1e-2f);
        expectNear(velocity[k], velocity[0], 1e-2f);
    }
}

TEST(ParticleEmitter, AJumpBackSettlesAsIfTheShowStartedOver)
{
    QuietEmitter e;
    e.life = 2;
    e.rate = 20;
    e.gravity = Vector3(0, -10, 0);
    e.update(68.0f);
    EXPECT_NEAR(e.particles.count, 40, 1);  // those born in the last two seconds

    e.update(0.25f);  // the timeline started over
    EXPECT_EQ(e.lastTime, 0.25f);
    ASSERT_EQ(e.particles.count, 5);  // born since 0
    for (const Particle& p : e.particles) {
        EXPECT_GE(p.life, 2 - 0.25f - 1e-5f);
        EXPECT_LT((p.position - e.position).length(), (e.speed + e.speedVariation) * 0.25f + 1);
    }
    e.update(0.5f);
    EXPECT_EQ(e.particles.count, 10);
}

TEST(ParticleEmitter, AJumpForwardSettlesTheLastLifetimeOnly)
{
    // From 10 s to 50 s in one update (a seek, a frame step of 40 s): the particles are
    // those a steady run leaves at 50 s, spread over their ages, not a burst at the emitter.
    Fire jumped;
    std::srand(3);
    jumped.update(10);
    jumped.update(50);
    const Summary s = summarise(jumped);
    const Summary played = fireAfter(10, 50, 1.0f / 60);
    EXPECT_NEAR(s.count, played.count, 1);
    EXPECT_NEAR(s.meanLife, played.meanLife, 0.15);
    // Ages spread over the whole life: some nearly new, some nearly dead.
    float youngest = 0, oldest = 2;
    for (const Particle& p : jumped.particles) {
        youngest = std::fmax(youngest, p.life);
        oldest = std::fmin(oldest, p.life);
    }
    EXPECT_GT(youngest, 1.2f);
    EXPECT_LT(oldest, 0.1f);
}

TEST(ParticleEmitter, ColourRamps)
{
    ParticleEmitter e(0, 0, 0);
    struct Case {
        int type;
        float lifeLeft, initialLife;
        Vector4 color;
    } cases[] = {
        {0, 3, 11, Vector4(0.75f, 0, 0)},
        {0, 3.5f, 11, Vector4(0.875f, 0, 0)},
        {0, 6, 11, Vector4(1, 0.5f, 0)},
        {0, 9, 11, Vector4(2.0f / 3, 2.0f / 3, 1)},
        {0, 11, 11, Vector4(0, 0, 1)},
        {0, 20, 11, Vector4(0, 0, 1)},   // more life than at birth: limited to the last entry
        {0, 0.5f, 0, Vector4(0, 0, 1)},  // no initial life: no index past the ramp
        {0, 0, 0, Vector4(0, 0, 0)},
        {1, 3, 11, Vector4(0, 0, 0.5f)},
        {1, 8, 11, Vector4(0.4f, 1, 1)},
        {2, 11, 11, Vector4(0.25f, 0.25f, 0.25f)},
        {2, 0, 11, Vector4(0, 0, 0)},
        {3, 4, 11, Vector4(0, 0.5f, 1)},
        {3, 10, 11, Vector4(1, 0.5f, 0)},
    };
    for (const Case& c : cases) {
        e.setColorRamp(c.type);
        const Vector4 got = e.rampColor(c.lifeLeft, c.initialLife);
        SCOPED_TRACE(testing::Message() << "type " << c.type << " life " << c.lifeLeft << "/" << c.initialLife);
        EXPECT_NEAR(got.x, c.color.x, 1e-5f);
        EXPECT_NEAR(got.y, c.color.y, 1e-5f);
        EXPECT_NEAR(got.z, c.color.z, 1e-5f);
        EXPECT_NEAR(got.w, 1.0f, 1e-6f);
    }
    e.setColorRamp(2);
    e.setColorRamp(9);  // unknown: unchanged
    EXPECT_NEAR(e.colorRamp[11].x, 0.25f, 1e-6f);
}
