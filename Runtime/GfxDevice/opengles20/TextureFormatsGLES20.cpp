/*
 * Answers how a texture format reaches GL from one constant table with a row per format code.
 * ChooseUploadFormatGLES20 combines a row with the driver's capabilities and picks either the
 * format itself or the row's fallback. The uploader then fetches the GL values of the picked
 * format, through GetCompressedFormatGLES20 when the data stays compressed and
 * GetUploadFormatGLES20 otherwise. The table is read only through GetUploadFormatGLES20, which
 * does the range check.
 */
#include "Runtime/GfxDevice/opengles20/TextureFormatsGLES20.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <array>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr GLint kNone = -1;
constexpr GLint kCompressedSRGBDXT1NV = 0x8C4C;
constexpr GLint kCompressedSRGBAlphaDXT3NV = 0x8C4E;
constexpr GLint kCompressedSRGBAlphaDXT5NV = 0x8C4F;
constexpr GLint kATCRGBAMD = 0x8C92;
constexpr GLint kATCRGBAInterpolatedAlphaAMD = 0x87EE;

// Both filler rows carry GL formats below 1, which the callers read as not uploadable, and both
// lead to RGBA32.
constexpr UploadFormatGLES20 kInvalid{kNone, kNone, kNone, kTexFormatRGBA32};
constexpr UploadFormatGLES20 kUnlisted{0, 0, 0, kTexFormatRGBA32};

constexpr std::array<UploadFormatGLES20, kTextureFormatCount> MakeTable()
{
    std::array<UploadFormatGLES20, kTextureFormatCount> table{};
    table.fill(kInvalid);
    // The two fills must come before the assignments below, which overwrite the rows of the known
    // formats.
    for (int code = 37; code < kTextureFormatCount; ++code)
        table[code] = kUnlisted;
    table[kTexFormatAlpha8] = {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0};
    // Alpha sits in the top nibble here, red in GL's 4444: the blitter moves the channels.
    table[kTexFormatARGB4444] = {kNone, kNone, kNone, kTexFormatRGBA4444};
    table[kTexFormatRGB24] = {GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE, 0};
    table[kTexFormatRGBA32] = {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, 0};
    table[kTexFormatARGB32] = {kNone, kNone, kNone, kTexFormatRGBA32};
    table[kTexFormatARGBFloat] = {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_HALF_FLOAT_OES, kTexFormatRGBA32};
    // Here the sRGB column repeats the linear format, so an sRGB upload goes through but GL does
    // no colour conversion on sampling.
    table[kTexFormatRGB565] = {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0};
    table[kTexFormatBGR24] = {kNone, kNone, kNone, kTexFormatRGB24};
    table[kTexFormatAlpha16] = {kNone, kNone, kNone, kTexFormatAlpha8};
    // The type is 0 in the compressed rows because glCompressedTexImage2D takes none.
    table[kTexFormatDXT1] = {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, kCompressedSRGBDXT1NV, 0, 0};
    table[kTexFormatDXT3] = {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, kCompressedSRGBAlphaDXT3NV, 0, 0};
    table[kTexFormatDXT5] = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, kCompressedSRGBAlphaDXT5NV, 0, 0};
    table[kTexFormatRGBA4444] = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0};
    table[kTexFormatBGRA32] = {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0};
    // With no sRGB format in the row, UploadLevel refuses this format for sRGB colour even when
    // the driver lists it.
    table[kTexFormatPVRTC_RGB2] = {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, kNone, 0, 0};
    table[kTexFormatPVRTC_RGBA2] = {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, kNone, 0, 0};
    table[kTexFormatPVRTC_RGB4] = {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, kNone, 0, 0};
    table[kTexFormatPVRTC_RGBA4] = {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, kNone, 0, 0};
    table[kTexFormatETC_RGB4] = {GL_ETC1_RGB8_OES, kNone, 0, 0};
    table[kTexFormatATC_RGB4] = {kATCRGBAMD, kNone, 0, 0};
    table[kTexFormatATC_RGBA8] = {kATCRGBAInterpolatedAlphaAMD, kNone, 0, 0};
    return table;
}

