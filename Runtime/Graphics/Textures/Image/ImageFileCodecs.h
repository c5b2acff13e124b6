#pragma once

// PNG and JPEG files in memory, read into and written from images (libpng, libjpeg). Files
// hold their top row first and images their bottom row first: the decoders store a file's
// first row as the image's last and the encoders write the image's last row first, so
// pictures keep their orientation. The libraries' own messages are never shown: a failure
// is the false result, which the caller reports. Any thread, on its own images.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"

// Where a decoder writes: once the file's header is read it is told the size and the format
// it delivers, and answers the image to fill, of exactly that size and format with rows of
// width x bytes per pixel, or false to stop the decode.
class ImageDecodeDestination
{
public:
    virtual bool PrepareImage(int width, int height, TextureFormat format, ImageReference& image) = 0;

protected:
    ~ImageDecodeDestination() = default;
};

// RGB24 (grey files are expanded to it). False for data that is not a JPEG file, for files of
// other than one or three components (CMYK) and for row or image sizes past 32 bits. A file
// cut short decodes as far as it goes, the rest filled as the library does at a premature end.
bool DecodeJPEG(const uint8_t* data, size_t size, ImageDecodeDestination& destination);
// ARGB32: 16-bit samples stripped to 8, palettes, grey and sub-byte samples expanded, a
// transparency chunk turned into alpha, pixels without alpha opaque, interlacing undone, and
// a file gamma corrected for a screen gamma of 2.0. False for data that is not a PNG file,
// and on any library error (corrupt data, a bad checksum, data cut short).
bool DecodePNG(const uint8_t* data, size_t size, ImageDecodeDestination& destination);

// Appends the file to `output`: RGB (colour type 2) for RGB24, RGB565 and BGR24 images, RGBA
// (6) for every other format, zlib level 1. False when the library fails or the image is empty.
bool EncodeImageToPNG(const ImageReference& image, dynamic_array<uint8_t>& output);
// The same file as the bytes of a string.
bool EncodeImageToPNGString(const ImageReference& image, core::string& output);
// Appends a baseline file of the image's colours (alpha dropped) at quality 0..100, which
// the caller clamps.
bool EncodeImageToJPEG(const ImageReference& image, dynamic_array<uint8_t>& output, int quality);
