// VexelEngine.Display: the sizes, buffers and resolution requests of one connected display,
// forwarded by screen handle to the shell's display manager (DisplayScriptHooks.h). The
// rendering extent is the system extent. Activating a display does nothing: every display
// renders once it is used. A handle the shell does not know (a display that went, the zero
// handle before the first display list) logs an error and reads as zero sizes and null
// buffers.

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/GraphicsBindings/DisplayScriptHooks.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
const DisplayScriptHooks& Hooks()
{
    return HookSlot<DisplayScriptHooks>::Get();
}

void ReportUnknownDisplay()
{
    ErrorString("Display: the display's screen is not connected.");
}

void GetExtents(void* screen, int32_t* width, int32_t* height)
{
    int32_t w = 0, h = 0;
    const auto get = Hooks().getSystemSize;
    if (get == nullptr || !get(screen, w, h))
    {
        ReportUnknownDisplay();
        w = h = 0;
    }
    *width = w;
    *height = h;
}

// Only the surface word of each buffer is written; the render texture word keeps what the
// script passed (0, the screen).
void GetRenderingBuffers(void* screen, CameraRenderBuffer* color, CameraRenderBuffer* depth)
{
    RenderSurfaceHandle colorSurface = nullptr, depthSurface = nullptr;
    const auto get = Hooks().getRenderingBuffers;
    if (get == nullptr || !get(screen, &colorSurface, &depthSurface))
    {
        ReportUnknownDisplay();
        colorSurface = depthSurface = nullptr;
    }
    color->surface = colorSurface;
    depth->surface = depthSurface;
}

void SetRenderingResolution(void* screen, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
    {
        ErrorString("Display.SetRenderingResolution: the width and height must be positive.");
        return;
    }
    const auto set = Hooks().setRenderingResolution;
    if (set == nullptr || !set(screen, width, height))
        ReportUnknownDisplay();
}

const ScriptingClassCalls kDisplay("VexelEngine.Display");

const ScriptingInternalCall kDisplayCalls[] = {
    kDisplay.Call("GetSystemExtImpl", &GetExtents),
    kDisplay.Call("GetRenderingExtImpl", &GetExtents),
    kDisplay.Call("GetRenderingBuffersImpl", &GetRenderingBuffers),
    kDisplay.Call("SetRenderingResolutionImpl", &SetRenderingResolution),
    kDisplay.Call("ActivateDisplayImpl", [](void*) {}),
};
} // namespace

void AddDisplayInternalCalls()
{
    AddScriptingInternalCalls(kDisplayCalls);
}
