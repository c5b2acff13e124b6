#pragma once

// The one process-wide record the GUI controls, the clip stack, the style drawing and the
// script-facing GUI classes read and write while a GUI callback runs: colours, enabled and
// changed, depth, tooltips, control names, keyboard and hot control, control IDs and the
// current event. Created and destroyed with the GUI manager. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Core/Utilities/UTF16String.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/ObjectGUIState.h"

struct InputEvent;
class GUIWindowState;

// The GUI's event types beyond the mouse events InputEvent names.
enum GUIEventType : int32_t
{
    kGUIMouseDown = 0,
    kGUIMouseUp = 1,
    kGUIMouseMove = 2,
    kGUIMouseDrag = 3,
    kGUIKeyDown = 4,
    kGUIKeyUp = 5,
    kGUIScrollWheel = 6,
    kGUIRepaint = 7,
    kGUILayout = 8,
    kGUIDragUpdated = 9,
    kGUIDragPerform = 10,
    kGUIIgnore = 11,
    kGUIUsed = 12,
};

struct NamedControlEntry
{
    int32_t controlID = 0;
    // -1 when the control is not inside a window.
    int32_t windowID = -1;
};

// Control names to their controls, ordered by the names' bytes; names are never removed.
class NamedControlMap
{
public:
    // Inserts the name or overwrites its entry.
    void Add(const core::string& name, int32_t controlID, int32_t windowID);
    const NamedControlEntry* Find(const core::string& name) const;
    // The first name in name order bound to the ID; empty when none is.
    core::string FindNameOfId(int32_t controlID) const;

private:
    core::map<core::string, NamedControlEntry, kMemDefault> m_Entries;
};

// What lives for the whole process: the ID counter and the hot control.
struct GUIPersistentState
{
    int32_t nextControlID = 1;
    int32_t hotControl = 0;
    bool hoverAllowed = true;
};
GUIPersistentState& GetGUIPersistentState();

class IMGUIState
{
public:
    IMGUIState();
    ~IMGUIState();
    IMGUIState(const IMGUIState&) = delete;
    IMGUIState& operator=(const IMGUIState&) = delete;

    // Bracket one GUI callback run (the clip frame is the caller's).
    void BeginOnGUI(ObjectGUIState& objectState);
    void EndOnGUI();

    void SetNextControlName(const char* name);
    void AddNamedControl(const core::string& name, int32_t controlID, int32_t windowID);
    void FocusControl(const core::string& name);
    core::string GetNameOfFocusedControl() const;
    void SetMouseTooltip(const UTF16String& text);
    void SetKeyboardTooltip(const UTF16String& text);
    // The tooltip scripts read: the mouse one, else the keyboard one; null when neither.
    const UTF16String* GetTooltip() const;
    // Lets the scripts make their master event current (which points the state at its
    // record), then copies the event into the current record.
    void SetCurrentEvent(const InputEvent& event);
    // The record GUI code reads from now on; null puts the state's own record back. The
    // record stays its owner's (a script event); the owner keeps it alive while it is current.
    void SetCurrentEventRecord(InputEvent* record);
    InputEvent& GetCurrentEvent() { return *m_CurrentEvent; }
    // The ID of the window whose function runs; -1 outside windows.
    int32_t GetRunningWindowID() const { return m_RunningWindowID; }
    void SetRunningWindowID(int32_t id) { m_RunningWindowID = id; }

    int32_t keyboardControl = 0;
    NamedControlMap* namedControls = nullptr;
    GUIWindowState* windowState = nullptr;
    ColorRGBAf color = {1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf backgroundColor = {1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf contentColor = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t enabled = 1;
    int32_t changed = 0;
    int32_t depth = 0;
    int32_t focusVisible = 1;
    core::string* nextControlName = nullptr;
    UTF16String* mouseTooltip = nullptr;
    UTF16String* keyboardTooltip = nullptr;
    ObjectGUIState* objectState = nullptr;
    GUIClipState clip;
    int32_t mouseUsed = 0;
    GUIPersistentState* persistent = nullptr;
    int32_t onGUIDepth = 0;

private:
    InputEvent* m_CurrentEvent = nullptr;
    InputEvent* m_OwnEvent = nullptr;
    int32_t m_RunningWindowID = -1;
};

void CreateIMGUIState();
void DestroyIMGUIState();
// Null outside the GUI manager's lifetime.
IMGUIState* GetIMGUIState();

// The ID of the next control with this hint in the running callback (a fresh ID every call
// outside one; -1 for a used event). Focusable controls take part in the Tab scan of a
// key-down pass and, with a rectangle, remember it.
int32_t GetControlID(IMGUIState& state, int32_t hint, int32_t focusType, const Rectf& rect, bool hasRect);
int32_t GetControlIDInternal(IMGUIState& state, int32_t hint, int32_t focusType);
int32_t GetControlIDWithRect(IMGUIState& state, int32_t hint, int32_t focusType, const Rectf& rect);
int32_t GetPermanentControlID(IMGUIState& state);

// The event type as GUI code without a control sees it (GUI enabled, the clip's mouse).
int32_t GetEventTypeFiltered(const IMGUIState& state, const InputEvent& event);
// The event type as one control sees it (also the hot and the keyboard control).
int32_t GetEventTypeForControl(const IMGUIState& state, const InputEvent& event, int32_t controlID);

// A toggle's input: press and release inside it flips it, Space flips it while it has
// keyboard focus; a flip sets changed. Answers the new value. The repaint draws through the
// style drawing, which is not part of this core.
bool DoToggle(IMGUIState& state, const Rectf& rect, bool value, int32_t controlID);

// The new keyboard control when Tab moves focus over the lists in order; 0 when no list
// has a focusable control.
int32_t FindNextKeyboardControl(ObjectGUIState* const* lists, size_t count, bool forward);
