#pragma once

// The ordinary image texture (class ID 28): one or more images of one size and format, each
// with an optional full mip chain, in one 32-byte aligned block (image after image, each
// level after level). It decides when an image must be converted before upload (a device
// size the data does not have), keeps its pixels on the CPU only while readable, and
// offers its images to the pixel operations and codecs.
//
// Device size: each side rounded up to the format's block multiple, to a power of two for
// compressed formats without full non-power-of-two support, and to a power of two where the
// device allows no non-power-of-two size for the texture. A data size below the device size
// is uploaded twice: scaled to the device size under the texture ID and padded (the data in
// a corner, the border repeated) under a second ID, which GetTextureID then answers.
//
// Threads: main thread, except PostLoadOnLoadingThread (the loading thread queues the
// texture for upload) and the pending list, which one mutex guards.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Serialize/PPtr.h"

enum Texture2DInitFlags : int32_t
{
    kTextureInitMipMaps = 1 << 0,
    // The previous image data and device textures are left alone.
    kTextureInitKeepPreviousData = 1 << 2,
    // Passed to the device as upload flag bit 1.
    kTextureInitDeviceFlag = 1 << 3,
};

class Texture2D : public Texture
{
public:
    static constexpr int32_t kClassID = ClassID::Texture2D;
    using Super = Texture;
    static constexpr int32_t kMaxSize = 10000;

    explicit Texture2D(MemoryLabel label);
    ~Texture2D() override;

    // Stored as "Texture2D" (Texture2DTransfer.cpp). The reader checks the stored sizes,
    // format and byte count before it keeps any pixel.
    DECLARE_OBJECT_SERIALIZE(Texture2D)
    int32_t GetClassID() const override { return ClassID::Texture2D; }
    // Unloads, gives the second ID back, then the base cleanup.
    int32_t ReservedQuery() override;
    // Uploads unless (mode 0 or 4 without image data) or (mode bit 1 and already uploaded).
    void PostLoad(int32_t mode) override;
    // Queues the texture for the main thread's upload, then sleeps 1 ms.
    void PostLoadOnLoadingThread() override;
    void Reset() override;
    int32_t GetExtraMemoryBytes() const override { return static_cast<int32_t>(sizeof(Texture2D)); }

    int32_t GetDimension() const override { return m_TextureDimension; }
    // Scaled to the destination.
    bool ExtractImage(ImageReference& destination, int32_t imageIndex) override;
    TextureID GetTextureID() const override { return m_PaddedUploaded ? m_PaddedTexID : m_TexID; }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    bool CanUseNonPowerOfTwo() const override;
    int32_t GetGLWidth() const override { return m_GLWidth; }
    int32_t GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    // The levels of the device size.
    int32_t CountMipmaps() const override;
    void ApplySettings() override;
    // Refused while the pixels live only on the device, unless forced.
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    // Nothing while the pixels live only on the device; re-reads a texture whose CPU copy
    // was dropped from its file.
    void UploadToGfxDevice() override;

    virtual void UploadTexture(bool dontUseSubImage);
    // Sizes above kMaxSize or negative, and invalid formats, are refused with an error;
    // sizes that overflow 32 bits silently. A native texture (an API texture name) is
    // adopted instead of allocating pixels.
    virtual bool InitTexture(int32_t width, int32_t height, TextureFormat format, int32_t flags,
                             int32_t imageCount, uint32_t nativeTexture = 0);
    virtual void UpdateImageData();
    virtual void UpdateImageDataDontTouchMipmap();
    virtual void RebuildMipMap();

    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    // The pixels go with the next upload and stay on the device: a later non-forced unload
    // leaves them there.
    void MakeNoLongerReadable();
    // Discards the pixels; refused for an unreadable texture and for compressed formats.
    bool Resize(int32_t width, int32_t height, TextureFormat format, bool hasMipMap);
    // No compressor exists here: only refuses an unreadable texture.
    void Compress(bool highQuality);

