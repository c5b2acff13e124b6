#pragma once

// The volume texture (class ID 117): width x height x depth texels of an uncompressed format
// with an optional full mip chain, all in one 32-byte aligned block (level 0 first, each
// level its slices one after the other), filled by script or loaded from a file and uploaded
// through the device's 3D upload where the device has 3D textures. Main thread.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"
#include "Runtime/Graphics/Textures/Texture.h"

class Texture3D : public Texture
{
public:
    static constexpr int32_t kClassID = ClassID::Texture3D;
    using Super = Texture;
    // Sides above this are refused.
    static constexpr int32_t kMaxSize = 1024;

    explicit Texture3D(MemoryLabel label);
    ~Texture3D() override;

    // Stored as "Texture3D". The reader refuses sizes, a format or a byte count that do not
    // describe the stored bytes, and keeps no pixel then.
    DECLARE_OBJECT_SERIALIZE(Texture3D)
    int32_t GetClassID() const override { return ClassID::Texture3D; }
    // Unloads, then the base cleanup.
    int32_t ReservedQuery() override;
    // Uploads unless the texture was just made (mode 0 or 4) and has no pixels.
    void PostLoad(int32_t mode) override;
    void Reset() override;
    int32_t GetExtraMemoryBytes() const override;

    int32_t GetDimension() const override { return kTexDim3D; }
    // Slice 0 of level 0 into the destination; false without pixels.
    bool ExtractImage(ImageReference& destination, int32_t imageIndex) override;
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    int32_t GetDataDepth() const { return m_Depth; }
    bool HasMipMap() const override { return m_MipMap; }
    int32_t CountMipmaps() const override;
    void UnloadFromGfxDevice(bool) override { UnloadTexture(); }
    void UploadToGfxDevice() override { UploadTexture(true); }

    // Refuses, with an error and nothing changed: a side that is not a power of two; a
    // format above 9 or invalid; a negative side, one above kMaxSize or a chain above 2^31
    // bytes ("Texture3D has out of range width / height / depth"). New pixels read 205/255.
    bool InitTexture(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipMap);
    // Rebuilds the mip chain first when asked (refused for compressed formats), then uploads.
    void Apply(bool updateMipmaps);
    // A whole mip level as rows of width texels, its slices one after the other; count
    // colours are written, and the caller's array holds the level for reads. Nothing for a
    // zero count or null colours (true); errors for a texture without pixels and a level
    // outside the chain.
    bool SetPixels(int32_t count, const ColorRGBAf* colors, int32_t mipLevel);
    bool GetPixels(ColorRGBAf* colors, int32_t mipLevel) const;

    // False, with nothing done, where the device has no 3D textures; logs "No Texture
    // memory available to upload" without pixels.
    bool UploadTexture(bool dontUseSubImage);
    void UnloadTexture();

    TextureFormat GetTextureFormat() const { return m_Format; }
    const uint8_t* GetImageData() const { return m_ImageData; }
    size_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_Uploaded; }

private:
    // The bytes of the chain of a description, in 64 bits.
    static int64_t CalculateChainBytes(int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                       bool mipMap);
    // InitTexture's refusals of a description, logged.
    bool CheckDescription(int32_t width, int32_t height, int32_t depth, TextureFormat format) const;
    // The offset of a level, its width and its height with the slices stacked.
    bool LevelImage(int32_t mipLevel, size_t& offset, int32_t& width, int32_t& height) const;
    static uint8_t* AllocateImageData(size_t size, TextureFormat format);
    void FreeImageData();
    template <class TransferFunction> void TransferImageData(TransferFunction& transfer);
    // False, after the message, when the stored description cannot be used.
    bool IsStoredDescriptionValid(uint32_t storedBytes) const;

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    TextureFormat m_Format = kTexFormatARGB32;
    uint8_t* m_ImageData = nullptr;
    // Bytes of the chain (stored as 32 bits; a chain above 2^31 bytes is refused).
    size_t m_DataSize = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
};
