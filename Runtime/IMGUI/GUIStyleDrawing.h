#pragma once

// Drawing and measuring immediate-mode GUI content with a GUIStyle: the style state picked
// for the control's interaction state, the nine-slice background, the image and text placed
// inside the padding by image position and alignment, clipping, text selections,
// composition underlines and the caret, and the sizes the layout asks for. Also the native
// button and label. Reads the colours, enabled flag, keyboard control, event and clip of the
// IMGUIState; text comes from the cached text mesh generators. Main thread.

#include <cstdint>

#include "Runtime/Core/GUI/GUIStyle.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Utilities/UTF16String.h"

class Font;
class IMGUIState;
class Texture;
class TextMeshGenerator;

// What a control shows: text, tooltip and the instance ID of an image texture (0: none).
struct GUIContent
{
    UTF16String text;
    UTF16String tooltip;
    int32_t image = 0;
};

// The one process-wide content the internal calls convert into for the length of a call.
GUIContent& GetTempGUIContent();
// Frees it (engine shutdown); the next GetTempGUIContent makes a fresh empty one.
void ReleaseTempGUIContent();

// The texture behind an instance ID; null unless the object derives from Texture.
Texture* ResolveGUITexture(int32_t instanceID);
// The font behind an instance ID; null unless the object derives from Font.
Font* ResolveGUIFont(int32_t instanceID);

// The state drawn for the control's interaction state; with GUI disabled normal (or on
// normal when on and it has a background).
const GUIStyleState& GetStyleState(const GUIStyle& style, bool guiEnabled, bool isHover, bool isActive,
                                   bool on, bool hasKeyboardFocus);

// The rectangle less the style's padding.
Rectf GetStyleContentRect(const GUIStyle& style, const Rectf& rect);

struct StyleContentPlacement
{
    Rectf imageRect;
    Rectf textRect;
    Vector2f contentSize;
};

// Image and text inside the content rectangle by image position (0 left of the text, 1
// above it, 2 image only, 3 text only) and alignment (0-8, row-major from the upper left).
// An image is scaled down to fit, never up; unset rectangles stay (0, 0, 0, 0).
StyleContentPlacement PlaceStyleContent(const Rectf& content, Vector2f imageSize, Vector2f textSize,
                                        int32_t imagePosition, int32_t alignment, Vector2f contentOffset);

// The rectangles of a selection from caret a to caret b (either order by index is the
// caller's: a is the smaller index's) with line height L inside the content rectangle: one
// on a single line, else up to three. Returns the count written.
int32_t GetStyleSelectionRects(Vector2f a, Vector2f b, float lineHeight, const Rectf& content, Rectf out[3]);

// Colour multiplied channel by channel.
ColorRGBAf MultiplyColors(const ColorRGBAf& a, const ColorRGBAf& b);

// Operations of one style, named after what the script-facing style calls.
namespace GUIStyleDrawing
{
void Draw(const GUIStyle& style, IMGUIState& state, const Rectf& rect, const GUIContent& content,
          bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
void DrawForControl(const GUIStyle& style, IMGUIState& state, const Rectf& rect, const GUIContent& content,
                    int32_t controlID, bool on);
void DrawWithTextSelection(const GUIStyle& style, IMGUIState& state, const Rectf& rect,
                           const GUIContent& content, bool isHover, bool isActive, bool on,
                           bool hasKeyboardFocus, bool drawSelectionAsComposition, int32_t firstPosition,
                           int32_t lastPosition, const ColorRGBAf& cursorColor,
                           const ColorRGBAf& selectionColor);
void DrawCursor(const GUIStyle& style, IMGUIState& state, const Rectf& rect, const GUIContent& content,
                int32_t position, const ColorRGBAf& cursorColor);
Vector2f GetCursorPixelPosition(const GUIStyle& style, IMGUIState& state, const Rectf& rect,
                                const GUIContent& content, int32_t index);
int32_t GetCursorStringIndex(const GUIStyle& style, IMGUIState& state, const Rectf& rect,
                             const GUIContent& content, Vector2f point);
// -1 when a character has no advance in the style's font.
int32_t GetNumCharactersThatFitWithinWidth(const GUIStyle& style, const UTF16String& text, float width);
Vector2f CalcSize(const GUIStyle& style, IMGUIState& state, const GUIContent& content);
float CalcHeight(const GUIStyle& style, IMGUIState& state, const GUIContent& content, float width);
void CalcMinMaxWidth(const GUIStyle& style, const GUIContent& content, float& minWidth, float& maxWidth);
float GetLineHeight(const GUIStyle& style);

// Where the caret rectangle goes: the caret pixel position less the clip offset, one pixel
// left when it is at the text's end on or past the draw rectangle's right edge.
Rectf GetCursorRect(Vector2f caret, const GUIStyle& style, const Rectf& drawRect, bool atEnd,
                    float lineHeight);
// The drawn rectangle: fixed sizes replace the rectangle's, the corners rounded.
Rectf GetDrawRect(const GUIStyle& style, const Rectf& rect);
} // namespace GUIStyleDrawing

// The immediate button: true when it was clicked (press and release inside) or pressed with
// Space while it has keyboard focus.
bool DoButton(IMGUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
// Draws on repaint; the tooltip becomes the mouse tooltip when the mouse is over it inside
// the visible clip.
void DoLabel(IMGUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
