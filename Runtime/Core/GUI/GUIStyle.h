#pragma once

// The native records of GUI styles: what a style holds, as serialization reads and writes
// it and the script bridge converts managed styles into. Plain data; the GUI that draws
// with them is Runtime/IMGUI/.

#include <cstdint>
#include <initializer_list>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Utilities/CoreString.h"

// The four edges' offsets of a rectangle: a style's border, margin, padding and overflow.
struct RectOffset
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

inline bool operator==(const RectOffset& a, const RectOffset& b)
{
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}

struct GUIStyleState
{
    // Instance ID of the background texture; 0 for none.
    int32_t background = 0;
    ColorRGBAf textColor{0.0f, 0.0f, 0.0f, 1.0f};
};

struct GUIStyle
{
    core::string name;
    GUIStyleState normal;
    GUIStyleState hover;
    GUIStyleState active;
    GUIStyleState focused;
    GUIStyleState onNormal;
    GUIStyleState onHover;
    GUIStyleState onActive;
    GUIStyleState onFocused;
    RectOffset border;
    RectOffset margin;
    RectOffset padding;
    RectOffset overflow;
    // Instance ID of the font; 0 for the default.
    int32_t font = 0;
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    int32_t alignment = 0;
    bool wordWrap = false;
    bool richText = true;
    int32_t textClipping = 0;
    int32_t imagePosition = 0;
    Vector2f contentOffset;
    // Extra shift of the content's clip rectangle and of cursor and selection positions.
    // Set only by script calls; never stored.
    Vector2f clipOffset;
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    bool stretchWidth = true;
    bool stretchHeight = false;

    // Copies every field, the clip offset included, the name by value.
    void CopyConstruct(const GUIStyle& other) { *this = other; }
};

inline bool operator==(const GUIStyleState& a, const GUIStyleState& b)
{
    return a.background == b.background && a.textColor.r == b.textColor.r && a.textColor.g == b.textColor.g &&
           a.textColor.b == b.textColor.b && a.textColor.a == b.textColor.a;
}

// Field-by-field equality, the never-stored clip offset included.
inline bool operator==(const GUIStyle& a, const GUIStyle& b)
{
    return a.name == b.name && a.normal == b.normal && a.hover == b.hover && a.active == b.active &&
           a.focused == b.focused && a.onNormal == b.onNormal && a.onHover == b.onHover &&
           a.onActive == b.onActive && a.onFocused == b.onFocused && a.border == b.border &&
           a.margin == b.margin && a.padding == b.padding && a.overflow == b.overflow && a.font == b.font &&
           a.fontSize == b.fontSize && a.fontStyle == b.fontStyle && a.alignment == b.alignment &&
           a.wordWrap == b.wordWrap && a.richText == b.richText && a.textClipping == b.textClipping &&
           a.imagePosition == b.imagePosition && a.contentOffset == b.contentOffset &&
           a.clipOffset == b.clipOffset && a.fixedWidth == b.fixedWidth && a.fixedHeight == b.fixedHeight &&
           a.stretchWidth == b.stretchWidth && a.stretchHeight == b.stretchHeight;
}

// Calls reference with each instance ID the style refers to, in stored order: the eight
// states' backgrounds, then the font. Style is GUIStyle or const GUIStyle, so the IDs can be
// rewritten or only read.
template <class Style, class Function> void ForEachGUIStyleReference(Style& style, Function reference)
{
    for (auto* state : {&style.normal, &style.hover, &style.active, &style.focused, &style.onNormal,
                        &style.onHover, &style.onActive, &style.onFocused})
        reference(state->background);
    reference(style.font);
}
