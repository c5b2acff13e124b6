#include "Runtime/Animation/AnimatorController.h"

#include <algorithm>
#include <new>

#include "Runtime/Animation/AvatarConstant.h"
#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Serialize/TransferNameConversions.h"

namespace
{
void PassOnClipChange(Object* receiver, int32_t, MessageData&)
{
    static_cast<AnimatorController*>(receiver)->NotifyUsers(kOnDidModifyAnimatorController);
}
} // namespace

IMPLEMENT_OBJECT_SERIALIZE(AnimatorController)

void RegisterControllerConstantRenames()
{
    RegisterRenamedField("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterRenamedField("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    RegisterRenamedField("StateConstant", "m_ID", "m_PathID");
}

AnimatorController::AnimatorController(MemoryLabel label) : RuntimeAnimatorController(label) {}

AnimatorController::~AnimatorController()
{
    // The base destructor tells the users once more.
    NotifyUsers(kOnDidModifyAnimatorController);
    StringTable().entries.swap(m_TOS.entries);
    m_Bindings = nullptr;
    m_Controller = nullptr;
    m_Allocator.Reset();
    ClipList().swap(m_AnimationClips);
}

void AnimatorController::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyMotion, &PassOnClipChange, 0);
    RegisterControllerConstantRenames();
    RegisterAvatarConstantRenames();
}

void AnimatorController::PostLoad(int32_t)
{
    if (m_Bindings != nullptr || m_Controller == nullptr)
        return;
    RegisterClipUsers();
    m_Bindings = CreateControllerBindingSet(m_Controller, m_AnimationClips, m_Allocator);
}

core::string AnimatorController::StringFromID(uint32_t id) const
{
    const StringTable::Range found = m_TOS.EqualRange(id);
    return found.first != found.second ? found.first->second : core::string();
}

ControllerConstant* AnimatorController::EnsureControllerConstant()
{
    if (m_Controller == nullptr)
    {
        void* memory = m_Allocator.Allocate(sizeof(ControllerConstant), alignof(ControllerConstant));
        m_Controller = memory != nullptr ? new (memory) ControllerConstant() : nullptr;
    }
    return m_Controller;
}

void AnimatorController::KeepFirstOfEachKey()
{
    m_TOS.SortByKey();
    auto& entries = m_TOS.entries;
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const StringTableEntry& a, const StringTableEntry& b)
                              { return a.first == b.first; }),
                  entries.end());
}
