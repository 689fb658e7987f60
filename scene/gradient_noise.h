// GradientNoise: classic 3D gradient noise (Perlin's reference form) over tables of 4096
// gradients drawn from the C library's rand(). The tables are process-wide and filled once,
// before any other use of the generator, so the particles' random numbers follow them.
#pragma once

class GradientNoise {
public:
    static const int TABLE_SIZE = 4096;

    // Fills the permutation and gradient tables; the demo calls it first thing at start.
    static void init();
    // About −1 … 1; exactly 0 at every integer lattice point. Before init it is 0 everywhere.
    static float noise(float x, float y, float z);
};
