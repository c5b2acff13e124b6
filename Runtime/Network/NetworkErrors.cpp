/*
 * Turns printf-style messages into log entries for the networking code, with a debug level
 * deciding which ones appear. Errors from NetworkLogError pass no filter, while the other two
 * variadic calls test the level before any formatting is done.
 */
#include "Runtime/Network/Internal/NetworkErrors.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Network/Internal/NetworkManagerLog.h"
#include <cerrno>
#include <cstdarg>
#include <cstring>

void PrintSystemError(const char* text)
{
    // Copied first, because later library calls may overwrite errno.
    const int error = errno;
    LogPrintfError("%s: %s\n", text, std::strerror(error));
}

void LogNetworkError(const char* text)
{
    LogDebugString(text, 0, "", 0, kLogError, 0, 0);
}

namespace
{
void LogFormatted(int mode, const char* format, va_list args)
{
    const core::string text = VFormat(format, args);
    LogDebugString(text.c_str(), 0, "", 0, mode, 0, 0);
}
} // namespace

void NetworkLogError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogFormatted(kLogError, format, args);
    va_end(args);
}

void NetworkReport(int32_t debugLevel, const char* format, ...)
{
    // Only a negative level silences these reports.
    if (debugLevel < 0)
        return;
    va_list args;
    va_start(args, format);
    LogFormatted(kLogError, format, args);
    va_end(args);
}

void NetworkLogLevel(int32_t debugLevel, int32_t level, const char* format, ...)
{
    // A level 1 message appears at debug level 1 or above, not at 0.
    if (debugLevel < level)
        return;
    va_list args;
    va_start(args, format);
    LogFormatted(kLogLog, format, args);
    va_end(args);
}
