#pragma once

// How the OpenGL ES 2.0 device uploads each texture format: the GL format (also the internal
// format, or the compressed internal format) for linear and sRGB colour, the GL type, and
// the format taken instead when the driver cannot take this one: uncompressed formats are
// converted with the blitter, compressed ones decoded in software. Any thread; no state.

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

struct UploadFormatGLES20
{
    // -1 or 0: the format cannot be uploaded so.
    GLint linearFormat;
    GLint sRGBFormat;
    GLint type;
    // 0 stands for RGBA32.
    TextureFormat fallback;
};

// The row of a format code; codes outside 0..59 get the row of an invalid code.
const UploadFormatGLES20& GetUploadFormatGLES20(TextureFormat format);

struct UploadChoiceGLES20
{
    TextureFormat uploadFormat = 0;
    // The upload stays compressed.
    bool uploadCompressed = false;
    // The compressed source is decoded to RGBA32 first.
    bool decompress = false;
};

// Uploads the format as it is when the driver lists it, else its fallback; a compressed
// format then is decoded, with the family's notice on the console ("WARNING: DXT texture
// format is not supported, decompressing texture\n" ...).
UploadChoiceGLES20 ChooseUploadFormatGLES20(TextureFormat format);

struct CompressedFormatGLES20
{
    // Below 1: none for this colour space.
    GLint internalFormat = 0;
    GLsizei imageSize = 0;
};

// The compressed internal format for the colour space and the byte size of a width x height
// level.
CompressedFormatGLES20 GetCompressedFormatGLES20(TextureFormat format, bool sRGB, int32_t width,
                                                 int32_t height);
