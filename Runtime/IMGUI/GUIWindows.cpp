/*
 * Keeps the windows that scripts ask for, routes input events to one of them, and runs their
 * callbacks inside their own clip, matrix and control list. DoWindow only records a request;
 * callbacks run from BeginWindows (routed input), EndWindows (layout and repaint) and
 * RepaintModalWindow. Ordinary windows sit in a list sorted front to back, while a modal window
 * lives in a separate slot outside it. For each event the order is BeginWindows, the DoWindow
 * calls, EndWindows, then RepaintModalWindow. Script objects are held by handles that survive the
 * layout pass, so that the next event can still be routed.
 */
#include "Runtime/IMGUI/GUIWindows.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Player/InputEvent.h"

namespace
{
// Main thread.
GUIWindowScriptCalls g_ScriptCalls = ManagedGUIWindowScriptCalls();

// Half-open test: with x 0 and width 100, 99.9 is inside and 100 is not, so touching rectangles
// never both claim a point and a zero-sized one holds none.
bool Inside(const Rectf& r, Vector2f p)
{
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// Frees through the call table installed at this moment. Each handle is set to 0 afterwards, even
// without a release function, so a second call on the same window frees nothing twice.
void ReleaseHandles(GUIWindow& window)
{
    for (ScriptingGCHandle* handle : {&window.callback, &window.skin, &window.style})
    {
        if (*handle != 0 && g_ScriptCalls.release != nullptr)
            g_ScriptCalls.release(*handle);
        *handle = 0;
    }
}

// Returns 0, which the rest of the code reads as "no object", for a null object or when no hold
// function is installed.
ScriptingGCHandle Hold(ScriptingObjectPtr object)
{
    return object != nullptr && g_ScriptCalls.hold != nullptr ? g_ScriptCalls.hold(object) : 0;
}

void CallManagedWindowDelegate(IMGUIState& /*state*/, GUIWindow& window)
{
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    if (common.callGUIWindowDelegate == nullptr)
        return;
    // The arguments are positional and must stay in the order and number the managed method
    // declares. A handle of 0 is passed as a null object.
    ScriptingInvocation call(common.callGUIWindowDelegate);
    call.AddObject(window.callback != 0 ? ScriptingGCHandleGetTarget(window.callback) : nullptr);
    call.AddInt(window.id);
    call.AddObject(window.skin != 0 ? ScriptingGCHandleGetTarget(window.skin) : nullptr);
    call.AddInt(window.forceRect ? 1 : 0);
    call.AddFloat(window.position.width);
    call.AddFloat(window.position.height);
    call.AddObject(window.style != 0 ? ScriptingGCHandleGetTarget(window.style) : nullptr);
    // Logging is left to the end of this function, because the script side first gets the chance
    // to claim the exception.
    call.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    call.Invoke(&exception);
    if (exception == nullptr)
        return;
    // EndGUIFromException decides whether the exception was a handled way of leaving the GUI. Only
    // when it does not return true is the exception logged as an error.
    void* arguments[] = {exception};
    ScriptingExceptionPtr secondary = nullptr;
    ScriptingObjectPtr handled =
        CallScriptingMethodByClassName("GUIUtility", "EndGUIFromException", arguments, &secondary);
    if (!ScriptingBooleanObjectIsTrue(handled))
        LogScriptingException(exception, 0, nullptr);
}

// The saved GUI state around the window pass's routing and drawing.
struct SavedWindowState
{
    // Takes the matrix, the colours and the enabled flag, which RunWindow and the hit tests
    // overwrite. Focus visibility, the object state and the running window ID are not included, as
    // RunWindow puts those back itself.
    explicit SavedWindowState(IMGUIState& state)
        : matrix(state.clip.GetMatrix()), color(state.color), contentColor(state.contentColor),
          backgroundColor(state.backgroundColor), enabled(state.enabled)
    {
    }
    void Restore(IMGUIState& state) const
    {
        // The live event is passed along because its mouse position is expressed under the current
        // matrix and has to follow the change.
        state.clip.SetMatrix(state.GetCurrentEvent(), matrix);
        state.color = color;
        state.contentColor = contentColor;
        state.backgroundColor = backgroundColor;
        state.enabled = enabled;
    }
    Matrix4x4f matrix;
    ColorRGBAf color;
    ColorRGBAf contentColor;
    ColorRGBAf backgroundColor;
    int32_t enabled;
};

// The modal window first, then the front-most window whose rectangle holds the mouse
// under that window's own GUI matrix. Changes the GUI matrix: the caller restores it.
GUIWindow* WindowUnderMouse(IMGUIState& state, GUIWindowState& windows)
{
    InputEvent copy = state.GetCurrentEvent();
    if (windows.modalWindow != nullptr && Inside(windows.modalWindow->position, copy.mousePosition))
        return windows.modalWindow;
    for (GUIWindow* window : windows.windows)
    {
        // Each window tests a fresh copy. SetMatrix is given the probe instead of the live event,
        // so a window's matrix does not disturb the mouse position that later code reads.
        InputEvent probe = copy;
        state.clip.SetMatrix(probe, window->matrix);
        if (Inside(window->position, probe.mousePosition))
            return window;
    }
    return nullptr;
}

// Runs one window's callback for the current event inside its clip, matrix and list.
void RunWindow(IMGUIState& state, GUIWindowState& windows, GUIWindow& window)
{
    // Replays the GUI state that DoWindow captured, so the callback sees the colours, enabled flag
    // and matrix in force where the window was requested, not those at the time it runs. The
    // caller must restore them through SavedWindowState.
    InputEvent& event = state.GetCurrentEvent();
    state.color = window.color;
    state.backgroundColor = window.backgroundColor;
    state.contentColor = window.contentColor;
    state.enabled = window.enabled ? 1 : 0;
    // Must come before the Inside tests below: window.position is in the units of this matrix, so
    // the mouse position has to be converted first.
    state.clip.SetMatrix(event, window.matrix);
    windows.currentWindow = &window;
    if (event.type == kGUIRepaint && Inside(window.position, event.mousePosition))
        state.mouseUsed = 1;
    const bool focused = window.id == windows.focusedWindowID;
    const int32_t savedFocusVisible = state.focusVisible;
    // The frame shows focus only when focus was already visible and this window has it; the body
    // below gets the flag from the window's focus alone.
    state.focusVisible = savedFocusVisible != 0 && focused ? 1 : 0;
    // The frame and title, drawn before the body so that the body draws over them.
    if (event.type == kGUIRepaint && window.style != 0 && g_ScriptCalls.styleOf != nullptr)
        if (const GUIStyle* style = g_ScriptCalls.styleOf(window.style))
        {
            GUIContent title;
            title.text = window.titleText;
            title.tooltip = window.titleTooltip;
            title.image = window.titleImage;
            GUIStyleDrawing::Draw(*style, state, window.position, title,
                                  Inside(window.position, event.mousePosition), false, focused, false);
        }
    // From here coordinates are relative to the window's corner, so the frame above, drawn at
    // window.position, has to come before this.
    state.clip.Push(event, window.position, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    // Saved before BeginOnGUI switches to the window's own control IDs, and put back after
    // EndOnGUI so that the surrounding GUI continues with its own list.
    ObjectGUIState* savedList = state.objectState;
    const int32_t savedRunningWindow = state.GetRunningWindowID();
    state.SetRunningWindowID(window.id);
    state.BeginOnGUI(window.controlIDs);
    state.focusVisible = focused ? 1 : 0;
    if (g_ScriptCalls.call != nullptr)
        g_ScriptCalls.call(state, window);
    state.EndOnGUI();
    state.objectState = savedList;
    state.SetRunningWindowID(savedRunningWindow);
    state.clip.Pop(state.GetCurrentEvent());
    windows.currentWindow = nullptr;
    state.focusVisible = savedFocusVisible;
}

bool HoverAllowed(bool ignoreModal, const GUIWindowState& windows)
{
    return ignoreModal || windows.modalWindow == nullptr;
}
} // namespace

// The managed style's first field points at its native record.
static const GUIStyle* ManagedStyleOf(ScriptingGCHandle handle)
{
    // The target may be null, in which case RunWindow skips the frame and still runs the body.
    ScriptingObjectPtr style = ScriptingGCHandleGetTarget(handle);
    if (style == nullptr)
        return nullptr;
    // Reads the pointer stored directly after the object header. This depends on the managed class
    // layout: a field placed before the native pointer would make this read the wrong bytes.
    return *reinterpret_cast<const GUIStyle* const*>(reinterpret_cast<const char*>(style) +
                                                     g_ScriptingLayout.objectHeaderSize);
}

// Supplies the default table, also used to initialise g_ScriptCalls. The handles are pinned, so
// the objects stay alive and in place until ReleaseHandles frees them.
GUIWindowScriptCalls ManagedGUIWindowScriptCalls()
{
    GUIWindowScriptCalls calls;
    calls.hold = &NewScriptingGCHandlePinned;
    calls.release = &FreeScriptingGCHandle;
    calls.call = &CallManagedWindowDelegate;
    calls.styleOf = &ManagedStyleOf;
    return calls;
}

// Returns the old table so that the caller can put it back. Handles already held will be freed by
// the new table's release function, so both tables must agree on them if windows hold any during
// the swap.
GUIWindowScriptCalls SetGUIWindowScriptCalls(const GUIWindowScriptCalls& calls)
{
    const GUIWindowScriptCalls previous = g_ScriptCalls;
    g_ScriptCalls = calls;
    return previous;
}

void GUIWindowState::ReleaseScriptObjects()
{
    for (GUIWindow* window : windows)
        ReleaseHandles(*window);
    if (modalWindow != nullptr)
        ReleaseHandles(*modalWindow);
}

GUIWindowState::~GUIWindowState()
{
    // Has to run before the windows are deleted, because it reads the handles out of them.
    ReleaseScriptObjects();
    for (GUIWindow* window : windows)
        VEXEL_DELETE(window, kMemDefault);
    VEXEL_DELETE(modalWindow, kMemDefault);
}

// Sorts front to back, so index 0 is the front-most window, then renumbers the depths from 0. For
// example, depths 0, 1, -1 put the third window first and become 0, 1, 2. The other methods rely
// on this range: -1 is always in front of a sorted list. The sort is stable, so windows of equal
// depth keep their relative order.
void GUIWindowState::SortIfDirty()
{
    if (!orderDirty)
        return;
    std::stable_sort(windows.begin(), windows.end(),
                     [](const GUIWindow* a, const GUIWindow* b) { return a->depth < b->depth; });
    for (size_t i = 0; i < windows.size(); ++i)
        windows[i]->depth = static_cast<int32_t>(i);
    orderDirty = false;
}

// Searches the ordinary windows only. Callers that also accept the modal window must check its
// slot themselves.
GUIWindow* GUIWindowState::Find(int32_t id) const
{
    for (GUIWindow* window : windows)
    {
        if (window->id == id)
            return window;
    }
    return nullptr;
}

GUIWindow* GUIWindowState::FindFocusedWindow() const
{
    if (GUIWindow* window = Find(focusedWindowID))
        return window;
    return modalWindow != nullptr && modalWindow->id == focusedWindowID ? modalWindow : nullptr;
}

void GUIWindowState::BringWindowToFront(int32_t id)
{
    if (modalWindow != nullptr && modalWindow->id == id)
        return;
    GUIWindow* window = Find(id);
    if (window == nullptr)
        return;
    // Starting from 0 gives -1 on a freshly sorted list. Before the next sort a second call gives
    // -2, so the window brought forward last ends up in front.
    int32_t smallest = 0;
    for (const GUIWindow* w : windows)
        smallest = std::min(smallest, w->depth);
    window->depth = smallest - 1;
    orderDirty = true;
}

void GUIWindowState::BringWindowToBack(int32_t id)
{
    if (modalWindow != nullptr && modalWindow->id == id)
        return;
    GUIWindow* window = Find(id);
    if (window == nullptr)
        return;
    // Mirror of BringWindowToFront: with depths 0, 1, 2 the window gets 3, and the next sort
    // closes the gap.
    int32_t largest = 0;
    for (const GUIWindow* w : windows)
        largest = std::max(largest, w->depth);
    window->depth = largest + 1;
    orderDirty = true;
}

// Drops the windows that no DoWindow call asked for since BeginWindows cleared their used flags in
// this layout pass.
void GUIWindowState::RemoveUnusedWindows(bool ignoreModal)
{
    bool focusKept = false;
    // Walks backwards, so that erasing an entry does not shift the ones still to be visited.
    for (size_t n = windows.size(); n > 0; --n)
    {
        GUIWindow* window = windows[n - 1];
        if (!window->used)
        {
            ReleaseHandles(*window);
            VEXEL_DELETE(window, kMemDefault);
            windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(n - 1));
            orderDirty = true;
        }
        else if (window->id == focusedWindowID)
            focusKept = true;
    }
    // A focused modal window does not count: its focus is dropped by every layout pass.
    if (!focusKept)
        focusedWindowID = -1;
    // With ignoreModal the modal window stays even if unused, matching BeginWindows, which then
    // leaves its used flag alone.
    if (!ignoreModal && modalWindow != nullptr && !modalWindow->used)
    {
        ReleaseHandles(*modalWindow);
        VEXEL_DELETE(modalWindow, kMemDefault);
        modalWindow = nullptr;
    }
    SortIfDirty();
}

// The union of the ordinary windows' rectangles, without the modal window and without applying
// their matrices. For example, (10, 10, 100, 50) and (60, 0, 100, 30) give (10, 0, 150, 60). An
// empty list gives a default rectangle.
Rectf GUIWindowState::GetWindowsBounds() const
{
    if (windows.empty())
        return Rectf();
    float left = windows[0]->position.x;
    float top = windows[0]->position.y;
    float right = left + windows[0]->position.width;
    float bottom = top + windows[0]->position.height;
    for (const GUIWindow* window : windows)
    {
        const Rectf& r = window->position;
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    return {left, top, right - left, bottom - top};
}

// Creates or updates the record for this ID and returns the window's current rectangle; the
// callback is not run here. A script has to call it again in each layout pass, or
// RemoveUnusedWindows deletes the window.
Rectf DoWindow(IMGUIState& state, int32_t id, const Rectf& rect, bool forceRect, bool modal,
               ScriptingObjectPtr callback, ScriptingObjectPtr skin, ScriptingObjectPtr style,
               const UTF16String* titleText, const UTF16String* titleTooltip, int32_t titleImage)
{
    if (state.windowState == nullptr)
        state.windowState = VEXEL_NEW(GUIWindowState, kMemDefault);
    GUIWindowState& windows = *state.windowState;
    GUIWindow* window = windows.Find(id);
    // A window found in the modal slot takes neither the creation nor the promotion branch below,
    // so it stays in the slot whatever modal says.
    const bool inModalSlot =
        window == nullptr && windows.modalWindow != nullptr && windows.modalWindow->id == id;
    if (inModalSlot)
        window = windows.modalWindow;

    if (window == nullptr)
    {
        // A second modal window is refused before anything is allocated; the caller gets its own
        // rectangle back.
        if (modal && windows.modalWindow != nullptr)
        {
            ErrorString("You cannot show two modal windows at once");
            return rect;
        }
        window = VEXEL_NEW(GUIWindow, kMemDefault);
        window->id = id;
        if (modal)
            windows.modalWindow = window;
        else
        {
            windows.windows.push_back(window);
            windows.orderDirty = true;
        }
    }
    else if (modal && !inModalSlot)
    {
        // Promotes an existing window by moving its pointer from the list to the slot. It must
        // leave the list, since the destructor deletes both the list's windows and the slot's. If
        // the slot is taken, the window stays an ordinary one and is still updated below.
        if (windows.modalWindow == nullptr)
        {
            windows.windows.erase(std::find(windows.windows.begin(), windows.windows.end(), window));
            windows.modalWindow = window;
            windows.orderDirty = true;
        }
        else
            ErrorString("Attempting to show modal windows at once; the newer windows will not be modal");
    }

    // A position set by MoveWindow or DragWindow wins over the caller's rectangle for one call.
    // The caller should keep the returned rectangle and pass it next time, or the window jumps
    // back to the old one.
    if (window->moved)
        window->moved = false;
    else
        window->position = rect;
    window->titleText = titleText != nullptr ? *titleText : UTF16String();
    window->titleTooltip = titleTooltip != nullptr ? *titleTooltip : UTF16String();
    window->titleImage = titleImage;
    // Layout leaves the previous handles held, so they must be freed before new ones overwrite
    // them, or they would leak.
    ReleaseHandles(*window);
    window->style = Hold(style);
    window->callback = Hold(callback);
    window->skin = Hold(skin);
    window->used = true;
    // Captures the GUI state at the point of the request; RunWindow replays it later, when the
    // current state may be different.
    window->enabled = state.enabled != 0;
    window->color = state.color;
    window->backgroundColor = state.backgroundColor;
    window->contentColor = state.contentColor;
    window->matrix = state.clip.GetMatrix();
    window->forceRect = forceRect;
    return window->position;
}

// While a modal window exists only its own ID is accepted, so nothing can take focus from it this
// way.
void FocusWindow(IMGUIState& state, int32_t id)
{
    GUIWindowState* windows = state.windowState;
    if (windows == nullptr)
        return;
    if (windows->modalWindow == nullptr || windows->modalWindow->id == id)
        windows->focusedWindowID = id;
}

void UnfocusWindow(IMGUIState& state)
{
    // Goes through the same check, so with a modal window open, a request for -1 leaves the focus
    // as it is.
    FocusWindow(state, -1);
}

void BringWindowToFront(IMGUIState& state, int32_t id)
{
    if (state.windowState != nullptr)
        state.windowState->BringWindowToFront(id);
}

void BringWindowToBack(IMGUIState& state, int32_t id)
{
    if (state.windowState != nullptr)
        state.windowState->BringWindowToBack(id);
}

// Runs before the rest of the GUI sees the event, so that a window on top gets input first. Only
// input is handed to a callback here; layout just resets flags and repaint just sets hover, with
// the callbacks following in EndWindows.
void BeginWindows(IMGUIState& state, bool setUpClip, bool ignoreModal)
{
    GUIWindowState* windows = state.windowState;
    if (windows == nullptr)
        return;
    const SavedWindowState saved(state);
    InputEvent& event = state.GetCurrentEvent();
    if (setUpClip)
        state.clip.BeginFrame(event);
    // WindowUnderMouse takes the first hit in the list, so the order must be up to date before any
    // routing.
    windows->SortIfDirty();

    GUIWindow* modal = !ignoreModal ? windows->modalWindow : nullptr;
    GUIWindow* target = nullptr;
    switch (event.type)
    {
    case kGUIMouseDown:
        // Cleared first, so that a click outside all windows removes the window focus.
        windows->focusedWindowID = -1;
        target = modal != nullptr ? modal : WindowUnderMouse(state, *windows);
        if (target != nullptr)
        {
            // Sorted depths start at 0, so -1 brings a clicked ordinary window to the front. The
            // list is sorted again at once, before the callback runs.
            target->depth = -1;
            windows->focusedWindowID = target->id;
            windows->orderDirty = true;
            windows->SortIfDirty();
        }
        break;
    case kGUIMouseUp:
    case kGUIMouseMove:
    case kGUIMouseDrag:
        // While a control is hot, the focused window keeps receiving the mouse even outside its
        // rectangle; a drag that leaves the window would otherwise lose its mouse-up.
        if (modal != nullptr)
            target = modal;
        else if (state.persistent->hotControl != 0)
            target = windows->FindFocusedWindow();
        else
            target = WindowUnderMouse(state, *windows);
        break;
    // These go to the window under the mouse without changing focus or order.
    case kGUIScrollWheel:
    case kGUIDragUpdated:
    case kGUIDragPerform:
    case 15:
        target = modal != nullptr ? modal : WindowUnderMouse(state, *windows);
        break;
    case kGUIRepaint:
    {
        // Nothing is routed and nothing was changed but the probe's matrix.
        const bool underMouse = WindowUnderMouse(state, *windows) != nullptr;
        state.clip.SetMatrix(event, saved.matrix);
        // A window covering the mouse turns hover off for the GUI drawn behind it; a modal window
        // does so wherever the mouse is, unless ignored.
        state.persistent->hoverAllowed = !underMouse && HoverAllowed(ignoreModal, *windows);
        return;
    }
    // First half of finding abandoned windows: DoWindow sets the flag again, and EndWindows
    // removes those still unset.
    case kGUILayout:
        for (GUIWindow* window : windows->windows)
            window->used = false;
        if (!ignoreModal && windows->modalWindow != nullptr)
            windows->modalWindow->used = false;
        break;
    default:
        // Remaining events, such as keyboard input, have no useful mouse target and follow the
        // window focus.
        target = modal != nullptr ? modal : windows->FindFocusedWindow();
        break;
    }

    // The callback is 0 once the handles were released and no DoWindow call has renewed them; such
    // a window gets nothing.
    if (target != nullptr && target->callback != 0)
        RunWindow(state, *windows, *target);
    if (modal != nullptr)
    {
        // Read after the callback, so an event it has used keeps its changed type. Otherwise mouse
        // events are hidden from the GUI behind the modal window, except mouse-up, move and drag
        // while a control is hot, which that control may need to finish.
        const int32_t type = event.type;
        if (type == kGUIMouseDown || type == kGUIScrollWheel ||
            (type >= kGUIMouseUp && type <= kGUIMouseDrag && state.persistent->hotControl == 0))
            event.type = kGUIIgnore;
    }
    saved.Restore(state);
    if (setUpClip)
        state.clip.EndFrame(event);
}

// Runs after the rest of the GUI. Windows are therefore painted over it, and laid out once this
// pass's DoWindow calls are known.
void EndWindows(IMGUIState& state, bool ignoreModal)
{
    GUIWindowState* windows = state.windowState;
    if (windows == nullptr)
        return;
    const SavedWindowState saved(state);
    InputEvent& event = state.GetCurrentEvent();
    if (event.type == kGUIRepaint)
    {
        // With a modal window open, no list entry gets hover in the loop below.
        GUIWindow* hovered = windows->modalWindow;
        if (hovered == nullptr)
        {
            hovered = WindowUnderMouse(state, *windows);
            state.clip.SetMatrix(event, saved.matrix);
        }
        // Back to front, so that the front-most window at index 0 is painted last and covers the
        // others.
        for (size_t n = windows->windows.size(); n > 0; --n)
        {
            GUIWindow& window = *windows->windows[n - 1];
            state.persistent->hoverAllowed = &window == hovered && windows->modalWindow == nullptr;
            RunWindow(state, *windows, window);
        }
        state.persistent->hoverAllowed = HoverAllowed(ignoreModal, *windows);
    }
    else if (event.type == kGUILayout)
    {
        // Decision: a focused modal window loses window focus at every layout pass.
        windows->RemoveUnusedWindows(ignoreModal);
        // Laid out after the removal above, so a modal window that was not requested again is
        // already gone.
        if (!ignoreModal && windows->modalWindow != nullptr)
            RunWindow(state, *windows, *windows->modalWindow);
        // A callback may ask for new windows: walk by index.
        for (size_t i = 0; i < windows->windows.size(); ++i)
            RunWindow(state, *windows, *windows->windows[i]);
    }
    saved.Restore(state);
    // Layout keeps the handles because the next event's BeginWindows needs the callbacks. After
    // other events they are freed, except when a modal window still has to be drawn: then
    // RepaintModalWindow uses them and frees them.
    if (event.type != kGUILayout && HoverAllowed(ignoreModal, *windows))
        windows->ReleaseScriptObjects();
}

// Draws the modal window in a step of its own, after EndWindows, so that it lies over everything
// painted before. It also frees the handles that EndWindows left held, so it has to be called for
// other non-layout events too.
void RepaintModalWindow(IMGUIState& state)
{
    GUIWindowState* windows = state.windowState;
    if (windows == nullptr)
        return;
    InputEvent& event = state.GetCurrentEvent();
    if (event.type == kGUIRepaint)
    {
        state.persistent->hoverAllowed = true;
        if (windows->modalWindow == nullptr)
        {
            windows->ReleaseScriptObjects();
            return;
        }
        RunWindow(state, *windows, *windows->modalWindow);
    }
    if (event.type != kGUILayout)
        windows->ReleaseScriptObjects();
}

// Works for ordinary and modal windows. The moved flag makes the next DoWindow call keep this
// rectangle instead of its argument; an unknown ID is ignored.
void MoveWindow(IMGUIState& state, int32_t id, const Rectf& rect)
{
    GUIWindowState* windows = state.windowState;
    GUIWindow* window = windows != nullptr ? windows->Find(id) : nullptr;
    if (window == nullptr && windows != nullptr && windows->modalWindow != nullptr &&
        windows->modalWindow->id == id)
        window = windows->modalWindow;
    if (window == nullptr)
        return;
    window->position = rect;
    window->moved = true;
}

// An unknown ID gives a default rectangle, with no error.
Rectf GetWindowRect(IMGUIState& state, int32_t id)
{
    GUIWindowState* windows = state.windowState;
    GUIWindow* window = windows != nullptr ? windows->Find(id) : nullptr;
    if (window == nullptr && windows != nullptr && windows->modalWindow != nullptr &&
        windows->modalWindow->id == id)
        window = windows->modalWindow;
    return window != nullptr ? window->position : Rectf();
}

bool HasModalWindow(const IMGUIState& state)
{
    return state.windowState != nullptr && state.windowState->modalWindow != nullptr;
}

namespace
{
// One drag at a time. Main thread.
Vector2f g_DragOffset;
// Size at mouse-down, applied again on each drag event so that the size stays fixed during the
// drag.
Vector2f g_DragSize;
} // namespace

// Has to be called from a window callback, since RunWindow sets currentWindow just for that time.
// dragRect is relative to the window's corner.
void DragWindow(IMGUIState& state, const Rectf& dragRect)
{
    GUIWindow* window = state.windowState != nullptr ? state.windowState->currentWindow : nullptr;
    if (window == nullptr)
    {
        ErrorString("Dragwindow can only be called within a window callback");
        return;
    }
    // Requested for every event type, because control IDs depend on the same sequence of requests
    // in each pass.
    const int32_t id = GetControlIDInternal(state, 0, 2);
    InputEvent& event = state.GetCurrentEvent();
    int32_t& hot = state.persistent->hotControl;
    // Absolute, because the position relative to the window changes as the window itself moves and
    // would feed back into the drag.
    const Vector2f mouse = state.clip.GetAbsoluteMousePosition();
    switch (GetEventTypeForControl(state, event, id))
    {
    case kGUIMouseDown:
    {
        if (Inside(dragRect, event.mousePosition))
        {
            // Being hot makes BeginWindows keep sending the drag to this window, which got the
            // focus on this same mouse-down.
            hot = id;
            event.type = kGUIUsed;
            const Vector2f corner =
                ProjectGUIPoint(window->matrix, Vector2f(window->position.x, window->position.y));
            // Distance from the window's projected corner to the mouse. With an identity matrix, a
            // corner at (100, 50) and the mouse at (110, 55) give (10, 5); dragging to (130, 75)
            // then puts the corner at (120, 70).
            g_DragOffset = mouse - corner;
            g_DragSize = Vector2f(window->position.width, window->position.height);
        }
        break;
    }
    case kGUIMouseDrag:
        if (id == hot)
        {
            Matrix4x4f inverse;
            // The new corner is found in absolute space, while position is stored in the window
            // matrix's units, so it is projected back through the inverse.
            Matrix4x4f::Invert(window->matrix, inverse);
            const Vector2f corner = ProjectGUIPoint(inverse, mouse - g_DragOffset);
            window->position = {corner.x, corner.y, g_DragSize.x, g_DragSize.y};
            // Without this flag the next DoWindow call would overwrite the dragged position with
            // the script's rectangle.
            window->moved = true;
            event.type = kGUIUsed;
        }
        break;
    case kGUIMouseUp:
        if (id == hot)
        {
            // Ends the drag, so that mouse events are again routed by what lies under the mouse.
            hot = 0;
            event.type = kGUIUsed;
        }
        break;
    default:
        break;
    }
}
