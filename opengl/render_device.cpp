// RenderDevice's tables: texture creation from images, files, volumes and render targets,
// free-record reuse, deletion and release, the program tables and the pending state. Nothing
// here calls GL: the virtual steps (OpenGLRenderDevice) make, upload and bind the objects,
// though the state's values and the program kinds are GL's own enums.
#include "opengl/render_device.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/file_problem.h"
#include "image/image_data.h"
#include "image/volume_image.h"
#include "opengl/render_target.h"

namespace {

// Turns pictures and program texts into records of three tables, where an index stays valid until
// its record is deleted and a zero glName or id marks a record free for reuse. Loading checks the
// limits, reads the image and hands it to createTexture, which fills a record; finishTexture then
// makes the object, uploads, restores the bindings and stores the record. An image handed over
// belongs to the device from then on, even when creation fails. Drawing fills the pending fields,
// and applyState passes them unit by unit to the virtual setters, then clears them, so state that
// is not asked for again falls back to its default.
int texelBitsOf(int flags)
{
    if (flags & TEXTURE_TEXELS_128)
        return 128;
    if (flags & TEXTURE_TEXELS_64)
        return 64;
    if (flags & TEXTURE_TEXELS_32)
        return 32;
    if (flags & TEXTURE_TEXELS_16)
        return 16;
    return 0;
}

// Why a picture of that size is more than the driver takes, or empty when it fits.
std::string beyondDriver(int width, int height, int maxSide)
{
    // Both sides must fit: with a maxSide of 2048, 2048 x 4096 is refused although its width is
    // fine. A maxSide of 0 or less means the limit is unknown, and then nothing is refused here.
    if (maxSide <= 0 || (width <= maxSide && height <= maxSide))
        return std::string();
    char text[160];
    std::snprintf(text, sizeof text, "%d x %d pixels, more than the %d x %d the graphics driver takes", width, height,
                  maxSide, maxSide);
    return text;
}

// Asked of a file's header before it is decoded: the picture readImageFile would make of it
// must fit the driver and, with its mip chain, the memory budget; empty when it does (or
// when the header is refused, which the reader then reports). A height map becomes an RGB
// normal map of the same levels.
std::string beyondTextureLimits(const char* path, int mipMode, bool normalMap, int maxSide)
{
    ImageFileInfo file;
    if (!readImageFileInfo(path, &file))
        return std::string();
    // The sizes tested are those after loading in this mipMode, not those in the header, since the
    // loaded picture is what reaches the driver.
    ImageFileInfo loaded = file.afterLoading(mipMode);
    if (normalMap)
        loaded.levelCount = ImageData::getFullChainCount(loaded.width, loaded.height);
    size_t bytes = loaded.bytes();
    // createTexture replaces the heights by normals and builds a full chain, so both forms are
    // measured and the larger counts: the file's own format and RGB8, each with all levels.
    if (normalMap) {
        loaded.format = PIXEL_RGB8;
        bytes = std::max(bytes, loaded.bytes());
    }
    std::string reason = beyondDriver(loaded.width, loaded.height, maxSide);
    if (reason.empty() && bytes > RenderDevice::MAX_TEXTURE_BYTES) {
        char text[160];
        // The size taken is rounded up to whole megabytes, so one byte over the budget reads as
        // 129 MB against 128 MB instead of two equal numbers.
        std::snprintf(text, sizeof text,
                      "%d x %d pixels would take %zu MB with their mipmaps, more than the %zu MB a texture may use",
                      loaded.width, loaded.height, (bytes + (1 << 20) - 1) >> 20,
                      RenderDevice::MAX_TEXTURE_BYTES >> 20);
        reason = text;
    }
    return reason;
}

// Zeroing the whole record gives null images, false flags and glName 0, so a creator sets only
// what differs. This relies on TextureRecord staying a plain struct that memset may fill.
TextureRecord emptyRecord(int kind)
{
    TextureRecord record;
    std::memset(&record, 0, sizeof record);
    record.kind = kind;
    return record;
}

// Gives a zero-terminated copy that the record owns, or null for no text, a length of 0 or less,
// or failed allocation. It comes from malloc, so each owner must release it with std::free, not
// delete.
char* copyText(const char* text, int length)
{
    if (!text || length <= 0)
        return nullptr;
    char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = '\0';
    return copy;
}

// The first free record of a program table, else a new one at the end.
template <typename Record>
int storeRecord(GrowArray<Record>& table, const Record& record)
{
    // An id of 0 marks a free slot. The slot is overwritten whole, so its old text must have been
    // freed before; removeFragmentShader and releaseAll both do that.
    for (int i = 0; i < table.count; ++i) {
        if (table[i].id == 0) {
            table[i] = record;
            return i;
        }
    }
    return table.add(record);
}

}  // namespace

