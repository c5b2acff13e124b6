#include <gtest/gtest.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIState.h"

namespace
{
const Rectf kRect = {10.0f, 20.0f, 30.0f, 40.0f};

TEST(GUIWindows, ASecondModalWindowIsRefusedWithItsText)
{
    LogCapture log;
    IMGUIState state;
    DoWindow(state, 1, kRect, false, true);
    const Rectf other = {1.0f, 2.0f, 3.0f, 4.0f};
    const Rectf answered = DoWindow(state, 2, other, false, true);
    EXPECT_TRUE(log.Has("You cannot show two modal windows at once"));
    EXPECT_EQ(answered.x, other.x);
    EXPECT_EQ(state.windowState->windows.size(), 0u);

    // An existing window asked as modal while another is: it stays non-modal.
    DoWindow(state, 3, other, false, false);
    DoWindow(state, 3, other, false, true);
    EXPECT_TRUE(log.Has("Attempting to show modal windows at once; the newer windows will not be modal"));
    EXPECT_EQ(state.windowState->modalWindow->id, 1);
    EXPECT_TRUE(HasModalWindow(state));
}

TEST(GUIWindows, OrderFocusMovesAndBounds)
{
    IMGUIState state;
    EXPECT_EQ(GetWindowRect(state, 5).width, 0.0f);
    for (int32_t id = 0; id < 4; ++id)
    {
        const float offset = static_cast<float>(id) * 10.0f;
        DoWindow(state, id, {offset, -offset, 5.0f, 5.0f}, false, false);
    }
    GUIWindowState& windows = *state.windowState;
    windows.SortIfDirty();
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(windows.windows[i]->depth, i);
    windows.BringWindowToBack(1);
    EXPECT_EQ(windows.Find(1)->depth, 4);
    windows.BringWindowToFront(2);
    windows.SortIfDirty();
    EXPECT_EQ(windows.windows[0]->id, 2);
    EXPECT_EQ(windows.windows[3]->id, 1);

    // The union of the rectangles, not reaching the origin.
    const Rectf bounds = windows.GetWindowsBounds();
    EXPECT_EQ(bounds.x, 0.0f);
    EXPECT_EQ(bounds.y, -30.0f);
    EXPECT_EQ(bounds.width, 35.0f);
    EXPECT_EQ(bounds.height, 35.0f);
    IMGUIState none;
    none.windowState = VEXEL_NEW(GUIWindowState, kMemDefault);
    EXPECT_EQ(none.windowState->GetWindowsBounds().width, 0.0f);

    // A moved window keeps its own position at the next request.
    MoveWindow(state, 3, kRect);
    EXPECT_EQ(DoWindow(state, 3, {0.0f, 0.0f, 1.0f, 1.0f}, false, false).x, kRect.x);
    EXPECT_EQ(DoWindow(state, 3, {0.0f, 0.0f, 1.0f, 1.0f}, false, false).x, 0.0f);

    // A window not asked for since the last layout pass goes, with its focus.
    FocusWindow(state, 0);
    EXPECT_EQ(windows.FindFocusedWindow()->id, 0);
    for (GUIWindow* window : windows.windows)
        window->used = window->id != 0;
    windows.RemoveUnusedWindows(false);
    EXPECT_EQ(windows.Find(0), nullptr);
    EXPECT_EQ(windows.focusedWindowID, -1);
    EXPECT_EQ(windows.windows.size(), 3u);
}
} // namespace
