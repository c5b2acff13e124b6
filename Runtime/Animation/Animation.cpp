#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TransferNameConversions.h"

IMPLEMENT_OBJECT_SERIALIZE(Animation)

namespace
{
struct AnimationManager
{
    AnimationList lists[2];
};

AnimationManager* g_Manager = nullptr;
Animation::UpdateHook g_UpdateHook = nullptr;

double CurrentTime()
{
    return GetTimeManager().GetCurTime();
}

const char* const kNotFound =
    "The animation state %s could not be played because it couldn't be found!\nPlease attach an animation "
    "clip with the name '%s' or call this function only for existing animations.";
const char* const kNotAttached =
    "The animation state %s could not be played because it is not attached to the animation component!\nYou "
    "have to provide an animation state that is attached to the same animation component.";
const char* const kQueuedCloneSuffix = " - Queued Clone";

bool OnLayer(const AnimationState& state, int32_t layer, int32_t playMode)
{
    return (playMode & Animation::kStopAll) != 0 || state.GetLayer() == layer;
}

bool TakesPart(const AnimationState& state)
{
    return state.GetClip() != nullptr && state.GetEnabled() &&
           state.GetWeight() > Animation::kWeightEpsilon && !state.IsDeleteOnNextUpdate();
}

// x before y: the higher layer first, then the greater name.
bool SortsBefore(const AnimationState* x, const AnimationState* y)
{
    if (x->GetLayer() != y->GetLayer())
        return x->GetLayer() > y->GetLayer();
    const core::string& a = x->GetName();
    const core::string& b = y->GetName();
    const size_t common = std::min(a.size(), b.size());
    const int order = std::memcmp(a.data(), b.data(), common);
    if (order != 0)
        return order > 0;
    return a.size() > b.size();
}

// Scratch floats on the stack up to the byte budget, beyond it from the heap.
class ScratchFloats
{
public:
    static constexpr size_t kStackBytes = 1984;
    explicit ScratchFloats(size_t count)
    {
        if (count * sizeof(float) <= kStackBytes)
            m_Data = m_Stack;
        else
        {
            m_Heap.resize_uninitialized(count);
            m_Data = m_Heap.data();
        }
        std::fill(m_Data, m_Data + count, 0.0f);
    }
    float& operator[](size_t i) { return m_Data[i]; }

private:
    float m_Stack[kStackBytes / sizeof(float)];
    dynamic_array<float> m_Heap{kMemTempAlloc};
    float* m_Data = nullptr;
};

// Final weights of a sorted set of states; weights[i] is the state's weight, or 0 when it
// takes no part. Higher layers take their share first, the result is normalised.
void ComputeLayerWeights(AnimationState* const* states, int32_t count, const float* weights, float* out)
{
    int32_t group = -1;
    int32_t previousLayer = 0;
    float groupSums[Animation::kMaxActiveStates + 1];
    dynamic_array<float> heapSums{kMemTempAlloc};
    float* sums = groupSums;
    if (count > Animation::kMaxActiveStates)
    {
        heapSums.resize_initialized(count, 0.0f);
        sums = heapSums.data();
    }
    dynamic_array<int32_t> heapGroups{kMemTempAlloc};
    int32_t stackGroups[Animation::kMaxActiveStates + 1];
    int32_t* groups = stackGroups;
    if (count > Animation::kMaxActiveStates)
    {
        heapGroups.resize_initialized(count, 0);
        groups = heapGroups.data();
    }
    for (int32_t i = 0; i < count; ++i)
    {
        groups[i] = -1;
        if (weights[i] <= 0.0f)
            continue;
        if (group < 0 || states[i]->GetLayer() != previousLayer)
        {
            ++group;
            sums[group] = 0.0f;
            previousLayer = states[i]->GetLayer();
        }
        groups[i] = group;
        sums[group] += weights[i];
    }
    float remaining = 1.0f;
    for (int32_t g = 0; g <= group; ++g)
    {
        const float sum = sums[g];
        sums[g] = remaining / std::max(1.0f, sum);
        remaining = std::max(0.0f, remaining - remaining * sum);
    }
    float total = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        out[i] = groups[i] < 0 ? 0.0f : weights[i] * sums[groups[i]];
        total += out[i];
    }
    const float scale = total > Animation::kWeightEpsilon ? 1.0f / total : 0.0f;
    for (int32_t i = 0; i < count; ++i)
        out[i] *= scale;
}

Transform& TargetTransform(const BoundCurve& bound)
{
    return *static_cast<Transform*>(bound.targetObject);
}

