/*
 * Measures, places and draws styled text and images, and runs the button and label controls on top
 * of that. A draw call rounds the rectangle to whole pixels, picks a style state, draws the
 * background and then lays out and draws the content inside the padding. Text meshes for drawing
 * and for caret work come from the same generator path, so caret positions agree with the drawn
 * glyphs. The clip rectangle is shared device state: helpers that narrow it put the visible
 * rectangle back before they finish, because later drawing relies on it.
 */
#include "Runtime/IMGUI/GUIStyleDrawing.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/IMGUI/GUIClipDevice.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Player/InputEvent.h"

namespace
{
constexpr int32_t kButtonHint = 2001146706;
// Indexed by alignment, three columns to a row: the share of the spare space that goes to the left
// of the content and above it. Alignment 5 gives 1.0 and 0.5, the right edge at middle height.
constexpr float kHorizontalFactors[9] = {0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f};
constexpr float kVerticalFactors[9] = {0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f};

// Main thread.
GUIContent* g_TempContent = nullptr;

// Halves always go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3. Rectangles scrolled past the origin therefore snap the same way as others.
float Round(float v)
{
    return std::floor(v + 0.5f);
}

// The right and bottom edges are excluded, so a point on the border of two touching rectangles
// belongs to one of them only. With x 10 and width 20, 10 is inside and 30 is not; an empty
// rectangle contains nothing.
bool StyleContains(const Rectf& r, Vector2f p)
{
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// Rectangles that don't meet give a size of zero, never a negative one: spans 0 to 10 and 20 to 30
// yield x 20, width 0. Callers can test for an empty result with width or height <= 0.
Rectf Intersect(const Rectf& a, const Rectf& b)
{
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return Rectf{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rectf Moved(const Rectf& r, Vector2f by)
{
    return Rectf{r.x + by.x, r.y + by.y, r.width, r.height};
}

// A background whose texture no longer resolves counts as none, so state selection falls back just
// as if it had never been set.
bool HasBackground(const GUIStyleState& state)
{
    return ResolveGUITexture(state.background) != nullptr;
}

Material* ResolveGUIMaterial(int32_t instanceID)
{
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Material)
               ? static_cast<Material*>(object)
               : nullptr;
}

// Alpha halved when GUI is disabled.
ColorRGBAf Faded(ColorRGBAf color, const IMGUIState& state)
{
    if (!state.enabled)
        color.a *= 0.5f;
    return color;
}

// The colour is the GUI colour times the content colour times the state's text colour, halved in
// alpha when disabled, and it is handed to the generator. That is why DrawStyleText can leave the
// material white. Every caller has to handle a null result.
TextMeshGenerator* StyleGenerator(const GUIStyle& style, const IMGUIState& state, const Rectf& rect,
                                  const GUIContent& content, const ColorRGBAf& stateColor)
{
    // Without any font (none of the style's, no default, no built-in one) there is no text;
    // the font lookup has logged why.
    Font* font = GetStyleFont(style);
    if (font == nullptr)
        return nullptr;
    const ColorRGBAf color =
        Faded(MultiplyColors(MultiplyColors(state.color, state.contentColor), stateColor), state);
    return GetGeneratorForStyle(GetStyleContentRect(style, rect), content.text,
                                ResolveGUITexture(content.image), font, style.alignment, style.wordWrap,
                                style.richText, ToColorRGBA32(color), style.fontSize, style.fontStyle,
                                style.imagePosition);
}

// For measuring and caret work: the normal state's text colour.
TextMeshGenerator* MeasureGenerator(const GUIStyle& style, const IMGUIState& state, const Rectf& rect,
                                    const GUIContent& content)
{
    return StyleGenerator(style, state, rect, content, style.normal.textColor);
}

// The overflow enlarges only the painted image, not the content area: x 10 and width 100 with
// overflow 2 left and 3 right paint from x 8 over a width of 105.
void DrawStyleBackground(const GUIStyle& style, const IMGUIState& state, const Rectf& rect,
                         const GUIStyleState& styleState)
{
    // Set before the background test, so the clip is right for what follows even when the state
    // has no background.
    SetGUIClipRect(state.clip.GetVisibleRect());
    Texture* background = ResolveGUITexture(styleState.background);
    if (background == nullptr)
        return;
    const RectOffset& o = style.overflow;
    const Rectf grown{rect.x - o.left, rect.y - o.top, rect.width + o.left + o.right,
                      rect.height + o.top + o.bottom};
    const ColorRGBAf color = Faded(MultiplyColors(state.color, state.backgroundColor), state);
    DrawStyleTexture(grown, background, static_cast<float>(style.border.left),
                     static_cast<float>(style.border.right), static_cast<float>(style.border.top),
                     static_cast<float>(style.border.bottom), color);
}

// Draws an already generated mesh at the anchor of textRect by shifting the view matrix, so the
// mesh itself needs no rebuilding when only its position changes.
void DrawStyleText(const GUIStyle& style, const Rectf& textRect, TextMeshGenerator& generator)
{
    GfxDevice* device = GetGfxDevice();
    Material* material = GetGUITextMaterial();
    // The generator's own font comes first, so that the texture bound below belongs to the mesh
    // being drawn.
    Font* font = generator.GetFont() != nullptr ? generator.GetFont() : GetStyleFont(style);
    if (device == nullptr || material == nullptr || font == nullptr)
        return;
    // Interned once: every text of every repaint comes here.
    static const FastPropertyName color = InternPropertyName("_Color");
    static const FastPropertyName mainTex = InternPropertyName("_MainTex");
    // White leaves the colour given to the generator unchanged. The material is shared by all
    // texts, so the value is set each time.
    material->SetColor(color, ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f});
    Texture* texture = ResolveGUITexture(font->GetTexture().GetInstanceID());
    // A font without a texture of its own that resolves supplies the main texture of its default
    // material instead.
    if (texture == nullptr)
        if (Material* fontMaterial = ResolveGUIMaterial(font->GetDefaultMaterial().GetInstanceID()))
            texture = fontMaterial->GetTexture(mainTex);
    material->SetTexture(mainTex, texture);

    // Only the view matrix moves, and the world clip planes are not derived from the moved
    // one: putting the view back restores everything.
    const Matrix4x4f view = device->GetViewMatrix();
    const Vector2f offset = generator.GetRectAnchorOffset(textRect);
    Matrix4x4f translation;
    translation.SetTranslate(Vector3f(offset.x, offset.y, 0.0f));
    // The translation stands on the right, so it applies to the mesh in local GUI pixels before
    // the existing view transform does.
    device->SetViewMatrix(view * translation);
    const int32_t passes = material->GetPassCount();
    // A pass that yields no channel map is skipped, and the remaining passes still run.
    for (int32_t pass = 0; pass < passes; ++pass)
        if (const VertexChannelMap* channels = material->SetPass(pass))
            generator.Render(*channels);
    device->SetViewMatrix(view);
}

// Sizes are gathered first, then placed together, because the image may shrink to leave room for
// the text. Both parts use the GUI and content colours; the state's text colour affects the text
// alone.
void DrawStyleContent(const GUIStyle& style, const IMGUIState& state, const Rectf& rect,
                      const GUIContent& content, const GUIStyleState& styleState)
{
    const ColorRGBAf imageColor = Faded(MultiplyColors(state.color, state.contentColor), state);
    TextMeshGenerator* generator = nullptr;
    Vector2f textSize(0.0f, 0.0f);
    // For an image-only style, or without text, the text size stays zero, which leaves the text
    // rectangle empty further down.
    if (style.imagePosition != 2 && content.text.length() > 0)
    {
        generator = StyleGenerator(style, state, rect, content, styleState.textColor);
        if (generator != nullptr)
            textSize = Vector2f(generator->GetTextWidth(), generator->GetTextHeight());
    }
    Texture* image = style.imagePosition != 3 ? ResolveGUITexture(content.image) : nullptr;
    const Vector2f imageSize = image != nullptr ? Vector2f(static_cast<float>(image->GetDataWidth()),
                                                           static_cast<float>(image->GetDataHeight()))
                                                : Vector2f(0.0f, 0.0f);
    const Rectf contentRect = GetStyleContentRect(style, rect);
    const StyleContentPlacement placed = PlaceStyleContent(
        contentRect, imageSize, textSize, style.imagePosition, style.alignment, style.contentOffset);

    const Rectf& visible = state.clip.GetVisibleRect();
    bool clipped = false;
    // Narrowing happens only when the content really exceeds its rectangle. Content that fits is
    // limited by the visible rectangle alone, even in a style with clipping on.
    if (style.textClipping != 0 &&
        (placed.contentSize.x > contentRect.width || placed.contentSize.y > contentRect.height))
    {
        const Vector2f shift(style.contentOffset.x + style.clipOffset.x,
                             style.contentOffset.y + style.clipOffset.y);
        const Rectf clip = Intersect(Moved(contentRect, shift), visible);
        // Leaving here needs no restoring, since the clip rectangle has not been changed yet.
        if (clip.width <= 0.0f || clip.height <= 0.0f)
            return;
        SetGUIClipRect(clip);
        clipped = true;
    }
    else
        SetGUIClipRect(visible);

    if (placed.textRect.width > 0.0f && generator != nullptr)
        DrawStyleText(style, placed.textRect, *generator);
    // A positive width can only come from a resolved image, so the texture isn't null here. Zero
    // borders stretch the image as a whole.
    if (placed.imageRect.width > 0.0f)
        DrawStyleTexture(placed.imageRect, image, 0.0f, 0.0f, 0.0f, 0.0f, imageColor);
    // Whatever is drawn next expects the region's full visible rectangle.
    if (clipped)
        SetGUIClipRect(visible);
}

// The clip for selection work: the visible rectangle, or with text clipping the content
// rectangle cut to it (intersectFirst) or moved first.
Rectf SelectionClip(const GUIStyle& style, const IMGUIState& state, const Rectf& contentRect,
                    bool intersectFirst)
{
    const Rectf& visible = state.clip.GetVisibleRect();
    if (style.textClipping == 0)
        return visible;
    const Vector2f shift(style.contentOffset.x + style.clipOffset.x,
                         style.contentOffset.y + style.clipOffset.y);
    return intersectFirst ? Moved(Intersect(contentRect, visible), shift)
                          : Intersect(Moved(contentRect, shift), visible);
}

// Paints a solid colour by tinting the white texture, so it goes through the same blend material
// and obeys the same clip rectangle as styled images.
void DrawBlendRect(const Rectf& r, const ColorRGBAf& color)
{
    DrawStyleTexture(r, GetBuiltinWhiteTexture(), 0.0f, 0.0f, 0.0f, 0.0f, color);
}

// GetCursorPixelPosition adds both the content offset and the clip offset. Taking the latter out
// again leaves a position that can be drawn at.
Vector2f LessClipOffset(Vector2f p, const GUIStyle& style)
{
    return Vector2f(p.x - style.clipOffset.x, p.y - style.clipOffset.y);
}

// Equal positions draw a caret, different ones a highlight. The highlight is meant to lie under
// the text, so this has to run before the content is drawn.
void DrawStyleSelection(const GUIStyle& style, IMGUIState& state, const Rectf& drawRect,
                        const GUIContent& content, int32_t first, int32_t last, const ColorRGBAf& cursorColor,
                        const ColorRGBAf& selectionColor)
{
    if (!state.enabled)
        return;
    const float lineHeight = GUIStyleDrawing::GetLineHeight(style);
    const Rectf contentRect = GetStyleContentRect(style, drawRect);
    SetGUIClipRect(SelectionClip(style, state, contentRect, false));
    if (first == last)
    {
        const Vector2f caret =
            GUIStyleDrawing::GetCursorPixelPosition(style, state, drawRect, content, first);
        DrawBlendRect(GUIStyleDrawing::GetCursorRect(caret, style, drawRect, first == content.text.length(),
                                                     lineHeight),
                      MultiplyColors(state.color, cursorColor));
    }
    else
    {
        // A selection made backwards has first > last, while the rectangle code needs the earlier
        // position first.
        const int32_t lo = std::min(first, last);
        const int32_t hi = std::max(first, last);
        const Vector2f a = LessClipOffset(
            GUIStyleDrawing::GetCursorPixelPosition(style, state, drawRect, content, lo), style);
        const Vector2f b = LessClipOffset(
            GUIStyleDrawing::GetCursorPixelPosition(style, state, drawRect, content, hi), style);
        Rectf rects[3];
        const int32_t count = GetStyleSelectionRects(a, b, lineHeight, contentRect, rects);
        const ColorRGBAf color = MultiplyColors(state.color, selectionColor);
        for (int32_t i = 0; i < count; ++i)
            DrawBlendRect(rects[i], color);
    }
    SetGUIClipRect(state.clip.GetVisibleRect());
}

// Underlines text still being composed, one bar per line from the earlier position to the later
// one, in the text's own colour without the disabled fade, as a disabled GUI draws none.
void DrawCompositionUnderline(const GUIStyle& style, IMGUIState& state, const Rectf& drawRect,
                              const GUIContent& content, const GUIStyleState& styleState, int32_t first,
                              int32_t last)
{
    if (!state.enabled)
        return;
    const float lineHeight = GUIStyleDrawing::GetLineHeight(style);
    const Rectf contentRect = GetStyleContentRect(style, drawRect);
    SetGUIClipRect(SelectionClip(style, state, contentRect, true));
    const ColorRGBAf color =
        MultiplyColors(MultiplyColors(state.color, styleState.textColor), state.contentColor);
    // At least one pixel: a line height of 20 gives 0.6 and so 1, while 50 gives 1.5.
    const float thickness = std::max(1.0f, 0.03f * lineHeight);
    const int32_t lo = std::min(first, last);
    const int32_t hi = std::max(first, last);
    Vector2f a =
        LessClipOffset(GUIStyleDrawing::GetCursorPixelPosition(style, state, drawRect, content, lo), style);
    const Vector2f b =
        LessClipOffset(GUIStyleDrawing::GetCursorPixelPosition(style, state, drawRect, content, hi), style);
    const float right = contentRect.x + contentRect.width;
    float x = a.x;
    // Each turn underlines to the right edge and goes down one rounded-up line. With line height
    // 16.5 and ends at y 0 and 34, bars are drawn for y 0 and 17, and the last line at 34 is left
    // to the call after the loop. The 0.01 keeps float error from adding a bar.
    while (a.y < b.y - 0.01f)
    {
        DrawBlendRect(Rectf{x, a.y + 0.95f * lineHeight - thickness, right - x + 1.0f, thickness}, color);
        a.y += std::ceil(lineHeight);
        // Lines after the first start at the left content edge, not at the selection's start.
        x = contentRect.x;
    }
    DrawBlendRect(Rectf{x, a.y + 0.95f * lineHeight - thickness, b.x - x + 1.0f, thickness}, color);
    SetGUIClipRect(state.clip.GetVisibleRect());
}

// Overwriting the type in the shared event is what tells later controls that it has been dealt
// with. The original type is lost, so read it beforehand if it is needed.
void UseStyleEvent(InputEvent& event)
{
    event.type = kGUIUsed;
}

// Summed as floats, as the layout takes it: two paddings near 2^31 overflow an int.
float HorizontalPadding(const GUIStyle& style)
{
    return static_cast<float>(style.padding.left) + static_cast<float>(style.padding.right);
}
} // namespace

// One shared instance, made on first use. It keeps whatever the last user put in it, and the next
// user overwrites that, so don't hold the reference across other GUI calls or past
// ReleaseTempGUIContent.
GUIContent& GetTempGUIContent()
{
    if (g_TempContent == nullptr)
        g_TempContent = VEXEL_NEW(GUIContent, kMemDefault);
    return *g_TempContent;
}

void ReleaseTempGUIContent()
{
    VEXEL_DELETE(g_TempContent, kMemDefault);
    // Cleared so that a later GetTempGUIContent allocates anew instead of returning freed memory.
    g_TempContent = nullptr;
}

// Zero stands for "no texture" and skips the lookup. An ID of a destroyed object or of another
// class gives null as well.
Texture* ResolveGUITexture(int32_t instanceID)
{
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Texture)
               ? static_cast<Texture*>(object)
               : nullptr;
}

