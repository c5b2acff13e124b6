/*
 * Plays the part of camera hardware for code that captures video. Opening a camera starts a fresh
 * record, the device writes the engine's settings into it, and Start registers the sink that
 * pushed frames are handed to. The record and the sink live in the back-end under one mutex,
 * because frames may come from a different thread than the settings. Devices hold a reference to
 * the back-end, so it must outlive them.
 */
#include "Runtime/Platform/Testing/FakeVideoCapture.h"

#include <algorithm>
#include <cstring>

class FakeCaptureDevice final : public CaptureDevice
{
public:
    FakeCaptureDevice(FakeCaptureBackend& backend, FakeCamera camera)
        : m_Backend(backend), m_Camera(std::move(camera))
    {
    }
    ~FakeCaptureDevice() override
    {
        // Stop takes the mutex itself, so it runs before the lock below. Destroying a running
        // device thus counts as a stop.
        FakeCaptureDevice::Stop();
        Mutex::AutoLock lock(m_Backend.m_Mutex);
        m_Backend.m_Record.open = false;
    }

    bool IsFrontFacing() const override { return m_Camera.frontFacing; }
    bool LockForConfiguration() override { return true; }
    void UnlockForConfiguration() override {}
    bool SupportsActiveFrameRates() const override { return m_Camera.supportsActiveFrameRates; }
    std::vector<CaptureFrameRateRange> GetFrameRateRanges() const override { return m_Camera.frameRates; }
    void SetActiveFrameRateRange(const CaptureFrameRateRange& range) override
    {
        Mutex::AutoLock lock(m_Backend.m_Mutex);
        // Ranges are appended, so a test sees each one set and in which order; the interval and
        // the size keep only the last value.
        m_Backend.m_Record.activeRanges.push_back(range);
    }
    void SetMinimumFrameInterval(double seconds) override
    {
        Mutex::AutoLock lock(m_Backend.m_Mutex);
        m_Backend.m_Record.minimumInterval = seconds;
    }
    bool CanUseCaptureSize(int32_t width, int32_t height) const override
    {
        const auto& refused = m_Camera.refusedSizes;
        return std::find(refused.begin(), refused.end(), std::make_pair(width, height)) == refused.end();
    }
    void SetCaptureSize(int32_t width, int32_t height) override
    {
        Mutex::AutoLock lock(m_Backend.m_Mutex);
        m_Backend.m_Record.captureSize = {width, height};
    }
    void Start(CaptureFrameSink& sink) override
    {
        Mutex::AutoLock lock(m_Backend.m_Mutex);
        m_Backend.m_RunningSink = &sink;
        ++m_Backend.m_Record.starts;
    }
    void Stop() override
    {
        Mutex::AutoLock lock(m_Backend.m_Mutex);
        // Only stopping a running camera is counted: Start, Stop and then destruction give one
        // stop, not two.
        if (m_Backend.m_RunningSink == nullptr)
            return;
        m_Backend.m_RunningSink = nullptr;
        ++m_Backend.m_Record.stops;
    }

private:
    FakeCaptureBackend& m_Backend;
    const FakeCamera m_Camera;
};

std::vector<CaptureDeviceInfo> FakeCaptureBackend::ListDevices()
{
    std::vector<CaptureDeviceInfo> devices;
    for (const FakeCamera& camera : cameras)
        devices.push_back({camera.name, camera.frontFacing});
    return devices;
}

std::unique_ptr<CaptureDevice> FakeCaptureBackend::OpenDevice(int32_t index)
{
    // The range is checked before the list is indexed. A refused open leaves the previous camera's
    // record as it was.
    if (index < 0 || size_t(index) >= cameras.size() || !cameras[size_t(index)].opens)
        return nullptr;
    Mutex::AutoLock lock(m_Mutex);
    m_Record = FakeCameraRecord{};
    m_Record.index = index;
    m_Record.open = true;
    // The device gets its own copy of the description, so later edits to the list do not reach an
    // open camera.
    return std::make_unique<FakeCaptureDevice>(*this, cameras[size_t(index)]);
}

bool FakeCaptureBackend::PushFrame(int32_t width, int32_t height, size_t rowBytes)
{
    return PushFrame(PatternFrame(width, height, rowBytes));
}

// The sink is called under the lock, so a Stop returns only after the call ends.
bool FakeCaptureBackend::PushFrame(const CaptureFramePtr& frame)
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_RunningSink == nullptr)
        return false;
    m_RunningSink->OnCaptureFrame(frame);
    return true;
}

bool FakeCaptureBackend::IsRunning()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_RunningSink != nullptr;
}

FakeCameraRecord FakeCaptureBackend::Record()
{
    Mutex::AutoLock lock(m_Mutex);
    // Copied under the lock, so the caller's record does not change afterwards.
    return m_Record;
}

uint32_t PatternPixel(int32_t x, int32_t y)
{
    // Pixel (300, 2) has B = 300 - 256 = 44, G = 2 and R = 302 - 256 = 46, which makes 0xFF2E022C.
    const uint32_t b = uint32_t(x) & 0xFF, g = uint32_t(y) & 0xFF, r = uint32_t(x + y) & 0xFF;
    return b | (g << 8) | (r << 16) | 0xFF000000u;
}

CaptureFramePtr PatternFrame(int32_t width, int32_t height, size_t rowBytes)
{
    auto frame = std::make_shared<CaptureFrame>();
    frame->width = width;
    frame->height = height;
    // A pitch too small for the pixels is raised: width 3 with the default 0 gives 12 bytes, while
    // 16 leaves 4 bytes of padding per row.
    frame->rowBytes = std::max(rowBytes, size_t(width) * 4);
    frame->pixels.assign(frame->rowBytes * size_t(height), 0xEE);
    for (int32_t y = 0; y < height; ++y)
    {
        uint8_t* row = frame->pixels.data() + size_t(y) * frame->rowBytes;
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t pixel = PatternPixel(x, y);
            // On a little-endian machine the bytes land in the order B, G, R, A.
            std::memcpy(row + size_t(x) * 4, &pixel, 4);
        }
    }
    return frame;
}

ScopedFakeVideoCapture::ScopedFakeVideoCapture() : m_Previous(GetVideoCaptureBackend())
{
    SetVideoCaptureBackend(&backend);
}

ScopedFakeVideoCapture::~ScopedFakeVideoCapture()
{
    // Restored while the member back-end still exists. Nested scopes have to end in reverse order
    // to restore the right one.
    SetVideoCaptureBackend(m_Previous);
}
