/*
 * Loads, creates, uploads and edits a cube texture on top of the 2D texture code, with its six
 * faces lying one after another in m_ImageData, each m_CompleteImageSize bytes with its own mip
 * chain. InitTexture and the reading side of Transfer turn away faces that are not square, and the
 * later steps rely on that. UploadTexture and RebuildMipMap also check the image count before they
 * walk six faces. SmoothEdges changes only the pixels in memory, so an UploadTexture has to follow
 * before the device shows the result.
 */
#include "Runtime/Graphics/Textures/Cubemap.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Textures/CubemapEdgeSmoothing.h"
#include "Runtime/Graphics/Textures/Image/ImageOperations.h"

namespace
{
// The filter the script's smoothing uses: smooth-step blending toward the edge's average.
constexpr int kSmoothEdgesFilter = 4;
// Matches the four 8-bit channels of the packed pixel that SmoothEdges takes apart and puts
// together again.
constexpr int kSmoothingChannels = 4;
} // namespace

Cubemap::Cubemap(MemoryLabel label) : Texture2D(label), m_SourceTextures(kFaceCount, label) {}

IMPLEMENT_OBJECT_SERIALIZE(Cubemap)

template <class TransferFunction> void Cubemap::Transfer(TransferFunction& transfer)
{
    // Must run before the check below, which tests the width and height it has just read.
    Super::Transfer(transfer);
    // Every face operation walks width x width texels.
    if constexpr (TransferFunction::IsReading())
    {
        if (m_Width != m_Height)
        {
            ErrorStringObject("Cubemap faces must be square", GetInstanceID());
            ForgetStoredImage();
        }
    }
    // Transferred even when the image was dropped above, so that reading goes on at the right
    // place in the data.
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

bool Cubemap::InitTexture(int32_t width, int32_t height, TextureFormat format, int32_t flags, int32_t,
                          uint32_t nativeTexture)
{
    // The signs are tested before the casts: the lowest int32_t would turn into 0x80000000, which
    // is a power of two.
    if (width < 0 || height < 0 || !::IsPowerOfTwo(static_cast<uint32_t>(width)) ||
        !::IsPowerOfTwo(static_cast<uint32_t>(height)))
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    // The caller's image count is ignored; a cube has six images whatever was asked for.
    return Super::InitTexture(width, width, format, flags, kFaceCount, nativeTexture);
}

void Cubemap::UploadTexture(bool dontUseSubImage)
{
    // Six faces read from fewer images, or a face of the wrong size, would read past the
    // pixels: the upload stops here.
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != kFaceCount)
    {
        ErrorString("GetGLWidth() != GetGLHeight() || m_ImageCount != 6");
        return;
    }
    if (m_ImageData == nullptr)
    {
        ErrorStringObject("No Texture memory available to upload", GetInstanceID());
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // The flag is 1 for the first upload, whatever the caller passes, and later only when the
    // caller rules out updating the existing image.
    const uint32_t uploadFlags = dontUseSubImage || !m_Uploaded ? 1 : 0;
    FillPendingImageData();
    device->UploadTextureCube(m_TexID, m_ImageData,
                              size_t{kFaceCount} * static_cast<size_t>(m_CompleteImageSize),
                              m_CompleteImageSize, GetGLWidth(), m_TextureFormat, CountMipmaps(), uploadFlags,
                              GetActiveTextureColorSpace());
    // An entry already present for this texture ID is kept, so repeated uploads do no harm here.
    GetTextureIDToTextureMap().try_emplace(m_TexID, this);
    // Overwrites a stored repeat mode, and does so before ApplySettings hands the settings to the
    // device.
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
    m_Uploaded = true;
    // Comes last because the device call above reads the pixels; the early returns leave them in
    // place for a later attempt.
    DropPixelsIfUnreadable();
}

void Cubemap::RebuildMipMap()
{
    if (m_ImageData == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_ImageCount != kFaceCount)
    {
        ErrorStringObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    FillPendingImageData();
    // Each chain is built inside its own face's block: face 2 starts at 2 x m_CompleteImageSize,
    // and its level 0 is the source of its smaller levels.
    for (int32_t face = 0; face < kFaceCount; ++face)
        CreateMipMaps(m_ImageData + static_cast<size_t>(face) * static_cast<size_t>(m_CompleteImageSize),
                      m_Width, m_Width, 1, m_TextureFormat);
}

void Cubemap::SmoothEdges(int width)
{
    if (m_ImageData == nullptr || !m_MipMap)
        return;
    // A stored face of width 0 still has a level of one texel.
    const auto side = static_cast<size_t>(std::max(1, m_Width));
    // Sized for level 0 and reused by the smaller levels. A side of 16 takes 16 x 16 x 4 = 1024
    // floats a face, 6144 in all.
    const size_t faceFloats = side * side * kSmoothingChannels;
    // The scratch grows with the square of the stored width: every face's level 0 must be in
    // the data, and the scratch within an array's count, before it is made.
    for (int face = 0; face < kFaceCount; ++face)
    {
        ImageReference image;
        // A side of 8192 needs 1,610,612,736 floats and fits the 32-bit count; 16384 needs four
        // times that and is refused.
        if (!GetWriteImageReference(&image, face, 0) || faceFloats * kFaceCount > UINT32_MAX)
        {
            ErrorStringObject("Can't draw into cubemap", GetInstanceID());
            return;
        }
    }
    dynamic_array<float> texels(static_cast<uint32_t>(faceFloats * kFaceCount), kMemTempAlloc);
    const int32_t levels = CountMipmaps();
    for (int32_t level = 0; level < levels; ++level)
    {
        const int size = std::max(1, m_Width >> level);
        ImageReference images[kFaceCount];
        CubeFaceTexels faces[kFaceCount];
        for (int face = 0; face < kFaceCount; ++face)
        {
            // A failure at a later level ends the work with the levels before it already smoothed.
            if (!GetWriteImageReference(&images[face], face, level))
            {
                ErrorStringObject("Can't draw into cubemap", GetInstanceID());
                return;
            }
            faces[face] = CubeFaceTexels{size, kSmoothingChannels, texels.data() + face * faceFloats};
        }
        // All six faces are read before any is smoothed, because each seam needs the texels of two
        // faces and each corner those of three.
        for (int face = 0; face < kFaceCount; ++face)
        {
            float* texel = faces[face].texels;
            for (int y = 0; y < size; ++y)
            {
                for (int x = 0; x < size; ++x, texel += kSmoothingChannels)
                {
                    const uint32_t c = ImageReference::GetPixel(images[face].GetImageData(), size, size,
                                                                m_TextureFormat, true, x, y)
                                           .rgba;
                    // Channel 0 comes from the lowest byte: 0xFF000080 gives 128 / 255, 0, 0 and
                    // 1.
                    for (int channel = 0; channel < kSmoothingChannels; ++channel)
                        texel[channel] = static_cast<float>((c >> (8 * channel)) & 0xFF) / 255.0f;
                }
            }
        }
        // The width is in texels of the current level and is cut to half its size: a width of 8
        // blends 8 texels at size 64 but 2 at size 4.
        SmoothCubeEdgeTexels(faces, kSmoothEdgesFilter, width);
        for (int face = 0; face < kFaceCount; ++face)
        {
            const float* texel = faces[face].texels;
            for (int y = 0; y < size; ++y)
            {
                for (int x = 0; x < size; ++x, texel += kSmoothingChannels)
                    images[face].SetPixel(x, y, true, ColorRGBAf{texel[0], texel[1], texel[2], texel[3]});
            }
        }
    }
}
