/*
 * Drives control-ID assignment, control names, the Tab scan, event filtering and the toggle
 * through small simulated callback runs, and checks what the GUI state and the ID list hold
 * afterwards. PassRun makes an event current, opens a run on a list and closes it when its scope
 * ends, so several scopes over one list stand for successive passes. The filter and toggle tests
 * open no run and set up the clip themselves. The ID counter and the hot control live for the
 * whole process, so IDs are compared with each other and the hot control must be back at 0 after a
 * test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Player/InputEvent.h"

namespace
{
// Only their being different matters: Match compares hints for equality.
constexpr int32_t kHintA = 101;
constexpr int32_t kHintB = 202;

// One callback run over the list with the event type given.
struct PassRun
{
    PassRun(IMGUIState& s, ObjectGUIState& list, int32_t type) : state(s)
    {
        // The event may be a local because SetCurrentEvent copies it into the state's current
        // record.
        InputEvent event;
        event.type = type;
        state.SetCurrentEvent(event);
        state.BeginOnGUI(list);
    }
    // Checks that need to be outside a callback must wait for the scope holding the PassRun to
    // close.
    ~PassRun() { state.EndOnGUI(); }
    IMGUIState& state;
};

TEST(ControlIDs, HintsKeepTheirIDsOverPassesAlsoWhenOneIsSkipped)
{
    IMGUIState state;
    ObjectGUIState list;
    std::vector<int32_t> first;
    {
        PassRun run(state, list, kGUILayout);
        // The third request starts reading behind the first A, so it gets an entry of its own:
        // three entries with the hints A, B, A.
        for (int32_t hint : {kHintA, kHintB, kHintA})
            first.push_back(GetControlIDInternal(state, hint, 1));
    }
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[0], first[2]);
    // BeginOnGUI sets the read position back to 0, so the same hints in the same order meet the
    // same entries whatever the event type.
    for (int32_t type : {kGUIRepaint, kGUIMouseDown})
    {
        PassRun run(state, list, type);
        EXPECT_EQ(GetControlIDInternal(state, kHintA, 1), first[0]);
        EXPECT_EQ(GetControlIDInternal(state, kHintB, 1), first[1]);
        EXPECT_EQ(GetControlIDInternal(state, kHintA, 1), first[2]);
    }
    {
        // B is gone for a pass: the second A still finds its entry.
        PassRun run(state, list, kGUIRepaint);
        EXPECT_EQ(GetControlIDInternal(state, kHintA, 1), first[0]);
        // The read position is 1 here; entry 1 has hint B and is passed over, entry 2 matches and
        // the position becomes 3.
        EXPECT_EQ(GetControlIDInternal(state, kHintA, 1), first[2]);
    }
    {
        // A used event gives -1 and leaves the read position.
        PassRun run(state, list, kGUIUsed);
        EXPECT_EQ(GetControlIDInternal(state, kHintA, 1), -1);
        EXPECT_EQ(list.index, 0u);
    }
    // Outside a callback: a fresh ID every call.
    const int32_t outside = GetControlIDInternal(state, kHintA, 1);
    // Each call outside a run takes the next number from the shared counter, and so does
    // GetPermanentControlID, hence +1 and then +2. An extra call in between would shift the
    // expected values.
    EXPECT_EQ(GetControlIDInternal(state, kHintA, 1), outside + 1);
    EXPECT_EQ(GetPermanentControlID(state), outside + 2);
}

TEST(ControlIDs, RectanglesAreKeptForFocusableControlsOutsideLayout)
{
    IMGUIState state;
    ObjectGUIState list;
    const Rectf r = {1.0f, 2.0f, 3.0f, 4.0f};
    {
        PassRun run(state, list, kGUILayout);
        GetControlIDWithRect(state, kHintA, 1, r);
        GetControlIDWithRect(state, kHintB, 2, r);
    }
    // A layout pass creates the entries but leaves their rectangles at the default -1.
    EXPECT_EQ(list.entries[0].rect.x, -1.0f);
    {
        PassRun run(state, list, kGUIRepaint);
        GetControlIDWithRect(state, kHintA, 1, r);
        GetControlIDWithRect(state, kHintB, 2, r);
    }
    EXPECT_EQ(list.entries[0].rect.width, 3.0f);
    // Focus type 2 never takes keyboard focus, so no rectangle is stored for it even in the
    // repaint.
    EXPECT_EQ(list.entries[1].rect.x, -1.0f);
    EXPECT_TRUE(list.entries[0].isKeyboard);
    EXPECT_FALSE(list.entries[1].isKeyboard);
}

TEST(ControlIDs, AKeyDownPassCollectsTheTabScan)
{
    IMGUIState state;
    ObjectGUIState list;
    std::vector<int32_t> ids;
    {
        PassRun run(state, list, kGUILayout);
        for (int32_t i = 0; i < 3; ++i)
            ids.push_back(GetControlIDInternal(state, kHintA, 1));
        GetControlIDInternal(state, kHintB, 0);
    }
    // With the middle of three focusable controls focused, the previous and the next one differ
    // from each other and from the focused one.
    state.keyboardControl = ids[1];
    {
        PassRun run(state, list, kGUIKeyDown);
        for (int32_t i = 0; i < 3; ++i)
            GetControlIDInternal(state, kHintA, 1);
        // Focus type 0 stays out of the scan; otherwise this control, asked for last, would become
        // lastKeyControl instead of ids[2].
        GetControlIDInternal(state, kHintB, 0);
    }
    EXPECT_EQ(list.firstKeyControl, ids[0]);
    EXPECT_EQ(list.previousKeyControl, ids[0]);
    EXPECT_EQ(list.nextKeyControl, ids[2]);
    EXPECT_EQ(list.lastKeyControl, ids[2]);
    EXPECT_TRUE(list.hasKeyFocus);
}

TEST(ControlIDs, NamesBindTheNextActiveControlWithItsWindow)
{
    IMGUIState state;
    ObjectGUIState list;
    int32_t named = 0;
    int32_t inWindow = 0;
    {
        PassRun run(state, list, kGUIRepaint);
        state.SetNextControlName("zeta");
        GetControlIDInternal(state, kHintB, 2); // passive: the name waits
        named = GetControlIDInternal(state, kHintA, 1);
        // The window ID is taken when the name is bound, so it has to be set before the control
        // asks for its ID. It stays set until put back to -1.
        state.SetRunningWindowID(7);
        state.SetNextControlName("alpha");
        // Focus type 0 takes the waiting name although it cannot take keyboard focus; only type 2
        // was passed over above.
        inWindow = GetControlIDInternal(state, kHintA, 0);
        state.SetRunningWindowID(-1);
    }
    // The map pointer starts out null and the lines below dereference it, so a failure has to stop
    // the test here.
    ASSERT_NE(state.namedControls, nullptr);
    EXPECT_EQ(state.namedControls->Find("zeta")->controlID, named);
    EXPECT_EQ(state.namedControls->Find("zeta")->windowID, -1);
    EXPECT_EQ(state.namedControls->Find("alpha")->windowID, 7);
    EXPECT_EQ(state.namedControls->Find("beta"), nullptr);
    // Two names on one ID: the first by bytes.
    state.AddNamedControl("Zed", inWindow, -1);
    state.keyboardControl = inWindow;
    // 'Z' is byte 90 and 'a' is byte 97, so "Zed" comes before "alpha", which is bound to the same
    // ID.
    EXPECT_EQ(state.GetNameOfFocusedControl(), "Zed");
    state.FocusControl("zeta");
    EXPECT_EQ(state.keyboardControl, named);
    // An unknown name clears the focus instead of leaving it on the previous control.
    state.FocusControl("nothing");
    EXPECT_EQ(state.keyboardControl, 0);
}

// The filters: enabled, hot control, the control asking, whether the mouse is in the clip.
struct FilterCase
{
    bool enabled;
    int32_t hot;
    int32_t control;
    bool inside;
    // GUIEventType values that must come back unchanged; those in the next list must come back as
    // kGUIIgnore.
    std::vector<int32_t> passing;
    std::vector<int32_t> ignored;
};

TEST(EventFilter, TypesAsAControlSeesThem)
{
    constexpr int32_t kControl = 40;
    constexpr int32_t kKeyboard = 41;
    constexpr int32_t kOther = 42;
    // With the mouse outside the clip, the hot control still gets mouse events, the keyboard
    // control gets keys and the wheel, and another control gets just repaint and layout. With the
    // mouse inside, a control that is not hot sees mouse events too. A disabled GUI overrides even
    // the hot control, as the last row shows.
    const FilterCase cases[] = {
        {false, 0, kControl, true, {7, 8, 12}, {0, 1, 3, 4}},
        {true, 0, kControl, false, {3, 4, 6}, {0, 1, 9, 10}},
        {true, kControl, kControl, false, {0, 1, 2, 3, 4, 5, 6}, {}},
        {true, kControl, kOther, false, {7, 8}, {0, 1, 2, 3, 4, 5, 6}},
        {true, kControl, kKeyboard, false, {4, 5, 6}, {0, 1, 2, 3}},
        {true, kControl, kOther, true, {0, 1, 2, 3, 4, 5, 6}, {}},
        {false, kControl, kControl, true, {7, 8, 12}, {0, 3, 4, 6}},
    };
    for (const FilterCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " hot " << c.hot << " control "
                                        << c.control << " inside " << c.inside);
        IMGUIState state;
        state.enabled = c.enabled ? 1 : 0;
        state.keyboardControl = kKeyboard;
        // The hot control outlives this state, so a value left behind would reach later tests.
        const int32_t savedHot = state.persistent->hotControl;
        state.persistent->hotControl = c.hot;
        InputEvent event;
        event.mousePosition = c.inside ? Vector2f(5.0f, 5.0f) : Vector2f(500.0f, 5.0f);
        event.type = kGUIMouseDown;
        // The frame has to begin before the push, which is refused on an empty stack. The loops
        // below change only the event type, so the clip's answer about the mouse stays the same
        // for a whole case.
        state.clip.BeginFrame(event);
        state.clip.Push(event, {0.0f, 0.0f, 100.0f, 100.0f}, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f),
                        false);
        for (int32_t type : c.passing)
        {
            event.type = type;
            EXPECT_EQ(GetEventTypeForControl(state, event, c.control), type) << type;
        }
        for (int32_t type : c.ignored)
        {
            event.type = type;
            EXPECT_EQ(GetEventTypeForControl(state, event, c.control), kGUIIgnore) << type;
        }
        state.persistent->hotControl = savedHot;
    }
}

struct ToggleStep
{
    int32_t type;
    Vector2f mouse;
    // What DoToggle returns after this step, not only at the end of the run.
    bool expected;
};

TEST(EventFilter, ToggleFlipsOnPressAndReleaseInsideOrSpaceWithFocus)
{
    constexpr int32_t kToggle = 77;
    const Rectf rect = {0.0f, 0.0f, 10.0f, 10.0f};
    const Vector2f in(5.0f, 5.0f);
    const Vector2f out(50.0f, 5.0f);
    // Press and release inside flips; releasing outside after a drag does not; a release without a
    // press does nothing, since the toggle never became hot.
    const std::vector<std::vector<ToggleStep>> runs = {
        {{kGUIMouseDown, in, false}, {kGUIMouseUp, in, true}},
        {{kGUIMouseDown, in, false}, {kGUIMouseDrag, out, false}, {kGUIMouseUp, out, false}},
        {{kGUIMouseUp, in, false}},
    };
    for (const std::vector<ToggleStep>& steps : runs)
    {
        IMGUIState state;
        bool value = false;
        for (const ToggleStep& step : steps)
        {
            InputEvent event;
            event.type = step.type;
            event.mousePosition = step.mouse;
            state.SetCurrentEvent(event);
            state.clip.BeginFrame(state.GetCurrentEvent());
            // The result is fed back in as a script would do it, so a flip carries over to the
            // next step.
            value = DoToggle(state, rect, value, kToggle);
            state.clip.EndFrame(state.GetCurrentEvent());
            EXPECT_EQ(value, step.expected);
        }
        // The release has to give up the hot control even when it happens outside and flips
        // nothing.
        EXPECT_EQ(state.persistent->hotControl, 0);
        EXPECT_EQ(state.changed != 0, value);
    }
    IMGUIState state;
    InputEvent space;
    space.type = kGUIKeyDown;
    space.character = ' ';
    state.SetCurrentEvent(space);
    // Without keyboard focus the key is not consumed, so the same current event can serve the
    // second call.
    EXPECT_FALSE(DoToggle(state, rect, false, kToggle));
    state.keyboardControl = kToggle;
    EXPECT_TRUE(DoToggle(state, rect, false, kToggle));
    // Marking the event used keeps the same key press from acting on a later control.
    EXPECT_EQ(state.GetCurrentEvent().type, kGUIUsed);
}
} // namespace
