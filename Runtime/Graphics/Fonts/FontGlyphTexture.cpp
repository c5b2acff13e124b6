// The dynamic glyph texture of a font: the requests of the text layout, the corner packer,
// the rebuild with its refill and growth, and the notice to text meshes and scripts.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/FontContext.h"
#include "Runtime/Graphics/Fonts/FreeType/DynamicFont.h"
#include "Runtime/Graphics/Fonts/FreeType/FontEngine.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Graphics/Shaders/Assets/SavedPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
// Counts rebuilds of dynamic fonts, failed ones included; a static font returns before the
// increment.
int32_t g_DynamicTextureRebuildCount = 0;

constexpr uint32_t kGlyphTextureSizeCap = 4096;

// The smallest power of two not below value, 0 for 0, in 64 bits so that no size of a
// stored font or a tag wraps; the caller clamps.
uint64_t NextPowerOfTwo(uint64_t value)
{
    if (value == 0)
        return 0;
    uint64_t power = 1;
    while (power < value)
        power <<= 1;
    return power;
}

// The result never exceeds the texture width and is otherwise never below the current cell size.
// From cell 1 and width 256, a wanted 128 gives 128, while 320 rounds up to 512 and is cut to 256.
// A negative wanted size counts as 0.
uint32_t RaisedCellSize(uint32_t cellSize, uint32_t textureWidth, int64_t wanted)
{
    const uint64_t power = NextPowerOfTwo(wanted > 0 ? static_cast<uint64_t>(wanted) : 0);
    const uint64_t raised = std::max<uint64_t>(cellSize, power);
    return static_cast<uint32_t>(std::min<uint64_t>(textureWidth, raised));
}

// Corners nearest the cell's origin come first; (0, 8) and (8, 0) have equal sums, so the smaller
// x puts (0, 8) ahead. The sums are 64-bit so that large coordinates cannot overflow.
bool CornerLess(const Font::PackPoint& a, const Font::PackPoint& b)
{
    const int64_t sumA = static_cast<int64_t>(a.x) + a.y;
    const int64_t sumB = static_cast<int64_t>(b.x) + b.y;
    if (sumA != sumB)
        return sumA < sumB;
    return a.x < b.x;
}

// A texture of another class counts as none, so the upload and rebuild code can rely on Texture2D.
Texture2D* ResolveGlyphTexture(const PPtr<Texture>& reference)
{
    Object* object = InstanceIDToObject(reference.GetInstanceID());
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Texture2D)
               ? static_cast<Texture2D*>(object)
               : nullptr;
}

int32_t UploadColorSpace(const Texture& texture)
{
    return GetActiveColorSpace() == 1 ? texture.GetStoredColorSpace() : 0;
}

// The buffer only grows and may be longer than asked. Callers must not write to it, since bytes
// already there are not zeroed again. Without engine globals a function-local buffer takes over.
core::vector<uint8_t, kMemFont>& ZeroBytes(size_t size)
{
    static core::vector<uint8_t, kMemFont> detached;
    FontEngineGlobals* globals = GetFontEngineGlobals();
    core::vector<uint8_t, kMemFont>& zeros = globals != nullptr ? globals->glyphTextureZeros : detached;
    if (zeros.size() < size)
        zeros.resize(size, 0);
    return zeros;
}

// Earlier contents remain, so the caller must fill every byte it uses. A later, larger request may
// move the buffer and invalidate pointers from an earlier call.
core::vector<uint8_t, kMemFont>& GlyphScratch(size_t size)
{
    static core::vector<uint8_t, kMemFont> detached;
    FontEngineGlobals* globals = GetFontEngineGlobals();
    core::vector<uint8_t, kMemFont>& scratch = globals != nullptr ? globals->glyphScratch : detached;
    if (scratch.size() < size)
        scratch.resize(size);
    return scratch;
}
} // namespace