    // A level of an image of an uncompressed texture with pixels; false otherwise, and for
    // an image outside the texture or a level past the data (the extra 1x1 level of a
    // device size one level deeper is allowed).
    bool GetImageReference(ImageReference* image, int32_t imageIndex, int32_t mipLevel) const;
    bool GetWriteImageReference(ImageReference* image, int32_t imageIndex, int32_t mipLevel)
    {
        return GetImageReference(image, imageIndex, mipLevel);
    }
    // The best-fitting level of the image into `destination`: scaled bilinearly, or copied
    // with its border repeated. Compressed levels are decoded first.
    bool ExtractImage(const ImageReference& destination, bool scale, int32_t imageIndex) const;
    // The best-fitting level's blocks into a block image of width x height, the rest zero.
    void ExtractCompressedImage(uint8_t* destination, int32_t width, int32_t height,
                                int32_t imageIndex) const;
    // The levels of the data size.
    int32_t CountDataMipmaps() const;

    // Appends level 0 of image 0 as a PNG file, or as a JPEG file of quality 0..100; false
    // after an error for a compressed format, a texture without pixels or a failed encode.
    bool EncodeToPNG(dynamic_array<uint8_t>& buffer) const;
    bool EncodeToJPG(dynamic_array<uint8_t>& buffer, int quality) const;
    // Pixel access on the CPU copy (Texture2DPixels.cpp). Each logs its refusal (no data,
    // an image index or level outside the texture, an unusable format) and changes nothing;
    // reads then answer (1, 1, 1, 1) or false. Coordinates of single pixels and samples
    // follow the wrap mode; rectangles must lie inside the level. Nothing is uploaded.
    //
    // True when the pixels are on the CPU; else logs why not (no data, or not readable).
    bool CheckPixelAccess() const;
    void SetPixel(int32_t image, int32_t x, int32_t y, const ColorRGBAf& color);
    ColorRGBAf GetPixel(int32_t image, int32_t x, int32_t y) const;
    ColorRGBAf GetPixelBilinear(int32_t image, float u, float v) const;
    void SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t arraySize,
                   const ColorRGBAf* colors, int32_t mipLevel, int32_t image);
    bool GetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mipLevel, ColorRGBAf* colors,
                   int32_t image) const;
    // A whole level of image 0 as RGBA32; compressed levels decoded at no less than the
    // format's minimum decode size (GetPixels32Size). Refused, after an error, for a level
    // outside the data and an array shorter than the level.
    bool GetPixels32(int32_t mipLevel, ColorRGBA32* colors32, int32_t arraySize) const;
    // The colours GetPixels32 gives for the level: its size, or the minimum decode size.
    bool GetPixels32Size(int32_t mipLevel, int32_t& width, int32_t& height) const;
    // Only when the array holds exactly the level's pixels; silent otherwise.
    void SetPixels32(int32_t mipLevel, const ColorRGBA32* colors32, int32_t arraySize);
    // Copies a rectangle of the current render target into level 0 of an ARGB32 or RGB24
    // image at (destX, destY), clipped to the texture; the back buffer's rectangle is moved by
    // the window's origin (TextureReadbackHooks.h).
    void ReadPixels(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                    int32_t destY, bool flipped, bool recalculateMipMaps);

    // The block, its 0xCD fill done first if it was still waiting.
    uint8_t* GetRawImageData() const;
    int32_t GetImageDataSize() const { return m_CompleteImageSize; }
    // Whether the texture keeps its pixels in memory.
    bool HasImageData() const { return m_ImageData != nullptr; }
    int32_t GetImageCount() const { return m_ImageCount; }
    TextureFormat GetTextureFormat() const { return m_TextureFormat; }
    bool GetIsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = m_ReadAllowed = readable; }
    bool IsUploaded() const { return m_Uploaded; }
    bool IsPaddedUploaded() const { return m_PaddedUploaded; }
    TextureID GetPaddedTextureID() const { return m_PaddedTexID; }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }
    int32_t GetInitFlags() const { return m_InitFlags; }

    // The block's size plus one pixel of slack, 32-byte aligned, under the texture's image
    // label, unfilled. Null when no memory could be had.
    uint8_t* AllocateImageData(size_t size, TextureFormat format);
    void DeallocateImageData(uint8_t* data);

    // The device size of one side.
    static int32_t GetDeviceSize(int32_t size, bool hasMipMap, TextureFormat format);

    // Main thread: uploads every texture the loading thread queued.
    static void UploadPendingTextures();
    // The lock of the pending list (tests watch whether uploads run under it).
    static Mutex& GetPendingTexturesMutex();

