/*
 * Holds the GUI state that controls share during a callback and decides which control gets an
 * event. BeginOnGUI attaches a behaviour's control list and resets the per-callback values;
 * GetControlID then gives each control an ID from that list and, on key-downs, notes the
 * neighbours of the focused one. Controls such as DoToggle filter the current event through
 * GetEventTypeForControl, where the hot control has priority. FindNextKeyboardControl reads the
 * noted neighbours afterwards to move focus.
 */
#include "Runtime/IMGUI/IMGUIState.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Player/InputEvent.h"

namespace
{
// Main thread.
IMGUIState* g_IMGUIState = nullptr;

// The left and top edges belong to the rectangle, the right and bottom ones do not: with x 10 and
// width 20, 10 is inside and 30 is outside. Touching rectangles thus never share a point, and an
// empty one contains nothing.
bool Contains(const Rectf& r, Vector2f p)
{
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

void Use(InputEvent& event)
{
    event.type = kGUIUsed;
}

// Reports the edit through state.changed; the caller has to store the returned value.
bool Flip(IMGUIState& state, bool value)
{
    state.changed = 1;
    return !value;
}
} // namespace

// A name used again replaces the earlier entry.
void NamedControlMap::Add(const core::string& name, int32_t controlID, int32_t windowID)
{
    m_Entries[name] = NamedControlEntry{controlID, windowID};
}

const NamedControlEntry* NamedControlMap::Find(const core::string& name) const
{
    auto it = m_Entries.find(name);
    return it != m_Entries.end() ? &it->second : nullptr;
}

// A linear search by ID; an empty string means that no name is recorded for it.
core::string NamedControlMap::FindNameOfId(int32_t controlID) const
{
    for (const auto& [name, entry] : m_Entries)
    {
        if (entry.controlID == controlID)
            return name;
    }
    return core::string();
}

GUIPersistentState& GetGUIPersistentState()
{
    // Lives as long as the process: IDs stay unique across engine restarts.
    static GUIPersistentState* state = VEXEL_NEW(GUIPersistentState, kMemDefault);
    return *state;
}

IMGUIState::IMGUIState() : persistent(&GetGUIPersistentState())
{
    m_OwnEvent = VEXEL_NEW(InputEvent, kMemDefault);
    m_CurrentEvent = m_OwnEvent;
}

// m_CurrentEvent may point to a caller's record, so only m_OwnEvent is freed. The persistent state
// outlives this object and is left alone.
IMGUIState::~IMGUIState()
{
    VEXEL_DELETE(m_OwnEvent, kMemDefault);
    VEXEL_DELETE(nextControlName, kMemDefault);
    VEXEL_DELETE(mouseTooltip, kMemDefault);
    VEXEL_DELETE(keyboardTooltip, kMemDefault);
    VEXEL_DELETE(namedControls, kMemDefault);
    VEXEL_DELETE(windowState, kMemDefault);
}

void IMGUIState::BeginOnGUI(ObjectGUIState& state)
{
    objectState = &state;
    color = backgroundColor = contentColor = ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f};
    enabled = 1;
    changed = 0;
    // A callback that never sets a depth counts as 1, which the manager places behind the windows.
    depth = 1;
    state.BeginOnGUI();
    ++onGUIDepth;
}

void IMGUIState::EndOnGUI()
{
    // The pending control name and the tooltips last for one callback only; the pointers are
    // nulled because the next setter deletes what they hold.
    VEXEL_DELETE(nextControlName, kMemDefault);
    VEXEL_DELETE(mouseTooltip, kMemDefault);
    VEXEL_DELETE(keyboardTooltip, kMemDefault);
    nextControlName = nullptr;
    mouseTooltip = nullptr;
    keyboardTooltip = nullptr;
    objectState = nullptr;
    // An end without a matching begin leaves the depth at 0.
    if (onGUIDepth > 0)
        --onGUIDepth;
}

void IMGUIState::SetNextControlName(const char* name)
{
    VEXEL_DELETE(nextControlName, kMemDefault);
    nextControlName = name != nullptr ? VEXEL_NEW(core::string, kMemDefault, name) : nullptr;
}

void IMGUIState::AddNamedControl(const core::string& name, int32_t controlID, int32_t windowID)
{
    if (namedControls == nullptr)
        namedControls = VEXEL_NEW(NamedControlMap, kMemDefault);
    namedControls->Add(name, controlID, windowID);
}

// An unknown name clears the keyboard focus and passes -1, which unfocuses the current window.
void IMGUIState::FocusControl(const core::string& name)
{
    const NamedControlEntry* entry = namedControls != nullptr ? namedControls->Find(name) : nullptr;
    keyboardControl = entry != nullptr ? entry->controlID : 0;
    FocusWindow(*this, entry != nullptr ? entry->windowID : -1);
}

