// The game's start-up path from scripts beside plain peers, side by side in one run: loading
// the four shipped balance tables against a plain split of the same texts with an integer
// parse of every field, and the eight verified reads of the saved progress (seven integers
// and a text through the save store) against eight bare preference reads. Each pass is one
// script call; the ratio of the two times is the figure.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Platform/PreferenceStore.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr const EngineSubsystem* kRows[] = {&kNamedObjectsSubsystem, &kPlayerManagersSubsystem,
                                            &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem};
void (*const kBindings[])() = {&AddCoreScriptBindings};

std::string ReadTable(const char* name)
{
    std::ifstream file(std::string(VEXEL_GAME_TABLES_DIR) + "/Tables/" + name + ".txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The runtime starts once per process.
MonoClass* Loops()
{
    static TemporaryFolder preferences("vexel-game-benchmark");
    static FilePreferenceStore store(preferences.Path());
    static MonoClass* const loops = []
    {
        SetPreferenceStore(&store);
        if (!StartScriptHost({.rows = kRows, .bindings = kBindings, .dataFolder = VEXEL_GAME_BENCHMARK_DATA}))
            abort();
        MonoClass* found = GetMonoManager().FindClass("GameBenchmarks", "GameStartupLoops");
        if (found == nullptr)
            abort();
        void* texts[] = {NewScriptingString(ReadTable("Character").c_str()),
                         NewScriptingString(ReadTable("SkillTouch").c_str()),
                         NewScriptingString(ReadTable("MonsterWave").c_str()),
                         NewScriptingString(ReadTable("Monster").c_str())};
        InvokeScriptLoop(ScriptLoopMethod(found, "Setup", 4), texts);
        return found;
    }();
    return loops;
}

void Pass(benchmark::State& state, const char* name)
{
    MonoMethod* pass = ScriptLoopMethod(Loops(), name, 0);
    for (auto _ : state)
        InvokeScriptLoop(pass, nullptr);
}

void BM_LoadShippedTables(benchmark::State& state)
{
    Pass(state, "LoadTables");
}
void BM_SplitAndParseShippedTables(benchmark::State& state)
{
    Pass(state, "SplitAndParse");
}
void BM_VerifiedProgressReads(benchmark::State& state)
{
    Pass(state, "VerifiedReads");
}
void BM_BareProgressReads(benchmark::State& state)
{
    Pass(state, "BareReads");
}
} // namespace

BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMicrosecond)->Repetitions(100)->ReportAggregatesOnly(true);
BENCHMARK(BM_SplitAndParseShippedTables)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(100)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_VerifiedProgressReads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareProgressReads)->Unit(benchmark::kMicrosecond);
