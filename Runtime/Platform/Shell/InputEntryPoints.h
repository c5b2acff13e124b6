#pragma once

// The keyboard and the wheel as the shell's host reports them, between frames, into the input
// manager: a key by its engine name ("escape", "left shift", "a"), typed text for this frame's
// Input.inputString, and wheel movement for this frame's scroll delta (the mouse delta's z).
// Calls before the engine has started, and names the engine does not know, do nothing. The
// frame that follows sees them; its end clears the text, the key transitions and the delta.
// Main thread.

#include "Runtime/Core/Utilities/CoreString.h"

void SetHostKeyState(core::string_view keyName, bool down);
void AddHostInputText(core::string_view text);
// In wheel steps: positive away from the user.
void AddHostScrollDelta(float steps);
