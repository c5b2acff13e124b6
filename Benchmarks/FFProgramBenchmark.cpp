// The fixed-function program look-up before a draw: the key built from the device's state
// and its program found in a filled cache, beside a std::unordered_map lookup of a 128-bit
// key hash: a cache keyed by the key's 128-bit hash (two MurmurHash64A of the built key's
// bytes) instead of the key itself. The goal is at most 2 times the peer's time. The cache
// is filled on a 1 x 1 context of the benchmark's own, 150 programs of mixed states; both
// cycle through the same 150 states.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/GfxDevice/FixedFunctionState.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GLES/FFProgramCache.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr int kCachedPrograms = 150;

// The state of program i: units, combiners, lights and alpha function vary with i.
FFStateGLES StateOf(int i)
{
    FFStateGLES state;
    state.textureUnitCount = i % 3;
    for (int unit = 0; unit < state.textureUnitCount; ++unit)
    {
        state.units[unit].dimension = 2;
        state.units[unit].SetTexGen(kTexGenNone);
        state.units[unit].colorCombiner = (1u << 16) | (static_cast<uint32_t>(i % 5) << 8) | 3u | (1u << 24);
        state.units[unit].alphaCombiner = (1u << 16) | (1u << 24);
    }
    state.lighting = i % 2 == 0;
    state.colorMaterial = kColorMaterialNone;
    state.lightCount = (i / 2) % 4;
    state.alphaFunc = static_cast<uint8_t>((i / 8) % 8);
    return state;
}

void BM_FFProgramKeyBuildAndCacheHit(benchmark::State& state)
{
    GLTestContext context;
    std::string error;
    if (!context.Create(2, 1, 1, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    InitGraphicsCapsGLES20(GetGraphicsCaps());
    FFProgramCache cache(200);
    const GfxFogParams fog;
    std::vector<FFStateGLES> states;
    for (int i = 0; i < kCachedPrograms; ++i)
    {
        states.push_back(StateOf(i));
        FFProgramKey key;
        BuildFFProgramKey(states.back(), fog, key);
        cache.GetProgram(key);
    }
    size_t next = 0;
    for (auto _ : state)
    {
        FFProgramKey key;
        BuildFFProgramKey(states[next], fog, key);
        benchmark::DoNotOptimize(&cache.GetProgram(key));
        next = next + 1 == states.size() ? 0 : next + 1;
    }
    cache.Clear();
}
BENCHMARK(BM_FFProgramKeyBuildAndCacheHit);

struct Key128
{
    uint64_t low;
    uint64_t high;
    bool operator==(const Key128& other) const = default;
};

struct Key128Hash
{
    size_t operator()(const Key128& key) const
    {
        return static_cast<size_t>(key.low ^ (key.high * 0x9E3779B97F4A7C15ull));
    }
};

Key128 HashOf(const FFProgramKey& key)
{
    return Key128{MurmurHash64A(&key, sizeof(key), 1), MurmurHash64A(&key, sizeof(key), 2)};
}

void BM_UnorderedMap128BitKeyLookup(benchmark::State& state)
{
    std::unordered_map<Key128, int, Key128Hash> map;
    std::vector<FFProgramKey> keys;
    const GfxFogParams fog;
    for (int i = 0; i < kCachedPrograms; ++i)
    {
        FFProgramKey key;
        BuildFFProgramKey(StateOf(i), fog, key);
        keys.push_back(key);
        map.emplace(HashOf(key), i);
    }
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(map.find(HashOf(keys[next]))->second);
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_UnorderedMap128BitKeyLookup);
} // namespace
