/*
 * Turns the locale variables of the environment into a numeric language code. One helper picks the
 * variable, a table search maps its first two letters, and the result is kept for the rest of the
 * process.
 */
#include "Runtime/Platform/SystemLanguage.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace
{
struct LanguageCode
{
    // Two letters and the terminating null; the search compares just the letters.
    char letters[3];
    int32_t value;
};

// Searched in this order; the first match wins ("hr" shares the value of "sr").
constexpr LanguageCode kLanguageCodes[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31},
    {"cs", 7},  {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14},
    {"de", 15}, {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20},
    {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27},
    {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31}, {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35},
    {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};

// The first set, non-empty locale variable; LANGUAGE holds a list separated by ':'.
const char* PreferredLocale()
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = getenv(name);
        // A leading ':' means an empty first entry, so the next variable is tried. A list is
        // returned whole: "de:en" still gives 15, as only "de" is read.
        if (value != nullptr && value[0] != '\0' && value[0] != ':')
            return value;
    }
    return nullptr;
}
} // namespace

int32_t SystemLanguageFromLocale(const char* locale)
{
    // "C" is too short and stops here; "POSIX" gets through but matches no lower-case pair, so
    // both give 40.
    if (locale == nullptr || strlen(locale) < 2)
        return kSystemLanguageUnknown;
    for (const LanguageCode& code : kLanguageCodes)
    {
        if (locale[0] == code.letters[0] && locale[1] == code.letters[1])
            return code.value;
    }
    return kSystemLanguageUnknown;
}

int32_t GetSystemLanguage()
{
    // Initialised on the first call; later changes to the environment have no effect.
    static const int32_t language = SystemLanguageFromLocale(PreferredLocale());
    return language;
}
