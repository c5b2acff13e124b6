#pragma once

// The base of the controller assets (the animator controller and the override controller):
// the queries through which an animator reads any controller, and two user lists: the
// objects that use the controller (animators, override controllers built on it), which
// hear "OnDidModifyAnimatorController", and the controller's own links into the user lists
// of the clips it plays. Stores only the NamedObject part. Abstract; main thread.

#include <cstdint>

#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Player/BackReferences.h"
#include "Runtime/Serialize/PPtr.h"

class AnimationClip;
struct ControllerConstant;
struct ControllerBindingSet;

template <> struct PPtrClassName<AnimationClip>
{
    static const char* Get() { return "AnimationClip"; }
};

class RuntimeAnimatorController : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::RuntimeAnimatorController;
    using ClipList = core::vector<PPtr<AnimationClip>>;

    explicit RuntimeAnimatorController(MemoryLabel label) : NamedObject(label) {}
    // Tells the users "OnDidModifyAnimatorController", then clears the clip links and the
    // users. Subclass destructors run before.
    ~RuntimeAnimatorController() override;

    int32_t GetClassID() const override { return kClassID; }

    // The compiled controller the animator plays, or null.
    virtual ControllerConstant* GetControllerConstant() = 0;
    // The bindings built for that constant and the clip list, or null when they cannot be.
    virtual ControllerBindingSet* GetControllerBindingSet() = 0;
    // The clips in the order the constant's clip indices refer to them.
    virtual ClipList GetAnimationClips() const = 0;
    // The controller's string for the ID, or the empty string.
    virtual core::string StringFromID(uint32_t id) const = 0;
    // Makes the controller a user of each live clip of GetClipsToRegister, dropping the
    // links of an earlier call first. A clip listed twice is linked twice; references that
    // do not resolve are skipped.
    void RegisterClipUsers();
    // The clips RegisterClipUsers links to.
    virtual ClipList GetClipsToRegister() const = 0;

    // Sends the message to every user, the last linked first.
    void NotifyUsers(const MessageIdentifier& message);

    BackReferenceList& GetUsers() { return m_Users; }
    BackReferenceList& GetClipLinks() { return m_ClipLinks; }

private:
    BackReferenceList m_Users{this};
    BackReferenceList m_ClipLinks{this};
};
