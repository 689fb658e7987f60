// Particle spawning, simulation in substeps and the camera-facing quads.
#include "scene/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "opengl/opengl_render_device.h"

namespace {

// The signed square clusters a value in −1 … 1 near 0.
float signedSquare(float r) { return r * std::fabs(r); }

void setRamp(Vector4* ramp, int type)
{
    switch (type) {
    case 0:  // fire: born blue, then white, yellow, red and black
        for (int k = 0; k < 4; ++k)
            ramp[k] = Vector4(k / 4.0f, 0, 0);
        for (int k = 4; k < 8; ++k)
            ramp[k] = Vector4(1, (k - 4) / 4.0f, 0);
        // Entry 8 gives 3/3 in red and green, so white, and entry 11 gives 0 in both, leaving pure
        // blue.
        for (int k = 8; k < 12; ++k)
            ramp[k] = Vector4((11 - k) / 3.0f, (11 - k) / 3.0f, 1);
        break;
    case 1:
        // Blue climbs to 5/6 at entry 5, entry 6 is full cyan, and red then rises by 0.2 an entry
        // to white at 11.
        for (int k = 0; k < 6; ++k)
            ramp[k] = Vector4(0, 0, k / 6.0f);
        for (int k = 6; k < 12; ++k)
            ramp[k] = Vector4((k - 6) * 0.2f, 1, 1);
        break;
    case 2:  // smoke: dim grey fading to black
        // Entry 11 is 11/44, so even a newborn particle has only a quarter of full brightness.
        for (int k = 0; k < 12; ++k)
            ramp[k] = Vector4(k / 44.0f, k / 44.0f, k / 44.0f);
        break;
    case 3: {
        static const float rainbow[12][3] = {{0, 0, 0},    {0, 0, 0.25f}, {0, 0, 0.5f}, {0, 0, 1},
                                             {0, 0.5f, 1}, {0, 1, 1},     {0, 1, 0.5f}, {0, 1, 0},
                                             {0.5f, 1, 0}, {1, 1, 0},     {1, 0.5f, 0}, {1, 0, 0}};
        for (int k = 0; k < 12; ++k)
            ramp[k] = Vector4(rainbow[k][0], rainbow[k][1], rainbow[k][2]);
        break;
    }
    default: break;
    }
}

}  // namespace

// Negative counts are taken as 0, which still allocates valid empty arrays for the destructor. The
// attractors are zeroed by the trailing parentheses, so one the owner has not filled has no
// strength and pulls nothing.
ParticleEmitter::ParticleEmitter(int attractors_, int killPlanes_, int collisionPlanes_)
    : collisionPlanes(new Plane[collisionPlanes_ > 0 ? collisionPlanes_ : 0]),
      killPlanes(new Plane[killPlanes_ > 0 ? killPlanes_ : 0]),
      attractors(new Attractor[attractors_ > 0 ? attractors_ : 0]()),
      collisionPlaneCount(collisionPlanes_ > 0 ? collisionPlanes_ : 0),
      killPlaneCount(killPlanes_ > 0 ? killPlanes_ : 0), attractorCount(attractors_ > 0 ? attractors_ : 0)
{
    setColorRamp(0);
}

ParticleEmitter::~ParticleEmitter()
{
    delete[] collisionPlanes;
    delete[] killPlanes;
    delete[] attractors;
}

void ParticleEmitter::setColorRamp(int type) { setRamp(colorRamp, type); }

float ParticleEmitter::random() { return 2.0f * static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX) - 1.0f; }

void ParticleEmitter::spawn(int n)
{
    for (int i = 0; i < n; ++i) {
        // Each particle takes five draws, each in a statement of its own, because C++ does not fix
        // the order of calls within one expression. Adding, dropping or reordering a draw changes
        // every later particle of the run.
        const float a = random();
        const float b = random();
        // With a spread of 0.3, a draw of 0.5 becomes 0.25 and tilts the direction by 0.075 of the
        // side axis. Normalising afterwards keeps the tilt from adding to the speed.
        Vector3 d = direction + firstSideAxis * (signedSquare(b) * secondSpread) +
                    secondSideAxis * (signedSquare(a) * firstSpread);
        d.fastNormalize();
        const float c = random();
        Particle p;
        p.velocity = d * (signedSquare(c) * speedVariation + speed);
        const float e = random();
        p.size = signedSquare(e) * sizeVariation + size;
        const float g = random();
        // The defaults give lives from 2.0 to 3.0 seconds. The initial value is kept because
        // rampColor needs the fraction that is left.
        p.life = p.initialLife = signedSquare(g) * lifeVariation + life;
        p.position = position;
        particles.add(p);
    }
}

