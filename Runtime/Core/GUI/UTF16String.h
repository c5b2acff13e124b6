#pragma once

// Text as UTF-16 code units, the form the text layout and the fonts read. For now a plain
// buffer of units in the UTF-16 string label; the GUI's own string type takes its place.

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/UTF8.h"

struct UTF16String
{
    UTF16String() : units(kMemUTF16String) {}
    // The units of UTF-8 text; ill-formed text gives no units.
    explicit UTF16String(const core::string& text) : units(kMemUTF16String)
    {
        ConvertUTF8ToUTF16Array(text, units);
    }

    const uint16_t* data() const { return units.data(); }
    int32_t length() const { return static_cast<int32_t>(units.size()); }
    bool operator==(const UTF16String& other) const
    {
        return units.size() == other.units.size() &&
               std::equal(units.begin(), units.end(), other.units.begin());
    }

    dynamic_array<uint16_t> units;
};
