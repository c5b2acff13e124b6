#pragma once

// A screen the shell draws to: its size in pixels and its scale (pixels per point). The main
// screen comes from the device profile; its address is the screen's handle in the display
// list the scripts see.

#include <cstdint>

struct Screen
{
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    float scale = 1.0f;
    // The panel's own pixels per point; 0: the same as scale.
    float nativeScale = 0.0f;
};