RenderDevice::RenderDevice()
    : currentBlendSrc(~0u), pendingBlendSrc(GL_ONE), currentBlendDst(~0u), pendingBlendDst(GL_ZERO),
      currentBlendEquation(GL_FUNC_ADD), pendingBlendEquation(GL_FUNC_ADD)
{
    // Fills the per-unit arrays, which have no initialisers of their own. It only assigns fields
    // and calls no virtual step, which matters because the derived device does not exist yet
    // during this constructor.
    resetState();
}

RenderDevice::~RenderDevice()
{
    // GL objects go with releaseAll() or with the context; the images of textures that
    // are still in the table are ours to free either way.
    for (TextureRecord& record : textures) {
        // A record with glName 0 was already emptied by deleteTexture. The virtual delete steps
        // cannot be used here, because the derived part of the device is gone by the time this
        // destructor runs.
        if (record.glName == 0)
            continue;
        if (record.isRenderTarget)
            delete record.renderTarget();
        else
            deleteImages(record);
    }
    for (ShaderRecord& record : fragmentShaders)
        std::free(record.text);
    for (VertexProgramRecord& record : vertexPrograms)
        std::free(record.text);
}

bool RenderDevice::isUsedTexture(int index) const
{
    // The bounds are tested before the table is read, so −1 and other stray indices are simply
    // unused. The name, not the position, decides: a deleted record stays in the table with glName
    // 0.
    return index >= 0 && index < textures.count && textures[index].glName != 0;
}

bool RenderDevice::isUsedFragmentShader(int index) const
{
    return index >= 0 && index < fragmentShaders.count && fragmentShaders[index].id != 0;
}

bool RenderDevice::isUsedVertexProgram(int index) const
{
    return index >= 0 && index < vertexPrograms.count && vertexPrograms[index].id != 0;
}

const TextureRecord* RenderDevice::texture(int index) const
{
    return isUsedTexture(index) ? &textures[index] : nullptr;
}

RenderTarget* RenderDevice::renderTarget(int index) const
{
    const TextureRecord* record = texture(index);
    // The flag is tested first, so an ordinary texture gives null instead of having its record
    // read as a render target.
    return record && record->isRenderTarget ? record->renderTarget() : nullptr;
}

// --- textures ---

int RenderDevice::createTexture(ImageData* image, int flags)
{
    // From here on the image is the device's. It is deleted below when too large, by finishTexture
    // when creation fails, and otherwise with the texture, so a caller must not free it after a
    // −1.
    if (!image)
        return -1;
    const std::string tooLarge = beyondDriver(image->width, image->height, maxTextureSize);
    if (!tooLarge.empty()) {
        std::fprintf(stderr, "fogdemo: a texture of %s\n", tooLarge.c_str());
        delete image;
        return -1;
    }
    TextureRecord record = emptyRecord(TEXTURE_2D);
    record.texelBits = texelBitsOf(flags);
    record.clampS = (flags & TEXTURE_CLAMP_S) != 0;
    record.clampT = (flags & TEXTURE_CLAMP_T) != 0;
    record.nearest = (flags & TEXTURE_NEAREST) != 0;
    record.isotropic = (flags & TEXTURE_ISOTROPIC) != 0;
    // heightToNormalMap gets a one-channel picture, so any other format is turned to grey first.
    // The mip chain is built after the conversion, from normals and not from heights.
    if (flags & TEXTURE_NORMAL_MAP) {
        if (image->format != PIXEL_I8)
            image->convertToGrey(rgbOrder, false);
        image->heightToNormalMap(rgbOrder);
        image->buildMipChain();
    }
    if (flags & TEXTURE_ALPHA_FROM_LEVEL)
        image->alphaFromLevel();
    record.images[0] = image;
    return finishTexture(record);
}

