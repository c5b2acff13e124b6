// VexelEngine.SystemInfo: the device from the platform layer (system, processor, memory,
// identifiers, sensors) and the graphics hardware from the capability record the OpenGL ES
// device filled. What needs render textures answers false or 0 while they are off.

#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowMaps.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/DeviceIdentifiers.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/MotionSensors.h"
#include "Runtime/Platform/SystemServices.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
// DeviceType.Handheld.
constexpr int32_t kHandheldDevice = 1;

const GraphicsCaps& Caps()
{
    return GetGraphicsCaps();
}

ScriptingStringPtr String(const core::string& text)
{
    return NewScriptingStringFromStd(text);
}

bool SupportsRenderTextureFormat(int32_t format)
{
    if (format < 0 || format >= kRenderTextureFormatCount)
        RaiseArgumentException(
            "Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat");
    return RenderTexture::IsEnabled() && Caps().supportsRenderTextureFormat[format];
}

const ScriptingClassCalls kSystemInfo("VexelEngine.SystemInfo");

const ScriptingInternalCall kSystemInfoCalls[] = {
    kSystemInfo.Call("get_operatingSystem", [] { return String(GetOperatingSystem()); }),
    kSystemInfo.Call("get_processorType", [] { return String(GetProcessorType()); }),
    kSystemInfo.Call("get_processorCount", [] { return static_cast<int32_t>(GetProcessorCount()); }),
    kSystemInfo.Call("get_systemMemorySize", [] { return GetPhysicalMemoryMB(); }),
    // The record's megabytes are a small positive number the device filled.
    kSystemInfo.Call("get_graphicsMemorySize", [] { return static_cast<int32_t>(Caps().videoMemoryMB); }),
    kSystemInfo.Call("get_graphicsDeviceName", [] { return String(Caps().rendererName); }),
    kSystemInfo.Call("get_graphicsDeviceVendor", [] { return String(Caps().vendorName); }),
    kSystemInfo.Call("get_graphicsDeviceID", [] { return Caps().rendererID; }),
    kSystemInfo.Call("get_graphicsDeviceVendorID", [] { return Caps().vendorID; }),
    kSystemInfo.Call("get_graphicsDeviceVersion", [] { return String(Caps().fullVersionString); }),
    kSystemInfo.Call("get_graphicsShaderLevel", [] { return Caps().shaderLevel; }),
    kSystemInfo.Call("get_graphicsPixelFillrate", [] { return -1; }),
    kSystemInfo.Call("get_supportsShadows",
                     []
                     {
                         return RenderTexture::IsEnabled() &&
                                Caps().supportsRenderTextureFormat[kRTFormatDepth] && DeviceSupportsShadows();
                     }),
    kSystemInfo.Call("get_supportsRenderTextures", [] { return RenderTexture::IsEnabled(); }),
    kSystemInfo.Call("get_supportsRenderToCubemap",
                     [] { return RenderTexture::IsEnabled() && Caps().hasRenderToCubemap; }),
    kSystemInfo.Call("get_supportsImageEffects",
                     [] { return RenderTexture::IsEnabled() && Caps().npotRenderTextureSupport > 0; }),
    kSystemInfo.Call("get_supports3DTextures", [] { return Caps().has3DTextures; }),
    kSystemInfo.Call("get_supportsComputeShaders", [] { return Caps().hasComputeShaders; }),
    kSystemInfo.Call("get_supportsInstancing", [] { return Caps().hasInstancing; }),
    kSystemInfo.Call("get_supportsSparseTextures", [] { return Caps().hasSparseTextures; }),
    kSystemInfo.Call("get_supportedRenderTargetCount",
                     [] { return RenderTexture::IsEnabled() ? Caps().maxMRTs : 0; }),
    kSystemInfo.Call("get_supportsStencil", [] { return Caps().hasStencil ? 1 : 0; }),
    kSystemInfo.Call("get_supportsVertexPrograms", [] { return true; }),
    kSystemInfo.Call("SupportsRenderTextureFormat", &SupportsRenderTextureFormat),
    kSystemInfo.Call("get_npotSupport", [] { return Caps().npotSupport; }),
    kSystemInfo.Call("get_deviceUniqueIdentifier",
                     [] { return NewScriptingString(GetDeviceUniqueIdentifier()); }),
    kSystemInfo.Call("get_deviceName", [] { return String(GetDeviceName()); }),
    kSystemInfo.Call("get_deviceModel", [] { return String(GetHardwareModel()); }),
    kSystemInfo.Call("get_supportsAccelerometer", [] { return true; }),
    kSystemInfo.Call("get_supportsGyroscope", [] { return IsGyroscopeAvailable(); }),
    kSystemInfo.Call("get_supportsLocationService", [] { return true; }),
    // The platform layer has no vibration motor: Handheld.Vibrate only logs.
    kSystemInfo.Call("get_supportsVibration", [] { return false; }),
    kSystemInfo.Call("get_deviceType", [] { return kHandheldDevice; }),
    kSystemInfo.Call("get_maxTextureSize", [] { return Caps().maxTextureSize; }),
};
} // namespace

void AddSystemInfoInternalCalls()
{
    AddScriptingInternalCalls(kSystemInfoCalls);
}
