// VexelEngine.Sprite, VexelEngine.SpriteRenderer and VexelEngine.Sprites.DataUtility: sprite
// creation from a texture rectangle, the sprite's rectangles, texture and packing, the
// renderer's sprite and tint, and the texture coordinates, padding and smallest size user
// interface drawing reads. The texture rectangle of a sprite packed tightly into an atlas is
// not a rectangle of its pixels, so reading it raises; so does a packing property of a
// sprite that was never packed.

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kSpriteOf = &ScriptingObjectOfClassOrRaise<Sprite>;
constexpr auto kSpriteRendererOf = &ScriptingObjectOfClassOrRaise<SpriteRenderer>;

// A new sprite over the texture's rectangle; null, with nothing made, for a null texture
// reference. A texture destroyed since gives a sprite without texture. Null, with nothing
// left behind, when the sprite refuses its settings (logged by the sprite).
ScriptingObjectPtr CreateSprite(ScriptingObjectPtr textureWrapper, const Rectf& rect, const Vector2f& pivot,
                                float pixelsToUnits, uint32_t extrude, int32_t meshType,
                                const Vector4f& border)
{
    int32_t textureID = 0;
    ScriptingObjectToPPtr<Texture2D>(textureID, textureWrapper);
    if (textureID == 0)
        return nullptr;
    auto* sprite =
        static_cast<Sprite*>(CreateObjectOfClass(ClassID::Sprite, 0, kMemDefault, kCreateObjectDefault));
    if (sprite == nullptr)
        return nullptr;
    sprite->Reset();
    sprite->PostLoad(kPostLoadCreatedAtRunTime);
    if (!sprite->Initialize(ScriptingObjectToNative<Texture2D>(textureWrapper), rect, pivot, pixelsToUnits,
                            extrude, meshType, border))
    {
        DeleteObject(sprite);
        return nullptr;
    }
    sprite->PostLoad(kPostLoadCreatedAtRunTime);
    return Scripting::GetManagedWrapper(sprite);
}

// The sprite behind `self` when its texture rectangle is a rectangle of the texture: not
// packed, or packed as a rectangle. Raises with the property's name otherwise.
const Sprite& RectanglePackedSpriteOf(ScriptingObjectPtr self, const char* property)
{
    const Sprite& sprite = *kSpriteOf(self);
    if (sprite.IsPacked() && !sprite.GetPackingMode())
        RaiseVexelException("Sprite is not rectangle-packed. %s is invalid.", property);
    return sprite;
}

// The sprite's texture when it still exists and is a 2D texture, loading it if need be.
Texture2D* TextureOf(const Sprite& sprite)
{
    Object* object = InstanceIDToObject(sprite.GetTexturePPtr().GetInstanceID());
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassIDFromFlags(), ClassID::Texture2D))
        return nullptr;
    return static_cast<Texture2D*>(object);
}

const Sprite& PackedSpriteOf(ScriptingObjectPtr self)
{
    const Sprite& sprite = *kSpriteOf(self);
    if (!sprite.IsPacked())
        RaiseVexelException("Sprite is not packed.");
    return sprite;
}

const ScriptingClassCalls kSprite("VexelEngine.Sprite");
const ScriptingClassCalls kSpriteRenderer("VexelEngine.SpriteRenderer");
const ScriptingClassCalls kDataUtility("VexelEngine.Sprites.DataUtility");

const ScriptingInternalCall kSpriteCalls[] = {
    kSprite.Call("INTERNAL_CALL_Create",
                 [](ScriptingObjectPtr texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits,
                    uint32_t extrude, int32_t meshType, const Vector4f& border)
                 { return CreateSprite(texture, rect, pivot, pixelsToUnits, extrude, meshType, border); }),
    kSprite.Call("get_bounds", [](ScriptingObjectPtr self) { return kSpriteOf(self)->GetBounds(); }),
    kSprite.Call("get_rect", [](ScriptingObjectPtr self) { return kSpriteOf(self)->GetRect(); }),
    kSprite.Call("get_texture", [](ScriptingObjectPtr self)
                 { return Scripting::GetManagedWrapper(TextureOf(*kSpriteOf(self))); }),
    kSprite.Call("get_textureRect", [](ScriptingObjectPtr self)
                 { return RectanglePackedSpriteOf(self, "TextureRect").GetTextureRect(); }),
    kSprite.Call(
        "Internal_GetTextureRectOffset", [](ScriptingObjectPtr self, Vector2f* output)
        { *output = RectanglePackedSpriteOf(self, "TextureRectOffset").GetRenderData().textureRectOffset; }),
    kSprite.Call("get_packed",
                 [](ScriptingObjectPtr self) -> MonoBoolean { return kSpriteOf(self)->IsPacked(); }),
    kSprite.Call("get_packingMode", [](ScriptingObjectPtr self)
                 { return static_cast<int32_t>(PackedSpriteOf(self).GetPackingMode()); }),
    kSprite.Call("get_packingRotation", [](ScriptingObjectPtr self)
                 { return static_cast<int32_t>(PackedSpriteOf(self).GetPackingRotation()); }),
    kSprite.Call("get_border", [](ScriptingObjectPtr self) { return kSpriteOf(self)->GetBorder(); }),
};

const ScriptingInternalCall kSpriteRendererCalls[] = {
    kSpriteRenderer.Call("GetSprite_INTERNAL", [](ScriptingObjectPtr self)
                         { return Scripting::GetManagedWrapper(kSpriteRendererOf(self)->ResolveSprite()); }),
    // Only stored: the wrapper's instance ID, 0 for null or a destroyed sprite's wrapper.
    kSpriteRenderer.Call("SetSprite_INTERNAL",
                         [](ScriptingObjectPtr self, ScriptingObjectPtr sprite)
                         {
                             SpriteRenderer& renderer = *kSpriteRendererOf(self);
                             int32_t instanceID = 0;
                             ScriptingObjectToPPtr<Sprite>(instanceID, sprite);
                             renderer.SetSprite(instanceID);
                         }),
    kSpriteRenderer.Call("INTERNAL_get_color", [](ScriptingObjectPtr self, ColorRGBAf* value)
                         { *value = kSpriteRendererOf(self)->GetColor(); }),
    kSpriteRenderer.Call("INTERNAL_set_color", [](ScriptingObjectPtr self, const ColorRGBAf& value)
                         { kSpriteRendererOf(self)->SetColor(value); }),
};

const ScriptingInternalCall kDataUtilityCalls[] = {
    kDataUtility.Call("GetInnerUV",
                      [](ScriptingObjectPtr sprite) { return kSpriteOf(sprite)->GetInnerUV(); }),
    kDataUtility.Call("GetOuterUV",
                      [](ScriptingObjectPtr sprite) { return kSpriteOf(sprite)->GetOuterUV(); }),
    kDataUtility.Call("GetPadding",
                      [](ScriptingObjectPtr sprite) { return kSpriteOf(sprite)->GetPadding(); }),
    kDataUtility.Call("Internal_GetMinSize", [](ScriptingObjectPtr sprite, Vector2f* output)
                      { *output = kSpriteOf(sprite)->GetMinSize(); }),
};
} // namespace

void AddSpriteInternalCalls()
{
    AddScriptingInternalCalls(kSpriteCalls);
    AddScriptingInternalCalls(kSpriteRendererCalls);
    AddScriptingInternalCalls(kDataUtilityCalls);
}
