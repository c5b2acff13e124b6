/*
 * Decides how the pixels of each texture format reach OpenGL ES 3.0: as they are, as compressed
 * blocks, converted to another format first, or not at all. A constant table holds one row per
 * format with its handling and either the GL enums or a fallback format. ChooseUploadPathGLES30
 * looks the row up through GetUploadFormatGLES30 and, for compressed formats, also asks the
 * graphics caps whether the device can take them. The table does not change at run time, so
 * lookups need no set-up and no order.
 */
#include "Runtime/GfxDevice/opengles30/TextureFormatsGLES30.h"

#include <GLES2/gl2ext.h>

#include <array>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// A value-initialized row, the same as the table's rows that are not filled in. Having static
// storage, it can be returned by reference for formats out of range.
constexpr UploadFormatGLES30 kRefused{};

// An sRGB value of 0 means that the row offers no sRGB storage, as for the 16 bit formats.
constexpr UploadFormatGLES30 Native(GLenum internal, GLenum sRGB, GLenum format, GLenum type)
{
    return {kUploadNativeGLES30, internal, sRGB, format, type, 0};
}

// The GL enums stay 0, so the upload has to use the row of the fallback. Each fallback in the
// table has a native row, which makes one further lookup enough; a new entry should keep to that.
constexpr UploadFormatGLES30 Converted(TextureFormat fallback)
{
    return {kUploadConvertedGLES30, 0, 0, 0, 0, fallback};
}

// Format and type stay 0 because compressed uploads in GL take just the internal format and a byte
// size.
constexpr UploadFormatGLES30 Compressed(GLenum internal, GLenum sRGB = 0)
{
    return {kUploadCompressedGLES30, internal, sRGB, 0, 0, 0};
}

