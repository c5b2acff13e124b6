#pragma once

// What reading the back buffer into a texture needs from the cameras: the render manager's
// window rectangle, whose origin moves the rectangle read. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the cameras (InstallGraphicsClasses), while
// the render manager exists. An empty entry, or one that answers false, leaves the origin at
// (0, 0). Main thread.

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Math/Rect.h"

struct TextureReadbackHooks
{
    bool (*getWindowRect)(Rectf& rect) = nullptr;
};
