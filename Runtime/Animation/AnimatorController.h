#pragma once

// The animator controller asset (class 91): a compiled controller as one tree of constant
// records (ControllerConstant.h) in the controller's own chained allocator, its string table
// (name hash -> the text it was made from) and the clips its states play. Read on the loading
// thread, linked to its clips by PostLoad on the main thread, read-only afterwards. A clip
// that changes ("OnDidModifyMotion") is passed on to the controller's users as
// "OnDidModifyAnimatorController".

#include <cstdint>

#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/ControllerConstant.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animation/StringTableEntry.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/SortedPairArray.h"

class AnimatorController : public RuntimeAnimatorController
{
public:
    static constexpr int32_t kClassID = ClassID::AnimatorController;
    using StringTable = SortedPairArray<StringTableEntry>;

    explicit AnimatorController(MemoryLabel label);
    // Tells the users, then frees the tree with the allocator.
    ~AnimatorController() override;

    DECLARE_OBJECT_SERIALIZE(AnimatorController)
    int32_t GetClassID() const override { return kClassID; }
    // Links the controller to its clips and builds their binding set, once, when it has a
    // constant.
    void PostLoad(int32_t mode) override;
    void CheckConsistency() override {}

    // The handler that passes clip changes on, and the old stored names of the controller and
    // avatar constants (registered once, with the animation classes).
    static void InitializeClass();

    ControllerConstant* GetControllerConstant() override { return m_Controller; }
    ControllerBindingSet* GetControllerBindingSet() override { return m_Bindings; }
    ClipList GetAnimationClips() const override { return m_AnimationClips; }
    core::string StringFromID(uint32_t id) const override;
    ClipList GetClipsToRegister() const override { return m_AnimationClips; }

    ClipList& GetClipList() { return m_AnimationClips; }
    StringTable& GetStringTable() { return m_TOS; }
    zarvik::memory::ChainedAllocator& GetAllocator() { return m_Allocator; }
    uint32_t GetControllerSize() const { return m_ControllerSize; }
    void SetControllerSize(uint32_t size) { m_ControllerSize = size; }
    // The root record, made in the allocator (all zero) when there is none yet; null only
    // when the allocator has no room.
    ControllerConstant* EnsureControllerConstant();

private:
    // Sorted by key with the first string of a repeated key kept.
    void KeepFirstOfEachKey();

    ClipList m_AnimationClips;
    zarvik::memory::ChainedAllocator m_Allocator{4096};
    ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    // Built from the constant and the clips once they are linked; owned by the allocator.
    ControllerBindingSet* m_Bindings = nullptr;
    StringTable m_TOS;
};

template <class TransferFunction> void AnimatorController::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    NamedObject::Transfer(transfer);
    TRANSFER(m_ControllerSize);
    if constexpr (TransferFunction::IsReading())
    {
        // The tree lands in one block of the stored size, unless the size is implausible for the bytes left.
        if (m_Controller == nullptr &&
            blob_detail::IsPlausibleBlobSize(m_ControllerSize, transfer.GetCachedReader().GetBytesLeft()))
            m_Allocator.Reserve(m_ControllerSize);
    }
    void* const previous = transfer.GetUserData();
    transfer.SetUserData(static_cast<zarvik::memory::Allocator*>(&m_Allocator));
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsWriting())
    {
        ControllerConstant scratch;
        ControllerConstant* root = EnsureControllerConstant();
        transfer.Transfer(root != nullptr ? *root : scratch, "m_Controller");
    }
    else if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        ControllerConstant scratch;
        transfer.Transfer(scratch, "m_Controller");
    }
    transfer.SetUserData(previous);
    if constexpr (TransferFunction::IsReading())
    {
        m_TOS.entries.clear();
        TRANSFER(m_TOS);
        KeepFirstOfEachKey();
    }
    else
        TRANSFER(m_TOS);
    TRANSFER(m_AnimationClips);
    transfer.Align();
}
