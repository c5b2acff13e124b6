/*
 * Keeps a CPU pixel buffer for a video frame and mirrors it into a device texture that can be
 * larger than the frame. InitVideoMemory fixes the sizes, allocates the buffer and creates the
 * texture; after that, new pixels written into the buffer reach the device through
 * UploadTextureData. The video, padded and texture sizes are shared by all these steps, so they
 * change only together with the buffer. Construction and destruction maintain a process-wide list,
 * which the static functions walk to update, pause or stop every instance.
 */
#include "Runtime/Audio/BaseVideoTexture.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"

namespace
{
// Every live video texture in creation order. Main thread.
dynamic_array<BaseVideoTexture*>& VideoTextures()
{
    static dynamic_array<BaseVideoTexture*> s_Textures(kMemTexture);
    return s_Textures;
}

// The fill image of step 2 lives on the stack below this size.
constexpr size_t kStackFillBytes = 2000;
constexpr int32_t kBilinear = 1;
constexpr int32_t kClamp = 1;

int32_t TextureSide(int32_t videoSide)
{
    // Without support for other sizes each side is rounded up to a power of two: a 640x480 video
    // then gets a 1024x512 texture.
    if (GetGraphicsCaps().npotSupport != 0)
        return videoSide;
    return static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(videoSide)));
}
} // namespace

BaseVideoTexture::BaseVideoTexture(MemoryLabel label) : Texture(label)
{
    VideoTextures().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    FreeVideoMemory();
    dynamic_array<BaseVideoTexture*>& textures = VideoTextures();
    textures.erase(std::find(textures.begin(), textures.end(), this));
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteTexture(GetTextureID());
}

int32_t BaseVideoTexture::GetExtraMemoryBytes() const
{
    // The product is formed in 64 bits and capped, so a huge texture reports INT32_MAX instead of
    // a negative size.
    return static_cast<int32_t>(std::min<int64_t>(int64_t{m_TextureWidth} * m_TextureHeight * 4, INT32_MAX));
}

int32_t BaseVideoTexture::GetDimension() const
{
    return kTexDim2D;
}

bool BaseVideoTexture::ExtractImage(ImageReference& destination, int32_t)
{
    if (m_ImageBuffer == nullptr)
        return false;
    // The row stride is the padded width but the image size is the video's, which keeps the
    // padding out of the result.
    const ImageReference source(m_VideoWidth, m_VideoHeight, m_PaddedWidth * 4, GetBufferTextureFormat(),
                                m_ImageBuffer);
    BlitImage(destination, source, 0);
    return true;
}

uint32_t BaseVideoTexture::FillPixel() const
{
    // Opaque black: the alpha byte set, first in ARGB and last in BGRA.
    return GetBufferTextureFormat() == kTexFormatBGRA32 ? 0xFF000000u : 0x000000FFu;
}

void BaseVideoTexture::InitVideoMemory(int32_t width, int32_t height)
{
    // Freed while the padded width still locates the allocation's start.
    FreeVideoMemory();
    m_VideoWidth = width;
    m_VideoHeight = height;
    m_TextureWidth = TextureSide(width);
    m_TextureHeight = TextureSide(height);
    // One extra column and row, unless the texture has no room for them. 640x480 in a 1024x512
    // texture pads to 641x481; in a 640x480 texture there is no padding.
    m_PaddedWidth = std::min(width + 1, m_TextureWidth);
    m_PaddedHeight = std::min(height + 1, m_TextureHeight);
    if (m_IsReadable)
    {
        // The byte size is the device's too: it must fit a signed 32-bit size.
        if (int64_t{m_PaddedHeight} + 1 > INT32_MAX)
        {
            ErrorString("integer overflow in addition");
            return;
        }
        const int64_t pixels = int64_t{m_PaddedWidth} * (m_PaddedHeight + 1);
        // Sizes below 1 are refused here too, with the same message. The spare row counts towards
        // the limit: 641x481 needs 641 * 482 = 308962 pixels.
        if (width < 1 || height < 1 || pixels > INT32_MAX || pixels * 4 > INT32_MAX)
        {
            ErrorString("integer overflow in multiplication");
            return;
        }
        auto* block = static_cast<uint32_t*>(
            VEXEL_MALLOC_ALIGNED(GetMemoryLabel(), static_cast<size_t>(pixels) * 4, 16));
        if (block == nullptr)
            return;
        m_ImageBuffer = block + m_PaddedWidth;
        std::fill(m_ImageBuffer, m_ImageBuffer + int64_t{m_PaddedWidth} * m_PaddedHeight, FillPixel());
    }
    CreateGfxTexture(false);
}

void BaseVideoTexture::UploadWholeTexture(const uint8_t* pixels)
{
    GfxDevice& device = *GetGfxDevice();
    device.DeleteTexture(GetTextureID());
    const size_t bytes = size_t(m_TextureWidth) * size_t(m_TextureHeight) * 4;
    device.UploadTexture2D(GetTextureID(), kTexDim2D, pixels, bytes, m_TextureWidth, m_TextureHeight,
                           GetBufferTextureFormat(), 1, 0, 0, 0, GetActiveTextureColorSpace());
    // An entry left from an earlier creation under the same ID is kept.
    GetTextureIDToTextureMap().try_emplace(GetTextureID(), this);
}

