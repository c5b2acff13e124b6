// VexelEngine.GUIStyle: the managed style owns a native style through the pointer in its
// first field; its states and offsets are views into that record. Fields, fonts, the default
// font and the measuring the style drawing answers.

#include <cstdarg>
#include <cstddef>
#include <cstring>

#include "Runtime/Core/GUI/GUIStyle.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Utilities/UTF16String.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/VexelLiveness.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/ScriptGUIContent.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/StyleRecords.h"

namespace
{
// The number of entries in StateAt's table. The range check uses this count and not the array's
// size, so the two must change together.
constexpr int32_t kStyleStateCount = 8;
// The number of entries in OffsetAt's table, tied to it in the same way.
constexpr int32_t kRectOffsetCount = 4;

// The call table at the end of the file is built through this object. Namespace-scope objects of
// one file are initialised in the order they are written, so this one stays above the table.
const ScriptingClassCalls kGUIStyle("VexelEngine.GUIStyle");

// The format attribute has the compiler check the arguments against the format string, and
// noreturn lets the range checks below go on without a return of their own.
[[noreturn]] void RaiseArgumentOutOfRange(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseArgumentOutOfRange(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseSystemExceptionV("ArgumentOutOfRangeException", format, args);
}

// Raises the "GetRef" exception for a null object and for one whose record pointer is null, so the
// bodies that start with it need no check of their own.
GUIStyle& GetRef(ScriptingObjectPtr self)
{
    return GetStyleRecord<GUIStyle>(self);
}

// The native style passed straight to the drawing and measuring calls.
const GUIStyle& StyleArgument(const GUIStyle* style)
{
    // The pointer is the record itself and not a managed object, so GetRef's field lookup does not
    // apply; the check has to come before the dereference.
    return *RequireNonNull(style);
}

// Maps the managed index to a member: 0 to 3 are normal, hover, active and focused, 4 to 7 the
// "on" states in the same order. Index 5 gives onHover; -1 and 8 raise. The result points into the
// style and lives no longer than it does.
GUIStyleState* StateAt(GUIStyle& style, int32_t index)
{
    // Comes before the lookup, since the table has no bounds check and an index of 8 would read
    // past its end.
    if (index < 0 || index >= kStyleStateCount)
        RaiseArgumentOutOfRange("Style state index %d is outside 0 to %d", index, kStyleStateCount - 1);
    // The order is the meaning of the index for managed callers: moving an entry would silently
    // hand them another state.
    GUIStyleState* states[] = {&style.normal,   &style.hover,   &style.active,   &style.focused,
                               &style.onNormal, &style.onHover, &style.onActive, &style.onFocused};
    return states[index];
}

// Index 0 is the border, 1 the margin, 2 the padding and 3 the overflow. As with StateAt, the
// result is a pointer into the style's own record.
RectOffset* OffsetAt(GUIStyle& style, int32_t index)
{
    if (index < 0 || index >= kRectOffsetCount)
        RaiseArgumentOutOfRange("Rectangle offset index %d is outside 0 to %d", index, kRectOffsetCount - 1);
    RectOffset* offsets[] = {&style.border, &style.margin, &style.padding, &style.overflow};
    return offsets[index];
}

// Gives self a record of its own, filled from the other style's. The pointer field is overwritten
// without a look at its old value, so self must not own a record yet.
void InitCopy(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    // Both objects are checked before the allocation; raised after it, the exception would leave a
    // record that nothing points to.
    RequireNonNull(self);
    const GUIStyle& source = GetRef(other);
    GUIStyle* copy = VEXEL_NEW(GUIStyle, kMemNewDelete);
    // The copy is filled before its pointer is stored, so the managed object does not point at a
    // half-made record.
    copy->CopyConstruct(source);
    NativeRecordField<GUIStyle>(self) = copy;
}

void RegisterObjectForAssetGarbageCollection(ScriptingObjectPtr self)
{
    // The tag is set on the class taken from the object, not on the object itself.
    vexel_class_set_report_tagged(ScriptingClassFromObject(RequireNonNull(self)));
}

ScriptingStringPtr GetName(ScriptingObjectPtr self)
{
    // The style holds the name as a native string, so each read goes through a conversion; a
    // script that needs it often does better to keep the result.
    return NewScriptingStringFromStd(GetRef(self).name);
}

void SetName(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    // The style stores a converted native string and so holds no reference to the managed one.
    GetRef(self).name = ScriptingStringToStd(name);
}

// Hands out the address of the state inside the style's record, not a copy: a write through it
// changes the style. The pointer is valid while the record lives and must not be freed by itself.
void* GetStyleStatePtr(ScriptingObjectPtr self, int32_t index)
{
    return StateAt(GetRef(self), index);
}

// Copies the source's values into the style's own state. Later changes to the source do not reach
// the style, and pointers handed out earlier by GetStyleStatePtr see the new values.
void AssignStyleState(ScriptingObjectPtr self, int32_t index, const GUIStyleState* source)
{
    *StateAt(GetRef(self), index) = *RequireNonNull(source);
}

// The same kind of inside pointer as GetStyleStatePtr gives, with the same lifetime, here to one
// of the four edge offsets.
void* GetRectOffsetPtr(ScriptingObjectPtr self, int32_t index)
{
    return OffsetAt(GetRef(self), index);
}

// Copies the four edges into the style, so the source stays independent and may be freed
// afterwards.
void AssignRectOffset(ScriptingObjectPtr self, int32_t index, const RectOffset* source)
{
    *OffsetAt(GetRef(self), index) = *RequireNonNull(source);
}

// The member is a template argument, so each property gets a plain function of its own whose
// address fits the call table: GetField with float and fixedWidth reads that one float.
template <class T, T GUIStyle::*Field> T GetField(ScriptingObjectPtr self)
{
    return GetRef(self).*Field;
}

// Stores the value as it comes, without a range check. Enumerated properties such as the alignment
// and the clipping pass through here as plain 32-bit integers.
template <class T, T GUIStyle::*Field> void SetField(ScriptingObjectPtr self, T value)
{
    GetRef(self).*Field = value;
}

// The flag form of GetField: the type is fixed to bool, so the table names just the member.
template <bool GUIStyle::*Field> bool GetFlag(ScriptingObjectPtr self)
{
    return GetRef(self).*Field;
}

// The counterpart of GetFlag, storing the flag straight into the record.
template <bool GUIStyle::*Field> void SetFlag(ScriptingObjectPtr self, bool value)
{
    GetRef(self).*Field = value;
}

// The vector goes back through a pointer supplied by the caller instead of a return value; value
// is written without a null check.
template <Vector2f GUIStyle::*Field> void GetVector(ScriptingObjectPtr self, Vector2f* value)
{
    *value = GetRef(self).*Field;
}

template <Vector2f GUIStyle::*Field> void SetVector(ScriptingObjectPtr self, const Vector2f* value)
{
    // Both components are replaced together; a script that wants to change one has to read the
    // vector first.
    GetRef(self).*Field = *value;
}

// Keeps the font's instance ID and not a pointer, so the style itself holds no link to the font
// object. The kind of object is not tested here but when the ID is read.
void SetFontInternal(ScriptingObjectPtr self, ScriptingObjectPtr font)
{
    GetRef(self).font = ScriptingObjectGetInstanceID(font);
}

// Null unless the stored ID names a font.
ScriptingObjectPtr GetFontInternal(ScriptingObjectPtr self)
{
    // The ID is resolved anew on each read, so the answer follows what the ID names at that moment
    // and not what it named when it was set.
    Font* font = ResolveGUIFont(GetRef(self).font);
    return font != nullptr ? Scripting::GetManagedWrapper(font) : nullptr;
}

// Unlike SetFontInternal, which stores an ID, this resolves the font at once and passes the object
// on.
void SetDefaultFontCall(ScriptingObjectPtr font)
{
    const int32_t id = ScriptingObjectGetInstanceID(font);
    // ID 0 stands for no object, so the lookup is skipped and the default font is set to null.
    SetDefaultFont(id != 0 ? ResolveGUIFont(id) : nullptr);
}

float GetLineHeight(const GUIStyle* style)
{
    // Needs no GUI state, so unlike CalcHeight it can answer, without a logged error, when the GUI
    // is not running.
    return GUIStyleDrawing::GetLineHeight(StyleArgument(style));
}

int32_t GetNumCharactersThatFitWithinWidth(const GUIStyle* style, ScriptingStringPtr text, float width)
{
    // The measuring takes UTF-16 units, so the managed string is converted to a native string and
    // from there to UTF-16. Like GetLineHeight, the call needs no GUI state.
    const UTF16String units(ScriptingStringToStd(text));
    return GUIStyleDrawing::GetNumCharactersThatFitWithinWidth(StyleArgument(style), units, width);
}

// The managed argument records, sequential, the native style first.
struct DrawArguments
{
    // The native record's address, not the managed style object; StyleArgument checks it just
    // before the drawing.
    const GUIStyle* target;
    Rectf position;
    // The flags are four-byte integers to keep the layout the same on both sides; InternalDraw
    // takes anything but 0 as true.
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
};
// With 8-byte pointers the rectangle starts at byte 8, with 4-byte pointers at byte 4: no padding
// may slip in between.
static_assert(offsetof(DrawArguments, position) == sizeof(void*), "the rectangle follows the style pointer");

// With 8-byte pointers the fields take 8 + 16 + 8 + 32 + 20 = 84 bytes, padded to 88; with 4-byte
// pointers they take 80 and need no padding. Fields must be added or moved together with the
// managed struct's.
struct DrawWithTextSelectionArguments
{
    const GUIStyle* target;
    Rectf position;
    int32_t firstPos;
    int32_t lastPos;
    ColorRGBAf cursorColor;
    ColorRGBAf selectionColor;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
    int32_t drawSelectionAsComposition;
};
static_assert(offsetof(DrawWithTextSelectionArguments, position) == sizeof(void*),
              "the rectangle follows the style pointer");
// Padded to the pointer's alignment, as the managed structs are.
static_assert(sizeof(DrawArguments) == sizeof(void*) + 32 &&
                  sizeof(DrawWithTextSelectionArguments) == (sizeof(void*) == 8 ? 88 : 80),
              "the records match the managed sequential structs");

// The content of a drawing call; null (with the warning) for a null managed content, which
// draws nothing.
const GUIContent* DrawnContent(ScriptingObjectPtr content, GUIContent& into)
{
    // Runs for a null content too: that is what logs the warning and empties the caller's storage.
    ConvertGUIContent(content, into);
    // The result points into the caller's storage, which therefore has to outlive the drawing
    // call.
    return content != nullptr ? &into : nullptr;
}

// Converts the content, finds the GUI state and then draws. Both lookups come before the test, so
// a call with null content outside the GUI's lifetime logs both messages.
void InternalDraw(ScriptingObjectPtr content, const DrawArguments* arguments)
{
    GUIContent converted;
    const GUIContent* drawn = DrawnContent(content, converted);
    IMGUIState* state = ScriptGUIState();
    // The style is checked after this return: a null style raises only when there is something to
    // draw and a GUI to draw in.
    if (drawn == nullptr || state == nullptr)
        return;
    GUIStyleDrawing::Draw(StyleArgument(arguments->target), *state, arguments->position, *drawn,
                          arguments->isHover != 0, arguments->isActive != 0, arguments->on != 0,
                          arguments->hasKeyboardFocus != 0);
}

// Passes a control ID to the drawing in place of the hover, active and focus flags that
// InternalDraw takes; otherwise the steps are the same.
void InternalDraw2(const GUIStyle* style, const Rectf* position, ScriptingObjectPtr content,
                   int32_t controlID, bool on)
{
    GUIContent converted;
    const GUIContent* drawn = DrawnContent(content, converted);
    IMGUIState* state = ScriptGUIState();
    if (drawn == nullptr || state == nullptr)
        return;
    GUIStyleDrawing::DrawForControl(StyleArgument(style), *state, *position, *drawn, controlID, on);
}

// Draws as InternalDraw2 does but converts into the process-wide temporary content, whose earlier
// value is lost with each call.
void InternalDrawPrefixLabel(const GUIStyle* style, const Rectf* position, ScriptingObjectPtr content,
                             int32_t controlID, bool on)
{
    // The conversion comes before the null test, so a null content still logs its warning and
    // leaves the temporary content empty.
    GUIContent& drawn = TempGUIContent(content);
    IMGUIState* state = ScriptGUIState();
    // Tests the managed object, since the converted content is a reference and cannot tell that it
    // came from null.
    if (content == nullptr || state == nullptr)
        return;
    GUIStyleDrawing::DrawForControl(StyleArgument(style), *state, *position, drawn, controlID, on);
}

void InternalDrawWithTextSelection(ScriptingObjectPtr content, const DrawWithTextSelectionArguments* a)
{
    GUIContent converted;
    const GUIContent* drawn = DrawnContent(content, converted);
    IMGUIState* state = ScriptGUIState();
    if (drawn == nullptr || state == nullptr)
        return;
    // The drawing takes its arguments in another order than the record holds them: the flags
    // first, then the selection's two positions and the colours.
    GUIStyleDrawing::DrawWithTextSelection(StyleArgument(a->target), *state, a->position, *drawn,
                                           a->isHover != 0, a->isActive != 0, a->on != 0,
                                           a->hasKeyboardFocus != 0, a->drawSelectionAsComposition != 0,
                                           a->firstPos, a->lastPos, a->cursorColor, a->selectionColor);
}

// Follows InternalDraw's steps to draw the cursor at the index, which is handed on without a range
// check.
void InternalDrawCursor(const GUIStyle* style, const Rectf* position, ScriptingObjectPtr content,
                        int32_t index, const ColorRGBAf* cursorColor)
{
    GUIContent converted;
    const GUIContent* drawn = DrawnContent(content, converted);
    IMGUIState* state = ScriptGUIState();
    if (drawn == nullptr || state == nullptr)
        return;
    GUIStyleDrawing::DrawCursor(StyleArgument(style), *state, *position, *drawn, index, *cursorColor);
}

// The caret is solid right after input: its blink counts from the last input.
float GetCursorFlashOffset()
{
    const IMGUIManager* manager = GetIMGUIManager();
    // Without a manager the offset is 0, so the caller gets a usable number even when the GUI is
    // not running.
    return manager != nullptr ? manager->GetLastInputTime() : 0.0f;
}

// Writes zero first, so the caller reads a defined position even when no GUI runs and the
// measuring is skipped.
void GetCursorPixelPosition(const GUIStyle* style, const Rectf* position, ScriptingObjectPtr content,
                            int32_t index, Vector2f* value)
{
    *value = Vector2f(0.0f, 0.0f);
    GUIContent converted;
    // Unlike the drawing calls this goes on with a null content, which is measured as the empty
    // content after its warning.
    ConvertGUIContent(content, converted);
    if (IMGUIState* state = ScriptGUIState())
        *value = GUIStyleDrawing::GetCursorPixelPosition(StyleArgument(style), *state, *position, converted,
                                                         index);
}

// The reverse of GetCursorPixelPosition: from a point to an index in the text. Outside the GUI's
// lifetime the answer is index 0.
int32_t GetCursorStringIndex(const GUIStyle* style, const Rectf* position, ScriptingObjectPtr content,
                             const Vector2f* point)
{
    GUIContent converted;
    ConvertGUIContent(content, converted);
    IMGUIState* state = ScriptGUIState();
    return state != nullptr ? GUIStyleDrawing::GetCursorStringIndex(StyleArgument(style), *state, *position,
                                                                    converted, *point)
                            : 0;
}

// Has the same fallback as the cursor position: a size of (0, 0) when no GUI runs, and a null
// content measured as empty.
void CalcSize(const GUIStyle* style, ScriptingObjectPtr content, Vector2f* value)
{
    *value = Vector2f(0.0f, 0.0f);
    GUIContent converted;
    ConvertGUIContent(content, converted);
    if (IMGUIState* state = ScriptGUIState())
        *value = GUIStyleDrawing::CalcSize(StyleArgument(style), *state, converted);
}

// Measures the height for the given width, and answers 0 outside the GUI's lifetime, after the
// logged error.
float CalcHeight(const GUIStyle* style, ScriptingObjectPtr content, float width)
{
    GUIContent converted;
    ConvertGUIContent(content, converted);
    IMGUIState* state = ScriptGUIState();
    return state != nullptr ? GUIStyleDrawing::CalcHeight(StyleArgument(style), *state, converted, width)
                            : 0.0f;
}

// Needs no GUI state, unlike CalcSize and CalcHeight, so both widths are measured whether or not
// the GUI runs. They are written straight through the caller's pointers.
void CalcMinMaxWidth(const GUIStyle* style, ScriptingObjectPtr content, float* minWidth, float* maxWidth)
{
    GUIContent converted;
    ConvertGUIContent(content, converted);
    GUIStyleDrawing::CalcMinMaxWidth(StyleArgument(style), converted, *minWidth, *maxWidth);
}

// Pairs each managed method name with its native body, so the body's parameters must match the
// managed declaration. The names that start with a capital INTERNAL_ take their vectors or
// rectangles by pointer.
const ScriptingInternalCall kGUIStyleCalls[] = {
    kGUIStyle.Call("Init", &MakeNativeRecord<GUIStyle>),
    kGUIStyle.Call("InitCopy", &InitCopy),
    kGUIStyle.Call("Cleanup", &FreeNativeRecord<GUIStyle>),
    kGUIStyle.Call("RegisterObjectForAssetGarbageCollection", &RegisterObjectForAssetGarbageCollection),
    kGUIStyle.Call("get_name", &GetName),
    kGUIStyle.Call("set_name", &SetName),
    kGUIStyle.Call("GetStyleStatePtr", &GetStyleStatePtr),
    kGUIStyle.Call("AssignStyleState", &AssignStyleState),
    kGUIStyle.Call("GetRectOffsetPtr", &GetRectOffsetPtr),
    kGUIStyle.Call("AssignRectOffset", &AssignRectOffset),
    kGUIStyle.Call("get_imagePosition", &GetField<int32_t, &GUIStyle::imagePosition>),
    kGUIStyle.Call("set_imagePosition", &SetField<int32_t, &GUIStyle::imagePosition>),
    kGUIStyle.Call("get_alignment", &GetField<int32_t, &GUIStyle::alignment>),
    kGUIStyle.Call("set_alignment", &SetField<int32_t, &GUIStyle::alignment>),
    kGUIStyle.Call("get_wordWrap", &GetFlag<&GUIStyle::wordWrap>),
    kGUIStyle.Call("set_wordWrap", &SetFlag<&GUIStyle::wordWrap>),
    kGUIStyle.Call("get_clipping", &GetField<int32_t, &GUIStyle::textClipping>),
    kGUIStyle.Call("set_clipping", &SetField<int32_t, &GUIStyle::textClipping>),
    kGUIStyle.Call("get_fixedWidth", &GetField<float, &GUIStyle::fixedWidth>),
    kGUIStyle.Call("set_fixedWidth", &SetField<float, &GUIStyle::fixedWidth>),
    kGUIStyle.Call("get_fixedHeight", &GetField<float, &GUIStyle::fixedHeight>),
    kGUIStyle.Call("set_fixedHeight", &SetField<float, &GUIStyle::fixedHeight>),
    kGUIStyle.Call("get_stretchWidth", &GetFlag<&GUIStyle::stretchWidth>),
    kGUIStyle.Call("set_stretchWidth", &SetFlag<&GUIStyle::stretchWidth>),
    kGUIStyle.Call("get_stretchHeight", &GetFlag<&GUIStyle::stretchHeight>),
    kGUIStyle.Call("set_stretchHeight", &SetFlag<&GUIStyle::stretchHeight>),
    kGUIStyle.Call("get_fontSize", &GetField<int32_t, &GUIStyle::fontSize>),
    kGUIStyle.Call("set_fontSize", &SetField<int32_t, &GUIStyle::fontSize>),
    kGUIStyle.Call("get_fontStyle", &GetField<int32_t, &GUIStyle::fontStyle>),
    kGUIStyle.Call("set_fontStyle", &SetField<int32_t, &GUIStyle::fontStyle>),
    kGUIStyle.Call("get_richText", &GetFlag<&GUIStyle::richText>),
    kGUIStyle.Call("set_richText", &SetFlag<&GUIStyle::richText>),
    kGUIStyle.Call("INTERNAL_get_contentOffset", &GetVector<&GUIStyle::contentOffset>),
    kGUIStyle.Call("INTERNAL_set_contentOffset", &SetVector<&GUIStyle::contentOffset>),
    kGUIStyle.Call("INTERNAL_get_Internal_clipOffset", &GetVector<&GUIStyle::clipOffset>),
    kGUIStyle.Call("INTERNAL_set_Internal_clipOffset", &SetVector<&GUIStyle::clipOffset>),
    kGUIStyle.Call("SetFontInternal", &SetFontInternal),
    kGUIStyle.Call("GetFontInternal", &GetFontInternal),
    kGUIStyle.Call("SetDefaultFont", &SetDefaultFontCall),
    kGUIStyle.Call("Internal_GetLineHeight", &GetLineHeight),
    kGUIStyle.Call("Internal_GetNumCharactersThatFitWithinWidth", &GetNumCharactersThatFitWithinWidth),
    kGUIStyle.Call("Internal_Draw", &InternalDraw),
    kGUIStyle.Call("INTERNAL_CALL_Internal_Draw2", &InternalDraw2),
    kGUIStyle.Call("INTERNAL_CALL_Internal_DrawPrefixLabel", &InternalDrawPrefixLabel),
    kGUIStyle.Call("Internal_DrawWithTextSelection", &InternalDrawWithTextSelection),
    kGUIStyle.Call("INTERNAL_CALL_Internal_DrawCursor", &InternalDrawCursor),
    kGUIStyle.Call("Internal_GetCursorFlashOffset", &GetCursorFlashOffset),
    kGUIStyle.Call("INTERNAL_CALL_Internal_GetCursorPixelPosition", &GetCursorPixelPosition),
    kGUIStyle.Call("INTERNAL_CALL_Internal_GetCursorStringIndex", &GetCursorStringIndex),
    kGUIStyle.Call("Internal_CalcSize", &CalcSize),
    kGUIStyle.Call("Internal_CalcHeight", &CalcHeight),
    kGUIStyle.Call("Internal_CalcMinMaxWidth", &CalcMinMaxWidth),
};
} // namespace

void AddGUIStyleInternalCalls()
{
    AddScriptingInternalCalls(kGUIStyleCalls);
}
