#pragma once

#include <cstdarg>

#include "Runtime/Core/Utilities/CoreString.h"

// printf-style formatting into an engine string, through a buffer of 10,240 bytes: longer
// results are cut to 10,239 characters.
core::string VFormat(const char* format, va_list args);
core::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
