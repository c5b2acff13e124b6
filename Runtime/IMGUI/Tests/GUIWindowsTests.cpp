/*
 * Drives DoWindow and the window list straight from test code, with no GUI callback running around
 * them, so each test puts its own IMGUIState in the condition it needs. Requests build up
 * windowState, whose order, focus, bounds and removal are then checked by direct calls. The last
 * test stands in for a window callback by setting currentWindow itself and feeds a press and a
 * drag through full clip and GUI brackets.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Player/InputEvent.h"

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
    // The accepted modal window is held in modalWindow and not in this list, so the list is empty
    // after one accepted and one refused request.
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
        // Windows 0 to 3 step right and up by 10, so window 3 sits at (30, -30).
        const float offset = static_cast<float>(id) * 10.0f;
        DoWindow(state, id, {offset, -offset, 5.0f, 5.0f}, false, false);
    }
    GUIWindowState& windows = *state.windowState;
    windows.SortIfDirty();
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(windows.windows[i]->depth, i);
    // The back is one past the largest depth: depths 0 to 3 are taken, so window 1 gets 4. The
    // list order follows only at the next SortIfDirty.
    windows.BringWindowToBack(1);
    EXPECT_EQ(windows.Find(1)->depth, 4);
    windows.BringWindowToFront(2);
    windows.SortIfDirty();
    EXPECT_EQ(windows.windows[0]->id, 2);
    EXPECT_EQ(windows.windows[3]->id, 1);

    // The union of the rectangles, not reaching the origin.
    const Rectf bounds = windows.GetWindowsBounds();
    // x runs from 0 to 30 + 5 and y from -30 to 0 + 5, which gives 35 both ways.
    EXPECT_EQ(bounds.x, 0.0f);
    EXPECT_EQ(bounds.y, -30.0f);
    EXPECT_EQ(bounds.width, 35.0f);
    EXPECT_EQ(bounds.height, 35.0f);
    IMGUIState none;
    none.windowState = VEXEL_NEW(GUIWindowState, kMemDefault);
    EXPECT_EQ(none.windowState->GetWindowsBounds().width, 0.0f);

    // A moved window keeps its own position at the next request.
    MoveWindow(state, 3, kRect);
    // The move outranks the requested rectangle for one request only: this one answers 10, the
    // next one takes the requested 0.
    EXPECT_EQ(DoWindow(state, 3, {0.0f, 0.0f, 1.0f, 1.0f}, false, false).x, kRect.x);
    EXPECT_EQ(DoWindow(state, 3, {0.0f, 0.0f, 1.0f, 1.0f}, false, false).x, 0.0f);

    // A window not asked for since the last layout pass goes, with its focus.
    FocusWindow(state, 0);
    EXPECT_EQ(windows.FindFocusedWindow()->id, 0);
    // The used marks are set by hand in place of a layout pass; window 0 alone is left unmarked.
    for (GUIWindow* window : windows.windows)
        window->used = window->id != 0;
    windows.RemoveUnusedWindows(false);
    EXPECT_EQ(windows.Find(0), nullptr);
    EXPECT_EQ(windows.focusedWindowID, -1);
    EXPECT_EQ(windows.windows.size(), 3u);
}
TEST(GUIWindows, ADragUnderAScaledRotatedMatrixKeepsTheGrabOffset)
{
    LogCapture log;
    IMGUIState state;
    DragWindow(state, kRect);
    EXPECT_TRUE(log.Has("Dragwindow can only be called within a window callback"));

    // A turn of 30 degrees with unequal scales, so a screen movement can't be added to the window
    // position as it is. The drag of (30, -12) on screen is about (9.99, -16.93) in window units.
    Matrix4x4f matrix;
    matrix.SetTRS(Vector3f(50.0f, 10.0f, 0.0f), Quaternionf(0.0f, 0.0f, 0.2588190f, 0.9659258f),
                  Vector3f(2.0f, 1.5f, 1.0f));
    state.clip.SetMatrix(state.GetCurrentEvent(), matrix);
    DoWindow(state, 9, {10.0f, 20.0f, 100.0f, 50.0f}, false, false);
    GUIWindow& window = *state.windowState->Find(9);
    window.matrix = matrix;
    state.windowState->currentWindow = &window;
    // One list serves both steps, so the drag meets the same control state as the press.
    ObjectGUIState list;

    // Grab 5, 5 inside the window (in its own coordinates), then drag on screen.
    const Vector2f grabLocal(15.0f, 25.0f);
    const Vector2f grabScreen = ProjectGUIPoint(matrix, grabLocal);
    const Vector2f moves[] = {grabScreen, grabScreen + Vector2f(30.0f, -12.0f)};
    const int32_t types[] = {kGUIMouseDown, kGUIMouseDrag};
    for (int32_t step = 0; step < 2; ++step)
    {
        InputEvent event;
        event.type = types[step];
        event.mousePosition = moves[step];
        state.SetCurrentEvent(event);
        state.clip.BeginFrame(state.GetCurrentEvent());
        state.BeginOnGUI(list);
        state.clip.SetMatrix(state.GetCurrentEvent(), matrix);
        DragWindow(state, {0.0f, 0.0f, 200.0f, 200.0f});
        EXPECT_EQ(state.GetCurrentEvent().type, kGUIUsed);
        state.EndOnGUI();
        state.clip.EndFrame(state.GetCurrentEvent());
    }
    // The point grabbed stays under the mouse.
    const Vector2f corner = ProjectGUIPoint(matrix, Vector2f(window.position.x, window.position.y));
    // The grab's offset from the corner is measured on screen at the starting position (10, 20). A
    // move leaves that offset unchanged, so adding it to the present corner gives the grabbed
    // point.
    const Vector2f grabbedNow = corner + (grabScreen - ProjectGUIPoint(matrix, Vector2f(10.0f, 20.0f)));
    EXPECT_NEAR(grabbedNow.x, moves[1].x, 1e-3f);
    EXPECT_NEAR(grabbedNow.y, moves[1].y, 1e-3f);
    EXPECT_EQ(window.position.width, 100.0f);
    EXPECT_TRUE(window.moved);
    // The persistent part outlives this state, so a control left hot would reach later tests.
    state.persistent->hotControl = 0;
}
} // namespace
