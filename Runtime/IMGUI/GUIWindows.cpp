#include "Runtime/IMGUI/GUIWindows.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Player/InputEvent.h"

GUIWindowState::~GUIWindowState()
{
    for (GUIWindow* window : windows)
        VEXEL_DELETE(window, kMemDefault);
    VEXEL_DELETE(modalWindow, kMemDefault);
}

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
    int32_t largest = 0;
    for (const GUIWindow* w : windows)
        largest = std::max(largest, w->depth);
    window->depth = largest + 1;
    orderDirty = true;
}

void GUIWindowState::RemoveUnusedWindows(bool ignoreModal)
{
    bool focusKept = false;
    for (size_t n = windows.size(); n > 0; --n)
    {
        GUIWindow* window = windows[n - 1];
        if (!window->used)
        {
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
    if (!ignoreModal && modalWindow != nullptr && !modalWindow->used)
    {
        VEXEL_DELETE(modalWindow, kMemDefault);
        modalWindow = nullptr;
    }
    SortIfDirty();
}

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

Rectf DoWindow(IMGUIState& state, int32_t id, const Rectf& rect, bool forceRect, bool modal)
{
    if (state.windowState == nullptr)
        state.windowState = VEXEL_NEW(GUIWindowState, kMemDefault);
    GUIWindowState& windows = *state.windowState;
    GUIWindow* window = windows.Find(id);
    const bool inModalSlot =
        window == nullptr && windows.modalWindow != nullptr && windows.modalWindow->id == id;
    if (inModalSlot)
        window = windows.modalWindow;

    if (window == nullptr)
    {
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
        if (windows.modalWindow == nullptr)
        {
            windows.windows.erase(std::find(windows.windows.begin(), windows.windows.end(), window));
            windows.modalWindow = window;
            windows.orderDirty = true;
        }
        else
            ErrorString("Attempting to show modal windows at once; the newer windows will not be modal");
    }

    if (window->moved)
        window->moved = false;
    else
        window->position = rect;
    window->used = true;
    window->enabled = state.enabled != 0;
    window->color = state.color;
    window->backgroundColor = state.backgroundColor;
    window->contentColor = state.contentColor;
    window->matrix = state.clip.GetMatrix();
    window->forceRect = forceRect;
    return window->position;
}

void FocusWindow(IMGUIState& state, int32_t id)
{
    if (state.windowState != nullptr)
        state.windowState->focusedWindowID = id;
}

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
Vector2f g_DragSize;
} // namespace

void DragWindow(IMGUIState& state, const Rectf& dragRect)
{
    GUIWindow* window = state.windowState != nullptr ? state.windowState->currentWindow : nullptr;
    if (window == nullptr)
    {
        ErrorString("Dragwindow can only be called within a window callback");
        return;
    }
    const int32_t id = GetControlIDInternal(state, 0, 2);
    InputEvent& event = state.GetCurrentEvent();
    int32_t& hot = state.persistent->hotControl;
    const Vector2f mouse = state.clip.GetAbsoluteMousePosition();
    switch (GetEventTypeForControl(state, event, id))
    {
    case kGUIMouseDown:
    {
        const Vector2f p = event.mousePosition;
        if (p.x >= dragRect.x && p.x < dragRect.x + dragRect.width && p.y >= dragRect.y &&
            p.y < dragRect.y + dragRect.height)
        {
            hot = id;
            event.type = kGUIUsed;
            const Vector2f corner =
                ProjectGUIPoint(window->matrix, Vector2f(window->position.x, window->position.y));
            g_DragOffset = mouse - corner;
            g_DragSize = Vector2f(window->position.width, window->position.height);
        }
        break;
    }
    case kGUIMouseDrag:
        if (id == hot)
        {
            Matrix4x4f inverse;
            Matrix4x4f::Invert(window->matrix, inverse);
            const Vector2f corner = ProjectGUIPoint(inverse, mouse - g_DragOffset);
            window->position = {corner.x, corner.y, g_DragSize.x, g_DragSize.y};
            window->moved = true;
            event.type = kGUIUsed;
        }
        break;
    case kGUIMouseUp:
        if (id == hot)
        {
            hot = 0;
            event.type = kGUIUsed;
        }
        break;
    default:
        break;
    }
}
