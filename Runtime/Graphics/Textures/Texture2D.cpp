/*
 * Manages the CPU pixel block of an image texture and its state on the device: how large the block
 * is, when it is filled, mip-mapped, dropped or read again from disk. InitTexture sets the
 * description and the block together, and the later offset calculations rely on the two agreeing.
 * A new block stays unfilled, marked by m_FillPending, until something asks for its pixels. Apply
 * and PostLoad lead to UploadTexture, while a reload enters through UploadToGfxDevice, which turns
 * to the file when an unreadable texture has no CPU copy left.
 */
#include "Runtime/Graphics/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/ImageOperations.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
constexpr size_t kImageDataAlignment = 32;
// Every channel of a new texture reads 205/255 until it is written.
constexpr uint8_t kNewImageFill = 0xCD;

// Non-power-of-two sizes are allowed for mip-mapped textures with full support, for others
// with any support.
bool IsNPOTTextureAllowed(bool hasMipMap)
{
    const int32_t npot = GetGraphicsCaps().npotSupport;
    return hasMipMap ? npot == 2 : npot > 0;
}

int32_t RoundUpToMultiple(int32_t size, int32_t multiple)
{
    // Integer division drops the remainder: 10 with a multiple of 4 gives 13 / 4 * 4 = 12, while
    // 12 stays 12 and 0 stays 0.
    return (size + multiple - 1) / multiple * multiple;
}

// One pixel past an uncompressed block, which bilinear reads of the last texel may touch.
size_t ImageDataSlack(TextureFormat format)
{
    return IsCompressedTextureFormat(format) ? 0 : static_cast<size_t>(GetBytesPerPixel(format));
}

} // namespace

Texture2D::Texture2D(MemoryLabel label) : Texture(label)
{
    GfxDevice* device = GetRealGfxDevice();
    m_PaddedTexID = device != nullptr ? device->CreateTextureID() : CreateTextureID();
}

Texture2D::~Texture2D()
{
    // The texture leaves the pending list first, so the list no longer names it once its pixels
    // are freed.
    RemoveFromPendingUploads();
    FreeImageData();
    Texture2D::ReservedQuery();
}

int32_t Texture2D::ReservedQuery()
{
    // Forced, because a texture marked to stay on the device would otherwise refuse. It has to run
    // while both IDs are still set, since the deletes below name the textures by them; the base
    // call then gives up m_TexID.
    UnloadFromGfxDevice(true);
    if (m_PaddedTexID != 0)
    {
        GetTextureIDToTextureMap().erase(m_PaddedTexID);
        if (GfxDevice* device = GetRealGfxDevice())
            device->FreeTextureID(m_PaddedTexID);
        m_PaddedTexID = 0;
    }
    return Super::ReservedQuery();
}

void Texture2D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}

void Texture2D::PostLoad(int32_t mode)
{
    Super::PostLoad(mode);
    const bool nothingToUpload =
        (mode == kPostLoadCreatedFromCode || mode == kPostLoadCreatedAtRunTime) && m_ImageData == nullptr;
    const bool alreadyUploaded = (mode & 2) != 0 && m_Uploaded;
    if (nothingToUpload || alreadyUploaded)
        return;
    // The loading thread may have queued the texture after this frame's pending uploads ran
    // and finished it before the integration: uploading it here makes the queued upload a
    // second one of the same pixels, so the texture leaves the list first.
    RemoveFromPendingUploads();
    UploadTexture(false);
}

bool Texture2D::CanUseNonPowerOfTwo() const
{
    // With support level 1, an uncompressed texture without mip maps answers true and the same
    // texture with mip maps answers false.
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.npotSupport == 0)
        return false;
    if (caps.npotSupport == 1 && caps.npotRestrictedExcludesCompressed &&
        IsCompressedTextureFormat(m_TextureFormat))
        return false;
    return IsNPOTTextureAllowed(HasMipMap());
}

int32_t Texture2D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1) : 1;
}

int32_t Texture2D::CountDataMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1;
}

// For a compressed format with a multiple of 4 and no mip maps, a side of 10 becomes 12, and then
// 16 at support level 1 but stays 12 at level 2. An uncompressed side of 100 with a multiple of 1
// and mip maps becomes 128 at level 1.
int32_t Texture2D::GetDeviceSize(int32_t size, bool hasMipMap, TextureFormat format)
{
    int32_t result = RoundUpToMultiple(size, GetSizeRoundingMultiple(format));
    if (IsCompressedTextureFormat(format) && GetGraphicsCaps().npotSupport < 2)
        result = static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(result)));
    if (!IsNPOTTextureAllowed(hasMipMap))
        result = static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(result)));
    return result;
}