bool RenderDevice::readTextureFile(ImageData& image, const char* path, int mipMode, bool normalMap)
{
    // The header check comes before readImageFile, so a small file that claims a huge picture is
    // turned away before its pixels are decoded. A null path skips both and ends as a failure with
    // an empty file name.
    const std::string tooLarge = path ? beyondTextureLimits(path, mipMode, normalMap, maxTextureSize) : std::string();
    if (path && tooLarge.empty() && image.readImageFile(path, rgbOrder, mipMode))
        return true;
    failedFile_ = path ? path : "";
    const char* problem = fileProblem(path);
    // The most specific reason wins: a broken limit first, then what fileProblem reports, and the
    // general wording only when neither has anything to say.
    failedReason_ = !tooLarge.empty() ? tooLarge : problem ? problem : "not a readable image";
    return false;
}

int RenderDevice::loadTexture(const char* path, int flags)
{
    const int mipMode = (flags & TEXTURE_NORMAL_MAP) ? 1 : 2;
    ImageData* image = new ImageData;
    if (!readTextureFile(*image, path, mipMode, (flags & TEXTURE_NORMAL_MAP) != 0)) {
        delete image;
        return -1;
    }
    // createTexture has taken the image whatever it returns, so only the read failure above
    // deletes it here.
    const int index = createTexture(image, flags);
    if (index < 0) {
        failedFile_ = path;
        failedReason_ = "the driver refused the texture";
    }
    return index;
}

int RenderDevice::loadCubeMap(const char* negativeX, const char* positiveX, const char* negativeY,
                              const char* positiveY, const char* negativeZ, const char* positiveZ)
{
    // Faces in GL order: +X, −X, +Y, −Y, +Z, −Z.
    const char* paths[6] = {positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ};
    TextureRecord record = emptyRecord(TEXTURE_CUBE_MAP);
    for (int face = 0; face < 6; ++face) {
        ImageData* image = new ImageData;
        record.images[face] = image;
        if (!readTextureFile(*image, paths[face], 2, false)) {
            // Slots 0 to face hold images, including the one that just failed: a failure at face 2
            // deletes images 0, 1 and 2. No GL object exists yet, so nothing else has to be
            // undone.
            for (int i = 0; i <= face; ++i)
                delete record.image(i);
            return -1;
        }
    }
    const int index = finishTexture(record);
    if (index < 0) {
        failedFile_ = std::string(negativeX) + " and the other five faces";
        failedReason_ = "the driver refused the cube map";
    }
    return index;
}

int RenderDevice::createTexture3D(VolumeImage* image, int flags)
{
    if (!image)
        return -1;
    // 16-bit texels are two bytes a voxel, which a chain of byte averages would mix up.
    const bool fine = (flags & TEXTURE_FINE_DISTANCE) != 0;
    // The chain must exist before finishTexture uploads the volume. On failure the volume is freed
    // there through images[0], so the caller gives it up in either case.
    if (!(flags & TEXTURE_NO_MIPMAPS) && !fine)
        image->buildMipChain();
    TextureRecord record = emptyRecord(TEXTURE_3D);
    record.fineTexels = fine;
    record.clampS = (flags & TEXTURE_CLAMP_S) != 0;
    record.clampT = (flags & TEXTURE_CLAMP_T) != 0;
    record.clampR = (flags & TEXTURE_CLAMP_R) != 0;
    record.nearest = (flags & TEXTURE_NEAREST) != 0;
    record.images[0] = image;
    return finishTexture(record);
}

