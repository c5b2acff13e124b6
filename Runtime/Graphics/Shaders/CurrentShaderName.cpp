/*
 * Defines the shared string, which starts out empty.
 */
#include "Runtime/Graphics/Shaders/CurrentShaderName.h"

core::string gCurrentShaderName;
