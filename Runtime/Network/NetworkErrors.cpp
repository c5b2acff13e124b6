#include "Runtime/Network/Internal/NetworkErrors.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include <cerrno>
#include <cstring>

void PrintSystemError(const char* text)
{
    const int error = errno;
    LogPrintfError("%s: %s\n", text, std::strerror(error));
}

void LogNetworkError(const char* text)
{
    LogDebugString(text, 0, "", 0, kLogError, 0, 0);
}
