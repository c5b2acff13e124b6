// The OpenGL ES 3.0 device's texture uploads: each format goes up by its row of the upload
// table (unchanged, converted with the blitter, compressed, or decoded in software when the
// GPU lacks the compressed format), one scratch buffer per call sized for the largest level,
// and the texture's graphics memory recorded with the memory manager.

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLObjectMemory.h"
#include "Runtime/GfxDevice/GLES/TextureUploadGLES.h"
#include "Runtime/GfxDevice/opengles30/DeviceStateGLES30.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/opengles30/TextureFormatsGLES30.h"
#include "Runtime/Graphics/Textures/Image/ImageDecompression.h"

namespace
{
// Indexed by the face number, so this order is also the order in which the six faces must lie in
// the source data of UploadTextureCube.
constexpr GLenum kCubeFaces[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                                  GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                                  GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};

// Halves the size once per level, rounding down but never below 1: 100 gives 12 at level 3 and 1
// at level 7, where the shift alone would give 0.
int32_t LevelSize(int32_t size, int32_t level)
{
    // A shift of a 32-bit value by 32 or more is undefined, hence the cap at 31.
    return std::max(1, size >> std::min(level, 31));
}

// Gives the width or height in pixels of the whole 4x4 blocks covering a size: 5 becomes 8 (5 + 3
// = 8, low two bits cleared), and 4 stays 4 (7 with its low bits cleared).
int32_t RoundUpTo4(int32_t size)
{
    return (size + 3) & ~3;
}

size_t LevelBytes(int32_t width, int32_t height, TextureFormat format)
{
    return static_cast<size_t>(CalculateImageSize64(width, height, format));
}

// A zero-filled scratch buffer of the given size for the whole call.
uint8_t* ZeroedScratch(dynamic_array<uint8_t>& scratch, size_t bytes)
{
    // The zeros matter when nothing is written afterwards: a rectangle uploaded without source
    // data sends them as its pixels.
    scratch.resize_initialized(bytes, 0);
    // The pointer is into the caller's array, so it holds only while that array lives and is not
    // resized.
    return scratch.data();
}

// A level chain of one target, with the uploader of the path. Each returns the bytes to record.
struct LevelChain
{
    // Width and height are those of the first level uploaded, after any skipped ones, and GL level
    // numbers start again at 0 from there. The data holds the levels back to back, largest first,
    // in the source format. Null data means that storage is allocated without contents.
    GLenum target;
    TextureFormat format;
    bool sRGB;
    int32_t width;
    int32_t height;
    int32_t count;
    const uint8_t* data;
};

// The source pointer advances by the same byte count that is recorded, because nothing is
// converted. With null data glTexImage2D still allocates each level, so the bytes are counted all
// the same, and the pointer is left null rather than moved to a bogus address.
size_t UploadLevelsGLES30(const LevelChain& chain)
{
    const UploadFormatGLES30& row = GetUploadFormatGLES30(chain.format);
    const uint8_t* data = chain.data;
    size_t total = 0;
    for (int32_t level = 0; level < chain.count; ++level)
    {
        const int32_t w = LevelSize(chain.width, level);
        const int32_t h = LevelSize(chain.height, level);
        GL().glTexImage2D(chain.target, level, static_cast<GLint>(row.Internal(chain.sRGB)), w, h, 0,
                          row.format, row.type, data);
        const size_t bytes = LevelBytes(w, h, chain.format);
        if (data != nullptr)
            data += bytes;
        total += bytes;
    }
    return total;
}

// Takes the blocks as they are. GL rejects a compressed level whose byte count does not fit its
// size and format, so the count comes from the level's own dimensions and also serves as the step
// to the next level.
size_t UploadCompressedLevelsGLES30(const LevelChain& chain)
{
    const GLenum internal = GetUploadFormatGLES30(chain.format).Internal(chain.sRGB);
    const uint8_t* data = chain.data;
    size_t total = 0;
    for (int32_t level = 0; level < chain.count; ++level)
    {
        const int32_t w = LevelSize(chain.width, level);
        const int32_t h = LevelSize(chain.height, level);
        const int bytes = CalculateImageSize(w, h, chain.format);
        GL().glCompressedTexImage2D(chain.target, level, internal, w, h, 0, bytes, data);
        if (data != nullptr)
            data += bytes;
        total += static_cast<size_t>(bytes);
    }
    return total;
}

// Converts each level into one buffer and uploads it from there. The first level is the largest,
// so a buffer sized for it holds the later ones too, and each conversion overwrites the last. GL
// has read the pixels by the time glTexImage2D returns, which makes this reuse possible.
size_t UploadConvertedLevelsGLES30(const LevelChain& chain, TextureFormat fallback)
{
    // This is the row of the format converted to: the internal format, pixel format and type must
    // describe the converted pixels, not the source.
    const UploadFormatGLES30& row = GetUploadFormatGLES30(fallback);
    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    uint8_t* pixels = ZeroedScratch(scratch, LevelBytes(chain.width, chain.height, fallback));
    const uint8_t* data = chain.data;
    size_t total = 0;
    for (int32_t level = 0; level < chain.count; ++level)
    {
        const int32_t w = LevelSize(chain.width, level);
        const int32_t h = LevelSize(chain.height, level);
        if (data != nullptr)
            ConvertLevelGLES(data, chain.format, w, h, pixels, fallback);
        GL().glTexImage2D(chain.target, level, static_cast<GLint>(row.Internal(chain.sRGB)), w, h, 0,
                          row.format, row.type, data != nullptr ? pixels : nullptr);
        // The source advances by its own format's size while the total below counts the converted
        // rows, as those are what the texture occupies.
        if (data != nullptr)
            data += LevelBytes(w, h, chain.format);
        total += static_cast<size_t>(h) * static_cast<size_t>(GetRowBytesFromWidthAndFormat(w, fallback));
    }
    return total;
}

// Decodes each level to RGBA32 in whole 4x4 blocks. A 6x6 level decodes to 8x8 pixels, 256 bytes,
// of which GL takes the 6x6 corner. The recorded total counts the padded 8x8 size.
size_t UploadDecompressedLevelsGLES30(const LevelChain& chain)
{
    const GLenum internal = chain.sRGB ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    // Both sides are rounded up before sizing, since the decoder writes whole blocks: a 2x2 level
    // still needs room for 4x4 pixels.
    uint8_t* pixels = ZeroedScratch(
        scratch, LevelBytes(RoundUpTo4(chain.width), RoundUpTo4(chain.height), kTexFormatRGBA32));
    const GLFunctions& gl = GL();
    const uint8_t* data = chain.data;
    size_t total = 0;
    for (int32_t level = 0; level < chain.count; ++level)
    {
        const int32_t w = LevelSize(chain.width, level);
        const int32_t h = LevelSize(chain.height, level);
        const int32_t pitch = RoundUpTo4(w);
        const size_t bytes = LevelBytes(w, h, chain.format);
        // A failed decode is only reported. The level still goes up with what the buffer holds, so
        // the chain keeps all its levels.
        if (data != nullptr &&
            !DecompressImage(chain.format, w, h, data, bytes, pitch, RoundUpTo4(h), pixels))
            ErrorString(Format("Decompressing level %d failed!", level));
        // The decoded rows lie pitch pixels apart.
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
        gl.glTexImage2D(chain.target, level, static_cast<GLint>(internal), w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        data != nullptr ? pixels : nullptr);
        // The row length is context state and would skew later uploads, which expect rows as wide
        // as their image; 0 restores that.
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        if (data != nullptr)
            data += bytes;
        total += LevelBytes(pitch, RoundUpTo4(h), kTexFormatRGBA32);
    }
    return total;
}

// Callers turn refused formats away first, so the default case is reached only by the plain path.
size_t UploadChain(UploadPathGLES30 path, const LevelChain& chain)
{
    switch (path)
    {
    case kUploadPathCompressedGLES30:
        return UploadCompressedLevelsGLES30(chain);
    case kUploadPathDecompressGLES30:
        return UploadDecompressedLevelsGLES30(chain);
    case kUploadPathConvertGLES30:
        return UploadConvertedLevelsGLES30(chain, GetUploadFormatGLES30(chain.format).fallback);
    default:
        return UploadLevelsGLES30(chain);
    }
}

// Formats without a row reach GL as nothing: the texture records no memory.
bool RefuseFormat(TextureID texture, TextureFormat format)
{
    ErrorString(Format("Format not supported: %u!", static_cast<unsigned>(format)));
    // The rectangle upload passes 0 here, so the memory already recorded for its texture stays as
    // it is.
    if (texture != 0)
        RegisterGLTextureMemory(texture, 0);
    return false;
}

// The texture's name, bound on unit 0 as the given dimension, rows read tightly packed.
void PrepareTexture(TextureID texture, int32_t dimension)
{
    // The name must exist before the bind, and unit 0 must be active before the caller's uploads
    // and parameters, as GL applies those to the texture on the active unit. The alignment of 1
    // matters for narrow pixels: a row of five 3-byte pixels is 15 bytes, but GL's default
    // alignment of 4 would step 16.
    GetOrCreateGLTextureNameGLES30(texture);
    GetRealGfxDevice()->SetTexture(kShaderFragment, 0, 0, texture, dimension, INFINITY);
    SetActiveTextureUnitGLES30(0);
    GL().glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// The old record goes first, so uploading a texture again replaces its size instead of adding to
// it.
void RecordMemory(TextureID texture, size_t bytes)
{
    UnregisterGLTextureMemory(texture);
    RegisterGLTextureMemory(texture, bytes);
}
} // namespace

void GfxDeviceGLES30::UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* srcData, size_t,
                                      int32_t width, int32_t height, TextureFormat format, int32_t mipCount,
                                      uint32_t, int32_t skipMipLevels, int32_t, int32_t colorSpace)
{
    if (!IsUploadDimension2D(dimension))
        return;
    // The path is chosen before the texture is prepared, so a refused format creates no GL name
    // and changes no binding.
    const UploadPathGLES30 path = ChooseUploadPathGLES30(format);
    if (path == kUploadPathRefusedGLES30)
    {
        RefuseFormat(texture, format);
        return;
    }
    PrepareTexture(texture, kTexDim2D);
    // Skipping every level would leave none: the last level still goes up.
    const int32_t skip = std::clamp(skipMipLevels, 0, std::max(mipCount - 1, 0));
    const uint8_t* data = srcData;
    // Steps over the skipped levels at their full sizes: skipping 2 of a 256x256 texture passes
    // the 256 and 128 levels, and the chain starts at 64x64.
    for (int32_t level = 0; level < skip && data != nullptr; ++level)
        data += LevelBytes(LevelSize(width, level), LevelSize(height, level), format);
    const int32_t count = mipCount - skip;
    const LevelChain chain{
        GL_TEXTURE_2D, format, IsSRGBColorSpace(colorSpace), LevelSize(width, skip), LevelSize(height, skip),
        count,         data};
    const size_t total = UploadChain(path, chain);
    // GL's default maximum level is far above the chain's end, and a mipmapped filter would then
    // treat the texture as incomplete and not sample it.
    GL().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, std::max(count - 1, 0));
    RecordMemory(texture, total);
}

