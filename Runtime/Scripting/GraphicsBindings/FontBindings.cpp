// VexelEngine.Font: creation from scripts, the material, the family names, the character
// records, the glyph requests of a text and the placement record of one character. A dynamic font renders
// requested characters into its glyph texture (which may be rebuilt); a static font answers from its stored
// records.

#include <cstdint>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/RichText.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
// The methods below dereference the result without a check, so they depend on it raising rather
// than returning null for a bad self.
constexpr auto kFontOf = &ScriptingObjectOfClassOrRaise<Font>;

// The managed VexelEngine.CharacterInfo, sequential.
struct ScriptCharacterInfo
{
    // The character code. The native record holds it unsigned, and the casts in both directions
    // keep its bits.
    int32_t index;
    Rectf uv;
    Rectf vert;
    float width;
    int32_t size;
    int32_t style;
    // One byte, so the fields end at 4 + 16 + 16 + 4 + 4 + 4 + 1 = 49, and alignment to 4 pads the
    // record to 52.
    MonoBoolean flipped;
};
// Only the total size is checked here. Swapping two fields of equal size, such as uv and vert,
// would still compile, so the order must be kept in step with the managed type by hand.
static_assert(sizeof(ScriptCharacterInfo) == 52, "the script record is converted field by field");

// Copies the records one by one into a new managed array of the same length and order. Without the
// managed class the result is null; an empty list instead asks for an array of length 0.
ScriptingArrayPtr CharacterInfosToArray(const CharacterInfoList& records)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("VexelEngine", "CharacterInfo");
    if (klass == nullptr)
        return nullptr;
    ScriptingArrayPtr array = NewScriptingArray(klass, records.size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        const CharacterInfo& record = records[i];
        // CharacterInfo is a value type stored inline in the array, so writing through this
        // reference fills the element itself.
        ScriptCharacterInfo& info = *ScriptingArrayElementAddress<ScriptCharacterInfo>(array, i);
        info.index = static_cast<int32_t>(record.index);
        info.uv = record.uv;
        info.vert = record.vert;
        info.width = record.width;
        info.size = record.size;
        info.style = record.style;
        info.flipped = record.flipped;
    }
    return array;
}

// Null gives no records; the fields the script type lacks start at 0.
void SetCharacterInfos(ScriptingObjectPtr self, ScriptingArrayPtr infos)
{
    // Resolved first, so a bad self raises before the array is read.
    Font& font = *kFontOf(self);
    const size_t count = infos != nullptr ? GetScriptingArrayLength(infos) : 0;
    CharacterInfoList records;
    records.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        const ScriptCharacterInfo& info = *ScriptingArrayElementAddress<ScriptCharacterInfo>(infos, i);
        CharacterInfo& record = records[i];
        record.index = static_cast<uint32_t>(info.index);
        record.uv = info.uv;
        record.vert = info.vert;
        record.width = info.width;
        record.size = info.size;
        record.style = info.style;
        // A managed boolean arrives as a byte; the comparison turns any nonzero value into true.
        record.flipped = info.flipped != 0;
    }
    // Also reached with an empty list, which is how a null array gets to the font.
    font.SetCharacterRects(records);
}

// Creates the native font behind a managed object that is being constructed. The wrapper is bound
// last, after the font has been reset, named and post-loaded; if creation fails, self stays
// unbound.
void CreateFontForScript(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    auto* font = static_cast<Font*>(CreateObjectOfClass(ClassID::Font, 0, kMemFont, kCreateObjectDefault));
    if (font == nullptr)
        return;
    font->Reset();
    // The temporary string lives until the end of this statement, so its c_str() pointer is valid
    // only during SetName.
    font->SetName(name != nullptr ? ScriptingStringToStd(name).c_str() : "");
    font->PostLoad(0);
    Scripting::BindManagedWrapper(self, *font);
}

const ScriptingClassCalls kFont("VexelEngine.Font");

