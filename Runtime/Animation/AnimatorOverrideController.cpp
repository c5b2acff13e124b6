#include "Runtime/Animation/AnimatorOverrideController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Serialize/ObjectTransfer.h"

namespace
{
RuntimeAnimatorController* Resolve(PPtr<RuntimeAnimatorController> controller)
{
    if (controller.GetInstanceID() == 0)
        return nullptr;
    return dynamic_cast<RuntimeAnimatorController*>(InstanceIDToObject(controller.GetInstanceID()));
}

AnimationClip* Resolve(PPtr<AnimationClip> clip)
{
    if (clip.GetInstanceID() == 0)
        return nullptr;
    return dynamic_cast<AnimationClip*>(InstanceIDToObject(clip.GetInstanceID()));
}
} // namespace

IMPLEMENT_OBJECT_SERIALIZE(AnimatorOverrideController)

AnimatorOverrideController::AnimatorOverrideController(MemoryLabel label)
    : RuntimeAnimatorController(label), m_Allocator(label)
{
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    ClearBindings();
    m_ControllerLink.Clear();
    dynamic_array<AnimationClipOverride>(kMemDynamicArray).swap(m_Clips);
}

void AnimatorOverrideController::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyAnimatorController, &OnControllerOrClipChanged, 0);
    RegisterMessageCallback(kClassID, kOnDidModifyMotion, &OnControllerOrClipChanged, 0);
}

void AnimatorOverrideController::OnControllerOrClipChanged(Object* receiver, int32_t, MessageData&)
{
    auto& self = *static_cast<AnimatorOverrideController*>(receiver);
    const bool hadBindings = self.m_Bindings != nullptr;
    self.ClearBindings();
    // Only users that took bindings from this asset need to ask again; this also ends the
    // echo between override controllers that use each other.
    if (hadBindings)
        self.NotifyUsers(kOnDidModifyAnimatorController);
}

void AnimatorOverrideController::PostLoad(int32_t)
{
    if (RuntimeAnimatorController* controller = Resolve(m_Controller))
        m_ControllerLink.LinkTo(controller->GetUsers());
    NotifyUsers(kOnDidModifyAnimatorController);
}

RuntimeAnimatorController* AnimatorOverrideController::ResolveController() const
{
    RuntimeAnimatorController* const first = Resolve(m_Controller);
    RuntimeAnimatorController* link = first;
    for (int32_t step = 0; step < kMaxControllerChain && link != nullptr; ++step)
    {
        if (link == this)
            return nullptr;
        const auto* chained = dynamic_cast<const AnimatorOverrideController*>(link);
        if (chained == nullptr)
            return first;
        link = Resolve(chained->m_Controller);
    }
    // The chain ended at an override without a controller (then `first` answers "none" by
    // itself), or ran too long to be anything but a loop.
    return link == nullptr ? first : nullptr;
}

ControllerConstant* AnimatorOverrideController::GetControllerConstant()
{
    RuntimeAnimatorController* controller = ResolveController();
    return controller != nullptr ? controller->GetControllerConstant() : nullptr;
}

ControllerBindingSet* AnimatorOverrideController::GetControllerBindingSet()
{
    if (m_Bindings == nullptr)
        RebuildBindings();
    return m_Bindings;
}

core::string AnimatorOverrideController::StringFromID(uint32_t id) const
{
    const RuntimeAnimatorController* controller = ResolveController();
    return controller != nullptr ? controller->StringFromID(id) : core::string();
}

void AnimatorOverrideController::RebuildBindings()
{
    ClearBindings();
    RuntimeAnimatorController* controller = ResolveController();
    ControllerConstant* constant = controller != nullptr ? controller->GetControllerConstant() : nullptr;
    if (constant == nullptr)
        return;
    RegisterClipUsers();
    m_Bindings = CreateControllerBindingSet(constant, GetEffectiveClips(), m_Allocator);
}

