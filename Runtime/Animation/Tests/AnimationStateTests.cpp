#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/Tests/ClipTestHelpers.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Player/TimeManager.h"

extern void InstallCurveBindingTestClasses();

namespace
{
constexpr const EngineSubsystem* kStateTestRows[] = {&kAnimationSubsystem};

class StateTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartSceneRuntime(kStateTestRows, &InstallCurveBindingTestClasses);
        Object* time = CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
        time->Reset();
        SetManagerPtrInContext(kTimeManagerIndex, time);
    }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new StateTestEnvironment);

std::vector<float> g_Fired;

void RecordEvent(const AnimationEvent& event, AnimationState*, Object*)
{
    g_Fired.push_back(event.time);
}

// The scripted game time: the states read it when enabled, the updates are given it.
class AnimationStateTest : public testing::Test
{
protected:
    AnimationStateTest() : owner(scene.CreateGameObject("Owner"))
    {
        g_Fired.clear();
        AnimationClip::SetEventSender(&RecordEvent);
        GetTimeManager().SetTime(kStart);
        now = GetTimeManager().GetCurTime();
    }
    ~AnimationStateTest() override
    {
        AnimationClip::SetEventSender(nullptr);
        for (AnimationClip* clip : clips)
            DestroyAndFreeObject(clip);
    }

    // A clip spanning [start, end] with events at the given times.
    AnimationClip& Clip(float start, float end, const std::vector<float>& events = {})
    {
        AnimationClip* clip = NewClip();
        clips.push_back(clip);
        FloatCurve record;
        record.curve = start == end ? Curve({{start, 0.0f}}) : Curve({{start, 0.0f}, {end, 1.0f}});
        record.attribute = "speed";
        clip->GetFloatCurves().push_back(record);
        for (float time : events)
        {
            AnimationEvent event;
            event.time = time;
            event.functionName = "OnStep";
            clip->AddRuntimeEvent(event);
        }
        clip->ClipWasModified(false);
        return *clip;
    }

    // Initialised at the current game time and enabled.
    void Play(AnimationState& state, AnimationClip& clip, int32_t wrapMode)
    {
        state.Init("state", &clip, GetTimeManager().GetCurTime(), wrapMode, false);
        state.SetEnabled(true);
    }

    bool Advance(AnimationState& state, double seconds)
    {
        now += seconds;
        return state.UpdateAnimationState(now, owner);
    }

    static constexpr double kStart = 10.0;
    double now = 0.0;
    SceneBuilder scene;
    GameObject& owner;
    std::vector<AnimationClip*> clips;
};

TEST_F(AnimationStateTest, WrapModesMapTimesIntoTheRange)
{
    const int32_t modes[] = {0, 1, 2, 4, 8, 3};
    struct Row
    {
        float time;
        float wrapped[6];
    };
    const Row rows[] = {
        {0.5f, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
        {1.25f, {1.25f, 1.0f, 0.25f, 0.75f, 1.0f, 1.25f}},
        {-0.25f, {-0.25f, 0.0f, 0.75f, 0.25f, 0.0f, -0.25f}},
    };
    AnimationClip& unit = Clip(0.0f, 1.0f);
    AnimationClip& empty = Clip(1.0f, 1.0f);
    for (size_t m = 0; m < std::size(modes); ++m)
    {
        AnimationState state;
        state.Init("state", &unit, 0.0, modes[m], false);
        for (const Row& row : rows)
            EXPECT_FLOAT_EQ(state.WrapTime(row.time), row.wrapped[m])
                << "mode " << modes[m] << " t " << row.time;
    }
    // An empty range wraps loops and ping-pongs onto its start instead of dividing by zero.
    for (int32_t mode : {kWrapLoop, kWrapPingPong})
    {
        AnimationState state;
        state.Init("state", &empty, 0.0, mode, false);
        ASSERT_EQ(empty.GetRange(), std::make_pair(1.0f, 1.0f));
        for (float time : {-3.0f, 0.5f, 1.0f, 7.25f})
            EXPECT_EQ(state.WrapTime(time), 1.0f) << "mode " << mode << " t " << time;
    }
}

TEST_F(AnimationStateTest, AnUnknownWrapModeAdvancesLikeDefaultReportsEachAdvancingUpdateAndFiresNothing)
{
    AnimationState state;
    Play(state, Clip(0.0f, 1.0f, {0.25f}), 3);
    LogCapture log;
    Advance(state, 0.5);
    Advance(state, 0.0);
    Advance(state, 0.25);
    EXPECT_EQ(log.Count("Unknown wrapMode"), 2);
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.75f);
    EXPECT_TRUE(g_Fired.empty());
}

TEST_F(AnimationStateTest, WrapOncePlaysToTheEndThenStopsWithTheEndSampleTime)
{
    AnimationState state;
    Play(state, Clip(0.0f, 2.0f), kWrapOnce);
    state.SetWeightImmediate(1.0f, false);
    EXPECT_FALSE(Advance(state, 1.0));
    EXPECT_TRUE(state.GetEnabled());
    EXPECT_TRUE(Advance(state, 1.1));
    EXPECT_FALSE(state.GetEnabled());
    EXPECT_EQ(state.GetTime(), 0.0f);
    EXPECT_EQ(state.GetStopSamplingTime(), 2.0f);
    EXPECT_EQ(state.GetWeight(), 0.0f);
}

