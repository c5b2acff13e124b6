#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Player/InputEventQueue.h"
#include "Runtime/Scripting/ScriptClasses/ScriptGUIHooks.h"

namespace
{
// A behaviour of our own: its GUI callback is a lambda, run between the GUI's brackets as
// the script behaviours' is.
struct StubBehaviour
{
    std::string name;
    int32_t depth = 0;
    // Index in g_Live plus 1, so 0 belongs to no stub.
    int32_t instanceID = 0;
    bool usesLayout = true;
    std::function<void(IMGUIState&)> onGUI;
    ObjectGUIState state;
    // The list carries the stub's address under the MonoBehaviour type. It must be turned back
    // with StubOf before use, as no MonoBehaviour lies behind it.
    ListNode<MonoBehaviour> node{reinterpret_cast<MonoBehaviour*>(this)};
};

std::vector<std::string> g_Calls;
// The stand-ins by their instance IDs (their index + 1); null once destroyed.
std::vector<StubBehaviour*> g_Live;

StubBehaviour& StubOf(MonoBehaviour& behaviour)
{
    return *reinterpret_cast<StubBehaviour*>(&behaviour);
}

// Builds the functions through which the manager sees a behaviour. Each one casts back to the
// stub, so this runner may only meet behaviours made from a StubBehaviour.
GUIBehaviourRunner StubRunner()
{
    GUIBehaviourRunner runner;
    runner.run = [](MonoBehaviour& behaviour, int32_t, int32_t)
    {
        StubBehaviour& stub = StubOf(behaviour);
        const ScriptGUIHooks& hooks = HookSlot<ScriptGUIHooks>::Get();
        hooks.beginOnGUI(stub.state);
        IMGUIState& state = *GetIMGUIState();
        // Depth is set inside the bracket on each run, as a script's own callback would set it;
        // the manager's ordering by depth rests on this value.
        state.depth = stub.depth;
        // Read before the lambda runs, because the lambda may change the type to kGUIUsed. Layout
        // runs stay out of the record, so one dispatched event gives one name per behaviour.
        const int32_t type = state.GetCurrentEvent().type;
        if (type != kGUILayout)
            g_Calls.push_back(stub.name);
        if (stub.onGUI)
            stub.onGUI(state);
        hooks.endOnGUI();
        // True tells the manager that the callback used the event.
        return hooks.getCurrentEventType() == kGUIUsed;
    };
    runner.usesGUILayout = [](MonoBehaviour& behaviour) { return StubOf(behaviour).usesLayout; };
    runner.objectState = [](MonoBehaviour& behaviour) { return &StubOf(behaviour).state; };
    runner.instanceID = [](MonoBehaviour& behaviour) { return StubOf(behaviour).instanceID; };
    runner.find = [](int32_t id)
    {
        // IDs run from 1 to the size of g_Live. With two entries, ID 2 gives g_Live[1], while 0
        // and 3 give null, as does the entry of a destroyed stub.
        StubBehaviour* stub = id > 0 && id <= static_cast<int32_t>(g_Live.size()) ? g_Live[id - 1] : nullptr;
        return reinterpret_cast<MonoBehaviour*>(stub);
    };
    return runner;
}

class IMGUIDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The static makes the installation happen once per process, however often SetUp runs;
        // some tests call it again for each of their cases.
        static const bool installed = (InstallIMGUIHooks(), true);
        (void)installed;
        CreateIMGUIManager();
        GetIMGUIManager()->SetBehaviourRunner(StubRunner());
        g_Calls.clear();
        g_Live.clear();
        ClearInputEventQueue();
    }
    void TearDown() override
    {
        // The stubs go while the manager still exists, since their nodes are linked into the GUI
        // behaviour list.
        m_Stubs.clear();
        DestroyIMGUIManager();
        ClearInputEventQueue();
    }

    StubBehaviour& Add(const char* name, int32_t depth, bool usesLayout = true)
    {
        // Held by pointer so that a stub keeps its address when the vector grows: its node, g_Live
        // and the references returned here depend on that.
        m_Stubs.push_back(std::make_unique<StubBehaviour>());
        StubBehaviour& stub = *m_Stubs.back();
        stub.name = name;
        stub.depth = depth;
        stub.usesLayout = usesLayout;
        g_Live.push_back(&stub);
        // Taken after the push, so the first stub gets ID 1 and find reaches it at index 0.
        stub.instanceID = static_cast<int32_t>(g_Live.size());
        HookSlot<ScriptGUIHooks>::Get().addGUIBehaviour(stub.node);
        return stub;
    }

    static InputEvent Event(int32_t type, uint16_t character = 0, int32_t modifiers = 0)
    {
        InputEvent event;
        event.type = type;
        event.character = character;
        event.modifiers = modifiers;
        return event;
    }

    std::vector<std::unique_ptr<StubBehaviour>> m_Stubs;
};

