/*
 * Turns reload flags into calls of the installed hooks, in one fixed order whichever bits are
 * combined.
 */
#include "Runtime/GfxDevice/ReloadGraphicsResources.h"

#include "Runtime/Core/Interfaces/HookSlot.h"

namespace
{
void Run(void (*step)())
{
    if (step != nullptr)
        step();
}
} // namespace

void ReloadGraphicsResources(int32_t flags)
{
    const GraphicsResourceReloadHooks& hooks = HookSlot<GraphicsResourceReloadHooks>::Get();
    if (flags & kReloadTextures)
        Run(hooks.reloadAllTextures);
    if (flags & kReloadShaders)
        Run(hooks.reloadAllShaders);
    if (flags & kReleaseRenderTextures)
    {
        // Comes first so that the active target is not a render texture about to be released.
        Run(hooks.activateBackBuffer);
        Run(hooks.releaseAllRenderTextures);
    }
}
