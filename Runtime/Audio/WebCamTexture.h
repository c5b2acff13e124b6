#pragma once

// The camera texture (class ID 158): a video texture fed by one of the device's cameras
// through its capture controller (CaptureController.h). Readable textures copy each frame
// bottom-up into the padded BGRA buffer; non-readable ones hand it to the device through the
// upload cache. The cameras are listed with unique names and their facing. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Audio/BaseVideoTexture.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Platform/VideoCapture.h"

class CaptureController;

// What a video texture fed by a camera asks of it.
class BaseWebCamTexture : public BaseVideoTexture
{
public:
    using Super = BaseVideoTexture;
    explicit BaseWebCamTexture(MemoryLabel label) : BaseVideoTexture(label) {}

    virtual bool IsCaptureCreated() const = 0;

    int32_t GetRequestedWidth() const { return m_RequestedWidth; }
    int32_t GetRequestedHeight() const { return m_RequestedHeight; }
    float GetRequestedFPS() const { return m_RequestedFPS; }
    const core::string& GetDeviceName() const { return m_DeviceName; }
    void SetRequestedWidth(int32_t width) { m_RequestedWidth = width; }
    void SetRequestedHeight(int32_t height) { m_RequestedHeight = height; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }
    // A running capture keeps its camera until it is stopped and played again.
    void SetDeviceName(const core::string& name) { m_DeviceName = name; }

protected:
    int32_t m_RequestedWidth = 0;
    int32_t m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    // Empty: the first camera.
    core::string m_DeviceName;
};

// A camera as scripts see it: bit 0 of the flags marks a front-facing one.
struct WebCamDeviceRecord
{
    core::string name;
    int32_t flags = 0;
};

class WebCamTexture : public BaseWebCamTexture
{
public:
    using Super = BaseWebCamTexture;
    static constexpr int32_t kClassID = ClassID::WebCamTexture;
    static constexpr int32_t kFrontFacingFlag = 1;

    explicit WebCamTexture(MemoryLabel label);
    ~WebCamTexture() override;

    int32_t GetClassID() const override { return kClassID; }
    void Update() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    int32_t GetVideoRotationAngle() const override;
    bool IsVideoVerticallyMirrored() const override;
    TextureFormat GetBufferTextureFormat() const override { return kTexFormatBGRA32; }
    bool CanSetReadable(bool readable) const override;
    bool IsCaptureCreated() const override { return m_IsCaptureCreated; }

    // The cameras in the platform's order, with unique names; none (after an error) without
    // a capture back-end.
    static std::vector<WebCamDeviceRecord> EnumerateDevices();
    // The index of the named camera (empty: the first), or -1 after an error.
    static int32_t FindDeviceIndex(const core::string& name);
    // The device name, else the first camera's, else "no camera available.".
    core::string GetDeviceNameOrDefault() const;
    // Appends " 1", " 2" ... while a listed camera has the name.
    static core::string MakeUniqueDeviceName(const core::string& name,
                                             const std::vector<WebCamDeviceRecord>& listed);
    // A frame into a buffer of its size, rows bottom-up: the frame's last row becomes row 0.
    // Rows are width x 4 bytes apart, or (width + 1) x 4 when the width is no power of two and
    // the device lacks non-power-of-two textures (the padded buffer's rows).
    static void CopyPixelBuffer(const CaptureFrame& frame, uint32_t* destination);
    // Returns once the frames the camera delivered so far have been taken (tests, which push
    // frames themselves).
    void WaitForDeliveredFrames();

private:
    void CreateCapture();
    // Stops the camera, drains its queue and lets the controller go.
    void ReleaseController();

    bool m_IsCaptureCreated = false;
    std::unique_ptr<CaptureController> m_Controller;
};
