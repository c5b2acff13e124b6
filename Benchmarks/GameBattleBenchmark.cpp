// The game in the player on the game bundle with a probe first in its main scene
// (GameProbeScripts/GameProbe.cs), headless on the 1136 x 640 landscape profile and the virtual
// clock, playing stage 1 from the committed input script: the stage director's start-up (its
// first instance to the title) beside 70 bare copies of the prefabs it pools, and 600 battle
// frames' wall-clock times beside the raw fill peer: 8 full-screen blended layers drawn with
// bare OpenGL ES 2.0 each frame at the same size (RawQuadFill.h), in the same run. Goals: the
// start-up at most 1.5x the bare copies; the mean battle frame at most 1.5x the peer's frame,
// its 99th percentile quoted. The player is the test player, whose native calls give the probe
// the device's draw calls and the allocation counts of each timed frame.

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
// The battle starts at about refresh 590; the probe's second of settling and 600 timed frames
// end before this.
constexpr int kFrames = 1400;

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
std::string RunPlayer(const std::vector<std::string>& flags, int& status)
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
} // namespace

BENCHMARK(BM_RawFill8FullScreenLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameStartUpAndBattleFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
