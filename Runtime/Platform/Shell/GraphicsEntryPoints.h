#pragma once

// The graphics side of the engine's entry points for the shell. Main thread.

class GfxDevice;

// The engine's device initialisation asks for the screen's device here: the provider's main
// context, then the render manager's window rectangle set to the requested render size, then
// the provider's OpenGL ES 3.0 device for a context of API 3, its 2.0 device for API 2, and
// null for anything else (also without a provider).
GfxDevice* CreateScreenGfxDevice();
// API 2 always; API 3 when the player setting targetGlesGraphics is above 1 or is -1; any
// other API never.
bool IsContextApiAllowed(int api);
// Whether the current context lists the extension (IsGLExtensionSupported).
bool IsGLExtensionAvailable(const char* name);
