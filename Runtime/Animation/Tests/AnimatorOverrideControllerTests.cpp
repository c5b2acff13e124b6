/*
 * Tests how AnimatorOverrideController replaces the clips of another controller, caches its
 * bindings and informs its users. A global environment starts the scene runtime and installs a
 * small user class that counts change messages. The fixture then builds, for each test, a
 * controller with three clips, an override of it and one such user linked to the override. The
 * tests change pairs or controllers through the override and compare its clip lists, its binding
 * pointer and the message count, and some also write the override and read it back.
 */
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/Testing/AssetBytes.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"

namespace
{
// A user of an override controller, under a class ID this program does not install
// otherwise: it counts the change messages it hears.
class ControllerUser : public Object
{
public:
    static constexpr int32_t kClassID = ClassID::Animator;
    explicit ControllerUser(MemoryLabel label) : Object(label) {}
    int32_t GetClassID() const override { return kClassID; }
    // Linking this slot to an asset's user list is what makes the object a receiver of that
    // asset's messages.
    BackReferenceSlot slot{this};
    int32_t messages = 0;
};

constexpr const EngineSubsystem* kOverrideTestRows[] = {&kAnimationSubsystem};

class OverrideTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The class is installed by the callback during startup, so it is known before a fixture
        // creates a ControllerUser with NewAsset.
        StartSceneRuntime(kOverrideTestRows,
                          []
                          {
                              ClassImplementation user = LabelConstructedClass<ControllerUser>();
                              // The callback is registered under the class ID, not for one object.
                              // The cast is valid because the objects created under this ID are
                              // ControllerUser instances.
                              user.init = []
                              {
                                  RegisterMessageCallback(
                                      ControllerUser::kClassID, kOnDidModifyAnimatorController,
                                      [](Object* receiver, int32_t, MessageData&)
                                      { ++static_cast<ControllerUser*>(receiver)->messages; },
                                      0);
                              };
                              InstallClassImplementation(ControllerUser::kClassID, user);
                          });
    }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new OverrideTestEnvironment);

using Clip = PPtr<AnimationClip>;

// A controller of clips "Walk", "Run" and a second "Walk"; "Jump" is in no controller and
// "Sprint" replaces.
class OverrideControllerTest : public testing::Test
{
protected:
    OverrideControllerTest()
    {
        for (AnimationClip*& clip : clips)
            clip = NewAsset<AnimationClip>(ClassID::AnimationClip);
        // The order matches the accessors walk() to sprint(), which return clips by fixed index.
        // Change both together.
        const char* names[] = {"Walk", "Run", "Walk", "Jump", "Sprint"};
        for (int i = 0; i < 5; ++i)
            clips[i]->SetName(names[i]);
        controller = NewAsset<AnimatorController>(ClassID::AnimatorController);
        // The constant has to exist before PostLoad, which links no clips without one. The clips'
        // change messages would then never reach the override.
        controller->EnsureControllerConstant();
        controller->GetClipList() = {Ref(walk()), Ref(run()), Ref(walk2())};
        controller->PostLoad(0);
        overrides = NewAsset<AnimatorOverrideController>(ClassID::AnimatorOverrideController);
        overrides->SetController(PPtr<RuntimeAnimatorController>(controller->GetInstanceID()));
        user = NewAsset<ControllerUser>(ControllerUser::kClassID);
        // The user is linked after SetController, so the fixture's own setup is not counted.
        user->slot.LinkTo(overrides->GetUsers());
    }
    ~OverrideControllerTest() override
    {
        // The user goes first, so destroying the assets it listened to no longer involves it.
        DeleteObject(user);
        DeleteObject(overrides);
        DeleteObject(controller);
        for (AnimationClip* clip : clips)
            DeleteObject(clip);
    }

    // A null clip becomes instance ID 0.
    static Clip Ref(const Object* clip) { return Clip(clip != nullptr ? clip->GetInstanceID() : 0); }
    AnimationClip* walk() const { return clips[0]; }
    AnimationClip* run() const { return clips[1]; }
    AnimationClip* walk2() const { return clips[2]; }
    AnimationClip* jump() const { return clips[3]; }
    AnimationClip* sprint() const { return clips[4]; }

