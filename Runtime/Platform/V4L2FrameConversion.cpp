/*
 * Checks the frame geometry against the byte count first and then copies row by row, so a refusal
 * comes before any write to the frame. Source rows step by the pitch, target rows by width x 4.
 */
#include "Runtime/Platform/V4L2FrameConversion.h"

bool WidenBGR24Frame(const uint8_t* bytes, size_t byteCount, int64_t width, int64_t height, int64_t pitch,
                     CaptureFrame& frame)
{
    if (bytes == nullptr || width < 1 || height < 1 || width > kMaxCaptureFrameSide ||
        height > kMaxCaptureFrameSide || pitch < width * 3)
        return false;
    // The last row needs only its own pixels, not a whole pitch.
    const int64_t needed = (height - 1) * pitch + width * 3;
    // Width 2, height 3 and pitch 8 need 2 * 8 + 6 = 22 bytes, not 24.
    if (static_cast<uint64_t>(needed) > byteCount)
        return false;
    frame.width = static_cast<int32_t>(width);
    frame.height = static_cast<int32_t>(height);
    frame.rowBytes = static_cast<size_t>(width) * 4;
    frame.pixels.resize(frame.rowBytes * static_cast<size_t>(height));
    for (int64_t y = 0; y < height; ++y)
    {
        const uint8_t* source = bytes + y * pitch;
        uint8_t* target = frame.pixels.data() + static_cast<size_t>(y) * frame.rowBytes;
        for (int64_t x = 0; x < width; ++x, source += 3, target += 4)
        {
            // The channel order stays as it came; only the alpha byte is new.
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
            target[3] = 0xFF;
        }
    }
    return true;
}
