/*
 * Holds one effect unit's settings and dispatches its processing. The constructor picks the kind:
 * a description makes a custom unit, and without one CreateEffect supplies the built-in effect and
 * its default parameters. The owning group calls Process for each block in which the unit is
 * active and not bypassed. Changes to settings and to chain membership go through the mixer lock.
 */
#include "Runtime/Audio/Kit/DSP.h"

#include "Runtime/Audio/Kit/ChannelGroup.h"
#include "Runtime/Audio/Kit/System.h"

namespace vexel::kit
{
DSP::DSP(System* system, DspType type, const DspDescription* description) : m_System(system), m_Type(type)
{
    if (description)
    {
        m_Description = *description;
        m_UserData = description->userdata;
    }
    // The state handed to the callback points back at this object, which therefore has to stay at
    // one address; copying is disabled in the class.
    m_State.instance = this;
    m_State.plugindata = m_UserData;
    if (!description)
    {
        // Also writes the type's defaults into m_Parameters; entries it does not set stay zero.
        m_Effect = CreateEffect(type, m_Parameters.data(), kMaxParameters);
    }
}

DSP::~DSP()
{
    DestroyEffect(m_Effect);
}

Result DSP::release()
{
    return m_System->ReleaseDsp(this);
}

// Takes the unit out of its chain but keeps it alive, so addDSP can place it again. A unit in no
// chain gives kErrDspNotFound.
Result DSP::remove()
{
    std::lock_guard<std::recursive_mutex> guard(m_System->MixerLock());
    if (!m_Owner)
    {
        return kErrDspNotFound;
    }
    m_Owner->DetachDsp(this);
    return kOk;
}

Result DSP::setActive(bool active)
{
    std::lock_guard<std::recursive_mutex> guard(m_System->MixerLock());
    m_Active = active;
    return kOk;
}

Result DSP::getActive(bool* active)
{
    if (!active)
    {
        return kErrInvalidParam;
    }
    *active = m_Active;
    return kOk;
}

Result DSP::setBypass(bool bypass)
{
    std::lock_guard<std::recursive_mutex> guard(m_System->MixerLock());
    m_Bypass = bypass;
    return kOk;
}

Result DSP::getBypass(bool* bypass)
{
    if (!bypass)
    {
        return kErrInvalidParam;
    }
    *bypass = m_Bypass;
    return kOk;
}

Result DSP::setParameter(int index, float value)
{
    // NaN is refused, but no range is checked: the built-in effects clamp when they read. A cutoff
    // of 30000 is returned as 30000 by getParameter, although the filter uses 22000 at most.
    if (index < 0 || index >= kMaxParameters || value != value)
    {
        return kErrInvalidParam;
    }
    std::lock_guard<std::recursive_mutex> guard(m_System->MixerLock());
    m_Parameters[size_t(index)] = value;
    return kOk;
}

Result DSP::getParameter(int index, float* value)
{
    if (index < 0 || index >= kMaxParameters || !value)
    {
        return kErrInvalidParam;
    }
    *value = m_Parameters[size_t(index)];
    return kOk;
}

Result DSP::setUserData(void* data)
{
    std::lock_guard<std::recursive_mutex> guard(m_System->MixerLock());
    m_UserData = data;
    // The callback reads the pointer from the state, so both copies have to change together.
    m_State.plugindata = data;
    return kOk;
}

Result DSP::getUserData(void** data)
{
    if (!data)
    {
        return kErrInvalidParam;
    }
    *data = m_UserData;
    return kOk;
}

Result DSP::getType(DspType* type)
{
    if (!type)
    {
        return kErrInvalidParam;
    }
    *type = m_Type;
    return kOk;
}

// A read callback takes precedence over an effect. With neither, nothing is written and the output
// keeps the input copy that Mix placed there.
void DSP::Process(float* in, float* out, unsigned int frames, int channels)
{
    if (m_Description.read)
    {
        m_Description.read(&m_State, in, out, frames, channels, channels);
    }
    else if (m_Effect)
    {
        m_Effect->Process(m_Parameters.data(), in, out, frames, channels, m_System->OutputRate());
    }
}
} // namespace vexel::kit
