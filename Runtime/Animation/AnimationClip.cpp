/*
 * Implements editing, change notification, event firing and time range of an animation clip. Edits
 * to the curve sets end in ClipWasModified, which can discard the compiled muscle clip, tells the
 * motion users, marks the cached range as stale and calls the installed callback with the linked
 * states. GetRange rebuilds the range on demand, and GetLength uses it unless an animator clip has
 * a muscle clip. The callback and the event sender are globals shared by all clips, and each may
 * be null.
 */
#include "Runtime/Animation/AnimationClip.h"

#include <cmath>
#include <limits>
#include <new>

#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Serialize/TransferNameConversions.h"

namespace
{
AnimationClip::ClipModifiedCallback g_ClipModifiedCallback = nullptr;
AnimationClip::EventSender g_EventSender = nullptr;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The inverted pair does two jobs: it marks the cache as stale, and it is the neutral start for
// Widen, since widening it by (0.5, 2) gives exactly (0.5, 2).
constexpr std::pair<float, float> kRangeNotComputed{kInfinity, -kInfinity};

bool StartsWith(const core::string& text, const char* prefix)
{
    // A text shorter than the prefix is compared whole and comes out different, so it needs no
    // length check.
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

void Widen(std::pair<float, float>& range, std::pair<float, float> curveRange)
{
    range.first = std::min(range.first, curveRange.first);
    range.second = std::max(range.second, curveRange.second);
}

void Deliver(const AnimationEvent& event, Object* target)
{
    // With no sender installed the event is dropped silently. The state argument is null because
    // the clip fires on its own behalf.
    if (g_EventSender != nullptr)
        g_EventSender(event, nullptr, target);
}

// A transform property group: its two whole names and the removal message's words.
struct TransformGroup
{
    const char* storedName;
    const char* scriptName;
    const char* removalStart;
};

constexpr TransformGroup kRotationGroup{"m_LocalRotation", "localRotation",
                                        "Can't remove individual animation rotation curve "};
constexpr TransformGroup kPositionGroup{"m_LocalPosition", "localPosition",
                                        "Can't remove individual position animation curve "};
constexpr TransformGroup kScaleGroup{"m_LocalScale", "localScale",
                                     "Can't remove individual scale animation curve "};

// Sets or removes one component curve of a transform record set; false when the clip must
// not be told (an error that changed nothing, or nothing to remove).
template <class Records>
bool SetTransformCurve(Records& records, const TransformGroup& group, int32_t componentCount,
                       const core::string& path, const core::string& propertyName,
                       const AnimationCurve* curve)
{
    // Records are found by path alone; the components of one path share a single curve.
    auto found = records.begin();
    while (found != records.end() && found->path != path)
        ++found;
    if (curve == nullptr)
    {
        // The components share their keys, so one of them cannot be taken out: "localRotation"
        // removes the record, while "localRotation.x" is refused with an error.
        if (propertyName != group.storedName && propertyName != group.scriptName)
        {
            ErrorString(Format("%s%s you must remove the entire animation curve with %s.", group.removalStart,
                               propertyName.c_str(), group.storedName));
            return false;
        }
        if (found == records.end())
            return false;
        records.erase(found);
        return true;
    }
    if (found == records.end())
    {
        records.emplace_back();
        records.back().path = path;
        records.back().curve.SetPreInfinity(kCurveWrapClamp);
        records.back().curve.SetPostInfinity(kCurveWrapClamp);
        // emplace_back may move the storage, so the iterator is taken anew.
        found = records.end() - 1;
    }
    const char last = propertyName.empty() ? '\0' : propertyName.back();
    // The last letter picks the component: "localPosition.y" gives 1. A w gives 3, which fits a
    // rotation but is refused for position and scale. A whole name such as "localScale" gives -1,
    // so it serves for removal only.
    const int32_t component = last == 'x' ? 0 : last == 'y' ? 1 : last == 'z' ? 2 : last == 'w' ? 3 : -1;
    if (component < 0 || component >= componentCount)
    {
        ErrorString(
            Format("Can't assign curve because %s is not a valid Transform property.", propertyName.c_str()));
        // True although the name was refused, because a record for this path may have been added
        // above and the clip must then be told.
        return true;
    }
    MergeComponentIntoCurve(*curve, component, found->curve);
    return true;
}
} // namespace

float EffectiveSampleRate(float storedRate)
{
    // NaN fails the first test and infinity the second, so 0, -5, NaN and infinity all become 60,
    // while 24 stays 24.
    return storedRate > 0.0f && std::isfinite(storedRate) ? storedRate : 60.0f;
}

IMPLEMENT_OBJECT_SERIALIZE(AnimationClip)

AnimationClip::AnimationClip(MemoryLabel label) : Motion(label) {}

AnimationClip::~AnimationClip()
{
    // Runs while the states are still linked, so the callback can reach them; the null clip tells
    // it that the clip is going away.
    if (g_ClipModifiedCallback != nullptr)
        g_ClipModifiedCallback(nullptr, m_Listeners);
    DropMuscleClip();
    NotifyUsers(kOnDidModifyMotion);
    // The nodes belong to the states and outlive this list head. Each pass takes out the first
    // one, so none is left pointing into the destroyed clip.
    while (m_Listeners.IsLinked())
        m_Listeners.next->Unlink();
}

void AnimationClip::InitializeClass()
{
    RegisterRenamedField("AnimationClip", "m_UseCompression", "m_Compressed");
    RegisterRenamedField("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
}

void AnimationClip::PostLoad(int32_t)
{
    // The muscle clip is kept, since it may just have been loaded with the rest.
    ClipWasModified(false);
}

void AnimationClip::CheckConsistency()
{
    if (m_AnimationType >= 1 && m_AnimationType <= 3)
        return;
    m_AnimationType = kLegacy;
    DropMuscleClip();
}

// The muscle clip is never deleted by itself: its memory belongs to the blob allocator, and Reset
// gives it up as a whole. The pointer, size and bindings go with it, because they describe that
// memory's content.
void AnimationClip::DropMuscleClip()
{
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_BlobAllocator.Reset();
    // Emptied and freed.
    AnimationClipBindingConstant().genericBindings.swap(m_ClipBindingConstant.genericBindings);
    AnimationClipBindingConstant().pptrCurveMapping.swap(m_ClipBindingConstant.pptrCurveMapping);
}

void AnimationClip::GetStats(AnimationClipStats& stats) const
{
    // Transform attributes 1..3 are its position, rotation and scale; the animator's own
    // bindings of custom type 8 are muscles.
    constexpr uint8_t kMuscleCustomType = 8;
    // Clears old counts first, so the early return below leaves zeros in everything but the size.
    stats = AnimationClipStats();
    stats.size = static_cast<int32_t>(m_MuscleClipSize);
    const ClipMuscleConstant* muscle = GetRuntimeAsset();
    if (muscle == nullptr)
        return;
    for (const GenericBinding& binding : m_ClipBindingConstant.genericBindings)
    {
        ++stats.totalCurves;
        // The order of the tests decides the kind. A transform binding with an attribute outside 1
        // to 3 counts in the total only, so the kinds can add up to less than totalCurves.
        if (binding.classID == ClassID::Transform)
        {
            if (binding.attribute == 1)
                ++stats.positionCurves;
            else if (binding.attribute == 2)
                ++stats.rotationCurves;
            else if (binding.attribute == 3)
                ++stats.scaleCurves;
        }
        else if (binding.isPPtrCurve != 0)
            ++stats.pptrCurves;
        else if (binding.classID == ClassID::Animator && binding.customType == kMuscleCustomType)
            ++stats.muscleCurves;
        else
            ++stats.genericCurves;
    }
    if (const Clip* clip = muscle->m_Clip.Get())
    {
        stats.constantCurves = static_cast<int32_t>(clip->m_ConstantClip.dataSize);
        stats.denseCurves = static_cast<int32_t>(clip->m_DenseClip.m_CurveCount);
        stats.streamCurves = static_cast<int32_t>(clip->m_StreamedClip.curveCount);
    }
}

void AnimationClip::ClipWasModified(bool dropMuscleClip)
{
    if (dropMuscleClip)
        DropMuscleClip();
    NotifyUsers(kOnDidModifyMotion);
    // Marked stale before the callback, so a callback that asks for the range gets one computed
    // from the new curves.
    m_CachedRange = kRangeNotComputed;
    if (g_ClipModifiedCallback != nullptr)
        g_ClipModifiedCallback(this, m_Listeners);
}

void AnimationClip::SetClipModifiedCallback(ClipModifiedCallback callback)
{
    g_ClipModifiedCallback = callback;
}

void AnimationClip::SetEventSender(EventSender sender)
{
    g_EventSender = sender;
}

AnimationClip::EventSender AnimationClip::GetEventSender()
{
    return g_EventSender;
}

void AnimationClip::SetCurve(const core::string& relativePath, int32_t classID, PPtr<MonoScript> script,
                             const core::string& propertyName, const AnimationCurve* curve)
{
    if (m_AnimationType != kLegacy)
    {
        ErrorString("Can't use AnimationClip::SetCurve at Runtime on non Legacy AnimationClips");
        return;
    }
    if (classID == -1)
    {
        ErrorString("Can't assign curve because the type does not inherit from Component.");
        return;
    }
    if (classID == kTransformClassID)
    {
        const TransformGroup* group = nullptr;
        // Only the beginning has to match, so "m_LocalRotation.x" and "localRotation" both select
        // the rotation group. A Transform property that matches no group continues to the float
        // curves below.
        if (StartsWith(propertyName, kRotationGroup.storedName) ||
            StartsWith(propertyName, kRotationGroup.scriptName))
            group = &kRotationGroup;
        else if (StartsWith(propertyName, kPositionGroup.storedName) ||
                 StartsWith(propertyName, kPositionGroup.scriptName))
            group = &kPositionGroup;
        else if (StartsWith(propertyName, kScaleGroup.storedName) ||
                 StartsWith(propertyName, kScaleGroup.scriptName))
            group = &kScaleGroup;
        if (group != nullptr)
        {
            // Rotations need a call of their own because their record type differs from the one
            // that position and scale share; they also have four components instead of three.
            const bool changed =
                group == &kRotationGroup
                    ? SetTransformCurve(m_RotationCurves, *group, 4, relativePath, propertyName, curve)
                    : SetTransformCurve(group == &kPositionGroup ? m_PositionCurves : m_ScaleCurves, *group,
                                        3, relativePath, propertyName, curve);
            if (changed)
                ClipWasModified(true);
            return;
        }
    }
    auto found = m_FloatCurves.begin();
    // Class, path, property and script together identify a float curve. The same property on two
    // paths makes two records.
    while (found != m_FloatCurves.end() && !(found->classID == classID && found->path == relativePath &&
                                             found->attribute == propertyName && found->script == script))
        ++found;
    if (curve == nullptr)
    {
        // Nothing was removed, so the clip stays as it is and keeps its muscle clip.
        if (found == m_FloatCurves.end())
            return;
        m_FloatCurves.erase(found);
    }
    else if (found != m_FloatCurves.end())
        found->curve = *curve;
    else
    {
        FloatCurve record;
        record.curve = *curve;
        record.attribute = propertyName;
        record.path = relativePath;
        record.classID = classID;
        record.script = script;
        m_FloatCurves.push_back(record);
    }
    // The compiled muscle clip no longer matches the edited curves, so it is dropped.
    ClipWasModified(true);
}

void AnimationClip::ClearCurves()
{
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    // Events still count for the range: a cleared clip with events at 1 and 3 has the range (1,
    // 3).
    ClipWasModified(true);
}

void AnimationClip::EnsureQuaternionContinuity()
{
    for (QuaternionCurve& record : m_RotationCurves)
        ::EnsureQuaternionContinuity(record.curve);
    if (g_ClipModifiedCallback != nullptr)
        g_ClipModifiedCallback(this, m_Listeners);
}

void AnimationClip::AddRuntimeEvent(const AnimationEvent& event)
{
    auto at = m_Events.begin();
    // Keeps the events sorted by time, which GetRange relies on when it reads only the first and
    // last. An event at 2 added to events at 1, 2 and 3 goes before the existing 2.
    while (at != m_Events.end() && at->time < event.time)
        ++at;
    m_Events.insert(at, event);
    ClipWasModified(false);
}

void AnimationClip::FireAnimationEvents(float lastTime, float currentTime, Object* target)
{
    if (lastTime == currentTime || m_Events.empty())
        return;
    // Forward play covers the times after lastTime up to and including currentTime, so an event on
    // the border of two calls fires once: one at 1.0 fires for 0.5 to 1.0 and not for 1.0 to 1.5.
    // An event at time 0 would never lie after lastTime, hence the separate test for a start at 0.
    if (lastTime < currentTime)
    {
        if (lastTime == 0.0f && m_Events.front().time == 0.0f)
            Deliver(m_Events.front(), target);
        for (const AnimationEvent& event : m_Events)
            if (event.time > lastTime && event.time <= currentTime)
                Deliver(event, target);
        return;
    }
    // Playback wrapped, so the tail of the clip fires before its beginning. From 1.8 to 0.3, an
    // event at 1.9 comes first and one at 0.1 second.
    for (const AnimationEvent& event : m_Events)
        if (event.time > lastTime)
            Deliver(event, target);
    for (const AnimationEvent& event : m_Events)
        if (event.time < currentTime)
            Deliver(event, target);
}

std::pair<float, float> AnimationClip::GetRange()
{
    if (m_CachedRange != kRangeNotComputed)
        return m_CachedRange;
    std::pair<float, float> range = kRangeNotComputed;
    for (const QuaternionCurve& record : m_RotationCurves)
        Widen(range, record.curve.GetRange());
    for (const Vector3Curve& record : m_PositionCurves)
        Widen(range, record.curve.GetRange());
    for (const Vector3Curve& record : m_ScaleCurves)
        Widen(range, record.curve.GetRange());
    for (const FloatCurve& record : m_FloatCurves)
        Widen(range, record.curve.GetRange());
    // A reference key holds for one sample past the last key.
    const float sampleTime = 1.0f / EffectiveSampleRate(m_SampleRate);
    // An empty curve has no first or last key to read, so it is skipped. At 10 samples per second,
    // a last key at 2.0 extends the range to 2.1.
    for (const PPtrCurve& record : m_PPtrCurves)
        if (!record.curve.empty())
            Widen(range, {record.curve.front().time, record.curve.back().time + sampleTime});
    if (!m_Events.empty())
        Widen(range, {m_Events.front().time, m_Events.back().time});
    // Still the neutral pair, so nothing widened it. The default also keeps the stale mark out of
    // the cache, and the next call returns at once.
    if (range == kRangeNotComputed)
        range = {0.0f, 1.0f};
    m_CachedRange = range;
    return range;
}

float AnimationClip::GetLength()
{
    if (m_AnimationType != kLegacy && m_MuscleClip != nullptr)
        return m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime;
    // The length is the stop time, not the span: a range of (1, 3) gives 3. The muscle clip above
    // gives stop minus start.
    return GetRange().second;
}

ClipMuscleConstant* AnimationClip::EnsureMuscleClip()
{
    if (m_MuscleClip == nullptr)
    {
        void* memory = m_BlobAllocator.Allocate(sizeof(ClipMuscleConstant), alignof(ClipMuscleConstant));
        // Built in place in the allocator's memory, so it lives until DropMuscleClip resets the
        // allocator or the clip ends. If the allocation fails, the member stays null and a later
        // call tries again.
        if (memory != nullptr)
            m_MuscleClip = new (memory) ClipMuscleConstant();
    }
    return m_MuscleClip;
}
