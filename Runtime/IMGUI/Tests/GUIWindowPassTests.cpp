#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Player/InputEvent.h"

namespace
{
// A window callback of our own: the "script object" handed to DoWindow is the address of
// one of these, held under a fake handle so that holds and releases can be counted.
using WindowBody = std::function<void(IMGUIState&, GUIWindow&)>;

std::map<ScriptingGCHandle, WindowBody*> g_Held;
ScriptingGCHandle g_NextHandle = 1;
std::vector<int32_t> g_Ran;

GUIWindowScriptCalls StubCalls()
{
    GUIWindowScriptCalls calls;
    calls.hold = [](ScriptingObjectPtr object)
    {
        g_Held[g_NextHandle] = reinterpret_cast<WindowBody*>(object);
        return g_NextHandle++;
    };
    calls.release = [](ScriptingGCHandle handle) { EXPECT_EQ(g_Held.erase(handle), 1u); };
    calls.call = [](IMGUIState& state, GUIWindow& window)
    {
        g_Ran.push_back(window.id);
        auto found = g_Held.find(window.callback);
        if (found != g_Held.end() && *found->second)
            (*found->second)(state, window);
    };
    return calls;
}

class GUIWindowPass : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = SetGUIWindowScriptCalls(StubCalls());
        g_Held.clear();
        g_Ran.clear();
        m_State = std::make_unique<IMGUIState>();
        m_State->persistent->hotControl = 0;
    }
    void TearDown() override
    {
        m_State.reset();
        // Destroying the state released every handle it held.
        EXPECT_TRUE(g_Held.empty());
        SetGUIWindowScriptCalls(m_Previous);
        GetGUIPersistentState().hotControl = 0;
        GetGUIPersistentState().hoverAllowed = true;
    }

    ScriptingObjectPtr Body(WindowBody body = {})
    {
        m_Bodies.push_back(std::make_unique<WindowBody>(std::move(body)));
        return reinterpret_cast<ScriptingObjectPtr>(m_Bodies.back().get());
    }

    void Event(int32_t type, Vector2f mouse = Vector2f(0.0f, 0.0f))
    {
        InputEvent event;
        event.type = type;
        event.mousePosition = mouse;
        m_State->SetCurrentEvent(event);
    }

    // A layout pass of a callback asking for the windows (id, rect, modal).
    struct Ask
    {
        int32_t id;
        Rectf rect;
        bool modal;
    };
    void Layout(const std::vector<Ask>& asks)
    {
        const bool ignoreModal = !HasModalWindow(*m_State);
        Event(kGUILayout);
        BeginWindows(*m_State, true, ignoreModal);
        for (const Ask& ask : asks)
        {
            if (m_Callbacks.count(ask.id) == 0)
                m_Callbacks[ask.id] = Body();
            DoWindow(*m_State, ask.id, ask.rect, false, ask.modal, m_Callbacks[ask.id]);
        }
        m_State->clip.BeginFrame(m_State->GetCurrentEvent());
        EndWindows(*m_State, ignoreModal);
        m_State->clip.EndFrame(m_State->GetCurrentEvent());
        g_Ran.clear();
    }
    // The input part of a pass: the windows' routing for one event.
    int32_t Route(int32_t type, Vector2f mouse)
    {
        Event(type, mouse);
        BeginWindows(*m_State, true, !HasModalWindow(*m_State));
        EndWindows(*m_State, !HasModalWindow(*m_State));
        return m_State->GetCurrentEvent().type;
    }

    GUIWindowScriptCalls m_Previous;
    std::unique_ptr<IMGUIState> m_State;
    std::vector<std::unique_ptr<WindowBody>> m_Bodies;
    std::map<int32_t, ScriptingObjectPtr> m_Callbacks;
};

const Rectf kLeft = {0.0f, 0.0f, 50.0f, 50.0f};
const Rectf kRight = {100.0f, 0.0f, 50.0f, 50.0f};

