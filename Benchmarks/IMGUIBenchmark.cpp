// Control IDs in the steady state: a callback run asks for N controls whose hints repeat
// pass after pass, against the peer, a bare loop that walks the same entry list matching
// hints. The goal is a ratio of at most 4.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Player/InputEvent.h"

namespace
{
struct Runtime
{
    Runtime() { RunInitCallbacks(); }
};

int32_t HintOf(int64_t i)
{
    return static_cast<int32_t>(i % 7) + 1;
}

void BM_GetControlID(benchmark::State& state)
{
    static Runtime runtime;
    IMGUIState gui;
    ObjectGUIState list;
    InputEvent repaint;
    repaint.type = kGUIRepaint;
    gui.SetCurrentEvent(repaint);
    const int64_t count = state.range(0);
    // The first pass makes the entries; the measured ones only match.
    gui.BeginOnGUI(list);
    for (int64_t i = 0; i < count; ++i)
        GetControlIDInternal(gui, HintOf(i), 1);
    gui.EndOnGUI();
    for (auto _ : state)
    {
        gui.BeginOnGUI(list);
        int32_t sum = 0;
        for (int64_t i = 0; i < count; ++i)
            sum += GetControlIDInternal(gui, HintOf(i), 1);
        gui.EndOnGUI();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GetControlID)->Arg(1000);

// The peer: the same entries, the same hints, matched from a read position.
void BM_GetControlID_BareLoop(benchmark::State& state)
{
    const int64_t count = state.range(0);
    struct Entry
    {
        int32_t hint;
        int32_t id;
    };
    std::vector<Entry> entries;
    for (int64_t i = 0; i < count; ++i)
        entries.push_back({HintOf(i), static_cast<int32_t>(i + 1)});
    for (auto _ : state)
    {
        size_t position = 0;
        int32_t sum = 0;
        for (int64_t i = 0; i < count; ++i)
        {
            const int32_t hint = HintOf(i);
            for (size_t k = position; k < entries.size(); ++k)
            {
                if (entries[k].hint == hint)
                {
                    position = k + 1;
                    sum += entries[k].id;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GetControlID_BareLoop)->Arg(1000);
} // namespace
