#pragma once

// The sparse texture (class ID 171): a 2D texture that exists only on the device, made at a
// size and format and filled tile by tile; a tile is uploaded, replaced or unloaded on its
// own. The device chooses the tile size. It keeps no pixels, and a loaded one is not made on
// the device. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"
#include "Runtime/Graphics/Textures/Texture.h"

class SparseTexture : public Texture
{
public:
    static constexpr int32_t kClassID = ClassID::SparseTexture;
    using Super = Texture;
    static constexpr int32_t kMaxSize = 16384;

    explicit SparseTexture(MemoryLabel label) : Texture(label) {}
    ~SparseTexture() override;

    // Stored as "SparseTexture": the description, the colour space and the settings.
    DECLARE_OBJECT_SERIALIZE(SparseTexture)
    int32_t GetClassID() const override { return ClassID::SparseTexture; }
    // Deletes the device texture, then the base cleanup.
    int32_t ReservedQuery() override;

    int32_t GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference&, int32_t) override { return false; }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipCount > 1; }
    int32_t CountMipmaps() const override { return m_MipCount; }
    void UnloadFromGfxDevice(bool) override { UnloadTexture(); }
    void UploadToGfxDevice() override {}

    // Makes the device texture: refused, with an error, for an invalid format, a device
    // without sparse textures, a side outside 1..kMaxSize and a format the device cannot
    // sample. A mip count of -1 is the full chain; others are clamped to 1..the full chain.
    bool Create(int32_t width, int32_t height, TextureFormat format, int32_t mipCount, bool linear);
    // A tile of a level from raw bytes in the texture's format (rows of the tile's width at
    // that level); null bytes unload the tile. Tile indices count the tiles of level 0 at
    // every level.
    void UpdateTileRaw(int32_t tileX, int32_t tileY, int32_t mipLevel, const uint8_t* bytes, int32_t length);
    // A tile from colours, converted to the texture's format first unless it is RGBA32;
    // refused for compressed formats.
    void UpdateTile(int32_t tileX, int32_t tileY, int32_t mipLevel, const ColorRGBA32* colors, int32_t count);
    void UnloadTile(int32_t tileX, int32_t tileY, int32_t mipLevel);
    void UnloadTexture();

    int32_t GetTileWidth() const { return m_TileWidth; }
    int32_t GetTileHeight() const { return m_TileHeight; }
    bool IsCreated() const { return m_Created; }
    TextureFormat GetTextureFormat() const { return m_Format; }

private:
    // False, with an error unless the device has no sparse textures at all, for a texture not
    // made yet, a level outside its chain and a tile outside level 0.
    bool ValidateTile(int32_t tileX, int32_t tileY, int32_t mipLevel) const;
    // The tile's extent at a level: the level's size limited to the tile size.
    void TileExtent(int32_t mipLevel, int32_t& width, int32_t& height) const;

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_MipCount = 1;
    int32_t m_TileWidth = 1;
    int32_t m_TileHeight = 1;
    TextureFormat m_Format = kTexFormatARGB32;
    bool m_Created = false;
};
