/*
 * Plays legacy clips on a game object through one state per clip, built on first access from the
 * clip list. A component that is enabled, active, has states and is not culled links itself into
 * one of two global lists. UpdateManager walks the list of the current kind of step and calls
 * UpdateAnimation, which advances the states, processes the queue and samples the result. States
 * destroyed while an update runs are only marked, and are freed when the outermost update ends.
 * The manager must exist before a component can link itself.
 */
#include "Runtime/Animation/Animation.h"

#include <algorithm>

#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/Animation/Internal/AnimationBlending.h"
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
// List 0 is updated on regular frames and list 1 in fixed steps; a component's m_AnimatePhysics
// picks the list.
struct AnimationManager
{
    AnimationList lists[2];
};

AnimationManager* g_Manager = nullptr;
// One hook for all components, called in each update after the states have advanced and before the
// queue is processed and the pose sampled.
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
} // namespace

Animation::Animation(MemoryLabel label) : Behaviour(label) {}

Animation::~Animation()
{
    // The renderers hold callbacks with this object as user data, so they are unregistered before
    // anything is torn down.
    DropRenderers();
    // Plain deletes are enough here: with all states going away, no borrower of a curve lookup has
    // to be repaired as in FreeState.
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
    // The nodes live inside the components, which can outlast the manager, so the lists are
    // emptied before their memory goes.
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
    // Only the list of the current kind of step is walked, so a component is not advanced by both
    // passes.
    AnimationList& list = g_Manager->lists[GetTimeManager().IsInFixedStep() ? 1 : 0];
    const double now = CurrentTime();
    AnimationList pending;
    // The whole list moves to a local one, and each node goes back before its component is
    // updated. The loop thus ends even if an update links or unlinks components: one removed from
    // the pending list is not visited, and one newly linked waits for the next pass.
    pending.append(list);
    while (!pending.empty())
    {
        AnimationListNode* node = pending.begin();
        list.push_back(*node);
        node->GetOwner()->UpdateAnimation(now);
    }
}

// Decides afresh whether the component belongs in a list. The node is unlinked first, so a call
// made when a condition no longer holds also serves as a removal. Visibility is ignored for
// kAlwaysAnimate.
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
    // Pushing a linked node moves it to the other list. An unlinked one stays out, and
    // AddToManager reads the new value later.
    if (g_Manager != nullptr && m_ManagerNode.IsInList())
        g_Manager->lists[value ? 1 : 0].push_back(m_ManagerNode);
}

// ---- Culling -------------------------------------------------------------------------------

void Animation::OnRendererEvent(void* userData, Object* renderer, int32_t eventCode)
{
    Animation& self = *static_cast<Animation*>(userData);
    // One visible renderer is enough to animate, so this event needs no search. When one
    // disappears the others decide: with three renderers and one hidden, the component keeps
    // playing.
    if (eventCode == kEventRendererBecameVisible)
        self.SetVisible(true);
    else if (eventCode == kEventRendererBecameInvisible)
        self.SetVisible(self.AnyRendererVisible());
    else if (eventCode == kEventWillDestroyObject)
    {
        // The dying renderer leaves the array before visibility is computed, so AnyRendererVisible
        // does not ask about it.
        auto found = std::find(self.m_Renderers.begin(), self.m_Renderers.end(), renderer);
        if (found != self.m_Renderers.end())
            self.m_Renderers.erase(found);
        self.SetVisible(self.AnyRendererVisible());
    }
}

bool Animation::AnyRendererVisible() const
{
    const auto isVisible = HookSlot<AnimationRendererHooks>::Get().isRendererVisible;
    // Without the hook nothing counts as visible, so a component culled by its renderers stays
    // unlinked until a became-visible event arrives.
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
    // Dropping first keeps a repeated collection from registering the same callback twice.
    DropRenderers();
    GameObject* gameObject = GetGameObjectOrNull();
    if (gameObject == nullptr || gameObject->GetTransform() == nullptr)
        return;
    // An explicit stack replaces recursion, so a deep hierarchy does not use up the call stack. At
    // most one renderer is taken from each game object.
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
    // A component that has just been linked is updated at once, so that it does not show its old
    // pose until the next manager pass.
    if (!wasLinked && m_ManagerNode.IsInList())
        UpdateAnimation(CurrentTime());
}

void Animation::SetCullingType(int32_t type)
{
    // Types 2 and 3 are treated as kBasedOnRenderers, so neither value is ever stored by this
    // setter.
    if (type == 2 || type == 3)
        type = kBasedOnRenderers;
    // What the old type set up is undone first: the unconditional link, or the renderer callbacks.
    // With renderer culling, CollectRenderers then links the component again if something is
    // visible. Without states this waits for BuildAnimationStates.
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
    // Automatic play needs at least one of the mode bits 1, 4 and 8: mode 2 alone does not start
    // it, mode 5 does.
    if (m_PlayAutomatically && (mode & (1 | 4 | 8)) != 0 && gameObject != nullptr && gameObject->IsActive())
        PlayDefaultAnimation(kStopAll);
}

