#pragma once

// A random 128-bit identifier (four 32-bit words) and its 32-character text, which makes
// unique names such as temporary files. Any thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

struct GUID
{
    uint32_t data[4] = {0, 0, 0, 0};

    bool operator==(const GUID& other) const = default;
};

// A new random (version 4) identifier: 16 bytes from the system's random source, with the
// version and variant bits set, read as four little-endian words.
GUID CreateGUID();

constexpr int kGUIDStringLength = 32;
// 32 lowercase hexadecimal digits, 8 per word in word order, each word's lowest 4 bits first
// (a word whose only set bit is bit 4 reads "01000000"), then a terminating zero.
void GUIDToChars(const GUID& guid, char (&text)[kGUIDStringLength + 1]);
core::string GUIDToString(const GUID& guid);
