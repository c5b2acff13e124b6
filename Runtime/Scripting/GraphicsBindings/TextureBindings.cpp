// VexelEngine.Texture and VexelEngine.Texture2D: the size every texture kind reports, the
// creation of 2D textures from scripts, and single-pixel access with the upload after it.
// Calls that touch a 2D texture's pixels first require it readable: an unreadable texture
// keeps its pixels only on the device, so the call raises instead of reaching them.

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kTextureOf = &ScriptingObjectOfClassOrRaise<Texture>;
constexpr auto kTexture2DOf = &ScriptingObjectOfClassOrRaise<Texture2D>;

// The 2D texture behind `self` when scripts may reach its pixels; raises otherwise, before
// anything is changed.
Texture2D& ReadableTexture2DOf(ScriptingObjectPtr self)
{
    Texture2D& texture = *kTexture2DOf(self);
    if (!texture.GetIsReadable())
        RaiseVexelException(
            "Texture '%s' is not readable, the texture memory can not be accessed from scripts. "
            "You can make the texture readable in the Texture Import Settings.",
            texture.GetName());
    return texture;
}

// The native texture is made whole before it is bound: a refused size or format leaves no
// object behind and the managed object unbound.
void CreateTexture2D(ScriptingObjectPtr self, int32_t width, int32_t height, int32_t format,
                     MonoBoolean mipmap, MonoBoolean linear, intptr_t nativeTexture)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        RaiseVexelException("Failed to create texture because of invalid parameters.");
    texture->Reset();
    if (!texture->InitTexture(width, height, static_cast<TextureFormat>(format),
                              mipmap != 0 ? kTextureInitMipMaps : 0, 1, static_cast<uint32_t>(nativeTexture)))
    {
        DeleteObject(texture);
        RaiseVexelException("Failed to create texture because of invalid parameters.");
    }
    // Stored colour space 1 is sRGB, 0 linear.
    texture->SetStoredColorSpaceNoApply(linear != 0 ? 0 : 1);
    Scripting::BindManagedWrapper(self, *texture);
    texture->PostLoad(kPostLoadCreatedAtRunTime);
}

const ScriptingClassCalls kTexture("VexelEngine.Texture");
const ScriptingClassCalls kTexture2D("VexelEngine.Texture2D");

const ScriptingInternalCall kTextureCalls[] = {
    kTexture.Call("Internal_GetWidth",
                  [](ScriptingObjectPtr self) { return kTextureOf(self)->GetDataWidth(); }),
    kTexture.Call("Internal_GetHeight",
                  [](ScriptingObjectPtr self) { return kTextureOf(self)->GetDataHeight(); }),
    kTexture2D.Call("Internal_Create", &CreateTexture2D),
    kTexture2D.Call("INTERNAL_CALL_SetPixel",
                    [](ScriptingObjectPtr self, int32_t x, int32_t y, const ColorRGBAf& color)
                    { ReadableTexture2DOf(self).SetPixel(0, x, y, color); }),
    kTexture2D.Call("GetPixel", [](ScriptingObjectPtr self, int32_t x, int32_t y)
                    { return ReadableTexture2DOf(self).GetPixel(0, x, y); }),
    kTexture2D.Call("Apply",
                    [](ScriptingObjectPtr self, MonoBoolean updateMipmaps, MonoBoolean makeNoLongerReadable)
                    { ReadableTexture2DOf(self).Apply(updateMipmaps != 0, makeNoLongerReadable != 0); }),
};
} // namespace

void AddTextureInternalCalls()
{
    AddScriptingInternalCalls(kTextureCalls);
}