void AnimatorOverrideController::ClearBindings()
{
    DestroyControllerBindingSet(m_Bindings, m_Allocator);
    m_Bindings = nullptr;
}

void AnimatorOverrideController::SetController(PPtr<RuntimeAnimatorController> controller)
{
    if (controller == m_Controller)
        return;
    m_ControllerLink.Clear();
    m_Controller = controller;
    if (RuntimeAnimatorController* resolved = Resolve(m_Controller))
        m_ControllerLink.LinkTo(resolved->GetUsers());
    ClearBindings();
    NotifyUsers(kOnDidModifyAnimatorController);
}

RuntimeAnimatorController::ClipList AnimatorOverrideController::GetOriginalClips() const
{
    const RuntimeAnimatorController* controller = ResolveController();
    return controller != nullptr ? controller->GetAnimationClips() : ClipList();
}

const AnimationClipOverride* AnimatorOverrideController::FindPair(PPtr<AnimationClip> original) const
{
    for (const AnimationClipOverride& pair : m_Clips)
        if (pair.m_OriginalClip == original)
            return &pair;
    return nullptr;
}

RuntimeAnimatorController::ClipList AnimatorOverrideController::GetOverrideClips() const
{
    ClipList clips = GetOriginalClips();
    for (PPtr<AnimationClip>& clip : clips)
        if (const AnimationClipOverride* pair = FindPair(clip))
            clip = pair->m_OverrideClip;
    return clips;
}

RuntimeAnimatorController::ClipList AnimatorOverrideController::GetEffectiveClips() const
{
    ClipList clips = GetOriginalClips();
    for (PPtr<AnimationClip>& clip : clips)
        if (const AnimationClipOverride* pair = FindPair(clip))
            clip = Resolve(pair->m_OverrideClip) != nullptr ? pair->m_OverrideClip : pair->m_OriginalClip;
    return clips;
}

AnimationClip* AnimatorOverrideController::FindOriginalClipByName(const core::string& name) const
{
    for (const PPtr<AnimationClip>& reference : GetOriginalClips())
    {
        AnimationClip* clip = Resolve(reference);
        if (clip != nullptr && name == clip->GetName())
            return clip;
    }
    return nullptr;
}

PPtr<AnimationClip> AnimatorOverrideController::GetClipByName(const core::string& name, bool effective) const
{
    const AnimationClip* original = FindOriginalClipByName(name);
    const AnimationClipOverride* pair =
        original != nullptr ? FindPair(PPtr<AnimationClip>(original->GetInstanceID())) : nullptr;
    if (pair == nullptr)
        return PPtr<AnimationClip>();
    if (effective && Resolve(pair->m_OverrideClip) == nullptr)
        return pair->m_OriginalClip;
    return pair->m_OverrideClip;
}

PPtr<AnimationClip> AnimatorOverrideController::GetClip(PPtr<AnimationClip> clip, bool effective) const
{
    const AnimationClip* resolved = Resolve(clip);
    return resolved != nullptr ? GetClipByName(resolved->GetName(), effective) : PPtr<AnimationClip>();
}

void AnimatorOverrideController::SetClipByName(const core::string& name, PPtr<AnimationClip> overrideClip)
{
    const AnimationClip* original = FindOriginalClipByName(name);
    if (original == nullptr)
        return;
    const PPtr<AnimationClip> reference(original->GetInstanceID());
    if (const AnimationClipOverride* pair = FindPair(reference))
        m_Clips[pair - m_Clips.data()].m_OverrideClip = overrideClip;
    else
        m_Clips.push_back(AnimationClipOverride{reference, overrideClip});
    ClearBindings();
    NotifyUsers(kOnDidModifyAnimatorController);
}

void AnimatorOverrideController::SetClip(PPtr<AnimationClip> clip, PPtr<AnimationClip> overrideClip)
{
    if (const AnimationClip* resolved = Resolve(clip))
        SetClipByName(resolved->GetName(), overrideClip);
}
