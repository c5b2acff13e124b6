#include "Runtime/GfxDevice/NullGfxDevice.h"

bool NullGfxDevice::HandleInvalidState()
{
    if (m_Lost && m_Recoverable)
        m_Lost = false;
    return !m_Lost;
}

void NullGfxDevice::SetLost(bool lost, bool recoverable)
{
    m_Lost = lost;
    m_Recoverable = recoverable;
}
