// Arbitrary bytes, as UTF-8 text, through the game's balance tables in the embedded runtime
// (Scripts/GameTablesFeed.cs splits them into the four table texts). Each table reads its text
// or stops at its first bad line with one logged error: an exception, more than one error per
// table, a crash or a hang fails the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr const EngineSubsystem* kGameTablesFuzzRows[] = {&kNamedObjectsSubsystem, &kPlayerManagersSubsystem,
                                                          &kScriptingRuntimeSubsystem,
                                                          &kScriptClassesSubsystem};
void (*const kGameTablesFuzzBindings[])() = {&AddCoreScriptBindings};
constexpr size_t kTableCount = 4;

MonoMethod* s_Feed = nullptr;
LogCapture* s_Log = nullptr;

// The runtime turns faults of managed code (null references, stack probes) into exceptions
// through its own SIGSEGV, SIGBUS and SIGFPE handlers; libFuzzer must not take them over.
char s_KeepSegv[] = "-handle_segv=0";
char s_KeepBus[] = "-handle_bus=0";
char s_KeepFpe[] = "-handle_fpe=0";
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // libFuzzer reads its flags after this call: the runtime's handlers are added here.
    static char** arguments = nullptr;
    arguments = static_cast<char**>(std::calloc(static_cast<size_t>(*argc) + 4, sizeof(char*)));
    for (int i = 0; i < *argc; ++i)
        arguments[i] = (*argv)[i];
    arguments[*argc] = s_KeepSegv;
    arguments[*argc + 1] = s_KeepBus;
    arguments[*argc + 2] = s_KeepFpe;
    *argc += 3;
    *argv = arguments;

    if (!StartScriptHost({.rows = kGameTablesFuzzRows,
                          .bindings = kGameTablesFuzzBindings,
                          .dataFolder = VEXEL_GAME_TABLES_FUZZ_DATA}))
    {
        std::fprintf(stderr, "The managed runtime did not start\n");
        std::abort();
    }
    ScriptingClassPtr feed = GetMonoManager().FindClass("GameTablesFuzz", "GameTablesFeed");
    s_Feed = feed != nullptr ? mono_class_get_method_from_name(feed, "Feed", 1) : nullptr;
    if (s_Feed == nullptr)
    {
        std::fprintf(stderr, "GameTablesFuzz.GameTablesFeed.Feed is missing\n");
        std::abort();
    }
    // Kept for the whole run: the tables' errors are counted, not printed.
    s_Log = new LogCapture;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    s_Log->Clear();
    void* arguments[] = {NewScriptingStringWithLength(reinterpret_cast<const char*>(data), size)};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(s_Feed, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        ScriptingExceptionText text;
        ExtractScriptingExceptionText(reinterpret_cast<ScriptingExceptionPtr>(exception), text);
        std::fprintf(stderr, "Exception out of the tables: %s\n%s\n", text.message.c_str(),
                     text.stackTrace.c_str());
        std::abort();
    }
    const std::vector<std::string> messages = s_Log->Texts();
    if (messages.size() > kTableCount)
    {
        std::fprintf(stderr, "%zu messages for %zu tables:\n", messages.size(), kTableCount);
        for (const std::string& message : messages)
            std::fprintf(stderr, "%s\n", message.c_str());
        std::abort();
    }
    return 0;
}
