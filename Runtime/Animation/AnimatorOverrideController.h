#pragma once

// The override controller asset (class 221): plays another controller's state machines with
// some of its clips replaced. It owns no constant: it answers with the referenced
// controller's constant and strings, a clip list in which each original clip with a usable
// override is replaced in place, and a binding set built for that list, cached until the
// pairs, the controller or one of the clips change. Main thread.
//
// The referenced controller may itself be an override controller. A chain that leads back
// to the asset (or runs past kMaxControllerChain links) counts as no controller for every
// query; the reference is kept and written as it is.

#include <cstdint>

#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct MessageData;

template <> struct PPtrClassName<RuntimeAnimatorController>
{
    static const char* Get() { return "RuntimeAnimatorController"; }
};

struct AnimationClipOverride
{
    DECLARE_SERIALIZE(AnimationClipOverride)
    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip;
};

class AnimatorOverrideController : public RuntimeAnimatorController
{
public:
    static constexpr int32_t kClassID = ClassID::AnimatorOverrideController;
    static constexpr int32_t kMaxControllerChain = 16;

    explicit AnimatorOverrideController(MemoryLabel label);
    // Frees the bindings and leaves the controller's users, then the base tells its own.
    ~AnimatorOverrideController() override;

    DECLARE_OBJECT_SERIALIZE(AnimatorOverrideController)
    int32_t GetClassID() const override { return kClassID; }
    // Joins the controller's users, then tells its own users.
    void PostLoad(int32_t mode) override;
    void CheckConsistency() override {}
    // The handler of the controller's and the clips' change messages.
    static void InitializeClass();

    ControllerConstant* GetControllerConstant() override;
    // Built on first request after each change.
    ControllerBindingSet* GetControllerBindingSet() override;
    ClipList GetAnimationClips() const override { return GetEffectiveClips(); }
    core::string StringFromID(uint32_t id) const override;
    ClipList GetClipsToRegister() const override { return GetOverrideClips(); }

    // Drops the bindings, then builds them when the controller has a constant; the pairs
    // are kept either way.
    virtual void RebuildBindings();
    virtual void ClearBindings();

    PPtr<RuntimeAnimatorController> GetController() const { return m_Controller; }
    // The pairs stay; nothing happens for the controller already set.
    void SetController(PPtr<RuntimeAnimatorController> controller);
    // The controller's clips; empty without a usable controller.
    ClipList GetOriginalClips() const;
    // Per original clip: its pair's override as stored (null included), else the original.
    ClipList GetOverrideClips() const;
    // Per original clip: its pair's override when that resolves, else the original.
    ClipList GetEffectiveClips() const;
    // The pair of the first original clip of the name: its override as stored, or with
    // effective the clip that plays. Null without such a clip or pair.
    PPtr<AnimationClip> GetClipByName(const core::string& name, bool effective) const;
    // By the clip's name; null when it does not resolve.
    PPtr<AnimationClip> GetClip(PPtr<AnimationClip> clip, bool effective) const;
    // Sets (or appends) the pair of the first original clip of the name; an unknown name
    // does nothing.
    void SetClipByName(const core::string& name, PPtr<AnimationClip> overrideClip);
    void SetClip(PPtr<AnimationClip> clip, PPtr<AnimationClip> overrideClip);

    const dynamic_array<AnimationClipOverride>& GetClips() const { return m_Clips; }
    dynamic_array<AnimationClipOverride>& GetClips() { return m_Clips; }

private:
    // m_Controller when its chain ends at a controller that is not an override; else null.
    RuntimeAnimatorController* ResolveController() const;
    AnimationClip* FindOriginalClipByName(const core::string& name) const;
    const AnimationClipOverride* FindPair(PPtr<AnimationClip> original) const;
    static void OnControllerOrClipChanged(Object* receiver, int32_t, MessageData&);

    PPtr<RuntimeAnimatorController> m_Controller;
    dynamic_array<AnimationClipOverride> m_Clips{kMemDynamicArray};
    ControllerBindingSet* m_Bindings = nullptr;
    zarvik::memory::ZarvikAllocator m_Allocator;
    BackReferenceSlot m_ControllerLink{this};
};

template <class TransferFunction> void AnimationClipOverride::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_OriginalClip);
    TRANSFER(m_OverrideClip);
}

template <class TransferFunction> void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    TRANSFER(m_Controller);
    TRANSFER(m_Clips);
}
