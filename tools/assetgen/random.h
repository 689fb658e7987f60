// Deterministic random numbers and lattice noise for the content generator: a seeded
// 64-bit generator (the same seed gives the same content on every machine) and
// coordinate hashes that make noise independent of the order in which it is sampled.
#pragma once

#include <cstdint>

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    uint64_t next()
    {
        // splitmix64: good enough for content, and the same on every platform.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [a, b).
    double range(double a, double b) { return a + (b - a) * uniform(); }
    // Uniform integer in [0, n).
    int below(int n) { return int(uniform() * n); }

private:
    uint64_t state_;
};

// A hash of integer lattice coordinates and a seed, uniform in [0, 1).
inline double hashUnit(int32_t x, int32_t y, int32_t z, uint32_t seed)
{
    uint64_t h = uint64_t(uint32_t(x)) * 0x8DA6B343ull ^ uint64_t(uint32_t(y)) * 0xD8163841ull ^
                 uint64_t(uint32_t(z)) * 0xCB1AB31Full ^ uint64_t(seed) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return double(h >> 11) * (1.0 / 9007199254740992.0);
}
