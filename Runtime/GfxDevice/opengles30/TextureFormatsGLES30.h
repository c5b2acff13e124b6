#pragma once

// How the OpenGL ES 3.0 device uploads each texture format: unchanged, converted to another
// uncompressed format with the blitter, or compressed (natively when the capabilities list
// the format, else decoded in software to RGBA32). Any thread; no state.

#include <GLES3/gl3.h>

#include <cstdint>

#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

enum UploadHandlingGLES30 : uint8_t
{
    kUploadRefusedGLES30 = 0,
    kUploadNativeGLES30 = 1,
    kUploadConvertedGLES30 = 2,
    kUploadCompressedGLES30 = 3,
};

struct UploadFormatGLES30
{
    UploadHandlingGLES30 handling;
    GLenum internalFormat;
    // 0: the format has no sRGB form.
    GLenum sRGBInternalFormat;
    GLenum format;
    GLenum type;
    // The format converted to (converted rows only).
    TextureFormat fallback;

    // The sRGB internal format when asked for and present, else the linear one.
    GLenum Internal(bool sRGB) const
    {
        return sRGB && sRGBInternalFormat != 0 ? sRGBInternalFormat : internalFormat;
    }
};

// The row of a format code; codes outside 0..59 get a refused row.
const UploadFormatGLES30& GetUploadFormatGLES30(TextureFormat format);

enum UploadPathGLES30 : uint8_t
{
    kUploadPathRefusedGLES30,
    kUploadPathPlainGLES30,
    kUploadPathConvertGLES30,
    kUploadPathCompressedGLES30,
    kUploadPathDecompressGLES30,
};

// The path of a format, printing its notice on the console: "WARNING: %s compressed texture
// format not supported, decompressing!\n" with the family for a compressed format the GPU
// does not take, "WARNING: no native support for texture format %d, converting to %d!\n" for a
// converted one.
UploadPathGLES30 ChooseUploadPathGLES30(TextureFormat format);

// "PVRTC", "DXT", "ETC1", "ATC", "ETC2", "EAC", or "UNKNOWN" for any other code.
const char* CompressedFormatFamilyName(TextureFormat format);