constexpr std::array<UploadFormatGLES30, kTextureFormatCount> MakeTable()
{
    std::array<UploadFormatGLES30, kTextureFormatCount> table{};
    // This internal format is unsized, and GL ES then requires it to equal the pixel format.
    table[kTexFormatAlpha8] = Native(GL_ALPHA, 0, GL_ALPHA, GL_UNSIGNED_BYTE);
    table[kTexFormatARGB4444] = Native(GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    table[kTexFormatRGB24] = Native(GL_RGB8, GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE);
    table[kTexFormatRGBA32] = Native(GL_RGBA8, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE);
    table[kTexFormatARGB32] = Converted(kTexFormatRGBA32);
    table[kTexFormatARGBFloat] = Native(GL_RGBA16F, 0, GL_RGBA, GL_HALF_FLOAT);
    table[kTexFormatRGB565] = Native(GL_RGB565, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    table[kTexFormatBGR24] = Converted(kTexFormatRGB24);
    // The two bytes of a pixel are uploaded as one luminance and one alpha byte.
    table[kTexFormatAlpha16] = Native(GL_LUMINANCE_ALPHA, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE);
    table[kTexFormatDXT1] = Compressed(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT);
    table[kTexFormatDXT3] =
        Compressed(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT);
    table[kTexFormatDXT5] =
        Compressed(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT);
    table[kTexFormatRGBA4444] = Native(GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    // GL ES 3.0 has no BGRA layout of its own: the channels are moved by the blitter.
    table[kTexFormatBGRA32] = Converted(kTexFormatRGBA32);
    table[kTexFormatPVRTC_RGB2] = Compressed(GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG);
    table[kTexFormatPVRTC_RGBA2] = Compressed(GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG);
    table[kTexFormatPVRTC_RGB4] = Compressed(GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG);
    table[kTexFormatPVRTC_RGBA4] = Compressed(GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG);
    // ETC1 blocks are valid ETC2 blocks.
    table[kTexFormatETC_RGB4] = Compressed(GL_COMPRESSED_RGB8_ETC2);
    table[kTexFormatATC_RGB4] = Compressed(GL_ATC_RGB_AMD);
    table[kTexFormatATC_RGBA8] = Compressed(GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD);
    table[37] = Converted(kTexFormatRGBA32);
    table[kTexFormatEAC_R] = Compressed(GL_COMPRESSED_R11_EAC);
    table[kTexFormatEAC_R_SIGNED] = Compressed(GL_COMPRESSED_SIGNED_R11_EAC);
    table[kTexFormatEAC_RG] = Compressed(GL_COMPRESSED_RG11_EAC);
    table[kTexFormatEAC_RG_SIGNED] = Compressed(GL_COMPRESSED_SIGNED_RG11_EAC);
    table[kTexFormatETC2_RGB] = Compressed(GL_COMPRESSED_RGB8_ETC2);
    table[kTexFormatETC2_RGBA1] = Compressed(GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2);
    table[kTexFormatETC2_RGBA8] = Compressed(GL_COMPRESSED_RGBA8_ETC2_EAC);
    constexpr GLenum kASTC[6] = {GL_COMPRESSED_RGBA_ASTC_4x4_KHR,   GL_COMPRESSED_RGBA_ASTC_5x5_KHR,
                                 GL_COMPRESSED_RGBA_ASTC_6x6_KHR,   GL_COMPRESSED_RGBA_ASTC_8x8_KHR,
                                 GL_COMPRESSED_RGBA_ASTC_10x10_KHR, GL_COMPRESSED_RGBA_ASTC_12x12_KHR};
    // The formats of each ASTC range must be consecutive and in the order of this array: footprint
    // 3 is kTexFormatASTC_4x4 + 3 and gets the 8x8 format. Both ranges share the same GL formats.
    for (int footprint = 0; footprint < 6; ++footprint)
    {
        table[kTexFormatASTC_4x4 + footprint] = Compressed(kASTC[footprint]);
        table[kTexFormatASTC_4x4_B + footprint] = Compressed(kASTC[footprint]);
    }
    return table;
}

// Built during compilation, so an index outside the array would stop the build.
constexpr std::array<UploadFormatGLES30, kTextureFormatCount> kUploadFormats = MakeTable();
} // namespace

const UploadFormatGLES30& GetUploadFormatGLES30(TextureFormat format)
{
    // Negative values and values from kTextureFormatCount up get the refused row, so callers need
    // no range check of their own.
    return format >= 0 && format < kTextureFormatCount ? kUploadFormats[format] : kRefused;
}

const char* CompressedFormatFamilyName(TextureFormat format)
{
    // The range tests rely on the order of the enum: a format inserted between the two ends would
    // take on the family's name. Formats outside the listed families, ASTC among them, are
    // reported as UNKNOWN.
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
        return "PVRTC";
    if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        return "DXT";
    if (format == kTexFormatETC_RGB4)
        return "ETC1";
    if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
        return "ATC";
    if (format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8)
        return "ETC2";
    if (format >= kTexFormatEAC_R && format <= kTexFormatEAC_RG_SIGNED)
        return "EAC";
    return "UNKNOWN";
}

UploadPathGLES30 ChooseUploadPathGLES30(TextureFormat format)
{
    const UploadFormatGLES30& row = GetUploadFormatGLES30(format);
    switch (row.handling)
    {
    case kUploadCompressedGLES30:
        // The format can index the caps here because an out-of-range one has the refused row and
        // does not reach this case.
        if (GetGraphicsCaps().supportsTextureFormat[format])
            return kUploadPathCompressedGLES30;
        LogPrintf("WARNING: %s compressed texture format not supported, decompressing!\n",
                  CompressedFormatFamilyName(format));
        return kUploadPathDecompressGLES30;
    // The caps are not asked for converted formats: the row alone decides, and the caller finds
    // the target format in its fallback.
    case kUploadConvertedGLES30:
        LogPrintf("WARNING: no native support for texture format %d, converting to %d!\n", format,
                  row.fallback);
        return kUploadPathConvertGLES30;
    case kUploadNativeGLES30:
        return kUploadPathPlainGLES30;
    // Rows left empty in the table and formats out of range both end here, without a log message.
    default:
        return kUploadPathRefusedGLES30;
    }
}
