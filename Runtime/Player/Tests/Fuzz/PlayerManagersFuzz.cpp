// Reads arbitrary bytes as the stored form of the input manager (first byte even) or of
// the time manager (odd), as "mainData" would deliver them, then runs a few frames on the
// result. Every input must read without reading outside its bytes, and every frame, the
// fixed-step loop included, must end.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

struct Runtime
{
    Runtime()
    {
        RunInitCallbacks();
        InitKeyNameMaps();
        SetLogPrintHook(&Quiet);
    }
};

void RunInputFrames(const dynamic_array<uint8_t>& bytes)
{
    InputManager input(kMemInput);
    ReadObjectFromMemory(input, bytes, kTransferFileReferences);
    input.CheckConsistency();
    for (int frame = 0; frame < 3; ++frame)
    {
        input.SetKeyState(StringToKey("space"), frame & 1);
        input.SetJoystickPosition(frame, frame, 0.5f);
        input.ProcessInput(0.02f);
        for (const InputAxis& axis : input.GetAxes())
            input.GetAxis(axis.m_Name);
        input.ClearFrameState();
    }
}

void RunTimeFrames(const dynamic_array<uint8_t>& bytes)
{
    TimeManager time(kMemDefault);
    ReadObjectFromMemory(time, bytes, kTransferFileReferences);
    time.CheckConsistency();
    time.PostLoad(kPostLoadLoadedOnDemand);
    for (int frame = 0; frame < 4; ++frame)
    {
        time.Update();
        while (time.StepFixedTime())
        {
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Runtime runtime;
    if (size == 0)
        return 0;
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    if ((data[0] & 1) == 0)
        RunInputFrames(bytes);
    else
        RunTimeFrames(bytes);
    return 0;
}
