#pragma once

// Opening a script assembly's image from its file, after its bytes passed the check of
// AssemblyImageCheck.h: the runtime's image loader never reads a damaged file. Used by the
// scripting host's loads and by the runtime's resolution of references by name. Any
// thread attached to the runtime.

#include <mono/metadata/image.h>

#include "Runtime/Core/Utilities/CoreString.h"

// The opened image (the runtime keeps its own copy of the bytes), or null with the status
// MONO_IMAGE_ERROR_ERRNO when the file cannot be read, MONO_IMAGE_IMAGE_INVALID when it is
// damaged (logged as an error naming shownName and the problem) or the runtime's own status
// when it refuses the image.
MonoImage* OpenCheckedAssemblyImage(const core::string& path, const core::string& shownName,
                                    MonoImageOpenStatus& status);
