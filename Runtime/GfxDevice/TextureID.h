#pragma once

// The device hands out every TextureID (the type: Runtime/Core/Interfaces/GraphicsIdentifiers.h).

#include "Runtime/Core/Interfaces/GraphicsIdentifiers.h"

// The next identifier of the process-wide counter: 11 first, never reused. Any thread.
TextureID CreateTextureID();
