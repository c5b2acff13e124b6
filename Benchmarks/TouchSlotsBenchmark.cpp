// One frame of touch input with two fingers moving: the view's touch set through the slots,
// the tick's advance and the emulated mouse, and the frame's end emptying the event queue.
// Its allocations are counted: none allowed.

#include <benchmark/benchmark.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/Device/TouchSlots.h"
#include "Runtime/Player/InputEventQueue.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"

namespace
{
// Runtime start-up and the key-name maps once for the whole program.
struct InputRuntime
{
    InputRuntime()
    {
        RunInitCallbacks();
        InitKeyNameMaps();
    }
};

void BM_TwoTouchFrame(benchmark::State& state)
{
    static InputRuntime runtime;
    InputManager* input = VEXEL_NEW(InputManager, kMemInput, kMemInput);
    SetManagerPtrInContext(1, input);
    UpdateSurfaceSize(640, 1136, 1);
    InitTouchSlots();
    const TouchView view{320.0f, 568.0f};
    PlatformTouch down[2];
    for (int i = 0; i < 2; ++i)
    {
        down[i].id = static_cast<uint64_t>(i + 1);
        down[i].location = Vector2f(100.0f + 50.0f * static_cast<float>(i), 200.0f);
        down[i].view = &view;
    }
    ProcessTouchSet(down, down);
    AdvanceTouchSlots();
    ClearInputEventQueue();

    uint64_t frames = 0;
    const uint64_t before = GetAllocationCount();
    for (auto _ : state)
    {
        const float step = (++frames & 1) != 0 ? 1.0f : -1.0f;
        for (PlatformTouch& touch : down)
        {
            touch.phase = 1;
            touch.previousLocation = touch.location;
            touch.location.x += step;
            touch.timestamp += 1.0 / 60.0;
        }
        ProcessTouchSet(down, down);
        AdvanceTouchSlots();
        benchmark::DoNotOptimize(input->GetMousePosition());
        ClearInputEventQueue();
    }
    const uint64_t allocations = GetAllocationCount() - before;
    state.counters["allocations_per_frame"] =
        AllocationCountingAvailable() ? static_cast<double>(allocations) / static_cast<double>(frames) : -1.0;
    SetManagerPtrInContext(1, nullptr);
    VEXEL_DELETE(input, kMemInput);
}
BENCHMARK(BM_TwoTouchFrame);
} // namespace
