// VexelEngine.Font: the material, the family names, the glyph requests of a text and the
// placement record of one character. A dynamic font renders requested characters into its
// glyph texture (which may be rebuilt); a static font answers from its stored records.

#include <cstdint>

#include <mono/metadata/object.h>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/RichText.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kFontOf = &ScriptingObjectOfClassOrRaise<Font>;

// The managed VexelEngine.CharacterInfo, sequential.
struct ScriptCharacterInfo
{
    int32_t index;
    Rectf uv;
    Rectf vert;
    float width;
    int32_t size;
    int32_t style;
    MonoBoolean flipped;
};

const ScriptingClassCalls kFont("VexelEngine.Font");

const ScriptingInternalCall kFontCalls[] = {
    kFont.Call("get_material",
               [](ScriptingObjectPtr self) {
                   return Scripting::GetManagedWrapperForInstanceID(
                       kFontOf(self)->GetDefaultMaterial().GetInstanceID());
               }),
    kFont.Call("set_material",
               [](ScriptingObjectPtr self, ScriptingObjectPtr material)
               {
                   int32_t instanceID = 0;
                   ScriptingObjectToPPtr<Material>(instanceID, material);
                   kFontOf(self)->SetDefaultMaterial(PPtr<Material>(instanceID));
               }),
    kFont.Call("get_fontNames",
               [](ScriptingObjectPtr self)
               {
                   const FontNameList& names = kFontOf(self)->GetFontNames();
                   ScriptingArrayPtr array =
                       NewScriptingArray(GetScriptingManager().GetCommonClasses().string, names.size());
                   for (size_t i = 0; i < names.size(); ++i)
                       SetScriptingArrayObjectElement(
                           array, i,
                           reinterpret_cast<ScriptingObjectPtr>(NewScriptingStringFromStd(names[i])));
                   return array;
               }),
    // Null stores no names.
    kFont.Call("set_fontNames",
               [](ScriptingObjectPtr self, ScriptingArrayPtr names)
               {
                   const size_t count = names != nullptr ? GetScriptingArrayLength(names) : 0;
                   FontNameList list;
                   list.reserve(count);
                   for (size_t i = 0; i < count; ++i)
                       list.push_back(ScriptingStringToStd(
                           reinterpret_cast<ScriptingStringPtr>(ScriptingArrayGetObjectElement(names, i))));
                   kFontOf(self)->SetFontNames(list);
               }),
    // Null or empty text requests nothing; no rich-text tags apply.
    kFont.Call("RequestCharactersInTexture",
               [](ScriptingObjectPtr self, ScriptingStringPtr characters, int32_t size, int32_t style)
               {
                   Font& font = *kFontOf(self);
                   if (characters == nullptr || mono_string_length(characters) == 0)
                       return;
                   const RichTextTagList noTags;
                   font.RequestCharactersForText(
                       reinterpret_cast<const uint16_t*>(mono_string_chars(characters)),
                       mono_string_length(characters), size, style, noTags);
               }),
    // False, with a zeroed record, when the font holds no record of the character.
    kFont.Call("GetCharacterInfo",
               [](ScriptingObjectPtr self, uint16_t ch, ScriptCharacterInfo* info, int32_t size,
                  int32_t style) -> MonoBoolean
               {
                   Font& font = *kFontOf(self);
                   *info = ScriptCharacterInfo{};
                   if (!font.IsCharacterCached(ch, size, style))
                       return false;
                   bool flipped = false;
                   font.GetCharacterInfo(ch, size, style, info->vert, info->uv, flipped);
                   info->index = static_cast<int32_t>(font.CharacterToIndex(ch));
                   info->width = font.GetCharacterAdvance(ch, size, style);
                   info->size = size;
                   info->style = style;
                   info->flipped = flipped;
                   return true;
               }),
};
} // namespace

void AddFontInternalCalls()
{
    AddScriptingInternalCalls(kFontCalls);
}
