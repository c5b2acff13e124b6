#pragma once

// The device's cameras as the camera textures reach them: a back-end lists the cameras and
// opens one; an opened camera is configured (frame rate, capture size) and then started and
// stopped, handing its frames to a sink on a thread of its own. The player installs the
// Video4Linux back-end; tests install a fake one; with none installed the device has no
// capture at all. The upload-cache switch says whether frames may go to the device without
// a CPU copy (non-readable camera textures). Back-end and switch: main thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One frame: rows of 32-bit BGRA pixels, top row first, each row `rowBytes` apart (at least
// width x 4). Shared, read-only once delivered.
struct CaptureFrame
{
    int32_t width = 0;
    int32_t height = 0;
    size_t rowBytes = 0;
    std::vector<uint8_t> pixels;

    const uint8_t* Row(int32_t y) const { return pixels.data() + static_cast<size_t>(y) * rowBytes; }
};
using CaptureFramePtr = std::shared_ptr<const CaptureFrame>;

struct CaptureDeviceInfo
{
    std::string name;
    bool frontFacing = false;
};

// A rate range of a camera's active format, in frames per second.
struct CaptureFrameRateRange
{
    double minRate = 0.0;
    double maxRate = 0.0;
    bool operator==(const CaptureFrameRateRange&) const = default;
};

// Where a started camera's frames go; called on the camera's own thread, one frame at a time.
class CaptureFrameSink
{
public:
    virtual void OnCaptureFrame(const CaptureFramePtr& frame) = 0;

protected:
    ~CaptureFrameSink() = default;
};

// One opened camera. Main thread.
class CaptureDevice
{
public:
    virtual ~CaptureDevice() = default;
    virtual bool IsFrontFacing() const = 0;
    // Rate settings are made between a successful lock and the unlock.
    virtual bool LockForConfiguration() = 0;
    virtual void UnlockForConfiguration() = 0;
    // Whether the active format's rate ranges can be chosen; else only a frame interval.
    virtual bool SupportsActiveFrameRates() const = 0;
    virtual std::vector<CaptureFrameRateRange> GetFrameRateRanges() const = 0;
    virtual void SetActiveFrameRateRange(const CaptureFrameRateRange& range) = 0;
    // The shortest time between frames; 0: as fast as the camera goes.
    virtual void SetMinimumFrameInterval(double seconds) = 0;
    // Whether the camera can capture frames of this size, and choosing it.
    virtual bool CanUseCaptureSize(int32_t width, int32_t height) const = 0;
    virtual void SetCaptureSize(int32_t width, int32_t height) = 0;
    // Frames flow to the sink from Start until Stop returns; no sink call is running after.
    virtual void Start(CaptureFrameSink& sink) = 0;
    virtual void Stop() = 0;
};

class VideoCaptureBackend
{
public:
    virtual ~VideoCaptureBackend() = default;
    // The cameras in the platform's order.
    virtual std::vector<CaptureDeviceInfo> ListDevices() = 0;
    // Null when the camera cannot be opened.
    virtual std::unique_ptr<CaptureDevice> OpenDevice(int32_t index) = 0;
};

// The caller keeps the back-end alive while it is installed; null removes it.
void SetVideoCaptureBackend(VideoCaptureBackend* backend);
VideoCaptureBackend* GetVideoCaptureBackend();

// On unless switched off.
bool IsVideoUploadCacheSupported();
void SetVideoUploadCacheSupported(bool supported);