Vector3 ParticleEmitter::acceleration(const Vector3& at) const
{
    Vector3 a = gravity;
    for (int k = 0; k < attractorCount; ++k) {
        const Attractor& t = attractors[k];
        const Vector3 D = t.position - at;
        const float distance = D.length();
        // D is not normalised, so without falloff the pull grows with distance. The 1 keeps the
        // divisor from being zero at the attractor itself. Strength 10 with quadratic falloff 1 at
        // distance 3 gives 10 / (9 + 1) = 1, a pull of length 3.
        a += D * (t.strength / (distance * t.linearFalloff + distance * distance * t.quadraticFalloff + 1.0f));
    }
    return a;
}

// The random factor reaches both −1 and 1, so a negative variation lengthens lives as much as a
// positive one, hence the absolute value.
float ParticleEmitter::longestLife() const { return life + std::fabs(lifeVariation); }

void ParticleEmitter::update(float time)
{
    // At time 10 with a longest life of 3 this is 7; early in the timeline it is held at 0, where
    // the simulation begins.
    const float settleFrom = std::max(0.0f, time - longestLife());
    if (time < lastTime || lastTime < settleFrom) {
        // Every particle alive at `time` was born after settleFrom: start there, empty. A
        // negative step is never simulated (it would lengthen lives and fling particles
        // away), and a long gap costs no more than one lifetime of substeps.
        particles.count = 0;
        spawnRemainder = 0;
        lastTime = settleFrom;
    }
    const float span = time - lastTime;
    // Negated so that a NaN span returns as well. A repeated call with the same time ends here and
    // changes nothing.
    if (!(span > 0))
        return;
    // A step a hair over MAX_SUBSTEP (float rounding of the timeline) stays one step.
    const int substeps = std::max(1, static_cast<int>(std::ceil(span / MAX_SUBSTEP - 1e-3f)));
    // The spawn count of the whole update is the one of a single step (the remainder
    // carried as always); the substeps share it out by their end times.
    const float due = span * rate + spawnRemainder;
    // Only whole particles are born and the fraction waits for the next update: 2.5 due gives 2
    // now and carries 0.5.
    const int total = static_cast<int>(due);
    const float start = lastTime;
    float previous = start;
    int spawned = 0;
    for (int k = 1; k <= substeps; ++k) {
        // Substep ends from the span's start, so rounding does not pile up over the steps.
        const float part = static_cast<float>(k) / static_cast<float>(substeps);
        const float end = k == substeps ? time : start + span * part;
        // For 5 births over 3 substeps with no remainder, the running totals are 1, 3 and 5, so 1,
        // 2 and 2 are born. The last substep takes the total itself so rounding loses none, and
        // the minimum keeps earlier ones from passing it, which would make a later share negative.
        const int dueNow = k == substeps ? total
                                         : std::min(total, static_cast<int>(spawnRemainder + span * rate * part));
        step(end - previous, dueNow - spawned);
        spawned = dueNow;
        previous = end;
    }
    spawnRemainder = due - static_cast<float>(total);
    lastTime = time;
}

void ParticleEmitter::step(float dt, int births)
{
    // Newborns join before the loop, so they age and move by the full dt in the substep of their
    // birth.
    if (births > 0)
        spawn(births);

    // The power makes decay independent of the step length: 0.7 kept per second is about 0.994 per
    // 1/60 second, and sixty such steps multiply back to 0.7.
    const float retention = std::pow(velocityRetention, dt);
    int i = 0;
    while (i < particles.count) {
        Particle& p = particles[i];
        p.life -= dt;
        if (p.life < 0) {
            // The last particle fills the gap and i stays put, so the moved one is still processed
            // in this substep. The list order is therefore not kept.
            p = particles[particles.count - 1];
            --particles.count;
            continue;
        }
        // The acceleration is taken at the old position, but the move below uses the velocity
        // already accelerated and decayed.
        p.velocity += acceleration(p.position) * dt;
        p.velocity *= retention;
        p.position += p.velocity * dt;

        for (int k = 0; k < collisionPlaneCount; ++k) {
            const Plane& plane = collisionPlanes[k];
            const float s = plane.distance(p.position);
            if (s < p.size) {
                // Reflects the velocity about the plane, which needs a unit normal: (3, −4, 0)
                // against normal (0, 1, 0) has dot product −4 and becomes (3, 4, 0).
                p.velocity -= plane.normal * (2.0f * dot(p.velocity, plane.normal));
                // Pushes the particle out until it just touches the plane. Left inside, it could
                // be reflected again in the next substep and turned back into the plane.
                p.position += plane.normal * (p.size - s);
            }
        }
        bool killed = false;
        // Tested after the collisions, with the position they corrected; a sprite dies as soon as
        // its radius reaches the plane, not when its centre does.
        for (int k = 0; k < killPlaneCount && !killed; ++k)
            killed = killPlanes[k].distance(p.position) < p.size;
        if (killed) {
            p = particles[particles.count - 1];
            --particles.count;
            continue;
        }
        ++i;
    }
}

