// The mouse as touches: one finger per press, taps counted by time and distance, leaving the
// window cancels, Ctrl+click pins a second finger.

#include <gtest/gtest.h>

#include <vector>

#include "Classes/Host/MouseTouches.h"

namespace
{
using Phase = HostTouch::Phase;

std::vector<HostTouch> Copy(std::span<const HostTouch> touches)
{
    return {touches.begin(), touches.end()};
}

TEST(MouseTouches, APressMoveAndReleaseIsOneFingerInPoints)
{
    MouseTouches mouse(2.0f);
    const auto began = Copy(mouse.Press(100, 40, false, 1.0));
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].phase, Phase::kBegan);
    EXPECT_EQ(began[0].x, 50.0f);
    EXPECT_EQ(began[0].y, 20.0f);
    EXPECT_EQ(began[0].tapCount, 1);
    // A second press while the button is down is no new finger.
    EXPECT_TRUE(mouse.Press(0, 0, false, 1.05).empty());
    const auto moved = Copy(mouse.Move(120, 40, 1.1));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].phase, Phase::kMoved);
    EXPECT_EQ(moved[0].id, began[0].id);
    EXPECT_EQ(moved[0].x, 60.0f);
    const auto ended = Copy(mouse.Release(120, 44, 1.2));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].phase, Phase::kEnded);
    EXPECT_EQ(ended[0].y, 22.0f);
    EXPECT_EQ(ended[0].timestamp, 1.2);
    EXPECT_TRUE(mouse.Move(0, 0, 1.3).empty());
    EXPECT_TRUE(mouse.Release(0, 0, 1.3).empty());
}

TEST(MouseTouches, PressesCloseInTimeAndPlaceCountUpTheirTapsWithANewIdEach)
{
    const struct
    {
        double secondPressAt;
        float secondX;
        int32_t tapCount;
    } kCases[] = {{0.35, 0, 2}, {0.36, 0, 1}, {0.1, 20, 2}, {0.1, 21, 1}};
    for (const auto& c : kCases)
    {
        MouseTouches mouse(2.0f);
        const uint64_t first = mouse.Press(0, 0, false, 0.0)[0].id;
        mouse.Release(0, 0, 0.0);
        const HostTouch second = mouse.Press(c.secondX, 0, false, c.secondPressAt)[0];
        EXPECT_EQ(second.tapCount, c.tapCount) << c.secondPressAt << " " << c.secondX;
        EXPECT_NE(second.id, first);
    }
    MouseTouches mouse(1.0f);
    for (int tap = 1; tap <= 3; ++tap)
    {
        EXPECT_EQ(mouse.Press(5, 5, false, tap * 0.2)[0].tapCount, tap);
        mouse.Release(5, 5, tap * 0.2);
    }
}

TEST(MouseTouches, LeavingCancelsEveryFingerAndCtrlClickPinsASecondOne)
{
    MouseTouches mouse(1.0f);
    const auto pinned = Copy(mouse.Press(10, 10, true, 0.0));
    ASSERT_EQ(pinned.size(), 1u);
    EXPECT_EQ(pinned[0].phase, Phase::kBegan);
    const auto finger = Copy(mouse.Press(50, 50, false, 0.1));
    ASSERT_EQ(finger.size(), 1u);
    EXPECT_NE(finger[0].id, pinned[0].id);
    const auto cancelled = Copy(mouse.Leave(0.2));
    ASSERT_EQ(cancelled.size(), 2u);
    EXPECT_EQ(cancelled[0].id, finger[0].id);
    EXPECT_EQ(cancelled[1].id, pinned[0].id);
    EXPECT_EQ(cancelled[0].phase, Phase::kCancelled);
    EXPECT_EQ(cancelled[1].phase, Phase::kCancelled);
    EXPECT_TRUE(mouse.Leave(0.3).empty());

    // A second Ctrl+click lifts the pinned finger.
    const uint64_t id = mouse.Press(10, 10, true, 1.0)[0].id;
    const auto lifted = Copy(mouse.Press(30, 30, true, 1.1));
    ASSERT_EQ(lifted.size(), 1u);
    EXPECT_EQ(lifted[0].id, id);
    EXPECT_EQ(lifted[0].phase, Phase::kEnded);
}
} // namespace
