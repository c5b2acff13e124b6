#include "Runtime/Player/GraphicsStateHooks.h"

namespace
{
// Main thread.
GraphicsStateHooks g_Hooks;
} // namespace

void SetGraphicsStateHooks(const GraphicsStateHooks& hooks)
{
    g_Hooks = hooks;
}

GraphicsStateHooks& GetGraphicsStateHooks()
{
    return g_Hooks;
}
