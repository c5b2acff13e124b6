#include "Runtime/Mono/ScriptingExceptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreads.h"

void RaiseScriptingException(ScriptingExceptionPtr exception)
{
#if defined(__SANITIZE_ADDRESS__)
    // The runtime unwinds past the native frames without going through longjmp, so their
    // red zones would stay poisoned.
    __asan_handle_no_return();
#endif
    mono_raise_exception(reinterpret_cast<MonoException*>(exception));
    abort();
}

namespace
{
[[noreturn]] void RaiseFromImage(MonoImage* image, const char* nameSpace, const char* className,
                                 const char* format, va_list args)
{
    char message[kScriptingExceptionMessageBufferSize];
    vsnprintf(message, sizeof(message), format, args);
    RaiseScriptingException(reinterpret_cast<ScriptingExceptionPtr>(
        mono_exception_from_name_msg(image, nameSpace, className, message)));
}

// A null text where a file name ends the search.
const char* FindLocation(const char* text, core::string& file, int& line)
{
    const char* at = strstr(text, "(at ");
    if (at == nullptr)
        return nullptr;
    const char* fileStart = at + 4;
    const char* colon = strchr(fileStart, ':');
    if (colon == nullptr)
        return nullptr;
    file.assign(fileStart, static_cast<size_t>(colon - fileStart));
    ConvertBackslashesToSlashes(file);
    line = atoi(colon + 1);
    return colon;
}

bool StartsWith(const core::string& text, const core::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}
} // namespace

void RaiseExceptionV(const char* nameSpace, const char* className, const char* format, va_list args)
{
    RaiseFromImage(mono_get_corlib(), nameSpace, className, format, args);
}

void RaiseSystemExceptionV(const char* className, const char* format, va_list args)
{
    RaiseExceptionV("System", className, format, args);
}

#define VEXEL_DEFINE_RAISER(function, nameSpace, className)                                                  \
    void function(const char* format, ...)                                                                   \
    {                                                                                                        \
        va_list args;                                                                                        \
        va_start(args, format);                                                                              \
        RaiseExceptionV(nameSpace, className, format, args);                                                 \
    }

VEXEL_DEFINE_RAISER(RaiseNullReferenceException, "System", "NullReferenceException")
VEXEL_DEFINE_RAISER(RaiseArgumentException, "System", "ArgumentException")
VEXEL_DEFINE_RAISER(RaiseIndexOutOfRangeException, "System", "IndexOutOfRangeException")
VEXEL_DEFINE_RAISER(RaiseSecurityException, "System.Security", "SecurityException")
VEXEL_DEFINE_RAISER(RaiseOutOfMemoryException, "System", "OutOfMemoryException")

#undef VEXEL_DEFINE_RAISER

void RaiseVexelException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    MonoManager* manager = FindMonoManager();
    MonoImage* engineImage = manager != nullptr ? manager->GetEngineImage() : nullptr;
    if (engineImage != nullptr &&
        mono_class_from_name(engineImage, "VexelEngine", "VexelException") != nullptr)
        RaiseFromImage(engineImage, "VexelEngine", "VexelException", format, args);
    RaiseFromImage(mono_get_corlib(), "System", "Exception", format, args);
}

void RaiseNullExceptionForObject(ScriptingObjectPtr)
{
    RaiseScriptingException(reinterpret_cast<ScriptingExceptionPtr>(
        mono_exception_from_name_msg(mono_get_corlib(), "System", "NullReferenceException", "")));
}

void ExtractScriptingExceptionText(ScriptingExceptionPtr exception, ScriptingExceptionText& text)
{
    MonoString* message = nullptr;
    MonoString* stackTrace = nullptr;
    MonoObject* further = nullptr;
    MonoManager* manager = FindMonoManager();
    ScriptingMethodPtr extract =
        manager != nullptr ? manager->GetCommonClasses().extractStringFromException : nullptr;
    if (extract != nullptr && IsScriptingThreadAttached())
    {
        void* arguments[] = {exception, &message, &stackTrace};
        mono_runtime_invoke(extract->monoMethod, nullptr, arguments, &further);
    }
    if (further != nullptr)
    {
        const core::string error = Format(
            "Couldn't extract exception string from exception (another exception of class '%s' was thrown "
            "while processing the stack trace)",
            mono_class_get_name(mono_object_get_class(further)));
        DebugStringToFile(error, 0, __FILE__, __LINE__, kLogError, 0, 0);
        return;
    }

    ScriptingExceptionText result;
    ScriptingStringToStdOut(result.message, message);
    ScriptingStringToStdOut(result.stackTrace, stackTrace);
    if (!result.stackTrace.empty())
    {
        PostprocessStackTrace(result.stackTrace.c_str(), result.strippedStackTrace);
        ExtractFileAndLineFromStackTrace(result.strippedStackTrace.c_str(), result.line, result.file);
    }
    text = result;
}

void ExtractFileAndLineFromStackTrace(const char* stackTrace, int& line, core::string& file)
{
    core::string firstFile;
    int firstLine = 0;
    const char* cursor = FindLocation(stackTrace, firstFile, firstLine);
    if (cursor == nullptr)
        return;
    file = firstFile;
    line = firstLine;
    if (StartsWith(firstFile, GetBasePath()) || !IsAbsolutePath(firstFile))
        return;

    // The first frame lies outside the game's folders: report the first later frame whose
    // file is relative to them.
    core::string laterFile;
    int laterLine = 0;
    while ((cursor = FindLocation(cursor, laterFile, laterLine)) != nullptr)
    {
        if (!IsAbsolutePath(laterFile))
        {
            file = laterFile;
            line = laterLine;
            return;
        }
    }
}

void ConvertBackslashesToSlashes(core::string& text)
{
    for (char& c : text)
    {
        if (c == '\\')
            c = '/';
    }
}
