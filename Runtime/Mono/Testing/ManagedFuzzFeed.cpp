/*
 * Connects libFuzzer to a managed reader: the flags are set up first, then the feed method is
 * looked up once and called with each input. Failures end in abort, which libFuzzer reports as a
 * crash of the current input.
 */
#include "Runtime/Mono/Testing/ManagedFuzzFeed.h"

#include <cstdio>
#include <cstdlib>
#include <mono/metadata/class.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
char s_KeepSegv[] = "-handle_segv=0";
char s_KeepBus[] = "-handle_bus=0";
char s_KeepFpe[] = "-handle_fpe=0";
} // namespace

void KeepManagedRuntimeSignals(int* argc, char*** argv)
{
    static char** arguments = nullptr;
    // Room for the three flags and a closing null, which calloc provides: with argc 2 the flags
    // take slots 2 to 4 and slot 5 stays null. The block is never freed, because argv points to it
    // after the return.
    arguments = static_cast<char**>(std::calloc(static_cast<size_t>(*argc) + 4, sizeof(char*)));
    for (int i = 0; i < *argc; ++i)
        arguments[i] = (*argv)[i];
    arguments[*argc] = s_KeepSegv;
    arguments[*argc + 1] = s_KeepBus;
    arguments[*argc + 2] = s_KeepFpe;
    *argc += 3;
    *argv = arguments;
}

MonoMethod* FindFuzzFeed(const char* nameSpace, const char* className)
{
    ScriptingClassPtr feed = GetMonoManager().FindClass(nameSpace, className);
    // Matches the name and the parameter count only; the method must also be static, since
    // FeedOrAbort passes no instance.
    MonoMethod* method = feed != nullptr ? mono_class_get_method_from_name(feed, "Feed", 1) : nullptr;
    if (method == nullptr)
    {
        std::fprintf(stderr, "%s.%s.Feed is missing\n", nameSpace, className);
        std::abort();
    }
    return method;
}

void FeedOrAbort(MonoMethod* feed, const uint8_t* data, size_t size, const char* what)
{
    // A reference argument is passed as the object pointer itself, not as the address of a
    // variable holding it.
    void* arguments[] = {NewScriptingStringWithLength(reinterpret_cast<const char*>(data), size)};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(feed, nullptr, arguments, &exception);
    if (exception == nullptr)
        return;
    ScriptingExceptionText text;
    ExtractScriptingExceptionText(reinterpret_cast<ScriptingExceptionPtr>(exception), text);
    std::fprintf(stderr, "%s: %s\n%s\n", what, text.message.c_str(), text.stackTrace.c_str());
    std::abort();
}
