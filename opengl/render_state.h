// The codes of the render-state cache: combine modes of a texture unit's environment (one
// for the colour half, one for the alpha half), texture-coordinate generation modes, and the
// client arrays a draw reads.
#pragma once

// Per-unit state arrays hold this many units; only the first textureUnits are used.
constexpr int MAX_TEXTURE_UNITS = 16;

enum CombineMode {
    COMBINE_NONE = 0,                // nothing is written: the unit keeps its combiner registers
    COMBINE_MODULATE = 1,            // previous × texture
    COMBINE_DOT3 = 2,                // dot3(previous, texture); colour half only
    COMBINE_DOT3_UNITS = 3,          // dot3(this unit's texture, the next unit's); colour half only
    COMBINE_ADD = 4,                 // previous + texture
    COMBINE_REPLACE_TEXTURE = 5,     // texture
    COMBINE_REPLACE_PREVIOUS = 6,    // previous
    COMBINE_LERP_PRIMARY = 7,        // texture and previous, weighted by the primary colour
    COMBINE_LERP_TEXTURE = 8,        // primary colour and previous, weighted by the texture
    COMBINE_LERP_TEXTURE_ALPHA = 9,  // previous and texture, weighted by the texture's alpha
};

enum TexGenMode {
    TEXGEN_OFF = 0,
    TEXGEN_OBJECT_LINEAR = 1,
    TEXGEN_EYE_LINEAR = 2,
};

// Client arrays as bits of one mask: positions, colours, and texture coordinates of unit u
// as CLIENT_ARRAY_TEXCOORD0 << u.
enum ClientArray : unsigned {
    CLIENT_ARRAY_VERTEX = 1u,
    CLIENT_ARRAY_COLOR = 2u,
    CLIENT_ARRAY_TEXCOORD0 = 4u,
};

// A switch or value of the cache that GL may hold otherwise (never set since the device was
// made, or changed by drawing outside the cache): the next request for it is always sent.
constexpr int STATE_UNKNOWN = -1;
