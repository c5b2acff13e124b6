#pragma once

// Whether scripts may read the screen's pixels back. A texture downloaded without the
// server's cross-domain authorisation clears it for the rest of the process, so that a
// script cannot launder the other site's pixels through a screen read; nothing sets it
// back. Main thread.

// True from start-up until the first unauthorised download.
bool GetScreenReadAllowed();
void SetScreenReadAllowed(bool allowed);
