/*
 * Lists video nodes, opens one by its place in the last list and streams its frames from a thread.
 * The back-end keeps the node paths, so an index means something only after a listing. An opened
 * device owns its descriptor and remembers the format the driver last reported. Starting launches
 * a loop that polls, reads, widens and delivers to the sink; stopping raises an atomic flag and
 * waits for that loop to end. Format changes belong before the start, because the loop reads the
 * stored format without a lock.
 */
#include "Runtime/Platform/V4L2VideoCapture.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Platform/V4L2FrameConversion.h"

namespace
{
constexpr int kMaxDeviceNumber = 64;
// How often the capture thread looks at its quit request while no frame comes.
constexpr int kPollMilliseconds = 100;

// Repeats a request that a signal interrupted; any other failure returns negative with errno set.
int Control(int descriptor, unsigned long request, void* argument)
{
    int result;
    do
        result = v4l2_ioctl(descriptor, request, argument);
    while (result < 0 && errno == EINTR);
    return result;
}

// A capture device's name, or false when the node is no video capture device.
bool QueryCaptureDevice(int descriptor, std::string& name)
{
    v4l2_capability capability{};
    if (Control(descriptor, VIDIOC_QUERYCAP, &capability) < 0)
        return false;
    // One camera can own several nodes, and the plain capabilities cover them all. The device caps
    // describe just this node, so a metadata node of a camera is turned away here.
    const uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0 ? capability.device_caps
                                                                                : capability.capabilities;
    if ((caps & V4L2_CAP_VIDEO_CAPTURE) == 0)
        return false;
    const auto* card = reinterpret_cast<const char*>(capability.card);
    // The card field is a fixed array, so the length is bounded in case no terminator is found.
    name.assign(card, strnlen(card, sizeof(capability.card)));
    return true;
}

// Turns seconds per frame into frames per second: 1/30 gives 30, 1001/30000 gives about 29.97. A
// zero numerator gives 0 instead of a division by zero.
double RateOf(const v4l2_fract& interval)
{
    return interval.numerator != 0 ? double(interval.denominator) / double(interval.numerator) : 0.0;
}

class V4L2CaptureDevice final : public CaptureDevice
{
public:
    // Takes over the descriptor, which the destructor closes.
    explicit V4L2CaptureDevice(int descriptor) : m_Descriptor(descriptor) { ReadFormat(); }
    ~V4L2CaptureDevice() override
    {
        // The thread must end first, since it still polls and reads the descriptor closed next.
        V4L2CaptureDevice::Stop();
        v4l2_close(m_Descriptor);
    }

    bool IsFrontFacing() const override { return false; }
    // Nothing needs locking here, so the lock always succeeds and the unlock is empty.
    bool LockForConfiguration() override { return true; }
    void UnlockForConfiguration() override {}

    bool SupportsActiveFrameRates() const override
    {
        v4l2_streamparm parameters = StreamParameters();
        return Control(m_Descriptor, VIDIOC_G_PARM, &parameters) == 0 &&
               (parameters.parm.capture.capability & V4L2_CAP_TIMEPERFRAME) != 0;
    }

    std::vector<CaptureFrameRateRange> GetFrameRateRanges() const override
    {
        std::vector<CaptureFrameRateRange> ranges;
        v4l2_frmivalenum interval{};
        interval.pixel_format = m_Format.pixelformat;
        interval.width = m_Format.width;
        interval.height = m_Format.height;
        // The driver ends the list by failing the request for an index past its last entry.
        for (; Control(m_Descriptor, VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0; ++interval.index)
        {
            // A discrete entry is one rate, so both ends are equal. Otherwise the longest interval
            // is the slowest rate: 1/30 s to 1/5 s becomes 5 to 30.
            if (interval.type == V4L2_FRMIVAL_TYPE_DISCRETE)
                ranges.push_back({RateOf(interval.discrete), RateOf(interval.discrete)});
            else
                ranges.push_back({RateOf(interval.stepwise.max), RateOf(interval.stepwise.min)});
            // A stepwise or continuous range is described completely by its first entry.
            if (interval.type != V4L2_FRMIVAL_TYPE_DISCRETE)
                break;
        }
        return ranges;
    }

    void SetActiveFrameRateRange(const CaptureFrameRateRange& range) override
    {
        // Only the upper end is used: a range of 5 to 30 asks for an interval of 1/30 s.
        if (range.maxRate > 0.0)
            SetFrameInterval(1.0 / range.maxRate);
    }
    void SetMinimumFrameInterval(double seconds) override
    {
        // An infinite interval would pass the first test and end up as a denominator of 0.
        if (seconds > 0.0 && std::isfinite(seconds))
            SetFrameInterval(seconds);
    }

    bool CanUseCaptureSize(int32_t width, int32_t height) const override
    {
        v4l2_format format = BGRFormat(width, height);
        // Trying a format leaves the device's current one alone. The driver may adjust the size
        // and still report success, so the size it returned is compared too.
        return Control(m_Descriptor, VIDIOC_TRY_FMT, &format) == 0 &&
               int64_t{format.fmt.pix.width} == width && int64_t{format.fmt.pix.height} == height;
    }

    void SetCaptureSize(int32_t width, int32_t height) override
    {
        v4l2_format format = BGRFormat(width, height);
        // Keeps the driver's answer rather than the request, because size, pitch and image size
        // may differ from what was asked.
        if (Control(m_Descriptor, VIDIOC_S_FMT, &format) == 0)
            m_Format = format.fmt.pix;
    }

    void Start(CaptureFrameSink& sink) override
    {
        // A second start while running changes nothing; the first sink stays.
        if (m_Thread.IsRunning())
            return;
        // The camera's current format may be another one, and the conversion reads 24-bit BGR
        // only. The size is kept.
        if (m_Format.pixelformat != V4L2_PIX_FMT_BGR24)
            SetCaptureSize(int32_t(m_Format.width), int32_t(m_Format.height));
        // Sink and flag are set before the thread that reads them starts. The flag may still be
        // true from an earlier stop.
        m_Sink = &sink;
        m_Quit = false;
        m_Thread.SetName("V4L2Capture");
        m_Thread.Run(&V4L2CaptureDevice::Capture, this);
    }

    void Stop() override
    {
        // The loop sees the flag after at most one poll timeout, or once the frame in hand is
        // delivered.
        m_Quit = true;
        m_Thread.WaitForExit(false);
    }

private:
    static v4l2_streamparm StreamParameters()
    {
        v4l2_streamparm parameters{};
        parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        return parameters;
    }

    static v4l2_format BGRFormat(int32_t width, int32_t height)
    {
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = uint32_t(width);
        format.fmt.pix.height = uint32_t(height);
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
        format.fmt.pix.field = V4L2_FIELD_ANY;
        return format;
    }

    void ReadFormat()
    {
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Control(m_Descriptor, VIDIOC_G_FMT, &format) == 0)
            m_Format = format.fmt.pix;
    }