core::string IMGUIState::GetNameOfFocusedControl() const
{
    return namedControls != nullptr ? namedControls->FindNameOfId(keyboardControl) : core::string();
}

void IMGUIState::SetMouseTooltip(const UTF16String& text)
{
    VEXEL_DELETE(mouseTooltip, kMemDefault);
    mouseTooltip = VEXEL_NEW(UTF16String, kMemDefault, text);
}

void IMGUIState::SetKeyboardTooltip(const UTF16String& text)
{
    VEXEL_DELETE(keyboardTooltip, kMemDefault);
    keyboardTooltip = VEXEL_NEW(UTF16String, kMemDefault, text);
}

const UTF16String* IMGUIState::GetTooltip() const
{
    // The tooltip under the mouse wins over the one of the focused control; null when neither is
    // set.
    return mouseTooltip != nullptr ? mouseTooltip : keyboardTooltip;
}

void IMGUIState::SetCurrentEvent(const InputEvent& event)
{
    // The script call comes before the copy, and the record pointer is read only afterwards, so
    // the event lands in whichever record is current by then. Without a script runtime only the
    // copy happens.
    if (FindMonoManager() != nullptr)
    {
        if (ScriptingMethodPtr makeCurrent = GetScriptingManager().GetCommonClasses().makeMasterEventCurrent)
        {
            ScriptingInvocation invocation(makeCurrent);
            invocation.InvokeDiscardingException();
        }
    }
    *m_CurrentEvent = event;
}

void IMGUIState::SetCurrentEventRecord(InputEvent* record)
{
    // The record is borrowed: it must stay alive until another is set, and null returns to the
    // state's own event.
    m_CurrentEvent = record != nullptr ? record : m_OwnEvent;
}

void CreateIMGUIState()
{
    if (g_IMGUIState == nullptr)
        g_IMGUIState = VEXEL_NEW(IMGUIState, kMemDefault);
}

void DestroyIMGUIState()
{
    VEXEL_DELETE(g_IMGUIState, kMemDefault);
    g_IMGUIState = nullptr;
}

IMGUIState* GetIMGUIState()
{
    return g_IMGUIState;
}

int32_t GetControlID(IMGUIState& state, int32_t hint, int32_t focusType, const Rectf& rect, bool hasRect)
{
    int32_t& nextID = state.persistent->nextControlID;
    ObjectGUIState* list = state.objectState;
    // Outside a callback there is no list to match against, so every call takes a fresh ID.
    if (list == nullptr)
        return nextID++;
    const int32_t type = state.GetCurrentEvent().type;
    // For a used event the list is not consulted at all, and the caller gets -1 in place of an ID.
    if (type == kGUIUsed)
        return -1;

    const bool isKeyboard = IsKeyboardFocusType(focusType);
    ControlIDEntry& entry = list->Match(hint, isKeyboard, nextID);
    const int32_t id = entry.id;
    // A layout event leaves the stored rectangle as it was.
    if (hasRect && type != kGUILayout && isKeyboard)
        entry.rect = rect;

    // With controls 5, 6 and 7 and focus on 6: 5 becomes first and previous, 6 switches the state
    // to found, 7 becomes next and last. Tab then goes to 7 and its shifted form to 5. Disabled
    // controls are passed over.
    if (type == kGUIKeyDown && state.enabled != 0 && isKeyboard)
    {
        // Tested before the search state, so the focused control cannot be taken for its own
        // successor.
        if (list->navState == ObjectGUIState::kFoundKeyboardControl)
        {
            list->nextKeyControl = id;
            list->navState = ObjectGUIState::kFoundControlAfterIt;
        }
        else if (list->navState == ObjectGUIState::kLookingForKeyboardControl)
        {
            if (list->firstKeyControl == -1)
                list->firstKeyControl = id;
            if (id == state.keyboardControl)
            {
                list->navState = ObjectGUIState::kFoundKeyboardControl;
                list->hasKeyFocus = true;
            }
            else
                list->previousKeyControl = id;
        }
        list->lastKeyControl = id;
    }

    // Focus type 2 does not take the pending name, which waits for the next control of another
    // type.
    if (focusType != 2 && state.nextControlName != nullptr)
    {
        state.AddNamedControl(*state.nextControlName, id, state.GetRunningWindowID());
        // Only after the name has been recorded, since this frees the string.
        state.SetNextControlName(nullptr);
    }
    return id;
}

int32_t GetControlIDInternal(IMGUIState& state, int32_t hint, int32_t focusType)
{
    // The empty rectangle is never stored, because hasRect is false.
    return GetControlID(state, hint, focusType, Rectf(), false);
}