Font* ResolveGUIFont(int32_t instanceID)
{
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Font)
               ? static_cast<Font*>(object)
               : nullptr;
}

ColorRGBAf MultiplyColors(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Picks by rising priority: normal, hover, focus, active, with disabled overriding them all. A
// state counts only if its background resolves, so one that sets just a text colour is never
// chosen over normal. The result refers into the style, which must outlive its use.
const GUIStyleState& GetStyleState(const GUIStyle& style, bool guiEnabled, bool isHover, bool isActive,
                                   bool on, bool hasKeyboardFocus)
{
    const GUIStyleState* normal = on ? &style.onNormal : &style.normal;
    const GUIStyleState* hover = on ? &style.onHover : &style.hover;
    const GUIStyleState* active = on ? &style.onActive : &style.active;
    const GUIStyleState* focused = on ? &style.onFocused : &style.focused;
    const GUIStyleState* candidate = normal;
    if (isHover && HasBackground(*hover))
        candidate = hover;
    // Focus outranks hover. Without a focused background the hover look stands in for it, even
    // when the pointer is elsewhere.
    if (hasKeyboardFocus)
    {
        if (HasBackground(*focused))
            candidate = focused;
        else if (HasBackground(*hover))
            candidate = hover;
    }
    // Being pressed isn't enough: with the pointer dragged off, the control drops back to its
    // focus or normal look.
    if (isActive && isHover && HasBackground(*active))
        candidate = active;
    if (!guiEnabled)
        candidate = normal;
    // The "on" variants fall back among themselves first, to onNormal, and reach the plain normal
    // state only when onNormal has no background either.
    if (on)
    {
        if (HasBackground(*candidate) && guiEnabled)
            return *candidate;
        return HasBackground(style.onNormal) ? style.onNormal : style.normal;
    }
    return HasBackground(*candidate) ? *candidate : style.normal;
}

// Padding larger than the rectangle gives a negative width or height, which isn't clamped here.
// PlaceStyleContent copes with that when it scales the image.
Rectf GetStyleContentRect(const GUIStyle& style, const Rectf& rect)
{
    const RectOffset& p = style.padding;
    return Rectf{rect.x + p.left, rect.y + p.top, rect.width - p.left - p.right,
                 rect.height - p.top - p.bottom};
}

// Computes where image and text go without touching the device. Position 0 puts the image left of
// the text, 1 above it, 2 shows the image alone and 3 the text alone; any other value leaves both
// rectangles empty. Text keeps its size, and only the image is scaled.
StyleContentPlacement PlaceStyleContent(const Rectf& c, Vector2f imageSize, Vector2f textSize,
                                        int32_t imagePosition, int32_t alignment, Vector2f contentOffset)
{
    StyleContentPlacement out;
    float iw = imageSize.x;
    float ih = imageSize.y;
    const float tw = textSize.x;
    const float th = textSize.y;
    // An image missing one dimension counts as absent, which also keeps zero out of the divisions
    // below.
    if (iw <= 0.0f || ih <= 0.0f)
        iw = ih = 0.0f;
    if (iw > 0.0f)
    {
        // The scale keeps the aspect ratio. For content 100 x 20, text 60 wide and an image of 32
        // x 32 at position 0, min(20/32, 40/32) is 0.625, so the image becomes 20 x 20.
        float k = 1.0f;
        if (imagePosition == 0)
            k = std::min(c.height / ih, (c.width - tw) / iw);
        else if (imagePosition == 1)
            k = std::min(c.width / iw, (c.height - th) / ih);
        else if (imagePosition == 2)
            k = std::min({1.0f, c.width / iw, c.height / ih});
        // Never enlarges. When the text alone is wider than the content the room is negative, the
        // scale becomes 0 and the image disappears instead of turning inside out.
        k = std::clamp(k, 0.0f, 1.0f);
        iw = Round(iw * k);
        ih = Round(ih * k);
    }
    float cw = 0.0f;
    float ch = 0.0f;
    switch (imagePosition)
    {
    case 0:
        cw = tw + iw, ch = std::max(ih, th);
        break;
    case 1:
        cw = std::max(iw, tw), ch = th + ih;
        break;
    case 2:
        cw = iw, ch = ih;
        break;
    case 3:
        cw = tw, ch = th;
        break;
    default:
        break;
    }
    out.contentSize = Vector2f(cw, ch);
    // An alignment outside 0 to 8 is treated as upper left and never indexes the tables.
    const bool known = alignment >= 0 && alignment < 9;
    const float h = known ? kHorizontalFactors[alignment] : 0.0f;
    const float v = known ? kVerticalFactors[alignment] : 0.0f;
    // With c.x 10, width 100, content 80 wide and factor 0.5, x0 is 10 + 0.5 * 20 = 20. Content
    // wider than its rectangle makes the spare space negative, so centred content spills over
    // equally on both sides.
    const float x0 = Round(c.x + h * (c.width - cw) + contentOffset.x);
    const float y0 = Round(c.y + v * (c.height - ch) + contentOffset.y);
    switch (imagePosition)
    {
    case 0:
        if (iw > 0.0f)
            out.imageRect = Rectf{x0, y0 + (ch - ih) / 2.0f, iw, ih};
        // Next to an image the text starts one pixel further right. That gap isn't counted in
        // contentSize.
        if (tw > 0.0f)
            out.textRect = Rectf{iw > 0.0f ? x0 + iw + 1.0f : x0, y0 + (ch - th) / 2.0f, tw, th};
        break;
    case 1:
        // Halving the spare width can give half pixels, so the result is rounded again to keep the
        // image on the pixel grid.
        if (iw > 0.0f)
            out.imageRect = Rectf{Round(x0 + (cw - iw) / 2.0f), y0, iw, ih};
        if (tw > 0.0f)
            out.textRect = Rectf{Round(x0 + (cw - tw) / 2.0f), y0 + ih, tw, th};
        break;
    case 2:
        if (iw > 0.0f)
            out.imageRect = Rectf{Round(x0 + (cw - iw) / 2.0f), y0, iw, ih};
        break;
    case 3:
        if (tw > 0.0f)
            out.textRect = Rectf{x0, y0, tw, th};
        break;
    default:
        break;
    }
    return out;
}

// Needs a before b in text order. With content from x 10, 100 wide, line height 16, a (40, 0) and
// b (30, 32), it gives {40, 0, 70, 16} for the first line, {10, 16, 100, 16} for the full lines
// between and {10, 32, 21, 16} for the last.
int32_t GetStyleSelectionRects(Vector2f a, Vector2f b, float lineHeight, const Rectf& content, Rectf out[3])
{
    if (a.y == b.y)
    {
        out[0] = Rectf{a.x, a.y, b.x - a.x + 1.0f, lineHeight};
        return 1;
    }
    int32_t count = 0;
    out[count++] = Rectf{a.x, a.y, content.x + content.width - a.x, lineHeight};
    // For two adjacent lines this rectangle has height 0 but still counts, so a selection over
    // several lines gives two or three rectangles.
    out[count++] = Rectf{content.x, a.y + lineHeight, content.width, b.y - a.y - lineHeight};
    // An end at the very start of a line has nothing to highlight there, so no one-pixel sliver is
    // added.
    if (b.x != content.x)
        out[count++] = Rectf{content.x, b.y, b.x - content.x + 1.0f, lineHeight};
    return count;
}

namespace GUIStyleDrawing
{
// Rounds the edges, not the size, so neighbours share a border without gap or overlap: x 10.4 and
// width 20.4 run from 10 to Round(30.8) = 31, where a rectangle starting at 30.8 begins too. A
// fixed size of 0 means the rectangle's own size is used.
Rectf GetDrawRect(const GUIStyle& style, const Rectf& rect)
{
    const float width = style.fixedWidth != 0.0f ? style.fixedWidth : rect.width;
    const float height = style.fixedHeight != 0.0f ? style.fixedHeight : rect.height;
    const float x0 = Round(rect.x);
    const float y0 = Round(rect.y);
    const float x1 = Round(rect.x + width);
    const float y1 = Round(rect.y + height);
    return Rectf{x0, y0, x1 - x0, y1 - y0};
}

Rectf GetCursorRect(Vector2f caret, const GUIStyle& style, const Rectf& drawRect, bool atEnd,
                    float lineHeight)
{
    Vector2f p = LessClipOffset(caret, style);
    // A caret after the last character may fall on the excluded right edge. For a rectangle from 0
    // to 100, a caret at 100 moves to 99 and stays visible.
    if (atEnd && p.x >= drawRect.x + drawRect.width)
        p.x -= 1.0f;
    return Rectf{p.x, p.y, 1.0f, lineHeight};
}

// Rectangles wholly above or below the visible area are skipped before any text is generated,
// which keeps long scrolled lists cheap. There is no such test sideways; there the clip rectangle
// does the cutting.
void Draw(const GUIStyle& style, IMGUIState& state, const Rectf& rect, const GUIContent& content,
          bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    const Rectf drawRect = GetDrawRect(style, rect);
    const Rectf& visible = state.clip.GetVisibleRect();
    if (drawRect.y + drawRect.height < visible.y || rect.y > visible.y + visible.height)
        return;
    // Hovering counts as allowed when there is no persistent state to say otherwise.
    const bool hoverAllowed = state.persistent == nullptr || state.persistent->hoverAllowed;
    const GUIStyleState& styleState =
        GetStyleState(style, state.enabled != 0, isHover && hoverAllowed, isActive, on, hasKeyboardFocus);
    DrawStyleBackground(style, state, drawRect, styleState);
    DrawStyleContent(style, state, drawRect, content, styleState);
}

// Derives the four look flags from the shared input state and then hands over to Draw. The pointer
// is tested against the rectangle as passed in, not the rounded one or the style's fixed size.
void DrawForControl(const GUIStyle& style, IMGUIState& state, const Rectf& rect, const GUIContent& content,
                    int32_t controlID, bool on)
{
    const int32_t hot = state.persistent != nullptr ? state.persistent->hotControl : 0;
    const InputEvent& event = state.GetCurrentEvent();
    const bool mouseOver = StyleContains(rect, event.mousePosition);
    const bool insideClip = mouseOver && state.clip.GetMouseInside() != 0;
    bool isHover = false;
    if (insideClip)
    {
        // While another control is hot, as during a drag, this one shows no hover. The mouse is
        // still marked as used, since the pointer does lie over a control.
        isHover = hot == controlID || hot == 0;
        state.mouseUsed = 1;
    }
    const bool isActive = hot == controlID && state.enabled && mouseOver;
    const bool hasKeyboardFocus = state.keyboardControl == controlID && state.enabled && state.focusVisible;
    Draw(style, state, rect, content, isHover, isActive, on, hasKeyboardFocus);
    if (content.tooltip.length() > 0)
    {
        // The hot control keeps its tooltip even after the pointer has left it.
        if (insideClip || isActive || hot == controlID)
            state.SetMouseTooltip(content.tooltip);
        if (hasKeyboardFocus)
            state.SetKeyboardTooltip(content.tooltip);
    }
}

// Here the size is rounded by itself, so width 20.4 gives 20 wherever the rectangle starts,
// whereas GetDrawRect can give 21. Nothing is skipped for being out of view, and the hover flag is
// taken as given.
void DrawWithTextSelection(const GUIStyle& style, IMGUIState& state, const Rectf& rect,
                           const GUIContent& content, bool isHover, bool isActive, bool on,
                           bool hasKeyboardFocus, bool drawSelectionAsComposition, int32_t firstPosition,
                           int32_t lastPosition, const ColorRGBAf& cursorColor,
                           const ColorRGBAf& selectionColor)
{
    const float width = style.fixedWidth != 0.0f ? style.fixedWidth : rect.width;
    const float height = style.fixedHeight != 0.0f ? style.fixedHeight : rect.height;
    const Rectf drawRect{Round(rect.x), Round(rect.y), Round(width), Round(height)};
    const GUIStyleState& styleState =
        GetStyleState(style, state.enabled != 0, isHover, isActive, on, hasKeyboardFocus);
    DrawStyleBackground(style, state, drawRect, styleState);
    // Drawn between background and content, so that the highlight covers the first and lies
    // beneath the glyphs.
    if (hasKeyboardFocus)
    {
        if (drawSelectionAsComposition)
        {
            DrawCompositionUnderline(style, state, drawRect, content, styleState, firstPosition,
                                     lastPosition);
            // Passing the same position twice selects the caret branch, so the underlined text
            // gets a caret at its end and no highlight.
            DrawStyleSelection(style, state, drawRect, content, lastPosition, lastPosition, cursorColor,
                               selectionColor);
        }
        else
            DrawStyleSelection(style, state, drawRect, content, firstPosition, lastPosition, cursorColor,
                               selectionColor);
    }
    DrawStyleContent(style, state, drawRect, content, styleState);
}

// Uses the rectangle as it is, without rounding or fixed sizes, and draws under whatever clip
// rectangle is currently set.
void DrawCursor(const GUIStyle& style, IMGUIState& state, const Rectf& rect, const GUIContent& content,
                int32_t position, const ColorRGBAf& cursorColor)
{
    if (!state.enabled)
        return;
    const Vector2f p = LessClipOffset(GetCursorPixelPosition(style, state, rect, content, position), style);
    DrawBlendRect(Rectf{p.x, p.y, 1.0f, GetLineHeight(style)}, MultiplyColors(state.color, cursorColor));
}

// The result includes the content and clip offsets, the form GetCursorRect expects; take the clip
// offset off before drawing at it. Without a font it is (0, 0), whatever the index.
Vector2f GetCursorPixelPosition(const GUIStyle& style, IMGUIState& state, const Rectf& rect,
                                const GUIContent& content, int32_t index)
{
    TextMeshGenerator* generator = MeasureGenerator(style, state, rect, content);
    if (generator == nullptr)
        return Vector2f(0.0f, 0.0f);
    const Vector2f p = generator->GetCursorPosition(GetStyleContentRect(style, rect), index);
    return Vector2f(p.x + style.contentOffset.x + style.clipOffset.x,
                    p.y + style.contentOffset.y + style.clipOffset.y);
}

int32_t GetCursorStringIndex(const GUIStyle& style, IMGUIState& state, const Rectf& rect,
                             const GUIContent& content, Vector2f point)
{
    TextMeshGenerator* generator = MeasureGenerator(style, state, rect, content);
    if (generator == nullptr)
        return 0;
    // Undoes exactly the offsets GetCursorPixelPosition adds, so the two functions stay inverse to
    // each other. A change to one needs the same change in the other.
    const Vector2f local(point.x - style.contentOffset.x - style.clipOffset.x,
                         point.y - style.contentOffset.y - style.clipOffset.y);
    return generator->GetCursorIndexAt(GetStyleContentRect(style, rect), local);
}

// Counts whole leading characters: with 25 pixels left after padding and advances of 10, the sum
// passes the limit at index 2, so the answer is 2. It is -1 when there is no font or a character
// has no advance, so check for that before using the result as a length.
int32_t GetNumCharactersThatFitWithinWidth(const GUIStyle& style, const UTF16String& text, float width)
{
    Font* font = GetStyleFont(style);
    if (font == nullptr)
        return -1;
    const int32_t length = text.length();
    // The characters are requested at this size and style before the loop reads their advances.
    font->RequestCharactersForText(text.data(), length, style.fontSize, style.fontStyle, RichTextTagList());
    const float limit =
        width - static_cast<float>(style.padding.left) - static_cast<float>(style.padding.right);
    float sum = 0.0f;
    for (int32_t i = 0; i < length; ++i)
    {
        const float advance = font->GetCharacterAdvance(text.data()[i], style.fontSize, style.fontStyle);
        if (advance == 0.0f)
            return -1;
        sum += advance;
        if (sum > limit)
            return i;
    }
    return length;
}

// The natural size with padding, using the image at full size, as no rectangle is given to shrink
// it to. Each fixed dimension replaces its computed one, padding included.
Vector2f CalcSize(const GUIStyle& style, IMGUIState& state, const GUIContent& content)
{
    if (style.fixedWidth != 0.0f && style.fixedHeight != 0.0f)
        return Vector2f(style.fixedWidth, style.fixedHeight);
    float tw = 0.0f, th = 0.0f, iw = 0.0f, ih = 0.0f;
    if (content.text.length() > 0 && style.imagePosition != 2)
        if (TextMeshGenerator* generator = MeasureGenerator(style, state, Rectf{}, content))
            tw = generator->GetTextWidth(), th = generator->GetTextHeight();
    Texture* image = style.imagePosition != 3 ? ResolveGUITexture(content.image) : nullptr;
    if (image != nullptr)
        iw = static_cast<float>(image->GetDataWidth()), ih = static_cast<float>(image->GetDataHeight());
    float w = 0.0f, h = 0.0f;
    switch (style.imagePosition)
    {
    case 0:
        w = tw + iw, h = std::max(th, ih);
        break;
    case 1:
        w = std::max(tw, iw), h = th + ih;
        break;
    case 2:
        w = iw, h = ih;
        break;
    case 3:
        w = tw, h = th;
        break;
    default:
        break;
    }
    // Empty content still takes up one line, so an empty text field doesn't collapse to its
    // padding. Image-only styles are exempt.
    if (style.imagePosition != 2 && content.text.length() == 0 && image == nullptr)
        h = GetLineHeight(style);
    const RectOffset& p = style.padding;
    return Vector2f(style.fixedWidth != 0.0f ? style.fixedWidth : w + p.left + p.right,
                    style.fixedHeight != 0.0f ? style.fixedHeight : h + p.top + p.bottom);
}

// The width includes the padding, which the generator path subtracts before it lays out the text.
// The image counts at its full height, although drawing may scale it down.
float CalcHeight(const GUIStyle& style, IMGUIState& state, const GUIContent& content, float width)
{
    if (style.fixedHeight != 0.0f)
        return style.fixedHeight;
    float th = 0.0f;
    if (TextMeshGenerator* generator =
            MeasureGenerator(style, state, Rectf{0.0f, 0.0f, width, 1000.0f}, content))
        th = generator->GetTextHeight();
    Texture* image = ResolveGUITexture(content.image);
    const float ih = image != nullptr ? static_cast<float>(image->GetDataHeight()) : 0.0f;
    float h = 0.0f;
    switch (style.imagePosition)
    {
    case 0:
        h = std::max(th, ih);
        break;
    case 1:
        h = th + ih;
        break;
    case 2:
        h = ih;
        break;
    case 3:
        h = th;
        break;
    default:
        break;
    }
    return h + style.padding.top + style.padding.bottom;
}

void CalcMinMaxWidth(const GUIStyle& style, const GUIContent& content, float& minWidth, float& maxWidth)
{
    if (style.fixedWidth != 0.0f)
    {
        minWidth = maxWidth = style.fixedWidth;
        return;
    }
    // The style's font size and font style apply only to its own font. When a default font stands
    // in, 0 is passed for both.
    const bool ownFont = ResolveGUIFont(style.font) != nullptr;
    Font* font = GetStyleFont(style);
    if (font == nullptr)
    {
        minWidth = maxWidth = HorizontalPadding(style);
        return;
    }
    TextMeshGenerator* generator = GetTextMeshGenerator(
        content.text, font, style.alignment, 3, 0.0f, 16.0f, 1.0f, style.richText, true,
        ColorRGBA32{0xffffffffu}, ownFont ? style.fontSize : 0, ownFont ? style.fontStyle : 0);
    maxWidth = generator != nullptr ? generator->GetTextWidth() : 0.0f;
    // Wrapping text can be squeezed, so its minimum is capped at 32: a text of 200 gives 32, one
    // of 20 stays at 20. Without wrapping the minimum equals the maximum.
    minWidth = style.wordWrap ? std::min(maxWidth, 32.0f) : maxWidth;
    if (Texture* image = ResolveGUITexture(content.image))
    {
        const float w = static_cast<float>(image->GetDataWidth());
        // An image alone replaces the text widths, one above the text sets a lower bound, and one
        // beside it adds its width. A text-only style ignores it.
        if (style.imagePosition == 2)
            minWidth = maxWidth = w;
        else if (style.imagePosition == 1)
            minWidth = std::max(minWidth, w), maxWidth = std::max(maxWidth, w);
        else if (style.imagePosition == 0)
            minWidth += w, maxWidth += w;
    }
    minWidth += HorizontalPadding(style);
    maxWidth += HorizontalPadding(style);
}

// Scales the font's spacing to the style's size: spacing 18 at font size 16 and a style size of 24
// give 27. If either size is 0 the spacing is returned unscaled, which also avoids dividing by
// zero.
float GetLineHeight(const GUIStyle& style)
{
    Font* font = GetStyleFont(style);
    if (font == nullptr)
        return 0.0f;
    const float spacing = font->GetLineSpacingAtFontSize();
    if (style.fontSize != 0 && font->GetFontSize() != 0)
        return spacing * static_cast<float>(style.fontSize) / static_cast<float>(font->GetFontSize());
    return spacing;
}
} // namespace GUIStyleDrawing

// Returns true for one event only: the release over the button after a press on it, or a space
// while it has keyboard focus. A press makes the control hot, and hotControl carries that between
// calls. Unlike the drawing code, this needs state.persistent to exist.
bool DoButton(IMGUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    // Requested on every event, before any early return, because a control must claim its ID in
    // the same order on each pass to keep it.
    const int32_t id = GetControlIDWithRect(state, kButtonHint, 0, rect);
    InputEvent& event = state.GetCurrentEvent();
    int32_t& hot = state.persistent->hotControl;
    switch (GetEventTypeForControl(state, event, id))
    {
    case kGUIMouseDown:
        if (StyleContains(rect, event.mousePosition))
        {
            // Held as hot from here on, so the release reaches this button even if the pointer has
            // moved away.
            hot = id;
            UseStyleEvent(event);
        }
        return false;
    case kGUIMouseUp:
        if (id != hot)
            return false;
        // Let go before the position test, so a release outside cancels the click but doesn't
        // leave the button hot.
        hot = 0;
        UseStyleEvent(event);
        if (!StyleContains(rect, event.mousePosition))
            return false;
        state.changed = 1;
        return true;
    case kGUIMouseDrag:
        // Swallowing the drag keeps controls behind the button from reacting while it is held.
        if (id == hot)
            UseStyleEvent(event);
        return false;
    case kGUIKeyDown:
        // Character 32 is the space.
        if (event.character == 32 && id == state.keyboardControl)
        {
            UseStyleEvent(event);
            state.changed = 1;
            return true;
        }
        return false;
    case kGUIRepaint:
        GUIStyleDrawing::DrawForControl(style, state, rect, content, id, false);
        return false;
    default:
        return false;
    }
}

// Takes no control ID and acts only on repaint, so adding or removing a label doesn't shift the
// IDs of other controls.
void DoLabel(IMGUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    const InputEvent& event = state.GetCurrentEvent();
    if (event.type != kGUIRepaint)
        return;
    GUIStyleDrawing::Draw(style, state, rect, content, false, false, false, false);
    // The visible rectangle is tested as well, so a label scrolled out of view under the pointer
    // shows no tooltip.
    if (content.tooltip.length() > 0 && StyleContains(rect, event.mousePosition) &&
        StyleContains(state.clip.GetVisibleRect(), event.mousePosition))
        state.SetMouseTooltip(content.tooltip);
}
