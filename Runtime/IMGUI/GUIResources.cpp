/*
 * Creates GUI resources on demand and finds them again through instance IDs held in one static set
 * of slots. Since a slot holds an ID and not a pointer, an object destroyed elsewhere stops
 * resolving, and the next request makes or looks up a new one instead of using a dangling pointer.
 * The three material getters share one helper, which also makes the clip texture, so a caller that
 * has just created a material need not initialize clipping itself. Font requests fall through from
 * the style to the chosen default and then to the built-in font.
 */
#include "Runtime/IMGUI/GUIResources.h"

#include <cmath>

#include "Runtime/Core/GUI/GUIStyle.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/GUITexture.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
constexpr uint32_t kHiddenAndDontSave = 13;
constexpr int32_t kClipTextureSize = 16;
constexpr int32_t kTexGenClipMatrix = 3;
constexpr int32_t kSkinSlots = 3;

// Main thread; every slot holds an instance ID, resolved at each use.
struct GUIResourceSlots
{
    int32_t clipTexture = 0;
    int32_t blitMaterial = 0;
    int32_t blendMaterial = 0;
    int32_t textMaterial = 0;
    int32_t defaultFont = 0;
    int32_t fallbackFont = 0;
    int32_t skins[kSkinSlots] = {};
};
GUIResourceSlots s_Slots;

// The class test comes before the static_cast, so an ID that now names an object of another class
// gives null just as a missing object does. Callers take null as "make it or look it up again".
template <class T> T* Resolve(int32_t instanceID, int32_t classID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), classID) ? static_cast<T*>(object)
                                                                                    : nullptr;
}

// Writes a single byte, so it fits only a one-byte format such as the Alpha8 used below. At 16 x
// 16, columns and rows 1 to 14 become 255, while 0 and 15 become 0.
void ClipPixel(Texture2D&, uint8_t* pixel, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const bool inside = x != 0 && x != width - 1 && y != 0 && y != height - 1;
    *pixel = inside ? 255 : 0;
}

// The slot is taken by reference so that the new material's ID lands in the caller's own field and
// the next call returns early.
Material* GUIMaterial(int32_t& slot, const char* shaderName)
{
    if (Material* material = Resolve<Material>(slot, ClassID::Material))
        return material;
    // Leaving before the slot is touched lets a later call try again once the tables exist.
    if (!HasBuiltinResourceTables())
        return nullptr;
    auto* shader = static_cast<Shader*>(GetBuiltinResourceTable().GetResource(ClassID::Shader, shaderName));
    Material* material = Material::CreateMaterial(shader, kHiddenAndDontSave);
    slot = material->GetInstanceID();
    InitializeGUIClipTexture();
    return material;
}
} // namespace

// The callback receives the address of its pixel and must write no more than the format's bytes
// per pixel. Rows are tightly packed, with no padding between them.
Texture2D* CreateTextureWithFunction(int32_t width, int32_t height, int32_t format,
                                     TexturePixelFunction function, int32_t applyMode)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    texture->SetHideFlags(kHiddenAndDontSave);
    // Any non-zero apply mode allocates mip levels, but only mode 1 goes on to fill them from the
    // image below.
    const int32_t flags = applyMode == 0 ? 0 : kTextureInitMipMaps;
    // A failed initialization still returns the texture object, without pixels, so a non-null
    // result doesn't prove that the callback ran.
    if (!texture->InitTexture(width, height, format, flags, 1))
        return texture;
    const int32_t pixelBytes = GetBytesPerPixel(format);
    uint8_t* row = texture->GetRawImageData();
    // The casts to size_t keep the offset products out of 32-bit arithmetic, which a large texture
    // could overflow.
    for (int32_t y = 0; y < height; ++y, row += static_cast<size_t>(width) * pixelBytes)
        for (int32_t x = 0; x < width; ++x)
            function(*texture, row + static_cast<size_t>(x) * pixelBytes, x, y, width, height);
    if (applyMode == 1)
        texture->UpdateImageData();
    else
        texture->UpdateImageDataDontTouchMipmap();
    return texture;
}

