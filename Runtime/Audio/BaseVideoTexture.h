#pragma once

// The texture whose pixels come from a live video source (the camera's, WebCamTexture.h):
// a CPU copy of the current frame padded for bilinear sampling, the device texture made and
// updated from it, and the process-wide list of every live video texture, which the audio
// module's IAudio updates once per frame, pauses at a level load and stops at shutdown.
// Not registered itself; its concrete kinds are. Main thread (the buffer's rows are also
// written by a subclass's capture thread, under the subclass's lock).

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"
#include "Runtime/Graphics/Textures/Texture.h"

class BaseVideoTexture : public Texture
{
public:
    using Super = Texture;

    explicit BaseVideoTexture(MemoryLabel label);
    ~BaseVideoTexture() override;

    int32_t GetExtraMemoryBytes() const override;
    int32_t GetDimension() const override;
    bool ExtractImage(ImageReference& destination, int32_t imageIndex) override;
    int32_t GetDataWidth() const override { return m_VideoWidth; }
    int32_t GetDataHeight() const override { return m_VideoHeight; }
    bool HasMipMap() const override { return false; }
    int32_t CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // Fetches and uploads a new frame; once per frame while playing.
    virtual void Update() = 0;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual int32_t GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    virtual TextureFormat GetBufferTextureFormat() const { return kTexFormatARGB32; }
    // Whether the readable flag may become `readable`: only true here.
    virtual bool CanSetReadable(bool readable) const { return readable; }

    // Sizes the texture for frames of this size, makes the padded buffer (readable textures)
    // and the device texture. A buffer whose size overflows is refused with an error and
    // leaves the texture without buffer and device texture.
    void InitVideoMemory(int32_t width, int32_t height);
    // The whole device texture: the buffer itself when it has the texture's size, else the
    // opaque-black fill and, with uploadNow, the buffer as a sub-image.
    void CreateGfxTexture(bool uploadNow);
    // Repeats the edge row and column into the padding and uploads the buffer's rectangle.
    void UploadTextureData();
    void FreeVideoMemory();
    void SetReadable(bool readable);

    bool IsReadable() const { return m_IsReadable; }
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }
    void SetDidUpdateThisFrame(bool updated) { m_DidUpdateThisFrame = updated; }
    // The image's first row (one spare row lies before it), or null.
    uint32_t* GetImageBuffer() const { return m_ImageBuffer; }
    int32_t GetTextureWidth() const { return m_TextureWidth; }
    int32_t GetTextureHeight() const { return m_TextureHeight; }
    int32_t GetPaddedWidth() const { return m_PaddedWidth; }
    int32_t GetPaddedHeight() const { return m_PaddedHeight; }

    // The live video textures, in creation order.
    static const dynamic_array<BaseVideoTexture*>& All();
    // The list-wide operations behind IAudio.
    static void UpdateAll();
    static void PauseAll();
    static void StopAll();

private:
    // The opaque black of the buffer format.
    uint32_t FillPixel() const;
    void UploadWholeTexture(const uint8_t* pixels);

    // The image's first row; the allocation starts one row before it.
    uint32_t* m_ImageBuffer = nullptr;
    int32_t m_VideoWidth = 16;
    int32_t m_VideoHeight = 16;
    int32_t m_TextureWidth = 16;
    int32_t m_TextureHeight = 16;
    int32_t m_PaddedWidth = 0;
    int32_t m_PaddedHeight = 0;
    bool m_IsPlaying = false;
    bool m_DidUpdateThisFrame = false;
    bool m_IsReadable = true;
};
