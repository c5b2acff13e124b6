#pragma once

// One engine frame: time, background loads, input, the fixed steps, the scripts' and the
// engine's updates, rendering and presenting, and the end-of-frame resets, in a fixed
// order. Main thread only, after the first level was loaded.

#include <cstdint>

// Sums of the monotonic tick counter (raw ticks) over the frame's parts, read by the
// platform's present step and zeroed by PresentFrame.
struct PlayerLoopFrameTiming
{
    uint64_t fixedBehaviourTime;
    uint64_t fixedPhysicsTime;
    uint64_t behaviourTime;
    uint64_t delayedCallTime;
    uint64_t skinningTime;
    uint64_t animationTime;
    uint64_t renderTime;
    // Fixed steps of the last frame (stored, not summed).
    int32_t fixedStepCount;
};

// False when the frame was skipped for a lost device; true otherwise, also when the call
// was refused as nested.
bool PlayerLoop();
void RenderAndPresentFrame(bool present);
void PresentFrame();
void PresentFrameIfNeeded(bool presentsAtFrameEnd);

const PlayerLoopFrameTiming& GetPlayerLoopFrameTiming();
bool IsFramePendingPresent();
