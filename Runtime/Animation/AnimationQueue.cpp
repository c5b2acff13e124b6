// The legacy animation component's playing, cross-fades and blends, and the queue of plays
// waiting for their layer to finish.

#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
const char* const kQueuedCloneSuffix = " - Queued Clone";

// With the kStopAll bit set every state matches, whatever its layer.
bool OnLayer(const AnimationState& state, int32_t layer, int32_t playMode)
{
    return (playMode & Animation::kStopAll) != 0 || state.GetLayer() == layer;
}
} // namespace

bool Animation::Play(const core::string& name, int32_t playMode)
{
    if (playMode == kPlayQueued)
    {
        QueueCrossFade(name, 0.0f, kCompleteOthers, kStopSameLayer);
        return true;
    }
    if (AnimationState* state = FindStateOrReport(name))
        CrossFade(*state, 0.0f, playMode, true);
    return true;
}

bool Animation::PlayDefaultAnimation(int32_t playMode)
{
    AnimationClip* clip = ResolveClip(m_Animation);
    if (clip == nullptr)
        return false;
    BuildAnimationStates();
    AnimationState* found = nullptr;
    // The default animation is matched by clip, not by name; the first state in list order that
    // plays the clip wins.
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip)
        {
            found = state;
            break;
        }
    if (found == nullptr)
    {
        DebugStringToFile("Default clip could not be found in attached animations list.", 0, __FILE__,
                          __LINE__, kLogLog, GetInstanceID(), 0);
        return false;
    }
    if (playMode == kPlayQueued)
        QueueCrossFade(*found, 0.0f, kCompleteOthers, kStopSameLayer);
    else
        CrossFade(*found, 0.0f, playMode, true);
    return true;
}

void Animation::CrossFade(const core::string& name, float fadeLength, int32_t playMode)
{
    if (AnimationState* state = FindStateOrReport(name))
        CrossFade(*state, fadeLength, playMode, true);
}

// One pass over the states raises the target to weight 1 and takes the others that OnLayer selects
// down to 0. With a fade of 0.3 the others sink over 0.3 seconds and stop when they arrive; at
// 0.001 or less both happen at once. ProcessQueue passes stopQueued as false, so starting one
// waiting play leaves those behind it in the queue.
void Animation::CrossFade(AnimationState& target, float fadeLength, int32_t playMode, bool stopQueued)
{
    const int32_t layer = target.GetLayer();
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (!OnLayer(*state, layer, playMode))
            continue;
        if (state == &target)
        {
            state->SetEnabled(true);
            if (fadeLength > 0.001f)
                state->FadeTo(1.0f, fadeLength, false);
            else
                state->SetWeightImmediate(1.0f, false);
            state->SetFadeLength(fadeLength);
            found = true;
        }
        else if (fadeLength > 0.001f)
            state->FadeTo(0.0f, fadeLength, true);
        else
        {
            state->Stop();
            state->SetWeightImmediate(0.0f, false);
        }
    }
    if (stopQueued)
    {
        // Walking backwards keeps the indices still to be visited valid after an erase.
        for (size_t i = m_Queue.size(); i-- > 0;)
        {
            AnimationState* clone = m_Queue[i].state;
            if (!OnLayer(*clone, layer, playMode))
                continue;
            m_Queue.erase(m_Queue.begin() + i);
            clone->Stop();
            clone->SetQueuedClone(true);
            // A waiting clone is not enabled yet, and Stop marks only enabled clones for deletion,
            // so the mark is set here explicitly.
            clone->MarkDeleteOnNextUpdate();
        }
    }
    if (!found)
        ReportNotAttached(target);
}

void Animation::Blend(const core::string& name, float targetWeight, float fadeLength)
{
    if (AnimationState* state = FindStateOrReport(name))
        Blend(*state, targetWeight, fadeLength);
}

// Unlike CrossFade this leaves the other states alone, and the state stays enabled even when it is
// blended down to 0.
void Animation::Blend(AnimationState& state, float targetWeight, float fadeLength)
{
    if (!Owns(state))
    {
        ReportNotAttached(state);
        return;
    }
    state.SetEnabled(true);
    state.FadeTo(targetWeight, fadeLength, false);
    state.SetFadeLength(fadeLength);
}

AnimationState* Animation::QueueCrossFade(const core::string& name, float fadeLength, int32_t queueMode,
                                          int32_t playMode)
{
    AnimationState* state = FindStateOrReport(name);
    return state != nullptr ? QueueCrossFade(*state, fadeLength, queueMode, playMode) : nullptr;
}

// The play runs on a clone of the source, so the source can go on playing while its clone waits or
// fades in. The clone joins m_States at once but stays disabled until a CrossFade enables it.
AnimationState* Animation::QueueCrossFade(AnimationState& source, float fadeLength, int32_t queueMode,
                                          int32_t playMode)
{
    if (!Owns(source) || source.GetClip() == nullptr)
    {
        ReportNotAttached(source);
        return nullptr;
    }
    auto* clone = new AnimationState();
    clone->Init(source.GetName() + kQueuedCloneSuffix, source.GetClip(), GetTimeManager().GetCurTime(),
                source.GetWrapMode(), true);
    clone->SetParentName(source.GetName());
    clone->SetLayer(source.GetLayer());
    // The clone borrows the source's lookup without owning it, as both play the same clip.
    clone->SetCurveLookup(source.GetCurveLookup(), false);
    // Init raised the rebind and layer bits. The borrowed lookup makes a rebind needless, so they
    // are cleared here and only the re-sorting is asked for below.
    clone->ClearDirtyMask();
    m_States.push_back(clone);
    m_DirtyMask |= kLayersDirty;
    clone->SetQueuedClone(true);
    // Any mode but kCompleteOthers starts the clone immediately; otherwise it waits for
    // ProcessQueue.
    if (queueMode != kCompleteOthers)
        CrossFade(*clone, fadeLength, playMode, true);
    else
        m_Queue.push_back({playMode, 0, fadeLength, clone});
    return clone;
}