TEST_F(AnimationStateTest, BackwardWrapOnceStopsBelowTheStart)
{
    AnimationState state;
    Play(state, Clip(0.0f, 2.0f), kWrapOnce);
    state.SetTime(1.0f);
    state.SetSpeed(-1.0f);
    EXPECT_EQ(state.GetStopTime(), 0.0f);
    EXPECT_FALSE(Advance(state, 0.9));
    EXPECT_TRUE(Advance(state, 0.2));
    EXPECT_FALSE(state.GetEnabled());
}

TEST_F(AnimationStateTest, ALongLoopUpdateFiresTheCrossedBoundaryButNotTheSkippedLoop)
{
    AnimationState state;
    Play(state, Clip(0.0f, 1.0f, {0.25f, 0.9f}), kWrapLoop);
    EXPECT_FALSE(Advance(state, 2.5));
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.5f);
    EXPECT_EQ(g_Fired, (std::vector<float>{0.25f, 0.9f, 0.25f}));
    EXPECT_TRUE(state.GetEnabled());
}

TEST_F(AnimationStateTest, PingPongRunsBackAfterTheEnd)
{
    AnimationState state;
    Play(state, Clip(0.0f, 1.0f, {0.5f}), kWrapPingPong);
    Advance(state, 1.25);
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.75f);
    // Forward over 0.5, then back down to 0.75: the one event fired once.
    EXPECT_EQ(g_Fired, (std::vector<float>{0.5f}));
    Advance(state, 0.5);
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.25f);
    EXPECT_EQ(g_Fired, (std::vector<float>{0.5f, 0.5f}));
}

TEST_F(AnimationStateTest, PingPongOverAnEmptyRangeHoldsTheStart)
{
    AnimationState state;
    Play(state, Clip(1.0f, 1.0f, {1.0f}), kWrapPingPong);
    Advance(state, 0.75);
    state.SetSpeed(-1.0f);
    Advance(state, 2.0);
    EXPECT_EQ(state.GetWrappedTime(), 1.0f);
    EXPECT_TRUE(std::isfinite(state.GetTimeDouble()));
}

TEST_F(AnimationStateTest, AFadeShorterThanTheInstantLengthEndsInOneUpdate)
{
    AnimationState state;
    Play(state, Clip(0.0f, 1.0f), kWrapLoop);
    state.FadeTo(1.0f, 0.0005f, false);
    Advance(state, 0.016);
    EXPECT_EQ(state.GetWeight(), 1.0f);
    EXPECT_EQ(state.GetFlags() & AnimationState::kFading, 0);
    EXPECT_TRUE(state.GetEnabled());
}

TEST_F(AnimationStateTest, ASpeedSignChangeResynchronisesTheEventCursor)
{
    struct Row
    {
        float speed;
        uint16_t cursorState;
    };
    const Row rows[] = {{2.0f, AnimationState::kCursorValid},
                        {-1.0f, AnimationState::kCursorResync},
                        {0.0f, AnimationState::kCursorResync}};
    AnimationClip& clip = Clip(0.0f, 1.0f, {0.1f, 0.6f});
    for (const Row& row : rows)
    {
        AnimationState state;
        Play(state, clip, kWrapLoop);
        Advance(state, 0.3);
        ASSERT_EQ(state.GetCursorState(), AnimationState::kCursorValid);
        state.SetSpeed(row.speed);
        EXPECT_EQ(state.GetCursorState(), row.cursorState) << "speed " << row.speed;
    }
}

TEST_F(AnimationStateTest, MixingTransformsKeepTheFirstFlagAndAMissingRemovalIsReported)
{
    GameObject& hip = scene.CreateGameObject("Hip", owner);
    GameObject& knee = scene.CreateGameObject("Knee", hip);
    GameObject& arm = scene.CreateGameObject("Arm", owner);
    AnimationState state;
    Play(state, Clip(0.0f, 1.0f), kWrapLoop);
    EXPECT_TRUE(state.ShouldMixTransform(*knee.GetTransform()));

    state.TakeDirtyMask();
    state.AddMixingTransform(*hip.GetTransform(), true);
    state.AddMixingTransform(*hip.GetTransform(), false);
    EXPECT_EQ(state.GetMixingTransforms().size(), 1u);
    EXPECT_TRUE(state.GetMixingTransforms().begin()->second);
    EXPECT_EQ(state.TakeDirtyMask(), AnimationState::kRebindDirty);
    EXPECT_TRUE(state.ShouldMixTransform(*knee.GetTransform()));
    EXPECT_FALSE(state.ShouldMixTransform(*arm.GetTransform()));

    LogCapture log;
    state.RemoveMixingTransform(*arm.GetTransform());
    EXPECT_TRUE(
        log.Has("RemoveMixingTransform couldn't find transform 'Arm' in a list of mixing transforms. You "
                "can only remove transforms that have been added through AddMixingTransform"));
    EXPECT_EQ(state.TakeDirtyMask(), AnimationState::kRebindDirty);
}

TEST_F(AnimationStateTest, AClipChangeRefreshesItsStatesAndItsEndLeavesThemWithoutAClip)
{
    AnimationClip& clip = Clip(0.0f, 1.0f);
    AnimationState state;
    Play(state, clip, kWrapLoop);
    state.TakeDirtyMask();
    clip.GetFloatCurves()[0].curve = Curve({{0.0f, 0.0f}, {3.0f, 1.0f}});
    clip.ClipWasModified(false);
    EXPECT_EQ(state.GetLength(), 3.0f);
    EXPECT_EQ(state.TakeDirtyMask(), AnimationState::kRebindDirty);

    clips.clear();
    DestroyAndFreeObject(&clip);
    EXPECT_EQ(state.GetClip(), nullptr);
    EXPECT_EQ(state.TakeDirtyMask(), AnimationState::kRebindDirty);
}
} // namespace
