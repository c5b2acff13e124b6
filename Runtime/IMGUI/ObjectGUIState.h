#pragma once

// The control-ID list of one GUI callback (a behaviour's or a window's): the same control
// gets the same ID in every pass as long as the hints asked before it repeat, and a key-down
// pass collects what Tab navigation needs. Its entries only grow. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/dynamic_array.h"

struct ControlIDEntry
{
    int32_t hint = 0;
    int32_t id = 0;
    bool isKeyboard = false;
    uint8_t spare[3] = {0, 0, 0};
    Rectf rect = {-1.0f, -1.0f, -1.0f, -1.0f};
};

class ObjectGUIState
{
public:
    enum NavState : int32_t
    {
        kLookingForKeyboardControl = 1,
        kFoundKeyboardControl = 2,
        kFoundControlAfterIt = 3,
    };

    ObjectGUIState() : entries(kMemDynamicArray) {}

    // The start of a callback run: the search starts over, the Tab scan too.
    void BeginOnGUI();
    // The entry of the next control with this hint from the read position, appended with a
    // fresh ID (from nextID, post-incremented) when none is left.
    ControlIDEntry& Match(int32_t hint, bool isKeyboard, int32_t& nextID);

    int32_t navState = kLookingForKeyboardControl;
    int32_t firstKeyControl = -1;
    int32_t lastKeyControl = -1;
    int32_t previousKeyControl = -1;
    int32_t nextKeyControl = -1;
    bool hasKeyFocus = false;
    dynamic_array<ControlIDEntry> entries;
    uint32_t index = 0;
};

// The control-ID list under the name the control code uses.
using ControlIDList = ObjectGUIState;

// Focus types 0 and 2 are passive: such controls never take keyboard focus.
inline bool IsKeyboardFocusType(int32_t focusType)
{
    return focusType != 0 && focusType != 2;
}
