#pragma once

// The Video4Linux camera's frames as libv4l2 hands them over (24-bit BGR rows, the driver's
// pitch apart) widened to the capture layer's BGRA frames, alpha 255. The sizes come from
// the driver and the byte count from the read, so all are checked before a byte is read.
// Any thread.

#include <cstddef>
#include <cstdint>

#include "Runtime/Platform/VideoCapture.h"

// The largest side a camera frame may have.
inline constexpr int64_t kMaxCaptureFrameSide = 16384;

// False, with the frame untouched, for a side outside 1..kMaxCaptureFrameSide, a pitch below
// width x 3, or fewer bytes than height - 1 pitches and one row of width x 3.
bool WidenBGR24Frame(const uint8_t* bytes, size_t byteCount, int64_t width, int64_t height, int64_t pitch,
                     CaptureFrame& frame);
