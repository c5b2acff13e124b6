/*
 * Creates a sparse texture on the graphics device and fills or unloads it tile by tile. Create
 * checks the request, records size, format and mip count, and takes the tile size from the device;
 * the tile calls rely on these values and are refused while m_Created is false. UpdateTile
 * converts colours to the texture's format where needed and hands them to UpdateTileRaw, which
 * also serves UnloadTile with null bytes. UnloadTexture ends the cycle, and Create can start it
 * again.
 */
#include "Runtime/Graphics/Textures/SparseTexture.h"

#include <algorithm>
#include <climits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"

namespace
{
constexpr const char* kNotEnoughTileData = "Not enough data passed for sparse texture tile upload";

// Rounds up so that a partly covered last tile counts: 1000 pixels in tiles of 256 give (1000 +
// 255) / 256 = 4. Meant for a value of at least 0 and a divisor above 0.
int32_t CeilDivide(int32_t value, int32_t divisor)
{
    return (value + divisor - 1) / divisor;
}
} // namespace

SparseTexture::~SparseTexture()
{
    // Names the class because virtual dispatch in a destructor does not reach a further derived
    // override anyway.
    SparseTexture::ReservedQuery();
}

int32_t SparseTexture::ReservedQuery()
{
    // May run more than once, as an explicit call and again from the destructor; m_Created keeps
    // the device texture from being deleted twice.
    UnloadTexture();
    return Super::ReservedQuery();
}

IMPLEMENT_OBJECT_SERIALIZE(SparseTexture)

template <class TransferFunction> void SparseTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MipCount, "m_MipCount");
    // The enum travels as a 32-bit number through a local, which is assigned back afterwards so
    // that the same code serves both reading and writing.
    auto format = static_cast<uint32_t>(m_Format);
    transfer.Transfer(format, "m_Format");
    m_Format = static_cast<TextureFormat>(format);
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

bool SparseTexture::Create(int32_t width, int32_t height, TextureFormat format, int32_t mipCount, bool linear)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Has to precede the supportsTextureFormat lookup below, which uses the format as an array
    // index.
    if (!IsValidTextureFormat(format))
    {
        ErrorString("Invalid texture format for SparseTexture");
        return false;
    }
    if (!caps.hasSparseTextures)
    {
        ErrorString("Sparse textures are not supported");
        return false;
    }
    if (width < 1 || width > kMaxSize || height < 1 || height > kMaxSize)
    {
        ErrorString("SparseTexture has out of range width / height");
        return false;
    }
    if (!caps.supportsTextureFormat[format])
    {
        ErrorString("SparseTexture format is not supported on this platform");
        return false;
    }
    // Comes after all the checks, so a rejected call leaves an existing texture and its settings
    // as they were.
    UnloadTexture();
    const int32_t fullChain = CalculateMipMapCount3D(width, height, 1);
    // Only -1 asks for the full chain; other values are clamped. With a full chain of 11 levels,
    // 20 becomes 11, while 0 and -5 become 1.
    m_MipCount = mipCount == -1 ? fullChain : std::clamp(mipCount, 1, fullChain);
    m_ColorSpace = linear ? 0 : 1;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_Created = true;
    if (GfxDevice* device = GetGfxDevice())
        device->GetSparseTextureTileSize(m_TexID, width, height, format, m_MipCount,
                                         GetActiveTextureColorSpace(), &m_TileWidth, &m_TileHeight);
    // An entry already present for this texture ID is kept, as when Create runs again on the same
    // object.
    GetTextureIDToTextureMap().try_emplace(m_TexID, this);
    ApplySettings();
    return true;
}

bool SparseTexture::ValidateTile(int32_t tileX, int32_t tileY, int32_t mipLevel) const
{
    // Without device support the tile is refused silently; the failures below are logged against
    // this object. Only the first failed test is reported, and m_Created comes first because the
    // mip count and tile size are set by Create.
    if (!GetGraphicsCaps().hasSparseTextures)
        return false;
    const char* error = nullptr;
    if (!m_Created)
        error = "Uploading sparse texture tile before the texture is initialized!";
    else if (mipLevel < 0 || mipLevel >= m_MipCount)
        error = "Invalid mip level for sparse texture tile upload";
    else if (tileX < 0 || tileX >= CeilDivide(m_Width, m_TileWidth))
        error = "Invalid tile X index for sparse texture tile upload";
    else if (tileY < 0 || tileY >= CeilDivide(m_Height, m_TileHeight))
        error = "Invalid tile Y index for sparse texture tile upload";
    if (error != nullptr)
        ErrorStringObject(error, GetInstanceID());
    return error == nullptr;
}