int RenderDevice::createCopyTexture(int width, int height, bool floatAlpha)
{
    if (width <= 0 || height <= 0)
        return -1;
    TextureRecord record = emptyRecord(TEXTURE_2D);
    record.fineTexels = floatAlpha;
    record.clampS = record.clampT = true;
    record.nearest = true;
    record.isotropic = true;
    // finishTexture is not used because there is no image to upload, only storage to allocate. The
    // bindings are restored before the result is looked at, so the failure path leaves the cache
    // true as well.
    createTextureObject(record);
    const bool allocated = record.glName != 0 && allocateCopyTexture(record, width, height);
    restoreBindings();
    if (!allocated) {
        deleteTextureObject(record);
        return -1;
    }
    return storeTexture(record);
}

int RenderDevice::createRenderTarget(int width, int height, int format, bool cubeMap, bool mipmaps)
{
    if (width <= 0 || height <= 0)
        return -1;
    TextureRecord record = emptyRecord(cubeMap ? TEXTURE_CUBE_MAP : TEXTURE_2D);
    record.isRenderTarget = true;
    record.clampS = true;
    record.clampT = true;
    createTextureObject(record);
    RenderTarget* target = record.renderTarget();
    const bool made = target && target->create(width, height, mipmaps, cubeMap, format);
    restoreBindings();
    if (!made) {
        if (target)
            deleteTextureObject(record);
        return -1;
    }
    // The target makes its own texture, so its name is copied into the record. Without it
    // isUsedTexture would take the slot for free and the next creation would overwrite it.
    record.glName = target->texture;
    return storeTexture(record);
}

int RenderDevice::finishTexture(TextureRecord& record)
{
    // Creation binds the new object behind the cache's back, so restoreBindings must run after the
    // upload and on both outcomes. Otherwise a later bindTexture could skip a call because the
    // cache still names the old texture. Failure frees the object and the images.
    createTextureObject(record);
    const bool uploaded = record.glName != 0 && uploadTexture(record);
    restoreBindings();
    if (!uploaded) {
        deleteTextureObject(record);
        deleteImages(record);
        return -1;
    }
    const int index = storeTexture(record);
    // Anisotropy is set by table index, so the record has to be stored first.
    setAnisotropic(index, anisotropic);
    return index;
}

int RenderDevice::storeTexture(const TextureRecord& record)
{
    // The lowest free slot is taken: after index 1 of 0 to 3 is deleted, the next texture gets
    // index 1 again. An index kept after deleteTexture may therefore name a different texture
    // later.
    for (int i = 0; i < textures.count; ++i) {
        if (textures[i].glName == 0) {
            textures[i] = record;
            return i;
        }
    }
    return textures.add(record);
}

void RenderDevice::deleteImages(TextureRecord& record)
{
    if (record.isRenderTarget)
        return;  // deleteTextureObject has taken the target
    switch (record.kind) {
    case TEXTURE_2D: delete record.image(0); break;
    case TEXTURE_CUBE_MAP:
        for (int face = 0; face < 6; ++face)
            delete record.image(face);
        break;
    case TEXTURE_3D: delete record.volume(); break;
    default: break;
    }
    // Clearing the slots keeps a freed image from being reached, and deleted, a second time
    // through this record.
    std::memset(record.images, 0, sizeof record.images);
}

void RenderDevice::deleteTexture(int index)
{
    if (!isUsedTexture(index))
        return;
    // A unit that still has the texture is emptied first: the index may soon name another
    // texture, and the cache must not take it for bound already.
    for (int unit = 0; unit < textureUnits; ++unit) {
        if (currentTexture[unit] == index) {
            setActiveUnit(unit);
            bindTexture(-1);
        }
    }
    // The record is changed only after the units are emptied, since bindTexture(-1) still reads
    // the old record's kind to disable its target. Setting glName to 0 comes last and frees the
    // slot.
    TextureRecord& record = textures[index];
    deleteTextureObject(record);
    deleteImages(record);
    record.glName = 0;
}