const ScriptingInternalCall kFontCalls[] = {
    kFont.Call("Internal_CreateFont", &CreateFontForScript),
    kFont.Call("HasCharacter",
               [](ScriptingObjectPtr self, uint16_t ch) -> MonoBoolean
               { return kFontOf(self)->HasCharacter(ch); }),
    kFont.Call("get_dynamic",
               [](ScriptingObjectPtr self) -> MonoBoolean { return kFontOf(self)->IsDynamic(); }),
    kFont.Call("get_characterInfo", [](ScriptingObjectPtr self)
               { return CharacterInfosToArray(kFontOf(self)->GetCharacterRects()); }),
    kFont.Call("set_characterInfo", &SetCharacterInfos),
    kFont.Call("get_material",
               [](ScriptingObjectPtr self) {
                   // Goes from the stored reference's instance ID to the wrapper, without handling
                   // a Material pointer here.
                   return Scripting::GetManagedWrapperForInstanceID(
                       kFontOf(self)->GetDefaultMaterial().GetInstanceID());
               }),
    kFont.Call("set_material",
               [](ScriptingObjectPtr self, ScriptingObjectPtr material)
               {
                   // Starts at 0, the ID of no object. The font is given a reference built from
                   // the ID, not a pointer to the material.
                   int32_t instanceID = 0;
                   ScriptingObjectToPPtr<Material>(instanceID, material);
                   kFontOf(self)->SetDefaultMaterial(PPtr<Material>(instanceID));
               }),
    kFont.Call("get_fontNames", [](ScriptingObjectPtr self)
               { return NewScriptingStringArray(kFontOf(self)->GetFontNames()); }),
    // Null stores no names.
    kFont.Call("set_fontNames",
               [](ScriptingObjectPtr self, ScriptingArrayPtr names)
               {
                   const size_t count = names != nullptr ? GetScriptingArrayLength(names) : 0;
                   FontNameList list;
                   list.reserve(count);
                   // Names are appended in array order with duplicates kept, so three elements
                   // give a list of three.
                   for (size_t i = 0; i < count; ++i)
                       list.push_back(ScriptingStringToStd(
                           reinterpret_cast<ScriptingStringPtr>(ScriptingArrayGetObjectElement(names, i))));
                   kFontOf(self)->SetFontNames(list);
               }),
    // Null or empty text requests nothing; no rich-text tags apply.
    kFont.Call("RequestCharactersInTexture",
               [](ScriptingObjectPtr self, ScriptingStringPtr characters, int32_t size, int32_t style)
               {
                   // The font is resolved before the text is tested, so a bad self raises even
                   // when the text is empty.
                   Font& font = *kFontOf(self);
                   if (characters == nullptr || ScriptingStringLength(characters) == 0)
                       return;
                   const RichTextTagList noTags;
                   // The length counts UTF-16 units, so a character outside the basic plane counts
                   // as two. One size and one style apply to the whole text.
                   font.RequestCharactersForText(ScriptingStringChars(characters),
                                                 ScriptingStringLength(characters), size, style, noTags);
               }),
    // False, with a zeroed record, when the font holds no record of the character.
    kFont.Call("GetCharacterInfo",
               [](ScriptingObjectPtr self, uint16_t ch, ScriptCharacterInfo* info, int32_t size,
                  int32_t style) -> MonoBoolean
               {
                   // Comes before the record is cleared, so a raise leaves the caller's record
                   // untouched.
                   Font& font = *kFontOf(self);
                   *info = ScriptCharacterInfo{};
                   // Character, size and style all take part in the lookup. This call requests no
                   // glyph itself; for a dynamic font that is the work of
                   // RequestCharactersInTexture, called beforehand with the same size and style.
                   if (!font.IsCharacterCached(ch, size, style))
                       return false;
                   // A separate bool is needed because the record's field is a MonoBoolean, not a
                   // bool.
                   bool flipped = false;
                   // The position rectangle goes before the texture rectangle, the reverse of
                   // their order in the record. Both are Rectf, so swapping them would compile
                   // without complaint.
                   font.GetCharacterInfo(ch, size, style, info->vert, info->uv, flipped);
                   info->index = static_cast<int32_t>(font.CharacterToIndex(ch));
                   // The width reported is the character's advance, not the width of the vert
                   // rectangle.
                   info->width = font.GetCharacterAdvance(ch, size, style);
                   // Size and style repeat what the script asked for; they are not read back from
                   // the font.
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
