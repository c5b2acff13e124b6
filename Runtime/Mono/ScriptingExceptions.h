#pragma once

// Managed exceptions in both directions: raising one into the script that made an internal
// call, and taking apart one that came back from a call into scripts.
//
// A raiser ends the native call at once: the runtime unwinds to the script's handler
// without running anything after the raise, C++ destructors included. Call the raisers only
// from the bodies of internal calls, with no live C++ object that owns memory or a lock in
// the calling frames. The raisers themselves format into a stack buffer of
// kScriptingExceptionMessageBufferSize bytes (longer messages are cut) and hold no heap
// memory when they raise.

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdarg>

constexpr size_t kScriptingExceptionMessageBufferSize = 5120;

[[noreturn]] void RaiseExceptionV(const char* nameSpace, const char* className, const char* format,
                                  va_list args);
[[noreturn]] void RaiseSystemExceptionV(const char* className, const char* format, va_list args);
[[noreturn]] void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseIndexOutOfRangeException(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseOutOfMemoryException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "VexelEngine.VexelException" of the engine assembly; a plain System.Exception when the
// engine assembly or the class is missing.
[[noreturn]] void RaiseVexelException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Raises an exception object that a call into scripts threw (rethrows it into the script
// that made the internal call).
[[noreturn]] void RaiseScriptingException(ScriptingExceptionPtr exception);
// A NullReferenceException with an empty message; the object is not looked at.
[[noreturn]] void RaiseNullExceptionForObject(ScriptingObjectPtr object);

// The pointer when it is set; otherwise raises a NullReferenceException "(null)".
template <typename T> T* RequireNonNull(T* pointer)
{
    if (pointer == nullptr)
        RaiseNullReferenceException("(null)");
    return pointer;
}

// The texts of an exception as the log prints them.
struct ScriptingExceptionText
{
    core::string message;
    core::string strippedStackTrace;
    core::string stackTrace;
    int errorNum = 0;
    core::string file;
    int line = -1;
};

// Fills the record through the engine assembly's stack-trace utility. When the utility
// itself throws, logs why and leaves the record as it was.
void ExtractScriptingExceptionText(ScriptingExceptionPtr exception, ScriptingExceptionText& text);

// Picks the frame to report from a stack text of "(at <file>:<line>)" locations: the first
// frame when it lies inside the application base path or is relative, else the first later
// frame with a relative path, else the first frame. Leaves file and line untouched when the
// text has no location.
void ExtractFileAndLineFromStackTrace(const char* stackTrace, int& line, core::string& file);

void ConvertBackslashesToSlashes(core::string& text);