// Takes the same path by format as the full upload, so the format must be the one the storage was
// created with. The memory record is not touched, because a rectangle changes no storage.
void GfxDeviceGLES30::UploadTextureSubData2D(TextureID texture, const uint8_t* srcData, size_t,
                                             int32_t mipLevel, int32_t x, int32_t y, int32_t width,
                                             int32_t height, TextureFormat format, int32_t colorSpace)
{
    const UploadPathGLES30 path = ChooseUploadPathGLES30(format);
    if (path == kUploadPathRefusedGLES30)
    {
        RefuseFormat(0, format);
        return;
    }
    PrepareTexture(texture, kTexDim2D);
    const GLFunctions& gl = GL();
    const UploadFormatGLES30& row = GetUploadFormatGLES30(format);
    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    switch (path)
    {
    case kUploadPathCompressedGLES30:
        // The storage took the sRGB form when the texture is sRGB: the rectangle must name it.
        gl.glCompressedTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height,
                                     row.Internal(IsSRGBColorSpace(colorSpace)),
                                     CalculateImageSize(width, height, format), srcData);
        break;
    case kUploadPathDecompressGLES30:
    {
        const int32_t pitch = RoundUpTo4(width);
        uint8_t* pixels = ZeroedScratch(scratch, LevelBytes(pitch, RoundUpTo4(height), kTexFormatRGBA32));
        // Without source data the decode is passed over and the zeroed pixels go up.
        if (srcData != nullptr &&
            !DecompressImage(format, width, height, srcData, LevelBytes(width, height, format), pitch,
                             RoundUpTo4(height), pixels))
            ErrorString("Decompressing texture data failed!");
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
        gl.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        break;
    }
    case kUploadPathConvertGLES30:
    {
        // The storage was created in the fallback format, so the rectangle must be given in that
        // format's layout and type.
        const UploadFormatGLES30& fallback = GetUploadFormatGLES30(row.fallback);
        uint8_t* pixels = ZeroedScratch(scratch, LevelBytes(width, height, row.fallback));
        if (srcData != nullptr)
            ConvertLevelGLES(srcData, format, width, height, pixels, row.fallback);
        gl.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, fallback.format, fallback.type,
                           pixels);
        break;
    }
    default:
        gl.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, row.format, row.type, srcData);
        break;
    }
}

