#include "Classes/Vexel/HostContextProvider.h"

#include "Classes/Host/AppHost.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Platform/Shell/GraphicsEntryPoints.h"

int HostContextProvider::CreateMainContext()
{
    return m_Host.CreateMainContext(IsContextApiAllowed(3) ? 3 : 2);
}

GfxDevice* HostContextProvider::CreateGfxDeviceGLES30()
{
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
