#pragma once

// The OpenGL ES extensions of the current context, as the driver lists them: one string of
// names separated by spaces, cached by the device when its context is made. Main thread.

#include "Runtime/Core/Utilities/CoreString.h"

// Replaces the cached list; an empty string clears it.
void SetGLExtensionString(core::string_view extensions);
// True when the name is one whole entry of the cached list (a name that is only part of an
// entry, "GL_OES_depth" of "GL_OES_depth24", does not count).
bool IsGLExtensionSupported(core::string_view name);
