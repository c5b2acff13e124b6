#pragma once

// Shader keywords: names that switch between variants of a shader's GPU programs ("SPOT",
// "LIGHTMAP_ON" ...). Each name maps to an index 0 to 63 in one process-wide registry, which
// is created on first use with the 19 built-in keywords at indices 0 to 18; further names
// take the next index in the order they are first seen. A set of keywords is a 64-bit mask.
// Main thread; nothing here takes a lock.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

using ShaderKeyword = int32_t;

constexpr int32_t kMaxShaderKeywords = 64;
// The index of a keyword the full registry could not take; it sets no bit.
constexpr ShaderKeyword kInvalidShaderKeyword = kMaxShaderKeywords;

// The index of the name (compared byte for byte, so case-sensitively), registering it when
// new while fewer than 64 names exist; kInvalidShaderKeyword when the registry is full.
ShaderKeyword GetOrCreateShaderKeyword(core::string_view name);

class ShaderKeywordRegistry
{
public:
    // Creates the registry with the built-in keywords unless it exists.
    static void Initialize();
    // Frees the registry; a later use creates it again with the built-ins only.
    static void Cleanup();
};

// Index i below 32 is bit i of the low word, 32 to 63 bit (i - 32) of the high word. Indices
// outside 0 to 63 (the full registry's answer) change and test nothing.
class ShaderKeywordSet
{
public:
    void Enable(ShaderKeyword keyword);
    void Disable(ShaderKeyword keyword);
    bool IsEnabled(ShaderKeyword keyword) const;
    void Reset() { m_Words[0] = m_Words[1] = 0; }
    // 0 the low word, 1 the high word.
    uint32_t GetWord(int word) const { return m_Words[word]; }

    ShaderKeywordSet& operator|=(const ShaderKeywordSet& other);
    friend ShaderKeywordSet operator|(ShaderKeywordSet a, const ShaderKeywordSet& b) { return a |= b; }
    bool operator==(const ShaderKeywordSet& other) const = default;

private:
    uint32_t m_Words[2] = {0, 0};
};

// The keywords the render paths and scripts switch for every draw; all clear at start.
ShaderKeywordSet& GlobalShaderKeywordSet();
