// VexelEngine.TextMesh: a getter and a setter for each of the text mesh's twelve settings.
// Every setter goes through the component's own, which stores and rebuilds the mesh only
// when the value differs from the held one, so a script may set them every frame for free.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/TextMesh.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
// Every call of the table dereferences this lookup's result without a null test, so the lookup has
// to raise for a wrapper with no live text mesh behind it and must not return null.
constexpr auto kTextMeshOf = &ScriptingObjectOfClassOrRaise<TextMesh>;

// Holds the class name that each entry is registered under. It has to stand above the table:
// objects of one source file are initialised in the order of their definitions, and the table's
// initialisers use it.
const ScriptingClassCalls kTextMesh("VexelEngine.TextMesh");

// Unpacks a 32-bit colour into four floats of 0..1, one byte for each channel. For example
// 0x80FF0000 gives 0, 0, 1 and 128 / 255, about 0.502.
ColorRGBAf ToColor(ColorRGBA32 color)
{
    // The mask drops the higher channels that the shift leaves in place. Dividing by 255 and not
    // 256 makes a full byte exactly 1.
    const auto channel = [&](int shift)
    { return static_cast<float>((color.rgba >> shift) & 0xFFu) / 255.0f; };
    // The lowest byte is the first component. This order has to mirror the packing of
    // ToColorRGBA32, or a colour set by a script would come back with its channels swapped.
    return ColorRGBAf{channel(0), channel(8), channel(16), channel(24)};
}

// Each name and parameter list has to match the managed declaration, as the runtime finds the
// function by name and passes the arguments by position. The colour travels by address in both
// directions. It is held as bytes, so a script that sets 0.25 stores 64 and reads back about
// 0.251.
const ScriptingInternalCall kTextMeshCalls[] = {
    kTextMesh.Call("get_text", [](ScriptingObjectPtr self)
                   { return NewScriptingStringFromStd(kTextMeshOf(self)->GetText()); }),
    // Null stores the empty text.
    kTextMesh.Call("set_text", [](ScriptingObjectPtr self, ScriptingStringPtr text)
                   { kTextMeshOf(self)->SetText(ScriptingStringToStd(text)); }),
    kTextMesh.Call("get_font", [](ScriptingObjectPtr self)
                   { return Scripting::GetManagedWrapper(kTextMeshOf(self)->GetFont()); }),
    // Only the wrapper's instance ID is stored: nothing is loaded and the class not tested.
    kTextMesh.Call("set_font",
                   [](ScriptingObjectPtr self, ScriptingObjectPtr font)
                   {
                       // The text mesh is looked up first, so a bad self raises before the font is
                       // considered.
                       TextMesh& textMesh = *kTextMeshOf(self);
                       // Zero is the ID of no object, so a null font clears the setting.
                       int32_t instanceID = 0;
                       // Writes the ID behind the wrapper into instanceID. The template argument
                       // names the expected class for the compiler and makes no test at run time.
                       ScriptingObjectToPPtr<Font>(instanceID, font);
                       textMesh.SetFont(instanceID);
                   }),
    kTextMesh.Call("get_fontSize", [](ScriptingObjectPtr self) { return kTextMeshOf(self)->GetFontSize(); }),
    kTextMesh.Call("set_fontSize",
                   [](ScriptingObjectPtr self, int32_t size) { kTextMeshOf(self)->SetFontSize(size); }),
    kTextMesh.Call("get_fontStyle",
                   [](ScriptingObjectPtr self) { return kTextMeshOf(self)->GetFontStyle(); }),
    kTextMesh.Call("set_fontStyle",
                   [](ScriptingObjectPtr self, int32_t style) { kTextMeshOf(self)->SetFontStyle(style); }),
    kTextMesh.Call("get_offsetZ", [](ScriptingObjectPtr self) { return kTextMeshOf(self)->GetOffsetZ(); }),
    kTextMesh.Call("set_offsetZ",
                   [](ScriptingObjectPtr self, float offset) { kTextMeshOf(self)->SetOffsetZ(offset); }),
    // The 16-bit codes are widened on the way out and truncated on the way in.
    kTextMesh.Call("get_alignment", [](ScriptingObjectPtr self)
                   { return static_cast<int32_t>(kTextMeshOf(self)->GetAlignment()); }),
    kTextMesh.Call("set_alignment", [](ScriptingObjectPtr self, int32_t alignment)
                   { kTextMeshOf(self)->SetAlignment(static_cast<int16_t>(alignment)); }),
    kTextMesh.Call("get_anchor", [](ScriptingObjectPtr self)
                   { return static_cast<int32_t>(kTextMeshOf(self)->GetAnchor()); }),
    kTextMesh.Call("set_anchor", [](ScriptingObjectPtr self, int32_t anchor)
                   { kTextMeshOf(self)->SetAnchor(static_cast<int16_t>(anchor)); }),
    kTextMesh.Call("get_characterSize",
                   [](ScriptingObjectPtr self) { return kTextMeshOf(self)->GetCharacterSize(); }),
    kTextMesh.Call("set_characterSize",
                   [](ScriptingObjectPtr self, float size) { kTextMeshOf(self)->SetCharacterSize(size); }),
    kTextMesh.Call("get_lineSpacing",
                   [](ScriptingObjectPtr self) { return kTextMeshOf(self)->GetLineSpacing(); }),
    kTextMesh.Call("set_lineSpacing", [](ScriptingObjectPtr self, float spacing)
                   { kTextMeshOf(self)->SetLineSpacing(spacing); }),
    kTextMesh.Call("get_tabSize", [](ScriptingObjectPtr self) { return kTextMeshOf(self)->GetTabSize(); }),
    kTextMesh.Call("set_tabSize",
                   [](ScriptingObjectPtr self, float size) { kTextMeshOf(self)->SetTabSize(size); }),
    kTextMesh.Call("get_richText",
                   [](ScriptingObjectPtr self) -> MonoBoolean { return kTextMeshOf(self)->GetRichText(); }),
    kTextMesh.Call("set_richText", [](ScriptingObjectPtr self, MonoBoolean richText)
                   { kTextMeshOf(self)->SetRichText(richText != 0); }),
    kTextMesh.Call("INTERNAL_get_color", [](ScriptingObjectPtr self, ColorRGBAf* value)
                   { *value = ToColor(kTextMeshOf(self)->GetColor()); }),
    // Each channel clamped to 0..1 and rounded to a byte.
    kTextMesh.Call("INTERNAL_set_color", [](ScriptingObjectPtr self, const ColorRGBAf& value)
                   { kTextMeshOf(self)->SetColor(ToColorRGBA32(value)); }),
};
} // namespace

// The one function here visible outside the file. It has to run before a script first uses a text
// mesh, since the managed methods have no body of their own.
void AddTextMeshInternalCalls()
{
    // The table has static storage, so its entries stay valid after this call returns.
    AddScriptingInternalCalls(kTextMeshCalls);
}
