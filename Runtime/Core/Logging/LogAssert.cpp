#include "Runtime/Core/Logging/LogAssert.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Threads/Thread.h"

namespace
{
// Hooks are plain pointers, set during start-up and shutdown.
LogPrintHook g_PrintHook = nullptr;
LogOutputHook g_OutputHook = nullptr;
bool g_OutputHookOnEveryThread = false;
LogPreprocessHook g_PreprocessHook = nullptr;
// Null for standard output; console writes take no lock of their own.
FILE* g_LogStream = nullptr;

// Set by InitLogSystem; a plain text, so that static initialisation allocates nothing.
const char* g_ConsoleLogPath = nullptr;

// 1 while the calling thread is inside the formatter: a message logged from a hook on the
// same thread is dropped instead of recursing.
thread_local bool t_InsideFormatter = false;

constexpr int kErrorMask = 0x102951;
constexpr int kWarningMask = 0x1280;
constexpr int kDefaultMaxLineLength = 1023;

int PrintWith(int printType, const char* format, ...) __attribute__((format(printf, 2, 3)));
int PrintWith(int printType, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = LogVPrintf(printType, format, args);
    va_end(args);
    return result;
}

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}
} // namespace

LogType LogTypeFromModeFlags(int mode)
{
    if (mode & kLogException)
        return LogType_Exception;
    if (mode & kErrorMask)
        return LogType_Error;
    if (mode & kLogAssert)
        return LogType_Assert;
    if (mode & kWarningMask)
        return LogType_Warning;
    return LogType_Log;
}

int PrintTypeFromModeFlags(int mode)
{
    if (mode & 0x404)
        return kPrintInfo;
    if (mode & 0x280)
        return kPrintWarning;
    if (mode & kLogAssert)
        return kPrintAssert;
    return kPrintError;
}

int TranslateLogType(int logType)
{
    return logType;
}

void LogDebugString(const char* message, int errorNum, const char* file, int line, int mode, int instanceID,
                    int identifier)
{
    // Without a preprocess hook nothing is copied: the out-of-memory report comes through
    // here when no memory may be left.
    if (g_PreprocessHook == nullptr)
    {
        FormatAndOutputLog(message, "", "", errorNum, file ? file : "", line, mode, instanceID, identifier);
        return;
    }
    core::string stackTrace;
    core::string consoleStackTrace;
    core::string fileText(file ? file : "");
    g_PreprocessHook(message, stackTrace, consoleStackTrace, errorNum, fileText, line, mode, instanceID);
    FormatAndOutputLog(message, stackTrace.c_str(), consoleStackTrace.c_str(), errorNum, fileText.c_str(),
                       line, mode, instanceID, identifier);
}

void FormatAndOutputLog(const char* message, const char* stackTrace, const char* consoleStackTrace,
                        int errorNum, const char* file, int line, int mode, int /*instanceID*/,
                        int /*identifier*/)
{
    const LogType logType = LogTypeFromModeFlags(mode);
    if (t_InsideFormatter)
        return;
    t_InsideFormatter = true;

    if (g_OutputHook != nullptr && (g_OutputHookOnEveryThread || Thread::IsMainThread()))
        g_OutputHook(message, stackTrace, logType);

    // The console form prints the message, then a line break and the console stack trace
    // when there is one; either goes straight to the printer, without a copy.
    const int printType = PrintTypeFromModeFlags(mode);
    const long lineNumber = line;
    const char* trace = consoleStackTrace;
    if (trace != nullptr)
    {
        if (errorNum != 0)
            PrintWith(printType, "%s\n%s \n(Error: %li Filename: %s Line: %li)\n\n", message, trace,
                      static_cast<long>(errorNum), file, lineNumber);
        else
            PrintWith(printType, "%s\n%s \n(Filename: %s Line: %li)\n\n", message, trace, file, lineNumber);
    }
    else if (std::strchr(message, '\n') != nullptr)
    {
        if (errorNum != 0)
            PrintWith(printType, "%s \n(Error: %li Filename: %s Line: %li)\n\n", message,
                      static_cast<long>(errorNum), file, lineNumber);
        else
            PrintWith(printType, "%s \n(Filename: %s Line: %li)\n\n", message, file, lineNumber);
    }
    else
    {
        if (errorNum != 0)
            PrintWith(printType, "%s (Error: %li Filename: %s Line: %li)\n", message,
                      static_cast<long>(errorNum), file, lineNumber);
        else
            PrintWith(printType, "%s (Filename: %s Line: %li)\n", message, file, lineNumber);
    }

    t_InsideFormatter = false;
}

