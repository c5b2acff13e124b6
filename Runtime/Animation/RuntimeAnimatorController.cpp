#include "Runtime/Animation/RuntimeAnimatorController.h"

#include "Runtime/Animation/Motion.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"

namespace
{
// The live motion the reference names, loading it when it is not loaded; null for 0, a
// destroyed or unloadable object, or one that is no motion.
Motion* ResolveMotion(const PPtr<AnimationClip>& clip)
{
    if (clip.GetInstanceID() == 0)
        return nullptr;
    Object* object = InstanceIDToObject(clip.GetInstanceID());
    return dynamic_cast<Motion*>(object);
}
} // namespace

RuntimeAnimatorController::~RuntimeAnimatorController()
{
    NotifyUsers(kOnDidModifyAnimatorController);
    m_ClipLinks.Clear();
    m_Users.Clear();
}

void RuntimeAnimatorController::RegisterClipUsers()
{
    const ClipList clips = GetClipsToRegister();
    m_ClipLinks.Clear();
    m_ClipLinks.Reserve(static_cast<int32_t>(clips.size()));
    for (const PPtr<AnimationClip>& clip : clips)
    {
        if (Motion* motion = ResolveMotion(clip))
            motion->AddUser(m_ClipLinks);
    }
}

void RuntimeAnimatorController::NotifyUsers(const MessageIdentifier& message)
{
    m_Users.NotifyUsers(message);
}