TEST_F(GUIWindowPass, EventsGoToTheHoveredFocusedOrNoWindow)
{
    struct Case
    {
        const char* what;
        int32_t type;
        Vector2f mouse;
        int32_t hot;
        std::vector<int32_t> ran;
        int32_t focusedAfter;
    };
    // Window 2 is asked for last: it is in front and focused before every case.
    const Case cases[] = {
        {"click on the back window", kGUIMouseDown, {10.0f, 10.0f}, 0, {1}, 1},
        {"click outside every window", kGUIMouseDown, {300.0f, 300.0f}, 0, {}, -1},
        {"key down", kGUIKeyDown, {10.0f, 10.0f}, 0, {2}, 2},
        {"drag, no control hot", kGUIMouseDrag, {10.0f, 10.0f}, 0, {1}, 2},
        {"drag with a hot control", kGUIMouseDrag, {10.0f, 10.0f}, 7, {2}, 2},
        {"scroll wheel", kGUIScrollWheel, {120.0f, 10.0f}, 0, {2}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Layout({{1, kLeft, false}, {2, kRight, false}});
        FocusWindow(*m_State, 2);
        m_State->persistent->hotControl = c.hot;
        Route(c.type, c.mouse);
        EXPECT_EQ(g_Ran, c.ran);
        EXPECT_EQ(m_State->windowState->focusedWindowID, c.focusedAfter);
        m_State->persistent->hotControl = 0;
    }
}

TEST_F(GUIWindowPass, AClickFrontsTheWindowAndALayoutWithoutItDropsItAndItsFocus)
{
    // A window new in a later pass comes in front of the ones there.
    Layout({{1, kLeft, false}});
    Layout({{1, kLeft, false}, {2, kRight, false}});
    EXPECT_EQ(m_State->windowState->windows[0]->id, 2);
    Route(kGUIMouseDown, {10.0f, 10.0f});
    EXPECT_EQ(m_State->windowState->windows[0]->id, 1);
    EXPECT_EQ(m_State->windowState->focusedWindowID, 1);
    // Outside layout the handles are released; the next layout takes new ones.
    EXPECT_TRUE(g_Held.empty());

    Layout({{2, kRight, false}});
    EXPECT_EQ(m_State->windowState->Find(1), nullptr);
    EXPECT_EQ(m_State->windowState->focusedWindowID, -1);
    EXPECT_EQ(g_Held.size(), 1u);
}

TEST_F(GUIWindowPass, BehindAModalWindowMouseInputArrivesIgnored)
{
    struct Case
    {
        int32_t type;
        int32_t hot;
        int32_t arrives;
    };
    const Case cases[] = {
        {kGUIMouseDown, 0, kGUIIgnore}, {kGUIMouseDown, 5, kGUIIgnore},    {kGUIScrollWheel, 5, kGUIIgnore},
        {kGUIMouseUp, 0, kGUIIgnore},   {kGUIMouseMove, 0, kGUIIgnore},    {kGUIMouseDrag, 0, kGUIIgnore},
        {kGUIMouseUp, 5, kGUIMouseUp},  {kGUIMouseDrag, 5, kGUIMouseDrag}, {kGUIKeyDown, 0, kGUIKeyDown},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " hot " << c.hot);
        TearDown();
        SetUp();
        Layout({{1, kLeft, false}, {9, kRight, true}});
        m_State->persistent->hotControl = c.hot;
        // Over the non-modal window: the modal one still gets the event.
        EXPECT_EQ(Route(c.type, {10.0f, 10.0f}), c.arrives);
        EXPECT_EQ(g_Ran, (std::vector<int32_t>{9}));
        m_State->persistent->hotControl = 0;
    }
}