void InitializeGUIClipTexture()
{
    if (GetGUIClipTexture() != nullptr)
        return;
    Texture2D* texture =
        CreateTextureWithFunction(kClipTextureSize, kClipTextureSize, kTexFormatAlpha8, &ClipPixel, 0);
    // Nearest filtering keeps the step between 255 and 0 hard, and clamping makes coordinates
    // outside 0 to 1 read the transparent ring, so everything beyond the clip rectangle is masked
    // too.
    texture->SetFilterMode(kTexFilterNearest);
    texture->SetWrapMode(kTexWrapClamp);
    s_Slots.clipTexture = texture->GetInstanceID();
    ShaderKit::PropertySheet* global = ShaderKit::GetGlobalPropertySheet();
    if (global == nullptr)
        return;
    const FastPropertyName name = InternPropertyName("_GUIClipTexture");
    global->SetTextureWithScale(name, texture);
    if (TexEnv* environment = global->GetTexEnv(name))
    {
        // Naming the matrix ties the texture to the value SetGUIClipRect writes, so moving the
        // clip region changes one matrix and never the texture.
        environment->SetMatrixName(InternPropertyName("_GUIClipTextureMatrix"));
        environment->SetTexGenMode(kTexGenClipMatrix);
    }
}

Texture2D* GetGUIClipTexture()
{
    return Resolve<Texture2D>(s_Slots.clipTexture, ClassID::Texture2D);
}

Material* GetGUIBlitMaterial()
{
    return GUIMaterial(s_Slots.blitMaterial, "Internal-GUITextureBlit.shader");
}

Material* GetGUIBlendMaterial()
{
    return GUIMaterial(s_Slots.blendMaterial, "Internal-GUITextureClip.shader");
}

Material* GetGUITextMaterial()
{
    return GUIMaterial(s_Slots.textMaterial, "Internal-GUITextureClipText.shader");
}

// Only the ID is kept. If the font is destroyed later, GetStyleFont passes over it without this
// being called again.
void SetDefaultFont(const Font* font)
{
    if (font != nullptr)
    {
        s_Slots.defaultFont = font->GetInstanceID();
        return;
    }
    s_Slots.defaultFont = HasBuiltinResourceTables()
                              ? GetBuiltinResourceTable().GetResourceInstanceID(ClassID::Font, "Arial.ttf")
                              : 0;
}

Font* GetStyleFont(const GUIStyle& style)
{
    if (Font* own = Resolve<Font>(style.font, ClassID::Font))
        return own;
    if (Font* chosen = Resolve<Font>(s_Slots.defaultFont, ClassID::Font))
        return chosen;
    return LoadDefaultFont();
}

Font* LoadDefaultFont()
{
    if (Font* cached = Resolve<Font>(s_Slots.fallbackFont, ClassID::Font))
        return cached;
    auto* found = HasBuiltinResourceTables()
                      ? static_cast<Font*>(GetBuiltinResourceTable().GetResource(ClassID::Font, "Arial.ttf"))
                      : nullptr;
    // Storing 0 on failure means nothing is cached, so each further call searches and logs again
    // until the font is found.
    s_Slots.fallbackFont = found != nullptr ? found->GetInstanceID() : 0;
    if (found == nullptr)
        ErrorString("Couldn't load default font or font material!");
    return found;
}

Object* GetBuiltinSkin(int32_t index)
{
    // Slot 0 is refreshed before the index is checked, whichever index was asked for. The lookup
    // asks for a MonoBehaviour while the test accepts anything derived from Behaviour.
    if (Resolve<Object>(s_Slots.skins[0], ClassID::Behaviour) == nullptr && HasBuiltinResourceTables())
        s_Slots.skins[0] = GetBuiltinResourceTable().GetResourceInstanceID(ClassID::MonoBehaviour,
                                                                           "GameSkin/GameSkin.guiskin");
    if (index < 0 || index >= kSkinSlots)
        return nullptr;
    return Resolve<Object>(s_Slots.skins[index], ClassID::Behaviour);
}

Object* GetDefaultSkin()
{
    return GetBuiltinSkin(0);
}

void DrawStyleTexture(const Rectf& rect, Texture* texture, float leftBorder, float rightBorder,
                      float topBorder, float bottomBorder, const ColorRGBAf& color)
{
    Material* material = GetGUIBlendMaterial();
    if (material == nullptr)
        return;
    // The casts cut toward zero, so a border of 2.9 becomes 2.
    DrawGUITexture(rect, texture, static_cast<int32_t>(leftBorder), static_cast<int32_t>(rightBorder),
                   static_cast<int32_t>(topBorder), static_cast<int32_t>(bottomBorder), ToColorRGBA32(color),
                   material);
}

// Only the IDs are cleared. The next use creates fresh materials and a fresh clip texture, which
// then takes the old one's place in the global sheet.
void ForgetGUIResources()
{
    s_Slots = GUIResourceSlots{};
}
