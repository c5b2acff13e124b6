#include "Runtime/Audio/Kit/ChannelGroup.h"

#include "Runtime/Audio/Kit/System.h"

#include <algorithm>
#include <cstring>

namespace vexel::kit
{
ChannelGroup::ChannelGroup(System* system, const char* name) : system_(system)
{
    std::strncpy(name_, name ? name : "", sizeof(name_) - 1);
    capture_.Init(system->OutputChannels());
}

void ChannelGroup::Reuse(const char* name)
{
    std::memset(name_, 0, sizeof(name_));
    std::strncpy(name_, name ? name : "", sizeof(name_) - 1);
    volume_ = 1.0f;
    mute_ = false;
    paused_ = false;
    capture_.Clear();
}

Result ChannelGroup::release()
{
    return system_->ReleaseGroup(this);
}

Result ChannelGroup::setVolume(float volume)
{
    if (volume != volume)
    {
        return kErrInvalidParam;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    return kOk;
}

Result ChannelGroup::getVolume(float* volume)
{
    if (!volume)
    {
        return kErrInvalidParam;
    }
    *volume = volume_;
    return kOk;
}

Result ChannelGroup::setMute(bool mute)
{
    mute_ = mute;
    return kOk;
}

Result ChannelGroup::getMute(bool* mute)
{
    if (!mute)
    {
        return kErrInvalidParam;
    }
    *mute = mute_;
    return kOk;
}

Result ChannelGroup::setPaused(bool paused)
{
    paused_ = paused;
    return kOk;
}

Result ChannelGroup::getPaused(bool* paused)
{
    if (!paused)
    {
        return kErrInvalidParam;
    }
    *paused = paused_;
    return kOk;
}

bool ChannelGroup::PausedInTree() const
{
    for (const ChannelGroup* g = this; g; g = g->parent_)
    {
        if (g->paused_)
        {
            return true;
        }
    }
    return false;
}

void ChannelGroup::Detach()
{
    if (parent_)
    {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
}

Result ChannelGroup::addGroup(ChannelGroup* group)
{
    if (!group || group == this)
    {
        return kErrInvalidParam;
    }
    for (const ChannelGroup* g = this; g; g = g->parent_)
    {
        if (g == group)
        {
            return kErrInvalidParam; // would make a loop
        }
    }
    std::lock_guard<std::mutex> guard(system_->MixerLock());
    group->Detach();
    group->parent_ = this;
    children_.push_back(group);
    return kOk;
}

Result ChannelGroup::getNumGroups(int* count)
{
    if (!count)
    {
        return kErrInvalidParam;
    }
    *count = int(children_.size());
    return kOk;
}

Result ChannelGroup::getParentGroup(ChannelGroup** group)
{
    if (!group)
    {
        return kErrInvalidParam;
    }
    *group = parent_;
    return kOk;
}

void ChannelGroup::DetachDsp(DSP* dsp)
{
    chain_.erase(std::remove(chain_.begin(), chain_.end(), dsp), chain_.end());
    dsp->owner_ = nullptr;
}

Result ChannelGroup::addDSP(DSP* dsp)
{
    if (!dsp)
    {
        return kErrInvalidParam;
    }
    std::lock_guard<std::mutex> guard(system_->MixerLock());
    if (dsp->owner_)
    {
        dsp->owner_->DetachDsp(dsp);
    }
    chain_.push_back(dsp);
    dsp->owner_ = this;
    return kOk;
}

Result ChannelGroup::getNumDSPs(int* count)
{
    if (!count)
    {
        return kErrInvalidParam;
    }
    *count = int(chain_.size());
    return kOk;
}

Result ChannelGroup::getName(char* name, int length)
{
    if (!name || length < 1)
    {
        return kErrInvalidParam;
    }
    std::strncpy(name, name_, size_t(length - 1));
    name[length - 1] = '\0';
    return kOk;
}

Result ChannelGroup::getWaveData(float* values, int count, int channel)
{
    std::lock_guard<std::mutex> guard(system_->MixerLock());
    return capture_.WaveData(values, count, channel);
}

Result ChannelGroup::getSpectrum(float* values, int count, int channel, DspWindow window)
{
    std::lock_guard<std::mutex> guard(system_->MixerLock());
    return capture_.Spectrum(values, count, channel, window);
}

void ChannelGroup::Mix(uint64_t clock, unsigned int frames, int channels, float* out)
{
    const size_t samples = size_t(frames) * size_t(channels);
    std::fill_n(out, samples, 0.0f);
    scratch_.resize(samples);
    system_->ForEachChannelOf(this, clock, frames, channels, out, scratch_.data());
    for (ChannelGroup* child : children_)
    {
        child->Mix(clock, frames, channels, scratch_.data());
        for (size_t i = 0; i < samples; ++i)
        {
            out[i] += scratch_[i];
        }
    }
    chainOut_.resize(samples);
    for (DSP* dsp : chain_)
    {
        if (!dsp->Runs())
        {
            continue;
        }
        std::copy_n(out, samples, chainOut_.data());
        dsp->Process(out, chainOut_.data(), frames, channels);
        std::copy_n(chainOut_.data(), samples, out);
    }
    const float gain = mute_ ? 0.0f : volume_;
    for (size_t i = 0; i < samples; ++i)
    {
        out[i] *= gain;
    }
    capture_.Push(out, frames);
}
} // namespace vexel::kit
