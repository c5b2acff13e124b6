#include "Classes/Vexel/UncaughtExceptionLogger.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <exception>

#include "Classes/Vexel/SystemLog.h"

namespace
{
constexpr int kMaxStackFrames = 64;

// Saved once at launch, before any other thread exists.
std::terminate_handler g_PreviousHandler = nullptr;

// The demangled name of the exception's type (malloc'd; the caller frees it), or null.
char* CurrentExceptionTypeName()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr)
        return nullptr;
    int status = 0;
    return abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
}

const char* CurrentExceptionReason()
{
    try
    {
        std::rethrow_exception(std::current_exception());
    }
    catch (const std::exception& exception)
    {
        return exception.what();
    }
    catch (...)
    {
        return "";
    }
}

// The message, then the call stack one symbol per line.
void LogWithStack(const char* typeName, const char* reason)
{
    void* frames[kMaxStackFrames];
    const int count = backtrace(frames, kMaxStackFrames);
    char** symbols = backtrace_symbols(frames, count);
    WriteSystemLog("Uncaught exception: %s: %s\n", typeName, reason);
    for (int i = 0; symbols != nullptr && i < count; ++i)
        WriteSystemLog("%s\n", symbols[i]);
    std::free(symbols);
}
} // namespace

void InstallUncaughtExceptionLogger()
{
    g_PreviousHandler = std::set_terminate(&LogUncaughtException);
}

void LogUncaughtException()
{
    // Terminate also runs without an exception (a thread joined twice, a noexcept breach).
    if (std::current_exception() != nullptr)
    {
        char* typeName = CurrentExceptionTypeName();
        LogWithStack(typeName != nullptr ? typeName : "unknown", CurrentExceptionReason());
        std::free(typeName);
    }
    if (g_PreviousHandler != nullptr)
        g_PreviousHandler();
    std::abort();
}
