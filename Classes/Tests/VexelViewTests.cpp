#include <gtest/gtest.h>

#include "Classes/UI/VexelView.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/Device/TouchSlots.h"

namespace
{
HostTouch Touch(uint64_t id, HostTouch::Phase phase, float x, float y)
{
    HostTouch touch;
    touch.id = id;
    touch.phase = phase;
    touch.x = x;
    touch.y = y;
    return touch;
}

// The view keeps the set of touches down, so fingers lifted and moved one at a time never
// look stale to the touch slots; a host's finger number 0 is a touch like any other.
TEST(VexelViewTest, TheHostsTouchesReachTheSlotsWithTheSetStillDown)
{
    UpdateSurfaceSize(640, 1136, 1);
    InitTouchSlots();
    VexelView view(Screen{640, 1136, 2.0f});
    EXPECT_EQ(view.GetWidth(), 320.0f);
    LogCapture log;
    const HostTouch steps[] = {
        Touch(7, HostTouch::Phase::kBegan, 10, 20), Touch(8, HostTouch::Phase::kBegan, 30, 40),
        Touch(7, HostTouch::Phase::kMoved, 12, 20), Touch(7, HostTouch::Phase::kEnded, 12, 20),
        Touch(8, HostTouch::Phase::kMoved, 31, 40), Touch(0, HostTouch::Phase::kBegan, 5, 5),
    };
    // All in one frame: the lifted finger stays active until the tick reports its end.
    const int32_t activeAfter[] = {1, 2, 2, 2, 2, 3};
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(i);
        view.ProcessTouchSet(std::span<const HostTouch>(&steps[i], 1));
        EXPECT_EQ(GetActiveTouchCount(), activeAfter[i]);
    }
    EXPECT_FALSE(log.Has("Stale touch detected!"));
}
} // namespace
