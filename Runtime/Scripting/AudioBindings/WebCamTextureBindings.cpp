// VexelEngine.WebCamTexture and WebCamDevice: camera textures made, played, paused and stopped
// from scripts, their requests and device name, the camera list, and pixel reads of the
// padded BGRA buffer (readable textures with a created capture only). Read errors are logged,
// never raised; a destroyed texture raises NullReferenceException.

#include <algorithm>
#include <climits>

#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Textures/Image/ImagePixels.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kWebCamOf = &ScriptingObjectToNativeOrRaise<WebCamTexture>;

// The managed WebCamDevice's layout.
struct ManagedWebCamDevice
{
    ScriptingStringPtr name;
    int32_t flags;
};

void CreateWebCamTexture(ScriptingObjectPtr self, ScriptingStringPtr deviceName, int32_t width,
                         int32_t height, float fps)
{
    auto* texture = static_cast<WebCamTexture*>(
        CreateObjectOfClass(ClassID::WebCamTexture, 0, kMemWebCam, kCreateObjectDefault));
    texture->Reset();
    Scripting::BindManagedWrapper(self, *texture);
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    texture->SetRequestedFPS(fps);
    texture->SetRequestedWidth(width);
    texture->SetRequestedHeight(height);
    core::string name = ScriptingStringToStd(deviceName);
    texture->SetDeviceName(name.empty() ? texture->GetDeviceNameOrDefault() : name);
}

ScriptingArrayPtr DevicesToArray()
{
    const std::vector<WebCamDeviceRecord> devices = WebCamTexture::EnumerateDevices();
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().webCamDevice, devices.size());
    for (size_t index = 0; index < devices.size(); ++index)
    {
        auto* element = ScriptingArrayElementAddress<ManagedWebCamDevice>(array, index);
        element->flags = devices[index].flags;
        StoreScriptingReference(
            reinterpret_cast<ScriptingObjectPtr*>(&element->name),
            reinterpret_cast<ScriptingObjectPtr>(NewScriptingStringFromStd(devices[index].name)));
    }
    return array;
}

// The texture when its buffer may be read; else the error, and null.
const WebCamTexture* ReadableBufferOf(ScriptingObjectPtr self)
{
    const WebCamTexture& texture = *kWebCamOf(self);
    const char* error = nullptr;
    if (!texture.IsCaptureCreated())
        error = "Cannot get pixels when webcam is not running";
    else if (!texture.IsReadable())
        error = "Cannot get pixels when webcam is non-readable";
    if (error != nullptr)
    {
        ErrorStringObject(error, texture.GetInstanceID());
        return nullptr;
    }
    return &texture;
}

const uint8_t* BufferBytes(const WebCamTexture& texture)
{
    return reinterpret_cast<const uint8_t*>(texture.GetImageBuffer());
}

ColorRGBAf GetPixel(ScriptingObjectPtr self, int32_t x, int32_t y)
{
    const WebCamTexture* texture = ReadableBufferOf(self);
    if (texture == nullptr || texture->GetImageBuffer() == nullptr)
        return ColorRGBAf{};
    const ColorRGBA32 pixel =
        ImageReference::GetPixel(BufferBytes(*texture), texture->GetPaddedWidth(), texture->GetPaddedHeight(),
                                 kTexFormatBGRA32, texture->GetWrapMode() == kTexWrapClamp, x, y);
    const auto channel = [&pixel](int shift)
    { return static_cast<float>((pixel.rgba >> shift) & 0xFF) / 255.0f; };
    return ColorRGBAf{channel(0), channel(8), channel(16), channel(24)};
}

ScriptingArrayPtr GetPixels(ScriptingObjectPtr self, int32_t x, int32_t y, int32_t width, int32_t height)
{
    kWebCamOf(self);
    ScriptingClassPtr color = GetScriptingManager().GetCommonClasses().color;
    const int64_t count = int64_t{width} * height;
    if (width < 0 || height < 0 || count > INT32_MAX)
    {
        ErrorString(Format("GetPixels called with an invalid block size (%d x %d)", width, height).c_str());
        return NewScriptingArray(color, 0);
    }
    ScriptingArrayPtr colors = NewScriptingArray(color, static_cast<size_t>(count));
    if (count == 0)
        return colors;
    const WebCamTexture* texture = ReadableBufferOf(self);
    if (texture != nullptr && texture->GetImageBuffer() != nullptr)
        GetImagePixels(BufferBytes(*texture), texture->GetPaddedWidth(), texture->GetPaddedHeight(),
                       kTexFormatBGRA32, x, y, width, height,
                       ScriptingArrayElementAddress<ColorRGBAf>(colors, 0));
    return colors;
}