protected:
    void FreeImageData();
    // After an upload: an unreadable texture's CPU copy is dropped.
    void DropPixelsIfUnreadable();
    // A stored description the reader refuses: no pixels, an empty ARGB32 description.
    void ForgetStoredImage();
    // InitTexture leaves its block unfilled: the 0xCD fill that makes unwritten texels read
    // 205 is done by the first use of the pixels, here, so that a caller that overwrites a
    // whole level at once (SetPixels32) does not pay for filling it first.
    void FillPendingImageData() const;

    // Cubemap, the one derived class, works on these directly.
    uint8_t* m_ImageData = nullptr;
    // Bytes of the block, slack excluded.
    size_t m_ImageDataBytes = 0;
    // The block still waits for its 0xCD fill (FillPendingImageData).
    mutable bool m_FillPending = false;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    TextureFormat m_TextureFormat = kTexFormatARGB32;
    int32_t m_CompleteImageSize = 0;
    int32_t m_ImageCount = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
    bool m_IsReadable = true;

private:
    struct UploadImages;
    // The pixels of a level of an image in any format, with the level's size; false for an
    // image or level outside the data.
    bool GetLevelPixels(int32_t imageIndex, int32_t mipLevel, uint8_t*& pixels, int32_t& width,
                        int32_t& height) const;
    // GetLevelPixels without the pending fill.
    bool FindLevelPixels(int32_t imageIndex, int32_t mipLevel, uint8_t*& pixels, int32_t& width,
                         int32_t& height) const;
    // For a level of the block that the caller writes whole next: a pending fill covers
    // only the rest of the block.
    void FillPendingImageDataAround(const uint8_t* level, size_t levelBytes);
    // The undefined-image message of an operation, false, for an index outside the images.
    bool CheckImageIndex(int32_t image, const char* operation) const;
    // The bytes of one image with its chain, in 64 bits.
    static int64_t CalculateImageBytes64(int32_t width, int32_t height, TextureFormat format, bool mipMaps);
    // Transfer helpers (Texture2DTransfer.cpp).
    template <class TransferFunction> void TransferImageData(TransferFunction& transfer);
    // InitTexture's refusals of sizes and formats, logged.
    bool CheckSizeAndFormat(int32_t width, int32_t height, TextureFormat format) const;
    // False, after the message, when the stored description cannot be used.
    bool IsStoredDescriptionValid(uint32_t storedBytes) const;

    // Device size, texel size and the power-of-two flag from the current description.
    void UpdateSizes();
    // The level of the data nearest above the destination size.
    int32_t ChooseSourceLevel(int32_t destinationWidth, int32_t destinationHeight) const;
    UploadImages PrepareUploadImages();
    void UploadImage(TextureID id, const uint8_t* data, size_t size, TextureFormat format, bool created,
                     bool dontUseSubImage);
    void QueueForUpload();
    void RemoveFromPendingUploads();

    TextureID m_PaddedTexID = 0;
    int32_t m_TextureDimension = 0;
    int32_t m_GLWidth = 0;
    int32_t m_GLHeight = 0;
    int32_t m_InitFlags = 0;
    bool m_PowerOfTwo = true;
    bool m_PaddedUploaded = false;
    bool m_ReadAllowed = true;
    // The pixels live only on the device.
    bool m_KeepOnDevice = false;
};

// References to image textures name the class in their type trees.
template <> struct PPtrClassName<Texture2D>
{
    static const char* Get() { return "Texture2D"; }
};