TEST_F(GUIWindowPass, RepaintDrawsBackToFrontAndTheModalWindowLast)
{
    Layout({{2, kRight, false}, {9, {20.0f, 20.0f, 10.0f, 10.0f}, true}});
    Layout({{1, kLeft, false}, {2, kRight, false}, {9, {20.0f, 20.0f, 10.0f, 10.0f}, true}});
    EXPECT_EQ(g_Held.size(), 3u);
    Event(kGUIRepaint, {110.0f, 10.0f});
    BeginWindows(*m_State, true, false);
    // The mouse is over a window: no hover for the controls behind.
    EXPECT_FALSE(m_State->persistent->hoverAllowed);
    EndWindows(*m_State, false);
    // With a modal window shown the handles stay until the modal one is drawn.
    EXPECT_EQ(g_Held.size(), 3u);
    RepaintModalWindow(*m_State);
    // Window 1, new in the later pass, is in front: drawn after window 2.
    EXPECT_EQ(g_Ran, (std::vector<int32_t>{2, 1, 9}));
    EXPECT_TRUE(m_State->persistent->hoverAllowed);
    EXPECT_TRUE(g_Held.empty());
}

TEST_F(GUIWindowPass, AWindowCallbackRunsInItsOwnClipListAndFocus)
{
    ObjectGUIState outer;
    m_State->objectState = &outer;
    int32_t namedWindow = 0;
    Layout({{4, kRight, false}});
    m_Callbacks[4] = Body(
        [&](IMGUIState& state, GUIWindow& window)
        {
            if (state.GetCurrentEvent().type != kGUIMouseDown)
                return;
            EXPECT_EQ(state.objectState, &window.controlIDs);
            EXPECT_EQ(state.windowState->currentWindow, &window);
            EXPECT_EQ(state.depth, 1);
            EXPECT_EQ(state.focusVisible, 1);
            const Rectf top = state.clip.GetTopRect();
            EXPECT_EQ(top.x, kRight.x);
            EXPECT_EQ(top.width, kRight.width);
            // The mouse arrives in the window's own coordinates.
            EXPECT_EQ(state.GetCurrentEvent().mousePosition.x, 10.0f);
            state.SetNextControlName("ok");
            GetControlIDInternal(state, 3, 1);
            namedWindow = state.namedControls->Find("ok")->windowID;
        });
    Layout({{4, kRight, false}});
    FocusWindow(*m_State, 4);
    Route(kGUIMouseDown, {110.0f, 10.0f});
    EXPECT_EQ(namedWindow, 4);
    EXPECT_EQ(m_State->objectState, &outer);
    EXPECT_EQ(m_State->windowState->currentWindow, nullptr);
    EXPECT_EQ(m_State->GetRunningWindowID(), -1);
    m_State->objectState = nullptr;
}

TEST_F(GUIWindowPass, FocusingFollowsNamedControlsAndAModalWindowHoldsIt)
{
    Layout({{1, kLeft, false}, {2, kRight, false}});
    m_State->AddNamedControl("field", 17, 2);
    m_State->FocusControl("field");
    EXPECT_EQ(m_State->keyboardControl, 17);
    EXPECT_EQ(m_State->windowState->focusedWindowID, 2);
    m_State->FocusControl("missing");
    EXPECT_EQ(m_State->keyboardControl, 0);
    EXPECT_EQ(m_State->windowState->focusedWindowID, -1);

    Layout({{1, kLeft, false}, {2, kRight, false}, {9, {20.0f, 20.0f, 10.0f, 10.0f}, true}});
    FocusWindow(*m_State, 9);
    UnfocusWindow(*m_State);
    FocusWindow(*m_State, 1);
    EXPECT_EQ(m_State->windowState->focusedWindowID, 9);
    // The focused modal window loses window focus at the next layout pass.
    Layout({{1, kLeft, false}, {2, kRight, false}, {9, {20.0f, 20.0f, 10.0f, 10.0f}, true}});
    EXPECT_EQ(m_State->windowState->focusedWindowID, -1);
}
} // namespace
