// The legacy animation component's sampling: the states' curves bound to the hierarchy once
// per change of the states or clips, then each bound curve blended from the states that take
// part; and the one-off sampling of a clip without a component.

#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/Internal/AnimationBlending.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"

using namespace animation_blending;

namespace
{
// x before y: the higher layer first, then the greater name.
bool SortsBefore(const AnimationState* x, const AnimationState* y)
{
    if (x->GetLayer() != y->GetLayer())
        return x->GetLayer() > y->GetLayer();
    const core::string& a = x->GetName();
    const core::string& b = y->GetName();
    // The shared prefix is compared bytewise, and if it is equal the longer name goes first:
    // "walk2" sorts before "walk".
    const size_t common = std::min(a.size(), b.size());
    const int order = std::memcmp(a.data(), b.data(), common);
    if (order != 0)
        return order > 0;
    return a.size() > b.size();
}

CurveID MakeID(const char* path, int32_t classID, const char* attribute, const Object* script,
               uint32_t& cached)
{
    CurveID id(path, classID, attribute, script, cached);
    // The hash is stored back in the curve, so later passes over the same clip skip computing it.
    // Zero stands for not computed.
    if (cached == 0)
    {
        id.ComputeHash();
        cached = id.hash;
    }
    return id;
}

// Visits the curves of all four lists with their ID, address and key count. The address is untyped
// because the lists hold different curve types.
template <class Visit> void ForEachCurveID(AnimationClip& clip, Visit visit)
{
    for (QuaternionCurve& curve : clip.GetRotationCurves())
        visit(MakeID(curve.path.c_str(), ClassID::Transform, "m_LocalRotation", nullptr, curve.hash),
              static_cast<const void*>(&curve), curve.curve.GetKeyCount());
    for (Vector3Curve& curve : clip.GetPositionCurves())
        visit(MakeID(curve.path.c_str(), ClassID::Transform, "m_LocalPosition", nullptr, curve.hash),
              static_cast<const void*>(&curve), curve.curve.GetKeyCount());
    for (Vector3Curve& curve : clip.GetScaleCurves())
        visit(MakeID(curve.path.c_str(), ClassID::Transform, "m_LocalScale", nullptr, curve.hash),
              static_cast<const void*>(&curve), curve.curve.GetKeyCount());
    for (FloatCurve& curve : clip.GetFloatCurves())
        visit(MakeID(curve.path.c_str(), curve.classID, curve.attribute.c_str(),
                     InstanceIDToObject(curve.script.GetInstanceID()), curve.hash),
              static_cast<const void*>(&curve), curve.curve.GetKeyCount());
}
} // namespace

void Animation::Sample()
{
    bool needed = false;
    for (AnimationState* state : m_States)
    {
        if (TakesPart(*state))
            needed = true;
        // The loop runs on after the first state that takes part, because the dirty bits of every
        // state have to be gathered. They stay in m_DirtyMask until a sampling handles them, even
        // if none is needed now.
        m_DirtyMask |= static_cast<uint32_t>(state->TakeDirtyMask());
    }
    if (needed)
        SampleInternal();
}

void Animation::SortStates()
{
    std::stable_sort(m_States.begin(), m_States.end(), &SortsBefore);
}

// Binds in two passes. The first collects the curve IDs of all usable states in one table and
// binds them to the hierarchy, so states animating the same property share one bound curve. The
// second gives each state a lookup as long as m_BoundCurves: entry j is that state's own curve for
// bound curve j, or null when it has none.
void Animation::Rebind()
{
    CurveIDLookup table;
    InitCurveIDTable(table);
    ReleaseBindings();
    Transform* root = GetGameObjectOrNull() != nullptr ? GetGameObject().GetTransform() : nullptr;
    if (root != nullptr)
    {
        for (AnimationState* state : m_States)
            if (state->GetClip() != nullptr && !state->IsDeleteOnNextUpdate())
                ForEachCurveID(*state->GetClip(),
                               [&](const CurveID& id, const void*, int32_t) { InsertCurveID(table, id); });
        m_BoundCurves.resize_initialized(table.size(), BoundCurve());
        GetCurveBinder().BindCurves(table, *root, m_BoundCurves, m_BoundTransforms);
        for (AnimationState* state : m_States)
        {
            // Without a lookup CollectActiveStates and BlendAdditiveStates pass over the state.
            if (state->GetClip() == nullptr || state->IsDeleteOnNextUpdate())
            {
                state->SetCurveLookup(nullptr, false);
                continue;
            }
            auto* lookup = new AnimationState::CurveLookup(kMemAnimation);
            lookup->resize_initialized(m_BoundCurves.size(), nullptr);
            ForEachCurveID(*state->GetClip(),
                           [&](const CurveID& id, const void* curve, int32_t keys)
                           {
                               // Curves with fewer than 2 keys get no entry, so the state doesn't
                               // contribute to that property.
                               if (keys < 2)
                                   return;
                               auto found = table.find(id);
                               if (found == table.end())
                                   return;
                               const BoundCurve& bound = m_BoundCurves[found->second];
                               const uint32_t kind = Kind(bound);
                               // Mixing transforms restrict only position, rotation and scale
                               // curves; other bound kinds are entered regardless.
                               if (kind >= kBindTransformPosition && kind <= kBindTransformScale &&
                                   !state->ShouldMixTransform(TargetTransform(bound)))
                                   return;
                               (*lookup)[found->second] = curve;
                           });
            // The state owns this lookup and deletes it, unlike the borrowed one of a freshly
            // queued clone.
            state->SetCurveLookup(lookup, true);
        }
    }
    // The new bound curves have no masks of their own yet. A remembered count of 0 makes the next
    // sampling with active states compute them.
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~kRebindDirty;
}

