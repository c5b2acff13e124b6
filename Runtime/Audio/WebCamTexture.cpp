/*
 * Shows a camera's frames as a video texture by way of a CaptureController that exists from a
 * successful Play until Stop or destruction. Play finds the device by name and creates the
 * controller, or restarts the one a pause has left. Frames reach the controller apart from Update,
 * which takes the newest under the controller's lock, resizes the texture if needed and uploads
 * it. Because the controller keeps a pointer to the image buffer, it must be stopped before that
 * buffer is freed.
 */
#include "Runtime/Audio/WebCamTexture.h"

#include <cstring>

#include "Runtime/Audio/CaptureController.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Platform/VideoCapture.h"

namespace
{
constexpr const char* kNoCamera = "no camera available.";
} // namespace

WebCamTexture::WebCamTexture(MemoryLabel label) : BaseWebCamTexture(label) {}

WebCamTexture::~WebCamTexture()
{
    // Stops delivery while the texture's members still exist, so no frame arrives at a
    // half-destroyed object.
    ReleaseController();
}

std::vector<WebCamDeviceRecord> WebCamTexture::EnumerateDevices()
{
    std::vector<WebCamDeviceRecord> devices;
    VideoCaptureBackend* backend = GetVideoCaptureBackend();
    if (backend == nullptr)
    {
        ErrorString(
            "Video Capture is not available on this device. Make sure you are running iOS 4.0 or newer");
        return devices;
    }
    // The back-end's order is kept and no device is skipped, because a position in this list is
    // the index later passed to InitCapture.
    for (const CaptureDeviceInfo& device : backend->ListDevices())
    {
        WebCamDeviceRecord record;
        record.name = MakeUniqueDeviceName(core::string(device.name.c_str()), devices);
        record.flags = device.frontFacing ? kFrontFacingFlag : 0;
        devices.push_back(record);
    }
    return devices;
}

core::string WebCamTexture::MakeUniqueDeviceName(const core::string& name,
                                                 const std::vector<WebCamDeviceRecord>& listed)
{
    const auto taken = [&listed](const core::string& candidate)
    {
        for (const WebCamDeviceRecord& record : listed)
            if (record.name == candidate)
                return true;
        return false;
    };
    core::string unique = name;
    // Numbers pile up on the extended name instead of replacing each other. Every pass makes the
    // name longer, so it must at some point differ from the finite list and the loop ends.
    for (int attempt = 1; taken(unique); ++attempt)
        unique += Format(" %d", attempt).c_str();
    return unique;
}

int32_t WebCamTexture::FindDeviceIndex(const core::string& name)
{
    const std::vector<WebCamDeviceRecord> devices = EnumerateDevices();
    // An empty name means the first device. With no back-end, EnumerateDevices logs its own error
    // before the one here.
    if (name.empty())
    {
        if (!devices.empty())
            return 0;
        ErrorString(
            "No available webcams are found. Either there is no webcam connected, or they are all in use by "
            "other applications (like Skype).");
        return -1;
    }
    for (size_t index = 0; index < devices.size(); ++index)
        if (devices[index].name == name)
            return static_cast<int32_t>(index);
    ErrorString(Format("Cannot find webcam device %s.", name.c_str()).c_str());
    return -1;
}

core::string WebCamTexture::GetDeviceNameOrDefault() const
{
    if (!m_DeviceName.empty())
        return m_DeviceName;
    const std::vector<WebCamDeviceRecord> devices = EnumerateDevices();
    // The placeholder is for display and matches no device unless a camera happens to carry that
    // name.
    return devices.empty() ? core::string(kNoCamera) : devices.front().name;
}

void WebCamTexture::CopyPixelBuffer(const CaptureFrame& frame, uint32_t* destination)
{
    // Has to agree with the padded width that InitVideoMemory gives the buffer, or the rows would
    // shear. Height padding plays no part, as it adds a row after the picture and leaves the row
    // distance alone.
    const bool padded =
        !IsPowerOfTwo(static_cast<uint32_t>(frame.width)) && GetGraphicsCaps().npotSupport == 0;
    const size_t rowPixels = size_t(frame.width) + (padded ? 1 : 0);
    const size_t rowBytes = size_t(frame.width) * 4;
    // Flips the picture vertically and copies width x 4 bytes a row, skipping any extra pitch in
    // the source. The padding column is left for UploadTextureData.
    for (int32_t y = 0; y < frame.height; ++y)
        std::memcpy(destination + rowPixels * size_t(y), frame.Row(frame.height - 1 - y), rowBytes);
}

