#include "Runtime/IMGUI/ObjectGUIState.h"

void ObjectGUIState::BeginOnGUI()
{
    index = 0;
    navState = kLookingForKeyboardControl;
    firstKeyControl = -1;
    lastKeyControl = -1;
    previousKeyControl = -1;
    nextKeyControl = -1;
    hasKeyFocus = false;
}

ControlIDEntry& ObjectGUIState::Match(int32_t hint, bool isKeyboard, int32_t& nextID)
{
    for (uint32_t i = index; i < entries.size(); ++i)
    {
        // Entries of other hints are passed over, not removed: a control that disappears
        // for a pass keeps its ID for when it comes back.
        if (entries[i].hint == hint)
        {
            index = i + 1;
            return entries[i];
        }
    }
    ControlIDEntry entry;
    entry.hint = hint;
    entry.id = nextID++;
    entry.isKeyboard = isKeyboard;
    entries.push_back(entry);
    index = static_cast<uint32_t>(entries.size());
    return entries.back();
}
