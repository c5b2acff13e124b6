#include "Runtime/Platform/OSVersionFlags.h"

#include <cstdlib>

namespace
{
OSVersionFlags g_Flags;

// Negative, 0 or positive as a orders before, with or after b. Components are read as
// decimal numbers up to the next '.'; text that is not a number reads as 0.
int CompareVersions(const char* a, const char* b)
{
    while (*a != '\0' || *b != '\0')
    {
        char* aEnd = nullptr;
        char* bEnd = nullptr;
        const unsigned long aPart = std::strtoul(a, &aEnd, 10);
        const unsigned long bPart = std::strtoul(b, &bEnd, 10);
        if (aPart != bPart)
            return aPart < bPart ? -1 : 1;
        a = aEnd;
        b = bEnd;
        while (*a != '\0' && *a != '.')
            ++a;
        while (*b != '\0' && *b != '.')
            ++b;
        if (*a == '.')
            ++a;
        if (*b == '.')
            ++b;
    }
    return 0;
}

bool IsAtLeast(const char* version, const char* minimum)
{
    return CompareVersions(version, minimum) >= 0;
}
} // namespace

OSVersionFlags ComputeOSVersionFlags(const char* systemVersion)
{
    OSVersionFlags flags;
    flags.iOS42 = IsAtLeast(systemVersion, "4.2");
    flags.iOS43 = IsAtLeast(systemVersion, "4.3");
    flags.iOS5 = IsAtLeast(systemVersion, "5.0");
    flags.iOS6 = IsAtLeast(systemVersion, "6.0");
    flags.iOS7 = IsAtLeast(systemVersion, "7.0");
    flags.iOS8 = IsAtLeast(systemVersion, "8.0");
    return flags;
}

void SetOSVersionFlags(const OSVersionFlags& flags)
{
    g_Flags = flags;
}

const OSVersionFlags& GetOSVersionFlags()
{
    return g_Flags;
}
