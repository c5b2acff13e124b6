/*
 * Checks how clips and controllers tell the objects that use them about changes, with fakes
 * installed under the engine's class IDs so that creation, messaging and destruction go through
 * the normal object system. A controller links itself into the user list of each live clip it
 * references. Notifying a clip walks that list and reaches the callbacks below, which append a
 * line of text to one shared event list that the tests compare. InstallAnimationTestClasses has to
 * run before these tests create objects, since it decides which C++ class stands behind each ID.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Motion.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"

namespace
{
// A function-local static exists from its first use, so the message callbacks and the tests share
// one list without depending on initialisation order.
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

// A clip stand-in, under the clip's class ID.
class FakeClip : public Motion
{
public:
    explicit FakeClip(MemoryLabel label) : Motion(label) {}
    int32_t GetClassID() const override { return ClassID::AnimationClip; }
};

// A controller over a fixed clip list, under the animator controller's class ID.
class FakeController : public RuntimeAnimatorController
{
public:
    explicit FakeController(MemoryLabel label) : RuntimeAnimatorController(label) {}
    int32_t GetClassID() const override { return ClassID::AnimatorController; }
    ControllerConstant* GetControllerConstant() override { return nullptr; }
    ControllerBindingSet* GetControllerBindingSet() override { return nullptr; }
    ClipList GetAnimationClips() const override { return clips; }
    core::string StringFromID(uint32_t) const override { return core::string(); }
    ClipList GetClipsToRegister() const override { return clips; }

    // Both clip getters return this list, so a test decides what gets linked by assigning it
    // before RegisterClipUsers.
    ClipList clips;
    std::string label;
    // Called after recording a message.
    void (*onMessage)(FakeController&) = nullptr;
};

// A user of a controller through one slot, under the override controller's class ID: it
// unlinks itself when told the controller changed.
class OverrideUser : public Object
{
public:
    explicit OverrideUser(MemoryLabel label) : Object(label) {}
    int32_t GetClassID() const override { return ClassID::AnimatorOverrideController; }
    BackReferenceSlot slot{this};
};

// The cast is unchecked. It holds because this callback is registered for the AnimatorController
// ID, which InstallAnimationTestClasses maps to FakeController. The event is recorded before the
// hook runs, so a hook that unlinks the controller still leaves its entry, such as
// "OnDidModifyMotion a".
void RecordControllerMessage(Object* receiver, int32_t messageID, MessageData&)
{
    FakeController& controller = *static_cast<FakeController*>(receiver);
    Events().push_back(std::string(GetMessageHandler().GetMessageName(messageID)) + " " + controller.label);
    if (controller.onMessage != nullptr)
        controller.onMessage(controller);
}

// Clearing the slot here takes the receiver out of the user list while its controller is being
// destroyed.
void RecordOverrideMessage(Object* receiver, int32_t messageID, MessageData&)
{
    Events().push_back(std::string(GetMessageHandler().GetMessageName(messageID)) + " override");
    static_cast<OverrideUser*>(receiver)->slot.Clear();
}

void RegisterControllerMessages()
{
    RegisterMessageCallback(ClassID::AnimatorController, kOnDidModifyMotion, &RecordControllerMessage, 0);
}

void RegisterOverrideMessages()
{
    RegisterMessageCallback(ClassID::AnimatorOverrideController, kOnDidModifyAnimatorController,
                            &RecordOverrideMessage, 0);
}

// The downcast relies on FakeClip being installed under the AnimationClip ID.
FakeClip* NewClip()
{
    return static_cast<FakeClip*>(
        CreateObjectOfClass(ClassID::AnimationClip, 0, kMemDefault, kCreateObjectDefault));
}

FakeController* NewController(const char* label)
{
    FakeController* controller = static_cast<FakeController*>(
        CreateObjectOfClass(ClassID::AnimatorController, 0, kMemDefault, kCreateObjectDefault));
    controller->label = label;
    return controller;
}

// The reference carries an instance ID, not a pointer, so it stops resolving once its object is
// destroyed. Null becomes ID 0, a reference to nothing.
PPtr<AnimationClip> Ref(const Object* object)
{
    return PPtr<AnimationClip>(object != nullptr ? object->GetInstanceID() : 0);
}
} // namespace

// The init hooks tie each message callback to its class. The clip gets none, because in these
// tests it sends messages and does not receive them.
void InstallAnimationTestClasses()
{
    InstallClassImplementation(ClassID::AnimationClip, LabelConstructedClass<FakeClip>());
    ClassImplementation controller = LabelConstructedClass<FakeController>();
    controller.init = &RegisterControllerMessages;
    InstallClassImplementation(ClassID::AnimatorController, controller);
    ClassImplementation user = LabelConstructedClass<OverrideUser>();
    user.init = &RegisterOverrideMessages;
    InstallClassImplementation(ClassID::AnimatorOverrideController, user);
}

class MotionTest : public testing::Test
{
protected:
    // The event list outlives each test, so entries of an earlier one would otherwise show up in
    // the comparisons.
    void SetUp() override { Events().clear(); }
};

TEST_F(MotionTest, RegisterClipUsersLinksEachLiveClipReference)
{
    FakeClip* c1 = NewClip();
    FakeClip* c2 = NewClip();
    FakeController* controller = NewController("a");
    // The null reference makes no link and the repeated clip makes two: 2 for c1 plus 1 for c2
    // gives 3.
    controller->clips = {Ref(c1), Ref(nullptr), Ref(c1), Ref(c2)};
    controller->RegisterClipUsers();
    EXPECT_EQ(3, controller->GetClipLinks().GetCount());
    // Registering again replaces the earlier links. If it added to them, the count would be 6.
    controller->RegisterClipUsers();
    EXPECT_EQ(3, controller->GetClipLinks().GetCount());
    EXPECT_EQ(2, c1->GetUsers().GetCount());
    EXPECT_EQ(1, c2->GetUsers().GetCount());

    // A listed clip is told twice.
    c1->NotifyUsers(kOnDidModifyMotion);
    EXPECT_EQ((std::vector<std::string>{"OnDidModifyMotion a", "OnDidModifyMotion a"}), Events());

    // A destroyed clip takes its link along and tells nobody.
    Events().clear();
    DeleteObject(c2);
    EXPECT_EQ(2, controller->GetClipLinks().GetCount());
    EXPECT_TRUE(Events().empty());
    // Its reference no longer resolves, so registering again skips it.
    controller->RegisterClipUsers();
    EXPECT_EQ(2, controller->GetClipLinks().GetCount());

    // Destroying the controller releases both of its links to c1, so the clip can outlive its
    // user.
    DeleteObject(controller);
    EXPECT_EQ(0, c1->GetUsers().GetCount());
    DeleteObject(c1);
}

TEST_F(MotionTest, NotifyUsersWalksFromTheLastUser)
{
    FakeClip* clip = NewClip();
    std::vector<FakeController*> controllers;
    // The users link in the order a, b, c, and the walk starts at the newest, hence the expected
    // order c, b, a.
    for (const char* label : {"a", "b", "c"})
    {
        controllers.push_back(NewController(label));
        controllers.back()->clips = {Ref(clip)};
        controllers.back()->RegisterClipUsers();
    }
    // b leaves while told: nobody is skipped or told twice.
    controllers[1]->onMessage = [](FakeController& self) { self.GetClipLinks().Clear(); };
    clip->NotifyUsers(kOnDidModifyMotion);
    EXPECT_EQ((std::vector<std::string>{"OnDidModifyMotion c", "OnDidModifyMotion b", "OnDidModifyMotion a"}),
              Events());
    // Only b cleared its links, so a and c remain.
    EXPECT_EQ(2, clip->GetUsers().GetCount());
    for (FakeController* controller : controllers)
        DeleteObject(controller);
    DeleteObject(clip);
}

TEST_F(MotionTest, DestroyingAControllerTellsItsUsers)
{
    FakeClip* clip = NewClip();
    FakeController* controller = NewController("a");
    controller->clips = {Ref(clip)};
    controller->RegisterClipUsers();
    OverrideUser* user = static_cast<OverrideUser*>(
        CreateObjectOfClass(ClassID::AnimatorOverrideController, 0, kMemDefault, kCreateObjectDefault));
    user->slot.LinkTo(controller->GetUsers());
    EXPECT_EQ(1, controller->GetUsers().GetCount());

    DeleteObject(controller);
    // The override's entry is the only one: the controller tells its own users, and leaves its
    // clip's list without a message.
    EXPECT_EQ((std::vector<std::string>{"OnDidModifyAnimatorController override"}), Events());
    EXPECT_EQ(nullptr, user->slot.GetList());
    EXPECT_EQ(0, clip->GetUsers().GetCount());
    DeleteObject(user);
    DeleteObject(clip);
}

TEST_F(MotionTest, TheBaseClassesAreAbstractNamedObjects)
{
    // The abstract classes are known by ID, yet creating one yields null.
    EXPECT_EQ(nullptr, CreateObjectOfClass(ClassID::Motion, 0, kMemDefault, kCreateObjectDefault));
    EXPECT_EQ(nullptr,
              CreateObjectOfClass(ClassID::RuntimeAnimatorController, 0, kMemDefault, kCreateObjectDefault));
    // FakeClip declares no name of its own, so the name functions come from its Motion base.
    FakeClip* clip = NewClip();
    clip->SetName("walk");
    EXPECT_STREQ("walk", clip->GetName());
    EXPECT_TRUE(IsDerivedFromClassID(ClassID::AnimationClip, ClassID::Motion));
    EXPECT_TRUE(IsDerivedFromClassID(ClassID::AnimatorController, ClassID::RuntimeAnimatorController));
    DeleteObject(clip);
}
