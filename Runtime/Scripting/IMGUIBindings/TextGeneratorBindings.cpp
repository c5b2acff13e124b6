// VexelEngine.TextGenerator: one result record per managed generator (its first field), filled
// by the text layout with a size-fitting mode and placed in a rectangle by anchor and pivot,
// y up. The generator owns no cache: every populate lays the text out again.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Core/GUI/UIVertex.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/StyleRecords.h"

namespace
{
// A populate call runs from the script's arguments through Populate, which settles font size and
// fit mode, to FitLayout, which tries sizes and hands back one temporary TextLayout, and then to
// FillResult, which converts that layout into the arrays of the record. The getters and the copy
// calls read the same record later and depend on its valid flag, so scripts populate first, ask
// for the counts, and then pass arrays to be filled. Init has to create the record before any of
// this, and Dispose frees it.
struct TextGeneratorCharacter
{
    Vector2f cursor;
    float width;
};
static_assert(sizeof(TextGeneratorCharacter) == 12, "the managed character record is 12 bytes");

struct TextGeneratorLine
{
    // An index into the generator's characters, taken unchanged from the layout's line starts.
    int32_t startCharacter;
    int32_t height;
};
static_assert(sizeof(TextGeneratorLine) == 8, "the managed line record is 8 bytes");

struct TextGenerationResult
{
    dynamic_array<UIVertex> vertices{kMemDynamicArray};
    dynamic_array<TextGeneratorCharacter> characters{kMemDynamicArray};
    dynamic_array<TextGeneratorLine> lines{kMemDynamicArray};
    // Set as the last step of FillResult. While it is false the counts read as 0 and the copy
    // calls leave the script's array alone.
    bool valid = false;
    Vector2f extents{0, 0};
    int32_t vertexCount = 0;
};

// Sizes above this never fit: the glyph texture cannot hold them.
constexpr int32_t kLargestFontSize = 1000;

TextGenerationResult& ResultOf(ScriptingObjectPtr self)
{
    return GetStyleRecord<TextGenerationResult>(self);
}

// The column of the anchor: left 0, centre 1, right 2.
int32_t AlignmentOf(int32_t anchor)
{
    // Anchors number a 3 x 3 grid row by row, so this is the anchor modulo 3: 7 is in column 1 of
    // the bottom row. Values outside 0 to 8 fall to the left column.
    switch (anchor)
    {
    case 1:
    case 4:
    case 7:
        return 1;
    case 2:
    case 5:
    case 8:
        return 2;
    default:
        return 0;
    }
}

struct Trial
{
    bool fits = false;
    TextLayout* layout = nullptr;
};

// One populate call's input. The text and the font are borrowed, not owned, so this must not be
// kept beyond the call.
struct PopulateArguments
{
    const uint16_t* text;
    int32_t length;
    Font* font;
    ColorRGBA32 color;
    int32_t fontSize;
    int32_t fontStyle;
    bool richText;
    int32_t fitMode;
    int32_t anchor;
    Vector2f extents;
    Vector2f pivot;
};

// Lays the text out once at the given size and reports through `fits` whether it stayed inside the
// extents. The caller owns the returned layout and must delete it with the kMemTempAlloc label,
// whether it fits or not.
TextLayout* RunLayout(const PopulateArguments& a, const Vector2f& layoutExtents, int32_t size, bool firstTry,
                      bool requireFirstLine, bool& fits)
{
    TextLayout::Settings settings;
    settings.color = a.color;
    settings.fontSize = a.fontSize;
    settings.wrapWidth = layoutExtents.x;
    settings.maxHeight = layoutExtents.y;
    settings.richText = a.richText;
    settings.fontStyle = a.fontStyle;
    settings.lineSpacing = 1.0f;
    settings.alignment = AlignmentOf(a.anchor);
    settings.tabSize = 4;
    settings.pixelCorrect = false;
    // A trial changes the scale and leaves the font size as requested: trying 15 for a font size
    // of 20 gives a scale of 0.75.
    settings.scale = firstTry && size == 0 ? 1.0f : static_cast<float>(size) / static_cast<float>(a.fontSize);
    TextLayout* layout = VEXEL_NEW(TextLayout, kMemTempAlloc, a.text, a.length, *a.font, settings);
    fits = layout->Run();
    // A trial whose line at this size is taller than the extents does not fit either (the
    // layout always places the first line). The first line's own recorded height is no
    // measure: a dynamic font's first line is moved by its ascent, which makes that height
    // small or negative at sizes below the font's.
    if (requireFirstLine && layout->GetDefaultLineHeight() > layoutExtents.y)
        fits = false;
    return layout;
}

// The layout the result is made from, after the fit mode's size trials (null when no size
// fits): shrinking steps down to the first size that fits, growing up to the last.
TextLayout* FitLayout(const PopulateArguments& a, int32_t mode, const Vector2f& layoutExtents)
{
    // The size-fitting trials; `kept` is the layout the result is made from.
    TextLayout* kept = nullptr;
    // Takes ownership of a layout and frees the one held before, so at most one fitted layout is
    // alive while the sizes are tried.
    auto keep = [&](TextLayout* layout)
    {
        if (kept != nullptr)
            VEXEL_DELETE(kept, kMemTempAlloc);
        kept = layout;
    };
    int32_t size = a.fontSize;
    bool firstTry = true;
    bool largerFailed = false;
    bool growing = mode == 3;
    bool shrinking = mode == 2;
    while (true)
    {
        // The ceiling isn't applied to the first try, so a caller's own size above it is still
        // laid out once. A size of 0 or less ends the search with no layout.
        if (size <= 0 || (!firstTry && size > kLargestFontSize))
        {
            // Growing past the ceiling keeps the last size that fitted.
            if (growing && kept != nullptr && size > kLargestFontSize)
                break;
            keep(nullptr);
            return nullptr;
        }
        bool fits = false;
        // Growing skips the first-line test on its first try only.
        const bool requireFirstLine = !(mode == 3 && firstTry);
        TextLayout* layout = RunLayout(a, layoutExtents, size, firstTry, requireFirstLine, fits);
        // These modes don't search: the first layout is the result even if the text overflows the
        // extents.
        if (mode == 0 || mode == 1)
        {
            keep(layout);
            break;
        }
        // Mode 4 lets the first try choose the direction. From 20, if 20 fits it tries 21, 22 and
        // so on; if not, it tries 19, 18 and so on. The direction then stays fixed, so the search
        // can't swing between two sizes.
        if (mode == 4 && firstTry)
        {
            firstTry = false;
            if (fits)
            {
                keep(layout);
                growing = true;
                ++size;
            }
            else
            {
                VEXEL_DELETE(layout, kMemTempAlloc);
                shrinking = true;
                --size;
            }
            continue;
        }
        // With a start of 20 and a largest fitting size of 17, the layouts for 20, 19 and 18 are
        // deleted and the one for 17 is kept.
        if (shrinking)
        {
            if (fits)
            {
                keep(layout);
                break;
            }
            VEXEL_DELETE(layout, kMemTempAlloc);
            firstTry = false;
            --size;
            continue;
        }
        // Growing: one size up while it fits; the first failure keeps the last that fitted.
        if (largerFailed)
        {
            keep(layout);
            break;
        }
        // Each larger fit replaces the one before. If 20, 21 and 22 fit and 23 doesn't, the layout
        // for 22 is the result.
        if (fits)
        {
            keep(layout);
            firstTry = false;
            ++size;
            continue;
        }
        // Growing never goes below the requested size: if that size already overflows, its layout
        // is used as it is.
        if (firstTry)
        {
            keep(layout);
            break;
        }
        VEXEL_DELETE(layout, kMemTempAlloc);
        if (kept != nullptr)
            break;
        largerFailed = true;
        --size;
    }
    return kept;
}

// The result's vertices, characters and lines: the layout placed by the anchor inside the
// extents and moved by the pivot.
void FillResult(TextGenerationResult& result, const TextLayout& layout, const PopulateArguments& a,
                int32_t mode, const Vector2f& layoutExtents)
{
    // When the extents are lower than one line, middle and bottom anchors turn into the top anchor
    // of the same column, 7 into 1 for example, so the text starts at the top edge.
    int32_t anchor = a.anchor;
    if (layoutExtents.y < layout.GetDefaultLineHeight() && anchor >= 3 && anchor <= 8)
        anchor %= 3;
    result.extents = a.extents;
    const Rectf bounds = layout.GetBounds();
    // Mode 1 was laid out without limits, so the rectangle is taken from the text itself, rounded
    // to whole units: 100.4 becomes 100 and 100.5 becomes 101.
    if (mode == 1)
        result.extents = Vector2f(std::floor(bounds.width + 0.5f), std::floor(bounds.height + 0.5f));
    const Vector2f& e = result.extents;
    // The height left over for vertical placement. Clamping it at 0 keeps text taller than the
    // rectangle at the top, where a negative value would push its first lines out above.
    const float free = std::max(0.0f, e.y - bounds.height);
    float x = 0.0f;
    float y = 0.0f;
    if (anchor <= 8)
    {
        const int32_t column = anchor % 3;
        const int32_t row = anchor / 3;
        x = column == 1 ? e.x * 0.5f : column == 2 ? e.x : 0.0f;
        y = row == 1 ? free * 0.5f : row == 2 ? free : 0.0f;
    }
    // Moves the origin to the pivot. The y used here runs down, so a pivot of 1 (top) changes
    // nothing and 0 (bottom) subtracts the full height. For text 30 high, centred in a height of
    // 100 with pivot 0.5, y is 35 - 50 = -15, and the negation below puts the text from +15 down
    // to -15.
    x -= e.x * a.pivot.x;
    y -= e.y * (1.0f - a.pivot.y);

    // The loops append, so the arrays must arrive empty; Populate clears them.
    for (const TextVertex& v : layout.GetVertices())
        result.vertices.push_back(
            UIVertex{Vector3f(v.position.x + x, -(y + v.position.y), v.position.z), v.color, v.uv});
    const auto& cursors = layout.GetCursorPositions();
    const auto& widths = layout.GetCharacterWidths();
    // Cursors set the number of characters. A cursor without a matching width gets width 0, so the
    // two lists may differ in length.
    for (size_t i = 0; i < cursors.size(); ++i)
        result.characters.push_back(TextGeneratorCharacter{Vector2f(cursors[i].x + x, -(y + cursors[i].y)),
                                                           i < widths.size() ? widths[i] : 0.0f});
    const auto& starts = layout.GetLineStarts();
    const auto& heights = layout.GetLineHeights();
    // Line heights lose their fraction, 18.7 becoming 18, because the managed record holds an
    // integer. A line without a recorded height gets 0.
    for (size_t i = 0; i < starts.size(); ++i)
        result.lines.push_back(
            TextGeneratorLine{starts[i], i < heights.size() ? static_cast<int32_t>(heights[i]) : 0});
    result.vertexCount = static_cast<int32_t>(result.vertices.size());
    result.valid = true;
}

void Populate(TextGenerationResult& result, const PopulateArguments& arguments)
{
    // The old result is dropped before anything can fail, so a null font or a search without a
    // fitting size leaves an empty result and not the previous text. The extents aren't reset here
    // and keep their last value.
    result.valid = false;
    result.vertexCount = 0;
    result.vertices.clear();
    result.characters.clear();
    result.lines.clear();
    // A copy, because the font size may be replaced below and both the trials and the scale must
    // see the replaced value.
    PopulateArguments a = arguments;
    if (a.font == nullptr)
        return;
    if (a.fontSize == 0)
        a.fontSize = a.font->GetFontSize();
    int32_t mode = a.fitMode;
    // The modes that search for a size need a font that can be rendered at other sizes; any other
    // font is laid out once at the requested size.
    if (mode >= 2 && mode <= 4 && !a.font->IsDynamic())
        mode = 0;
    // The largest finite float stands for no limit, so mode 1 neither wraps lines nor runs out of
    // height.
    const Vector2f layoutExtents = mode == 1 ? Vector2f(3.4028235e38f, 3.4028235e38f) : a.extents;

    TextLayout* kept = FitLayout(a, mode, layoutExtents);
    if (kept == nullptr)
        return;
    FillResult(result, *kept, a, mode, layoutExtents);
    VEXEL_DELETE(kept, kMemTempAlloc);
}

MonoBoolean CallPopulate(ScriptingObjectPtr self, ScriptingStringPtr text, ScriptingObjectPtr font,
                         const ColorRGBAf* color, int32_t fontSize, int32_t fontStyle, int32_t richText,
                         int32_t fitMode, int32_t anchor, const Vector2f* extents, const Vector2f* pivot)
{
    TextGenerationResult& result = ResultOf(self);
    PopulateArguments a{};
    a.text = text != nullptr ? ScriptingStringChars(text) : nullptr;
    a.length = text != nullptr ? ScriptingStringLength(text) : 0;
    // A null string is treated as empty text: length 0 with a valid pointer. It is static so that
    // the pointer stays good for the whole call.
    static const uint16_t kEmpty = 0;
    if (a.text == nullptr)
        a.text = &kEmpty;
    a.font = ScriptingObjectToNative<Font>(font);
    a.color = ToColorRGBA32(*color);
    a.fontSize = fontSize;
    a.fontStyle = fontStyle;
    // Only the low 16 bits decide, so a value with bits set just in the upper half counts as
    // false.
    a.richText = (richText & 0xffff) != 0;
    a.fitMode = fitMode;
    a.anchor = anchor;
    a.extents = *extents;
    a.pivot = *pivot;
    Populate(result, a);
    // False tells the script that there was no font or that no tried size was accepted.
    return result.valid;
}

template <class Record>
void CopyInto(const dynamic_array<Record>& records, bool valid, ScriptingArrayPtr array)
{
    if (array == nullptr || !valid)
        return;
    // The shorter side sets the limit: an array of 4 for 10 records gets the first 4, and an array
    // of 20 keeps its last 10 elements as they were. Elements are written in place, so the native
    // and managed record layouts must match.
    const size_t count = std::min<size_t>(records.size(), GetScriptingArrayLength(array));
    for (size_t i = 0; i < count; ++i)
        *ScriptingArrayElementAddress<Record>(array, i) = records[i];
}

const ScriptingClassCalls kTextGenerator("VexelEngine.TextGenerator");

const ScriptingInternalCall kTextGeneratorCalls[] = {
    kTextGenerator.Call("Init", &MakeNativeRecord<TextGenerationResult>),
    kTextGenerator.Call("Dispose", &FreeNativeRecord<TextGenerationResult>),
    kTextGenerator.Call("INTERNAL_CALL_Populate_Internal", &CallPopulate),
    kTextGenerator.Call("INTERNAL_get_rectExtents",
                        [](ScriptingObjectPtr self, Rectf* value)
                        {
                            *value = Rectf{0, 0, 0, 0};
                            // Unlike the counts, the extents are returned without looking at the
                            // valid flag. They are 0 x 0 until a first populate succeeds.
                            const TextGenerationResult& result = ResultOf(self);
                            *value = Rectf{0, 0, result.extents.x, result.extents.y};
                        }),
    kTextGenerator.Call("get_vertexCount",
                        [](ScriptingObjectPtr self) -> int32_t
                        {
                            const TextGenerationResult& result = ResultOf(self);
                            // The count a script uses to size the array it passes to GetVerts.
                            return result.valid ? result.vertexCount : 0;
                        }),
    kTextGenerator.Call("get_characterCount",
                        [](ScriptingObjectPtr self) -> int32_t
                        {
                            const TextGenerationResult& result = ResultOf(self);
                            return result.valid ? static_cast<int32_t>(result.characters.size()) : 0;
                        }),
    kTextGenerator.Call("get_lineCount",
                        [](ScriptingObjectPtr self) -> int32_t
                        {
                            const TextGenerationResult& result = ResultOf(self);
                            return result.valid ? static_cast<int32_t>(result.lines.size()) : 0;
                        }),
    kTextGenerator.Call("GetVerts",
                        [](ScriptingObjectPtr self, ScriptingArrayPtr array)
                        {
                            const TextGenerationResult& result = ResultOf(self);
                            CopyInto(result.vertices, result.valid, array);
                        }),
    kTextGenerator.Call("GetCharacters",
                        [](ScriptingObjectPtr self, ScriptingArrayPtr array)
                        {
                            const TextGenerationResult& result = ResultOf(self);
                            CopyInto(result.characters, result.valid, array);
                        }),
    kTextGenerator.Call("GetLines",
                        [](ScriptingObjectPtr self, ScriptingArrayPtr array)
                        {
                            const TextGenerationResult& result = ResultOf(self);
                            CopyInto(result.lines, result.valid, array);
                        }),
};
} // namespace

void AddTextGeneratorInternalCalls()
{
    // The table holds function pointers to the handlers above, so the calls become available to
    // scripts once this has run.
    AddScriptingInternalCalls(kTextGeneratorCalls);
}