// Brings bindings and order up to date, blends the normal states, then applies the additive ones
// and finally reports the moved transforms. Up to kMaxActiveStates normal states go through cached
// bit masks; beyond that BlendAllStates works without them.
void Animation::SampleInternal()
{
    PrepareSampling();
    if (m_BoundCurves.empty())
        return;
    AnimationState* active[kMaxActiveStates];
    bool changed = false;
    const int32_t count = CollectActiveStates(active, changed);
    if (count >= 0)
    {
        // The masks depend only on which states are active and in what order, so they are kept
        // from sample to sample while that stays the same.
        if (changed || count != m_ActiveStateCount)
            UpdateStateMasks(active, count);
        if (count > 0)
            BlendActiveStates(active, count);
    }
    else
        BlendAllStates();
    // Additive states come after the normal blend so that they work on top of its result.
    BlendAdditiveStates();

    const int32_t flags = m_BoundTransforms.changeMask | (m_AnimatePhysics ? 16 : 0);
    // Each affected transform is told once, after all writes, rather than once per curve.
    for (Transform* transform : m_BoundTransforms.affected)
        transform->SendTransformChanged(flags);
}

void Animation::PrepareSampling()
{
    for (const BoundCurve& bound : m_BoundCurves)
    {
        // A target whose ID no longer leads to the same object has been destroyed or replaced, and
        // its pointer must not be written through. One such curve is enough to rebind everything,
        // and the loop has to end there because the list it walks was just released.
        if (InstanceIDToObject(bound.targetInstanceID) != bound.targetObject)
        {
            ReleaseBindings();
            m_DirtyMask |= kRebindDirty;
            break;
        }
    }
    if ((m_DirtyMask & kRebindDirty) != 0)
        Rebind();
    if ((m_DirtyMask & kLayersDirty) != 0)
    {
        SortStates();
        // Bit k of a mask means the k-th active state. Sorting can change that order, so the count
        // is reset to have the masks rebuilt.
        m_ActiveStateCount = 0;
        m_DirtyMask &= ~kLayersDirty;
    }
}

// Fills active with the normal states that take part, in list order, and answers their count, or
// -1 when there are more than kMaxActiveStates. changed is raised when a slot holds another state
// than in the previous walk; a list that only got shorter shows in the count instead.
int32_t Animation::CollectActiveStates(AnimationState** active, bool& changed)
{
    // A walk that overflows leaves the masks stale for the next one.
    int32_t count = 0;
    for (AnimationState* state : m_States)
    {
        if (!TakesPart(*state) || state->GetBlendMode() != 0 || state->GetCurveLookup() == nullptr)
            continue;
        if (count == kMaxActiveStates)
            return -1;
        changed |= m_ActiveStates[count] != state;
        m_ActiveStates[count] = state;
        active[count++] = state;
    }
    return count;
}

// Bit k of a curve's stateMask is set when active[k] animates it: with three states of which the
// first and third have the curve, the mask is 1 + 4 = 5. The mask has 32 bits, which bounds
// kMaxActiveStates.
void Animation::UpdateStateMasks(AnimationState* const* active, int32_t count)
{
    m_ActiveStateCount = count;
    const int32_t curveCount = static_cast<int32_t>(m_BoundCurves.size());
    for (int32_t j = 0; j < curveCount; ++j)
    {
        uint32_t mask = 0;
        for (int32_t k = 0; k < count; ++k)
            if (HasCurve(*active[k], j))
                mask |= 1u << k;
        m_BoundCurves[j].stateMask = mask;
    }
}

void Animation::BlendActiveStates(AnimationState* const* active, int32_t count)
{
    FieldWriteNotifier notifier;
    float base[kMaxActiveStates];
    float weights[kMaxActiveStates];
    uint32_t previousMask = 0;
    bool haveWeights = false;
    const int32_t curveCount = static_cast<int32_t>(m_BoundCurves.size());
    for (int32_t j = 0; j < curveCount; ++j)
    {
        const uint32_t mask = m_BoundCurves[j].stateMask;
        if (mask == 0)
            continue;
        // Within one sample the weights depend on the mask alone, so neighbouring curves with the
        // same mask share one computation.
        if (!haveWeights || mask != previousMask)
        {
            // A state without this curve enters with weight 0, so it takes no share of it.
            for (int32_t k = 0; k < count; ++k)
                base[k] = (mask & (1u << k)) != 0 ? active[k]->GetWeight() : 0.0f;
            ComputeLayerWeights(active, count, base, weights);
            previousMask = mask;
            haveWeights = true;
        }
        BlendInto(m_BoundCurves[j], j, active, count, weights, false, notifier);
    }
    notifier.Flush();
}

