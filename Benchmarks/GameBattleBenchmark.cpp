// The game in the player on the game bundle with a probe first in its main scene
// (GameProbeScripts/GameProbe.cs), headless on the 1136 x 640 landscape profile and the virtual
// clock, playing stage 1 from the committed input script: the stage director's start-up (its
// first instance to the title) beside 70 bare copies of the prefabs it pools, and 600 battle
// frames' wall-clock times beside the raw fill peer: 8 full-screen blended layers drawn with
// bare OpenGL ES 2.0 each frame at the same size (RawQuadFill.h), in the same run. Goals: the
// start-up at most 1.5x the bare copies; the mean battle frame at most 1.5x the peer's frame,
// its 99th percentile quoted. The player is the test player, whose native calls give the probe
// the device's draw calls and the allocation counts of 600 steady frames from the battle's
// frame 1,410. A second run plays
// 20,000 battle frames and reads the resident memory after frame 1,000 and at the end.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkGLContext.h"
#include "Benchmarks/RawQuadFill.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"

namespace
{
constexpr int kWidth = 1136;
constexpr int kHeight = 640;
constexpr int kLayers = 8;
// The battle starts at about refresh 590; the probe's second of settling and 600 timed frames,
// and its 600 counted frames from the battle's frame 1,410, end before this.
constexpr int kFrames = 2700;

// The raw peer's time per frame, in seconds, once it has run (it is registered first).
double g_RawFrameSeconds = 0;

struct QuadVertex
{
    float position[3];
    uint8_t color[4];
};

void BM_RawFill8FullScreenLayers(benchmark::State& state)
{
    GLTestContext context;
    if (!CreateBenchmarkContext(state, context, kWidth, kHeight))
        return;
    const GLFunctions& gl = GL();
    const GLuint program =
        CompileRawProgram("attribute vec4 _glesVertex;\nattribute vec4 _glesColor;\n"
                          "varying lowp vec4 color;\n"
                          "void main() { gl_Position = _glesVertex; color = _glesColor; }\n",
                          "varying lowp vec4 color;\nvoid main() { gl_FragColor = color; }\n");
    gl.glUseProgram(program);
    std::vector<QuadVertex> vertices;
    std::vector<uint16_t> indices;
    for (int layer = 0; layer < kLayers; ++layer)
    {
        const auto first = static_cast<uint16_t>(vertices.size());
        const uint8_t shade = static_cast<uint8_t>(40 + 25 * layer);
        for (int v = 0; v < 4; ++v)
            vertices.push_back(
                {{v % 2 == 0 ? -1.0f : 1.0f, v / 2 == 0 ? -1.0f : 1.0f, 0.0f}, {shade, 200, 120, 128}});
        for (const uint16_t corner : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<uint16_t>(first + corner));
    }
    const auto started = std::chrono::steady_clock::now();
    FillQuadsEachFrame(state, vertices.data(), vertices.size() * sizeof(QuadVertex), sizeof(QuadVertex),
                       indices, kWidth, kHeight);
    g_RawFrameSeconds = Seconds(started) / static_cast<double>(state.iterations());
    gl.glDeleteProgram(program);
}

// The player's console, or empty when it could not be started; the exit status in `status`.
// `environment` holds "NAME=value" settings for the player.
std::string RunPlayer(const std::vector<std::string>& flags, int& status,
                      const std::vector<std::string>& environment = {})
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        setenv("DISPLAY", "", 1);
        for (const std::string& setting : environment)
            putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> argv{const_cast<char*>(VEXEL_PLAYER)};
        for (const std::string& flag : flags)
            argv.push_back(const_cast<char*>(flag.c_str()));
        argv.push_back(nullptr);
        execv(VEXEL_PLAYER, argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof(buffer))) > 0;)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int raw = 0;
    waitpid(child, &raw, 0);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return output;
}

