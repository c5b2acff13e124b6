/*
 * Runs one GUI pass for each dispatched input event and for the repaint. A full pass in DoGUI
 * lends the saved windows and keyboard focus to the global GUI state, runs the behaviours without
 * layout, and sends the others a layout event that yields their depths. It then walks them front
 * to back for input or back to front for a repaint, with the windows slotted in around depth 1,
 * and takes the state back. Callbacks are remembered by instance ID because one of them may
 * destroy another. The hook functions give other layers access to the manager and the GUI state,
 * which are created and destroyed together.
 */
#include "Runtime/IMGUI/IMGUIManager.h"

#include <algorithm>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/IMGUI/GUIClipDevice.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Platform/Device/UserAuthorizationManager.h"
#include "Runtime/Player/GUIModalHooks.h"
#include "Runtime/Player/InputEventQueue.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/ScriptGUIHooks.h"

namespace
{
// Main thread.
IMGUIManager* g_IMGUIManager = nullptr;

// Inside IMGUIManager's methods the member HasModalWindow() hides the free function of that name,
// so they reach the free one through this wrapper.
bool HasModalWindowIn(const IMGUIState& state)
{
    return HasModalWindow(state);
}
// Null without a window state or a focused window; MoveKeyboardFocus then cycles through the
// callbacks' own lists.
ObjectGUIState* FindFocusedWindowState(IMGUIState& state)
{
    GUIWindow* window = state.windowState != nullptr ? state.windowState->FindFocusedWindow() : nullptr;
    return window != nullptr ? &window->controlIDs : nullptr;
}

// The clip frame around the window pass's end.
template <class Body> void InClipFrame(IMGUIState& state, Body body)
{
    InputEvent& event = state.GetCurrentEvent();
    state.clip.BeginFrame(event);
    body();
    state.clip.EndFrame(event);
}

// Tab (9) or its shifted form (25) on a key down moves keyboard focus.
int32_t TabDirection(const InputEvent& event)
{
    if (event.type != kGUIKeyDown || (event.character != 9 && event.character != 25))
        return 0;
    // Modifier bit 0 alone decides the direction: character 25 without that bit still moves
    // forward.
    return (event.modifiers & 1) != 0 ? -1 : 1;
}

ObjectGUIState* CreateObjectGUIState()
{
    return VEXEL_NEW(ObjectGUIState, kMemDefault);
}

// Counterpart of CreateObjectGUIState: both use the same memory label, so a state made by one must
// be freed by the other.
void DestroyObjectGUIState(ObjectGUIState* state)
{
    VEXEL_DELETE(state, kMemDefault);
}

// The clip frame opens before the state is reset for the callback, and EndOnGUIHook closes the two
// in reverse order. Without a GUI state both do nothing.
void BeginOnGUIHook(ObjectGUIState& objectState)
{
    IMGUIState* state = GetIMGUIState();
    if (state == nullptr)
        return;
    state->clip.BeginFrame(state->GetCurrentEvent());
    state->BeginOnGUI(objectState);
}

void EndOnGUIHook()
{
    IMGUIState* state = GetIMGUIState();
    if (state == nullptr)
        return;
    state->EndOnGUI();
    state->clip.EndFrame(state->GetCurrentEvent());
}

// Takes the place of EndOnGUIHook for a callback that is cut short: the clip state is cleared
// whole instead of having its frame closed, while the per-callback state ends as usual.
void AbortOnGUIHook()
{
    IMGUIState* state = GetIMGUIState();
    if (state == nullptr)
        return;
    state->clip.Clear();
    state->EndOnGUI();
}

// Without a GUI state the answer is the ignored type, so callers need no separate check.
int32_t CurrentEventTypeHook()
{
    IMGUIState* state = GetIMGUIState();
    return state != nullptr ? state->GetCurrentEvent().type : kGUIIgnore;
}

void AddGUIBehaviourHook(ListNode<MonoBehaviour>& node)
{
    if (IMGUIManager* manager = GetIMGUIManager())
        manager->AddGUIBehaviour(node);
}

// The hooks are installed separately from the manager's creation, so a missing manager has to be a
// valid case here: it means no modal window.
bool HasModalWindowHook()
{
    const IMGUIManager* manager = GetIMGUIManager();
    return manager != nullptr && manager->HasModalWindow();
}
} // namespace

