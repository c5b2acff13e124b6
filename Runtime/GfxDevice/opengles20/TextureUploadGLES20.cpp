// The OpenGL ES 2.0 device's texture uploads: each level goes up in its own format when the
// driver takes it, converted with the blitter or decoded in software otherwise (one scratch
// buffer per call, sized by the first level that needs it), and the texture's graphics memory
// is recorded with the memory manager.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLObjectMemory.h"
#include "Runtime/GfxDevice/GLES/TextureUploadGLES.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/TextureFormatsGLES20.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/ImageDecompression.h"

namespace
{
// Block formats decode whole 4 x 4 blocks, so smaller mip levels need room for a full block.
constexpr int kMinimumDecodeSize = 4;
constexpr int kDecodedBytesPerPixel = 4;

// A texture that already has a GL name keeps it, so uploading again redefines the same GL object
// instead of creating a second one.
void EnsureTextureName(TextureID texture)
{
    TextureIDHashMap& names = GetTextureIDHashMap();
    if (names.Get(texture) != 0)
        return;
    GLuint name = 0;
    GL().glGenTextures(1, &name);
    names.Register(texture, name);
}

// The pixels one level goes up with, and whether the upload may go on.
class LevelSource
{
public:
    // One instance serves all levels of an upload call. The pointer Prepare returns may lead into
    // the shared scratch buffer, so it holds good only until the next Prepare and must go to GL
    // before that.
    LevelSource(TextureFormat format, const UploadChoiceGLES20& choice, bool swapDXTChannels)
        : m_Format(format), m_Choice(choice), m_SwapDXTChannels(swapDXTChannels)
    {
    }

    // The level's pixels in the upload format: the source itself, or the scratch buffer
    // holding them decoded or converted.
    const uint8_t* Prepare(const uint8_t* source, int32_t width, int32_t height, int level)
    {
        // Decoding is tested first because a compressed source that must be decoded also has a
        // different upload format, and would otherwise go to the blitter.
        if (m_Choice.decompress)
            return Decode(source, width, height, level);
        if (m_Choice.uploadFormat != m_Format)
            return Convert(source, width, height);
        return source;
    }

private:
    uint8_t* Scratch(size_t bytes)
    {
        // Sized by the first level that needs it, the largest one; later levels reuse it.
        if (m_Scratch.size() < bytes)
            m_Scratch.resize_uninitialized(bytes);
        // The contents are whatever the previous level left; Decode clears them, and Convert
        // writes over them.
        return m_Scratch.data();
    }

    // Decoded at no less than 4 x 4, then repacked into tight rows of the level's width, the
    // layout glTexImage2D reads (the API has no row length of its own).
    const uint8_t* Decode(const uint8_t* source, int32_t width, int32_t height, int level)
    {
        const int32_t decodeWidth = std::max(width, kMinimumDecodeSize);
        const int32_t decodeHeight = std::max(height, kMinimumDecodeSize);
        const size_t rowBytes = static_cast<size_t>(decodeWidth) * kDecodedBytesPerPixel;
        uint8_t* pixels = Scratch(rowBytes * static_cast<size_t>(decodeHeight));
        // A failed decode is only logged and the upload goes on, so clearing first makes pixels
        // the decoder did not write go up as zeros instead of leftovers of an earlier level.
        std::memset(pixels, 0, rowBytes * static_cast<size_t>(decodeHeight));
        const size_t sourceSize = static_cast<size_t>(CalculateImageSize64(width, height, m_Format));
        if (!DecompressImage(m_Format, width, height, source, sourceSize, decodeWidth, decodeHeight, pixels))
            ErrorString(Format("Decompressing level %d failed!", level));
        const size_t tightRowBytes = static_cast<size_t>(width) * kDecodedBytesPerPixel;
        // Only levels narrower than 4 need this. At 3 x 3 a decoded row takes 16 bytes and a tight
        // one 12, so row 1 moves from offset 16 to 12 and row 2 from 32 to 24. Extra rows below
        // the level's height are simply not read.
        if (tightRowBytes != rowBytes)
        {
            // Row 0 is already in place. Source and target can overlap, hence memmove, and going
            // upwards is required: each row lands before the start of the next one still to be
            // moved.
            for (int32_t row = 1; row < height; ++row)
                std::memmove(pixels + row * tightRowBytes, pixels + row * rowBytes, tightRowBytes);
        }
        if (m_SwapDXTChannels)
        {
            LogPrintf("swapping DXT channels\n");
            // This runs after the repacking, so width * height consecutive pixels cover the level.
            // Each pixel's four bytes are reversed: 10 20 30 40 becomes 40 30 20 10.
            for (size_t pixel = 0; pixel < static_cast<size_t>(width) * static_cast<size_t>(height); ++pixel)
            {
                uint8_t* p = pixels + pixel * kDecodedBytesPerPixel;
                std::swap(p[0], p[3]);
                std::swap(p[1], p[2]);
            }
        }
        return pixels;
    }

