#pragma once

// The capture side of one camera texture: it opens the camera through the platform's
// back-end (Runtime/Platform/VideoCapture.h), chooses its frame rate and capture size,
// receives its frames and keeps the latest one for the texture. A readable texture's frames
// are copied into the texture's buffer on the serial queue "cameraQueue"; a non-readable
// texture's reach the main thread (CallOnMainThread) and go to the device through the upload
// cache: the controller's own device texture, whose API name the texture's ID is mapped to.
//
// Threads: configuration, the texture calls and Stop on the main thread; frames on the
// delivery queue. m_Mutex guards the buffer, the frame sizes, the updated flag and the row
// copy; the texture holds it (Lock) while it takes a frame. Stop ends the camera, then runs
// and ends the queue, so no copy runs once it returns.

#include <cstdint>
#include <memory>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/SerialQueue.h"
#include "Runtime/GfxDevice/TextureID.h"
#include "Runtime/Platform/VideoCapture.h"

class CaptureController final : public CaptureFrameSink
{
public:
    CaptureController() = default;
    ~CaptureController();
    CaptureController(const CaptureController&) = delete;
    CaptureController& operator=(const CaptureController&) = delete;

    // Opens camera `deviceIndex` of the back-end and configures it; false when it cannot be
    // opened (or there is no back-end).
    bool InitCapture(int32_t deviceIndex, int32_t width, int32_t height, int32_t fps, bool readable);
    void Start();
    void Pause();
    void Stop();
    bool IsFrontFacing() const { return m_IsFrontFacing; }
    // Returns once the frames delivered so far have been taken (readable textures' queue).
    void WaitForDelivery();

    // The texture's side, under Lock.
    Mutex& Lock() { return m_Mutex; }
    bool IsUpdated() const { return m_IsUpdated; }
    void ClearUpdated() { m_IsUpdated = false; }
    int32_t GetFrameWidth() const { return m_Width; }
    int32_t GetFrameHeight() const { return m_Height; }
    // Neither an upload cache nor a buffer yet.
    bool NeedInitTexture() const { return !m_HasUploadCache && m_ImageBuffer == nullptr; }
    // A buffer (readable texture) of frames of the given size, into which the latest frame of
    // that size is copied at once; null makes the upload cache (non-readable texture).
    void InitTexture(uint32_t* buffer, int32_t width, int32_t height);
    // With the upload cache: the latest frame to the controller's device texture and the
    // texture's ID mapped to it.
    void UpdateTexture(TextureID textureID);
    // The upload cache's texture shows the frame's first row at its bottom.
    bool HasCacheTexture() const { return m_CacheTextureID != 0; }

    void OnCaptureFrame(const CaptureFramePtr& frame) override;

private:
    struct MainThreadDelivery;
    static void DeliverOnMainThread(void* delivery);
    // On the delivery thread.
    void TakeFrame(const CaptureFramePtr& frame);
    void ReleaseUploadCache();
    void ChooseFrameRate(int32_t fps);
    void ChooseCaptureSize(int32_t width);

    std::unique_ptr<CaptureDevice> m_Device;
    std::unique_ptr<SerialQueue> m_Queue;
    // Main thread: a queued main-thread delivery finds the controller through it, or null.
    std::shared_ptr<CaptureController*> m_MainThreadTarget;
    bool m_IsFrontFacing = false;

    Mutex m_Mutex;
    // Guarded by m_Mutex.
    uint32_t* m_ImageBuffer = nullptr;
    int32_t m_BufferWidth = 0;
    int32_t m_BufferHeight = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    bool m_IsUpdated = false;
    CaptureFramePtr m_LatestFrame;

    // The upload cache. Main thread.
    bool m_HasUploadCache = false;
    TextureID m_CacheTextureID = 0;
    TextureID m_MappedTextureID = 0;
    dynamic_array<uint8_t> m_PackedRows{kMemWebCam};
};