void Animation::Deactivate(int32_t operation)
{
    // Unlike other behaviours it stays in its update list; with its states stopped the
    // updates find nothing to play until a state is played again.
    Component::Deactivate(operation);
    // Operation 1 leaves playback and bindings as they are.
    if (operation == 1)
        return;
    Stop();
    if (!m_BoundCurves.empty())
    {
        ReleaseBindings();
        // The dropped bindings point into the hierarchy, so the flag asks for a new bind before
        // they are needed again.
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
    // Looks the clip up by instance ID on each call and checks its class before the cast. A
    // destroyed clip or an object of another class gives null, which callers must expect.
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
    // The clip's own wrap mode wins when it is not 0; otherwise the component's applies.
    state->Init(name, clip, CurrentTime(), clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode,
                false);
    return state;
}

void Animation::BuildAnimationStates()
{
    // Does nothing once states exist, so accessors can call it freely. If every clip is missing or
    // not legacy, the states stay empty and the next access tries again, repeating the legacy
    // warnings.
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

// Skips states marked for deletion, so a replacement with the same name is found while the old
// state still waits to be freed.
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

// Compares addresses only, so a state of another component with the same name does not count.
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
    // Indices include states marked for deletion, in line with GetStateCount, and can shift when a
    // state is removed.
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
    // Walks backwards so that an erase does not move entries still to be checked.
    for (size_t i = m_Queue.size(); i-- > 0;)
        if (m_Queue[i].state == state)
            m_Queue.erase(m_Queue.begin() + i);
}

void Animation::FreeState(AnimationState* state)
{
    // Borrowers of the state's lookup lose it and wait for the rebind.
    AnimationState::CurveLookup* lookup = state->OwnsCurveLookup() ? state->GetCurveLookup() : nullptr;
    // Only the owner's lookup dies with the state. Callers must already have taken the state out
    // of m_States, or the list would keep a dangling pointer.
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
    // Queue entries go at once even when the state itself must wait, so nothing queued can start
    // it again.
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

void Animation::SetWrapMode(int32_t mode)
{
    m_WrapMode = mode;
    // Overrides the clips' own wrap modes in existing states, whereas states created later still
    // prefer a nonzero mode of their clip.
    for (AnimationState* state : m_States)
        state->SetWrapMode(mode);
}

// ---- Clips ---------------------------------------------------------------------------------

void Animation::AddClip(AnimationClip* source, const core::string& newName, int32_t firstFrame,
                        int32_t lastFrame, bool addLoopFrame)
{
    if (source == nullptr || !CheckLegacy(*source))
        return;
    // The whole clip means both sentinel frames and no added loop frame.
    const bool whole = firstFrame == kWholeFirstFrame && lastFrame == kWholeLastFrame && !addLoopFrame;
    AnimationClip* clip = source;
    // A whole clip under its own name is shared, not copied. A new name or a frame range needs a
    // separate clip, since changing the source would affect its other users.
    if (!(whole && newName == source->GetName()))
    {
        clip = static_cast<AnimationClip*>(
            CreateObjectOfClass(ClassID::AnimationClip, 0, kMemAnimation, kCreateObjectDefault));
        CopySerializedObject(*source, *clip);
        clip->SetName(newName.c_str());
        if (!whole)
        {
            // Frames become seconds through the sample rate: at 60, frames 30 to 90 cover 0.5 to
            // 1.5 seconds. The object copy also brought the full curves, so they are cleared
            // before the range is copied in.
            const float rate = EffectiveSampleRate(source->GetSampleRate());
            clip->ClearCurves();
            CopyClipCurvesInRange(*source, *clip, static_cast<float>(firstFrame) / rate,
                                  static_cast<float>(lastFrame) / rate, addLoopFrame);
        }
    }
    // A clip with the same name is replaced in its slot, which keeps the list order; only the
    // first match changes.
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
    // Without states there is nothing to swap: the next access builds them from the updated clip
    // list.
    if (m_States.empty())
        return;
    m_DirtyMask |= kRebindDirty;
    // The old state of this name goes before the new one is added. During an update DestroyState
    // only marks it, so both are briefly in the list and FindState returns the new one.
    for (int32_t i = 0; i < static_cast<int32_t>(m_States.size()); ++i)
        if (!m_States[i]->IsDeleteOnNextUpdate() && m_States[i]->GetName() == newName)
        {
            DestroyState(i);
            break;
        }
    // The new state goes to the end, so its index can differ from the clip's position in
    // m_Animations.
    AnimationState* state = NewState(newName, clip);
    m_States.push_back(state);
}

void Animation::RemoveClip(AnimationClip* clip)
{
    if (clip == nullptr)
        return;
    bool removed = false;
    // Removes duplicates of the clip too; if it was not in the list, the states are left alone.
    for (size_t i = m_Animations.size(); i-- > 0;)
        if (ResolveClip(m_Animations[i]) == clip)
        {
            m_Animations.erase(m_Animations.begin() + i);
            removed = true;
        }
    if (!removed)
        return;
    // Descending order keeps the remaining indices valid, because DestroyState erases the element
    // when no update is running.
    for (int32_t i = static_cast<int32_t>(m_States.size()); i-- > 0;)
        if (m_States[i]->GetClip() == clip)
            DestroyState(i);
    m_DirtyMask |= kRebindDirty;
}

// Removes every clip with this name, unlike AddClip, which replaces only the first match. States
// are then matched by their own names, not by their clips.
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

void Animation::UpdateAnimation(double now)
{
    // While the depth is above zero, DestroyState marks states and does not free them, so the
    // pointers held below stay valid even if an event removes a clip.
    ++m_UpdateDepth;
    // Synced layers are aligned before any state advances, so all their states start this step
    // from matching times.
    for (int32_t layer : m_SyncedLayers)
        SyncLayerTimes(layer);

    bool needsSample = false;
    States stopped{kMemTempAlloc};
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        if (state->GetEnabled() && !state->IsDeleteOnNextUpdate())
        {
            // True means that the state stopped in this step; it is kept for one last sample
            // below. The second check leaves out a state that was destroyed during its own update.
            if (state->UpdateAnimationState(now, *this) && !state->IsDeleteOnNextUpdate())
                stopped.push_back(state);
        }
        // Disabled states are not advanced, but they are still asked here, and their dirty flags
        // are still collected.
        if (animation_blending::TakesPart(*state))
            needsSample = true;
        m_DirtyMask |= static_cast<uint32_t>(state->TakeDirtyMask());
        // Only states flagged before this update started are freed; the rest wait a step.
        if (state->IsDeleteOnNextUpdate() &&
            std::find(m_Graveyard.begin(), m_Graveyard.end(), state) == m_Graveyard.end())
        {
            // The next state slides into slot i, so the loop continues without incrementing. The
            // state moves to the graveyard and keeps its memory until the outermost update ends.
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

    // Runs after all states have advanced, so the queue sees this step's times and stops.
    ProcessQueue(needsSample);

    // States an event destroyed meanwhile are left out of the end-of-play sample.
    for (size_t i = stopped.size(); i-- > 0;)
        if (stopped[i]->IsDeleteOnNextUpdate() || !Owns(*stopped[i]))
            stopped.erase(stopped.begin() + i);
    if (!stopped.empty())
    {
        // A state that has just stopped would otherwise miss its final pose. For one sample it is
        // switched to its stop time, given a tiny weight and marked enabled; afterwards the second
        // swap and the saved weight restore it, and it ends disabled.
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

    // An update can nest, for example when a renderer event makes the component visible again.
    // Going from depth 2 to 1 frees nothing, since the outer loop may still hold those states;
    // going from 1 to 0 frees them all.
    if (--m_UpdateDepth == 0)
    {
        for (AnimationState* state : m_Graveyard)
            FreeState(state);
        m_Graveyard.clear();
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
        // Writes no more than the caller's array holds: with room for 8 and 5 states, entries 5 to
        // 7 stay untouched. GetStateCount also builds the states if needed.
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
        // Entries are matched to states by index and not by name, so sender and receiver need the
        // same state order. Surplus entries are ignored, and surplus states keep their values.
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
    // A provider that is already installed stays, so a second call neither replaces nor leaks it.
    if (GetIAnimationStateNetworkProvider() == nullptr)
        SetIAnimationStateNetworkProvider(new AnimationStateNetworkProvider());
}

void DestroyAnimationStateNetworkProvider()
{
    // Deleting null is harmless, and clearing the slot lets a later create call install a new
    // provider.
    delete GetIAnimationStateNetworkProvider();
    SetIAnimationStateNetworkProvider(nullptr);
}

void Animation::InitializeClass()
{
    // The manager is created here, before components try to link themselves: without it
    // AddToManager leaves them unlinked.
    CreateManager();
    CreateAnimationStateNetworkProvider();
    RegisterRenamedField("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterRenamedField("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

void Animation::CleanupClass()
{
    // Components that outlive this call keep working unlinked, since the manager functions check
    // for null.
    DestroyManager();
    DestroyAnimationStateNetworkProvider();
}