GUIBehaviourRunner MonoBehaviourGUIRunner()
{
    GUIBehaviourRunner runner;
    runner.run = [](MonoBehaviour& behaviour, int32_t layoutMode, int32_t skinMode)
    { return behaviour.DoGUI(layoutMode, skinMode); };
    runner.usesGUILayout = [](MonoBehaviour& behaviour) { return behaviour.GetUseGUILayout(); };
    runner.objectState = [](MonoBehaviour& behaviour) { return behaviour.GetOrCreateGUIState(); };
    runner.instanceID = [](MonoBehaviour& behaviour) { return behaviour.GetInstanceID(); };
    // Instance IDs are never reused: an object still under the ID is the behaviour noted.
    runner.find = [](int32_t instanceID)
    { return static_cast<MonoBehaviour*>(FindObjectInInstanceIDMap(instanceID)); };
    runner.authorizationDialog = []
    { return GetUserAuthorizationManager().ShowAuthorizationDialogIfNeeded(); };
    return runner;
}

IMGUIManager::IMGUIManager() : m_Runner(MonoBehaviourGUIRunner()) {}

// The behaviours own their list nodes, so these are only unlinked. The windows and the
// named-control map belong to the saved record between passes and are freed here.
IMGUIManager::~IMGUIManager()
{
    m_Callbacks.clear();
    while (!m_Behaviours.empty())
        m_Behaviours.begin()->RemoveFromList();
    VEXEL_DELETE(m_Saved.namedControls, kMemDefault);
    VEXEL_DELETE(m_Saved.windowState, kMemDefault);
}

// Only authorizationDialog may be left null; a pass calls the other functions without checking
// them.
GUIBehaviourRunner IMGUIManager::SetBehaviourRunner(const GUIBehaviourRunner& runner)
{
    const GUIBehaviourRunner previous = m_Runner;
    m_Runner = runner;
    return previous;
}

// A node that is already listed moves to the end and is not listed twice.
void IMGUIManager::AddGUIBehaviour(ListNode<MonoBehaviour>& node)
{
    node.RemoveFromList();
    m_Behaviours.push_back(node);
}

bool IMGUIManager::HasModalWindow() const
{
    // Between passes the windows are in the saved record; during one, in the state.
    if (m_Saved.windowState != nullptr)
        return m_Saved.windowState->modalWindow != nullptr;
    const IMGUIState* state = GetIMGUIState();
    return state != nullptr && HasModalWindowIn(*state);
}

void IMGUIManager::RecordInputTime(const InputEvent& event)
{
    if (event.type != kGUIMouseDown && event.type != kGUIMouseUp && event.type != kGUIKeyDown)
        return;
    // Without a time manager the last recorded time stays.
    if (Object* time = GetManagerPtrFromContext(kTimeManagerIndex))
        m_LastInputTime = static_cast<float>(static_cast<TimeManager*>(time)->GetRealtimeSinceStartup());
}

void IMGUIManager::ProcessEvents()
{
    InputEventQueue& queue = GetInputEventQueue();
    // The newest queued event, mouse moves included, is kept for Repaint, which reuses everything
    // but its type. With an empty queue the earlier one stays.
    if (queue.GetSize() != 0)
        m_CurrentEvent = queue[queue.GetSize() - 1];
    // A callback may pop events from the front: the walk's index follows the pops, so
    // every event is dispatched once, in order.
    const uint64_t popsBefore = queue.GetPopCount();
    for (uint64_t walked = 0;; ++walked)
    {
        const uint64_t popped = queue.GetPopCount() - popsBefore;
        // walked counts events from the queue's front as it was at the start. If the first
        // callback pops two events, walked is 1 and popped is 2; walked is raised to 2 and index 0
        // is the first event still queued. After a single pop, walked 1 minus popped 1 also gives
        // index 0.
        if (walked < popped)
            walked = popped;
        const size_t index = static_cast<size_t>(walked - popped);
        if (index >= queue.GetSize())
            break;
        // A copy, because the callbacks run below may pop this event from the queue.
        const InputEvent event = queue[index];
        if (event.type == kGUIMouseMove)
            continue;
        RecordInputTime(event);
        DoGUI(event, 1);
    }
}

void IMGUIManager::Repaint()
{
    // Cleared before the callbacks run, so a flag found set after the repaint was set during or
    // after it.
    if (Object* input = GetManagerPtrFromContext(kInputManagerIndex))
        static_cast<InputManager*>(input)->SetTextFieldInput(false);
    InputEvent event = m_CurrentEvent;
    event.type = kGUIRepaint;
    DoGUI(event, 0);
}

