#pragma once

// How the OpenGL ES devices tell the platform shell that a frame is finished: the shell's
// present step, in a hook table whose one owner is the shell's application controller
// (Classes/Vexel/AppController.cpp), installed while it runs. An empty entry presents
// nothing. Main thread.

#include <cstdint>

// The finished frame's statistics, as the device counted them since its last reset.
struct GfxFrameStats
{
    int32_t frames = 0;
};

struct FramePresentedHooks
{
    void (*framePresented)(const GfxFrameStats& stats) = nullptr;
};

// Called by the device's end-of-frame present: hands the statistics to the shell's present
// step.
void ReportFramePresented(const GfxFrameStats& stats);
