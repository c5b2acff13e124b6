#pragma once

// The GUI's windows: one persistent record per window ID, ordered by depth (smaller is
// nearer the front), at most one modal window kept apart from the others. This file holds
// the records, their order, focus and bounds; routing events to windows and running their
// callbacks come with the windows' script side. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/IMGUI/ObjectGUIState.h"

class IMGUIState;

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

    core::vector<GUIWindow*, kMemDefault> windows;
    int32_t focusedWindowID = -1;
    bool orderDirty = false;
    GUIWindow* currentWindow = nullptr;
    GUIWindow* modalWindow = nullptr;
};

// Creates or refreshes the window record; answers the window's position (the caller's
// rectangle when a second modal window is refused).
Rectf DoWindow(IMGUIState& state, int32_t id, const Rectf& rect, bool forceRect, bool modal);
void FocusWindow(IMGUIState& state, int32_t id);
void MoveWindow(IMGUIState& state, int32_t id, const Rectf& rect);
Rectf GetWindowRect(IMGUIState& state, int32_t id);
bool HasModalWindow(const IMGUIState& state);
// Lets the running window be dragged by the mouse inside dragRect (the window's own
// coordinates); the grab offset holds under the window's GUI matrix.
void DragWindow(IMGUIState& state, const Rectf& dragRect);