// An opening tag copies the enclosing format, changes what its flags name and pushes the result,
// so nested styles add up. A closing tag pops one level whatever its kind.
void ApplyRichTextTag(RichTextFormatStack& stack, const RichTextTag& tag)
{
    if ((tag.flags & RichTextTag::kClosing) != 0)
    {
        // The base format stays, so stack.back() remains valid even with more closing than opening
        // tags.
        if (stack.size() > 1)
            stack.pop_back();
        return;
    }
    RichTextFormat format = stack.back();
    if ((tag.flags & RichTextTag::kBold) != 0)
        format.style |= 1;
    if ((tag.flags & RichTextTag::kItalic) != 0)
        format.style |= 2;
    if ((tag.flags & RichTextTag::kColor) != 0)
        format.color = tag.format.color;
    // A size of 0 or less is ignored and the enclosing size stays in force.
    if ((tag.flags & RichTextTag::kSize) != 0 && tag.format.size > 0)
        format.size = tag.format.size;
    if ((tag.flags & RichTextTag::kMaterial) != 0)
        format.material = tag.format.material;
    stack.push_back(format);
}

int32_t Font::GetDynamicTextureRebuildCount()
{
    return g_DynamicTextureRebuildCount;
}

// Describes an empty cell, whose one free corner is the origin. The cell index is left to the
// caller, which either advances it or sets it to 0.
void Font::ResetCellPacking()
{
    m_FreeCorners.clear();
    m_PlacedRects.clear();
    m_FreeCorners.push_back(PackPoint{});
    m_FreeCornerCursor = 0;
}

// Tests against the cell's bounds and every rectangle placed in it. The comparisons are strict, so
// rectangles may touch: beside one at x 0 with width 10, x 10 is free and x 9 is not.
bool Font::IsPackingRectFree(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    const int64_t cell = m_CellSize;
    if (x < 0 || y < 0 || static_cast<int64_t>(x) + width > cell || static_cast<int64_t>(y) + height > cell)
        return false;
    for (const PackRect& placed : m_PlacedRects)
    {
        if (placed.x + placed.width > x && placed.y + placed.height > y && placed.x < x + width &&
            placed.y < y + height)
            return false;
    }
    return true;
}

void Font::InsertFreeCorner(PackPoint point)
{
    const auto at = std::lower_bound(m_FreeCorners.begin(), m_FreeCorners.end(), point, &CornerLess);
    if (at != m_FreeCorners.end() && at->x == point.x && at->y == point.y)
        return;
    const size_t position = static_cast<size_t>(at - m_FreeCorners.begin());
    m_FreeCorners.insert(at, point);
    // Insertion before the cursor moves its corner up by one: with the cursor at 2 and a new
    // corner at 1, the cursor becomes 3. A corner inserted exactly at the cursor is the next one
    // tried.
    if (position < m_FreeCornerCursor)
        ++m_FreeCornerCursor;
}

// Resuming at the cursor avoids testing the corners before it first; the second loop still covers
// them, so a fitting corner is not missed.
size_t Font::FindFreeCorner(int32_t width, int32_t height) const
{
    for (size_t i = m_FreeCornerCursor; i < m_FreeCorners.size(); ++i)
        if (IsPackingRectFree(m_FreeCorners[i].x, m_FreeCorners[i].y, width, height))
            return i;
    for (size_t i = 0; i < m_FreeCornerCursor && i < m_FreeCorners.size(); ++i)
        if (IsPackingRectFree(m_FreeCorners[i].x, m_FreeCorners[i].y, width, height))
            return i;
    return m_FreeCorners.size();
}

// Counts whole cells: a 256 x 512 texture with cells of 128 has 2 * 4 = 8. A cell size of 0 gives
// none instead of dividing by zero.
uint32_t Font::GetCellCount() const
{
    if (m_CellSize == 0)
        return 0;
    return (m_GlyphTextureWidth / m_CellSize) * (m_GlyphTextureHeight / m_CellSize);
}