// False means either that the behaviour is gone or that it did not use the event; RunLayoutPass
// has to look it up again to tell the two apart.
bool IMGUIManager::Run(int32_t instanceID, int32_t layoutMode)
{
    MonoBehaviour* behaviour = m_Runner.find(instanceID);
    return behaviour != nullptr && m_Runner.run(*behaviour, layoutMode, 0);
}

void IMGUIManager::DetachFromState()
{
    // Between passes the named-control map is held by both records: the saved one owns it.
    IMGUIState* state = GetIMGUIState();
    // Without this, destroying the state and then the manager would free the same map twice.
    if (state != nullptr && state->namedControls == m_Saved.namedControls)
        state->namedControls = nullptr;
}

// Hands the saved record to the GUI state for a pass. The state is not checked for null here:
// DoGUI has done that.
void IMGUIManager::MoveSavedStateIn()
{
    IMGUIState& state = *GetIMGUIState();
    state.keyboardControl = m_Saved.keyboardControl;
    state.focusVisible = m_Saved.focusVisible;
    // After an earlier pass both records normally point to the same map, and deleting it then
    // would leave the saved pointer dangling.
    if (state.namedControls != m_Saved.namedControls)
    {
        VEXEL_DELETE(state.namedControls, kMemDefault);
        state.namedControls = m_Saved.namedControls;
    }
    if (state.windowState != m_Saved.windowState)
        VEXEL_DELETE(state.windowState, kMemDefault);
    state.windowState = m_Saved.windowState;
    // The windows have one owner at a time. The null also tells HasModalWindow to ask the GUI
    // state while the pass runs.
    m_Saved.windowState = nullptr;
}

void IMGUIManager::MoveSavedStateOut()
{
    IMGUIState& state = *GetIMGUIState();
    m_Saved.keyboardControl = state.keyboardControl;
    m_Saved.focusVisible = state.focusVisible;
    // The map pointer stays in the state too, unlike the windows, so control names can still be
    // looked up between passes.
    m_Saved.namedControls = state.namedControls;
    m_Saved.windowState = state.windowState;
    state.windowState = nullptr;
}

void IMGUIManager::DoGUI(const InputEvent& source, int32_t passKind)
{
    IMGUIState* statePtr = GetIMGUIState();
    if (statePtr == nullptr)
        return;
    IMGUIState& state = *statePtr;
    // The source is copied into the current event record; from here on the pass changes only that
    // record, through the reference below.
    state.SetCurrentEvent(source);
    InputEvent& event = state.GetCurrentEvent();
    MoveSavedStateIn();

    MonoBehaviour* dialog =
        m_Runner.authorizationDialog != nullptr ? m_Runner.authorizationDialog() : nullptr;
    if (m_Behaviours.empty() && dialog == nullptr)
    {
        m_MouseUsed = false;
        return;
    }

    // The type and the Tab direction are read before any callback runs, because a control that
    // uses the event overwrites its type.
    const int32_t type = event.type;
    const int32_t tabDirection = TabDirection(event);
    // The list's storage is kept from pass to pass (taken, so a nested pass gets its own).
    core::vector<int32_t, kMemDefault> layoutCallbacks;
    layoutCallbacks.swap(m_LayoutScratch);
    layoutCallbacks.clear();
    bool used = CollectLayoutCallbacks(dialog, layoutCallbacks);

    // Read before the layout pass, so a modal window first opened by a layout callback does not
    // change the routing of this pass. Its negation is the ignoreModal argument of the window
    // calls.
    const bool hasModal = HasModalWindowIn(state);
    m_Callbacks.clear();
    if (!layoutCallbacks.empty())
    {
        event.type = kGUILayout;
        RunLayoutPass(state, layoutCallbacks, hasModal);
        // Puts back the real type, also when a control marked the layout event as used.
        event.type = type;
    }

    if (passKind == 1)
        used = DeliverInput(state, type, hasModal, used);
    else
        RepaintCallbacks(state, hasModal);

    // The key-down that was just delivered made GetControlID record the neighbours of the focused
    // control, so focus can move only after the callbacks have run.
    if (tabDirection != 0 && !used && !m_Callbacks.empty())
        MoveKeyboardFocus(state, tabDirection);

    MoveSavedStateOut();
    // Carried over to the next event: DeliverInput starts from this value, and a repaint clears
    // it.
    m_MouseUsed = state.mouseUsed != 0;
    m_LayoutScratch.swap(layoutCallbacks);
}