void UseEvent(IMGUIState& state)
{
    state.GetCurrentEvent().type = kGUIUsed;
}

// A behaviour without layout comes before the ones with layout in both directions, whatever its
// depth: "plain" leads with depth 9. Only the other two swap places between input and repaint.
TEST_F(IMGUIDispatch, InputGoesByRisingDepthAndRepaintByFallingDepth)
{
    Add("deep", 5);
    Add("front", 0);
    Add("plain", 9, false);
    GetIMGUIManager()->DoGUI(Event(kGUIMouseDown), 1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"plain", "front", "deep"}));
    g_Calls.clear();
    GetIMGUIManager()->Repaint();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"plain", "deep", "front"}));
}

// While a request waits for the user the dialog alone gets the events, also with no
// behaviour in the list; once answered the behaviours get them again.
StubBehaviour* g_Dialog = nullptr;

TEST_F(IMGUIDispatch, APendingAuthorizationDialogTakesEveryEventAlone)
{
    GUIBehaviourRunner runner = StubRunner();
    // Reads g_Dialog at each call, so setting that pointer to null is enough to end the dialog
    // without installing another runner.
    runner.authorizationDialog = []() { return reinterpret_cast<MonoBehaviour*>(g_Dialog); };
    GetIMGUIManager()->SetBehaviourRunner(runner);
    StubBehaviour dialog;
    dialog.name = "dialog";
    // The dialog gets an ID that find can resolve, but its node is never added to the behaviour
    // list. It can therefore only be reached through authorizationDialog.
    g_Live.push_back(&dialog);
    dialog.instanceID = static_cast<int32_t>(g_Live.size());
    g_Dialog = &dialog;
    GetIMGUIManager()->DoGUI(Event(kGUIMouseDown), 1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"dialog"})) << "with an empty behaviour list";
    Add("front", 0);
    Add("plain", 9, false);
    g_Calls.clear();
    GetIMGUIManager()->DoGUI(Event(kGUIMouseDown), 1);
    GetIMGUIManager()->Repaint();
    // One run for the mouse down and one for the repaint.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"dialog", "dialog"}));
    g_Dialog = nullptr;
    g_Calls.clear();
    GetIMGUIManager()->DoGUI(Event(kGUIMouseDown), 1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"plain", "front"}));
    // The dialog is a local of this test, so its entry must not outlive it.
    g_Live[dialog.instanceID - 1] = nullptr;
}

TEST_F(IMGUIDispatch, ABehaviourDestroyedByAnEarlierCallbackIsSkipped)
{
    StubBehaviour& killer = Add("killer", 0);
    Add("victim", 3);
    Add("last", 5);
    killer.onGUI = [this](IMGUIState& state)
    {
        // Limited to the mouse down, so that the victim is still alive during layout and dies in
        // the middle of the input walk.
        if (state.GetCurrentEvent().type == kGUIMouseDown)
        {
            // Index 1 is "victim", the second stub added. The entry is cleared along with the
            // stub, so that find answers null for ID 2 instead of a dangling pointer.
            g_Live[1] = nullptr;
            m_Stubs[1].reset();
        }
    };
    GetIMGUIManager()->DoGUI(Event(kGUIMouseDown), 1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"killer", "last"}));
    g_Calls.clear();
    GetIMGUIManager()->Repaint();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"last", "killer"}));
}

TEST_F(IMGUIDispatch, TheFirstCallbackThatUsesTheEventStopsTheInputPass)
{
    StubBehaviour& front = Add("front", 0);
    Add("deep", 5);
    front.onGUI = [](IMGUIState& state)
    {
        if (state.GetCurrentEvent().type == kGUIMouseDown)
            UseEvent(state);
    };
    GetIMGUIState()->keyboardControl = 0;
    GetIMGUIManager()->DoGUI(Event(kGUIMouseDown), 1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"front"}));
    EXPECT_TRUE(GetIMGUIManager()->GetGUIUsedMouse());
}

