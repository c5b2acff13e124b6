// Arbitrary bytes, as UTF-8 text, through the game's balance and kinds tables in the embedded
// runtime (Scripts/GameTablesFeed.cs splits them into the five table texts). Each table reads
// its text or stops at its first bad line with one logged error: an exception, more than one
// error per table, a crash or a hang fails the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/Testing/ManagedFuzzFeed.h"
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
constexpr size_t kTableCount = 5;

MonoMethod* s_Feed = nullptr;
LogCapture* s_Log = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    KeepManagedRuntimeSignals(argc, argv);
    if (!StartScriptHost({.rows = kGameTablesFuzzRows,
                          .bindings = kGameTablesFuzzBindings,
                          .dataFolder = VEXEL_GAME_TABLES_FUZZ_DATA}))
    {
        std::fprintf(stderr, "The managed runtime did not start\n");
        std::abort();
    }
    s_Feed = FindFuzzFeed("GameTablesFuzz", "GameTablesFeed");
    // Kept for the whole run: the tables' errors are counted, not printed.
    s_Log = new LogCapture;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    s_Log->Clear();
    FeedOrAbort(s_Feed, data, size, "Exception out of the tables");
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
