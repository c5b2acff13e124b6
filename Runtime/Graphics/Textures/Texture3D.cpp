/*
 * Keeps a volume's pixels in one memory block and sends them to the graphics device. The block
 * comes either from InitTexture or from the reading side of TransferImageData, and both check the
 * description before they allocate. Pixel writes change only this block; the device copy follows
 * when UploadTexture runs, which Apply, PostLoad and UploadToGfxDevice lead to. m_Uploaded records
 * whether there is a device copy, and whatever replaces the block drops that copy too. Chain sizes
 * and level offsets both come from LevelBytes, so allocation and pixel access agree on the layout.
 */
#include "Runtime/Graphics/Textures/Texture3D.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/ImageOperations.h"
#include "Runtime/Graphics/Textures/Image/ImagePixels.h"

namespace
{
constexpr size_t kVolumeDataAlignment = 32;
constexpr uint8_t kNewVolumeFill = 0xCD;
// The formats a volume may have: the uncompressed ones up to Alpha16.
constexpr TextureFormat kMaxVolumeFormat = kTexFormatAlpha16;
constexpr const char* kOutOfRange = "Texture3D has out of range width / height / depth";

int32_t LevelSide(int32_t side, int32_t level)
{
    // Halving stops at 1, so short sides stay at one texel while long ones go on: 8 x 2 x 1 is 2 x
    // 1 x 1 at level 2. A side of 0 counts as 1 too.
    return std::max(1, side >> level);
}

int64_t LevelBytes(int32_t width, int32_t height, int32_t depth, TextureFormat format, int32_t level)
{
    // The 64-bit first factor makes the whole product 64-bit, since it is evaluated from left to
    // right.
    return int64_t{GetBytesPerPixel(format)} * LevelSide(width, level) * LevelSide(height, level) *
           LevelSide(depth, level);
}
} // namespace

Texture3D::Texture3D(MemoryLabel label) : Texture(label) {}

Texture3D::~Texture3D()
{
    FreeImageData();
    Texture3D::ReservedQuery();
}

int32_t Texture3D::ReservedQuery()
{
    UnloadTexture();
    return Super::ReservedQuery();
}

void Texture3D::PostLoad(int32_t mode)
{
    Super::PostLoad(mode);
    // Any mode bit besides kPostLoadCreatedAtRunTime forces the attempt, even without pixels;
    // UploadTexture then logs the error if the device has 3D textures.
    if ((mode & ~kPostLoadCreatedAtRunTime) != 0 || m_ImageData != nullptr)
        UploadTexture(false);
}

void Texture3D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}

int32_t Texture3D::GetExtraMemoryBytes() const
{
    return static_cast<int32_t>(m_DataSize);
}

int32_t Texture3D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, m_Depth) : 1;
}

int64_t Texture3D::CalculateChainBytes(int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                       bool mipMap)
{
    const int32_t levels = mipMap ? CalculateMipMapCount3D(width, height, depth) : 1;
    // For 4 x 4 x 4 texels of four bytes with mip maps, the levels add 256, 32 and 4 bytes, 292 in
    // all. The slack pixel of the allocation is not part of this total.
    int64_t total = 0;
    for (int32_t level = 0; level < levels; ++level)
        total += LevelBytes(width, height, depth, format, level);
    return total;
}