void GfxDeviceGLES30::UploadTextureCube(TextureID texture, const uint8_t* srcData, size_t,
                                        int32_t faceDataSize, int32_t size, TextureFormat format,
                                        int32_t mipCount, uint32_t, int32_t colorSpace)
{
    const UploadPathGLES30 path = ChooseUploadPathGLES30(format);
    if (path == kUploadPathRefusedGLES30)
    {
        RefuseFormat(texture, format);
        return;
    }
    PrepareTexture(texture, kTexDimCube);
    size_t total = 0;
    for (int face = 0; face < 6; ++face)
    {
        // Each face starts at a multiple of faceDataSize, whatever its levels add up to. The cast
        // keeps the product out of 32-bit range: face 5 at 500,000,000 bytes starts at
        // 2,500,000,000, past the int limit.
        const uint8_t* data =
            srcData != nullptr ? srcData + static_cast<ptrdiff_t>(face) * faceDataSize : nullptr;
        // Faces are square, so one size serves as width and height, and the memory recorded is the
        // sum over all six.
        total += UploadChain(path, LevelChain{kCubeFaces[face], format, IsSRGBColorSpace(colorSpace), size,
                                              size, mipCount, data});
    }
    GL().glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, std::max(mipCount - 1, 0));
    RecordMemory(texture, total);
}