void BaseVideoTexture::CreateGfxTexture(bool uploadNow)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (m_IsReadable && m_ImageBuffer != nullptr)
    {
        // Equal sizes mean that the buffer can serve as the whole image, with no separate fill.
        if (m_TextureWidth == m_PaddedWidth && m_TextureHeight == m_PaddedHeight)
            UploadWholeTexture(reinterpret_cast<const uint8_t*>(m_ImageBuffer));
        else
        {
            const size_t count = size_t(m_TextureWidth) * size_t(m_TextureHeight);
            uint32_t stackPixels[kStackFillBytes / 4];
            dynamic_array<uint32_t> heapPixels(kMemTempAlloc);
            uint32_t* fill = stackPixels;
            // 16x16 pixels take 1024 bytes and stay on the stack; 32x16 take 2048 and go to the
            // heap.
            if (count * 4 >= kStackFillBytes)
            {
                heapPixels.resize_uninitialized(count);
                fill = heapPixels.data();
            }
            std::fill(fill, fill + count, FillPixel());
            UploadWholeTexture(reinterpret_cast<const uint8_t*>(fill));
            if (uploadNow)
                UploadTextureData();
        }
        m_DidUpdateThisFrame = true;
    }
    device->SetTextureParams(GetTextureID(), kTexDim2D, kBilinear, kClamp, 1, false,
                             GetActiveTextureColorSpace());
    // Texture coordinates 0..1 must span just the video part: 640x480 in 1024x512 gives a scale of
    // 0.625 by 0.9375.
    SetUVScale(static_cast<float>(m_VideoWidth) / static_cast<float>(m_TextureWidth),
               static_cast<float>(m_VideoHeight) / static_cast<float>(m_TextureHeight));
}

void BaseVideoTexture::UploadTextureData()
{
    if (m_ImageBuffer == nullptr)
    {
        // A texture that isn't readable has no CPU copy to send, so the call itself counts as its
        // update; a readable one without a buffer has nothing new.
        m_DidUpdateThisFrame = !m_IsReadable;
        return;
    }
    const size_t stride = size_t(m_PaddedWidth);
    // Bilinear sampling at the video's edge also reads the next texel, which would otherwise blend
    // the black fill into the picture.
    if (m_VideoHeight < m_PaddedHeight && m_PaddedHeight > 1)
        std::memcpy(m_ImageBuffer + stride * size_t(m_VideoHeight),
                    m_ImageBuffer + stride * size_t(m_VideoHeight - 1), stride * 4);
    // The loop includes the padding row, so the corner texel is set as well.
    if (m_VideoWidth < m_PaddedWidth && m_PaddedWidth > 1 && m_PaddedHeight > 0)
        for (uint32_t* row = m_ImageBuffer; row != m_ImageBuffer + stride * size_t(m_PaddedHeight);
             row += stride)
            row[m_VideoWidth] = row[m_VideoWidth - 1];
    if (GfxDevice* device = GetGfxDevice())
        device->UploadTextureSubData2D(GetTextureID(), reinterpret_cast<const uint8_t*>(m_ImageBuffer),
                                       stride * size_t(m_PaddedHeight) * 4, 0, 0, 0, m_PaddedWidth,
                                       m_PaddedHeight, GetBufferTextureFormat(),
                                       GetActiveTextureColorSpace());
    m_DidUpdateThisFrame = true;
}

void BaseVideoTexture::FreeVideoMemory()
{
    if (m_ImageBuffer == nullptr)
        return;
    // The allocation begins one padded row earlier, so m_PaddedWidth must still be the value it
    // was made with.
    VEXEL_FREE(GetMemoryLabel(), m_ImageBuffer - m_PaddedWidth);
    m_ImageBuffer = nullptr;
}

void BaseVideoTexture::SetReadable(bool readable)
{
    // Only the flag changes; a buffer is made or dropped at the next InitVideoMemory.
    if (CanSetReadable(readable))
        m_IsReadable = readable;
}

const dynamic_array<BaseVideoTexture*>& BaseVideoTexture::All()
{
    return VideoTextures();
}

void BaseVideoTexture::UpdateAll()
{
    // Update must not create or destroy video textures, as that would change the list during the
    // walk.
    for (BaseVideoTexture* texture : VideoTextures())
    {
        // Cleared for paused textures too, so they don't go on reporting an old frame as new.
        texture->m_DidUpdateThisFrame = false;
        if (texture->IsPlaying())
            texture->Update();
    }
}

void BaseVideoTexture::PauseAll()
{
    for (BaseVideoTexture* texture : VideoTextures())
        texture->Pause();
}

void BaseVideoTexture::StopAll()
{
    for (BaseVideoTexture* texture : VideoTextures())
    {
        texture->Stop();
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
}
