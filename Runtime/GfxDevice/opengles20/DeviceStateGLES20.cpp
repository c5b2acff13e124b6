#include "Runtime/GfxDevice/opengles20/DeviceStateGLES20.h"

namespace
{
// Main thread.
DeviceStateGLES20* g_CurrentState = nullptr;
} // namespace

DeviceStateGLES20* GetCurrentDeviceStateGLES20()
{
    return g_CurrentState;
}

void SetCurrentDeviceStateGLES20(DeviceStateGLES20* state)
{
    g_CurrentState = state;
}