    void SetFrameInterval(double seconds)
    {
        v4l2_streamparm parameters = StreamParameters();
        parameters.parm.capture.timeperframe.numerator = 1000;
        // With a numerator of 1000 the denominator holds thousandths of a frame per second: 1/30 s
        // gives 1000/30000, and 29.97 fps gives 1000/29970.
        parameters.parm.capture.timeperframe.denominator = uint32_t(std::lround(1000.0 / seconds));
        Control(m_Descriptor, VIDIOC_S_PARM, &parameters);
    }

    // The thread takes a plain function, so the device travels as the untyped argument.
    static int32_t Capture(void* device)
    {
        static_cast<V4L2CaptureDevice*>(device)->CaptureFrames();
        return 0;
    }

    // The driver's image size bounds the read; the conversion checks the sizes it gave.
    void CaptureFrames()
    {
        // The larger of the two sizes leaves room for every row. The pitch is widened to 64 bits
        // before the product so that it cannot wrap.
        const uint64_t imageBytes =
            std::max<uint64_t>(m_Format.sizeimage, uint64_t{m_Format.bytesperline} * m_Format.height);
        if (imageBytes == 0 || imageBytes > uint64_t{kMaxCaptureFrameSide} * kMaxCaptureFrameSide * 3)
        {
            ErrorString("The camera reported no usable frame size");
            return;
        }
        std::vector<uint8_t> bytes(imageBytes);
        while (!m_Quit)
        {
            pollfd ready{m_Descriptor, POLLIN, 0};
            const int polled = poll(&ready, 1, kPollMilliseconds);
            if (polled < 0 && errno != EINTR)
                return;
            // A timeout or an interrupting signal goes back to the loop condition, where the quit
            // flag is checked.
            if (polled <= 0)
                continue;
            const ssize_t read = v4l2_read(m_Descriptor, bytes.data(), bytes.size());
            // The descriptor is non-blocking, so a read may find nothing despite the poll; that
            // and a signal are retried, and other errors end the thread.
            if (read < 0 && errno != EINTR && errno != EAGAIN)
                return;
            // Each read gets a new frame, because the sink may still share the previous one.
            auto frame = std::make_shared<CaptureFrame>();
            if (read > 0 && WidenBGR24Frame(bytes.data(), size_t(read), m_Format.width, m_Format.height,
                                            m_Format.bytesperline, *frame))
                m_Sink->OnCaptureFrame(frame);
        }
    }

    const int m_Descriptor;
    // Written on the main thread while no capture thread runs.
    v4l2_pix_format m_Format{};
    // Borrowed: the sink must live until Stop returns.
    CaptureFrameSink* m_Sink = nullptr;
    Thread m_Thread;
    std::atomic<bool> m_Quit{false};
};

class V4L2CaptureBackend final : public VideoCaptureBackend
{
public:
    std::vector<CaptureDeviceInfo> ListDevices() override
    {
        std::vector<CaptureDeviceInfo> devices;
        m_Paths.clear();
        for (int number = 0; number < kMaxDeviceNumber; ++number)
        {
            char path[32];
            snprintf(path, sizeof(path), "/dev/video%d", number);
            struct stat status
            {
            };
            // Numbers may have gaps, so a missing node is skipped and does not end the search.
            if (stat(path, &status) != 0 || !S_ISCHR(status.st_mode))
                continue;
            const int descriptor = v4l2_open(path, O_RDWR | O_NONBLOCK);
            if (descriptor < 0)
                continue;
            CaptureDeviceInfo device;
            if (QueryCaptureDevice(descriptor, device.name))
            {
                // Device and path are added together, so an index into the returned list also
                // finds its path.
                devices.push_back(device);
                m_Paths.emplace_back(path);
            }
            v4l2_close(descriptor);
        }
        return devices;
    }

    std::unique_ptr<CaptureDevice> OpenDevice(int32_t index) override
    {
        // Before the first listing there are no paths, so every index gives null.
        if (index < 0 || size_t(index) >= m_Paths.size())
            return nullptr;
        const int descriptor = v4l2_open(m_Paths[size_t(index)].c_str(), O_RDWR | O_NONBLOCK);
        if (descriptor < 0)
            return nullptr;
        return std::make_unique<V4L2CaptureDevice>(descriptor);
    }

private:
    // The nodes of the last list, by index. Main thread.
    std::vector<std::string> m_Paths;
};
} // namespace

VideoCaptureBackend& GetV4L2CaptureBackend()
{
    static V4L2CaptureBackend s_Backend;
    return s_Backend;
}