void GfxDeviceGLES30::UploadTexture3D(TextureID texture, const uint8_t* srcData, size_t, int32_t width,
                                      int32_t height, int32_t depth, TextureFormat format, int32_t mipCount,
                                      uint32_t)
{
    const UploadFormatGLES30& row = GetUploadFormatGLES30(format);
    // Compressed formats are refused whatever the GPU takes: no notice of a decode.
    const UploadPathGLES30 path = row.handling == kUploadCompressedGLES30 ? kUploadPathCompressedGLES30
                                                                          : ChooseUploadPathGLES30(format);
    if (path == kUploadPathRefusedGLES30)
    {
        RefuseFormat(texture, format);
        return;
    }
    PrepareTexture(texture, kTexDim3D);
    const GLFunctions& gl = GL();
    size_t total = 0;
    if (path == kUploadPathCompressedGLES30)
    {
        // Nothing is uploaded, but the code below still sets the maximum level and records 0 bytes
        // for the texture.
        ErrorString("Compressed 3D textures are not supported!");
    }
    else
    {
        // For a plain upload this is the source format itself, so both slice sizes below agree and
        // the scratch buffer stays empty.
        const TextureFormat to = path == kUploadPathConvertGLES30 ? row.fallback : format;
        const UploadFormatGLES30& upload = GetUploadFormatGLES30(to);
        dynamic_array<uint8_t> scratch(kMemTempAlloc);
        // Holds all slices of the first level at once, because GL takes a 3D level in one call.
        // Later levels are smaller in every dimension or equal, so they fit.
        if (path == kUploadPathConvertGLES30)
            ZeroedScratch(scratch, static_cast<size_t>(height) * static_cast<size_t>(std::max(depth, 1)) *
                                       static_cast<size_t>(GetRowBytesFromWidthAndFormat(width, to)));
        const uint8_t* data = srcData;
        for (int32_t level = 0; level < mipCount; ++level)
        {
            const int32_t w = LevelSize(width, level);
            const int32_t h = LevelSize(height, level);
            // Depth halves along with width and height: 8x8x4 is followed by 4x4x2, 2x2x1 and
            // 1x1x1.
            const int32_t d = LevelSize(depth, level);
            const size_t sourceSlice = static_cast<size_t>(h) * GetRowBytesFromWidthAndFormat(w, format);
            const size_t uploadSlice = static_cast<size_t>(h) * GetRowBytesFromWidthAndFormat(w, to);
            const uint8_t* pixels = data;
            if (path == kUploadPathConvertGLES30 && data != nullptr)
            {
                // The converter handles one 2D image, so slices are converted one by one, each
                // placed right behind the last in the upload format's size.
                for (int32_t slice = 0; slice < d; ++slice)
                    ConvertLevelGLES(data + slice * sourceSlice, format, w, h,
                                     scratch.data() + slice * uploadSlice, to);
                pixels = scratch.data();
            }
            // No colour space reaches this method, so the linear internal format is used even
            // where the row has an sRGB one.
            gl.ext.texImage3D(GL_TEXTURE_3D, level, static_cast<GLint>(upload.internalFormat), w, h, d, 0,
                              upload.format, upload.type, pixels);
            if (data != nullptr)
                data += sourceSlice * static_cast<size_t>(d);
            total += uploadSlice * static_cast<size_t>(d);
        }
    }
    gl.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, std::max(mipCount - 1, 0));
    RecordMemory(texture, total);
}