// The bytes must be tightly packed rows, because the size passed on is width times height. Without
// a texture or device the upload is skipped.
void Font::UploadGlyphBytes(const uint8_t* bytes, int32_t x, int32_t y, int32_t width, int32_t height)
{
    Texture2D* texture = ResolveGlyphTexture(m_Texture);
    GfxDevice* device = GetGfxDevice();
    if (texture == nullptr || device == nullptr)
        return;
    device->UploadTextureSubData2D(texture->GetTextureID(), bytes,
                                   static_cast<size_t>(width) * static_cast<size_t>(height), 0, x, y, width,
                                   height, kTexFormatAlpha8, UploadColorSpace(*texture));
}

bool Font::RebuildDynamicTexture()
{
    if (!IsDynamic())
        return true;
    ++g_DynamicTextureRebuildCount;
    // The records go before the texture is cleared, as they would point at erased glyphs. A caller
    // that wants this frame's characters back must collect them first.
    m_CharacterRects.clear();
    RebuildCharacterCache();

    // A device limit of 0 or less makes the limit 0, which ends in the zero-width return below.
    const int32_t deviceLimit = GetGraphicsCaps().maxTextureSize;
    const uint32_t limit =
        std::min<uint32_t>(deviceLimit > 0 ? static_cast<uint32_t>(deviceLimit) : 0, kGlyphTextureSizeCap);
    bool fits = true;
    if (m_GlyphTextureWidth > limit || m_GlyphTextureHeight > limit)
    {
        ErrorString("Failed to generate dynamic font texture, because all the needed characters do not fit "
                    "onto a single texture. Try using less text or a smaller font size.");
        m_GlyphTextureWidth = limit;
        m_GlyphTextureHeight = limit;
        m_CellSize = std::min(m_CellSize, limit);
        // The rest of the rebuild still runs at the limit, so that the next request packs
        // into a texture of the size the packer believes in.
        fits = false;
    }

    Texture2D* texture = ResolveGlyphTexture(m_Texture);
    if (texture == nullptr || m_GlyphTextureWidth == 0)
        return false;
    // The device copy is the only copy of the glyphs.
    texture->SetIsReadable(false);
    const int32_t width = static_cast<int32_t>(m_GlyphTextureWidth);
    const int32_t height = static_cast<int32_t>(m_GlyphTextureHeight);
    // A texture that already has the right size and is uploaded is kept, and clearing it is
    // enough.
    if (texture->GetDataWidth() != width || texture->GetDataHeight() != height || !texture->IsUploaded())
    {
        if (!texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1))
            return false;
        texture->SetIsReadable(false);
        texture->UpdateImageData();
    }
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Zeros cover the whole texture, since padding and spacing are never uploaded with a glyph and
    // would otherwise show remains of old ones.
    UploadGlyphBytes(ZeroBytes(bytes).data(), 0, 0, width, height);

    ResetCellPacking();
    m_CellIndex = 0;
    // With m_FontSize 16 the cell is at least 128, giving four cells in a 256 x 256 texture. It is
    // only raised here, so a cell enlarged for a big glyph survives the rebuild.
    m_CellSize = RaisedCellSize(m_CellSize, m_GlyphTextureWidth, 8 * static_cast<int64_t>(m_FontSize));
    return fits;
}

// Changes only the packer's sizes; RebuildDynamicTexture must follow to check the limit and resize
// the texture. Successive calls go from 256 x 256 to 256 x 512 and then 512 x 512.
void Font::EnlargeDynamicTexture(int32_t largest)
{
    if (m_GlyphTextureWidth < m_GlyphTextureHeight)
        m_GlyphTextureWidth *= 2;
    else
        m_GlyphTextureHeight *= 2;
    // Uses the new width as the ceiling: a largest size of 100 wants 400, rounds to 512 and is cut
    // to 256 while the texture is 256 wide.
    m_CellSize = RaisedCellSize(m_CellSize, m_GlyphTextureWidth, 4 * static_cast<int64_t>(largest));
}