void Animation::BlendAllStates()
{
    // Every state, one bound curve at a time.
    FieldWriteNotifier notifier;
    // No real count equals -1, so the first sampling that fits the masks again rebuilds them.
    m_ActiveStateCount = -1;
    const int32_t curveCount = static_cast<int32_t>(m_BoundCurves.size());
    const int32_t stateCount = static_cast<int32_t>(m_States.size());
    // Sized by all states rather than the active ones, since index k here runs over m_States
    // directly.
    ScratchFloats base(stateCount);
    ScratchFloats weights(stateCount);
    for (int32_t j = 0; j < curveCount; ++j)
    {
        for (int32_t k = 0; k < stateCount; ++k)
        {
            AnimationState* state = m_States[k];
            base[k] = TakesPart(*state) && state->GetBlendMode() == 0 && HasCurve(*state, j)
                          ? state->GetWeight()
                          : 0.0f;
        }
        ComputeLayerWeights(m_States.data(), stateCount, &base[0], &weights[0]);
        BlendInto(m_BoundCurves[j], j, m_States.data(), stateCount, &weights[0], true, notifier);
    }
    notifier.Flush();
}

void Animation::BlendAdditiveStates()
{
    // Collected once, as the same additive states are then applied to every bound curve.
    dynamic_array<AnimationState*> additive{kMemTempAlloc};
    for (AnimationState* state : m_States)
        if (state->GetBlendMode() == 1 && TakesPart(*state) && state->GetCurveLookup() != nullptr)
            additive.push_back(state);
    if (additive.empty())
        return;
    const int32_t curveCount = static_cast<int32_t>(m_BoundCurves.size());
    for (int32_t j = 0; j < curveCount; ++j)
        BlendAdditive(m_BoundCurves[j], j, additive);
}

// ---- One-off sampling ----------------------------------------------------------------------

void SampleAnimationClip(GameObject& gameObject, AnimationClip& clip, float time, int32_t wrapMode)
{
    Transform* root = gameObject.GetTransform();
    if (root == nullptr)
        return;
    const std::pair<float, float> range = clip.GetRange();
    // The time is wrapped once and shared, so all curves are read at the same moment of the clip.
    const float t = WrapAnimationTime(time, range.first, range.second, wrapMode);
    CurveBinder& binder = GetCurveBinder();
    BoundCurve bound;
    // Each curve is bound on its own into the one reused BoundCurve, and the binding is used
    // before the next call overwrites it. A single key is enough here, whereas Rebind asks for
    // two.
    const auto bind = [&](const CurveID& id, int32_t keys)
    { return keys > 0 && binder.BindCurve(id, bound, *root) && Kind(bound) != kUnbound; };

    // bind has to come first in the condition, as Kind reads what it wrote. The kind test then
    // keeps a rotation from being written to a target bound as something else. The result is
    // normalized because interpolated quaternion components need not have unit length.
    for (QuaternionCurve& curve : clip.GetRotationCurves())
        if (bind(MakeID(curve.path.c_str(), ClassID::Transform, "m_LocalRotation", nullptr, curve.hash),
                 curve.curve.GetKeyCount()) &&
            Kind(bound) == kBindTransformRotation)
            TargetTransform(bound).SetLocalRotation(NormalizeOrIdentity(curve.curve.EvaluateClamp(t)));
    for (Vector3Curve& curve : clip.GetPositionCurves())
        if (bind(MakeID(curve.path.c_str(), ClassID::Transform, "m_LocalPosition", nullptr, curve.hash),
                 curve.curve.GetKeyCount()) &&
            Kind(bound) == kBindTransformPosition)
            TargetTransform(bound).SetLocalPosition(curve.curve.EvaluateClamp(t));
    for (Vector3Curve& curve : clip.GetScaleCurves())
        if (bind(MakeID(curve.path.c_str(), ClassID::Transform, "m_LocalScale", nullptr, curve.hash),
                 curve.curve.GetKeyCount()) &&
            Kind(bound) == kBindTransformScale)
            TargetTransform(bound).SetLocalScale(curve.curve.EvaluateClamp(t));
    for (FloatCurve& curve : clip.GetFloatCurves())
    {
        if (!bind(MakeID(curve.path.c_str(), curve.classID, curve.attribute.c_str(),
                         InstanceIDToObject(curve.script.GetInstanceID()), curve.hash),
                  curve.curve.GetKeyCount()))
            continue;
        // The owner is notified only when the value was actually set.
        if (SetBoundCurveFloatValue(bound, curve.curve.EvaluateClamp(t)))
            NotifyBoundCurveChanged(bound);
    }
}
