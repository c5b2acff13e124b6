#pragma once

// How the OpenGL ES devices tell the platform shell that a frame is finished: the shell's
// present step, in a hook table whose one owner is the shell's application controller
// (Classes/Vexel/AppController.cpp), installed while it runs. An empty entry presents
// nothing. Main thread.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceStats.h"

// The platform's frame record: the frames presented since the device's last reset, and the
// finished frame's device statistics.
struct GfxFrameStats
{
    int32_t frames = 0;
    GfxDeviceStats::FrameCounters counters = {};
    // Seconds of rendering in the frame.
    float renderTime = 0.0f;
};

struct FramePresentedHooks
{
    void (*framePresented)(const GfxFrameStats& stats) = nullptr;
};

// Called by the device's end-of-frame present: copies the frame's statistics into the
// record, then hands it to the shell's present step.
void PresentScreenFrame(GfxFrameStats& record, const GfxDeviceStats& stats);