// A key down sets the keyboard control to 42, and the following mouse up still sees 42, so the
// value carries over between passes. After a mouse down that nobody uses, the next mouse up sees
// 0. The starting -1 would show that no callback ran.
TEST_F(IMGUIDispatch, AnUnusedMouseDownTakesKeyboardFocusAway)
{
    StubBehaviour& stub = Add("only", 0);
    int32_t keyboardSeen = -1;
    stub.onGUI = [&](IMGUIState& state)
    {
        if (state.GetCurrentEvent().type == kGUIKeyDown)
            state.keyboardControl = 42;
        keyboardSeen = state.keyboardControl;
    };
    GetIMGUIManager()->DoGUI(Event(kGUIKeyDown, 'a'), 1);
    GetIMGUIManager()->DoGUI(Event(kGUIMouseUp), 1);
    EXPECT_EQ(keyboardSeen, 42);
    GetIMGUIManager()->DoGUI(Event(kGUIMouseDown), 1);
    GetIMGUIManager()->DoGUI(Event(kGUIMouseUp), 1);
    EXPECT_EQ(keyboardSeen, 0);
}

TEST_F(IMGUIDispatch, MouseMovesReachNoCallbackAndPopsDuringTheWalkKeepTheOrder)
{
    StubBehaviour& stub = Add("only", 0);
    std::vector<int32_t> seen;
    stub.onGUI = [&](IMGUIState& state)
    {
        const InputEvent& event = state.GetCurrentEvent();
        // clickCount serves as the event's label here; layout runs are marked -1 and filtered out
        // below.
        seen.push_back(event.type == kGUILayout ? -1 : event.clickCount);
        // The second event's callback takes the oldest event out of the queue.
        if (event.type != kGUILayout && event.clickCount == 2)
        {
            InputEvent popped;
            GetInputEventQueue().PopFront(popped);
        }
    };
    for (int32_t i = 1; i <= 4; ++i)
    {
        // Event 3 is the mouse move and the others are drags. Event 2's callback shortens the
        // queue during the walk, yet event 4 must still arrive, and only once: 1, 2, 4.
        InputEvent event = Event(i == 3 ? kGUIMouseMove : kGUIMouseDrag);
        event.clickCount = i;
        GetInputEventQueue().PushBack(event);
    }
    GetIMGUIManager()->ProcessEvents();
    std::vector<int32_t> dispatched;
    for (int32_t v : seen)
    {
        if (v != -1)
            dispatched.push_back(v);
    }
    EXPECT_EQ(dispatched, (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(GetIMGUIManager()->GetCurrentEvent().clickCount, 4);
}

// Focusable controls per behaviour, the keyboard control among them (0: none).
struct TabCase
{
    // Outer index: the behaviour, which is also its depth. Inner list: its control IDs in the
    // order they are asked for.
    std::vector<std::vector<int32_t>> behaviours;
    int32_t keyboard;
    uint16_t character;
    int32_t modifiers;
    int32_t expected;
};

TEST_F(IMGUIDispatch, TabMovesKeyboardFocusOverTheBehavioursWithWrapAround)
{
    // From 9, the last control, focus wraps to 3. With modifiers 1 it goes backwards, so 3 wraps
    // to 9. Character 25 without modifiers moves forward like 9, here from 4 over to 8 in the next
    // behaviour. With no behaviours or no controls, focus stays 0.
    const TabCase cases[] = {
        {{{5, 7, 9}}, 7, 9, 0, 9},
        {{{3, 4}, {8, 9}}, 9, 9, 0, 3},
        {{{3, 4}, {8, 9}}, 3, 9, 1, 9},
        {{{3, 4}, {8, 9}}, 4, 25, 0, 8},
        {{}, 0, 9, 0, 0},
        {{{}}, 0, 9, 0, 0},
    };
    for (const TabCase& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // Each case needs a fresh manager, or the stubs and the keyboard control of the case
        // before would take part.
        TearDown();
        SetUp();
        for (size_t b = 0; b < c.behaviours.size(); ++b)
        {
            StubBehaviour& stub = Add("b", static_cast<int32_t>(b));
            const std::vector<int32_t> wanted = c.behaviours[b];
            stub.onGUI = [wanted](IMGUIState& state)
            {
                // The stand-in's controls get the IDs the case names: the Tab scan is fed
                // by hand as GetControlID would.
                ObjectGUIState& list = *state.objectState;
                for (int32_t id : wanted)
                {
                    if (state.GetCurrentEvent().type != kGUIKeyDown)
                        continue;
                    // Trace for {5, 7, 9} with keyboard control 7: 5 becomes first and previous, 7
                    // switches the state to found, and 9 becomes next and ends the search.
                    if (list.navState == ObjectGUIState::kFoundKeyboardControl)
                    {
                        list.nextKeyControl = id;
                        list.navState = ObjectGUIState::kFoundControlAfterIt;
                    }
                    else if (list.navState == ObjectGUIState::kLookingForKeyboardControl)
                    {
                        // -1 means no control has been noted yet. This comes before the
                        // comparison, so the keyboard control itself can be the first one, as 3 is
                        // in {3, 4}.
                        if (list.firstKeyControl == -1)
                            list.firstKeyControl = id;
                        if (id == state.keyboardControl)
                        {
                            list.navState = ObjectGUIState::kFoundKeyboardControl;
                            list.hasKeyFocus = true;
                        }
                        else
                            list.previousKeyControl = id;
                    }
                    // Noted in each state of the search, because a backward wrap needs the end of
                    // a list even when the keyboard control is elsewhere: 3 goes back to 9 in the
                    // other behaviour.
                    list.lastKeyControl = id;
                }
            };
        }
        // Give the keyboard control through a pass so the saved record carries it.
        if (!m_Stubs.empty())
        {
            // Wraps the first stub's lambda so that its first run sets the keyboard control and
            // later runs leave it alone. Without that flag the value would be put back after the
            // Tab had moved it.
            m_Stubs[0]->onGUI =
                [inner = m_Stubs[0]->onGUI, k = c.keyboard, first = true](IMGUIState& state) mutable
            {
                if (first)
                {
                    state.keyboardControl = k;
                    first = false;
                }
                inner(state);
            };
            // A mouse up, because an unused mouse down would take the focus away again.
            GetIMGUIManager()->DoGUI(Event(kGUIMouseUp), 1);
        }
        GetIMGUIManager()->DoGUI(Event(kGUIKeyDown, c.character, c.modifiers), 1);
        // The focus is read after one more pass, so the value moved by the key must also last
        // through that pass.
        GetIMGUIManager()->DoGUI(Event(kGUIMouseUp), 1);
        EXPECT_EQ(GetIMGUIState()->keyboardControl, c.expected);
    }
}
// Window callbacks here only record their runs (as "window") and the event type seen.
std::vector<int32_t> g_WindowTypes;

// Handles are not tracked here: hold gives the same handle for any object and release does
// nothing. The window shares g_Calls with the behaviours, so one list shows its place among them.
GUIWindowScriptCalls RecordingWindowCalls()
{
    GUIWindowScriptCalls calls;
    calls.hold = [](ScriptingObjectPtr) -> ScriptingGCHandle { return 1; };
    calls.release = [](ScriptingGCHandle) {};
    calls.call = [](IMGUIState& state, GUIWindow&)
    {
        const int32_t type = state.GetCurrentEvent().type;
        if (type != kGUILayout)
            g_Calls.push_back("window");
        g_WindowTypes.push_back(type);
    };
    return calls;
}

TEST_F(IMGUIDispatch, AModalWindowGetsInputFirstAndIsDrawnLast)
{
    const GUIWindowScriptCalls previous = SetGUIWindowScriptCalls(RecordingWindowCalls());
    StubBehaviour& front = Add("front", 0);
    Add("deep", 5);
    std::vector<int32_t> frontTypes;
    int32_t anyObject = 0;
    front.onGUI = [&](IMGUIState& state)
    {
        // The window is asked for during layout only; the manager has to remember it for the event
        // that follows.
        if (state.GetCurrentEvent().type == kGUILayout)
            DoWindow(state, 9, {0.0f, 0.0f, 10.0f, 10.0f}, false, true,
                     reinterpret_cast<ScriptingObjectPtr>(&anyObject));
        else
            frontTypes.push_back(state.GetCurrentEvent().type);
    };
    // This first repaint brings the layout that makes the modal window known, before any input is
    // sent.
    GetIMGUIManager()->Repaint();
    EXPECT_TRUE(GetIMGUIManager()->HasModalWindow());

    const int32_t blocked[] = {kGUIMouseDown, kGUIScrollWheel};
    for (int32_t type : blocked)
    {
        g_Calls.clear();
        frontTypes.clear();
        InputEvent event = Event(type);
        // Outside the 10 x 10 window, so the window gets the event because it is modal and not
        // because the mouse is over it. The behaviours still run afterwards, but see kGUIIgnore.
        event.mousePosition = Vector2f(50.0f, 50.0f);
        GetIMGUIManager()->DoGUI(event, 1);
        EXPECT_EQ(g_Calls, (std::vector<std::string>{"window", "front", "deep"}));
        EXPECT_EQ(frontTypes, (std::vector<int32_t>{kGUIIgnore}));
    }

    g_Calls.clear();
    GetIMGUIManager()->Repaint();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"deep", "front", "window"}));
    // The window calls are shared by the whole process, so the former ones are put back for the
    // tests that follow.
    SetGUIWindowScriptCalls(previous);
}
} // namespace