bool IMGUIManager::CollectLayoutCallbacks(MonoBehaviour* dialog,
                                          core::vector<int32_t, kMemDefault>& layoutCallbacks)
{
    // Behaviours without GUI layout run at once, in list order; the rest become layout
    // callbacks. The list is walked from a temporary head: a behaviour removed by a
    // callback is simply gone, one added waits for the next pass.
    bool used = false;
    if (dialog != nullptr)
    {
        layoutCallbacks.push_back(m_Runner.instanceID(*dialog));
        return used;
    }
    IntrusiveList<MonoBehaviour> pending;
    pending.append(m_Behaviours);
    while (!pending.empty())
    {
        ListNode<MonoBehaviour>& node = *pending.begin();
        // The node goes back to the member list before its callback runs, so a callback that
        // removes its own behaviour takes it out of the right list.
        m_Behaviours.push_back(node);
        MonoBehaviour& behaviour = *node.GetOwner();
        // Once a behaviour without layout has used the event, later ones of that kind are skipped,
        // but those with layout are still listed because the layout pass needs them.
        if (m_Runner.usesGUILayout(behaviour))
            layoutCallbacks.push_back(m_Runner.instanceID(behaviour));
        else if (!used)
            used = m_Runner.run(behaviour, 0, 0);
    }
    return used;
}

void IMGUIManager::RunLayoutPass(IMGUIState& state, const core::vector<int32_t, kMemDefault>& layoutCallbacks,
                                 bool hasModal)
{
    BeginWindows(state, true, !hasModal);
    for (int32_t instanceID : layoutCallbacks)
    {
        // A callback stays in the pass if it used the event or its behaviour still exists.
        // state.depth still holds what this callback left: BeginOnGUI resets it to 1 and EndOnGUI
        // does not touch it.
        if (Run(instanceID, 1) || m_Runner.find(instanceID) != nullptr)
            m_Callbacks.push_back(GUICallbackNode{state.depth, instanceID});
    }
    // Comes after all the callbacks, since they are what asks for windows and EndWindows drops
    // those not asked for during layout.
    InClipFrame(state, [&] { EndWindows(state, !hasModal); });
    // Ascending depth is front to back; the stable sort keeps callbacks of equal depth in list
    // order.
    std::stable_sort(m_Callbacks.begin(), m_Callbacks.end(),
                     [](const GUICallbackNode& a, const GUICallbackNode& b) { return a.depth < b.depth; });
}

// Offers the event front to back until something uses it. If a behaviour without layout already
// did, neither the windows nor the callbacks see it.
bool IMGUIManager::DeliverInput(IMGUIState& state, int32_t type, bool hasModal, bool used)
{
    state.mouseUsed = m_MouseUsed ? 1 : 0;
    if (!m_Callbacks.empty() && !used)
    {
        // The windows get the input just before the first callback of depth 1 or more
        // (the last one when every depth is below 1); a modal window before all.
        size_t windowsAt = m_Callbacks.size() - 1;
        if (hasModal)
            windowsAt = 0;
        else
        {
            for (size_t i = 0; i < m_Callbacks.size(); ++i)
            {
                if (m_Callbacks[i].depth >= 1)
                {
                    windowsAt = i;
                    break;
                }
            }
        }
        // With depths 0, 1 and 5 windowsAt is 1: the callback at depth 0 gets the event first,
        // then the windows, then the callbacks at 1 and 5.
        for (size_t i = 0; i < m_Callbacks.size() && !used; ++i)
        {
            if (i == windowsAt)
                BeginWindows(state, true, !hasModal);
            used = Run(m_Callbacks[i].instanceID, 1);
            // Runs even when the callback has just used the event, so that every BeginWindows has
            // its EndWindows.
            if (i == windowsAt)
                EndWindows(state, !hasModal);
        }
    }
    // A click that nothing used takes the keyboard focus away from its control.
    if (type == kGUIMouseDown && !used)
        state.keyboardControl = 0;
    // Use is only added here: once a mouse-down was used, an unused mouse-up leaves the flag set
    // until it is cleared elsewhere.
    if (type == kGUIMouseDown || type == kGUIMouseUp)
        state.mouseUsed = state.mouseUsed != 0 || used ? 1 : 0;
    return used;
}