ScriptingArrayPtr GetPixels32(ScriptingObjectPtr self, ScriptingArrayPtr colors)
{
    const WebCamTexture& texture = *kWebCamOf(self);
    const int32_t width = texture.GetDataWidth();
    const int32_t height = texture.GetDataHeight();
    const size_t count = size_t(width) * size_t(height);
    if (colors != nullptr && GetScriptingArrayLength(colors) != count)
    {
        ErrorString(Format("Input color array length needs to match width * height, but %d != %d * %d",
                           int(std::min<size_t>(GetScriptingArrayLength(colors), INT_MAX)), width, height)
                        .c_str());
        return nullptr;
    }
    if (colors == nullptr)
        colors = NewScriptingArray(GetScriptingManager().GetCommonClasses().color32, count);
    const WebCamTexture* readable = ReadableBufferOf(self);
    if (readable == nullptr || readable->GetImageBuffer() == nullptr || count == 0)
        return colors;
    const ImageReference source(width, height, texture.GetPaddedWidth() * 4, kTexFormatBGRA32,
                                const_cast<uint32_t*>(texture.GetImageBuffer()));
    BlitImage(ImageReference(width, height, width * 4, kTexFormatRGBA32,
                             ScriptingArrayElementAddress<uint8_t>(colors, 0)),
              source, 0);
    return colors;
}

const ScriptingClassCalls kWebCamTexture("VexelEngine.WebCamTexture");

const ScriptingInternalCall kWebCamTextureCalls[] = {
    kWebCamTexture.Call("Internal_CreateWebCamTexture", &CreateWebCamTexture),
    kWebCamTexture.Call("INTERNAL_CALL_Play", [](ScriptingObjectPtr self) { kWebCamOf(self)->Play(); }),
    kWebCamTexture.Call("INTERNAL_CALL_Pause", [](ScriptingObjectPtr self) { kWebCamOf(self)->Pause(); }),
    kWebCamTexture.Call("INTERNAL_CALL_Stop", [](ScriptingObjectPtr self) { kWebCamOf(self)->Stop(); }),
    kWebCamTexture.Call("get_isPlaying",
                        [](ScriptingObjectPtr self) -> MonoBoolean
                        { return kWebCamOf(self)->IsPlaying() ? 1 : 0; }),
    kWebCamTexture.Call("get_deviceName", [](ScriptingObjectPtr self)
                        { return NewScriptingStringFromStd(kWebCamOf(self)->GetDeviceNameOrDefault()); }),
    kWebCamTexture.Call("set_deviceName", [](ScriptingObjectPtr self, ScriptingStringPtr name)
                        { kWebCamOf(self)->SetDeviceName(ScriptingStringToStd(name)); }),
    kWebCamTexture.Call("get_requestedFPS", ScriptingGetter<kWebCamOf, &WebCamTexture::GetRequestedFPS>),
    kWebCamTexture.Call("set_requestedFPS", ScriptingSetter<kWebCamOf, &WebCamTexture::SetRequestedFPS>),
    kWebCamTexture.Call("get_requestedWidth", ScriptingGetter<kWebCamOf, &WebCamTexture::GetRequestedWidth>),
    kWebCamTexture.Call("set_requestedWidth", ScriptingSetter<kWebCamOf, &WebCamTexture::SetRequestedWidth>),
    kWebCamTexture.Call("get_requestedHeight",
                        ScriptingGetter<kWebCamOf, &WebCamTexture::GetRequestedHeight>),
    kWebCamTexture.Call("set_requestedHeight",
                        ScriptingSetter<kWebCamOf, &WebCamTexture::SetRequestedHeight>),
    kWebCamTexture.Call("get_isReadable",
                        [](ScriptingObjectPtr self) -> MonoBoolean
                        { return kWebCamOf(self)->IsReadable() ? 1 : 0; }),
    kWebCamTexture.Call("MarkNonReadable",
                        [](ScriptingObjectPtr self) { kWebCamOf(self)->SetReadable(false); }),
    kWebCamTexture.Call("get_devices", &DevicesToArray),
    kWebCamTexture.Call("GetPixel", &GetPixel),
    kWebCamTexture.Call("GetPixels", &GetPixels),
    kWebCamTexture.Call("GetPixels32", &GetPixels32),
    kWebCamTexture.Call("get_videoRotationAngle",
                        [](ScriptingObjectPtr self) { return kWebCamOf(self)->GetVideoRotationAngle(); }),
    kWebCamTexture.Call("get_videoVerticallyMirrored",
                        [](ScriptingObjectPtr self) -> MonoBoolean
                        { return kWebCamOf(self)->IsVideoVerticallyMirrored() ? 1 : 0; }),
    kWebCamTexture.Call("get_didUpdateThisFrame",
                        [](ScriptingObjectPtr self) -> MonoBoolean
                        { return kWebCamOf(self)->DidUpdateThisFrame() ? 1 : 0; }),
};
} // namespace

void AddWebCamTextureInternalCalls()
{
    AddScriptingInternalCalls(kWebCamTextureCalls);
}
