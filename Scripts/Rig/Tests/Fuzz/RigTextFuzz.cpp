// Arbitrary bytes, as UTF-8 text, through the rig's JSON reader, text atlas and skeleton
// file loader in the embedded runtime (Scripts/RigTextFeed.cs). Each reader must read the
// text or refuse it with a documented error kind; an undocumented exception, a crash or a
// hang fails the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/Testing/ManagedFuzzFeed.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"

namespace
{
constexpr const EngineSubsystem* kRigTextFuzzRows[] = {&kScriptingRuntimeSubsystem};

MonoMethod* s_Feed = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    KeepManagedRuntimeSignals(argc, argv);
    StartSceneRuntime(kRigTextFuzzRows);
    if (!StartRuntimeWithScriptHost(VEXEL_RIG_FUZZ_DATA))
    {
        std::fprintf(stderr, "The managed runtime did not start\n");
        std::abort();
    }
    s_Feed = FindFuzzFeed("RigFuzz", "RigTextFeed");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FeedOrAbort(s_Feed, data, size, "Undocumented exception");
    return 0;
}
