#pragma once

// A property list, as the bundle's information dictionary (<bundle>/Info.plist) and the
// player's device profiles are written: a small XML property-list
// subset of dict, key, string, integer, true, false and array elements, under an optional
// <?xml?> declaration, <!DOCTYPE> and <plist> element, with comments, the five predefined
// entities and self-closing empty elements. Read once at launch; the reader checks every
// step against what remains of the text and refuses nesting deeper than
// kMaxPropertyListDepth. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

constexpr int kMaxPropertyListDepth = 32;

struct PropertyListValue
{
    enum class Kind
    {
        kString,
        kInteger,
        kBoolean,
        kArray,
        kDictionary,
    };

    Kind kind = Kind::kString;
    core::string string;
    int64_t integer = 0;
    bool boolean = false;
    core::vector<PropertyListValue> array;
    // Keys in the text's order; a repeated key keeps its first value.
    core::vector<core::string> keys;
    core::vector<PropertyListValue> values;

    // The dictionary's value for the key; null for a missing key or a value that is no
    // dictionary.
    const PropertyListValue* Find(core::string_view key) const;
};

// A property list file is a few KiB; the readers refuse one larger than this.
constexpr int64_t kMaxPropertyListFileSize = 4 * 1024 * 1024;

// False, with "<fileName>: <what> at offset <n>" logged, for text outside the subset.
bool ParsePropertyList(core::string_view text, core::string_view fileName, PropertyListValue& root);
