#pragma once

// The user's language as the script API's system-language code, from the locale the
// process was started with.

#include <cstdint>

// The code of a language without a match (also for an unset or "C" locale).
constexpr int32_t kSystemLanguageUnknown = 40;

// The first two letters of a locale or language tag ("pt_BR.UTF-8", "zh-Hans") matched
// against the language table; kSystemLanguageUnknown when nothing matches.
int32_t SystemLanguageFromLocale(const char* locale);
// The first language of LANGUAGE, else LC_ALL, LC_MESSAGES, LANG; read once and cached.
// Main thread.
int32_t GetSystemLanguage();
