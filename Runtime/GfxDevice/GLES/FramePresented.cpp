/*
 * Fills the record's counters and render time before calling the hook, and leaves its frames count
 * as the caller set it.
 */
#include "Runtime/GfxDevice/GLES/FramePresented.h"

#include "Runtime/Core/Interfaces/HookSlot.h"

void PresentScreenFrame(GfxFrameStats& record, const GfxDeviceStats& stats)
{
    record.counters = stats.frame;
    record.renderTime = stats.renderTime;
    if (const auto framePresented = HookSlot<FramePresentedHooks>::Get().framePresented)
        framePresented(record);
}
