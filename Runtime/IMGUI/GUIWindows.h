#pragma once

// The GUI's windows: one persistent record per window ID, ordered by depth (smaller is
// nearer the front), at most one modal window kept apart from the others. The window pass
// routes each GUI event to one window (the modal one, the one under the mouse or the
// focused one), draws them back to front, drops the ones no layout pass asked for and runs
// each window's callback inside its own clip, GUI matrix and control-ID list. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Core/Utilities/UTF16String.h"
#include "Runtime/IMGUI/ObjectGUIState.h"
#include "Runtime/Mono/ScriptingTypes.h"

class IMGUIState;
struct GUIStyle;

struct GUIWindow
{
    int32_t id = 0;
    ControlIDList controlIDs;
    Rectf position;
    // A new window starts at -1; every sort renumbers 0, 1, 2 ...
    int32_t depth = -1;
    bool used = false;
    bool moved = false;
    bool forceRect = false;
    UTF16String titleText;
    UTF16String titleTooltip;
    int32_t titleImage = 0;
    // Strong runtime handles (the collector moves objects): the window callback, the skin
    // and the style of the last request; 0 for a null object or after release.
    ScriptingGCHandle callback = 0;
    ScriptingGCHandle skin = 0;
    ScriptingGCHandle style = 0;
    ColorRGBAf color = {1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf backgroundColor = {1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf contentColor = {1.0f, 1.0f, 1.0f, 1.0f};
    Matrix4x4f matrix;
    bool enabled = true;
};

class GUIWindowState
{
public:
    GUIWindowState() = default;
    // Releases every window's script objects, then destroys the windows.
    ~GUIWindowState();
    GUIWindowState(const GUIWindowState&) = delete;
    GUIWindowState& operator=(const GUIWindowState&) = delete;

    // Sorts by depth when the order changed (stably) and renumbers the depths.
    void SortIfDirty();
    GUIWindow* Find(int32_t id) const;
    GUIWindow* FindFocusedWindow() const;
    void BringWindowToFront(int32_t id);
    void BringWindowToBack(int32_t id);
    // Drops the windows not asked for since the last layout pass, with their focus.
    void RemoveUnusedWindows(bool ignoreModal);
    // The union of the window rectangles; (0, 0, 0, 0) without windows.
    Rectf GetWindowsBounds() const;
    // Frees the script handles of every window, the modal one included.
    void ReleaseScriptObjects();

    core::vector<GUIWindow*, kMemDefault> windows;
    int32_t focusedWindowID = -1;
    bool orderDirty = false;
    GUIWindow* currentWindow = nullptr;
    GUIWindow* modalWindow = nullptr;
};

// How a window's script objects are held and its callback is called: the managed runtime's
// own, or native stand-ins in tests.
struct GUIWindowScriptCalls
{
    // A strong handle on the object; 0 for null.
    ScriptingGCHandle (*hold)(ScriptingObjectPtr object) = nullptr;
    void (*release)(ScriptingGCHandle handle) = nullptr;
    // Runs the window's callback for the current event (its clip, matrix and control-ID
    // list are installed); a thrown exception is handled or logged inside.
    void (*call)(IMGUIState& state, GUIWindow& window) = nullptr;
    // The native style behind a held style object, or null: the window's frame is drawn with
    // it on repaint.
    const GUIStyle* (*styleOf)(ScriptingGCHandle handle) = nullptr;
};
// The managed runtime's calls.
GUIWindowScriptCalls ManagedGUIWindowScriptCalls();
// Replaces how windows hold and call script objects (tests); returns the previous calls.
GUIWindowScriptCalls SetGUIWindowScriptCalls(const GUIWindowScriptCalls& calls);

// Creates or refreshes the window record; answers the window's position (the caller's
// rectangle when a second modal window is refused).
Rectf DoWindow(IMGUIState& state, int32_t id, const Rectf& rect, bool forceRect, bool modal,
               ScriptingObjectPtr callback = nullptr, ScriptingObjectPtr skin = nullptr,
               ScriptingObjectPtr style = nullptr, const UTF16String* titleText = nullptr,
               const UTF16String* titleTooltip = nullptr, int32_t titleImage = 0);
// Routes the current event to one window and runs it; a modal window keeps mouse-downs and
// scroll events (and the other mouse events while no control is hot) from the controls
// behind it by turning them into ignored events.
void BeginWindows(IMGUIState& state, bool setUpClip, bool ignoreModal);
// Repaint: every window back to front. Layout: drops the windows not asked for, then runs
// every window (the modal one first). Other events: nothing. Outside layout the script
// objects are released afterwards.
void EndWindows(IMGUIState& state, bool ignoreModal);
void RepaintModalWindow(IMGUIState& state);
// Focuses the window (-1: none); while a modal window is shown only the modal one.
void FocusWindow(IMGUIState& state, int32_t id);
void UnfocusWindow(IMGUIState& state);
void BringWindowToFront(IMGUIState& state, int32_t id);
void BringWindowToBack(IMGUIState& state, int32_t id);
void MoveWindow(IMGUIState& state, int32_t id, const Rectf& rect);
Rectf GetWindowRect(IMGUIState& state, int32_t id);
bool HasModalWindow(const IMGUIState& state);
// Lets the running window be dragged by the mouse inside dragRect (the window's own
// coordinates); the grab offset holds under the window's GUI matrix.
void DragWindow(IMGUIState& state, const Rectf& dragRect);
