/*
 * Takes a camera's frames from the delivery side to one texture. InitCapture opens and configures
 * the device and sets up one of two routes: a serial queue for a readable texture, or a shared
 * pointer cell for deliveries on the main thread. OnCaptureFrame checks each frame and sends it
 * down that route to TakeFrame, which stores it under m_Mutex. InitTexture then gives a buffer for
 * the copies or turns on the upload cache, and UpdateTexture uploads the stored frame through that
 * cache. Stop takes this apart in a fixed order, and the destructor relies on it.
 */
#include "Runtime/Audio/CaptureController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/MainThreadCalls.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"

namespace
{
struct CapturePreset
{
    int32_t width;
    int32_t height;
};

// Chosen by width alone; a camera that cannot use a nearer size keeps the earlier one.
constexpr CapturePreset kCapturePresets[] = {{192, 144}, {480, 360}, {640, 480}, {1280, 720}, {1920, 1080}};

// A frame whose sizes do not hold together is never read.
bool IsWholeFrame(const CaptureFrame& frame)
{
    if (frame.width < 1 || frame.height < 1 || frame.rowBytes < size_t(frame.width) * 4)
        return false;
    // The last row needs its pixels but not its padding. A 640x480 frame with 2688 bytes a row
    // needs 2688 * 479 + 2560 = 1290112 bytes, less than 2688 * 480.
    const uint64_t needed = uint64_t(frame.rowBytes) * uint64_t(frame.height - 1) + uint64_t(frame.width) * 4;
    return needed <= frame.pixels.size();
}
} // namespace

// What one main-thread call carries. It shares the pointer cell, not the controller, so the cell
// can still be read after the controller is destroyed.
struct CaptureController::MainThreadDelivery
{
    std::shared_ptr<CaptureController*> target;
    CaptureFramePtr frame;
};

CaptureController::~CaptureController()
{
    Stop();
}

bool CaptureController::InitCapture(int32_t deviceIndex, int32_t width, int32_t, int32_t fps, bool readable)
{
    {
        Mutex::AutoLock lock(m_Mutex);
        m_ImageBuffer = nullptr;
        m_Width = m_Height = 0;
        m_LatestFrame.reset();
    }
    ReleaseUploadCache();
    VideoCaptureBackend* backend = GetVideoCaptureBackend();
    m_Device = backend != nullptr ? backend->OpenDevice(deviceIndex) : nullptr;
    if (m_Device == nullptr)
        return false;
    m_IsFrontFacing = m_Device->IsFrontFacing();
    // A failed configuration lock skips the frame rate and nothing else: the capture size is still
    // chosen and the call still succeeds.
    if (m_Device->LockForConfiguration())
    {
        ChooseFrameRate(fps);
        m_Device->UnlockForConfiguration();
    }
    if (readable)
        m_Queue = std::make_unique<SerialQueue>("cameraQueue");
    else
        m_MainThreadTarget = std::make_shared<CaptureController*>(this);
    ChooseCaptureSize(width);
    return true;
}

void CaptureController::ChooseFrameRate(int32_t fps)
{
    if (!m_Device->SupportsActiveFrameRates())
    {
        m_Device->SetMinimumFrameInterval(fps > 0 ? 1.0 / fps : 0.0);
        return;
    }
    // Every range strictly nearer than all before it is set: the last one set wins.
    double nearest = std::numeric_limits<double>::infinity();
    for (const CaptureFrameRateRange& range : m_Device->GetFrameRateRanges())
    {
        // The distance is 0 when fps lies inside the range. For fps 30 and the ranges 1-15, 1-30
        // and 1-60 the distances are 15, 0 and 0, so 1-30 stays set.
        const double distance = std::fabs(fps - std::clamp<double>(fps, range.minRate, range.maxRate));
        if (distance < nearest)
        {
            nearest = distance;
            m_Device->SetActiveFrameRateRange(range);
        }
    }
}

void CaptureController::ChooseCaptureSize(int32_t width)
{
    const CapturePreset* taken = nullptr;
    for (const CapturePreset& preset : kCapturePresets)
    {
        // The first usable preset is taken at any distance, and a later one must be strictly
        // nearer. Width 1000 ends at 1280x720 (280 away, against 360 for 640); width 960 is 320
        // from both and keeps 640x480. The 64-bit difference cannot overflow for any int32_t
        // width.
        const bool nearer = taken == nullptr ||
                            std::abs(int64_t{width} - preset.width) < std::abs(int64_t{width} - taken->width);
        if (nearer && m_Device->CanUseCaptureSize(preset.width, preset.height))
            taken = &preset;
    }
    if (taken != nullptr)
        m_Device->SetCaptureSize(taken->width, taken->height);
}

void CaptureController::Start()
{
    if (m_Device != nullptr)
        m_Device->Start(*this);
}

void CaptureController::Pause()
{
    if (m_Device != nullptr)
        m_Device->Stop();
}

// May be called again, as the destructor does after an explicit Stop: each step accepts what is
// already released.
void CaptureController::Stop()
{
    // The camera first: after its Stop no frame is delivered. Then what the queue still holds
    // runs, and the queue ends; a main-thread delivery still queued finds no controller.
    if (m_Device != nullptr)
        m_Device->Stop();
    m_Device.reset();
    m_Queue.reset();
    // Queued deliveries hold their own share of the cell, so it must be nulled; dropping this
    // share alone would leave them a pointer to the controller.
    if (m_MainThreadTarget != nullptr)
        *m_MainThreadTarget = nullptr;
    m_MainThreadTarget.reset();
    ReleaseUploadCache();
    // Locked only after the queue has gone, because a TakeFrame still running there needs this
    // mutex to finish.
    Mutex::AutoLock lock(m_Mutex);
    m_ImageBuffer = nullptr;
    m_LatestFrame.reset();
}

