#pragma once

// Screenshots: a script records a request; the capture happens when the next frame is
// presented, and a worker thread writes the image as a PNG file. With a super-size factor
// of 2 to 16 the screen cameras render that many sub-frames per axis with sub-pixel
// projection offsets, interleaved into one image of n times the screen size. Requests and
// captures on the main thread; the main thread touches the worker only to wait for it and
// start it.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

// Records <documents folder>/<file name> with the factor clamped to 0-16, replacing a
// pending request. A name that is absolute or leaves the documents folder, or an unknown
// documents folder, is refused with an error.
void RequestScreenshot(core::string_view fileName, int32_t superSize);
bool IsScreenshotPending();
// Captures the pending request (then clears it, also on failure); nothing without one.
void CaptureScreenshotIfPending();
// Waits for the worker's store job to finish.
void WaitForScreenshotThread();