uint32_t Kind(const BoundCurve& bound)
{
    return bound.targetType & kBindKindMask;
}

Vector3f SampleVector(const void* curve, const AnimationState& state)
{
    auto* record = const_cast<Vector3Curve*>(static_cast<const Vector3Curve*>(curve));
    return record->curve.EvaluateClamp(state.GetWrappedTime());
}

Quaternionf SampleRotation(const void* curve, const AnimationState& state)
{
    auto* record = const_cast<QuaternionCurve*>(static_cast<const QuaternionCurve*>(curve));
    return record->curve.EvaluateClamp(state.GetWrappedTime());
}

float SampleFloat(const void* curve, const AnimationState& state)
{
    auto* record = const_cast<FloatCurve*>(static_cast<const FloatCurve*>(curve));
    return record->curve.EvaluateClamp(state.GetWrappedTime());
}

float QuatDot(const Quaternionf& a, const Quaternionf& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quaternionf NormalizeOrIdentity(const Quaternionf& q)
{
    const float length = std::sqrt(QuatDot(q, q));
    if (length < 0.00001f)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}

Quaternionf QuatMultiply(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
        a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// Tells each object whose fields were written directly once per run of its curves.
class FieldWriteNotifier
{
public:
    void Wrote(const BoundCurve& bound)
    {
        const uint32_t kind = Kind(bound);
        if (kind != kBindFloat && kind != kBindFloatToBool)
            return;
        if (m_Object != nullptr && m_Object != bound.targetObject)
            Flush();
        m_Object = bound.targetObject;
    }
    void Flush()
    {
        if (m_Object != nullptr)
            m_Object->PostLoad(kPostLoadCreatedFromCode);
        m_Object = nullptr;
    }

private:
    Object* m_Object = nullptr;
};

// Blends the given states (sorted) into one bound curve; curveIndex selects the lookup entry.
// takesPart[i] tells whether states[i] contributes; weights are the final ones.
void BlendInto(const BoundCurve& bound, int32_t curveIndex, AnimationState* const* states, int32_t count,
               const float* weights, bool requireContribution, FieldWriteNotifier& notifier)
{
    const uint32_t kind = Kind(bound);
    if (kind == kUnbound)
        return;
    bool any = false;
    if (kind == kBindTransformPosition || kind == kBindTransformScale)
    {
        Vector3f value(0.0f, 0.0f, 0.0f);
        for (int32_t i = 0; i < count; ++i)
        {
            if (weights[i] <= Animation::kWeightEpsilon && requireContribution)
                continue;
            if (weights[i] == 0.0f)
                continue;
            const void* curve = (*states[i]->GetCurveLookup())[curveIndex];
            value = value + SampleVector(curve, *states[i]) * weights[i];
            any = true;
        }
        if (!any && requireContribution)
            return;
        *reinterpret_cast<Vector3f*>(bound.targetPtr) = value;
        if (kind == kBindTransformScale)
            TargetTransform(bound).RecalculateScaleKind();
        return;
    }
    if (kind == kBindTransformRotation)
    {
        Quaternionf q(0.0f, 0.0f, 0.0f, 0.0f);
        for (int32_t i = 0; i < count; ++i)
        {
            if (weights[i] <= Animation::kWeightEpsilon && requireContribution)
                continue;
            if (weights[i] == 0.0f)
                continue;
            const Quaternionf s = SampleRotation((*states[i]->GetCurveLookup())[curveIndex], *states[i]);
            const float w = QuatDot(q, s) < 0.0f ? -weights[i] : weights[i];
            q = Quaternionf(q.x + w * s.x, q.y + w * s.y, q.z + w * s.z, q.w + w * s.w);
            any = true;
        }
        if (!any && requireContribution)
            return;
        *reinterpret_cast<Quaternionf*>(bound.targetPtr) = NormalizeOrIdentity(q);
        return;
    }
    float value = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        if (weights[i] <= Animation::kWeightEpsilon && requireContribution)
            continue;
        if (weights[i] == 0.0f)
            continue;
        value += weights[i] * SampleFloat((*states[i]->GetCurveLookup())[curveIndex], *states[i]);
        any = true;
    }
    if (!any && requireContribution)
        return;
    SetBoundCurveFloatValue(bound, value);
    notifier.Wrote(bound);
}

bool HasCurve(const AnimationState& state, int32_t index)
{
    const AnimationState::CurveLookup* lookup = state.GetCurveLookup();
    return lookup != nullptr && (*lookup)[index] != nullptr;
}
} // namespace