void IMGUIManager::RepaintCallbacks(IMGUIState& state, bool hasModal)
{
    state.mouseUsed = 0;
    m_MouseUsed = false;
    BeginWindows(state, true, !hasModal);
    bool windowsDrawn = false;
    // Counts down from the size to 1 and derives the index, because an unsigned index could not go
    // below 0 to end the loop.
    for (size_t n = m_Callbacks.size(); n > 0; --n)
    {
        const size_t i = n - 1;
        Run(m_Callbacks[i].instanceID, 1);
        // The windows are drawn where they get the input: after the node whose successor
        // in drawing order has a depth below 1, or after the last one.
        const bool successorBelowOne = i > 0 && m_Callbacks[i - 1].depth < 1;
        // With depths 0, 1 and 5 the callbacks at 5 and 1 are drawn, then the windows, then the
        // callback at 0 on top of them.
        if (!windowsDrawn && (successorBelowOne || i == 0))
        {
            InClipFrame(state, [&] { EndWindows(state, !hasModal); });
            windowsDrawn = true;
        }
    }
    // Reached when no callback is left in the pass; windows still in the record are handled all
    // the same.
    if (!windowsDrawn)
        InClipFrame(state, [&] { EndWindows(state, !hasModal); });
    // Drawn last so that the modal window covers the other windows and the callbacks of every
    // depth.
    if (hasModal)
        InClipFrame(state, [&] { RepaintModalWindow(state); });
}

// A focused window keeps Tab among its own controls. Otherwise the lists follow the callbacks in
// depth order, leaving out behaviours that are gone. With no list at all the result is 0, no
// focus.
void IMGUIManager::MoveKeyboardFocus(IMGUIState& state, int32_t tabDirection)
{
    core::vector<ObjectGUIState*, kMemDefault> lists;
    if (ObjectGUIState* focused = FindFocusedWindowState(state))
        lists.push_back(focused);
    else
    {
        for (const GUICallbackNode& node : m_Callbacks)
        {
            MonoBehaviour* behaviour = m_Runner.find(node.instanceID);
            if (ObjectGUIState* list = behaviour != nullptr ? m_Runner.objectState(*behaviour) : nullptr)
                lists.push_back(list);
        }
    }
    state.keyboardControl = FindNextKeyboardControl(lists.data(), lists.size(), tabDirection == 1);
}

void CreateIMGUIManager()
{
    if (g_IMGUIManager == nullptr)
    {
        g_IMGUIManager = VEXEL_NEW(IMGUIManager, kMemDefault);
        CreateIMGUIState();
        // The built-in font until a script sets another.
        SetDefaultFont(nullptr);
    }
}

void DestroyIMGUIManager()
{
    if (g_IMGUIManager == nullptr)
        return;
    // The order matters: the shared map is detached while both records exist, then the state goes,
    // then the manager that owns the map.
    g_IMGUIManager->DetachFromState();
    DestroyIMGUIState();
    ReleaseTempGUIContent();
    VEXEL_DELETE(g_IMGUIManager, kMemDefault);
    g_IMGUIManager = nullptr;
}

IMGUIManager* GetIMGUIManager()
{
    return g_IMGUIManager;
}

void InstallIMGUIHooks()
{
    // Static storage keeps the table valid after this function returns, even if the slot holds on
    // to its address.
    static constexpr ScriptGUIHooks kScriptGUIHooks{.addGUIBehaviour = &AddGUIBehaviourHook,
                                                    .createObjectGUIState = &CreateObjectGUIState,
                                                    .destroyObjectGUIState = &DestroyObjectGUIState,
                                                    .beginOnGUI = &BeginOnGUIHook,
                                                    .endOnGUI = &EndOnGUIHook,
                                                    .abortOnGUI = &AbortOnGUIHook,
                                                    .getCurrentEventType = &CurrentEventTypeHook};
    HookSlot<ScriptGUIHooks>::Install(kScriptGUIHooks);
    static constexpr GUIModalHooks kModalHooks{.hasModalWindow = &HasModalWindowHook};
    HookSlot<GUIModalHooks>::Install(kModalHooks);
    GUIClipState::SetDeviceSetup(&SetupGUIClipDevice);
}

// constinit has the row built at compile time, so it can be read during static initialization
// whatever the order of the source files.
constinit const EngineSubsystem kIMGUISubsystem = {.name = "Immediate-mode GUI",
                                                   .install = &InstallIMGUIHooks,
                                                   .startEngine = &CreateIMGUIManager,
                                                   .cleanupEngine = &DestroyIMGUIManager};
