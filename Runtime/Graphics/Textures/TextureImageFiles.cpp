// Texture2D and image files: loading PNG and JPEG data into a texture, and its encoders.

#include "Runtime/Graphics/Textures/TextureImageFiles.h"

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/ImageFileCodecs.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
// Sizes both the array and the texture that receives it, so the copy of 8 * 8 * 3 = 192 bytes fits
// the RGB24 image exactly.
constexpr int kErrorPictureSize = 8;

// A red question mark on white, rows as stored (the first is the picture's bottom row).
constexpr uint8_t kErrorPicture[kErrorPictureSize * kErrorPictureSize * 3] = {
#define W 255, 255, 255
#define R 255, 0, 0
    W, W, W, R, R, W, W, W, //
    W, W, W, R, R, W, W, W, //
    W, W, W, W, W, W, W, W, //
    W, W, W, R, R, W, W, W, //
    W, W, W, W, R, R, W, W, //
    W, R, R, W, W, R, R, W, //
    W, R, R, W, W, R, R, W, //
    W, W, R, R, R, R, W, W, //
#undef W
#undef R
};

// Image 0 of the texture, re-initialised first when the file's size or format differs.
class TextureDecodeDestination final : public ImageDecodeDestination
{
public:
    // Holds only a reference, so the texture must outlive this object; the decode functions below
    // create one on the stack for a single call.
    explicit TextureDecodeDestination(Texture2D& texture) : m_Texture(texture) {}

    bool PrepareImage(int width, int height, TextureFormat format, ImageReference& image) override
    {
        // A matching texture keeps its storage and is overwritten in place. A 64 x 64 RGB24
        // texture that receives a 64 x 32 RGB24 image is re-initialised first, and a refusal there
        // ends the decode with false.
        if (m_Texture.GetDataWidth() != width || m_Texture.GetDataHeight() != height ||
            m_Texture.GetTextureFormat() != format)
        {
            if (!m_Texture.InitTexture(width, height, format, m_Texture.HasMipMap() ? kTextureInitMipMaps : 0,
                                       1))
                return false;
        }
        return m_Texture.GetWriteImageReference(&image, 0, 0);
    }

private:
    Texture2D& m_Texture;
};

// The checks both encoders share: it refuses compressed formats, fetches image 0 and hands it to
// the callback. Each failure is logged against the texture's instance ID and answered with false.
template <class Encode>
bool EncodeTexture(const Texture2D& texture, const char* fileKind, const Encode& encode)
{
    // Only compressed formats are turned away here; any other format goes on to the encoder, whose
    // refusal is logged further down.
    if (IsCompressedTextureFormat(texture.GetTextureFormat()))
    {
        ErrorStringObject("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8",
                          texture.GetInstanceID());
        return false;
    }
    ImageReference image;
    if (!texture.GetImageReference(&image, 0, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", texture.GetInstanceID());
        return false;
    }
    if (!encode(image))
    {
        ErrorStringObject(Format("Failed to encode to %s", fileKind).c_str(), texture.GetInstanceID());
        return false;
    }
    return true;
}
} // namespace

bool DecodeJPEGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size)
{
    TextureDecodeDestination destination(texture);
    return DecodeJPEG(data, size, destination);
}

bool DecodePNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size)
{
    TextureDecodeDestination destination(texture);
    return DecodePNG(data, size, destination);
}

bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress,
                          bool makeNoLongerReadable)
{
    // The PNG decoder runs only when the JPEG one fails. A failed first attempt may already have
    // re-initialised the texture, which is why PrepareImage compares size and format afresh.
    const bool decoded =
        DecodeJPEGIntoTexture(texture, data, size) || DecodePNGIntoTexture(texture, data, size);
    if (!decoded)
    {
        ErrorStringObject(
            "Could not load the image: the data is neither a JPEG nor a PNG file that can be decoded",
            texture.GetInstanceID());
        // The copy needs both a successful initialisation and pixel storage to write to. Control
        // then continues below, so the error picture is compressed and uploaded like a decoded
        // image.
        if (texture.InitTexture(kErrorPictureSize, kErrorPictureSize, kTexFormatRGB24, 0, 1) &&
            texture.GetRawImageData() != nullptr)
            std::memcpy(texture.GetRawImageData(), kErrorPicture, sizeof(kErrorPicture));
    }
    // Comes before the upload, so that the device receives the compressed data.
    if (compress && GetGraphicsCaps().allowCompressOnLoad)
        texture.Compress(false);
    // Must precede UpdateImageData, since the pixels are dropped as part of that upload.
    if (makeNoLongerReadable)
        texture.MakeNoLongerReadable();
    texture.UpdateImageData();
    // Reports the decoding alone: false still leaves a usable texture when the error picture could
    // be stored.
    return decoded;
}

bool Texture2D::EncodeToPNG(dynamic_array<uint8_t>& buffer) const
{
    return EncodeTexture(*this, "PNG",
                         [&](const ImageReference& image) { return EncodeImageToPNG(image, buffer); });
}

bool Texture2D::EncodeToJPG(dynamic_array<uint8_t>& buffer, int quality) const
{
    return EncodeTexture(
        *this, "JPG", [&](const ImageReference& image) { return EncodeImageToJPEG(image, buffer, quality); });
}