Animation::Animation(MemoryLabel label) : Behaviour(label) {}

Animation::~Animation()
{
    DropRenderers();
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    for (AnimationState* state : m_Graveyard)
        delete state;
    m_Graveyard.clear();
    m_ManagerNode.RemoveFromList();
}

void Animation::SetUpdateHook(UpdateHook hook)
{
    g_UpdateHook = hook;
}

// ---- Manager -------------------------------------------------------------------------------

void Animation::CreateManager()
{
    if (g_Manager == nullptr)
        g_Manager = new AnimationManager();
}

void Animation::DestroyManager()
{
    if (g_Manager == nullptr)
        return;
    g_Manager->lists[0].clear();
    g_Manager->lists[1].clear();
    delete g_Manager;
    g_Manager = nullptr;
}

AnimationList* Animation::GetManagerList(int32_t index)
{
    if (g_Manager == nullptr || index < 0 || index > 1)
        return nullptr;
    return &g_Manager->lists[index];
}

void Animation::UpdateManager()
{
    if (g_Manager == nullptr)
        return;
    AnimationList& list = g_Manager->lists[GetTimeManager().IsInFixedStep() ? 1 : 0];
    const double now = CurrentTime();
    AnimationList pending;
    pending.append(list);
    while (!pending.empty())
    {
        AnimationListNode* node = pending.begin();
        list.push_back(*node);
        node->GetOwner()->UpdateAnimation(now);
    }
}

void Animation::AddToManager()
{
    m_ManagerNode.RemoveFromList();
    if (g_Manager == nullptr || !GetEnabled() || (!m_Visible && m_CullingType != kAlwaysAnimate))
        return;
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject == nullptr || !gameObject->IsActive() || m_States.empty())
        return;
    g_Manager->lists[m_AnimatePhysics ? 1 : 0].push_back(m_ManagerNode);
}

void Animation::RemoveFromManager()
{
    m_ManagerNode.RemoveFromList();
}

void Animation::SetAnimatePhysics(bool value)
{
    m_AnimatePhysics = value;
    if (g_Manager != nullptr && m_ManagerNode.IsInList())
        g_Manager->lists[value ? 1 : 0].push_back(m_ManagerNode);
}

// ---- Culling -------------------------------------------------------------------------------

void Animation::OnRendererEvent(void* userData, Object* renderer, int32_t eventCode)
{
    Animation& self = *static_cast<Animation*>(userData);
    if (eventCode == kEventRendererBecameVisible)
        self.SetVisible(true);
    else if (eventCode == kEventRendererBecameInvisible)
        self.SetVisible(self.AnyRendererVisible());
    else if (eventCode == kEventWillDestroyObject)
    {
        auto found = std::find(self.m_Renderers.begin(), self.m_Renderers.end(), renderer);
        if (found != self.m_Renderers.end())
            self.m_Renderers.erase(found);
        self.SetVisible(self.AnyRendererVisible());
    }
}

bool Animation::AnyRendererVisible() const
{
    const auto isVisible = HookSlot<AnimationRendererHooks>::Get().isRendererVisible;
    if (isVisible == nullptr)
        return false;
    for (Object* renderer : m_Renderers)
        if (isVisible(*renderer))
            return true;
    return false;
}

void Animation::DropRenderers()
{
    for (Object* renderer : m_Renderers)
        renderer->RemoveEventCallback(&Animation::OnRendererEvent, this);
    m_Renderers.clear();
}

void Animation::CollectRenderers()
{
    DropRenderers();
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject == nullptr || gameObject->GetTransform() == nullptr)
        return;
    dynamic_array<Transform*> pending{kMemTempAlloc};
    pending.push_back(gameObject->GetTransform());
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (Component* renderer = transform->GetGameObject().QueryComponentDerivedFrom(ClassID::Renderer))
        {
            m_Renderers.push_back(renderer);
            renderer->AddEventCallback(&Animation::OnRendererEvent, this);
        }
        // Children pushed in reverse so that they come off in order (depth first).
        for (int32_t i = transform->GetChildrenCount() - 1; i >= 0; --i)
            pending.push_back(transform->GetChild(i));
    }
    SetVisible(AnyRendererVisible());
}

void Animation::SetVisible(bool visible)
{
    const bool wasLinked = m_ManagerNode.IsInList();
    m_Visible = visible;
    AddToManager();
    if (!wasLinked && m_ManagerNode.IsInList())
        UpdateAnimation(CurrentTime());
}