// Call this after the width, height, format or mip flag changes, since the device size and texel
// size derive from them. It may also overwrite the stored wrap mode, which is not sent to the
// device here.
void Texture2D::UpdateSizes()
{
    m_GLWidth = GetDeviceSize(m_Width, m_MipMap, m_TextureFormat);
    m_GLHeight = GetDeviceSize(m_Height, m_MipMap, m_TextureFormat);
    // The texel size follows the device size, not the data size. The lower bound of 1 keeps an
    // empty texture from dividing by zero.
    m_TexelSize = Vector2f(1.0f / static_cast<float>(std::max(1, m_GLWidth)),
                           1.0f / static_cast<float>(std::max(1, m_GLHeight)));
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide. The flag describes the data size, so a 100 pixel wide image counts as not a power of
    // two even when its device size is 128.
    m_PowerOfTwo =
        ::IsPowerOfTwo(static_cast<uint32_t>(m_Width)) && ::IsPowerOfTwo(static_cast<uint32_t>(m_Height));
    // Restricted support samples a non-power-of-two texture only when clamped.
    if (!m_PowerOfTwo && !m_MipMap && GetGraphicsCaps().npotSupport == 1)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

// A 4x2 image at 4 bytes a pixel has levels of 4x2, 2x1 and 1x1, which is 11 pixels or 44 bytes. A
// side that has already shrunk to 1 stays there while the other goes on halving.
int64_t Texture2D::CalculateImageBytes64(int32_t width, int32_t height, TextureFormat format, bool mipMaps)
{
    if (!mipMaps)
        return CalculateImageSize64(width, height, format);
    int64_t total = 0;
    const int levels = CalculateMipMapCount3D(width, height, 1);
    for (int level = 0; level < levels; ++level)
        total += CalculateImageSize64(std::max(1, width >> level), std::max(1, height >> level), format);
    return total;
}

uint8_t* Texture2D::AllocateImageData(size_t size, TextureFormat format)
{
    const size_t slack = ImageDataSlack(format);
    // DeallocateImageData derives the label by the same rule, and the two must stay alike because
    // a block is freed under the label it was taken with.
    const MemoryLabel label = GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
    auto* data = static_cast<uint8_t*>(
        AllocateWithLabel(size + slack, label, kImageDataAlignment, __FILE__, __LINE__));
    return data;
}

void Texture2D::DeallocateImageData(uint8_t* data)
{
    if (data != nullptr)
        FreeWithLabel(data, GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture);
}

void Texture2D::FreeImageData()
{
    DeallocateImageData(m_ImageData);
    m_ImageData = nullptr;
    m_ImageDataBytes = 0;
    // A flag left set would make the next fill write through the null block pointer.
    m_FillPending = false;
}

void Texture2D::FillPendingImageData() const
{
    if (!m_FillPending)
        return;
    m_FillPending = false;
    // The slack is filled too, so a bilinear read just past the last texel also finds a defined
    // value.
    std::memset(m_ImageData, kNewImageFill, m_ImageDataBytes + ImageDataSlack(m_TextureFormat));
}

uint8_t* Texture2D::GetRawImageData() const
{
    FillPendingImageData();
    return m_ImageData;
}

void Texture2D::DropPixelsIfUnreadable()
{
    if (m_IsReadable)
        return;
    // With no block and no readable flag left, a later UploadToGfxDevice goes to the file for the
    // pixels.
    FreeImageData();
    m_CompleteImageSize = 0;
}

bool Texture2D::CheckSizeAndFormat(int32_t width, int32_t height, TextureFormat format) const
{
    // The limits are inclusive: 0 and kMaxSize itself are both accepted.
    if (width < 0 || height < 0 || width > kMaxSize || height > kMaxSize)
    {
        ErrorStringObject("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    return true;
}

// Every refusal comes before the first member is changed, so after a false answer the earlier
// description, pixels and device textures are still in place.
bool Texture2D::InitTexture(int32_t width, int32_t height, TextureFormat format, int32_t flags,
                            int32_t imageCount, uint32_t nativeTexture)
{
    if (!CheckSizeAndFormat(width, height, format))
        return false;
    const bool mipMaps = (flags & kTextureInitMipMaps) != 0;
    const int64_t imageSize = CalculateImageBytes64(width, height, format, mipMaps);
    // The product is formed in 64 bits so that it can be compared instead of wrapping: six
    // 10000x10000 images at 4 bytes a pixel need 2,400,000,000 bytes, above INT32_MAX, and are
    // refused.
    const int64_t total = imageSize * std::max(imageCount, 0);
    const int64_t slack = GetBytesPerPixel(format);
    if (imageCount < 0 || imageSize > INT32_MAX || total > INT32_MAX || total + slack > INT32_MAX)
        return false;

    const bool releasePrevious = (flags & kTextureInitKeepPreviousData) == 0;
    uint8_t* data = nullptr;
    if (nativeTexture != 0)
    {
        if (GfxDevice* device = GetGfxDevice())
            device->RegisterNativeTexture(m_TexID, device->TextureNameFromNative(nativeTexture));
    }
    else if (releasePrevious && m_ImageData != nullptr && m_ImageDataBytes == static_cast<size_t>(total) &&
             GetBytesPerPixel(m_TextureFormat) == slack)
    {
        // A block of the same size and slack is kept rather than freed and taken anew:
        // scripts re-initialise textures of one size, and fresh large blocks fault in their pages.
        data = m_ImageData;
        // Cleared so that FreeImageData below does not free the block just kept. The pending fill
        // set further down replaces its old pixels at first use.
        m_ImageData = nullptr;
    }
    else
    {
        // The new block is taken while the old one still exists, which costs memory for both for a
        // moment but lets a failed allocation leave the texture intact.
        data = AllocateImageData(static_cast<size_t>(total), format);
        if (data == nullptr)
            return false;
    }
    if (releasePrevious)
    {
        FreeImageData();
        UnloadFromGfxDevice(true);
    }

    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    // This is the stride from one image to the next, while m_ImageDataBytes covers them all: two
    // images of 44 bytes give 44 here and 88 there.
    m_CompleteImageSize = static_cast<int32_t>(imageSize);
    m_ImageData = data;
    m_ImageDataBytes = data != nullptr ? static_cast<size_t>(total) : 0;
    m_FillPending = data != nullptr;
    m_MipMap = mipMaps;
    m_InitFlags = flags;
    m_ImageCount = imageCount;
    UpdateSizes();
    return true;
}

bool Texture2D::GetLevelPixels(int32_t imageIndex, int32_t mipLevel, uint8_t*& pixels, int32_t& width,
                               int32_t& height) const
{
    // The level is looked up before the fill, so a refused request does not pay for filling the
    // block.
    if (!FindLevelPixels(imageIndex, mipLevel, pixels, width, height))
        return false;
    FillPendingImageData();
    return true;
}

// For a 4x2 image at 4 bytes a pixel, the block with slack is 48 bytes and level 1 takes bytes 32
// to 40, so bytes 0 to 32 and 40 to 48 are filled. The caller must write the whole level
// afterwards, as its bytes stay undefined and the flag is already cleared.
void Texture2D::FillPendingImageDataAround(const uint8_t* level, size_t levelBytes)
{
    if (!m_FillPending)
        return;
    m_FillPending = false;
    const size_t blockEnd = m_ImageDataBytes + ImageDataSlack(m_TextureFormat);
    const auto levelStart = static_cast<size_t>(level - m_ImageData);
    // The cap at the block's end keeps the unsigned subtraction for the second fill from wrapping
    // around.
    const size_t levelEnd = std::min(blockEnd, levelStart + levelBytes);
    std::memset(m_ImageData, kNewImageFill, levelStart);
    std::memset(m_ImageData + levelEnd, kNewImageFill, blockEnd - levelEnd);
}

bool Texture2D::FindLevelPixels(int32_t imageIndex, int32_t mipLevel, uint8_t*& pixels, int32_t& width,
                                int32_t& height) const
{
    if (m_ImageData == nullptr || imageIndex < 0 || imageIndex >= m_ImageCount || mipLevel < 0 ||
        mipLevel >= std::max(CountDataMipmaps(), CountMipmaps()))
        return false;
    width = std::max(1, m_Width >> mipLevel);
    height = std::max(1, m_Height >> mipLevel);
    // For the second of two 4x2 images at 4 bytes a pixel, level 1 starts at 44 + 32 = 76.
    const size_t offset =
        static_cast<size_t>(imageIndex) * static_cast<size_t>(m_CompleteImageSize) +
        static_cast<size_t>(CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, mipLevel));
    // Counting the slack lets the extra 1x1 level fit. A single 5x5 image with mip maps at 4 bytes
    // a pixel has 120 bytes of data; on an 8x8 device size its fourth level ends at 124, exactly
    // the block with its slack.
    if (offset + static_cast<size_t>(CalculateImageSize(width, height, m_TextureFormat)) >
        m_ImageDataBytes + ImageDataSlack(m_TextureFormat))
        return false;
    pixels = m_ImageData + offset;
    return true;
}

// The reference points into the texture's own block, so it must not be used after the block is
// freed or replaced. The format is tested first, so a compressed texture is refused without
// triggering the pending fill.
bool Texture2D::GetImageReference(ImageReference* image, int32_t imageIndex, int32_t mipLevel) const
{
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    if (IsCompressedTextureFormat(m_TextureFormat) ||
        !GetLevelPixels(imageIndex, mipLevel, pixels, width, height))
        return false;
    *image = ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, m_TextureFormat),
                            m_TextureFormat, pixels);
    return true;
}