Vector4 ParticleEmitter::rampColor(float lifeLeft, float initialLife) const
{
    // Half a life left gives 5.5, an even blend of entries 5 and 6.
    float b = 11.0f * lifeLeft / initialLife;
    if (b > 11.0f)
        b = 11.0f;
    if (!(b > 0.0f))  // also NaN from a zero initial life: keeps the index in the ramp
        b = 0.0f;
    const int k = static_cast<int>(b);
    // At 11 there is no following entry to blend with, so the birth colour is returned directly.
    if (k >= RAMP_SIZE - 1)
        return colorRamp[RAMP_SIZE - 1];
    const float f = b - static_cast<float>(k);
    return colorRamp[k] * (1.0f - f) + colorRamp[k + 1] * f;
}

void ParticleEmitter::draw(OpenGLRenderDevice& device, const Vector3& right, const Vector3& up, int textureUnit) const
{
    const GLEntryPoints& gl = device.entryPoints();
    const GLenum unit = GL_TEXTURE0_ARB + static_cast<GLenum>(textureUnit);
    gl.glBegin(GL_QUADS);
    for (const Particle& p : particles) {
        if (useColorRamp)
            gl.glColor4fv(rampColor(p.life, p.initialLife).data());
        // The two half-diagonals: with right along x, up along y and size 2 they are (−2, 2, 0)
        // and (2, 2, 0). Taking a, b, −a, −b walks round a square of side 4.
        const Vector3 a = (up - right) * p.size;
        const Vector3 b = (right + up) * p.size;
        gl.glMultiTexCoord2fARB(unit, 0, 0);
        gl.glVertex3f(p.position.x + a.x, p.position.y + a.y, p.position.z + a.z);
        gl.glMultiTexCoord2fARB(unit, 1, 0);
        gl.glVertex3f(p.position.x + b.x, p.position.y + b.y, p.position.z + b.z);
        gl.glMultiTexCoord2fARB(unit, 1, 1);
        gl.glVertex3f(p.position.x - a.x, p.position.y - a.y, p.position.z - a.z);
        gl.glMultiTexCoord2fARB(unit, 0, 1);
        gl.glVertex3f(p.position.x - b.x, p.position.y - b.y, p.position.z - b.z);
    }
    gl.glEnd();
}

void ParticleEmitter::drawArrays(OpenGLRenderDevice& device, const Vector3& right, const Vector3& up, int textureUnit)
{
    if (particles.count == 0)
        return;
    // Sized by the particle list's capacity, not its count, so a changing number of particles does
    // not reallocate it.
    if (quadVertices_.capacity < 4 * particles.capacity)
        quadVertices_.resize(4 * particles.capacity);
    // The corners (0, 0), (1, 0), (1, 1), (0, 1) at position + a, + b, − a, − b.
    static const float CORNER_TEXTURE[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    static const float CORNER_SIGN[4] = {1, 1, -1, -1};
    ParticleVertex* out = quadVertices_.data;
    for (const Particle& p : particles) {
        const Vector4 color = useColorRamp ? rampColor(p.life, p.initialLife) : Vector4(1, 1, 1, 1);
        const Vector3 a = (up - right) * p.size;
        const Vector3 b = (right + up) * p.size;
        for (int k = 0; k < 4; ++k, ++out) {
            const Vector3 corner = p.position + (k % 2 == 0 ? a : b) * CORNER_SIGN[k];
            out->position[0] = corner.x;
            out->position[1] = corner.y;
            out->position[2] = corner.z;
            out->texture[0] = CORNER_TEXTURE[k][0];
            out->texture[1] = CORNER_TEXTURE[k][1];
            std::memcpy(out->color, color.data(), sizeof out->color);
        }
    }

    const GLEntryPoints& gl = device.entryPoints();
    const GLsizei stride = sizeof(ParticleVertex);
    // With a buffer bound, the pointer calls below would read their addresses as offsets into it;
    // unbinding makes them client memory.
    device.bindVertexBuffer(0);
    // Without the ramp the quads take the current colour, as in immediate mode.
    device.setClientArrays(CLIENT_ARRAY_VERTEX | (useColorRamp ? CLIENT_ARRAY_COLOR : 0u) |
                           (CLIENT_ARRAY_TEXCOORD0 << textureUnit));
    // GL reads through these pointers only at the draw call, so the array must not be resized
    // before then.
    const ParticleVertex* v = quadVertices_.data;
    gl.glVertexPointer(3, GL_FLOAT, stride, v->position);
    if (useColorRamp)
        gl.glColorPointer(4, GL_FLOAT, stride, v->color);
    // glTexCoordPointer acts on the active client unit, so the unit has to be selected first.
    device.setClientActiveUnit(textureUnit);
    gl.glTexCoordPointer(2, GL_FLOAT, stride, v->texture);
    gl.glDrawArrays(GL_QUADS, 0, 4 * particles.count);
}
