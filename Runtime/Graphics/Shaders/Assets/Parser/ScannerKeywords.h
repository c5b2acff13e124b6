#pragma once

// The scanner's keywords: for a word (letters, digits, "_" and "#", compared in either case)
// what it is in each scanner state. Main thread.

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderScanner.h"

namespace ShaderKit
{
// Pseudo-tokens of the directive words.
enum ScannerDirective : int16_t
{
    kDirectiveLine = -1,
    kDirectiveWarning = -2,
    kDirectiveError = -3,
};

struct KeywordAction
{
    // 0: not a keyword in this state.
    int16_t token = 0;
    // -1: the state does not change.
    int8_t nextState = -1;
    // "Previous", "Texture", "Constant", "Primary": followed by one space and "alpha", the
    // source's alpha (value plus 4).
    bool alphaVariant = false;
    int32_t value = 0;
};

// The fold of a word character: letters to lower case; digits, "_" and "#" stay distinct.
inline unsigned char FoldKeywordCharacter(unsigned char c)
{
    return static_cast<unsigned char>(c | 0x20);
}
inline uint32_t HashKeywordCharacter(uint32_t hash, unsigned char c)
{
    return (hash ^ FoldKeywordCharacter(c)) * 16777619u;
}
constexpr uint32_t kKeywordHashStart = 2166136261u;

// The actions of the word (its characters' hash chained from kKeywordHashStart), one per
// scanner state; null when the word is no keyword in any state.
const KeywordAction* FindKeyword(const char* word, size_t length, uint32_t hash);
} // namespace ShaderKit