void BM_GameStartUpAndBattleFrames(benchmark::State& state)
{
    const std::regex startUp("Probe start-up ([0-9.]+) ms pooled ([0-9]+) bare ([0-9]+) copies ([0-9.]+) ms");
    const std::regex battle(
        "Probe battle frames ([0-9]+) mean ([0-9.]+) ms p99 ([0-9.]+) ms max ([0-9.]+) ms");
    const std::regex counted(
        "Probe counters frames ([0-9]+) draw_calls ([0-9.]+) max ([0-9]+) allocations ([0-9.]+) "
        "heap ([0-9.]+) managed_bytes ([0-9.]+)");
    double startUpMs = 0, bareMs = 0, meanMs = 0, p99Ms = 0, maxMs = 0;
    double drawCalls = 0, maxDrawCalls = 0, allocations = 0, heapAllocations = 0, managedBytes = 0;
    for (auto _ : state)
    {
        TemporaryFolder home("vexel-game-benchmark");
        int status = -1;
        const std::string output =
            RunPlayer({"--headless", "--bundle", VEXEL_GAME_PROBE_BUNDLE, "--home", home.Path(), "--device",
                       VEXEL_GAME_DEVICE, "-batchmode", "--frames", std::to_string(kFrames), "--input",
                       VEXEL_GAME_INPUT},
                      status);
        std::smatch started, frames, counters;
        if (status != 0 || !std::regex_search(output, started, startUp) ||
            !std::regex_search(output, frames, battle) || !std::regex_search(output, counters, counted))
        {
            fprintf(stderr, "%s\n", output.c_str());
            state.SkipWithError("the player did not report the start-up and the battle frames");
            return;
        }
        startUpMs += std::stod(started[1]);
        bareMs += std::stod(started[4]);
        meanMs += std::stod(frames[2]);
        p99Ms += std::stod(frames[3]);
        maxMs = std::max(maxMs, std::stod(frames[4]));
        drawCalls += std::stod(counters[2]);
        maxDrawCalls = std::max(maxDrawCalls, std::stod(counters[3]));
        allocations += std::stod(counters[4]);
        heapAllocations += std::stod(counters[5]);
        managedBytes += std::stod(counters[6]);
        state.SetIterationTime(std::stod(frames[2]) / 1000.0);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["startup_ms"] = startUpMs / runs;
    state.counters["bare_copies_ms"] = bareMs / runs;
    state.counters["startup_ratio"] = startUpMs / bareMs;
    state.counters["frame_mean_ms"] = meanMs / runs;
    state.counters["frame_p99_ms"] = p99Ms / runs;
    state.counters["frame_max_ms"] = maxMs;
    // Per steady battle frame: the device's draw calls (mean and most), the engine's labelled
    // allocations, every heap allocation of the process (the driver's and the runtime's too)
    // and the managed bytes the scripts allocated.
    state.counters["draw_calls"] = drawCalls / runs;
    state.counters["draw_calls_max"] = maxDrawCalls;
    state.counters["allocations"] = allocations / runs;
    state.counters["heap_allocations"] = heapAllocations / runs;
    state.counters["managed_bytes"] = managedBytes / runs;
    if (g_RawFrameSeconds > 0)
    {
        state.counters["raw_fill_frame_ms"] = g_RawFrameSeconds * 1000.0;
        state.counters["frame_ratio"] = meanMs / runs / (g_RawFrameSeconds * 1000.0);
    }
}
// A steady battle of 20,000 headless frames (the stage's waves as the game's tables make them,
// the character striking the monsters that reach it): the resident memory after the battle's
// frame 1,000 and at its end, in MiB, and their difference. Goal: flat within 1 MiB.
void BM_GameSteadyBattleMemory(benchmark::State& state)
{
    const std::regex memory(
        "Probe memory frames ([0-9]+) after ([0-9]+) ([0-9]+) end ([0-9]+) engine ([0-9]+) "
        "([0-9]+) managed ([0-9]+) ([0-9]+) state ([0-9]+) wave ([0-9]+) monsters ([0-9]+)");
    constexpr int kBattleFrames = 20000;
    double first = 0, last = 0, engineFirst = 0, engineLast = 0, managedFirst = 0, managedLast = 0;
    double battleState = 0, wave = 0, monsters = 0;
    for (auto _ : state)
    {
        TemporaryFolder home("vexel-game-memory");
        int status = -1;
        const auto started = std::chrono::steady_clock::now();
        const std::string output = RunPlayer(
            {"--headless", "--bundle", VEXEL_GAME_PROBE_BUNDLE, "--home", home.Path(), "--device",
             VEXEL_GAME_DEVICE, "-batchmode", "--frames", std::to_string(kBattleFrames + 1000), "--input",
             VEXEL_GAME_INPUT},
            status,
            {"VEXEL_PROBE_MEMORY_FRAMES=" + std::to_string(kBattleFrames), "VEXEL_UNREAD_FRAMES=small"});
        std::smatch found;
        if (status != 0 || !std::regex_search(output, found, memory))
        {
            fprintf(stderr, "%s\n", output.c_str());
            state.SkipWithError("the player did not report the battle's memory");
            return;
        }
        // The trend between, for the record.
        const std::regex trend("Probe memory at [^\n]*");
        for (auto line = std::sregex_iterator(output.begin(), output.end(), trend);
             line != std::sregex_iterator(); ++line)
            fprintf(stderr, "%s\n", line->str().c_str());
        first = std::stod(found[3]);
        last = std::stod(found[4]);
        engineFirst = std::stod(found[5]);
        engineLast = std::stod(found[6]);
        managedFirst = std::stod(found[7]);
        managedLast = std::stod(found[8]);
        battleState = std::stod(found[9]);
        wave = std::stod(found[10]);
        monsters = std::stod(found[11]);
        state.SetIterationTime(Seconds(started));
    }
    constexpr double kMiB = 1024.0 * 1024.0;
    state.counters["resident_after_1000_mib"] = first / kMiB;
    state.counters["resident_at_end_mib"] = last / kMiB;
    state.counters["growth_mib"] = (last - first) / kMiB;
    // Where it grew: the engine's allocated bytes and the managed heap's size.
    state.counters["engine_growth_mib"] = (engineLast - engineFirst) / kMiB;
    state.counters["managed_heap_growth_mib"] = (managedLast - managedFirst) / kMiB;
    state.counters["battle_frames"] = kBattleFrames;
    // Still in battle (state 1) at the end, in that wave, with that many monsters pooled.
    state.counters["end_state"] = battleState;
    state.counters["end_wave"] = wave;
    state.counters["monsters"] = monsters;
}
} // namespace

BENCHMARK(BM_RawFill8FullScreenLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameStartUpAndBattleFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_GameSteadyBattleMemory)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