void Animation::SetCullingType(int32_t type)
{
    if (type == 2 || type == 3)
        type = kBasedOnRenderers;
    if (m_CullingType == kAlwaysAnimate)
        m_ManagerNode.RemoveFromList();
    else if (m_CullingType == kBasedOnRenderers)
        DropRenderers();
    m_CullingType = type;
    if (type == kAlwaysAnimate)
    {
        if (!m_ManagerNode.IsInList())
            AddToManager();
    }
    else if (type == kBasedOnRenderers && !m_States.empty())
        CollectRenderers();
}

// ---- Lifecycle -----------------------------------------------------------------------------

void Animation::PostLoad(int32_t mode)
{
    Behaviour::PostLoad(mode);
    DropRenderers();
    if (m_CullingType == kBasedOnRenderers && !m_States.empty())
        CollectRenderers();
    GameObject* gameObject = GetGameObjectOrNull();
    if (m_PlayAutomatically && (mode & (1 | 4 | 8)) != 0 && gameObject != nullptr && gameObject->IsActive())
        PlayDefaultAnimation(kStopAll);
}

void Animation::Deactivate(int32_t operation)
{
    // Unlike other behaviours it stays in its update list; with its states stopped the
    // updates find nothing to play until a state is played again.
    Component::Deactivate(operation);
    if (operation == 1)
        return;
    Stop();
    if (!m_BoundCurves.empty())
    {
        ReleaseBindings();
        m_DirtyMask |= kRebindDirty;
    }
}

void Animation::ReleaseBindings()
{
    m_BoundCurves.clear();
    m_BoundTransforms.affected.clear();
    m_BoundTransforms.changeMask = 0;
    m_ActiveStateCount = 0;
}

// ---- States --------------------------------------------------------------------------------

AnimationClip* Animation::ResolveClip(const PPtr<AnimationClip>& clip) const
{
    Object* object = InstanceIDToObject(clip.GetInstanceID());
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), ClassID::AnimationClip))
        return nullptr;
    return static_cast<AnimationClip*>(object);
}

bool Animation::CheckLegacy(AnimationClip& clip) const
{
    if (clip.GetAnimationType() == AnimationClip::kLegacy)
        return true;
    WarningStringObject(
        Format("The AnimationClip '%s' used by the Animation component '%s' must be marked as "
               "Legacy.",
               clip.GetName(), GetName()),
        clip.GetInstanceID());
    return false;
}

AnimationState* Animation::NewState(const core::string& name, AnimationClip* clip)
{
    auto* state = new AnimationState();
    state->Init(name, clip, CurrentTime(), clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode,
                false);
    return state;
}

void Animation::BuildAnimationStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    m_States.reserve(m_Animations.size());
    for (const PPtr<AnimationClip>& entry : m_Animations)
    {
        AnimationClip* clip = ResolveClip(entry);
        if (clip == nullptr || !CheckLegacy(*clip))
            continue;
        m_States.push_back(NewState(clip->GetName(), clip));
    }
    if (m_CullingType == kBasedOnRenderers)
        CollectRenderers();
    m_DirtyMask |= kRebindDirty;
    AddToManager();
}

AnimationState* Animation::FindState(const core::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (!state->IsDeleteOnNextUpdate() && state->GetName() == name)
            return state;
    return nullptr;
}

AnimationState* Animation::FindStateOrReport(const core::string& name)
{
    AnimationState* state = FindState(name);
    if (state == nullptr)
        ErrorStringObject(Format(kNotFound, name.c_str(), name.c_str()), GetInstanceID());
    return state;
}

bool Animation::Owns(const AnimationState& state) const
{
    return std::find(m_States.begin(), m_States.end(), &state) != m_States.end();
}

void Animation::ReportNotAttached(const AnimationState& state) const
{
    ErrorStringObject(Format(kNotAttached, state.GetName().c_str()), GetInstanceID());
}

AnimationState* Animation::GetState(const core::string& name)
{
    return FindState(name);
}

AnimationState* Animation::GetStateAtIndex(int32_t index)
{
    BuildAnimationStates();
    if (index < 0 || index >= static_cast<int32_t>(m_States.size()))
        return nullptr;
    return m_States[index];
}

int32_t Animation::GetStateCount()
{
    BuildAnimationStates();
    return static_cast<int32_t>(m_States.size());
}

void Animation::DropQueueEntriesOf(const AnimationState* state)
{
    for (size_t i = m_Queue.size(); i-- > 0;)
        if (m_Queue[i].state == state)
            m_Queue.erase(m_Queue.begin() + i);
}

