// Arbitrary bytes as a camera frame with driver-given sizes: the first 12 bytes give the
// width, height and pitch (16 bits each) and a signed 32-bit count of 65536s added to the
// pitch (two bytes unused); the rest is the frame.
// The widening either refuses or writes a frame of exactly width x height pixels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Runtime/Platform/V4L2FrameConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 12)
        return 0;
    uint16_t sides[3];
    int32_t spare;
    std::memcpy(sides, data, sizeof(sides));
    std::memcpy(&spare, data + 6, sizeof(spare));
    // The spare word widens the pitch to test large and negative values.
    const int64_t pitch = int64_t{sides[2]} + int64_t{spare} * 65536;
    CaptureFrame frame;
    if (WidenBGR24Frame(data + 12, size - 12, sides[0], sides[1], pitch, frame) &&
        frame.pixels.size() != size_t(sides[0]) * sides[1] * 4)
        abort();
    return 0;
}
