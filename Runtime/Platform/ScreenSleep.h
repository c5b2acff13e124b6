#pragma once

// The display's idle timer: whether the screen may dim and sleep when no input comes. It is
// only a flag on this platform. Main thread.

// True (the default) while the idle timer runs.
bool GetScreenCanSleep();
// False keeps the screen awake.
void SetScreenCanSleep(bool canSleep);
