/*
 * Gives FFKeyTable its hash, read straight from the key's memory, so two keys must match in every
 * byte to be sure of the same hash.
 */
#include "Runtime/GfxDevice/GLES/FFKeyTable.h"

uint64_t HashFFProgramKey(const FFProgramKey& key)
{
    constexpr size_t kWords = sizeof(FFProgramKey) / sizeof(uint64_t);
    // Bytes left over after the last whole word would not be hashed.
    static_assert(kWords * sizeof(uint64_t) == sizeof(FFProgramKey));
    // Odd 64-bit constants, one per word.
    static constexpr uint64_t kMultipliers[kWords] = {
        0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0xD6E8FEB86659FD93ull,
        0xFF51AFD7ED558CCDull, 0xC4CEB9FE1A85EC53ull, 0x87C37B91114253D5ull, 0x4CF5AD432745937Full,
        0x2127599BF4325C37ull, 0x880355F21E6D1965ull, 0xA0761D6478BD642Full, 0xE7037ED1A0B428DBull,
        0x8EBC6AF09C88C6E3ull, 0x589965CC75374CC3ull};
    uint64_t words[kWords];
    std::memcpy(words, &key, sizeof(words));
    uint64_t sum = 0;
    for (size_t i = 0; i < kWords; ++i)
        sum += (words[i] ^ (words[i] >> 29)) * kMultipliers[i];
    // FFKeyTable picks a slot from the low bits, so the high bits are folded down into them.
    sum ^= sum >> 32;
    sum *= 0x9E3779B97F4A7C15ull;
    return sum ^ (sum >> 29);
}
