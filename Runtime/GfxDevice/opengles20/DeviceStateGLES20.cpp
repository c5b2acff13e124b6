#include "Runtime/GfxDevice/opengles20/DeviceStateGLES20.h"

#include <algorithm>

namespace
{
// Main thread.
DeviceStateGLES20* g_CurrentState = nullptr;

template <typename Flag> uint32_t UnitMask(const FFStateGLES& state, Flag flag)
{
    uint32_t mask = 0;
    const int units = std::clamp(state.textureUnitCount, 0, kMaxFFTextureUnits);
    for (int unit = 0; unit < units; ++unit)
    {
        if (state.units[unit].*flag)
            mask |= 1u << unit;
    }
    return mask;
}
} // namespace

uint32_t DeviceStateGLES20::TexGenPositionMask() const
{
    return UnitMask(shared.fixedFunction, &FFTextureUnitGLES::texGenUsesPosition);
}

uint32_t DeviceStateGLES20::TexGenNormalMask() const
{
    return UnitMask(shared.fixedFunction, &FFTextureUnitGLES::texGenUsesNormal);
}

DeviceStateGLES20* GetCurrentDeviceStateGLES20()
{
    return g_CurrentState;
}

void SetCurrentDeviceStateGLES20(DeviceStateGLES20* state)
{
    g_CurrentState = state;
}