void RenderDevice::releaseAll()
{
    // Applying the defaults first unbinds the textures of the units in use and both programs, and
    // turns blending off, so nothing deleted below is still current. The vertex program loop
    // relies on this and does no unbinding itself.
    resetPending();
    applyState();
    unbindAllTextures();
    for (int i = textures.count - 1; i >= 0; --i)
        deleteTexture(i);
    for (int i = fragmentShaders.count - 1; i >= 0; --i)
        removeFragmentShader(i);
    for (int i = vertexPrograms.count - 1; i >= 0; --i) {
        VertexProgramRecord& record = vertexPrograms[i];
        if (record.id != 0) {
            deleteVertexProgram(record);
            record.id = 0;
        }
        std::free(record.text);
        // The record stays in the table, and the destructor frees its text again; a null pointer
        // makes that second free do nothing.
        record.text = nullptr;
    }
}

int RenderDevice::nextTexture(int index) const
{
    // With slots 0 and 2 used and 1 free, nextTexture(0) gives 2 and nextTexture(2) gives −1. Any
    // start below −1 counts as −1. Deleting the current texture during such a walk is fine, as
    // records do not move.
    for (int i = index < -1 ? 0 : index + 1; i < textures.count; ++i) {
        if (textures[i].glName != 0)
            return i;
    }
    return -1;
}

// --- programs ---

int RenderDevice::addFragmentShader(unsigned kind, const char* text, int length, unsigned displayList)
{
    ShaderRecord record = {0, nullptr, 0, kind};
    switch (kind) {
    case GL_FRAGMENT_PROGRAM_ARB:
        if (!text || length <= 0)
            return -1;
        break;
    case GL_FRAGMENT_SHADER_ATI: break;
    case GL_REGISTER_COMBINERS_NV:
        if (displayList == 0)
            return -1;
        break;
    default: return -1;
    }
    record.text = copyText(text, length);
    record.length = record.text ? length : 0;
    // Register combiners have no object to create: the display list itself serves as the id, and
    // its non-zero value was checked above.
    if (kind == GL_REGISTER_COMBINERS_NV)
        record.id = displayList;
    else
        createFragmentShader(record);
    bool ready = record.id != 0;
    if (ready && kind == GL_FRAGMENT_PROGRAM_ARB)
        ready = uploadFragmentProgram(record);
    // The ATI shader stays bound for its definition; the others give the binding back.
    if (kind != GL_FRAGMENT_SHADER_ATI)
        restoreBindings();
    if (!ready) {
        if (record.id != 0)
            deleteFragmentShader(record);
        std::free(record.text);
        return -1;
    }
    return storeRecord(fragmentShaders, record);
}

void RenderDevice::removeFragmentShader(int index)
{
    if (!isUsedFragmentShader(index))
        return;
    // Unbinding comes before the record is cleared, because bindFragmentShader reads the current
    // record's kind to know what to disable. It also stops a new shader in this slot from passing
    // for already bound.
    if (currentFragmentShader == index)
        bindFragmentShader(-1);
    ShaderRecord& record = fragmentShaders[index];
    deleteFragmentShader(record);
    std::free(record.text);
    record = ShaderRecord{0, nullptr, 0, 0};
}

int RenderDevice::addVertexProgram(const char* text, int length)
{
    if (!text || length <= 0)
        return -1;
    VertexProgramRecord record = {0, copyText(text, length), length};
    createVertexProgram(record);
    // The tests run in order, so nothing is uploaded without both an object and a copy of the
    // text. If only the copy failed, the object just made is deleted again below.
    const bool ready = record.id != 0 && record.text && uploadVertexProgram(record);
    restoreBindings();
    if (!ready) {
        if (record.id != 0)
            deleteVertexProgram(record);
        std::free(record.text);
        return -1;
    }
    return storeRecord(vertexPrograms, record);
}

