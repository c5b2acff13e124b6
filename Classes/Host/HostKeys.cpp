/*
 * Maps X11 key symbols to key names and checks names against the same set. Letters and digits are
 * computed from contiguous ranges, the other keys are searched in one table that both functions
 * share, so a key added to it is known to both at once. The names have static storage, so callers
 * may keep the pointers.
 */
#include "Classes/Host/HostKeys.h"

#include <X11/keysym.h>

#include <iterator>

namespace
{
struct HostKey
{
    uint64_t keySym;
    const char* name;
};

// Letters and digits are ranges (below); these are the rest.
constexpr HostKey kHostKeys[] = {
    {XK_Escape, "escape"},
    {XK_Return, "return"},
    {XK_KP_Enter, "enter"},
    {XK_BackSpace, "backspace"},
    {XK_Tab, "tab"},
    {XK_space, "space"},
    {XK_Delete, "delete"},
    {XK_Insert, "insert"},
    {XK_Home, "home"},
    {XK_End, "end"},
    {XK_Page_Up, "page up"},
    {XK_Page_Down, "page down"},
    {XK_Up, "up"},
    {XK_Down, "down"},
    {XK_Left, "left"},
    {XK_Right, "right"},
    {XK_Shift_L, "left shift"},
    {XK_Shift_R, "right shift"},
    {XK_Control_L, "left ctrl"},
    {XK_Control_R, "right ctrl"},
    {XK_Alt_L, "left alt"},
    {XK_Alt_R, "right alt"},
    {XK_minus, "-"},
    {XK_equal, "="},
    {XK_comma, ","},
    {XK_period, "."},
    {XK_slash, "/"},
    {XK_semicolon, ";"},
    {XK_apostrophe, "'"},
    {XK_bracketleft, "["},
    {XK_bracketright, "]"},
    {XK_backslash, "\\"},
    {XK_grave, "`"},
};

// "a" to "z" and "0" to "9", each a string of its own.
constexpr char kLetters[] = "a\0b\0c\0d\0e\0f\0g\0h\0i\0j\0k\0l\0m\0n\0o\0p\0q\0r\0s\0t\0u\0v\0w\0x\0y\0z";
// The zero is written as three octal digits because an escape takes at most three: "\01" would be
// one character, not a terminator and a "1".
constexpr char kDigits[] = "0\0001\0002\0003\0004\0005\0006\0007\0008\0009";
} // namespace

// Each name takes two chars, the character and its terminator, hence the factor 2: XK_c is 2 past
// XK_a, so offset 4 holds "c". Symbols outside the ranges and the table, such as XK_exclam, give
// null.
const char* HostKeyNameForKeySym(uint64_t keySym)
{
    if (keySym >= XK_a && keySym <= XK_z)
        return kLetters + 2 * (keySym - XK_a);
    if (keySym >= XK_A && keySym <= XK_Z)
        return kLetters + 2 * (keySym - XK_A);
    if (keySym >= XK_0 && keySym <= XK_9)
        return kDigits + 2 * (keySym - XK_0);
    for (const HostKey& key : kHostKeys)
    {
        if (key.keySym == keySym)
            return key.name;
    }
    return nullptr;
}

bool IsHostKeyName(core::string_view name)
{
    // Upper-case letters are not names: "A" is refused, though the symbol XK_A is reported as "a".
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
        return true;
    for (const HostKey& key : kHostKeys)
    {
        if (name == key.name)
            return true;
    }
    return false;
}