void Animation::FreeState(AnimationState* state)
{
    // Borrowers of the state's lookup lose it and wait for the rebind.
    AnimationState::CurveLookup* lookup = state->OwnsCurveLookup() ? state->GetCurveLookup() : nullptr;
    if (lookup != nullptr)
    {
        for (AnimationState* other : m_States)
            if (other != state && !other->OwnsCurveLookup() && other->GetCurveLookup() == lookup)
            {
                other->SetCurveLookup(nullptr, false);
                m_DirtyMask |= kRebindDirty;
            }
    }
    delete state;
}

void Animation::DestroyState(int32_t index)
{
    AnimationState* state = m_States[index];
    DropQueueEntriesOf(state);
    m_ActiveStateCount = 0;
    m_DirtyMask |= kLayersDirty;
    if (m_UpdateDepth > 0)
    {
        // The running update may still hold it: out of sampling now, freed at the update's end.
        state->MarkDeleteOnNextUpdate();
        return;
    }
    m_States.erase(m_States.begin() + index);
    FreeState(state);
}

// ---- Playing -------------------------------------------------------------------------------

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
        for (size_t i = m_Queue.size(); i-- > 0;)
        {
            AnimationState* clone = m_Queue[i].state;
            if (!OnLayer(*clone, layer, playMode))
                continue;
            m_Queue.erase(m_Queue.begin() + i);
            clone->Stop();
            clone->SetQueuedClone(true);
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

AnimationState* Animation::QueueCrossFade(AnimationState& source, float fadeLength, int32_t queueMode,
                                          int32_t playMode)
{
    if (!Owns(source) || source.GetClip() == nullptr)
    {
        ReportNotAttached(source);
        return nullptr;
    }
    auto* clone = new AnimationState();
    clone->Init(source.GetName() + kQueuedCloneSuffix, source.GetClip(), CurrentTime(), source.GetWrapMode(),
                true);
    clone->SetParentName(source.GetName());
    clone->SetLayer(source.GetLayer());
    clone->SetCurveLookup(source.GetCurveLookup(), false);
    clone->ClearDirtyMask();
    m_States.push_back(clone);
    m_DirtyMask |= kLayersDirty;
    clone->SetQueuedClone(true);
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
    for (const AnimationState* state : m_States)
        if (state->GetEnabled() && state->IsQueuedClone() && state->GetParentName() == name)
            return true;
    return false;
}

void Animation::SetWrapMode(int32_t mode)
{
    m_WrapMode = mode;
    for (AnimationState* state : m_States)
        state->SetWrapMode(mode);
}

// ---- Clips ---------------------------------------------------------------------------------

void Animation::AddClip(AnimationClip* source, const core::string& newName, int32_t firstFrame,
                        int32_t lastFrame, bool addLoopFrame)
{
    if (source == nullptr || !CheckLegacy(*source))
        return;
    const bool whole = firstFrame == kWholeFirstFrame && lastFrame == kWholeLastFrame && !addLoopFrame;
    AnimationClip* clip = source;
    if (!(whole && newName == source->GetName()))
    {
        clip = static_cast<AnimationClip*>(
            CreateObjectOfClass(ClassID::AnimationClip, 0, kMemAnimation, kCreateObjectDefault));
        CopySerializedObject(*source, *clip);
        clip->SetName(newName.c_str());
        if (!whole)
        {
            const float rate = EffectiveSampleRate(source->GetSampleRate());
            clip->ClearCurves();
            CopyClipCurvesInRange(*source, *clip, static_cast<float>(firstFrame) / rate,
                                  static_cast<float>(lastFrame) / rate, addLoopFrame);
        }
    }
    bool replaced = false;
    for (PPtr<AnimationClip>& entry : m_Animations)
    {
        AnimationClip* existing = ResolveClip(entry);
        if (existing != nullptr && newName == existing->GetName())
        {
            entry.SetInstanceID(clip->GetInstanceID());
            replaced = true;
            break;
        }
    }
    if (!replaced)
    {
        PPtr<AnimationClip> entry;
        entry.SetInstanceID(clip->GetInstanceID());
        m_Animations.push_back(entry);
    }
    if (m_States.empty())
        return;
    m_DirtyMask |= kRebindDirty;
    for (int32_t i = 0; i < static_cast<int32_t>(m_States.size()); ++i)
        if (!m_States[i]->IsDeleteOnNextUpdate() && m_States[i]->GetName() == newName)
        {
            DestroyState(i);
            break;
        }
    AnimationState* state = NewState(newName, clip);
    m_States.push_back(state);
}

void Animation::RemoveClip(AnimationClip* clip)
{
    if (clip == nullptr)
        return;
    bool removed = false;
    for (size_t i = m_Animations.size(); i-- > 0;)
        if (ResolveClip(m_Animations[i]) == clip)
        {
            m_Animations.erase(m_Animations.begin() + i);
            removed = true;
        }
    if (!removed)
        return;
    for (int32_t i = static_cast<int32_t>(m_States.size()); i-- > 0;)
        if (m_States[i]->GetClip() == clip)
            DestroyState(i);
    m_DirtyMask |= kRebindDirty;
}

void Animation::RemoveClip(const core::string& name)
{
    bool removed = false;
    for (size_t i = m_Animations.size(); i-- > 0;)
    {
        AnimationClip* clip = ResolveClip(m_Animations[i]);
        if (clip != nullptr && name == clip->GetName())
        {
            m_Animations.erase(m_Animations.begin() + i);
            removed = true;
        }
    }
    if (!removed)
        return;
    for (int32_t i = static_cast<int32_t>(m_States.size()); i-- > 0;)
        if (!m_States[i]->IsDeleteOnNextUpdate() && m_States[i]->GetName() == name)
            DestroyState(i);
    m_DirtyMask |= kRebindDirty;
}

// ---- Update --------------------------------------------------------------------------------

void Animation::SyncLayerTimes(int32_t layer)
{
    float total = 0.0f;
    float speed = 0.0f;
    float time = 0.0f;
    for (AnimationState* state : m_States)
    {
        if (!state->GetEnabled() || state->GetLayer() != layer || state->GetLength() == 0.0f)
            continue;
        const float w = state->GetWeight() > 0.0f ? state->GetWeight() : 0.0f;
        total += w;
        speed += w * state->GetSpeed() / state->GetLength();
        time += w * static_cast<float>(state->GetTimeDouble() / static_cast<double>(state->GetLength()));
    }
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

void Animation::ProcessQueue(bool& needsSample)
{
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
        m_Queue.erase(m_Queue.begin() + i);
        CrossFade(*entry.state, entry.fadeLength, entry.playMode, false);
        needsSample = true;
        allLayers = layerRemaining = -1.0f;
    }
}

void Animation::UpdateAnimation(double now)
{
    ++m_UpdateDepth;
    for (int32_t layer : m_SyncedLayers)
        SyncLayerTimes(layer);

    bool needsSample = false;
    States stopped{kMemTempAlloc};
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        if (state->GetEnabled() && !state->IsDeleteOnNextUpdate())
        {
            if (state->UpdateAnimationState(now, *this) && !state->IsDeleteOnNextUpdate())
                stopped.push_back(state);
        }
        if (TakesPart(*state))
            needsSample = true;
        m_DirtyMask |= static_cast<uint32_t>(state->TakeDirtyMask());
        // Only states flagged before this update started are freed; the rest wait a step.
        if (state->IsDeleteOnNextUpdate() &&
            std::find(m_Graveyard.begin(), m_Graveyard.end(), state) == m_Graveyard.end())
        {
            m_States.erase(m_States.begin() + i);
            DropQueueEntriesOf(state);
            m_Graveyard.push_back(state);
            m_DirtyMask |= kLayersDirty;
            m_ActiveStateCount = 0;
            continue;
        }
        ++i;
    }
    if (g_UpdateHook != nullptr)
        g_UpdateHook(*this);

    ProcessQueue(needsSample);

    // States an event destroyed meanwhile are left out of the end-of-play sample.
    for (size_t i = stopped.size(); i-- > 0;)
        if (stopped[i]->IsDeleteOnNextUpdate() || !Owns(*stopped[i]))
            stopped.erase(stopped.begin() + i);
    if (!stopped.empty())
    {
        for (AnimationState* state : stopped)
        {
            state->SwapStopSamplingTime();
            state->SetSavedWeight(state->GetWeight());
            state->SetWeight(0.0001001f);
            state->SetEnabledMark(true);
        }
        SampleInternal();
        for (AnimationState* state : stopped)
        {
            state->SwapStopSamplingTime();
            state->SetWeight(state->GetSavedWeight());
            state->SetEnabledMark(false);
        }
    }
    else if (needsSample)
        SampleInternal();

    if (--m_UpdateDepth == 0)
    {
        for (AnimationState* state : m_Graveyard)
            FreeState(state);
        m_Graveyard.clear();
    }
}

