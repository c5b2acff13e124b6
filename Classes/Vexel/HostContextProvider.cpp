/*
 * Sizes the main display from the target-resolution setting, creates its context and makes it
 * current, then supplies the graphics device. Both device methods share m_Device, so the first one
 * called decides what either returns from then on.
 */
#include "Classes/Vexel/HostContextProvider.h"

#include "Classes/Host/AppHost.h"
#include "Classes/Host/EglContext.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/Shell/ScreenEntryPoints.h"

int HostContextProvider::CreateMainContext()
{
    DisplayManager* displays = DisplayManager::Instance();
    if (displays == nullptr)
        return 0;
    // The rendering size the player setting asks for, on the main display's drawable.
    DisplayConnection& main = displays->GetMainDisplay();
    int32_t width = 0;
    int32_t height = 0;
    RequestedResolutionForTargetResolution(TargetResolution(), DeviceGenerationFromModel(),
                                           main.GetScreenWidth(), main.GetScreenHeight(), width, height);
    RequestMainRenderingResolution(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    main.CreateContext(nullptr);
    EglContext* context = main.GetContext();
    // A result of 0 means that no context was made; otherwise the caller gets the client version
    // of the context that is now current.
    if (context == nullptr)
        return 0;
    context->MakeCurrent();
    return context->GetClientVersion();
}

GfxDevice* HostContextProvider::CreateGfxDeviceGLES30()
{
    // The leading :: picks the free function; without it the name would find this method and
    // recurse without end.
    if (m_Device == nullptr)
        m_Device = ::CreateGfxDeviceGLES30();
    return m_Device;
}

GfxDevice* HostContextProvider::CreateGfxDeviceGLES20()
{
    if (m_Device == nullptr)
        m_Device = ::CreateGfxDeviceGLES20();
    return m_Device;
}
