// Start-up: the headless runner's start on the demo data folder up to its first frame, beside
// a bare start of the managed runtime followed by one call into its core library, each in a
// process of its own forked from the benchmark. The runner's time is taken when its console
// line of the first frame arrives; the bare start's when the child reports the call's end.
// The runner's start is limited to 3 times the bare start ("ratio" against "limit_ratio").

#include <benchmark/benchmark.h>
#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/object.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Classes/Runner/HeadlessRunner.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"

// Exported by the runtime but missing from its public headers.
extern "C" void mono_set_defaults(int verboseLevel, uint32_t optimizations);
extern "C" uint32_t mono_parse_default_optimizations(const char* text);

namespace
{
using Clock = std::chrono::steady_clock;

constexpr char kFirstFrameLine[] = "Frame 1: ";
constexpr char kBareStartDone[] = "called\n";

// The managed runtime started as the engine starts it (its configuration, the same JIT
// options and thread suspension), then one call of a core-library method.
[[noreturn]] void RunBareRuntimeStart(int reportFd)
{
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
    mono_config_parse(nullptr);
    mono_set_defaults(0, mono_parse_default_optimizations(nullptr));
    char option[] = "-O=-float32";
    char* options[] = {option};
    mono_jit_parse_options(1, options);
    MonoDomain* domain = mono_jit_init_version("Bare Start", "v2.0.50727");
    MonoClass* environment =
        domain != nullptr ? mono_class_from_name(mono_get_corlib(), "System", "Environment") : nullptr;
    MonoMethod* getter =
        environment != nullptr ? FindScriptingClassMethod(environment, "get_ProcessorCount", 0) : nullptr;
    MonoObject* exception = nullptr;
    MonoObject* count =
        getter != nullptr ? InvokeScriptingMethod(getter, nullptr, nullptr, &exception) : nullptr;
    if (count == nullptr || exception != nullptr)
        _exit(1);
    const ssize_t written = write(reportFd, kBareStartDone, sizeof(kBareStartDone) - 1);
    _exit(written == static_cast<ssize_t>(sizeof(kBareStartDone) - 1) ? 0 : 1);
}

// The runner's own entry with one frame, its console into reportFd.
[[noreturn]] void RunRunnerStart(int reportFd)
{
    dup2(reportFd, STDOUT_FILENO);
    freopen("/dev/null", "w", stderr);
    // The benchmark's main sends the log to standard error; the runner's goes to its console.
    SetLogConsoleStream(stdout);
    setenv("DISPLAY", "", 1);
    setenv("VEXEL_SYSLOG", "file:/dev/null", 1);
    char program[] = "VexelRunner";
    char batch[] = "-batchmode";
    char dataFlag[] = "-data";
    std::string data = VEXEL_DEMO_DATA;
    char framesFlag[] = "-frames";
    char frames[] = "1";
    char* argv[] = {program, batch, dataFlag, data.data(), framesFlag, frames, nullptr};
    RunHeadlessPlayer(6, argv);
    _exit(1);
}

// Forks a child running start, reads what it writes until it ends and answers the seconds
// from the fork to the first appearance of marker, or a negative value when the marker never
// came or the child failed.
double TimeChildUntil(void (*start)(int), const char* marker)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1.0;
    const Clock::time_point begin = Clock::now();
    const pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        start(fds[1]);
    }
    close(fds[1]);
    double seconds = -1.0;
    std::string text;
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = read(fds[0], buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
        if (seconds < 0.0 && text.find(marker) != std::string::npos)
            seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    }
    close(fds[0]);
    int status = 0;
    while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

void BM_HeadlessStartUpToFirstFrameAgainstBareRuntimeStart(benchmark::State& state)
{
    double bareTotal = 0.0;
    double runnerTotal = 0.0;
    for (auto _ : state)
    {
        const double bare = TimeChildUntil(&RunBareRuntimeStart, kBareStartDone);
        const double runner = TimeChildUntil(&RunRunnerStart, kFirstFrameLine);
        if (bare < 0.0 || runner < 0.0)
        {
            state.SkipWithError(bare < 0.0 ? "the bare runtime start failed"
                                           : "the runner did not run its frame");
            return;
        }
        bareTotal += bare;
        runnerTotal += runner;
        state.SetIterationTime(runner);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = 1000.0 * bareTotal / runs;
    state.counters["runner_ms"] = 1000.0 * runnerTotal / runs;
    state.counters["ratio"] = runnerTotal / bareTotal;
    state.counters["limit_ratio"] = 3.0;
}
BENCHMARK(BM_HeadlessStartUpToFirstFrameAgainstBareRuntimeStart)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
} // namespace
