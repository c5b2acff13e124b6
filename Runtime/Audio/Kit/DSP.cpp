#include "Runtime/Audio/Kit/DSP.h"

#include "Runtime/Audio/Kit/ChannelGroup.h"
#include "Runtime/Audio/Kit/System.h"

namespace vexel::kit
{
DSP::DSP(System* system, DspType type, const DspDescription* description) : system_(system), type_(type)
{
    if (description)
    {
        description_ = *description;
        userData_ = description->userdata;
    }
    state_.instance = this;
    state_.plugindata = userData_;
    if (!description)
    {
        effect_ = CreateEffect(type, parameters_.data(), kMaxParameters);
    }
}

DSP::~DSP()
{
    DestroyEffect(effect_);
}

Result DSP::release()
{
    return system_->ReleaseDsp(this);
}

Result DSP::remove()
{
    std::lock_guard<std::mutex> guard(system_->MixerLock());
    if (!owner_)
    {
        return kErrDspNotFound;
    }
    owner_->DetachDsp(this);
    return kOk;
}

Result DSP::setActive(bool active)
{
    active_ = active;
    return kOk;
}

Result DSP::getActive(bool* active)
{
    if (!active)
    {
        return kErrInvalidParam;
    }
    *active = active_;
    return kOk;
}

Result DSP::setBypass(bool bypass)
{
    bypass_ = bypass;
    return kOk;
}

Result DSP::getBypass(bool* bypass)
{
    if (!bypass)
    {
        return kErrInvalidParam;
    }
    *bypass = bypass_;
    return kOk;
}

Result DSP::setParameter(int index, float value)
{
    if (index < 0 || index >= kMaxParameters || value != value)
    {
        return kErrInvalidParam;
    }
    parameters_[size_t(index)] = value;
    return kOk;
}

Result DSP::getParameter(int index, float* value)
{
    if (index < 0 || index >= kMaxParameters || !value)
    {
        return kErrInvalidParam;
    }
    *value = parameters_[size_t(index)];
    return kOk;
}

Result DSP::setUserData(void* data)
{
    userData_ = data;
    state_.plugindata = data;
    return kOk;
}

Result DSP::getUserData(void** data)
{
    if (!data)
    {
        return kErrInvalidParam;
    }
    *data = userData_;
    return kOk;
}

Result DSP::getType(DspType* type)
{
    if (!type)
    {
        return kErrInvalidParam;
    }
    *type = type_;
    return kOk;
}

void DSP::Process(float* in, float* out, unsigned int frames, int channels)
{
    if (description_.read)
    {
        description_.read(&state_, in, out, frames, channels, channels);
    }
    else if (effect_)
    {
        effect_->Process(parameters_.data(), in, out, frames, channels, system_->OutputRate());
    }
}
} // namespace vexel::kit
