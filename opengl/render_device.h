// RenderDevice: the renderer of one rendering context. It owns the table of textures and the
// two tables of GPU programs (callers hold int indices, −1 = none), turns images into
// textures, and keeps the pending and current render state: drawing code fills the pending
// fields and calls applyState(), which sends only what differs and then returns the pending
// copy to its defaults. The API-dependent steps are virtual; OpenGLRenderDevice supplies them.
#pragma once

#include <cstdint>
#include <string>

#include "framework/grow_array.h"
#include "opengl/render_state.h"
#include "opengl/texture_record.h"

class ImageData;
class VolumeImage;
class RenderTarget;

class RenderDevice {
public:
    RenderDevice();
    // Frees the tables and the images they still own; GL objects go with releaseAll().
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // --- API-dependent steps ---
    // Makes the GL object of a new record (bound on the active unit, outside the cache) or,
    // for a render target, the RenderTarget object.
    virtual void createTextureObject(TextureRecord& record) = 0;
    virtual void deleteTextureObject(TextureRecord& record) = 0;
    virtual bool uploadTexture(TextureRecord& record) = 0;
    // Storage for an alpha-only 2D texture of that size, contents undefined (createCopyTexture).
    virtual bool allocateCopyTexture(TextureRecord& record, int width, int height) = 0;
    virtual void unbindAllTextures() = 0;
    virtual void createFragmentShader(ShaderRecord& record) = 0;
    virtual void deleteFragmentShader(ShaderRecord& record) = 0;
    // False when the driver rejects the program text.
    virtual bool uploadFragmentProgram(ShaderRecord& record) = 0;
    virtual void createVertexProgram(VertexProgramRecord& record) = 0;
    virtual void deleteVertexProgram(VertexProgramRecord& record) = 0;
    virtual bool uploadVertexProgram(VertexProgramRecord& record) = 0;
    // Directs drawing back to the window after a render target.
    virtual bool makeCurrent() = 0;
    virtual void setActiveUnit(int unit) = 0;
    virtual void bindTexture(int index) = 0;
    virtual void setCombine(int colorMode, int alphaMode) = 0;
    virtual void setTexGen(int mode) = 0;
    virtual void bindFragmentShader(int index) = 0;
    virtual void bindVertexProgram(int index) = 0;
    virtual void setBlend(unsigned source, unsigned destination, unsigned equation) = 0;
    virtual void setSwapInterval(int interval) = 0;
    // The fixed-function switches the scene's passes change, each sent only on a change.
    virtual void setDepthMask(bool write) = 0;
    virtual void setColorMask(bool red, bool green, bool blue, bool alpha) = 0;
    virtual void setCullFace(unsigned face) = 0;  // GL_BACK or GL_FRONT
    virtual void setFaceCulling(bool enabled) = 0;
    virtual void setDepthTest(bool enabled) = 0;
    virtual void setDepthFunc(unsigned function) = 0;
    // The scissor test with its box in window pixels; the box is kept while the test is off.
    virtual void setScissor(bool enabled, int x, int y, int width, int height) = 0;
    // The object planes of coordinate generation on the active unit: S, T, R and Q, each
    // (a, b, c, d) giving a·x + b·y + c·z + d.
    virtual void setTexGenPlanes(const float planes[4][4]) = 0;
    // Buffer objects the arrays and indices come from (0: client memory).
    virtual void bindVertexBuffer(unsigned name) = 0;
    virtual void bindIndexBuffer(unsigned name) = 0;
    // The client arrays that are on (ClientArray bits); the others are turned off.
    virtual void setClientArrays(unsigned arrays) = 0;
    // The unit whose texture-coordinate array the next pointer call sets.
    virtual void setClientActiveUnit(int unit) = 0;
    // Maximum anisotropy (enable) or none for a 2D texture.
    virtual void setAnisotropic(int index, bool enable) = 0;
    // Creation binds new objects outside the cache; this binds again what the current copy
    // says is bound on the active unit and for the programs.
    virtual void restoreBindings() = 0;
    // Around drawing by code that does not use the cache (the UI): before, the default
    // state — every unit unbound and disabled, no coordinate generation, no programs,
    // blending off with GL_FUNC_ADD, unit 0 active, all colour channels writable, no
    // buffer bound and no client array on; after, client arrays off and the current colour
    // white again.
    virtual void beginExternalDrawing() = 0;
    virtual void endExternalDrawing() = 0;

    // --- textures (results are indices, −1 on failure) ---
    // Takes the image; −1 (with one line on standard error) for one larger than the driver takes.
    int createTexture(ImageData* image, int flags);
    // An image file; −1 on failure, also for a picture larger than the driver takes or, with
    // its mip chain, than MAX_TEXTURE_BYTES, found from its header before decoding.
    int loadTexture(const char* path, int flags);
    // Six image files, each within the limits as for loadTexture; note the parameter order.
    int loadCubeMap(const char* negativeX, const char* positiveX, const char* negativeY, const char* positiveY,
                    const char* negativeZ, const char* positiveZ);
    // After loadTexture or loadCubeMap gave −1: the file that failed and why, in a few words.
    const std::string& loadFailureFile() const { return failedFile_; }
    const char* loadFailureReason() const { return failedReason_.c_str(); }
    int createTexture3D(VolumeImage* image, int flags);  // takes the volume
    // A size³ intensity volume whose value grows from 0 at the centre to 255 at half the
    // size and beyond; clamped on all three axes. With TEXTURE_FINE_DISTANCE its texels have
    // 16 bits (0 … 65535) and no mip chain.
    int createDistanceTexture(int size, int flags);
    // An alpha-only 2D texture of width × height texels, nearest-filtered and clamped, that
    // only receives copies of the frame buffer's alpha: no image is kept in memory for it.
    // 8-bit alpha, or half-float alpha to keep the precision of a float colour target.
    int createCopyTexture(int width, int height, bool floatAlpha = false);
    // A texture that can be drawn into (see RenderTarget); format codes 0–9.
    int createRenderTarget(int width, int height, int format, bool cubeMap, bool mipmaps);
    void deleteTexture(int index);
    void releaseAll();
    // The next used index after index (start with −1); −1 when there is none.
    int nextTexture(int index) const;
    // The record of a used index, or null.
    const TextureRecord* texture(int index) const;
    // The render target of a render-target texture, or null.
    RenderTarget* renderTarget(int index) const;

