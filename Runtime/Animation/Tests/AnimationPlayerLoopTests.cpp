// The player loop's animation slot as the player's start-up fills it: the fixed steps update
// the components that animate with physics, the frame updates the others.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Player/Engine/PlayerLoop.h"
#include "Runtime/Player/Engine/PlayerLoopModuleCalls.h"
#include "Runtime/Player/Engine/PlayerLoopServices.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr const EngineSubsystem* kRows[] = {&kAnimationSubsystem};

class LoopEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartSceneRuntime(kRows);
        Object* time = CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
        time->Reset();
        SetManagerPtrInContext(kTimeManagerIndex, time);
    }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new LoopEnvironment);

struct Visit
{
    std::string name;
    bool inFixedStep;
    double time;
    bool operator==(const Visit&) const = default;
};
std::vector<Visit> g_Visits;

AnimationClip& HoldClip()
{
    auto* clip = static_cast<AnimationClip*>(
        CreateObjectOfClass(ClassID::AnimationClip, 0, kMemDefault, kCreateObjectDefault));
    clip->SetName("hold");
    Vector3Curve record;
    for (float time : {0.0f, 10.0f})
    {
        KeyframeTpl<Vector3f> key;
        key.time = time;
        record.curve.AddKey(key);
    }
    clip->GetPositionCurves().push_back(record);
    clip->ClipWasModified(false);
    return *clip;
}

TEST(AnimationPlayerLoop, FixedStepsUpdateThePhysicsListAndTheFrameUpdatesTheOther)
{
    // Only the animation entry of the engine's slots runs; the other modules are not started.
    PlayerLoopModuleCalls animationOnly;
    animationOnly.AnimationUpdate = DefaultPlayerLoopModuleCalls().AnimationUpdate;
    ASSERT_NE(animationOnly.AnimationUpdate, nullptr);
    GetPlayerLoopModuleCalls() = animationOnly;
    NullGfxDevice device;
    SetGfxDevice(&device);
    PlayerLoopServices services;
    services.stepFixedTime = [] { return GetTimeManager().StepFixedTime(); };
    GetPlayerLoopServices() = services;

    TimeManager& time = GetTimeManager();
    time.SetFixedTimestep(0.25f);
    time.SetTime(2.0);

    SceneBuilder scene;
    AnimationClip& clip = HoldClip();
    auto add = [&](const char* name, bool animatePhysics) -> Animation&
    {
        GameObject& object = scene.CreateGameObject(name);
        auto& animation = scene.AddComponent<Animation>(object, ClassID::Animation);
        PPtr<AnimationClip> entry;
        entry.SetInstanceID(clip.GetInstanceID());
        animation.GetClips().push_back(entry);
        animation.GetStateCount();
        animation.SetAnimatePhysics(animatePhysics);
        animation.Play("hold", 0);
        return animation;
    };
    add("frame", false);
    Animation& physics = add("physics", true);
    ASSERT_TRUE(physics.IsInManagerList());
    Animation::SetUpdateHook(
        [](Animation& animation)
        {
            const TimeManager& clock = GetTimeManager();
            g_Visits.push_back(
                {animation.GetGameObject().GetName(), clock.IsInFixedStep(), clock.GetCurTime()});
        });

    // A first frame brings the fixed clock up to the frame clock.
    ASSERT_TRUE(PlayerLoop());
    const double caughtUp = time.GetFixedTime();
    ASSERT_EQ(caughtUp, time.GetCurTime());

    // Then the frame clock runs half a second ahead: two fixed steps update the physics
    // list at the fixed clock, and the frame updates the frame list at the frame clock.
    g_Visits.clear();
    time.SetTime(caughtUp + 0.5);
    EXPECT_TRUE(PlayerLoop());
    const std::vector<Visit> expected = {{"physics", true, caughtUp + 0.25},
                                         {"physics", true, caughtUp + 0.5},
                                         {"frame", false, caughtUp + 0.5}};
    EXPECT_EQ(g_Visits, expected);

    Animation::SetUpdateHook(nullptr);
    GetPlayerLoopModuleCalls() = DefaultPlayerLoopModuleCalls();
    SetGfxDevice(nullptr);
    DestroyAndFreeObject(&clip);
}
} // namespace
