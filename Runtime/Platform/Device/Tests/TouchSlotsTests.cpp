#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Platform/Device/AccelerationBuffer.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/Device/TouchSlots.h"
#include "Runtime/Platform/MotionSensors.h"
#include "Runtime/Player/InputEventQueue.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/Testing/PlayerTestSupport.h"

namespace
{
// A 640 x 1136 screen under a 320 x 568 point view; the input manager published for the
// emulated mouse; fresh slots and an empty event queue.
class TouchSlotsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UpdateSurfaceSize(640, 1136, 1);
        InitTouchSlots();
        ClearInputEventQueue();
    }
    void TearDown() override
    {
        UnregisterTouchView(&other);
        SetMainTouchView(nullptr);
    }

    PlatformTouch Make(uint64_t id, int32_t phase, float x, float y, double time,
                       const TouchView* on = nullptr)
    {
        PlatformTouch touch;
        touch.id = id;
        touch.phase = phase;
        touch.location = Vector2f(x, y);
        touch.previousLocation = last[id];
        touch.timestamp = time;
        touch.view = on != nullptr ? on : &view;
        last[id] = touch.location;
        if (phase == 0)
            touch.previousLocation = touch.location;
        return touch;
    }
    // One event with one changed touch; `down` is the set still down after it.
    void Event(const PlatformTouch& touch, std::vector<PlatformTouch> down)
    {
        ProcessTouchSet(std::span<const PlatformTouch>(&touch, 1), down);
    }
    Touch Read(int32_t index = 0)
    {
        Touch touch;
        EXPECT_TRUE(GetTouch(index, touch));
        return touch;
    }

    ScopedManager<InputManager> input{ClassID::InputManager, 1};
    TouchView view{320.0f, 568.0f};
    TouchView other{100.0f, 50.0f};
    Vector2f last[32];
};

TEST_F(TouchSlotsTest, PhasesFollowTheEventsFrameByFrame)
{
    // Began and ended between two ticks: began in this frame, ended in the next.
    const PlatformTouch first = Make(1, 0, 10, 10, 1.0);
    Event(first, {first});
    Event(Make(1, 3, 10, 10, 1.01), {});
    AdvanceTouchSlots();
    EXPECT_EQ(GetTouchCount(), 1);
    EXPECT_EQ(Read().phase, 0);
    AdvanceTouchSlots();
    EXPECT_EQ(Read().phase, 3);
    EXPECT_EQ(GetActiveTouchCount(), 0);
    // Freed at the next touch event: the new finger takes slot 0.
    const PlatformTouch second = Make(2, 0, 20, 20, 2.0);
    Event(second, {second});
    AdvanceTouchSlots();
    EXPECT_EQ(GetTouchCount(), 1);
    EXPECT_EQ(Read().id, 0);
    EXPECT_EQ(Read().phase, 0);

    // Unmoved for a tick: stationary with zero delta.
    AdvanceTouchSlots();
    EXPECT_EQ(Read().phase, 2);
    EXPECT_EQ(Read().deltaPosition.x, 0.0f);
    EXPECT_EQ(Read().deltaPosition.y, 0.0f);

    // Two moves in one frame add up.
    Event(Make(2, 1, 30, 20, 2.1), {second});
    Event(Make(2, 1, 40, 30, 2.2), {second});
    AdvanceTouchSlots();
    const Touch moved = Read();
    EXPECT_EQ(moved.phase, 1);
    EXPECT_FLOAT_EQ(moved.deltaPosition.x, 40.0f);
    EXPECT_FLOAT_EQ(moved.deltaPosition.y, -20.0f);
    EXPECT_NEAR(moved.deltaTime, 0.2f, 1e-5f);
    EXPECT_GE(moved.deltaTime, 0.0f);
}

TEST_F(TouchSlotsTest, PositionsArePixelsFromTheBottomLeftAndTimeNeverRunsBack)
{
    Event(Make(1, 0, 80, 142, 5.0), {Make(1, 0, 80, 142, 5.0)});
    Event(Make(1, 1, 80, 142, 4.0), {Make(1, 1, 80, 142, 4.0)});
    AdvanceTouchSlots();
    const Touch touch = Read();
    EXPECT_FLOAT_EQ(touch.position.x, 160.0f);
    EXPECT_FLOAT_EQ(touch.position.y, 852.0f);
    EXPECT_FLOAT_EQ(touch.rawPosition.x, 80.0f);
    EXPECT_EQ(touch.deltaTime, 0.0f);
}

TEST_F(TouchSlotsTest, ASeventeenthTouchIsIgnored)
{
    std::vector<PlatformTouch> down;
    for (uint64_t id = 1; id <= 17; ++id)
    {
        down.push_back(Make(id, 0, 1, 1, 1.0));
        Event(down.back(), down);
    }
    AdvanceTouchSlots();
    EXPECT_EQ(GetTouchCount(), 16);
    EXPECT_EQ(GetActiveTouchCount(), 16);
    Touch touch;
    EXPECT_FALSE(GetTouch(16, touch));
}

TEST_F(TouchSlotsTest, ATouchMissingFromTheFullSetIsCancelled)
{
    LogCapture log;
    const PlatformTouch first = Make(1, 0, 1, 1, 1.0);
    Event(first, {first});
    AdvanceTouchSlots();
    Event(Make(2, 0, 5, 5, 1.1), {Make(2, 0, 5, 5, 1.1)});
    EXPECT_EQ(log.Count("Stale touch detected!"), 1);
    AdvanceTouchSlots();
    EXPECT_EQ(Read(0).phase, 4);
    EXPECT_EQ(Read(1).phase, 0);
}

