// VexelEngine.RenderTexture: creation from scripts and from the temporary pool, the
// description that may change only until the surfaces exist (the engine setters refuse
// afterwards with their own messages), creating and releasing the surfaces, the active render
// target, the colour and depth buffers handed to scripts, discard and restore hints, the
// global shader property and the process-wide switch.

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ShaderPropertyNames.h"

namespace
{
// Serves scripts that create, describe and use render textures. Wrappers are resolved in two ways:
// this lookup is for calls that cannot go on without a texture, and OptionalRenderTextureOf is for
// those where having none is acceptable, such as clearing the active target. A new texture starts
// as an engine object bound to its wrapper; its setters then describe it, and Create, or the first
// request for a buffer, makes the surfaces. Depth is given in bits by scripts and stored as a
// format code, so two small helpers translate between them.
constexpr auto kRenderTextureOf = &ScriptingObjectOfClassOrRaise<RenderTexture>;

// The render texture behind the wrapper, null for a null, destroyed or foreign one.
RenderTexture* OptionalRenderTextureOf(ScriptingObjectPtr wrapper)
{
    // Fetched as a plain Object so that the real class can be checked before the cast; asking for
    // a RenderTexture straight away would assume the answer.
    Object* object = ScriptingObjectToNative<Object>(wrapper);
    if (object == nullptr)
        return nullptr;
    const int32_t classID = object->GetClassIDFromFlags();
    // The exact class is compared first, and the base-class test is needed only for other IDs.
    // Both have to fail before the object is turned away, so derived classes are accepted.
    if (classID != ClassID::RenderTexture && !IsDerivedFromClassID(classID, ClassID::RenderTexture))
        return nullptr;
    return static_cast<RenderTexture*>(object);
}

// A depth in bits as a depth-format code: none, 16-bit, or 24-bit with stencil.
int32_t DepthCodeOfBits(int32_t bits)
{
    // Negative depths are treated like 0 and give no depth surface.
    if (bits <= 0)
        return kRTDepthNone;
    // Requests are rounded to a supported depth and never refused: 1 to 16 give the 16-bit format
    // and anything larger gives 24-bit with stencil. A script that sets 32 therefore has 24 as its
    // translated depth when it reads the property back.
    return bits <= 16 ? kRTDepth16 : kRTDepth24Stencil;
}

int32_t DepthBitsOfCode(int32_t code)
{
    switch (code)
    {
    case kRTDepth16:
        return 16;
    case kRTDepth24Stencil:
        return 24;
    // Covers kRTDepthNone and any code not listed above.
    default:
        return 0;
    }
}

bool IsPowerOfTwoOrZero(int32_t value)
{
    // Clearing the lowest set bit leaves 0 only when at most one bit was set: 256 & 255 is 0,
    // while 96 & 95 is 64. Zero passes as well. The sign test has to come first, since subtracting
    // 1 from the smallest int32_t would overflow.
    return value >= 0 && (value & (value - 1)) == 0;
}

// Scripts' render textures tell the device so when their depth surface is made.
void CreateRenderTexture(ScriptingObjectPtr self)
{
    // The cast is unchecked because the class was asked for by ID; only a failed creation, which
    // gives null, is tested below.
    auto* texture = static_cast<RenderTexture*>(
        CreateObjectOfClass(ClassID::RenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        RaiseVexelException("Failed to create render texture.");
    texture->SetDepthCreateFlag(true);
    // The defaults are set before the wrapper is bound, and the binding is made before PostLoad,
    // so PostLoad runs on an object that already has its script side. This body does not call
    // Create, which leaves the script free to set size and format first.
    texture->Reset();
    Scripting::BindManagedWrapper(self, *texture);
    texture->PostLoad(kPostLoadCreatedAtRunTime);
}

ScriptingObjectPtr GetTemporary(int32_t width, int32_t height, int32_t depthBits, int32_t format,
                                int32_t readWrite, int32_t antiAliasing)
{
    // Without a pool the script receives null and no exception.
    RenderTexturePool* pool = GetRenderTexturePool();
    if (pool == nullptr)
        return nullptr;
    // The pool takes a depth code, so the bits are translated here. Size, format, read-write mode
    // and sample count are passed on unchecked.
    return Scripting::GetManagedWrapper(pool->GetTemporary(width, height, DepthCodeOfBits(depthBits), format,
                                                           kTemporaryDepthCreateFlag, readWrite,
                                                           antiAliasing));
}

void ReleaseTemporary(ScriptingObjectPtr temporary)
{
    // A null, destroyed or foreign argument is ignored quietly, as is a missing pool. Whether the
    // texture came from the pool is not tested here.
    RenderTexture* texture = OptionalRenderTextureOf(temporary);
    RenderTexturePool* pool = GetRenderTexturePool();
    if (texture != nullptr && pool != nullptr)
        pool->ReleaseTemporary(texture);
}

// (instance ID, surface) of a live texture, its surfaces made first when it has none;
// (0, null) for a missing one.
template <bool Depth> void GetBuffer(ScriptingObjectPtr self, CameraRenderBuffer* buffer)
{
    *buffer = CameraRenderBuffer{};
    RenderTexture* texture = OptionalRenderTextureOf(self);
    // The caller's buffer has already been reset, so leaving here hands back the empty pair and
    // not what its memory held before.
    if (texture == nullptr)
        return;
    // Asking for a buffer can therefore make the surfaces, after which the description may no
    // longer change; a script should set size and format first. The result of Create is not looked
    // at, so a non-zero instance ID does not by itself prove that a surface exists.
    if (!texture->IsCreated())
        texture->Create();
    buffer->renderTexture = texture->GetInstanceID();
    // Depth is a template argument, so the colour and depth calls share this body and differ only
    // in the surface they pick.
    buffer->surface = Depth ? texture->GetDepthSurface() : texture->GetColorSurface();
}

void GetTexelOffset(ScriptingObjectPtr self, Vector2f* offset)
{
    const GfxDevice* device = GetGfxDevice();
    // The device is asked before the texture is looked up. Where no offset applies, `self` is
    // never resolved, so even a destroyed texture gets (0, 0) without an exception.
    if (device == nullptr || !device->UsesHalfTexelOffset())
    {
        *offset = Vector2f(0.0f, 0.0f);
        return;
    }
    // The shift is half a texel on each axis: a texel size of (0.25, 0.5) gives (0.125, 0.25).
    const Vector2f texel = kRenderTextureOf(self)->GetTexelSize();
    *offset = Vector2f(texel.x * 0.5f, texel.y * 0.5f);
}

void SetActive(ScriptingObjectPtr textureObject)
{
    // Null is a proper argument here and is passed on as no texture. A destroyed or foreign
    // wrapper ends up the same way instead of raising.
    RenderTexture* texture = OptionalRenderTextureOf(textureObject);
    RenderTexture::SetActive(texture, 0, -1, 0);
    // Called after the switch and with the same pointer, so the sRGB write mode is set for the
    // target that has just become active.
    RenderTexture::ApplySRGBWrite(texture);
}

const ScriptingClassCalls kRenderTexture("VexelEngine.RenderTexture");

// Booleans cross as MonoBoolean: getters spell out the return type, since a lambda would otherwise
// return what the member returns, and setters compare with 0. Cube and volume share one dimension
// field, with 4 for a cube, 3 for a volume and 2 otherwise, so the last setter wins. Setting
// either to false writes 2 whatever was there: a volume told that it is not a cubemap stops being
// a volume.
const ScriptingInternalCall kRenderTextureCalls[] = {
    kRenderTexture.Call("Internal_CreateRenderTexture", &CreateRenderTexture),
    kRenderTexture.Call("GetTemporary", &GetTemporary),
    kRenderTexture.Call("ReleaseTemporary", &ReleaseTemporary),
    kRenderTexture.Call("Internal_GetWidth",
                        [](ScriptingObjectPtr self) { return kRenderTextureOf(self)->GetWidth(); }),
    kRenderTexture.Call("Internal_SetWidth", [](ScriptingObjectPtr self, int32_t width)
                        { kRenderTextureOf(self)->SetWidth(width); }),
    kRenderTexture.Call("Internal_GetHeight",
                        [](ScriptingObjectPtr self) { return kRenderTextureOf(self)->GetHeight(); }),
    kRenderTexture.Call("Internal_SetHeight", [](ScriptingObjectPtr self, int32_t height)
                        { kRenderTextureOf(self)->SetHeight(height); }),
    kRenderTexture.Call("get_depth", [](ScriptingObjectPtr self)
                        { return DepthBitsOfCode(kRenderTextureOf(self)->GetDepthFormat()); }),
    kRenderTexture.Call("set_depth", [](ScriptingObjectPtr self, int32_t bits)
                        { kRenderTextureOf(self)->SetDepthFormat(DepthCodeOfBits(bits)); }),
    kRenderTexture.Call("get_format",
                        [](ScriptingObjectPtr self) { return kRenderTextureOf(self)->GetColorFormat(); }),
    kRenderTexture.Call("set_format", [](ScriptingObjectPtr self, int32_t format)
                        { kRenderTextureOf(self)->SetColorFormat(format); }),
    kRenderTexture.Call("get_useMipMap", [](ScriptingObjectPtr self) -> MonoBoolean
                        { return kRenderTextureOf(self)->GetMipMap(); }),
    kRenderTexture.Call("set_useMipMap", [](ScriptingObjectPtr self, MonoBoolean mipMap)
                        { kRenderTextureOf(self)->SetMipMap(mipMap != 0); }),
    kRenderTexture.Call("get_generateMips", [](ScriptingObjectPtr self) -> MonoBoolean
                        { return kRenderTextureOf(self)->GetGenerateMips(); }),
    kRenderTexture.Call("set_generateMips", [](ScriptingObjectPtr self, MonoBoolean generate)
                        { kRenderTextureOf(self)->SetGenerateMips(generate != 0); }),
    kRenderTexture.Call("get_sRGB", [](ScriptingObjectPtr self) -> MonoBoolean
                        { return kRenderTextureOf(self)->GetSRGBReadWrite(); }),
    kRenderTexture.Call("Internal_SetSRGBReadWrite", [](ScriptingObjectPtr self, MonoBoolean sRGB)
                        { kRenderTextureOf(self)->SetSRGBReadWrite(sRGB != 0); }),
    kRenderTexture.Call("get_volumeDepth",
                        [](ScriptingObjectPtr self) { return kRenderTextureOf(self)->GetVolumeDepth(); }),
    kRenderTexture.Call("set_volumeDepth", [](ScriptingObjectPtr self, int32_t depth)
                        { kRenderTextureOf(self)->SetVolumeDepth(depth); }),
    kRenderTexture.Call("get_antiAliasing",
                        [](ScriptingObjectPtr self) { return kRenderTextureOf(self)->GetAntiAliasing(); }),
    kRenderTexture.Call("set_antiAliasing", [](ScriptingObjectPtr self, int32_t samples)
                        { kRenderTextureOf(self)->SetAntiAliasing(samples); }),
    kRenderTexture.Call("get_enableRandomWrite", [](ScriptingObjectPtr self) -> MonoBoolean
                        { return kRenderTextureOf(self)->GetEnableRandomWrite(); }),
    kRenderTexture.Call("set_enableRandomWrite", [](ScriptingObjectPtr self, MonoBoolean enable)
                        { kRenderTextureOf(self)->SetEnableRandomWrite(enable != 0); }),
    kRenderTexture.Call("get_isPowerOfTwo",
                        [](ScriptingObjectPtr self) -> MonoBoolean
                        {
                            // Both sides have to pass, so 256 x 128 answers true and 256 x 96
                            // false. A side of 0 counts as a power of two, and the volume depth is
                            // not considered.
                            const RenderTexture& texture = *kRenderTextureOf(self);
                            return IsPowerOfTwoOrZero(texture.GetWidth()) &&
                                   IsPowerOfTwoOrZero(texture.GetHeight());
                        }),
    // The answer is always computed from the size; `this` is not even looked at.
    kRenderTexture.Call("set_isPowerOfTwo", [](ScriptingObjectPtr, MonoBoolean) {}),
    kRenderTexture.Call("get_isCubemap", [](ScriptingObjectPtr self) -> MonoBoolean
                        { return kRenderTextureOf(self)->GetDimension() == 4; }),
    kRenderTexture.Call("set_isCubemap", [](ScriptingObjectPtr self, MonoBoolean cube)
                        { kRenderTextureOf(self)->SetDimension(cube != 0 ? 4 : 2); }),
    kRenderTexture.Call("get_isVolume", [](ScriptingObjectPtr self) -> MonoBoolean
                        { return kRenderTextureOf(self)->GetDimension() == 3; }),
    kRenderTexture.Call("set_isVolume", [](ScriptingObjectPtr self, MonoBoolean volume)
                        { kRenderTextureOf(self)->SetDimension(volume != 0 ? 3 : 2); }),
    kRenderTexture.Call("INTERNAL_CALL_Create", [](ScriptingObjectPtr self) -> MonoBoolean
                        { return kRenderTextureOf(self)->Create(); }),
    kRenderTexture.Call("INTERNAL_CALL_Release",
                        [](ScriptingObjectPtr self) { kRenderTextureOf(self)->Release(); }),
    kRenderTexture.Call("INTERNAL_CALL_IsCreated", [](ScriptingObjectPtr self) -> MonoBoolean
                        { return kRenderTextureOf(self)->IsCreated(); }),
    kRenderTexture.Call("INTERNAL_CALL_DiscardContents",
                        [](ScriptingObjectPtr self)
                        {
                            // Before the surfaces exist there is nothing to discard, so the call
                            // then does nothing. This form leaves the choice of surfaces to the
                            // engine's own default.
                            RenderTexture& texture = *kRenderTextureOf(self);
                            if (texture.IsCreated())
                                texture.DiscardContents();
                        }),
    kRenderTexture.Call("DiscardContents",
                        [](ScriptingObjectPtr self, MonoBoolean color, MonoBoolean depth)
                        {
                            // The form with a choice: each flag says whether that surface's
                            // contents may be dropped. The check for existing surfaces is repeated
                            // here because this entry does not go through the one above.
                            RenderTexture& texture = *kRenderTextureOf(self);
                            if (texture.IsCreated())
                                RenderTexture::DiscardContents(&texture, color != 0, depth != 0);
                        }),
    kRenderTexture.Call("INTERNAL_CALL_MarkRestoreExpected",
                        [](ScriptingObjectPtr self) { kRenderTextureOf(self)->MarkRestoreExpected(); }),
    kRenderTexture.Call("GetColorBuffer", &GetBuffer<false>),
    kRenderTexture.Call("GetDepthBuffer", &GetBuffer<true>),
    kRenderTexture.Call("SetGlobalShaderProperty",
                        [](ScriptingObjectPtr self, ScriptingStringPtr name)
                        {
                            // The texture is resolved before the name becomes a property ID, so a
                            // bad `self` raises before the name is looked at.
                            RenderTexture& texture = *kRenderTextureOf(self);
                            texture.SetGlobalShaderProperty(ScriptingStringToPropertyID(name));
                        }),
    kRenderTexture.Call("get_active",
                        [] { return Scripting::GetManagedWrapper(RenderTexture::GetActive()); }),
    kRenderTexture.Call("set_active", &SetActive),
    kRenderTexture.Call("get_enabled", []() -> MonoBoolean { return RenderTexture::IsEnabled(); }),
    kRenderTexture.Call("set_enabled",
                        [](MonoBoolean enabled) { RenderTexture::SetEnabled(enabled != 0); }),
    kRenderTexture.Call("Internal_GetTexelOffset", &GetTexelOffset),
    kRenderTexture.Call("SupportsStencil", [](ScriptingObjectPtr texture) -> MonoBoolean
                        { return RenderTexture::SupportsStencil(OptionalRenderTextureOf(texture)); }),
};
} // namespace

// Hands over the whole table at once. It has to happen before a script first uses a render
// texture, because creation itself is one of the calls registered here.
void AddRenderTextureInternalCalls()
{
    AddScriptingInternalCalls(kRenderTextureCalls);
}
