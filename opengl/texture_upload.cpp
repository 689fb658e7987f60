// Texture uploads of the OpenGL device: wrap modes and filters, then every stored level of
// the 2D image, the six cube faces or the volume — compressed blocks as they are when the
// driver takes S3TC and they are wanted so, decompressed otherwise; 5-6-5 images as packed
// 16-bit texels.
#include "image/image_data.h"
#include "image/volume_image.h"
#include "opengl/extensions.h"
#include "opengl/opengl_render_device.h"

namespace {

GLenum pixelFormatOfChannels(int channels)
{
    switch (channels) {
    case 1: return GL_LUMINANCE;
    case 2: return GL_DUDV_ATI;
    case 3: return GL_RGB;
    default: return GL_RGBA;
    }
}

GLenum internalFormatOf(int format)
{
    switch (format) {
    case PIXEL_I8: return GL_INTENSITY;
    case PIXEL_RGB8: return GL_RGB8;
    case PIXEL_RGBA8: return GL_RGBA8;
    case PIXEL_I32F: return GL_INTENSITY_FLOAT32_ATI;
    case PIXEL_RGB32F: return GL_RGB_FLOAT32_ATI;
    case PIXEL_RGBA32F: return GL_RGBA_FLOAT32_ATI;
    case PIXEL_RGB565: return GL_RGB;  // 16-bit storage where the driver has it
    case PIXEL_DXT1: return GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
    case PIXEL_DXT3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case PIXEL_DXT5: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    default: return GL_RGBA8;
    }
}

GLenum pixelTypeOf(int format)
{
    if (isFloatFormat(format))
        return GL_FLOAT;
    if (format == PIXEL_RGB565)
        return GL_UNSIGNED_SHORT_5_6_5;
    return GL_UNSIGNED_BYTE;
}

GLint wrapOf(bool clamp) { return clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT; }

// The wrap modes and the magnification filter the record asks for, on the bound texture.
void setWrapAndMagnification(const GLEntryPoints& gl, const TextureRecord& record, GLenum target)
{
    if (record.kind == TEXTURE_CUBE_MAP) {
        gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapOf(record.clampS));
        gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapOf(record.clampT));
        if (record.kind == TEXTURE_3D)
            gl.glTexParameteri(target, GL_TEXTURE_WRAP_R, wrapOf(record.clampR));
    }
    gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, record.nearest ? GL_NEAREST : GL_LINEAR);
}

}  // namespace

bool OpenGLRenderDevice::uploadsCompressed() const
{
    const bool driverTakesThem = ext::has_GL_ARB_texture_compression && ext::has_GL_EXT_texture_compression_s3tc &&
                                 gl.glCompressedTexImage2DARB;
    const bool wanted = textureCompression == TextureCompression::On ||
                        (textureCompression == TextureCompression::Auto && !softwareRasterizer_);
    return driverTakesThem && wanted;
}

bool OpenGLRenderDevice::uploadTexture(TextureRecord& record)
{
    const GLenum target = targetOfKind(record.kind);
    if (target == 0)
        return false;
    setWrapAndMagnification(gl, record, target);
    if (record.kind == TEXTURE_3D)
        return uploadVolume(record);
    return uploadImages(record, target, record.kind == TEXTURE_CUBE_MAP ? 6 : 1);
}

// The record's object is bound: createTextureObject has just made it. Its one level
// minifies as it magnifies.
bool OpenGLRenderDevice::allocateCopyTexture(TextureRecord& record, int width, int height)
{
    setWrapAndMagnification(gl, record, GL_TEXTURE_2D);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, record.nearest ? GL_NEAREST : GL_LINEAR);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, record.fineTexels ? GL_ALPHA16F_ARB : GL_ALPHA8, width, height, 0, GL_ALPHA,
                    record.fineTexels ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    return true;
}

bool OpenGLRenderDevice::uploadVolume(TextureRecord& record)
{
    VolumeImage* volume = record.volume();
    if (!volume)
        return false;
    const GLint magnification = record.nearest ? GL_NEAREST : GL_LINEAR;
    gl.glTexParameteri(GL_TEXTURE_3D_EXT, GL_TEXTURE_MIN_FILTER,
                       volume->levelCount > 1 ? GL_LINEAR_MIPMAP_LINEAR : magnification);
    GLint internal = volume->channels == 3 ? GL_RGB8 : volume->channels == 4 ? GL_RGBA8 : GL_INTENSITY;
    GLenum format = pixelFormatOfChannels(volume->channels), type = GL_UNSIGNED_BYTE;
    if (record.fineTexels) {  // one 16-bit channel in two bytes
        internal = GL_INTENSITY16;
        format = GL_LUMINANCE;
        type = GL_UNSIGNED_SHORT;
    }
    if (!gl.glTexImage3DEXT)
        return true;  // nothing can be sent; the demo's extension check reports it
    for (int level = 0; volume->getPixels(level); ++level) {
        gl.glTexImage3DEXT(GL_TEXTURE_3D_EXT, level, internal, volume->getWidth(level), volume->getHeight(level),
                           volume->getDepth(level), 0, format, type, volume->getPixels(level));
    }
    return true;
}

bool OpenGLRenderDevice::uploadImages(TextureRecord& record, unsigned target, int faces)
{
    const ImageData* first = record.image(0);
    if (!first)
        return false;
    const GLint magnification = record.nearest ? GL_NEAREST : GL_LINEAR;
    gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, first->levelCount > 1 ? GL_LINEAR_MIPMAP_LINEAR : magnification);
    // A file may hold fewer levels than the full chain (a DDS with a short chain): the
    // texture is complete only when its last level is the last one given.
    if (first->levelCount > 1 && first->levelCount < ImageData::getFullChainCount(first->width, first->height))
        gl.glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, first->levelCount - 1);
    const bool compressed = uploadsCompressed();
    for (int face = 0; face < faces; ++face) {
        ImageData* image = record.image(face);
        if (!image)
            return false;
        if (isBlockFormat(image->format) && !compressed)
            image->decompress();
        const int format = image->format;
        if (colorMipMaps)
            image->tintMipMaps();
        const GLenum faceTarget = record.kind == TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face
                                                                  : GL_TEXTURE_2D;
        if (isBlockFormat(format)) {
            for (int level = 0; image->getPixels(level); ++level) {
                gl.glCompressedTexImage2DARB(
                    faceTarget, level, internalFormatOf(format), image->getWidth(level), image->getHeight(level), 0,
                    static_cast<GLsizei>(image->getSize(level, 1, 0)), image->getPixels(level));
            }
            continue;
        }
        const GLint internal = record.texelBits == 16 ? GL_RGB5 : static_cast<GLint>(internalFormatOf(format));
        const GLenum pixelFormat = pixelFormatOfChannels(getChannelCount(format));
        for (int level = 0; image->getPixels(level); ++level) {
            gl.glTexImage2D(faceTarget, level, internal, image->getWidth(level), image->getHeight(level), 0,
                            pixelFormat, pixelTypeOf(format), image->getPixels(level));
        }
    }
    return true;
}
