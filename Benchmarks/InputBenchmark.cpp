// One frame of the input manager as the player loop and scripts use it: ProcessInput over
// the 15 default axes (joystick merge included), then ten axis queries by name. The goal
// is at most 2 us per frame: the "limit_ns" counter stands beside the measured time.

#include <benchmark/benchmark.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"

namespace
{
constexpr const char* kQueriedAxes[10] = {"Horizontal", "Vertical", "Fire1",   "Fire2",      "Fire3",
                                          "Jump",       "Mouse X",  "Mouse Y", "Horizontal", "Vertical"};

// Runtime start-up and the key-name maps once for the whole program.
struct InputRuntime
{
    InputRuntime()
    {
        RunInitCallbacks();
        InitKeyNameMaps();
    }
};

void BM_ProcessInputAndTenAxisQueries(benchmark::State& state)
{
    static InputRuntime runtime;
    InputManager* input = VEXEL_NEW(InputManager, kMemInput, kMemInput);
    const int32_t right = StringToKey("right");
    const int32_t fire = StringToKey("mouse 0");
    input->SetKeyState(right, 1);
    input->SetJoystickPosition(1, 0, 0.5f);
    input->SetJoystickPosition(2, 1, -0.75f);

    int frame = 0;
    for (auto _ : state)
    {
        // Raw input as the platform layer delivers it: a button that toggles, the mouse.
        input->SetKeyState(fire, ++frame & 1);
        input->SetMouseDelta(Vector3f(1.0f, -2.0f, 0.0f));
        input->ProcessInput(1.0f / 60.0f);
        float sum = 0.0f;
        for (const char* name : kQueriedAxes)
            sum += input->GetAxis(name);
        benchmark::DoNotOptimize(sum);
        input->ClearFrameState();
    }
    state.counters["limit_ns"] = 2000.0;
    VEXEL_DELETE(input, kMemInput);
}
BENCHMARK(BM_ProcessInputAndTenAxisQueries);
} // namespace