TEST_F(TouchSlotsTest, RegisteredViewsAreIgnoredOrMeasuredInTheMainView)
{
    SetMainTouchView(&view);
    RegisterTouchView(&other, 0);
    Event(Make(1, 0, 10, 10, 1.0, &other), {});
    AdvanceTouchSlots();
    EXPECT_EQ(GetTouchCount(), 0);

    RegisterTouchView(&other, 1);
    const PlatformTouch touch = Make(2, 0, 160, 284, 1.0, &other);
    Event(touch, {touch});
    AdvanceTouchSlots();
    EXPECT_FLOAT_EQ(Read().position.x, 320.0f);
    EXPECT_FLOAT_EQ(Read().position.y, 568.0f);
}

TEST_F(TouchSlotsTest, TwoFingersHoldTwoButtonsAtTheirAverage)
{
    const PlatformTouch a = Make(1, 0, 0, 0, 1.0);
    const PlatformTouch b = Make(2, 0, 160, 284, 1.0);
    Event(a, {a});
    Event(b, {a, b});
    AdvanceTouchSlots();
    EXPECT_TRUE(input->GetKeyDown(323));
    EXPECT_TRUE(input->GetKeyDown(324));
    EXPECT_FALSE(input->GetKey(325));
    EXPECT_FLOAT_EQ(input->GetMousePosition().x, 160.0f);
    EXPECT_FLOAT_EQ(input->GetMousePosition().y, (1136.0f + 568.0f) / 2.0f);
}

TEST_F(TouchSlotsTest, TheEmulatedMouseQueuesPressMoveDragAndRelease)
{
    struct Expected
    {
        int32_t type;
        int32_t button;
        float x;
        float y;
    };
    const auto expectQueue = [](std::vector<Expected> expected)
    {
        InputEventQueue& queue = GetInputEventQueue();
        ASSERT_EQ(queue.GetSize(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(queue[i].type, expected[i].type);
            EXPECT_EQ(queue[i].button, expected[i].button);
            EXPECT_FLOAT_EQ(queue[i].mousePosition.x, expected[i].x);
            EXPECT_FLOAT_EQ(queue[i].mousePosition.y, expected[i].y);
        }
        ClearInputEventQueue();
    };
    PlatformTouch touch = Make(1, 0, 10, 20, 1.0);
    touch.tapCount = 2;
    Event(touch, {touch});
    AdvanceTouchSlots();
    // The first frame moves the mouse from the origin: a move, then the press.
    expectQueue({{2, 0, 20, 40}, {0, 0, 20, 40}});

    AdvanceTouchSlots();
    expectQueue({});
    touch = Make(1, 1, 15, 20, 1.1);
    Event(touch, {touch});
    AdvanceTouchSlots();
    expectQueue({{3, 0, 30, 40}});

    Event(Make(1, 3, 15, 20, 1.2), {});
    AdvanceTouchSlots();
    const float far = std::numeric_limits<float>::max();
    InputEventQueue& queue = GetInputEventQueue();
    ASSERT_EQ(queue.GetSize(), 2u);
    EXPECT_EQ(queue[0].clickCount, 1);
    EXPECT_EQ(queue[0].pressure, 1.0f);
    expectQueue({{1, 0, 30, 40}, {1, 0, far, far}});
    EXPECT_TRUE(input->GetKeyUp(323));
}

TEST_F(TouchSlotsTest, WithoutSimulationTheButtonsStayButThePositionFollows)
{
    input->SetSimulateMouseWithTouches(false);
    const PlatformTouch touch = Make(1, 0, 160, 284, 1.0);
    Event(touch, {touch});
    AdvanceTouchSlots();
    EXPECT_FALSE(input->GetKey(323));
    EXPECT_FLOAT_EQ(input->GetMousePosition().x, 320.0f);
    ASSERT_EQ(GetInputEventQueue().GetSize(), 2u);
    EXPECT_EQ(GetInputEventQueue()[0].clickCount, 1);
}

TEST_F(TouchSlotsTest, AccelerationKeepsOneFrameOfSamples)
{
    std::thread motion(
        []
        {
            PushAcceleration(1, 0, 0, 10.0);
            PushAcceleration(2, 0, 0, 10.5);
        });
    motion.join();
    AccelerationSample sample;
    ASSERT_EQ(GetAccelerationCount(), 2);
    ASSERT_TRUE(GetAcceleration(0, sample));
    EXPECT_EQ(sample.deltaTime, 0.0f);
    ASSERT_TRUE(GetAcceleration(1, sample));
    EXPECT_FLOAT_EQ(sample.deltaTime, 0.5f);
    EXPECT_FALSE(GetAcceleration(2, sample));
    AdvanceTouchSlots();
    PushAcceleration(3, 0, 0, 11.0);
    ASSERT_EQ(GetAccelerationCount(), 1);
    EXPECT_FLOAT_EQ(GetLastAcceleration().x, 3.0f);
    ClearAccelerationBuffer();
    EXPECT_EQ(GetAccelerationCount(), 0);
    EXPECT_EQ(GetLastAcceleration().x, 0.0f);
}
} // namespace

TEST_F(TouchSlotsTest, TheEngineCleanUpStopsTheOrientationNotifications)
{
    GetDeviceOrientation();
    ASSERT_TRUE(AreDeviceOrientationNotificationsOn());
    ResetTouchSlots();
    EXPECT_FALSE(AreDeviceOrientationNotificationsOn());
}