constexpr std::array<UploadFormatGLES20, kTextureFormatCount> kUploadFormats = MakeTable();

// The console notice of a compressed family decoded in software; null for none.
const char* DecompressionNotice(TextureFormat format)
{
    // The range tests here and for DXT rely on each family's codes lying together between the two
    // named ones.
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
        return "WARNING: PVRTC texture format is not supported, decompressing texture\n";
    if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        return "WARNING: DXT texture format is not supported, decompressing texture\n";
    if (format == kTexFormatETC_RGB4)
        return "WARNING: ETC texture format is not supported, decompressing texture\n";
    if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
        return "WARNING: ATC texture format is not supported, decompressing texture\n";
    return nullptr;
}

int64_t Blocks(int32_t width, int32_t height)
{
    // Partial 4 x 4 blocks count as whole ones: 5 x 3 gives 2 * 1 = 2 blocks, 1 x 1 gives 1, and a
    // zero or negative side gives 0.
    return int64_t{(std::max(width, 0) + 3) / 4} * ((std::max(height, 0) + 3) / 4);
}
} // namespace

const UploadFormatGLES20& GetUploadFormatGLES20(TextureFormat format)
{
    return format >= 0 && format < kTextureFormatCount ? kUploadFormats[format] : kInvalid;
}

UploadChoiceGLES20 ChooseUploadFormatGLES20(TextureFormat format)
{
    UploadChoiceGLES20 choice;
    const bool compressed = IsCompressedTextureFormat(format);
    const UploadFormatGLES20& row = GetUploadFormatGLES20(format);
    // The row is tested first: a code out of range gets a row with -1, so the capability array is
    // never indexed with it.
    if (row.linearFormat > 0 && GetGraphicsCaps().supportsTextureFormat[format])
    {
        choice.uploadFormat = format;
        choice.uploadCompressed = compressed;
        return choice;
    }
    // ARGB4444 becomes RGBA4444 with decompress false, so the blitter converts it; an unsupported
    // DXT5 has fallback 0 and becomes RGBA32 with decompress true.
    choice.uploadFormat = row.fallback != 0 ? row.fallback : kTexFormatRGBA32;
    choice.decompress = compressed;
    if (compressed)
    {
        if (const char* notice = DecompressionNotice(format))
            LogPrintf("%s", notice);
    }
    return choice;
}

CompressedFormatGLES20 GetCompressedFormatGLES20(TextureFormat format, bool sRGB, int32_t width,
                                                 int32_t height)
{
    const UploadFormatGLES20& row = GetUploadFormatGLES20(format);
    CompressedFormatGLES20 result;
    result.internalFormat = sRGB ? row.sRGBFormat : row.linearFormat;
    const int64_t w = std::max(width, 0);
    const int64_t h = std::max(height, 0);
    int64_t bytes = 0;
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatATC_RGB4:
    case kTexFormatETC_RGB4:
        bytes = Blocks(width, height) * 8;
        break;
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8:
        bytes = Blocks(width, height) * 16;
        break;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        // PVRTC stores no level smaller than 16 x 8 at 2 bits per pixel: a 4 x 4 level still takes
        // (16 * 2 * 8 + 7) / 8 = 32 bytes.
        bytes = (std::max<int64_t>(w, 16) * 2 * std::max<int64_t>(h, 8) + 7) / 8;
        break;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        // At 4 bits the smallest stored level is 8 x 8, again 32 bytes.
        bytes = (std::max<int64_t>(w, 8) * 4 * std::max<int64_t>(h, 8) + 7) / 8;
        break;
    default:
        bytes = CalculateImageSize64(width, height, format);
        break;
    }
    // The size is computed in 64 bits and clamped, so a huge level cannot wrap to a negative
    // GLsizei.
    result.imageSize = static_cast<GLsizei>(std::min<int64_t>(bytes, INT32_MAX));
    return result;
}