// Renders the glyph, brings it to upright, tightly packed form, finds room for it, then uploads
// and records it. The record is added last, so a failure for lack of room leaves none behind.
bool Font::PlaceCharacterInTexture(int32_t code, int32_t size, int32_t style)
{
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t pitch = 0;
    Rectf vert;
    float advance = 0.0f;
    const GlyphRenderHooks& hooks = HookSlot<GlyphRenderHooks>::Get();
    const auto render = hooks.addCharacter != nullptr ? hooks.addCharacter : &DynamicFont::AddCharacter;
    // The default style is added for rendering only. The record keeps the requested style, which
    // is what later lookups ask for.
    const uint8_t* bytes = render(*this, width, height, pitch, vert, advance, code, size,
                                  style | static_cast<int32_t>(m_DefaultStyle));

    bool flipped = false;
    if (bytes != nullptr && width > height)
    {
        // Reflected across the anti-diagonal: stored glyphs are never wider than tall.
        uint8_t* rotated = GlyphScratch(static_cast<size_t>(width) * height).data();
        // For a 3 x 2 glyph, the first source byte lands at (2 * 2) + 1 = 5, the last place, and
        // the pixel at i 2, j 1 lands at 0. The result is 2 wide and 3 tall.
        for (uint32_t j = 0; j < height; ++j)
            for (uint32_t i = 0; i < width; ++i)
                rotated[(width - 1 - i) * height + (height - 1 - j)] = bytes[j * pitch + i];
        std::swap(width, height);
        pitch = static_cast<int32_t>(width);
        bytes = rotated;
        flipped = true;
    }
    else if (bytes != nullptr && pitch > static_cast<int32_t>(width))
    {
        // Drops the unused bytes at each row's end: with width 5 and pitch 8, three bytes per row
        // are left out, as the upload expects.
        uint8_t* packed = GlyphScratch(static_cast<size_t>(width) * height).data();
        for (uint32_t j = 0; j < height; ++j)
            std::memcpy(packed + j * width, bytes + j * pitch, width);
        pitch = static_cast<int32_t>(width);
        bytes = packed;
    }
    else if (bytes == nullptr && width > height)
    {
        // Without pixels there is nothing to turn, but the sides are swapped as for a drawn glyph.
        std::swap(width, height);
        flipped = true;
    }

    // Grows the quad by the padding on all four sides. The height is negative, so it is reduced:
    // with padding 1, (2, 10, 8, -12) becomes (1, 11, 10, -14).
    const int32_t pad = m_CharacterPadding;
    vert.x -= static_cast<float>(pad);
    vert.y += static_cast<float>(pad);
    vert.width += static_cast<float>(2 * pad);
    vert.height -= static_cast<float>(2 * pad);

    const int32_t W = static_cast<int32_t>(width);
    const int32_t H = static_cast<int32_t>(height);
    // The padding counts on both sides but the spacing once, as a gap after the glyph: width 10
    // with padding 1 and spacing 1 takes 13.
    const int32_t w = W + m_CharacterSpacing + 2 * pad;
    const int32_t h = H + m_CharacterSpacing + 2 * pad;

    size_t found = FindFreeCorner(w, h);
    // Moves on to fresh cells until the glyph fits; earlier cells are not revisited. A glyph
    // larger than a cell fits in none and fails once the last is reached, which leads the caller
    // to rebuild or enlarge.
    while (found == m_FreeCorners.size())
    {
        if (m_CellIndex + 1 >= GetCellCount())
            return false;
        ++m_CellIndex;
        ResetCellPacking();
        found = FindFreeCorner(w, h);
    }

    const PackPoint corner = m_FreeCorners[found];
    int32_t x = corner.x;
    int32_t y = corner.y;
    // Slides the rectangle left, then towards y 0, to close gaps beside its corner. The slide
    // stops at 1, so a coordinate of 0 comes only from the corner itself.
    while (x - 1 >= 1 && IsPackingRectFree(x - 1, y, w, h))
        --x;
    while (y - 1 >= 1 && IsPackingRectFree(x, y - 1, w, h))
        --y;

    m_PlacedRects.push_back(PackRect{x, y, w, h});
    // Erased before the new corners go in, because their insertion could shift the index in found.
    m_FreeCorners.erase(m_FreeCorners.begin() + static_cast<std::ptrdiff_t>(found));
    // The corner after the chosen one now sits where the chosen one was.
    m_FreeCornerCursor = found;
    // The new corners may lie outside the cell or under another rectangle; IsPackingRectFree
    // rejects them when they are tried.
    InsertFreeCorner(PackPoint{x + w, y});
    InsertFreeCorner(PackPoint{x, y + h});

    // Turns the cell index into a texture position, row by row. Cell 5 of size 64 in a texture 256
    // wide has origin 320, so its corner is x 64, y 64.
    const uint64_t origin = static_cast<uint64_t>(m_CellSize) * m_CellIndex;
    const int32_t X = x + static_cast<int32_t>(origin % m_GlyphTextureWidth);
    const int32_t Y = y + static_cast<int32_t>(m_CellSize * (origin / m_GlyphTextureWidth));

    // A glyph without pixels, such as a blank, skips the upload but still gets its record and
    // advance. The padding offset leaves a cleared border around the drawn ones.
    if (bytes != nullptr && W > 0 && H > 0)
        UploadGlyphBytes(bytes, X + pad, Y + pad, pitch, H);

    const float textureWidth = static_cast<float>(m_GlyphTextureWidth);
    const float textureHeight = static_cast<float>(m_GlyphTextureHeight);
    // The rectangle starts at the far y edge and runs back with a negative height. In a texture
    // 256 high, Y 0, H 14 and padding 1 give y 0.0625 and height -0.0625.
    const Rectf uv{static_cast<float>(X) / textureWidth, static_cast<float>(Y + H + 2 * pad) / textureHeight,
                   static_cast<float>(W + 2 * pad) / textureWidth,
                   -static_cast<float>(H + 2 * pad) / textureHeight};
    AppendCharacterRect(uv, vert, advance, code, flipped, size, style);
    return true;
}