void Animation::Sample()
{
    bool needed = false;
    for (AnimationState* state : m_States)
    {
        if (TakesPart(*state))
            needed = true;
        m_DirtyMask |= static_cast<uint32_t>(state->TakeDirtyMask());
    }
    if (needed)
        SampleInternal();
}

// ---- Sampling ------------------------------------------------------------------------------

void Animation::SortStates()
{
    std::stable_sort(m_States.begin(), m_States.end(), &SortsBefore);
}

namespace
{
CurveID MakeID(const char* path, int32_t classID, const char* attribute, const Object* script,
               uint32_t& cached)
{
    CurveID id(path, classID, attribute, script, cached);
    if (cached == 0)
    {
        id.ComputeHash();
        cached = id.hash;
    }
    return id;
}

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
                               if (keys < 2)
                                   return;
                               auto found = table.find(id);
                               if (found == table.end())
                                   return;
                               const BoundCurve& bound = m_BoundCurves[found->second];
                               const uint32_t kind = Kind(bound);
                               if (kind >= kBindTransformPosition && kind <= kBindTransformScale &&
                                   !state->ShouldMixTransform(TargetTransform(bound)))
                                   return;
                               (*lookup)[found->second] = curve;
                           });
            state->SetCurveLookup(lookup, true);
        }
    }
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~kRebindDirty;
}

