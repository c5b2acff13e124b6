// VexelEngine.GUIElement, GUITexture and GUIText: the screen rectangle and hit test of an
// element, and the stored settings of the texture and text elements. Setters only store;
// the next draw of the element picks the change up.

#include <cstdint>

#include "Runtime/Core/GUI/GUIStyle.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/GUIText.h"
#include "Runtime/Graphics/Fonts/GUITexture.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/StyleRecords.h"

namespace
{
// Lets scripts query and configure the older GUI elements that live as native objects, without
// going through the immediate-mode GUI state. A managed handle is resolved to its native element
// first, raising when that fails, and the call then forwards to the element's own getter or
// setter. Object arguments such as textures, fonts and cameras are resolved with the lenient
// lookup instead, so null is accepted there. Most calls just move a value across, but reading a
// text's material can create a copy and store it in the text, and reading a border builds a new
// managed object.
constexpr auto kElementOf = &ScriptingObjectToNativeOrRaise<GUIElement>;
// These resolvers are compile-time constants because ScriptingGetter and ScriptingSetter take them
// as template arguments, as the text table does with kTextOf.
constexpr auto kTextureOf = &ScriptingObjectToNativeOrRaise<GUITexture>;
constexpr auto kTextOf = &ScriptingObjectToNativeOrRaise<GUIText>;

// Keeps null as null, so an unset texture or font reaches the script as a null reference and no
// wrapper is requested for it.
ScriptingObjectPtr WrapperOf(Object* object)
{
    return object != nullptr ? Scripting::GetManagedWrapper(object) : nullptr;
}

// The camera's pixel rectangle from its origin, or the whole screen without a camera.
Rectf CameraRectOf(ScriptingObjectPtr camera)
{
    // The lenient lookup gives null for a missing camera, which selects the screen below and does
    // not raise.
    if (Camera* c = ScriptingObjectToNative<Camera>(camera))
        return c->GetScreenViewportRect(true);
    const ScreenManager* screen = GetScreenManager();
    if (screen == nullptr)
        return Rectf{0, 0, 0, 0};
    // The rectangle starts at 0, 0 in pixels: a 1920 by 1080 screen gives 0, 0, 1920, 1080. With
    // no screen manager the size is zero.
    return Rectf{0, 0, static_cast<float>(screen->GetWidth()), static_cast<float>(screen->GetHeight())};
}

const ScriptingClassCalls kGUIElement("VexelEngine.GUIElement");

// Both calls measure against the same rectangle from CameraRectOf, so a hit test agrees with the
// screen rectangle when both are given the same camera.
const ScriptingInternalCall kGUIElementCalls[] = {
    kGUIElement.Call(
        "INTERNAL_CALL_HitTest",
        [](ScriptingObjectPtr self, const Vector3f* screenPosition, ScriptingObjectPtr camera) -> MonoBoolean
        {
            GUIElement& element = *kElementOf(self);
            // The test is two-dimensional: x and y are used and the z of the script's position is
            // ignored.
            return element.HitTest(Vector2f(screenPosition->x, screenPosition->y), CameraRectOf(camera));
        }),
    kGUIElement.Call("INTERNAL_CALL_GetScreenRect",
                     [](ScriptingObjectPtr self, ScriptingObjectPtr camera, Rectf* value)
                     {
                         GUIElement& element = *kElementOf(self);
                         *value = element.GetScreenRect(CameraRectOf(camera));
                     }),
};

const ScriptingClassCalls kGUITexture("VexelEngine.GUITexture");

const ScriptingInternalCall kGUITextureCalls[] = {
    kGUITexture.Call("INTERNAL_get_color", [](ScriptingObjectPtr self, ColorRGBAf* value)
                     { *value = kTextureOf(self)->GetColor(); }),
    kGUITexture.Call("INTERNAL_set_color", [](ScriptingObjectPtr self, const ColorRGBAf* value)
                     { kTextureOf(self)->SetColor(*value); }),
    kGUITexture.Call("get_texture",
                     [](ScriptingObjectPtr self) { return WrapperOf(kTextureOf(self)->GetTexture()); }),
    kGUITexture.Call("set_texture",
                     [](ScriptingObjectPtr self, ScriptingObjectPtr texture)
                     {
                         GUITexture& element = *kTextureOf(self);
                         // A null texture is passed on as null, which leaves the element with no
                         // texture set.
                         element.SetTexture(ScriptingObjectToNative<Texture>(texture));
                     }),
    kGUITexture.Call("INTERNAL_get_pixelInset", [](ScriptingObjectPtr self, Rectf* value)
                     { *value = kTextureOf(self)->GetPixelInset(); }),
    kGUITexture.Call("INTERNAL_set_pixelInset", [](ScriptingObjectPtr self, const Rectf* value)
                     { kTextureOf(self)->SetPixelInset(*value); }),
    // A new offset owning a copy of the four borders.
    kGUITexture.Call("get_border",
                     [](ScriptingObjectPtr self) -> ScriptingObjectPtr
                     {
                         GUITexture& element = *kTextureOf(self);
                         ScriptingClassPtr klass = GetMonoManager().FindClass("VexelEngine", "RectOffset");
                         // The class is looked up by name, so a missing managed type ends in a
                         // null border before anything is created.
                         if (klass == nullptr)
                             return nullptr;
                         ScriptingObjectPtr offset = NewScriptingObject(klass);
                         // The new managed object needs its native record before the next line
                         // dereferences the record field; swapping the two would read a field that
                         // has not been filled.
                         MakeNativeRecord<RectOffset>(offset);
                         RectOffset& record = *NativeRecordField<RectOffset>(offset);
                         record.left = element.GetLeftBorder();
                         record.right = element.GetRightBorder();
                         record.top = element.GetTopBorder();
                         record.bottom = element.GetBottomBorder();
                         // The script receives a detached offset: changing its left value does not
                         // move the texture's border until the script assigns the offset back
                         // through set_border.
                         return offset;
                     }),
    kGUITexture.Call("set_border",
                     [](ScriptingObjectPtr self, ScriptingObjectPtr offset)
                     {
                         GUITexture& element = *kTextureOf(self);
                         const RectOffset& record = GetStyleRecord<RectOffset>(offset);
                         // SetBorders takes left, right, top, bottom in that order. All four are
                         // plain numbers, so a swapped pair would compile without complaint.
                         element.SetBorders(record.left, record.right, record.top, record.bottom);
                     }),
};

// Picks one byte out of a packed color. With 0x80FF4020, shift 0 gives 0x20 for red, 8 gives 0x40
// for green, 16 gives 0xFF for blue and 24 gives 0x80 for alpha.
uint8_t ChannelByte(uint32_t rgba, int shift)
{
    return static_cast<uint8_t>((rgba >> shift) & 0xffu);
}

// The text's own copy of its material (its own, else its font's, else the default font's, else
// the built-in "Font.mat"), which the text holds from then on: a script's changes reach no
// other text. The copy is made once; later reads find the text's own.
ScriptingObjectPtr GetOwnTextMaterial(ScriptingObjectPtr self)
{
    // This getter can change the text: the first read may replace the material it uses, so a
    // script that merely looks at the material can still cause a copy.
    GUIText& text = *kTextOf(self);
    Material* material = text.GetMaterial();
    if (material == nullptr && HasBuiltinResourceTables())
        material =
            static_cast<Material*>(GetBuiltinResourceTable().GetResource(ClassID::Material, "Font.mat"));
    // Nothing to copy (the text logged its missing default font): not some other material.
    if (material == nullptr)
        return nullptr;
    // The instancing warning names renderer.material: a GUI text has no renderer to name.
    Material* own = Material::GetInstantiatedMaterial(material, &text, true);
    // A different result means a copy was just made, and storing it is what makes the next read
    // find it. On that next read the lookup returns the text's own material, both pointers are
    // equal and nothing is stored again.
    if (own != nullptr && own != material)
        text.SetMaterial(own);
    return WrapperOf(own);
}

const ScriptingClassCalls kGUIText("VexelEngine.GUIText");

// Alignment and anchor are 32-bit in managed code and 16-bit in the element, so their setters
// narrow the value: 65537 would be stored as 1. The entries built with ScriptingGetter and
// ScriptingSetter need no such conversion written out. The lambdas capture nothing, since a table
// entry has no place to keep state.
const ScriptingInternalCall kGUITextCalls[] = {
    kGUIText.Call("get_text", [](ScriptingObjectPtr self)
                  { return NewScriptingStringFromStd(kTextOf(self)->GetText()); }),
    // Null stores the empty text.
    kGUIText.Call("set_text",
                  [](ScriptingObjectPtr self, ScriptingStringPtr text)
                  {
                      GUIText& element = *kTextOf(self);
                      element.SetText(text != nullptr ? ScriptingStringToStd(text) : core::string());
                  }),
    kGUIText.Call("get_material", &GetOwnTextMaterial),
    kGUIText.Call("set_material",
                  [](ScriptingObjectPtr self, ScriptingObjectPtr material)
                  {
                      GUIText& element = *kTextOf(self);
                      // Stores the material as given, with no copy made here; copying is left to
                      // GetOwnTextMaterial when a script reads it back.
                      element.SetMaterial(ScriptingObjectToNative<Material>(material));
                  }),
    kGUIText.Call("Internal_GetPixelOffset",
                  [](ScriptingObjectPtr self, Vector2f* value) { *value = kTextOf(self)->GetPixelOffset(); }),
    kGUIText.Call("INTERNAL_CALL_Internal_SetPixelOffset", [](ScriptingObjectPtr self, const Vector2f* value)
                  { kTextOf(self)->SetPixelOffset(*value); }),
    // The own font, else the default "Arial.ttf".
    kGUIText.Call("get_font", [](ScriptingObjectPtr self) { return WrapperOf(kTextOf(self)->GetFont()); }),
    kGUIText.Call("set_font",
                  [](ScriptingObjectPtr self, ScriptingObjectPtr font)
                  {
                      GUIText& element = *kTextOf(self);
                      // A null font is passed on as null, after which get_font falls back to the
                      // default font.
                      element.SetFont(ScriptingObjectToNative<Font>(font));
                  }),
    kGUIText.Call("get_alignment",
                  [](ScriptingObjectPtr self) -> int32_t { return kTextOf(self)->GetAlignment(); }),
    kGUIText.Call("set_alignment", [](ScriptingObjectPtr self, int32_t value)
                  { kTextOf(self)->SetAlignment(static_cast<int16_t>(value)); }),
    kGUIText.Call("get_anchor",
                  [](ScriptingObjectPtr self) -> int32_t { return kTextOf(self)->GetAnchor(); }),
    kGUIText.Call("set_anchor", [](ScriptingObjectPtr self, int32_t value)
                  { kTextOf(self)->SetAnchor(static_cast<int16_t>(value)); }),
    kGUIText.Call("get_lineSpacing", ScriptingGetter<kTextOf, &GUIText::GetLineSpacing>),
    kGUIText.Call("set_lineSpacing", ScriptingSetter<kTextOf, &GUIText::SetLineSpacing>),
    kGUIText.Call("get_tabSize", ScriptingGetter<kTextOf, &GUIText::GetTabSize>),
    kGUIText.Call("set_tabSize", ScriptingSetter<kTextOf, &GUIText::SetTabSize>),
    kGUIText.Call("get_fontSize", ScriptingGetter<kTextOf, &GUIText::GetFontSize>),
    kGUIText.Call("set_fontSize", ScriptingSetter<kTextOf, &GUIText::SetFontSize>),
    kGUIText.Call("get_fontStyle", ScriptingGetter<kTextOf, &GUIText::GetFontStyle>),
    kGUIText.Call("set_fontStyle", ScriptingSetter<kTextOf, &GUIText::SetFontStyle>),
    kGUIText.Call("get_richText", ScriptingGetter<kTextOf, &GUIText::GetRichText>),
    kGUIText.Call("set_richText", ScriptingSetter<kTextOf, &GUIText::SetRichText>),
    kGUIText.Call("INTERNAL_get_color",
                  [](ScriptingObjectPtr self, ColorRGBAf* value)
                  {
                      // Colors are stored with 8 bits a channel, so a round trip is not exact:
                      // 0.25 is stored as 64 and reads back as 64 / 255, about 0.251. Values above
                      // 1 come back as 1.
                      const uint32_t rgba = kTextOf(self)->GetColor().rgba;
                      *value = ColorRGBAf{ChannelByte(rgba, 0) / 255.0f, ChannelByte(rgba, 8) / 255.0f,
                                          ChannelByte(rgba, 16) / 255.0f, ChannelByte(rgba, 24) / 255.0f};
                  }),
    // Each channel clamped to 0..1, times 255, rounded.
    kGUIText.Call("INTERNAL_set_color", [](ScriptingObjectPtr self, const ColorRGBAf* value)
                  { kTextOf(self)->SetColor(ToColorRGBA32(*value)); }),
};
} // namespace

// One call registers all three classes; a new table in this file has to be added here too, or its
// methods stay unbound.
void AddGUIElementInternalCalls()
{
    AddScriptingInternalCalls(kGUIElementCalls);
    AddScriptingInternalCalls(kGUITextureCalls);
    AddScriptingInternalCalls(kGUITextCalls);
}