void CaptureController::WaitForDelivery()
{
    if (m_Queue != nullptr)
        m_Queue->Drain();
}

void CaptureController::OnCaptureFrame(const CaptureFramePtr& frame)
{
    if (frame == nullptr || !IsWholeFrame(*frame))
    {
        ErrorString("A camera frame whose sizes do not match its bytes was dropped");
        return;
    }
    // The lambda holds its own CaptureFramePtr, so the frame outlives this call. With neither a
    // queue nor a target, the frame is dropped.
    if (m_Queue != nullptr)
        m_Queue->Post([this, frame] { TakeFrame(frame); });
    else if (m_MainThreadTarget != nullptr)
        CallOnMainThread(&CaptureController::DeliverOnMainThread,
                         new MainThreadDelivery{m_MainThreadTarget, frame});
}

void CaptureController::DeliverOnMainThread(void* argument)
{
    // Takes ownership first, so the delivery is freed even when the controller is gone.
    std::unique_ptr<MainThreadDelivery> delivery(static_cast<MainThreadDelivery*>(argument));
    if (CaptureController* controller = *delivery->target)
        controller->TakeFrame(delivery->frame);
}

void CaptureController::TakeFrame(const CaptureFramePtr& frame)
{
    Mutex::AutoLock lock(m_Mutex);
    m_LatestFrame = frame;
    // A frame of another size waits for the texture to be sized for it.
    if (m_ImageBuffer != nullptr && frame->width == m_BufferWidth && frame->height == m_BufferHeight)
        WebCamTexture::CopyPixelBuffer(*frame, m_ImageBuffer);
    // The size and the flag change even when nothing was copied; that is how the texture's side
    // learns of a new size and can call InitTexture for it.
    m_Width = frame->width;
    m_Height = frame->height;
    m_IsUpdated = true;
}

void CaptureController::InitTexture(uint32_t* buffer, int32_t width, int32_t height)
{
    Mutex::AutoLock lock(m_Mutex);
    // The buffer is borrowed: it must stay valid until InitTexture replaces it or InitCapture or
    // Stop clears it.
    m_ImageBuffer = buffer;
    m_BufferWidth = width;
    m_BufferHeight = height;
    if (buffer == nullptr)
    {
        m_HasUploadCache = true;
        return;
    }
    if (m_LatestFrame != nullptr && m_LatestFrame->width == width && m_LatestFrame->height == height)
        WebCamTexture::CopyPixelBuffer(*m_LatestFrame, buffer);
}

void CaptureController::UpdateTexture(TextureID textureID)
{
    GfxDevice* device = GetGfxDevice();
    if (!m_HasUploadCache || device == nullptr)
        return;
    CaptureFramePtr frame;
    {
        Mutex::AutoLock lock(m_Mutex);
        // Only the pointer is taken under the lock. It keeps the frame alive, so the upload below
        // does not hold up TakeFrame.
        frame = m_LatestFrame;
    }
    if (frame == nullptr)
        return;
    if (m_CacheTextureID == 0)
        m_CacheTextureID = device->CreateTextureID();
    // The device takes tight rows: a wider pitch is packed first.
    const size_t rowBytes = size_t(frame->width) * 4;
    const uint8_t* pixels = frame->pixels.data();
    if (frame->rowBytes != rowBytes)
    {
        m_PackedRows.resize_uninitialized(rowBytes * size_t(frame->height));
        for (int32_t y = 0; y < frame->height; ++y)
            std::memcpy(m_PackedRows.data() + size_t(y) * rowBytes, frame->Row(y), rowBytes);
        pixels = m_PackedRows.data();
    }
    device->UploadTexture2D(m_CacheTextureID, kTexDim2D, pixels, rowBytes * size_t(frame->height),
                            frame->width, frame->height, kTexFormatBGRA32, 1, 0, 0, 0, 0);
    const uint32_t name = device->GetNativeTextureID(m_CacheTextureID);
    // Once the ID is mapped, later calls end here, and the upload alone shows the new frame.
    if (device->GetNativeTextureID(textureID) == name)
        return;
    // The texture's own device texture gives way to the cache's.
    device->DeleteTexture(textureID);
    device->RegisterNativeTexture(textureID, name);
    m_MappedTextureID = textureID;
    device->SetTextureParams(textureID, kTexDim2D, 1, 1, 1, false, 0);
}

void CaptureController::ReleaseUploadCache()
{
    m_HasUploadCache = false;
    if (m_CacheTextureID == 0)
        return;
    if (GfxDevice* device = GetGfxDevice())
    {
        // The texture's ID stops naming the cache's device texture before that goes.
        TextureIDHashMap& names = GetTextureIDHashMap();
        // The entry is erased only while it still names the cache's texture; an ID that has since
        // been given another device texture keeps it.
        if (m_MappedTextureID != 0 && names.Get(m_MappedTextureID) == names.Get(m_CacheTextureID))
            names.Erase(m_MappedTextureID);
        device->DeleteTexture(m_CacheTextureID);
    }
    m_CacheTextureID = 0;
    m_MappedTextureID = 0;
}
