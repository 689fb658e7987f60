// The records of the render device's tables — textures, fragment shaders, vertex programs —
// and the texture creation flags. Records are plain data kept in GrowArrays; a record whose
// name is 0 is free and is reused by the next creation.
#pragma once

#include <cstdint>

class ImageData;
class VolumeImage;
class RenderTarget;

enum TextureKind {
    TEXTURE_2D = 0,
    TEXTURE_CUBE_MAP = 1,
    TEXTURE_3D = 2,
};

// Creation flags (bits may be combined).
enum TextureFlags {
    TEXTURE_NORMAL_MAP = 0x1,        // the image is a height map: convert it to a normal map
    TEXTURE_NO_MIPMAPS = 0x2,        // 3D textures: keep the single level
    TEXTURE_NEAREST = 0x4,           // nearest magnification instead of linear
    TEXTURE_ALPHA_FROM_LEVEL = 0x8,  // alpha falls with the mipmap level
    TEXTURE_TEXELS_16 = 0x10,        // texel size requests: the highest one present is kept;
    TEXTURE_TEXELS_32 = 0x20,        // 16 uploads 8-bit colour as GL_RGB5
    TEXTURE_TEXELS_64 = 0x40,
    TEXTURE_TEXELS_128 = 0x80,
    TEXTURE_CLAMP_S = 0x100,
    TEXTURE_CLAMP_T = 0x200,
    TEXTURE_CLAMP_R = 0x400,
    // Always seen face on (sprites, text, screen copies): its footprint is never stretched,
    // so anisotropic filtering would cost without sharpening anything.
    TEXTURE_ISOTROPIC = 0x800,
    // The distance volume in 16-bit texels, which a software rasteriser filters in float
    // (8-bit ones it filters to 8 bits): smooth distances for a float colour target.
    TEXTURE_FINE_DISTANCE = 0x1000,
};

// How block-compressed (S3TC) images reach the driver: as they are where it takes them (On),
// decompressed to 8-bit texels at load (Off), or as suits the rasteriser (Auto: decompressed on
// a software rasteriser, whose fill samples plain texels faster than it decodes blocks).
enum class TextureCompression { Auto, On, Off };

struct TextureRecord {
    uint32_t glName;  // texture object name; 0 marks a free record
    int32_t kind;     // TextureKind
    // 2D: [0] is the ImageData; cube map: the six faces in the order +X, −X, +Y, −Y, +Z, −Z;
    // 3D: [0] is the VolumeImage; render target: [0] is the RenderTarget. Owned.
    void* images[6];
    int32_t texelBits;  // 0, 16, 32, 64 or 128
    bool clampS, clampT, clampR;
    bool nearest;
    bool isRenderTarget;
    bool isotropic;  // TEXTURE_ISOTROPIC: no anisotropic filtering
    // 16 bits a texel: a copy texture of half-float alpha (copies of a float colour target's),
    // a volume of 16-bit intensity (the fine distance volume: its two bytes a voxel are one
    // value, not two channels, and it has no mip chain).
    bool fineTexels;

    ImageData* image(int face) const { return static_cast<ImageData*>(images[face]); }
    VolumeImage* volume() const { return static_cast<VolumeImage*>(images[0]); }
    RenderTarget* renderTarget() const { return static_cast<RenderTarget*>(images[0]); }
};

struct ShaderRecord {
    uint32_t id;     // program name, ATI shader name or display list; 0 marks a free record
    char* text;      // program text (owned, C heap), or null
    int32_t length;  // bytes of text
    uint32_t kind;   // GL_FRAGMENT_PROGRAM_ARB, GL_FRAGMENT_SHADER_ATI or GL_REGISTER_COMBINERS_NV
};

struct VertexProgramRecord {
    uint32_t id;  // program name; 0 marks a free record
    char* text;   // program text (owned, C heap)
    int32_t length;
};
