#pragma once

// The name of the shader being loaded, which program creation names in its warnings and
// compile logs. Set by the shader loading around the creation of its programs; empty
// otherwise. Main thread.

#include "Runtime/Core/Utilities/CoreString.h"

extern core::string gCurrentShaderName;