void Texture2D::RebuildMipMap()
{
    if (m_ImageData == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // The smaller levels are computed from level 0, so its unwritten texels need their fill value
    // before they are averaged.
    FillPendingImageData();
    for (int32_t image = 0; image < m_ImageCount; ++image)
        CreateMipMaps(m_ImageData + static_cast<size_t>(image) * static_cast<size_t>(m_CompleteImageSize),
                      m_Width, m_Height, 1, m_TextureFormat);
}

void Texture2D::UpdateImageData()
{
    // The levels are rebuilt before the upload, because the upload may drop the CPU copy they are
    // made from.
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap()
{
    UploadTexture(false);
}

void Texture2D::MakeNoLongerReadable()
{
    // Only the flags change here; the block stays until an upload drops it. m_ReadAllowed keeps
    // its value.
    m_IsReadable = false;
    m_KeepOnDevice = true;
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    // The flags are set first so that the upload below is the one that drops the pixels. Mip maps
    // can still be rebuilt before it, since RebuildMipMap looks at the block and not at the
    // readable flag.
    if (makeNoLongerReadable)
        MakeNoLongerReadable();
    if (!IsCompressedTextureFormat(m_TextureFormat) && updateMipmaps)
        UpdateImageData();
    else
        UpdateImageDataDontTouchMipmap();
}

bool Texture2D::Resize(int32_t width, int32_t height, TextureFormat format, bool hasMipMap)
{
    if (!m_IsReadable)
    {
        ErrorStringObject("Texture is not readable.", GetInstanceID());
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    // The flags do not ask to keep the previous data, so the device textures are deleted too.
    // Nothing is uploaded here; the new size reaches the device with the next upload, for instance
    // through Apply.
    return InitTexture(width, height, format, hasMipMap ? kTextureInitMipMaps : 0, 1);
}

void Texture2D::Compress(bool)
{
    if (!m_IsReadable)
        ErrorStringObject(
            Format("Texture '%s' is not readable, Compress will not work. You can make the texture "
                   "readable in the Texture Import Settings.",
                   GetName())
                .c_str(),
            GetInstanceID());
}

void Texture2D::ApplySettings()
{
    const int32_t colorSpace = GetActiveTextureColorSpace();
    // The IDs are named directly because GetTextureID answers only one of them, and after a padded
    // upload both the scaled and the padded texture need the settings.
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
    if (m_PaddedUploaded)
        m_TextureSettings.Apply(m_PaddedTexID, GetDimension(), HasMipMap(), colorSpace);
    NotifyMipBiasChanged();
}

void Texture2D::UnloadFromGfxDevice(bool forceUnloadAll)
{
    if (m_KeepOnDevice && !forceUnloadAll)
        return;
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr && m_Uploaded)
        device->DeleteTexture(m_TexID);
    if (device != nullptr && m_PaddedUploaded)
        device->DeleteTexture(m_PaddedTexID);
    // The flags are cleared even without a device. The IDs themselves stay reserved for a later
    // upload, and GetTextureID answers m_TexID again.
    m_Uploaded = false;
    m_PaddedUploaded = false;
}

void Texture2D::UploadToGfxDevice()
{
    if (m_KeepOnDevice)
        return;
    // A readable texture takes this path even when it has no block, so the file is read only for
    // one that is unreadable and has dropped its pixels.
    if (m_ImageData != nullptr || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager == nullptr)
        return;
    // Reading the object again brings back the sampling settings stored in the file. The copy
    // preserves changes made at run time, and ApplySettings then sends them to the device in place
    // of the stored ones.
    const GLTextureSettings settings = m_TextureSettings;
    manager->ReloadFromDisk(*this);
    m_TextureSettings = settings;
    ApplySettings();
}
