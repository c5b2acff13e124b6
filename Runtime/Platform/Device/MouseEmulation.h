#pragma once

// The mouse emulated from the touch slots, once per tick after the phases advance: the
// active touches hold mouse buttons 0-2 (keys 323-325) while the input manager simulates
// the mouse with touches; the reported touches' average is the mouse position; presses,
// releases, moves and drags go to the input event queue, positions with origin top left.
// Main thread.

void EmulateMouseFromTouches();
// Forgets the previous touch count, position and button states.
void ResetMouseEmulation();
