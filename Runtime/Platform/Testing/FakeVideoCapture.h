#pragma once

// A camera back-end for tests and benchmarks: the cameras a test describes (names, facing,
// rate ranges, sizes they refuse, whether they open), a record of what the engine set on the
// camera it opened, and frames of a test pattern pushed by the test on the thread it chooses,
// of any size and row pitch. Install it with ScopedFakeVideoCapture.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Platform/VideoCapture.h"

struct FakeCamera
{
    static FakeCamera Named(std::string name, bool frontFacing = false)
    {
        FakeCamera camera;
        camera.name = std::move(name);
        camera.frontFacing = frontFacing;
        return camera;
    }

    std::string name;
    bool frontFacing = false;
    bool opens = true;
    bool supportsActiveFrameRates = true;
    std::vector<CaptureFrameRateRange> frameRates{{2.0, 30.0}};
    // Capture sizes the camera cannot use.
    std::vector<std::pair<int32_t, int32_t>> refusedSizes;
};

// What the engine did with the last opened camera.
struct FakeCameraRecord
{
    int32_t index = -1;
    std::vector<CaptureFrameRateRange> activeRanges;
    double minimumInterval = -1.0;
    std::pair<int32_t, int32_t> captureSize{0, 0};
    int32_t starts = 0;
    int32_t stops = 0;
    bool open = false;
};

class FakeCaptureBackend final : public VideoCaptureBackend
{
public:
    std::vector<CaptureDeviceInfo> ListDevices() override;
    std::unique_ptr<CaptureDevice> OpenDevice(int32_t index) override;

    // Any thread: a pattern frame to the running camera's sink; false when none runs.
    bool PushFrame(int32_t width, int32_t height, size_t rowBytes = 0);
    bool PushFrame(const CaptureFramePtr& frame);
    bool IsRunning();
    FakeCameraRecord Record();

    std::vector<FakeCamera> cameras;

private:
    friend class FakeCaptureDevice;
    Mutex m_Mutex;
    // Guarded by m_Mutex: the open camera's record and its sink while it runs.
    FakeCameraRecord m_Record;
    CaptureFrameSink* m_RunningSink = nullptr;
};

// The pattern: pixel (x, y) of the source's rows, top first, is B = x, G = y, R = x + y (each
// modulo 256), A = 255; the bytes of a row past width x 4 are 0xEE.
CaptureFramePtr PatternFrame(int32_t width, int32_t height, size_t rowBytes = 0);
// The pattern's BGRA bytes of one pixel.
uint32_t PatternPixel(int32_t x, int32_t y);

// Installs a fake back-end for the scope and restores the one before.
class ScopedFakeVideoCapture
{
public:
    ScopedFakeVideoCapture();
    ~ScopedFakeVideoCapture();
    ScopedFakeVideoCapture(const ScopedFakeVideoCapture&) = delete;
    ScopedFakeVideoCapture& operator=(const ScopedFakeVideoCapture&) = delete;

    FakeCaptureBackend backend;

private:
    VideoCaptureBackend* m_Previous;
};
