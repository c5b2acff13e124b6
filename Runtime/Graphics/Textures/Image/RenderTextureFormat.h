#pragma once

// The render-texture format codes (0-20) the device and the capabilities name; which ones a
// device supports is the capabilities' per-format table.

#include <cstdint>

enum RenderTextureFormat : int32_t
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    // Stand for the device's default and default HDR formats.
    kRTFormatDefault = 7,
    kRTFormatDefaultHDR = 9,
    kRenderTextureFormatCount = 21
};
