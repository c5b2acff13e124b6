#pragma once

// The one log sink. Every engine diagnostic goes through LogDebugString, which classifies
// the message by its mode flags, hands it to the script-side output hook and writes it to
// the console in the multi-line form "%s \n(Filename: %s Line: %li)\n\n".

#include <cstdarg>
#include <cstdio>

#include "Runtime/Core/Utilities/CoreString.h"

// Mode flags passed with every message. The sink reads the log type from them; callers
// also use some bits as markers.
enum LogMessageFlags
{
    kLogError = 0x1,
    kLogAssert = 0x2,
    kLogLog = 0x4,
    kLogFatal = 0x10,
    kLogScriptingError = 0x100,
    kLogWarning = 0x200,
    kLogNotice = 0x400,
    kLogCompileError = 0x800,
    kLogCompileWarning = 0x1000,
    kLogScriptingLog = 0x4000, // marks a message a script logged
    kLogReportBug = 0x8000,
    kLogException = 0x20000,
    kLogDontExtractStacktrace = 0x40000,

    // Combinations in use.
    kLogBoundsError = kLogFatal | kLogError,                     // 0x11
    kLogOutOfMemory = kLogReportBug | kLogFatal | kLogError,     // 0x8011
    kLogScriptCallError = kLogDontExtractStacktrace | kLogError, // 0x40001
    kLogScriptCacheNotice = kLogCompileError | kLogLog,          // 0x804
    kLogScriptMessage = kLogScriptingLog | kLogNotice,           // 0x4400
    kLogScriptWarning = kLogScriptingLog | kLogWarning,          // 0x4200
    kLogScriptError = kLogScriptingLog | kLogScriptingError,     // 0x4100
};

// What the script-side output hook receives.
enum LogType
{
    LogType_Error = 0,
    LogType_Assert = 1,
    LogType_Warning = 2,
    LogType_Log = 3,
    LogType_Exception = 4,
};

// How console text is printed.
enum LogPrintType
{
    kPrintError = 0,
    kPrintAssert = 1,
    kPrintWarning = 2,
    kPrintInfo = 3,
    kPrintPlain = 5,
};

// Answers 1 to let the console print the text as well.
using LogPrintHook = int (*)(int printType, const char* format, va_list args);
using LogOutputHook = void (*)(const char* message, const char* stackTrace, int logType);
using LogPreprocessHook = void (*)(const char* message, core::string& stackTrace,
                                   core::string& consoleStackTrace, int errorNum, core::string& file,
                                   int& line, int mode, int instanceID);

// The sink. instanceID is the object the message concerns (0 for none); it and identifier
// are passed through to the formatter only.
void LogDebugString(const char* message, int errorNum, const char* file, int line, int mode,
                    int instanceID = 0, int identifier = 0);
void FormatAndOutputLog(const char* message, const char* stackTrace, const char* consoleStackTrace,
                        int errorNum, const char* file, int line, int mode, int instanceID, int identifier);

LogType LogTypeFromModeFlags(int mode);
int PrintTypeFromModeFlags(int mode);
int TranslateLogType(int logType);

int LogVPrintf(int printType, const char* format, va_list args);
int LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int LogPrintfError(const char* format, ...) __attribute__((format(printf, 1, 2)));
int LogPrintfAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));
int LogPrintfWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
int LogPrintfInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Prints a long text line by line, each at most maxLineLength characters (-1: 1023).
void PrintLongMessageLines(const char* text, int maxLineLength = -1);

// Where the console text goes: standard output unless set (null sets it back), errors and
// failed assertions (kPrintError, kPrintAssert) standard error then. Benchmark programs send
// all of it to standard error, which keeps their report on standard output parseable. Set it
// before other threads log. The stream chosen before (null for none).
FILE* SetLogConsoleStream(FILE* stream);
// The stream console text of the print type goes to.
FILE* GetLogConsoleStream(int printType = kPrintPlain);

// The output hook runs on the main thread only unless installed for every thread.
void SetLogOutputHook(LogOutputHook hook, bool runOnEveryThread);
void SetLogPrintHook(LogPrintHook hook);
void SetLogPreprocessHook(LogPreprocessHook hook);
// Where the console text is kept as a file: always empty here, the console being standard
// output.
core::string GetConsoleLogPath();
// The sink's start: the console log path set empty. Run by static initialisation; the
// re-entry guard is per thread and needs no start.
void InitLogSystem();

namespace log_detail
{
inline const char* Text(const char* text)
{
    return text;
}
template <typename S> const char* Text(const S& text)
{
    return text.c_str();
}
} // namespace log_detail

#define DebugStringToFile(message, errorNum, file, line, mode, instanceID, identifier)                       \
    LogDebugString(log_detail::Text(message), (errorNum), (file), (line), (mode), (instanceID), (identifier))

#define ErrorString(message) DebugStringToFile(message, 0, __FILE__, __LINE__, kLogError, 0, 0)
#define ErrorStringObject(message, instanceID)                                                               \
    DebugStringToFile(message, 0, __FILE__, __LINE__, kLogError, (instanceID), 0)
#define WarningString(message) DebugStringToFile(message, 0, __FILE__, __LINE__, kLogWarning, 0, 0)
#define WarningStringObject(message, instanceID)                                                             \
    DebugStringToFile(message, 0, __FILE__, __LINE__, kLogWarning, (instanceID), 0)
#define LogString(message) DebugStringToFile(message, 0, __FILE__, __LINE__, kLogLog, 0, 0)
#define AssertString(message) DebugStringToFile(message, 0, __FILE__, __LINE__, kLogAssert, 0, 0)

// Engine invariants, checked in every build: a failed one is logged as an assertion.
#define VexelAssert(condition)                                                                               \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
            AssertString("Assertion failed on expression: '" #condition "'");                                \
    } while (false)