// --- render state ---

void RenderDevice::resetPending()
{
    for (int unit = 0; unit < MAX_TEXTURE_UNITS; ++unit) {
        pendingTexture[unit] = -1;
        pendingColorCombine[unit] = COMBINE_NONE;
        pendingAlphaCombine[unit] = COMBINE_NONE;
        pendingTexGen[unit] = TEXGEN_OFF;
    }
    // The pending factors and equation keep their last values; setBlend ignores them while
    // blending is not requested.
    pendingBlendEnabled = false;
    pendingFragmentShader = -1;
    pendingVertexProgram = -1;
}

void RenderDevice::resetState()
{
    // The current copy of a fresh context: nothing bound, environment GL_MODULATE (whose
    // default combiner, texture × previous, matches COMBINE_MODULATE), no generation.
    activeUnit = 0;
    for (int unit = 0; unit < MAX_TEXTURE_UNITS; ++unit) {
        currentTexture[unit] = -1;
        currentColorCombine[unit] = COMBINE_MODULATE;
        currentAlphaCombine[unit] = COMBINE_MODULATE;
        currentTexGen[unit] = TEXGEN_OFF;
        staleCombiners[unit] = false;
    }
    currentFragmentShader = -1;
    currentVertexProgram = -1;
    // No blend factor has this value, so the first request with blending on always sends
    // glBlendFunc.
    currentBlendSrc = ~0u;
    currentBlendDst = ~0u;
    currentBlendEquation = GL_FUNC_ADD;
    currentBlendEnabled = false;
    // A fresh context binds no buffer and enables no client array; the switches and the
    // client's unit are learnt when first sent, since code outside the cache may have set
    // them before.
    currentDepthMask = currentColorMask = currentCullFace = currentFaceCulling = STATE_UNKNOWN;
    currentDepthTest = currentDepthFunc = currentScissorTest = STATE_UNKNOWN;
    currentScissorBox[0] = currentScissorBox[1] = currentScissorBox[3] = 0;
    currentScissorBox[2] = STATE_UNKNOWN;
    // The stored planes hold nothing meaningful until sent once; this flag makes setTexGenPlanes
    // send all four without comparing.
    for (bool& known : texGenPlanesKnown)
        known = false;
    currentVertexBuffer = currentIndexBuffer = 0;
    currentClientArrays = 0;
    clientActiveUnit = STATE_UNKNOWN;
    resetPending();
}

void RenderDevice::requestBlend(unsigned source, unsigned destination, unsigned equation)
{
    pendingBlendEnabled = true;
    pendingBlendSrc = source;
    pendingBlendDst = destination;
    pendingBlendEquation = equation;
}

void RenderDevice::applyState()
{
    // Every per-unit array has MAX_TEXTURE_UNITS slots.
    assert(textureUnits >= 1 && textureUnits <= MAX_TEXTURE_UNITS && "textureUnits must fit the per-unit arrays");
    for (int unit = 0; unit < textureUnits; ++unit) {
        // The unit must be chosen first, since the three setters below work on activeUnit. The
        // last unit of the loop stays active afterwards.
        setActiveUnit(unit);
        bindTexture(pendingTexture[unit]);
        setTexGen(pendingTexGen[unit]);
        // A fragment shader takes the place of the texture environment, so the combine codes are
        // not sent. The current copy then still describes what GL holds, and the next draw without
        // a shader compares against that.
        if (pendingFragmentShader == -1)
            setCombine(pendingColorCombine[unit], pendingAlphaCombine[unit]);
    }
    bindFragmentShader(pendingFragmentShader);
    bindVertexProgram(pendingVertexProgram);
    setBlend(pendingBlendSrc, pendingBlendDst, pendingBlendEquation);
    // Must come after setBlend, which reads pendingBlendEnabled itself. From here a new draw
    // starts from the defaults and has to request everything it needs.
    resetPending();
}