void WebCamTexture::WaitForDeliveredFrames()
{
    if (m_Controller != nullptr)
        m_Controller->WaitForDelivery();
}

void WebCamTexture::CreateCapture()
{
    const int32_t index = FindDeviceIndex(m_DeviceName);
    // No controller is made, so a later Play searches again.
    if (index == -1)
        return;
    m_Controller = std::make_unique<CaptureController>();
    // The readable state is handed over once, at creation, and the frame rate loses its fraction:
    // 29.97 becomes 29.
    m_IsCaptureCreated = m_Controller->InitCapture(index, m_RequestedWidth, m_RequestedHeight,
                                                   static_cast<int32_t>(m_RequestedFPS), IsReadable());
    // Stop releases the controller that failed, so Play must test m_IsCaptureCreated before using
    // the pointer.
    if (!m_IsCaptureCreated)
        Stop();
}

void WebCamTexture::Update()
{
    if (m_Controller == nullptr)
        return;
    CaptureController& controller = *m_Controller;
    // Held to the end of the method, so a delivery cannot change the frame's size or the buffer
    // between the checks, the copy and the upload.
    Mutex::AutoLock lock(controller.Lock());
    if (!controller.IsUpdated())
        return;
    const int32_t width = controller.GetFrameWidth();
    const int32_t height = controller.GetFrameHeight();
    // A frame of a new size resizes the texture before anything is copied into it.
    if (controller.NeedInitTexture() || width != GetDataWidth() || height != GetDataHeight())
    {
        InitVideoMemory(width, height);
        // InitVideoMemory may have replaced the buffer, so the controller needs the new pointer
        // before UpdateTexture uses it.
        controller.InitTexture(GetImageBuffer(), width, height);
    }
    // Runs before UploadTextureData, which pads and sends what the buffer holds by then.
    controller.UpdateTexture(GetTextureID());
    UploadTextureData();
    // Cleared under the same lock, so a frame delivered afterwards sets the mark again and is not
    // lost.
    controller.ClearUpdated();
}

void WebCamTexture::Play()
{
    if (m_Controller != nullptr)
        m_Controller->Start();
    else
    {
        CreateCapture();
        if (m_IsCaptureCreated)
            m_Controller->Start();
    }
    // Reached even if no capture could be created, so IsPlaying does not prove that a camera is
    // running.
    BaseVideoTexture::Play();
}

void WebCamTexture::Pause()
{
    if (m_Controller != nullptr)
        m_Controller->Pause();
    BaseVideoTexture::Pause();
}

void WebCamTexture::Stop()
{
    if (m_Controller != nullptr)
    {
        // Comes before FreeVideoMemory because the controller still holds the buffer's address.
        ReleaseController();
        m_IsCaptureCreated = false;
        FreeVideoMemory();
    }
    BaseVideoTexture::Stop();
}

void WebCamTexture::ReleaseController()
{
    if (m_Controller == nullptr)
        return;
    m_Controller->Stop();
    m_Controller.reset();
}

int32_t WebCamTexture::GetVideoRotationAngle() const
{
    const ScreenManager* screen = GetScreenManager();
    // Without a controller the camera counts as the back one.
    const bool front = m_Controller != nullptr && m_Controller->IsFrontFacing();
    // A missing screen manager counts as orientation 0, which falls to the default and gives no
    // rotation.
    switch (screen != nullptr ? screen->GetScreenOrientation() : 0)
    {
    case 1:
        return 90;
    case 2:
        return 270;
    case 3:
        return front ? 180 : 0;
    case 4:
        return front ? 0 : 180;
    default:
        return 0;
    }
}

bool WebCamTexture::IsVideoVerticallyMirrored() const
{
    return m_Controller != nullptr && m_Controller->HasCacheTexture();
}

bool WebCamTexture::CanSetReadable(bool readable) const
{
    if (IsPlaying())
    {
        ErrorStringObject("Can't change readable state while already playing.", GetInstanceID());
        return false;
    }
    // Becoming readable needs no upload cache, so it is allowed before that check.
    if (readable)
        return true;
    if (!IsVideoUploadCacheSupported())
    {
        WarningStringObject("Can't change readable state because CVOpenGLESTextureCache is not supported.",
                            GetInstanceID());
        return false;
    }
    return true;
}
