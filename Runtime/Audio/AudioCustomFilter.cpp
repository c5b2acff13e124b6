/*
 * Runs a script method as an audio effect behind a kit unit. A behaviour is bound and its unit
 * requested; the mixer then enters through Read, which hands the block to Run for the trip through
 * a managed array and back. Bind has to come before GetOrCreateFollowingDSP, which makes nothing
 * for an unbound filter. A static list of live filters serves the lookup by component and the
 * reload pair, where ReleaseAllDSPs must run before RemakeAllDSPs because it marks the units to
 * bring back.
 */
#include "Runtime/Audio/AudioCustomFilter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Kit/System.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingThreads.h"

using namespace vexel::kit;

namespace
{
// A mixer thread attaches itself on its first script call and stays attached until it ends.
struct MixerThreadAttachment
{
    // Set only when AttachMixerThread did the attaching, so a thread attached elsewhere is not
    // detached here when it ends.
    bool attached = false;
    ~MixerThreadAttachment()
    {
        if (attached)
            DetachScriptingThreadRef();
    }
};
thread_local MixerThreadAttachment t_Attachment;

bool AttachMixerThread(MonoDomain* domain)
{
    if (IsScriptingThreadAttached())
        return true;
    // Without a domain to attach to the answer is false, and Run then leaves the block alone.
    if (!domain || AttachScriptingThreadRef(domain) == nullptr)
        return false;
    t_Attachment.attached = true;
    return true;
}
} // namespace

std::vector<AudioCustomFilter*>& AudioCustomFilter::Filters()
{
    // A function-local static is built on first use, so even a filter constructed during static
    // initialisation finds the list ready.
    static std::vector<AudioCustomFilter*> s_Filters;
    return s_Filters;
}

AudioCustomFilter::AudioCustomFilter()
{
    Filters().push_back(this);
}

void AudioCustomFilter::Bind(Behaviour& behaviour, ScriptingObjectPtr instance, ScriptingMethodPtr method)
{
    m_Behaviour = &behaviour;
    m_InstanceID = behaviour.GetInstanceID();
    m_Method = method;
    // Rebinding gives up the earlier handle first; otherwise the old instance would stay pinned
    // and could not be collected.
    if (m_Instance != 0)
        FreeScriptingGCHandle(m_Instance);
    // The handle keeps the script object alive while the filter refers to it; 0 means no instance,
    // which Run checks.
    m_Instance = instance ? NewScriptingGCHandlePinned(instance) : 0;
    // Taken on the binding thread, because the mixer thread needs a domain before it can attach
    // and call the script.
    m_Domain = CurrentScriptingDomain();
}

DSP* AudioCustomFilter::GetOrCreateFollowingDSP()
{
    // An existing unit comes back with its bypass untouched; only a unit made below takes its
    // bypass from the behaviour.
    if (m_DSP || !m_Behaviour)
        return m_DSP;
    if (GetOrCreateDSP())
        SetBypass(!(m_Behaviour->GetEnabled() && m_Behaviour->IsAddedToManager()));
    return m_DSP;
}

AudioCustomFilter::~AudioCustomFilter()
{
    // Goes first, so the mixer is done with this object before its list entry and handle
    // disappear.
    ReleaseDSP();
    auto& filters = Filters();
    filters.erase(std::remove(filters.begin(), filters.end(), this), filters.end());
    if (m_Instance != 0 && IsScriptingRuntimeRunning())
        FreeScriptingGCHandle(m_Instance);
}

void AudioCustomFilter::ReleaseDSP()
{
    // The kit takes the mixer lock: a block that runs the script finishes first.
    AudioManager* manager = GetAudioManagerPtr();
    if (m_DSP && manager && manager->GetSystem())
        m_DSP->release();
    m_DSP = nullptr;
}

DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (m_DSP)
        return m_DSP;
    AudioManager* manager = GetAudioManagerPtr();
    System* system = manager ? manager->GetSystem() : nullptr;
    if (!system)
        return nullptr;
    DspDescription description;
    description.size = sizeof(DspDescription);
    std::strncpy(description.name, "script filter", sizeof(description.name) - 1);
    description.read = &AudioCustomFilter::Read;
    description.userdata = this;
    if (!manager->CheckResult(system->createDSP(&description, &m_DSP), ""))
    {
        // Null lets the next request try again instead of returning whatever the failed call left.
        m_DSP = nullptr;
        return nullptr;
    }
    // A new unit starts bypassed whatever SetBypass stored earlier, so a caller that wants it
    // heard must set the bypass after creation.
    m_Bypass = true;
    m_DSP->setBypass(true);
    return m_DSP;
}

void AudioCustomFilter::SetBypass(bool bypass)
{
    m_Bypass = bypass;
    if (m_DSP)
        m_DSP->setBypass(bypass);
}

AudioCustomFilter* AudioCustomFilter::Find(const Component& component)
{
    for (AudioCustomFilter* filter : Filters())
        if (filter->m_Behaviour && static_cast<const Component*>(filter->m_Behaviour) == &component)
            return filter;
    return nullptr;
}

void AudioCustomFilter::ReleaseAllDSPs()
{
    for (AudioCustomFilter* filter : Filters())
    {
        // Read before the release clears m_DSP. A second call before the remake would find no
        // units and drop the marks.
        filter->m_Remake = filter->m_DSP != nullptr;
        filter->ReleaseDSP();
    }
}

void AudioCustomFilter::RemakeAllDSPs()
{
    for (AudioCustomFilter* filter : Filters())
    {
        if (!filter->m_Remake)
            continue;
        filter->m_Remake = false;
        // Saved first because GetOrCreateDSP resets m_Bypass to true.
        const bool bypass = filter->m_Bypass;
        if (filter->GetOrCreateDSP())
            filter->SetBypass(bypass);
    }
}

Result AudioCustomFilter::Read(DspState* state, float* in, float* out, unsigned int length, int,
                               int outChannels)
{
    auto* filter = state ? static_cast<AudioCustomFilter*>(state->plugindata) : nullptr;
    if (filter)
    {
        // The release store pairs with the acquire load in InCallback.
        filter->m_InCallback.store(true, std::memory_order_release);
        filter->Run(in, out, length, outChannels);
        filter->m_InCallback.store(false, std::memory_order_release);
    }
    return kOk;
}

void AudioCustomFilter::Run(float*, float* out, unsigned int length, int channels)
{
    // The output holds the input on entry: every early return passes the block on as it came.
    if (!m_Behaviour || !m_Method || m_Instance == 0 || !m_Behaviour->GetEnabled() || channels <= 0)
        return;
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager || !AttachMixerThread(m_Domain))
        return;
    ScriptingObjectPtr instance = ScriptingGCHandleGetTarget(m_Instance);
    // Counts interleaved floats, widened before multiplying: 1024 frames of 2 channels give 2048
    // samples, or 8192 bytes copied each way.
    const size_t samples = size_t(length) * size_t(channels);
    ScriptingArrayPtr array = instance ? manager->GetFilterScratchArray(samples) : nullptr;
    if (!array)
        return;
    float* data = ScriptingArrayElementAddress<float>(array, 0);
    std::memcpy(data, out, samples * sizeof(float));
    ScriptingInvocation invocation(m_Method);
    invocation.object = instance;
    invocation.logContextInstanceID = m_InstanceID;
    invocation.AddArray(array);
    invocation.AddInt(channels);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    // The script works on the array, not on the kit's buffer, so skipping this copy is enough to
    // discard a half-finished block.
    if (exception == nullptr)
        std::memcpy(out, data, samples * sizeof(float));
}