void Animation::SampleInternal()
{
    for (const BoundCurve& bound : m_BoundCurves)
    {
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
        m_ActiveStateCount = 0;
        m_DirtyMask &= ~kLayersDirty;
    }
    if (m_BoundCurves.empty())
        return;

    // The active list; a walk that overflows leaves the masks stale for the next one.
    AnimationState* active[kMaxActiveStates];
    int32_t count = 0;
    bool fits = true;
    bool changed = false;
    for (AnimationState* state : m_States)
    {
        if (!TakesPart(*state) || state->GetBlendMode() != 0 || state->GetCurveLookup() == nullptr)
            continue;
        if (count == kMaxActiveStates)
        {
            fits = false;
            break;
        }
        changed |= m_ActiveStates[count] != state;
        m_ActiveStates[count] = state;
        active[count++] = state;
    }
    FieldWriteNotifier notifier;
    const int32_t curveCount = static_cast<int32_t>(m_BoundCurves.size());
    if (fits)
    {
        if (changed || count != m_ActiveStateCount)
        {
            m_ActiveStateCount = count;
            for (int32_t j = 0; j < curveCount; ++j)
            {
                uint32_t mask = 0;
                for (int32_t k = 0; k < count; ++k)
                    if (HasCurve(*active[k], j))
                        mask |= 1u << k;
                m_BoundCurves[j].stateMask = mask;
            }
        }
        if (count > 0)
        {
            float base[kMaxActiveStates];
            float weights[kMaxActiveStates];
            uint32_t previousMask = 0;
            bool haveWeights = false;
            for (int32_t j = 0; j < curveCount; ++j)
            {
                const uint32_t mask = m_BoundCurves[j].stateMask;
                if (mask == 0)
                    continue;
                if (!haveWeights || mask != previousMask)
                {
                    for (int32_t k = 0; k < count; ++k)
                        base[k] = (mask & (1u << k)) != 0 ? active[k]->GetWeight() : 0.0f;
                    ComputeLayerWeights(active, count, base, weights);
                    previousMask = mask;
                    haveWeights = true;
                }
                BlendInto(m_BoundCurves[j], j, active, count, weights, false, notifier);
            }
        }
    }
    else
    {
        // Every state, one bound curve at a time.
        m_ActiveStateCount = -1;
        const int32_t stateCount = static_cast<int32_t>(m_States.size());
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
    }
    notifier.Flush();

    // Additive states on top of the blend.
    dynamic_array<AnimationState*> additive{kMemTempAlloc};
    for (AnimationState* state : m_States)
        if (state->GetBlendMode() == 1 && TakesPart(*state) && state->GetCurveLookup() != nullptr)
            additive.push_back(state);
    if (!additive.empty())
    {
        for (int32_t j = 0; j < curveCount; ++j)
        {
            const BoundCurve& bound = m_BoundCurves[j];
            const uint32_t kind = Kind(bound);
            if (kind < kBindTransformPosition || kind > kBindTransformScale)
                continue;
            bool any = false;
            if (kind == kBindTransformRotation)
            {
                Quaternionf value = *reinterpret_cast<const Quaternionf*>(bound.targetPtr);
                for (AnimationState* state : additive)
                {
                    if (!HasCurve(*state, j))
                        continue;
                    auto* record = const_cast<QuaternionCurve*>(
                        static_cast<const QuaternionCurve*>((*state->GetCurveLookup())[j]));
                    const float w = std::clamp(state->GetWeight(), 0.0f, 1.0f);
                    const Quaternionf first = record->curve.GetKey(0).value;
                    const Quaternionf conjugate(-first.x, -first.y, -first.z, first.w);
                    Quaternionf d = QuatMultiply(conjugate, SampleRotation(record, *state));
                    if (d.w < 0.0f)
                        d = Quaternionf(-d.x, -d.y, -d.z, -d.w);
                    const Quaternionf r =
                        NormalizeOrIdentity(Quaternionf(w * d.x, w * d.y, w * d.z, 1.0f + w * (d.w - 1.0f)));
                    value = QuatMultiply(value, r);
                    any = true;
                }
                if (any)
                    *reinterpret_cast<Quaternionf*>(bound.targetPtr) = NormalizeOrIdentity(value);
                continue;
            }
            Vector3f value = *reinterpret_cast<const Vector3f*>(bound.targetPtr);
            for (AnimationState* state : additive)
            {
                if (!HasCurve(*state, j))
                    continue;
                auto* record = const_cast<Vector3Curve*>(
                    static_cast<const Vector3Curve*>((*state->GetCurveLookup())[j]));
                const float w = std::clamp(state->GetWeight(), 0.0f, 1.0f);
                value = value + (SampleVector(record, *state) - record->curve.GetKey(0).value) * w;
                any = true;
            }
            if (any)
            {
                *reinterpret_cast<Vector3f*>(bound.targetPtr) = value;
                if (kind == kBindTransformScale)
                    TargetTransform(bound).RecalculateScaleKind();
            }
        }
    }

    const int32_t flags = m_BoundTransforms.changeMask | (m_AnimatePhysics ? 16 : 0);
    for (Transform* transform : m_BoundTransforms.affected)
        transform->SendTransformChanged(flags);
}

