#pragma once

// What the input manager asks of the immediate-mode GUI, which is built above the player's
// managers: whether a modal GUI window is showing (key presses then go to the GUI, not to
// the scripts' input). A hook table (Runtime/Core/Interfaces/HookSlot.h) the GUI installs
// at its row; empty: no modal window. Main thread.

struct GUIModalHooks
{
    bool (*hasModalWindow)() = nullptr;
};
