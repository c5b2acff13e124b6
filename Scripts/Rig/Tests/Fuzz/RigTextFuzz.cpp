// Arbitrary bytes, as UTF-8 text, through the rig's JSON reader, text atlas and skeleton
// file loader in the embedded runtime (Scripts/RigTextFeed.cs). Each reader must read the
// text or refuse it with a documented error kind; an undocumented exception, a crash or a
// hang fails the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"

namespace
{
constexpr const EngineSubsystem* kRigTextFuzzRows[] = {&kScriptingRuntimeSubsystem};

MonoMethod* s_Feed = nullptr;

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

    StartSceneRuntime(kRigTextFuzzRows);
    if (!StartRuntimeWithScriptHost(VEXEL_RIG_FUZZ_DATA))
    {
        std::fprintf(stderr, "The managed runtime did not start\n");
        std::abort();
    }
    ScriptingClassPtr feed = GetMonoManager().FindClass("RigFuzz", "RigTextFeed");
    s_Feed = feed != nullptr ? mono_class_get_method_from_name(feed, "Feed", 1) : nullptr;
    if (s_Feed == nullptr)
    {
        std::fprintf(stderr, "RigFuzz.RigTextFeed.Feed is missing\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    void* arguments[] = {NewScriptingStringWithLength(reinterpret_cast<const char*>(data), size)};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(s_Feed, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        ScriptingExceptionText text;
        ExtractScriptingExceptionText(reinterpret_cast<ScriptingExceptionPtr>(exception), text);
        std::fprintf(stderr, "Undocumented exception: %s\n%s\n", text.message.c_str(),
                     text.stackTrace.c_str());
        std::abort();
    }
    return 0;
}