int32_t GetControlIDWithRect(IMGUIState& state, int32_t hint, int32_t focusType, const Rectf& rect)
{
    return GetControlID(state, hint, focusType, rect, true);
}

int32_t GetPermanentControlID(IMGUIState& state)
{
    // Draws on the same counter as GetControlID but bypasses the list, so repeated calls do not
    // return the same ID.
    return state.persistent->nextControlID++;
}

int32_t GetEventTypeFiltered(const IMGUIState& state, const InputEvent& event)
{
    const int32_t type = event.type;
    // A disabled GUI is still laid out and drawn, but gets no input.
    if (state.enabled == 0)
        return type == kGUIRepaint || type == kGUILayout || type == kGUIUsed ? type : kGUIIgnore;
    if (state.clip.GetMouseInside() != 0)
        return type;
    // Only these types are withheld outside the clip; a mouse drag, for example, still passes.
    const bool pointed =
        type == kGUIMouseDown || type == kGUIMouseUp || type == kGUIDragUpdated || type == kGUIDragPerform;
    return pointed ? kGUIIgnore : type;
}

int32_t GetEventTypeForControl(const IMGUIState& state, const InputEvent& event, int32_t controlID)
{
    const int32_t hot = state.persistent->hotControl;
    if (hot == 0)
        return GetEventTypeFiltered(state, event);
    const int32_t type = event.type;
    const bool inside = state.clip.GetMouseInside() != 0;
    // This range test and the next depend on the numeric order of the event type constants.
    if (type >= kGUIKeyDown && type <= kGUIScrollWheel)
    {
        if (state.enabled == 0)
            return kGUIIgnore;
        return inside || controlID == hot || controlID == state.keyboardControl ? type : kGUIIgnore;
    }
    if (type >= kGUIMouseDown && type <= kGUIMouseDrag)
    {
        if (state.enabled == 0)
            return kGUIIgnore;
        // The hot control gets mouse events even outside the clip, so a drag that leaves it can
        // still end: with 12 hot and the mouse outside, 12 sees the release and the others see an
        // ignored event.
        return inside || controlID == hot ? type : kGUIIgnore;
    }
    return type;
}

bool DoToggle(IMGUIState& state, const Rectf& rect, bool value, int32_t controlID)
{
    InputEvent& event = state.GetCurrentEvent();
    int32_t& hot = state.persistent->hotControl;
    switch (GetEventTypeForControl(state, event, controlID))
    {
    case kGUIMouseDown:
        if (Contains(rect, event.mousePosition))
        {
            // Pressing only makes the toggle hot; the value flips on release, and releasing
            // outside the rectangle cancels the click.
            hot = controlID;
            Use(event);
        }
        return value;
    case kGUIMouseUp:
        if (controlID != hot)
            return value;
        hot = 0;
        Use(event);
        // Use changes only the type, so the mouse position is still valid here.
        return Contains(rect, event.mousePosition) ? Flip(state, value) : value;
    case kGUIMouseDrag:
        if (controlID == hot)
            Use(event);
        return value;
    case kGUIKeyDown:
        // The space key flips the toggle that has keyboard focus, without making it hot.
        if (event.character == ' ' && controlID == state.keyboardControl)
        {
            Use(event);
            return Flip(state, value);
        }
        return value;
    default:
        return value;
    }
}

int32_t FindNextKeyboardControl(ObjectGUIState* const* lists, size_t count, bool forward)
{
    if (count == 0)
        return 0;
    // count stands for no list having focus; the search then starts at the first list, or at the
    // last when going backward.
    size_t current = count;
    for (size_t i = 0; i < count; ++i)
    {
        if (lists[i]->hasKeyFocus)
        {
            current = i;
            break;
        }
    }
    if (forward)
    {
        if (current != count && lists[current]->nextKeyControl != -1)
            return lists[current]->nextKeyControl;
        const size_t start = current == count ? 0 : (current + 1) % count;
        // Visits every list once, the current one last. With lists 5, 6 and 8, 9, focus on 6 moves
        // to 8 and focus on 9 wraps to 5; a single list wraps to its own first control.
        for (size_t k = 0; k < count; ++k)
        {
            const ObjectGUIState* list = lists[(start + k) % count];
            if (list->firstKeyControl != -1)
                return list->firstKeyControl;
        }
        return 0;
    }
    if (current != count && lists[current]->previousKeyControl != -1)
        return lists[current]->previousKeyControl;
    const size_t start = current == count ? count - 1 : (current + count - 1) % count;
    for (size_t k = 0; k < count; ++k)
    {
        // Adding count before subtracting keeps the unsigned value from wrapping: start 0, count 2
        // and k 1 give index 1.
        const ObjectGUIState* list = lists[(start + count - k) % count];
        if (list->lastKeyControl != -1)
            return list->lastKeyControl;
    }
    return 0;
}