void Font::AppendCharactersUsedThisFrame(core::vector<uint16_t, kMemFont>& characters,
                                         core::vector<int32_t, kMemFont>& sizes,
                                         core::vector<int32_t, kMemFont>& styles) const
{
    const int32_t frame = GetFontFrameCounter();
    // Fills the entries of the text's own characters first, so that the three arrays stay parallel
    // as records are appended.
    sizes.assign(characters.size(), -1);
    styles.assign(characters.size(), -1);
    for (const CharacterInfo& record : m_CharacterRects)
    {
        // Both a cache hit and a new placement stamp the frame, so this takes in characters of
        // other texts already requested this frame.
        if (record.lastUsedFrame != frame)
            continue;
        // A record's index has the ASCII start offset taken off; the request wants the code.
        characters.push_back(static_cast<uint16_t>(record.index + static_cast<uint32_t>(m_AsciiStartOffset)));
        sizes.push_back(record.size);
        styles.push_back(record.style);
    }
}

// Goes over the text until every character has a record. The first time the texture fills up it is
// rebuilt at the same size with this frame's other characters added; each later time it is
// enlarged first. Growth ends when RebuildDynamicTexture reports the limit.
bool Font::RequestCharactersForText(const uint16_t* characters, int32_t length, int32_t size, int32_t style,
                                    const RichTextTagList& tags)
{
    if (!IsDynamic())
        return true;
    if (ResolveGlyphTexture(m_Texture) == nullptr && !RebuildDynamicTexture())
        return false;
    // A negative length, or a null text with a length, is treated as an empty text.
    if (length < 0 || (characters == nullptr && length > 0))
        length = 0;

    core::vector<uint16_t, kMemFont> text(characters, characters + length);
    core::vector<int32_t, kMemFont> sizes;
    core::vector<int32_t, kMemFont> styles;
    bool rebuilt = false;
    RichTextFormatStack stack;
    for (;;)
    {
        const int32_t textLength = static_cast<int32_t>(text.size());
        int32_t largest = 0;
        // Each pass starts again at the first character and tag, because a rebuild has dropped
        // every record, so the formats must start from the base as well.
        stack.clear();
        RichTextFormat base;
        base.style = style;
        base.size = size;
        stack.push_back(base);
        size_t tag = 0;
        int32_t pos = 0;
        bool full = false;
        while (pos < textLength)
        {
            // Several tags may start at one position, hence the loop. Skipping a tag's length
            // keeps its markup from being rendered: a tag at 0 with length 3 moves on to position
            // 3. The tags must be ordered by start.
            while (tag < tags.size() && pos >= tags[tag].start)
            {
                ApplyRichTextTag(stack, tags[tag]);
                // A negative length counts as none; a long one ends the text.
                pos = static_cast<int32_t>(
                    std::min<int64_t>(textLength, static_cast<int64_t>(pos) + std::max(tags[tag].length, 0)));
                ++tag;
            }
            if (pos >= textLength)
                break;
            int32_t s = stack.back().size;
            int32_t t = stack.back().style;
            // Appended characters carry their own size and style, so tags left open in the text do
            // not affect them. The arrays are empty until the first rebuild, which is why rebuilt
            // is tested first.
            if (rebuilt && sizes[pos] != -1)
            {
                s = sizes[pos];
                t = styles[pos];
            }
            // Rendering and the cell size need the real size; lookups and new records fold it back
            // to 0.
            if (s == 0)
                s = m_FontSize;
            // Updated before placement, so the character that fails to fit counts towards the
            // enlarged cell.
            largest = std::max(largest, s);
            const uint16_t ch = text[pos];
            // The order matters: a character no font can supply is passed over, one already cached
            // is stamped as used, and only the rest are rendered.
            if (DynamicFont::HasCharacter(ch) && !IsCharacterCached(ch, s, t) &&
                !PlaceCharacterInTexture(ch, s, t))
            {
                full = true;
                break;
            }
            ++pos;
        }
        if (!full)
            break;
        if (!rebuilt)
        {
            // Must run before RebuildDynamicTexture below clears the records it reads.
            AppendCharactersUsedThisFrame(text, sizes, styles);
            rebuilt = true;
        }
        else
        {
            EnlargeDynamicTexture(largest);
        }
        if (!RebuildDynamicTexture())
            return false;
    }

    // Notified once after the final pass, when the placements are settled, however many rebuilds
    // it took.
    if (rebuilt)
        NotifyGlyphTextureRebuilt();
    return true;
}

// Every earlier glyph position is void after a rebuild, so cached generators are cleared before
// the text meshes are built again.
void Font::NotifyGlyphTextureRebuilt()
{
    FontContext& context = GetFontContext();
    ++context.rebuildNotifyDepth;
    ClearTextMeshGenerators();
    RebuildAllTextMeshes();
    --context.rebuildNotifyDepth;
    // A rebuild set off while the meshes are refreshed returns here at a depth above 0, leaving
    // the script callback to the outermost call.
    if (context.rebuildNotifyDepth != 0)
        return;
    // Without a script runtime, callback method or managed wrapper there is nobody to tell, and
    // the refresh of the text meshes stands on its own.
    if (FindMonoManager() == nullptr)
        return;
    ScriptingMethodPtr method = GetScriptingManager().GetCommonClasses().fontInvokeTextureRebuildCallback;
    if (method == nullptr)
        return;
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(this);
    if (wrapper == nullptr)
        return;
    // On the wrapper, without arguments; a thrown exception is logged and goes no further.
    ScriptingInvocation invocation(method);
    invocation.object = wrapper;
    invocation.logContextInstanceID = GetInstanceID();
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}