    AnimationClip* clips[5] = {};
    AnimatorController* controller = nullptr;
    AnimatorOverrideController* overrides = nullptr;
    ControllerUser* user = nullptr;
};

TEST_F(OverrideControllerTest, PairsReplaceTheirFirstOriginalAndANullOverrideLeavesItPlaying)
{
    // Setting a null override still adds a pair. "Run" therefore takes index 0 and "Walk" index 1,
    // on which the checks by index below rely.
    overrides->SetClipByName("Run", Clip());
    overrides->SetClipByName("Walk", Ref(sprint()));
    // A second pair for "Walk" and a pair for a clip the controller does not play.
    overrides->GetClips().push_back({Ref(walk()), Ref(jump())});
    overrides->GetClips().push_back({Ref(jump()), Ref(sprint())});

    // The three lists have one entry for each clip the controller plays, in its order. The pair
    // for "Jump" thus appears in none of them.
    EXPECT_EQ(overrides->GetOriginalClips(),
              (RuntimeAnimatorController::ClipList{Ref(walk()), Ref(run()), Ref(walk2())}));
    // The lists match pairs by clip, not by name, so the second "Walk" stays itself although it
    // shares the name. "Run" gives null here, and its original in the effective list.
    EXPECT_EQ(overrides->GetOverrideClips(),
              (RuntimeAnimatorController::ClipList{Ref(sprint()), Clip(), Ref(walk2())}));
    EXPECT_EQ(overrides->GetEffectiveClips(),
              (RuntimeAnimatorController::ClipList{Ref(sprint()), Ref(run()), Ref(walk2())}));
    EXPECT_EQ(overrides->GetAnimationClips(), overrides->GetEffectiveClips());

    struct Row
    {
        const char* name;
        bool effective;
        Clip expected;
    };
    // Names refer to original clips of the controller. "Jump" has a pair but is not played, and
    // "Sprint" occurs only as a replacement, so both answer null. The flag matters for "Run"
    // alone, whose override is null.
    const Row rows[] = {
        {"Run", false, Clip()},        {"Run", true, Ref(run())}, {"Walk", false, Ref(sprint())},
        {"Walk", true, Ref(sprint())}, {"Jump", true, Clip()},    {"Sprint", true, Clip()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(overrides->GetClipByName(row.name, row.effective), row.expected)
            << row.name << row.effective;
    // By name: the second "Walk" addresses the first one's pair.
    EXPECT_EQ(overrides->GetClip(Ref(walk2()), false), Ref(sprint()));
    EXPECT_EQ(overrides->GetClip(Clip(), true), Clip());

    // Setting changes only the first pair; an unknown name adds nothing and sends nothing.
    overrides->SetClip(Ref(walk2()), Ref(run()));
    // The call named walk2(), yet the pair that changed is that of walk(), found by the shared
    // name.
    EXPECT_EQ(overrides->GetClips()[1].m_OverrideClip, Ref(run()));
    EXPECT_EQ(overrides->GetClips()[2].m_OverrideClip, Ref(jump()));
    user->messages = 0;
    overrides->SetClipByName("Jump", Ref(run()));
    EXPECT_EQ(overrides->GetClips().size(), 4u);
    EXPECT_EQ(user->messages, 0);

    // Every pair is written and read back, the one without effect too.
    const std::vector<uint8_t> bytes = WriteAsset(*overrides);
    auto* read = NewAsset<AnimatorOverrideController>(ClassID::AnimatorOverrideController);
    ReadAsset(*read, bytes);
    EXPECT_EQ(read->GetController(), overrides->GetController());
    ASSERT_EQ(read->GetClips().size(), 4u);
    EXPECT_EQ(read->GetClips()[3].m_OriginalClip, Ref(jump()));
    EXPECT_EQ(WriteAsset(*read), bytes);
    DeleteObject(read);
}

TEST_F(OverrideControllerTest, BindingsAreCachedUntilAChangeAndUsersHearOfIt)
{
    ControllerBindingSet* bindings = overrides->GetControllerBindingSet();
    ASSERT_NE(bindings, nullptr);
    // The same pointer on a second call shows that the bindings were kept and not built again.
    EXPECT_EQ(overrides->GetControllerBindingSet(), bindings);
    // The override has no constant of its own but returns the one of its controller, so the
    // pointer is good only as long as that controller's constant.
    EXPECT_EQ(overrides->GetControllerConstant(), controller->GetControllerConstant());

    // The same controller again: nothing sent, the bindings kept.
    user->messages = 0;
    overrides->SetController(overrides->GetController());
    EXPECT_EQ(user->messages, 0);
    EXPECT_EQ(overrides->GetControllerBindingSet(), bindings);

    // A clip's or the controller's change drops the bindings; users hear of it only when
    // bindings were cached.
    walk()->NotifyUsers(kOnDidModifyMotion);
    EXPECT_EQ(user->messages, 1);
    controller->NotifyUsers(kOnDidModifyAnimatorController);
    // The clip's change had already dropped the bindings, so this second change finds none and
    // sends nothing. Fetching them again below makes the next change count, which gives 2.
    EXPECT_EQ(user->messages, 1);
    ASSERT_NE(overrides->GetControllerBindingSet(), nullptr);
    controller->NotifyUsers(kOnDidModifyAnimatorController);
    EXPECT_EQ(user->messages, 2);

    // A destroyed controller unlinks the override, which then has nothing to bind.
    overrides->GetControllerBindingSet();
    DeleteObject(controller);
    // The fixture's destructor deletes this member too, so it must not keep pointing to the
    // destroyed controller.
    controller = nullptr;
    EXPECT_EQ(overrides->GetControllerBindingSet(), nullptr);
    EXPECT_EQ(overrides->GetControllerConstant(), nullptr);
    EXPECT_EQ(overrides->StringFromID(1), "");
    EXPECT_TRUE(overrides->GetOriginalClips().empty());
}

TEST_F(OverrideControllerTest, PairsSurviveARebuildWithoutAController)
{
    overrides->SetClipByName("Walk", Ref(sprint()));
    overrides->SetController(PPtr<RuntimeAnimatorController>());
    // With no controller there are no original clips to match, and the rebuild must not take that
    // as a reason to remove pairs.
    overrides->RebuildBindings();
    EXPECT_EQ(overrides->GetControllerBindingSet(), nullptr);
    ASSERT_EQ(overrides->GetClips().size(), 1u);

    auto* read = NewAsset<AnimatorOverrideController>(ClassID::AnimatorOverrideController);
    ReadAsset(*read, WriteAsset(*overrides));
    ASSERT_EQ(read->GetClips().size(), 1u);
    // The pair also survives storage, so the replacements are still there if a controller is
    // assigned later.
    EXPECT_EQ(read->GetClips()[0].m_OverrideClip, Ref(sprint()));
    DeleteObject(read);
}

TEST_F(OverrideControllerTest, OverridesOfEachOtherAnswerNoControllerWithoutRecursing)
{
    auto* other = NewAsset<AnimatorOverrideController>(ClassID::AnimatorOverrideController);
    other->SetController(PPtr<RuntimeAnimatorController>(overrides->GetInstanceID()));
    // Chained to a real controller, the second one plays it.
    EXPECT_EQ(other->GetControllerConstant(), controller->GetControllerConstant());
    // This closes the loop: each override now names the other as its controller. The assignment is
    // accepted, and it is the lookups that have to notice the loop and end.
    overrides->SetController(PPtr<RuntimeAnimatorController>(other->GetInstanceID()));

    // Both assets are asked, since the loop can be entered from either side.
    for (AnimatorOverrideController* asset : {overrides, other})
    {
        EXPECT_EQ(asset->GetControllerConstant(), nullptr);
        EXPECT_EQ(asset->GetControllerBindingSet(), nullptr);
        EXPECT_TRUE(asset->GetOriginalClips().empty());
        EXPECT_EQ(asset->StringFromID(1), "");
        EXPECT_EQ(asset->GetClipByName("Walk", true), Clip());
    }
    // The references themselves stay in place and are written and read back as they are. Only the
    // answers derived from them are empty.
    EXPECT_EQ(overrides->GetController().GetInstanceID(), other->GetInstanceID());
    auto* read = NewAsset<AnimatorOverrideController>(ClassID::AnimatorOverrideController);
    ReadAsset(*read, WriteAsset(*other));
    EXPECT_EQ(read->GetController().GetInstanceID(), overrides->GetInstanceID());
    DeleteObject(read);
    DeleteObject(other);
}
} // namespace