void Animation::Stop()
{
    for (AnimationState* state : m_States)
        state->Stop();
    m_Queue.clear();
}

void Animation::Stop(const core::string& name)
{
    for (AnimationState* state : m_States)
    {
        // Clones answer to the name of the state they were made from, so stopping a state by name
        // also stops its clones.
        const core::string& own = state->IsQueuedClone() ? state->GetParentName() : state->GetName();
        if (own == name)
            state->Stop();
    }
    for (size_t i = m_Queue.size(); i-- > 0;)
        if (m_Queue[i].state->GetParentName() == name)
            m_Queue.erase(m_Queue.begin() + i);
}

void Animation::Rewind()
{
    for (AnimationState* state : m_States)
        state->SetTime(0.0f);
}

void Animation::Rewind(const core::string& name)
{
    if (m_States.empty())
        return;
    if (AnimationState* state = FindState(name))
        state->SetTime(0.0f);
}

void Animation::SyncLayer(int32_t layer)
{
    // The list is kept ascending and free of duplicates, so adding a layer twice changes nothing.
    auto at = std::lower_bound(m_SyncedLayers.begin(), m_SyncedLayers.end(), layer);
    if (at == m_SyncedLayers.end() || *at != layer)
        m_SyncedLayers.insert(at, layer);
}

bool Animation::IsPlaying() const
{
    for (const AnimationState* state : m_States)
        if (state->GetEnabled())
            return true;
    return false;
}

bool Animation::IsPlaying(const core::string& name)
{
    if (AnimationState* state = FindState(name); state != nullptr && state->GetEnabled())
        return true;
    // A running clone counts as its parent playing; a waiting one is disabled and does not.
    for (const AnimationState* state : m_States)
        if (state->GetEnabled() && state->IsQueuedClone() && state->GetParentName() == name)
            return true;
    return false;
}

// Brings the enabled states of a layer to one common phase. Speeds and times are divided by clip
// length, averaged by weight and scaled back. Two clips of 1 and 2 seconds, each at weight 0.5 and
// speed 1, average 0.75 cycles per second; their effective speeds become 0.75 and 1.5, so both
// need 1.33 seconds per cycle.
void Animation::SyncLayerTimes(int32_t layer)
{
    float total = 0.0f;
    float speed = 0.0f;
    float time = 0.0f;
    for (AnimationState* state : m_States)
    {
        // Zero lengths are left out because the length is a divisor below.
        if (!state->GetEnabled() || state->GetLayer() != layer || state->GetLength() == 0.0f)
            continue;
        const float w = state->GetWeight() > 0.0f ? state->GetWeight() : 0.0f;
        total += w;
        speed += w * state->GetSpeed() / state->GetLength();
        time += w * static_cast<float>(state->GetTimeDouble() / static_cast<double>(state->GetLength()));
    }
    // Without any real weight there is no average to divide out, and the states keep their own
    // times.
    if (total <= kWeightEpsilon)
        return;
    speed /= total;
    time /= total;
    for (AnimationState* state : m_States)
    {
        if (!state->GetEnabled() || state->GetLayer() != layer || state->GetLength() == 0.0f)
            continue;
        state->SetEffectiveSpeed(state->GetLength() * speed);
        state->SetTime(state->GetLength() * time);
    }
}

// Starts each waiting play once the time left on its layer, or on all layers with kStopAll, is no
// longer than its fade. With 2 seconds of clip and a fade of 0.3, it waits at time 1.5 (0.5 left)
// and starts at 1.8 (0.2 left).
void Animation::ProcessQueue(bool& needsSample)
{
    // Negative means not worked out yet. The lambda's result starts at 0 and only grows, so it
    // can't be mistaken for this.
    float allLayers = -1.0f;
    float layerRemaining = -1.0f;
    int32_t cachedLayer = 0;
    auto remaining = [this](bool all, int32_t layer)
    {
        float result = 0.0f;
        for (AnimationState* state : m_States)
        {
            if (!state->GetEnabled() || (!all && state->GetLayer() != layer))
                continue;
            const int32_t wrap = state->GetWrapMode();
            // A state that loops, swings or holds its end has no finish, so plays behind it wait
            // until it is stopped. With nothing enabled the result is 0 and the play starts.
            if (wrap != kWrapDefault && wrap != kWrapOnce)
                return std::numeric_limits<float>::infinity();
            result = std::max(result, state->GetLength() - state->GetTime());
        }
        return result;
    };
    for (size_t i = 0; i < m_Queue.size();)
    {
        QueuedAnimation entry = m_Queue[i];
        float left;
        if ((entry.playMode & kStopAll) != 0)
        {
            if (allLayers < 0.0f)
                allLayers = remaining(true, 0);
            left = allLayers;
        }
        else
        {
            if (layerRemaining < 0.0f || cachedLayer != entry.state->GetLayer())
            {
                cachedLayer = entry.state->GetLayer();
                layerRemaining = remaining(false, cachedLayer);
            }
            left = layerRemaining;
        }
        if (entry.fadeLength < left)
        {
            ++i;
            continue;
        }
        // The erase moves the next entry to index i, so i stays put on this path.
        m_Queue.erase(m_Queue.begin() + i);
        CrossFade(*entry.state, entry.fadeLength, entry.playMode, false);
        needsSample = true;
        // The play just started is enabled and now counts itself. Dropping the cached times makes
        // a second play on the same layer wait for the first instead of starting with it.
        allLayers = layerRemaining = -1.0f;
    }
}
