/*
 * Builds a map from key code to key name and derives the inverse map from it, so both directions
 * hold the same pairs. Codes come from a literal table, from loops over numbered series and from a
 * joystick loop, and their ranges do not overlap. The maps must be built before the lookups can
 * find anything; until then, and again after cleanup, the two global pointers are null and the
 * lookups return their empty result.
 */
#include "Runtime/Player/KeyNames.h"

#include <functional>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
using KeyToNameMap = core::map<int32_t, core::string, kMemInput>;
// Ordered by plain byte-wise comparison; the transparent comparison lets a string_view
// find an entry without building a string.
using NameToKeyMap = core::map<core::string, int32_t, kMemInput, std::less<>>;

KeyToNameMap* g_KeyToName = nullptr;
NameToKeyMap* g_NameToKey = nullptr;

struct NamedKey
{
    int32_t key;
    const char* name;
};

// The named keys that are not part of a numbered series.
constexpr NamedKey kNamedKeys[] = {
    {8, "backspace"},
    {9, "tab"},
    {12, "clear"},
    {13, "return"},
    {19, "pause"},
    {27, "escape"},
    {32, "space"},
    {33, "!"},
    {34, "\""},
    {35, "#"},
    {36, "$"},
    {38, "&"},
    {39, "'"},
    {40, "("},
    {41, ")"},
    {42, "*"},
    {43, "+"},
    {44, ","},
    {45, "-"},
    {46, "."},
    {47, "/"},
    {58, ":"},
    {59, ";"},
    {60, "<"},
    {61, "="},
    {62, ">"},
    {63, "?"},
    {64, "@"},
    {91, "["},
    {92, "\\"},
    {93, "]"},
    {94, "^"},
    {95, "_"},
    {96, "`"},
    {127, "delete"},
    {266, "[.]"},
    {267, "[/]"},
    {268, "[*]"},
    {269, "[-]"},
    {270, "[+]"},
    {271, "enter"},
    {272, "equals"},
    {273, "up"},
    {274, "down"},
    {275, "right"},
    {276, "left"},
    {277, "insert"},
    {278, "home"},
    {279, "end"},
    {280, "page up"},
    {281, "page down"},
    {300, "numlock"},
    {301, "caps lock"},
    {302, "scroll lock"},
    {303, "right shift"},
    {304, "left shift"},
    {305, "right ctrl"},
    {306, "left ctrl"},
    {307, "right alt"},
    {308, "left alt"},
    {309, "right cmd"},
    {310, "left cmd"},
    {311, "left super"},
    {312, "right super"},
    {313, "alt gr"},
    {314, "compose"},
    {315, "help"},
    {316, "print screen"},
    {317, "sys req"},
    {318, "break"},
    {319, "menu"},
    {320, "power"},
    {321, "euro"},
    {322, "undo"},
};

void AddFixedKeys(KeyToNameMap& keys)
{
    for (const NamedKey& named : kNamedKeys)
        keys[named.key] = named.name;
    // Digits and letters use their character values as codes, so '0' to '9' fill the gap from 48
    // to 57 that the table leaves between "/" and ":".
    for (char digit = '0'; digit <= '9'; ++digit)
        keys[digit] = core::string(1, digit);
    for (char letter = 'a'; letter <= 'z'; ++letter)
        keys[letter] = core::string(1, letter);
    for (int32_t n = 0; n < 96; ++n)
        keys[160 + n] = Format("world %d", n);
    for (int32_t digit = 0; digit < 10; ++digit)
        keys[256 + digit] = Format("[%d]", digit);
    // n starts at 1, so f1 is 282, right after "page down" at 281, and f15 is 296.
    for (int32_t n = 1; n <= 15; ++n)
        keys[281 + n] = Format("f%d", n);
    // Seven buttons take 323 to 329 and end just below the first joystick code, 330. An eighth
    // would share its code with button 0 of joystick 0.
    for (int32_t button = 0; button < 7; ++button)
        keys[kMouseButtonKeyBase + button] = Format("mouse %d", button);
}

void AddJoystickButtons(KeyToNameMap& keys)
{
    for (int32_t joystick = 0; joystick < kJoystickCount; ++joystick)
    {
        for (int32_t button = 0; button < kJoystickButtonsPerJoystick; ++button)
        {
            // Each joystick owns a block of 20 codes: joystick 2 button 5 is 330 + 20 * 2 + 5 =
            // 375, and the last one, joystick 11 button 19, is 569, the top of the code space.
            const int32_t key = kJoystickButtonKeyBase + kJoystickButtonsPerJoystick * joystick + button;
            keys[key] = joystick == 0 ? Format("joystick button %d", button)
                                      : Format("joystick %d button %d", joystick, button);
        }
    }
}
} // namespace

void InitKeyNameMaps()
{
    if (g_KeyToName != nullptr)
        return;
    g_KeyToName = VEXEL_NEW(KeyToNameMap, kMemInput);
    g_NameToKey = VEXEL_NEW(NameToKeyMap, kMemInput);
    AddFixedKeys(*g_KeyToName);
    AddJoystickButtons(*g_KeyToName);
    // The walk goes up in key order, so if two codes were ever given the same name, the higher one
    // would win the reverse lookup.
    for (const auto& [key, name] : *g_KeyToName)
        (*g_NameToKey)[name] = key;
}

void CleanupKeyNameMaps()
{
    VEXEL_DELETE(g_NameToKey, kMemInput);
    VEXEL_DELETE(g_KeyToName, kMemInput);
    // With null pointers later lookups answer empty, and InitKeyNameMaps can build the maps again.
    g_NameToKey = nullptr;
    g_KeyToName = nullptr;
}

int32_t StringToKey(core::string_view name)
{
    if (g_NameToKey == nullptr)
        return 0;
    const auto found = g_NameToKey->find(name);
    return found != g_NameToKey->end() ? found->second : 0;
}

core::string KeyToString(int32_t key)
{
    if (g_KeyToName == nullptr)
        return core::string();
    const auto found = g_KeyToName->find(key);
    return found != g_KeyToName->end() ? found->second : core::string();
}
