#include "Runtime/GfxDevice/GLES/FramePresented.h"

#include "Runtime/Core/Interfaces/HookSlot.h"

void ReportFramePresented(const GfxFrameStats& stats)
{
    if (const auto framePresented = HookSlot<FramePresentedHooks>::Get().framePresented)
        framePresented(stats);
}