    // --- programs (results are indices, −1 on failure) ---
    // kind GL_FRAGMENT_PROGRAM_ARB: text is the program. GL_FRAGMENT_SHADER_ATI: a new
    // shader is made and left bound, for the caller to define between
    // glBeginFragmentShaderATI and glEndFragmentShaderATI. GL_REGISTER_COMBINERS_NV:
    // displayList holds the combiner set-up and becomes the device's.
    int addFragmentShader(unsigned kind, const char* text, int length, unsigned displayList = 0);
    int addVertexProgram(const char* text, int length);
    // Deletes a fragment shader (unbound first when it is the current one); the index may be
    // reused. An index that names none is ignored.
    void removeFragmentShader(int index);

    // --- render state ---
    void resetState();
    void applyState();
    // Blending on for the next applyState with these factors and equation (GL_FUNC_ADD, …);
    // the four pending blend fields are always set together.
    void requestBlend(unsigned source, unsigned destination, unsigned equation);

    // --- fields ---
    GrowArray<TextureRecord> textures;
    int textureUnits = 1;
    int activeUnit = 0;
    int pendingTexture[MAX_TEXTURE_UNITS];
    int currentTexture[MAX_TEXTURE_UNITS];
    int pendingColorCombine[MAX_TEXTURE_UNITS];
    int currentColorCombine[MAX_TEXTURE_UNITS];
    int pendingAlphaCombine[MAX_TEXTURE_UNITS];
    int currentAlphaCombine[MAX_TEXTURE_UNITS];
    int pendingTexGen[MAX_TEXTURE_UNITS];
    int currentTexGen[MAX_TEXTURE_UNITS];
    GrowArray<ShaderRecord> fragmentShaders;
    int pendingFragmentShader = -1;
    int currentFragmentShader = -1;
    GrowArray<VertexProgramRecord> vertexPrograms;
    int pendingVertexProgram = -1;
    int currentVertexProgram = -1;
    unsigned currentBlendSrc;
    unsigned pendingBlendSrc;
    unsigned currentBlendDst;
    unsigned pendingBlendDst;
    unsigned currentBlendEquation;
    unsigned pendingBlendEquation;
    bool currentBlendEnabled = false;
    bool pendingBlendEnabled = false;
    // The switches above as last sent: 0 or 1 (or a GL enum), STATE_UNKNOWN until first sent.
    int currentDepthMask = STATE_UNKNOWN;
    int currentColorMask = STATE_UNKNOWN;  // bits 1 red, 2 green, 4 blue, 8 alpha
    int currentCullFace = STATE_UNKNOWN;
    int currentFaceCulling = STATE_UNKNOWN;
    int currentDepthTest = STATE_UNKNOWN;
    int currentDepthFunc = STATE_UNKNOWN;
    int currentScissorTest = STATE_UNKNOWN;
    int currentScissorBox[4];  // x, y, width, height; width STATE_UNKNOWN until sent
    float currentTexGenPlanes[MAX_TEXTURE_UNITS][4][4];
    bool texGenPlanesKnown[MAX_TEXTURE_UNITS];
    unsigned currentVertexBuffer = 0;
    unsigned currentIndexBuffer = 0;
    unsigned currentClientArrays = 0;
    int clientActiveUnit = STATE_UNKNOWN;
    // A unit whose environment mode was last set alone (combine codes 1, 4, 5 on both halves)
    // has combiner registers that do not match its stored codes.
    bool staleCombiners[MAX_TEXTURE_UNITS];
    bool rgbOrder = true;       // pixel data wanted red first
    bool colorMipMaps = false;  // tint each mipmap level before upload
    bool anisotropic = false;   // new 2D textures get the maximum anisotropy
    // How new textures from block-compressed images are uploaded.
    TextureCompression textureCompression = TextureCompression::Auto;
    // The driver's largest 2D texture side (GL_MAX_TEXTURE_SIZE); 0 when unknown.
    int maxTextureSize = 0;
    // No texture file is decoded whose picture with its mip chain would take more: a small
    // file may claim a huge picture, and the driver keeps a copy of its own on top.
    static constexpr size_t MAX_TEXTURE_BYTES = size_t(128) << 20;

protected:
    // Every pending value to its default: no textures, combine codes 0, no generation, no
    // programs, blending off.
    void resetPending();
    bool isUsedTexture(int index) const;
    bool isUsedFragmentShader(int index) const;
    bool isUsedVertexProgram(int index) const;

private:
    // Steps shared by every creation: object, upload, store, anisotropy.
    int finishTexture(TextureRecord& record);
    int storeTexture(const TextureRecord& record);
    void deleteImages(TextureRecord& record);
    // Reads one file of a texture into image; on failure records the file and the reason.
    bool readTextureFile(ImageData& image, const char* path, int mipMode, bool normalMap);

    std::string failedFile_;
    std::string failedReason_;
};