    const uint8_t* Convert(const uint8_t* source, int32_t width, int32_t height)
    {
        const TextureFormat to = m_Choice.uploadFormat;
        // The buffer is sized for the target format, which can need more or fewer bytes per pixel
        // than the source.
        uint8_t* pixels = Scratch(static_cast<size_t>(CalculateImageSize64(width, height, to)));
        ConvertLevelGLES(source, m_Format, width, height, pixels, to);
        return pixels;
    }

    TextureFormat m_Format;
    UploadChoiceGLES20 m_Choice;
    bool m_SwapDXTChannels;
    dynamic_array<uint8_t> m_Scratch{kMemTempAlloc};
};

// One level to GL; false, after "Format not supported: %u!", when the upload format has no GL
// format for the colour space.
bool UploadLevel(GLenum target, GLint level, const UploadChoiceGLES20& choice, bool sRGB, int32_t width,
                 int32_t height, const uint8_t* pixels)
{
    const GLFunctions& gl = GL();
    const TextureFormat format = choice.uploadFormat;
    if (choice.uploadCompressed)
    {
        const CompressedFormatGLES20 compressed = GetCompressedFormatGLES20(format, sRGB, width, height);
        // An sRGB upload of ETC_RGB4 ends here, for example: its row holds -1 in the sRGB column.
        // The callers give up the whole texture on false.
        if (compressed.internalFormat < 1)
        {
            ErrorString(Format("Format not supported: %u!", static_cast<unsigned>(format)));
            return false;
        }
        gl.glCompressedTexImage2D(target, level, static_cast<GLenum>(compressed.internalFormat), width,
                                  height, 0, compressed.imageSize, pixels);
        return true;
    }
    const UploadFormatGLES20& row = GetUploadFormatGLES20(format);
    // OpenGL ES 2.0 wants the internal format equal to the pixel format, so one value from the row
    // serves as both, apart from the BGRA case below.
    const GLint glFormat = sRGB ? row.sRGBFormat : row.linearFormat;
    if (glFormat < 1)
    {
        ErrorString(Format("Format not supported: %u!", static_cast<unsigned>(format)));
        return false;
    }
    // The BGRA layout is stored as RGBA under the APPLE form of the extension; the EXT form
    // wants the layout itself as the internal format (and samples black otherwise).
    const GLint internal =
        format == kTexFormatBGRA32 && IsGLExtensionSupported("GL_APPLE_texture_format_BGRA8888")
            ? GLint(GL_RGBA)
            : glFormat;
    gl.glTexImage2D(target, level, internal, width, height, 0, static_cast<GLenum>(glFormat),
                    static_cast<GLenum>(row.type), pixels);
    return true;
}

// DXT1 is not included, so its decoded pixels keep their byte order.
bool IsSwappedDXTFormat(TextureFormat format)
{
    return format == kTexFormatDXT3 || format == kTexFormatDXT5;
}
} // namespace

void GfxDeviceGLES20::UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* srcData, size_t,
                                      int32_t width, int32_t height, TextureFormat format, int32_t mipCount,
                                      uint32_t, int32_t masterTextureLimit, int32_t, int32_t colorSpace)
{
    // Other dimensions are turned away before any GL state or memory record is touched.
    if (!IsUploadDimension2D(dimension))
        return;
    const UploadChoiceGLES20 choice = ChooseUploadFormatGLES20(format);
    // The old record goes first, so that uploading a texture again does not count its memory
    // twice. The name must exist before SetTexture, since the GL calls below act on the bound
    // texture.
    UnregisterGLTextureMemory(texture);
    EnsureTextureName(texture);
    SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, kNoMipBiasGLES20);
    const GLFunctions& gl = GL();
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Rows are tightly packed. With GL's default alignment of 4, an RGB24 level 3 texels wide
    // would be read at 12 bytes a row instead of 9.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The limit is clamped so that the smallest level is never skipped: with 5 levels a limit of 2
    // skips 2, a limit of 9 skips 4 and a negative one skips none.
    const int32_t skip = std::max(0, std::min(mipCount - 1, masterTextureLimit));
    if (caps.hasMipMaxLevel)
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, mipCount - 1);
    // With no levels the texture still has its name and binding, and is recorded with zero bytes.
    if (mipCount < 1)
    {
        RegisterGLTextureMemory(texture, 0);
        return;
    }

    const bool sRGB = IsSRGBColorSpace(colorSpace);
    LevelSource levels(format, choice, choice.decompress && IsSwappedDXTFormat(format));
    const uint8_t* source = srcData;
    size_t total = 0;
    int32_t dropped = 0;
    for (int32_t level = 0; level < mipCount; ++level)
    {
        // Measured in the source format, not the upload format, because it is the step to the next
        // level in srcData.
        const size_t levelSize = static_cast<size_t>(CalculateImageSize64(width, height, format));
        if (level >= skip)
        {
            // Levels above the driver's size limit are left out. Sizes only shrink along the
            // chain, so these all come before the first level that is uploaded.
            if (width > caps.maxTextureSize || height > caps.maxTextureSize)
            {
                ++dropped;
            }
            else if (source != nullptr)
            {
                const uint8_t* pixels = levels.Prepare(source, width, height, level);
                // GL levels are renumbered from 0. With a limit of 2048, an 8192 texture and skip
                // 1, level 0 is skipped, level 1 (4096) is dropped, and level 2 goes up as 2 - 1 -
                // 1 = 0.
                if (!UploadLevel(GL_TEXTURE_2D, level - skip - dropped, choice, sRGB, width, height, pixels))
                    return;
            }
        }
        if (caps.gles.useAdrenoUploadPath)
            gl.glFlush();
        // The pointer moves past skipped and dropped levels too, since the source data contains
        // them.
        if (source != nullptr)
            source += levelSize;
        total += levelSize;
        // Each side halves on its own and stops at 1: 8 x 2, 4 x 1, 2 x 1, 1 x 1.
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    RegisterGLTextureMemory(texture, total);
}

void GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const uint8_t* srcData, size_t,
                                             int32_t mipLevel, int32_t x, int32_t y, int32_t width,
                                             int32_t height, TextureFormat format, int32_t colorSpace)
{
    const UploadChoiceGLES20 choice = ChooseUploadFormatGLES20(format);
    // A texture without a GL name has no storage to update.
    if (GetTextureIDHashMap().Get(texture) == 0)
        return;
    SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, kNoMipBiasGLES20);
    const GLFunctions& gl = GL();
    // The device's cached unit is changed together with GL's, because the two must agree for later
    // bindings to reach the right unit.
    gl.glActiveTexture(GL_TEXTURE0);
    m_State.cache.activeTextureUnit = 0;
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A rectangle is converted but never decoded.
    UploadChoiceGLES20 conversion = choice;
    conversion.decompress = false;
    LevelSource rectangle(format, conversion, false);
    const uint8_t* pixels =
        srcData != nullptr ? rectangle.Prepare(srcData, width, height, mipLevel) : nullptr;
    // GL needs the format and type to fit those the level was created with. Taking the row from
    // the same choice as the full upload gives this, provided the caller passes the same format
    // and colour space.
    const UploadFormatGLES20& row = GetUploadFormatGLES20(choice.uploadFormat);
    const GLint glFormat = IsSRGBColorSpace(colorSpace) ? row.sRGBFormat : row.linearFormat;
    gl.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, static_cast<GLenum>(glFormat),
                       static_cast<GLenum>(row.type), pixels);
    if (GetGraphicsCaps().gles.useAdrenoUploadPath)
        gl.glFlush();
}

void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const uint8_t* srcData, size_t,
                                        int32_t faceDataSize, int32_t size, TextureFormat format,
                                        int32_t mipCount, uint32_t, int32_t colorSpace)
{
    const UploadChoiceGLES20 choice = ChooseUploadFormatGLES20(format);
    UnregisterGLTextureMemory(texture);
    EnsureTextureName(texture);
    SetTexture(kShaderFragment, 0, 0, texture, kTexDimCube, kNoMipBiasGLES20);
    const GLFunctions& gl = GL();
    const bool adreno = GetGraphicsCaps().gles.useAdrenoUploadPath;
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool sRGB = IsSRGBColorSpace(colorSpace);
    // Shared by all six faces, so the scratch buffer sized for the first face is reused by the
    // others.
    LevelSource levels(format, choice, false);
    size_t total = 0;
    for (int face = 0; face < kCubeFaceCountGLES20; ++face)
    {
        // Faces start faceDataSize bytes apart, whatever their levels add up to. The product is
        // widened first: face 5 at 500,000,000 bytes a face would overflow 32 bits.
        const uint8_t* source =
            srcData != nullptr ? srcData + static_cast<ptrdiff_t>(face) * faceDataSize : nullptr;
        // The cube face targets are consecutive GL constants, so source faces must be in GL's
        // order: +X, -X, +Y, -Y, +Z, -Z.
        const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face);
        int32_t levelSizeTexels = size;
        for (int32_t level = 0; level < mipCount; ++level)
        {
            const size_t levelSize =
                static_cast<size_t>(CalculateImageSize64(levelSizeTexels, levelSizeTexels, format));
            if (source != nullptr)
            {
                const uint8_t* pixels = levels.Prepare(source, levelSizeTexels, levelSizeTexels, level);
                // Levels keep their own numbers here, as nothing is skipped or dropped. One
                // refused level ends the upload for the remaining faces as well.
                if (!UploadLevel(target, level, choice, sRGB, levelSizeTexels, levelSizeTexels, pixels))
                    return;
                source += levelSize;
            }
            if (adreno)
                gl.glFlush();
            total += levelSize;
            levelSizeTexels = std::max(levelSizeTexels / 2, 1);
        }
    }
    RegisterGLTextureMemory(texture, total);
}