void SparseTexture::TileExtent(int32_t mipLevel, int32_t& width, int32_t& height) const
{
    // A level smaller than a tile shrinks the extent: with a width of 1024 and tiles of 256, level
    // 0 gives 256 and level 3 gives 128. The inner maximum keeps a side that shifts down to 0 at
    // one pixel.
    width = std::min(std::max(1, m_Width >> mipLevel), m_TileWidth);
    height = std::min(std::max(1, m_Height >> mipLevel), m_TileHeight);
}

void SparseTexture::UpdateTileRaw(int32_t tileX, int32_t tileY, int32_t mipLevel, const uint8_t* bytes,
                                  int32_t length)
{
    if (!ValidateTile(tileX, tileY, mipLevel))
        return;
    int32_t width = 0, height = 0;
    TileExtent(mipLevel, width, height);
    const int32_t required = CalculateImageSize(width, height, m_Format);
    // Null bytes skip the length check because they mean unloading the tile, not a short upload.
    if (bytes != nullptr && length < required)
    {
        ErrorStringObject(kNotEnoughTileData, GetInstanceID());
        return;
    }
    // The last argument is the bytes per pixel row: a tile of 128 by 128 at 4 bytes a pixel needs
    // 65536 bytes, so 512 a row.
    if (GfxDevice* device = GetGfxDevice())
        device->UploadSparseTextureTile(m_TexID, tileX, tileY, mipLevel, bytes, length, required / height);
}

void SparseTexture::UpdateTile(int32_t tileX, int32_t tileY, int32_t mipLevel, const ColorRGBA32* colors,
                               int32_t count)
{
    // UpdateTileRaw validates again, but the mip level has to be checked here first, since
    // TileExtent shifts by it.
    if (!ValidateTile(tileX, tileY, mipLevel))
        return;
    // Tested before the null case, so even null colours are an error on a compressed texture;
    // UnloadTile avoids this by calling UpdateTileRaw directly.
    if (IsCompressedTextureFormat(m_Format))
    {
        ErrorStringObject("Can't upload color data into a compressed sparse texture", GetInstanceID());
        return;
    }
    if (colors == nullptr)
    {
        UpdateTileRaw(tileX, tileY, mipLevel, nullptr, 0);
        return;
    }
    int32_t width = 0, height = 0;
    TileExtent(mipLevel, width, height);
    if (count < width * height)
    {
        ErrorStringObject(kNotEnoughTileData, GetInstanceID());
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(colors);
    if (m_Format == kTexFormatRGBA32)
    {
        // Multiplied in 64 bits because a large count would overflow: 600000000 colours make
        // 2400000000 bytes, which is then capped at INT32_MAX.
        const auto length = static_cast<int32_t>(std::min<int64_t>(int64_t{count} * 4, INT32_MAX));
        UpdateTileRaw(tileX, tileY, mipLevel, bytes, length);
        return;
    }
    const int32_t rowBytes = GetRowBytesFromWidthAndFormat(width, m_Format);
    dynamic_array<uint8_t> converted(static_cast<uint32_t>(rowBytes * height), kMemTempAlloc);
    // The destination comes first and the source second. The const_cast only satisfies
    // ImageReference's pointer parameter; the caller's colours are the source here.
    BlitImage(ImageReference(width, height, rowBytes, m_Format, converted.data()),
              ImageReference(width, height, width * 4, kTexFormatRGBA32, const_cast<uint8_t*>(bytes)), 0);
    UpdateTileRaw(tileX, tileY, mipLevel, converted.data(), static_cast<int32_t>(converted.size()));
}

void SparseTexture::UnloadTile(int32_t tileX, int32_t tileY, int32_t mipLevel)
{
    UpdateTileRaw(tileX, tileY, mipLevel, nullptr, 0);
}

void SparseTexture::UnloadTexture()
{
    if (!m_Created)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteTexture(m_TexID);
    // Cleared even when there is no device, so later tile calls are refused until Create succeeds
    // again. Size, format and mip count keep their last values.
    m_Created = false;
}
