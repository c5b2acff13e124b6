#include "Runtime/Core/Utilities/Format.h"

#include <cstdio>

namespace
{
constexpr size_t kFormatBufferSize = 10240;
}

core::string VFormat(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    const int written = vsnprintf(buffer, kFormatBufferSize, format, args);
    if (written < 0)
        return core::string();
    return core::string(buffer);
}

core::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    core::string result = VFormat(format, args);
    va_end(args);
    return result;
}