// Both callers run this before CalculateChainBytes, so sizes are computed only for an accepted
// format and sides up to kMaxSize, far from overflowing 64 bits.
bool Texture3D::CheckDescription(int32_t width, int32_t height, int32_t depth, TextureFormat format) const
{
    // The cast turns INT32_MIN into 2^31, a power of two, so the test for negative sides further
    // down is still needed.
    const auto powerOfTwo = [](int32_t side) { return ::IsPowerOfTwo(static_cast<uint32_t>(side)); };
    if (!powerOfTwo(width) || !powerOfTwo(height) || !powerOfTwo(depth))
    {
        ErrorStringObject("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (format > kMaxVolumeFormat || !IsValidTextureFormat(format))
    {
        ErrorStringObject("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    const auto inRange = [](int32_t side) { return side >= 0 && side <= kMaxSize; };
    if (!inRange(width) || !inRange(height) || !inRange(depth))
    {
        ErrorStringObject(kOutOfRange, GetInstanceID());
        return false;
    }
    return true;
}

uint8_t* Texture3D::AllocateImageData(size_t size, TextureFormat format)
{
    // One pixel of slack, as every texture block has.
    return static_cast<uint8_t*>(AllocateWithLabel(size + static_cast<size_t>(GetBytesPerPixel(format)),
                                                   kMemTexture, kVolumeDataAlignment, __FILE__, __LINE__));
}

void Texture3D::FreeImageData()
{
    if (m_ImageData != nullptr)
        FreeWithLabel(m_ImageData, kMemTexture);
    // The null pointer marks the texture as having no pixels and makes a second call do nothing.
    // m_DataSize is not touched here; the callers that go on using the texture set it.
    m_ImageData = nullptr;
}

bool Texture3D::InitTexture(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipMap)
{
    if (!CheckDescription(width, height, depth, format))
        return false;
    // 1024^3 texels of four bytes pass 2^32: the size is computed and checked in 64 bits.
    const int64_t size = CalculateChainBytes(width, height, depth, format, mipMap);
    // The slack pixel counts towards the limit. 1024 x 1024 x 512 texels of four bytes are exactly
    // 2^31 bytes and are refused even without mip maps.
    if (size + GetBytesPerPixel(format) > INT32_MAX)
    {
        ErrorStringObject(kOutOfRange, GetInstanceID());
        return false;
    }
    // The new block is obtained before the old one is freed, so a failed allocation leaves the old
    // pixels, description and device copy in place.
    uint8_t* data = AllocateImageData(static_cast<size_t>(size), format);
    if (data == nullptr)
        return false;
    std::memset(data, kNewVolumeFill, static_cast<size_t>(size + GetBytesPerPixel(format)));
    FreeImageData();
    // This also clears m_Uploaded, so the next UploadTexture passes flag 1, as for a first upload,
    // instead of updating a texture of the old size.
    UnloadTexture();
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipMap = mipMap;
    m_ImageData = data;
    m_DataSize = static_cast<size_t>(size);
    // The lower bound of 1 avoids a division by zero for a side of 0.
    m_TexelSize = Vector2f(1.0f / static_cast<float>(std::max(1, width)),
                           1.0f / static_cast<float>(std::max(1, height)));
    return true;
}

void Texture3D::Apply(bool updateMipmaps)
{
    if (updateMipmaps && m_ImageData != nullptr && m_MipMap)
    {
        if (IsCompressedTextureFormat(m_Format))
            ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        else
            CreateMipMaps(m_ImageData, m_Width, m_Height, m_Depth, m_Format);
    }
    // Runs even when the rebuild was refused, so the current pixels still reach the device.
    UploadTexture(false);
}

bool Texture3D::LevelImage(int32_t mipLevel, size_t& offset, int32_t& width, int32_t& height) const
{
    if (m_ImageData == nullptr)
    {
        ErrorStringObject("Texture has no data", GetInstanceID());
        return false;
    }
    if (mipLevel < 0 || mipLevel >= CountMipmaps())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    offset = 0;
    for (int32_t level = 0; level < mipLevel; ++level)
        offset += static_cast<size_t>(LevelBytes(m_Width, m_Height, m_Depth, m_Format, level));
    width = LevelSide(m_Width, mipLevel);
    // Slices lie one after the other, so a level can be treated as one tall 2D image. In an 8 x 8
    // x 4 volume of four-byte texels, level 1 starts at byte 1024 and is 4 wide and 4 * 2 = 8
    // high.
    height = LevelSide(m_Height, mipLevel) * LevelSide(m_Depth, mipLevel);
    return true;
}

bool Texture3D::SetPixels(int32_t count, const ColorRGBAf* colors, int32_t mipLevel)
{
    // Tested before LevelImage, so an empty request succeeds without an error even on a texture
    // without pixels.
    if (count == 0 || colors == nullptr)
        return true;
    size_t offset = 0;
    int32_t width = 0, height = 0;
    if (!LevelImage(mipLevel, offset, width, height))
        return false;
    return SetImagePixels(m_ImageData + offset, width, height, m_Format, 0, 0, width, height, count, colors);
}

bool Texture3D::GetPixels(ColorRGBAf* colors, int32_t mipLevel) const
{
    if (colors == nullptr)
        return true;
    size_t offset = 0;
    int32_t width = 0, height = 0;
    if (!LevelImage(mipLevel, offset, width, height))
        return false;
    return GetImagePixels(m_ImageData + offset, width, height, m_Format, 0, 0, width, height, colors);
}

bool Texture3D::ExtractImage(ImageReference& destination, int32_t)
{
    if (m_ImageData == nullptr)
        return false;
    // Level 0 opens the block, so its first m_Width x m_Height texels are slice 0. The image index
    // is ignored.
    const ImageReference slice(m_Width, m_Height, GetRowBytesFromWidthAndFormat(m_Width, m_Format), m_Format,
                               m_ImageData);
    BlitImage(destination, slice, 0);
    return true;
}

bool Texture3D::UploadTexture(bool dontUseSubImage)
{
    if (!GetGraphicsCaps().has3DTextures)
        return false;
    if (m_ImageData == nullptr)
    {
        ErrorStringObject("No Texture memory available to upload", GetInstanceID());
        return false;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    // Flag 1 goes with a first upload or when the caller asks for it; later uploads pass 0.
    const uint32_t uploadFlags = dontUseSubImage || !m_Uploaded ? 1 : 0;
    device->UploadTexture3D(m_TexID, m_ImageData, m_DataSize, m_Width, m_Height, m_Depth, m_Format,
                            CountMipmaps(), uploadFlags);
    // An entry already present for this ID is kept as it is.
    GetTextureIDToTextureMap().try_emplace(m_TexID, this);
    ApplySettings();
    m_Uploaded = true;
    return true;
}

void Texture3D::UnloadTexture()
{
    if (!m_Uploaded)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteTexture(m_TexID);
    // Cleared even when there is no device, so repeated calls from cleanup and reloading do
    // nothing.
    m_Uploaded = false;
}

IMPLEMENT_OBJECT_SERIALIZE(Texture3D)

template <class TransferFunction> void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Depth, "m_Depth");
    auto format = static_cast<uint32_t>(m_Format);
    transfer.Transfer(format, "m_Format");
    m_Format = static_cast<TextureFormat>(format);
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Align();
    // A texture without pixels stores a size of 0, so that the count matches its bytes.
    auto dataSize = static_cast<uint32_t>(m_ImageData != nullptr ? m_DataSize : 0);
    transfer.Transfer(dataSize, "m_DataSize");
    m_DataSize = dataSize;
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    // Has to come last: when reading, it checks the stored bytes against the fields transferred
    // above.
    TransferImageData(transfer);
}

bool Texture3D::IsStoredDescriptionValid(uint32_t storedBytes) const
{
    if (!CheckDescription(m_Width, m_Height, m_Depth, m_Format))
        return false;
    const int64_t chain = CalculateChainBytes(m_Width, m_Height, m_Depth, m_Format, m_MipMap);
    if (chain + GetBytesPerPixel(m_Format) > INT32_MAX)
    {
        ErrorStringObject(kOutOfRange, GetInstanceID());
        return false;
    }
    // A texture saved without pixels is valid and stays without a block.
    if (storedBytes == 0 && m_DataSize == 0)
        return true;
    // More bytes than the chain needs are accepted, fewer are not. A chain of 256 bytes passes
    // with both counts at 256, but fails if only 200 bytes are stored.
    if (static_cast<int64_t>(m_DataSize) < chain || storedBytes < m_DataSize)
    {
        ErrorStringObject("Texture3D image data is smaller than its size and format require",
                          GetInstanceID());
        return false;
    }
    return true;
}

template <class TransferFunction> void Texture3D::TransferImageData(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsReading())
    {
        uint32_t storedBytes = 0;
        transfer.TransferTypelessDataHeader(&storedBytes);
        // The old pixels and device copy go before the check, so a refused read does not leave
        // them paired with the new description.
        FreeImageData();
        UnloadTexture();
        if (!IsStoredDescriptionValid(storedBytes))
        {
            transfer.TransferTypelessData(storedBytes, nullptr);
            // The fields already hold the refused values, so they are reset to describe an empty
            // texture.
            m_Width = m_Height = m_Depth = 0;
            m_Format = kTexFormatARGB32;
            m_MipMap = false;
            m_DataSize = 0;
            return;
        }
        // Sized by the stored count, which may exceed m_DataSize, because the transfer below fills
        // that many bytes.
        m_ImageData = storedBytes != 0 ? AllocateImageData(storedBytes, m_Format) : nullptr;
        // The texel size is not among the transferred fields, so it is derived again.
        m_TexelSize = Vector2f(1.0f / static_cast<float>(std::max(1, m_Width)),
                               1.0f / static_cast<float>(std::max(1, m_Height)));
        transfer.TransferTypelessData(storedBytes, m_ImageData);
    }
    else
    {
        auto bytes = static_cast<uint32_t>(m_ImageData != nullptr ? m_DataSize : 0);
        transfer.TransferTypelessDataHeader(&bytes, "image data");
        if (bytes != 0)
            transfer.TransferTypelessData(bytes, m_ImageData);
    }
}
