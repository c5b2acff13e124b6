#pragma once

// A face of a family in a style: the key of the face caches and the OS font index. Family
// names compare byte by byte, case-sensitively; keys order by family, then style. The style
// is the engine's bits (bold 1, italic 2), never FreeType's style flags (FontEngine.h
// converts them).

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

constexpr int32_t kFontStyleBold = 1;
constexpr int32_t kFontStyleItalic = 2;

struct FontFaceKey
{
    core::string family;
    int32_t style = 0;

    bool operator<(const FontFaceKey& other) const
    {
        const int order = family.compare(other.family);
        return order != 0 ? order < 0 : style < other.style;
    }
    bool operator==(const FontFaceKey& other) const = default;
};
