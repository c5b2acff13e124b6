/*
 * Pushes and pops clip regions on a GUIClipState and checks the cut rectangles, the mouse position
 * written into the event, the error texts for unbalanced use and the coordinate conversions. A
 * frame begins with a root region at depth 1, regions are pushed and popped on top of it, and the
 * frame's end restores the event's screen values and reports an imbalance. The clip calls rewrite
 * the event they are given, so a test has to pass the same event object through the whole frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/Player/InputEvent.h"

namespace
{
// The position is in screen coordinates; the clip makes it local once a region is pushed.
InputEvent MouseAt(float x, float y, int32_t type = InputEvent::kMouseDown)
{
    InputEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    return event;
}

// A failure is reported at the lines in here, so callers that loop add a SCOPED_TRACE to tell the
// cases apart.
void ExpectRect(const Rectf& r, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, width);
    EXPECT_FLOAT_EQ(r.height, height);
}

// A frame with the region (0, 0, 100, 100) pushed on the root.
struct ClipFrame
{
    // Takes a copy because the clip rewrites the mouse position; tests read the result from the
    // event member. Nothing ends the frame on destruction, so a test that needs the screen values
    // back pops and calls EndFrame itself.
    explicit ClipFrame(InputEvent e) : event(e)
    {
        clip.BeginFrame(event);
        clip.Push(event, {0.0f, 0.0f, 100.0f, 100.0f}, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    }
    InputEvent event;
    GUIClipState clip;
};

TEST(GUIClip, PushedRegionsAreCutToTheirParent)
{
    struct Case
    {
        Rectf pushed;
        Rectf physical;
        float scrollX;
        bool mouseInside;
    };
    // In the second case the region spans -20 to 30, so 20 units are cut on the left: the edge
    // moves to 0, the width drops from 50 to 30 and a scroll of -20 makes up for the move. The
    // last region spans 90 to 140 and is cut at the parent's edge, 100.
    const Case cases[] = {
        {{10.0f, 0.0f, 20.0f, 20.0f}, {10.0f, 0.0f, 20.0f, 20.0f}, 0.0f, true},
        // Starts left of the parent: moved to its edge, the scroll keeps content in place.
        {{-20.0f, 0.0f, 50.0f, 10.0f}, {0.0f, 0.0f, 30.0f, 10.0f}, -20.0f, true},
        // Entirely outside: no width, and the mouse is never inside.
        {{200.0f, 0.0f, 10.0f, 10.0f}, {200.0f, 0.0f, 0.0f, 10.0f}, 0.0f, false},
        {{90.0f, 90.0f, 50.0f, 50.0f}, {90.0f, 90.0f, 10.0f, 10.0f}, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pushed.x);
        ClipFrame frame(MouseAt(15.0f, 5.0f));
        frame.clip.Push(frame.event, c.pushed, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
        const Rectf physical = frame.clip.GetTopmostRect();
        ExpectRect(physical, c.physical.x, c.physical.y, c.physical.width, c.physical.height);
        // The visible part starts where the scroll puts it: a scroll of -20 means content
        // coordinate 20 lies at the left edge.
        EXPECT_FLOAT_EQ(frame.clip.GetVisibleRect().x, -c.scrollX);
        EXPECT_EQ(frame.clip.GetMouseInside() != 0, c.mouseInside);
        // GetTopRect answers the region as it was pushed, GetTopmostRect the part left after
        // cutting.
        ExpectRect(frame.clip.GetTopRect(), c.pushed.x, c.pushed.y, c.pushed.width, c.pushed.height);
    }
}

TEST(GUIClip, EventMouseIsLocalAndScrollWheelKeepsItsDelta)
{
    // Type 6 is the scroll wheel. The drag keeps its delta here as well, because regions only
    // shift positions and no scaling matrix is set.
    for (int32_t type : {InputEvent::kMouseDrag, 6})
    {
        InputEvent event = MouseAt(50.0f, 60.0f, type);
        event.delta = Vector2f(3.0f, 4.0f);
        ClipFrame frame(event);
        frame.clip.Push(frame.event, {20.0f, 30.0f, 50.0f, 50.0f}, Vector2f(5.0f, 0.0f), Vector2f(0.0f, 0.0f),
                        false);
        // Region origin and scroll are both subtracted: 50 - 20 - 5 = 25. Vertically there is no
        // scroll, so 60 - 30 = 30.
        EXPECT_FLOAT_EQ(frame.event.mousePosition.x, 50.0f - 20.0f - 5.0f);
        EXPECT_FLOAT_EQ(frame.event.mousePosition.y, 30.0f);
        EXPECT_FLOAT_EQ(frame.event.delta.x, 3.0f);
        EXPECT_FLOAT_EQ(frame.event.delta.y, 4.0f);
        // One pop for the region pushed here and one for ClipFrame's. The root is left for
        // EndFrame, since popping it is an error.
        frame.clip.Pop(frame.event);
        frame.clip.Pop(frame.event);
        frame.clip.EndFrame(frame.event);
        // The frame's end gives the event its screen values back.
        EXPECT_FLOAT_EQ(frame.event.mousePosition.x, 50.0f);
        EXPECT_FLOAT_EQ(frame.event.delta.y, 4.0f);
    }
}

TEST(GUIClip, MisuseIsReportedWithItsTextAndLeavesTheStackUsable)
{
    LogCapture log;
    InputEvent event = MouseAt(1.0f, 1.0f);
    GUIClipState clip;
    // No frame has begun, so there is no root to cut against and the push is dropped: the depth
    // stays 0.
    clip.Push(event, {0.0f, 0.0f, 5.0f, 5.0f}, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    EXPECT_TRUE(log.Has("GUIClip pushing empty stack not allowed."));
    EXPECT_EQ(clip.GetDepth(), 0u);
    ExpectRect(clip.GetTopRect(), 0.0f, 0.0f, 0.0f, 0.0f);

    clip.BeginFrame(event);
    clip.Pop(event);
    EXPECT_TRUE(log.Has("Invalid GUIClip stack popping"));
    // The root survives the surplus pop, so pushing still works afterwards.
    EXPECT_EQ(clip.GetDepth(), 1u);

    // Pushed twice, popped once: reported at the frame's end; the next frame is at the root.
    clip.Push(event, {0.0f, 0.0f, 5.0f, 5.0f}, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    clip.Push(event, {1.0f, 1.0f, 2.0f, 2.0f}, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    clip.Pop(event);
    clip.EndFrame(event);
    // One message for the frame's end, with one region left over above the root.
    EXPECT_EQ(
        log.Count(
            "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)"),
        1);
    // Beginning a frame drops the leftover region, so one unbalanced frame does not shift the
    // next.
    clip.BeginFrame(event);
    EXPECT_EQ(clip.GetDepth(), 1u);
    ExpectRect(clip.GetTopmostRect(), -10000.0f, -10000.0f, 40000.0f, 40000.0f);
    clip.EndFrame(event);

    // Clear removes the root as well, which is how the frame's end comes to find too few regions.
    clip.Clear();
    clip.EndFrame(event);
    EXPECT_TRUE(log.Has(
        "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)"));
    // A used or ignored event reports nothing.
    log.Clear();
    // No frame has begun since the Clear, so only the event's type keeps this call quiet.
    event.type = InputEvent::kUsed;
    clip.EndFrame(event);
    EXPECT_TRUE(log.Empty());
}

TEST(GUIClip, AZeroZScaleMatrixKeepsThePreviousOne)
{
    LogCapture log;
    ClipFrame frame(MouseAt(40.0f, 40.0f));
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2.0f, 2.0f, 1.0f));
    frame.clip.SetMatrix(frame.event, scale);
    // The mouse goes through the inverse matrix: 40 at scale 2 becomes 20.
    EXPECT_FLOAT_EQ(frame.event.mousePosition.x, 20.0f);
    Matrix4x4f flat;
    // X and Y alone could be inverted, but a zero on Z makes the whole 4x4 matrix singular.
    flat.SetScale(Vector3f(3.0f, 3.0f, 0.0f));
    frame.clip.SetMatrix(frame.event, flat);
    EXPECT_TRUE(
        log.Has("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                "scale by 0 on Z-axis?"));
    EXPECT_FLOAT_EQ(frame.clip.GetMatrix().Get(0, 0), 2.0f);
    frame.clip.Reapply(frame.event);
    // Recomputed from the kept scale of 2. Had the scale of 3 been taken over, this would be about
    // 13.3.
    EXPECT_FLOAT_EQ(frame.event.mousePosition.x, 20.0f);
}

// Two nested scrolled levels under a scaled, rotated matrix: the conversions are inverses.
TEST(GUIClip, ClipAndUnclipAreInversesAtNestedScrolledLevels)
{
    ClipFrame frame(MouseAt(0.0f, 0.0f));
    frame.clip.Push(frame.event, {10.0f, 20.0f, 80.0f, 70.0f}, Vector2f(-7.0f, -3.0f), Vector2f(0.0f, 0.0f),
                    false);
    // Neither region is cut: this one starts at 10 - 7 + 15 = 18 horizontally and 20 - 3 + 16 = 33
    // vertically, and it fits into its parent. The scrolls therefore stay exactly as given.
    frame.clip.Push(frame.event, {15.0f, 16.0f, 40.0f, 30.0f}, Vector2f(-11.0f, -13.0f), Vector2f(0.0f, 0.0f),
                    false);
    Matrix4x4f matrix;
    const float angle = 0.5f;
    // The quaternion is a turn by the angle about Z. Z keeps scale 1, so the matrix can be
    // inverted.
    matrix.SetTRS(Vector3f(12.0f, -4.0f, 0.0f),
                  Quaternionf(0.0f, 0.0f, std::sin(angle / 2.0f), std::cos(angle / 2.0f)),
                  Vector3f(1.5f, 0.75f, 1.0f));
    frame.clip.SetMatrix(frame.event, matrix);

    // The last point lies outside the 40 by 30 region: the conversions do not clamp.
    for (Vector2f p : {Vector2f(0.0f, 0.0f), Vector2f(3.5f, -8.0f), Vector2f(120.0f, 44.0f)})
    {
        const Vector2f back = frame.clip.Clip(frame.clip.Unclip(p));
        // The points pass through the matrix and its inverse in floats, so they come back only
        // approximately.
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    const Rectf r = {3.0f, 4.0f, 5.0f, 6.0f};
    const Rectf back = frame.clip.ClipRect(frame.clip.UnclipRect(r));
    ExpectRect(back, r.x, r.y, r.width, r.height);
    // Nested: the top's own scroll counts once, the parent's is inside the physical corner.
    const Rectf absolute = frame.clip.UnclipRect({0.0f, 0.0f, 1.0f, 1.0f});
    // The sum is 7, with no trace of the 1.5 scale or the rotation: rectangles are converted by
    // offsets alone, unlike points.
    EXPECT_FLOAT_EQ(absolute.x, 10.0f - 7.0f + 15.0f - 11.0f);
}
} // namespace