int LogVPrintf(int printType, const char* format, va_list args)
{
    if (g_PrintHook != nullptr)
    {
        // The hook and the console each consume an argument list of their own.
        va_list hookArgs;
        va_copy(hookArgs, args);
        const int answer = g_PrintHook(printType, format, hookArgs);
        va_end(hookArgs);
        if (answer != 1)
            return answer;
    }
    FILE* stream = GetLogConsoleStream(printType);
    va_list printArgs;
    va_copy(printArgs, args);
    const int written = vfprintf(stream, format, printArgs);
    va_end(printArgs);
    fflush(stream);
    return written;
}

#define VEXEL_DEFINE_LOG_PRINTF(name, printType)                                                             \
    int name(const char* format, ...)                                                                        \
    {                                                                                                        \
        va_list args;                                                                                        \
        va_start(args, format);                                                                              \
        const int r = LogVPrintf(printType, format, args);                                                   \
        va_end(args);                                                                                        \
        return r;                                                                                            \
    }

VEXEL_DEFINE_LOG_PRINTF(LogPrintf, kPrintPlain)
VEXEL_DEFINE_LOG_PRINTF(LogPrintfError, kPrintError)
VEXEL_DEFINE_LOG_PRINTF(LogPrintfAssert, kPrintAssert)
VEXEL_DEFINE_LOG_PRINTF(LogPrintfWarning, kPrintWarning)
VEXEL_DEFINE_LOG_PRINTF(LogPrintfInfo, kPrintInfo)

void PrintLongMessageLines(const char* text, int maxLineLength)
{
    // -1 asks for the default; any other limit below 1 would never advance.
    const size_t limit = maxLineLength < 1 ? kDefaultMaxLineLength : static_cast<size_t>(maxLineLength);
    core::string piece;
    const char* cursor = text;
    while (IsLineBreak(*cursor))
        ++cursor;
    while (*cursor != '\0')
    {
        size_t length = 0;
        while (cursor[length] != '\0' && !IsLineBreak(cursor[length]))
            ++length;
        const bool cut = length > limit;
        const size_t taken = cut ? limit : length;
        piece.assign(cursor, taken);
        LogPrintf("%s\n", piece.c_str());
        cursor += taken;
        if (!cut)
            while (IsLineBreak(*cursor))
                ++cursor;
    }
}

void SetLogOutputHook(LogOutputHook hook, bool runOnEveryThread)
{
    g_OutputHook = hook;
    g_OutputHookOnEveryThread = runOnEveryThread;
}

FILE* SetLogConsoleStream(FILE* stream)
{
    FILE* const previous = g_LogStream;
    g_LogStream = stream;
    return previous;
}

FILE* GetLogConsoleStream(int printType)
{
    if (g_LogStream != nullptr)
        return g_LogStream;
    return printType == kPrintError || printType == kPrintAssert ? stderr : stdout;
}

void SetLogPrintHook(LogPrintHook hook)
{
    g_PrintHook = hook;
}

void SetLogPreprocessHook(LogPreprocessHook hook)
{
    g_PreprocessHook = hook;
}

core::string GetConsoleLogPath()
{
    return g_ConsoleLogPath != nullptr ? core::string(g_ConsoleLogPath) : core::string();
}

void InitLogSystem()
{
    // The console is standard output on this platform: there is no log file.
    g_ConsoleLogPath = "";
}

namespace
{
struct LogSystemStartup
{
    LogSystemStartup() { InitLogSystem(); }
} g_LogSystemStartup;
} // namespace
