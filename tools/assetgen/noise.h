// Lattice noise for textures and geometry: smooth value noise, gradient noise and cellular
// (Worley) noise in 2D and 3D, each optionally periodic so that textures tile, and fractal
// sums of them. Everything is a pure function of its arguments and seed.
#pragma once

#include <cstdint>

namespace noise {

// Gradient noise in about -1 … 1. A period > 0 wraps the lattice in x and y (tiling).
double gradient2(double x, double y, uint32_t seed, int period = 0);
double gradient3(double x, double y, double z, uint32_t seed);

// Fractal sum of gradient2 with `octaves` octaves, each twice the frequency and `gain` the
// amplitude of the one before; normalised to about -1 … 1. period tiles octave 0.
double fbm2(double x, double y, uint32_t seed, int octaves, double gain = 0.5, int period = 0);
double fbm3(double x, double y, double z, uint32_t seed, int octaves, double gain = 0.5);

// Ridged fractal (sharp crests where the noise crosses zero), 0 … 1.
double ridged2(double x, double y, uint32_t seed, int octaves, int period = 0);

// Cellular noise: distance to the nearest and second-nearest feature point (lattice units)
// and the id of the nearest cell. period > 0 tiles.
struct Cell {
    double f1;
    double f2;
    uint32_t id;
};
Cell cellular2(double x, double y, uint32_t seed, int period = 0);

}  // namespace noise