// ---- One-off sampling ----------------------------------------------------------------------

void SampleAnimationClip(GameObject& gameObject, AnimationClip& clip, float time, int32_t wrapMode)
{
    Transform* root = gameObject.GetTransform();
    if (root == nullptr)
        return;
    const std::pair<float, float> range = clip.GetRange();
    const float t = WrapAnimationTime(time, range.first, range.second, wrapMode);
    CurveBinder& binder = GetCurveBinder();
    BoundCurve bound;
    const auto bind = [&](const CurveID& id, int32_t keys)
    { return keys > 0 && binder.BindCurve(id, bound, *root) && Kind(bound) != kUnbound; };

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
        if (SetBoundCurveFloatValue(bound, curve.curve.EvaluateClamp(t)))
            NotifyBoundCurveChanged(bound);
    }
}

// ---- Class ---------------------------------------------------------------------------------

namespace
{
class AnimationStateNetworkProvider final : public IAnimationStateNetworkProvider
{
public:
    int32_t GetNetworkStateCount(Animation& animation) override { return animation.GetStateCount(); }
    void GetNetworkStates(Animation& animation, NetworkAnimationState* states, int32_t count) override
    {
        const int32_t n = std::min(count, animation.GetStateCount());
        for (int32_t i = 0; i < n; ++i)
        {
            const AnimationState& state = *animation.GetStateAtIndex(i);
            states[i].enabled = state.GetEnabled() ? 1 : 0;
            states[i].weight = state.GetWeight();
            states[i].time = state.GetTime();
        }
    }
    void SetNetworkStates(Animation& animation, const NetworkAnimationState* states, int32_t count) override
    {
        const int32_t n = std::min(count, animation.GetStateCount());
        for (int32_t i = 0; i < n; ++i)
        {
            AnimationState& state = *animation.GetStateAtIndex(i);
            state.SetEnabled(states[i].enabled != 0);
            state.SetWeight(states[i].weight);
            state.SetTime(states[i].time);
        }
    }
};
} // namespace

void CreateAnimationStateNetworkProvider()
{
    if (GetIAnimationStateNetworkProvider() == nullptr)
        SetIAnimationStateNetworkProvider(new AnimationStateNetworkProvider());
}

void DestroyAnimationStateNetworkProvider()
{
    delete GetIAnimationStateNetworkProvider();
    SetIAnimationStateNetworkProvider(nullptr);
}

void Animation::InitializeClass()
{
    CreateManager();
    CreateAnimationStateNetworkProvider();
    RegisterRenamedField("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterRenamedField("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

void Animation::CleanupClass()
{
    DestroyManager();
    DestroyAnimationStateNetworkProvider();
}
