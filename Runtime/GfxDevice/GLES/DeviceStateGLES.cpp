/*
 * Keeps one bare pointer to the current device's state record, which nothing here frees, and the
 * fixed-function updates that must change several fields together.
 */
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"

namespace
{
// Main thread.
DeviceStateGLES* g_CurrentState = nullptr;
} // namespace

void FFTextureUnitGLES::SetTexGen(int32_t mode)
{
    texGen = mode;
    texGenUsesPosition = mode == kTexGenObject || mode == kTexGenEyeLinear;
    texGenUsesNormal = mode == kTexGenSphereMap || mode == kTexGenCubeReflect || mode == kTexGenCubeNormal;
}

void FFStateGLES::Reset()
{
    // Saved first because the whole-struct assignment would put the topology back to 0.
    const int32_t keptTopology = topology;
    *this = FFStateGLES{};
    topology = keptTopology;
}

DeviceStateGLES* GetCurrentDeviceStateGLES()
{
    return g_CurrentState;
}

void SetCurrentDeviceStateGLES(DeviceStateGLES* state)
{
    g_CurrentState = state;
}
