// The network's bit stream and value packing. 32-bit big-endian writes into a bit stream,
// byte-aligned and at a 1-bit offset, against memcpy of the same bytes; and a delta pass
// over an unchanged transform state (position, rotation, scale: 10 floats) against the
// plain pass of the same state. Both sides of each run in one benchmark, in alternating
// blocks, so the machine's load weighs on both alike; each prints its ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/Network/NetworkValuePacker.h"
#include "Runtime/Network/Peer/BitStream.h"

namespace
{
constexpr int kWords = 4096;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

template <typename Pass> double Time(Pass pass)
{
    const auto start = std::chrono::steady_clock::now();
    pass();
    return Seconds(start);
}

void WriteWords(BitStream& stream, const std::vector<uint32_t>& words, uint32_t offsetBits)
{
    stream.Reset();
    stream.WriteBits(0, offsetBits);
    for (uint32_t word : words)
        stream.WriteUInt32(word);
    benchmark::DoNotOptimize(stream.GetData());
    benchmark::ClobberMemory();
}

void BM_BigEndianWriteRatio(benchmark::State& state)
{
    std::vector<uint32_t> words(kWords);
    for (int i = 0; i < kWords; ++i)
        words[i] = static_cast<uint32_t>(i) * 2654435761u;
    std::vector<uint8_t> copy(kWords * 4);
    BitStream stream;
    WriteWords(stream, words, 1);
    double memcpyTime = 0.0, alignedTime = 0.0, offsetTime = 0.0;
    for (auto _ : state)
    {
        memcpyTime += Time(
            [&]
            {
                std::memcpy(copy.data(), words.data(), copy.size());
                benchmark::DoNotOptimize(copy.data());
                benchmark::ClobberMemory();
            });
        alignedTime += Time([&] { WriteWords(stream, words, 0); });
        offsetTime += Time([&] { WriteWords(stream, words, 1); });
    }
    const double aligned = alignedTime > 0.0 ? memcpyTime / alignedTime : 0.0;
    const double offset = offsetTime > 0.0 ? memcpyTime / offsetTime : 0.0;
    state.counters["aligned_rate_of_memcpy"] = aligned;
    state.counters["offset_rate_of_memcpy"] = offset;
    const double written = static_cast<double>(state.iterations()) * kWords;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWords * 4);
    std::fprintf(stderr,
                 "32-bit big-endian writes / memcpy of %d bytes: %.3f aligned, %.3f at a 1-bit offset "
                 "(%.2f, %.2f and %.3f ns a word)\n",
                 kWords * 4, aligned, offset, alignedTime * 1e9 / written, offsetTime * 1e9 / written,
                 memcpyTime * 1e9 / written);
}

struct TransformState
{
    Vector3f position{1.0f, 2.0f, 3.0f};
    Quaternionf rotation{0.0f, 0.7071f, 0.0f, 0.7071f};
    Vector3f scale{1.0f, 1.0f, 1.0f};
};

void SerializeTransform(NetworkValuePacker& packer, TransformState& transform)
{
    packer.SerializeVector3(transform.position, 0.001f);
    packer.SerializeQuaternion(transform.rotation, 0.001f);
    packer.SerializeVector3(transform.scale, 0.001f);
}

void BM_DeltaTransformRatio(benchmark::State& state)
{
    constexpr int kBlock = 1000;
    TransformState transform;
    BitStream stream;
    dynamic_array<uint8_t> previous(kMemTempAlloc);
    {
        NetworkValuePacker first(stream, &previous, nullptr, 0, false);
        SerializeTransform(first, transform);
    }
    dynamic_array<uint8_t> next(kMemTempAlloc);
    next.reserve(previous.size());
    double plainTime = 0.0, deltaTime = 0.0;
    for (auto _ : state)
    {
        plainTime += Time(
            [&]
            {
                for (int i = 0; i < kBlock; ++i)
                {
                    stream.Reset();
                    NetworkValuePacker packer(stream, false);
                    SerializeTransform(packer, transform);
                    benchmark::DoNotOptimize(packer.HasChanged());
                }
            });
        deltaTime += Time(
            [&]
            {
                for (int i = 0; i < kBlock; ++i)
                {
                    stream.Reset();
                    NetworkValuePacker packer(stream, &next, previous.data(), previous.size(), false);
                    SerializeTransform(packer, transform);
                    benchmark::DoNotOptimize(packer.HasChanged());
                }
            });
    }
    const double ratio = plainTime > 0.0 ? deltaTime / plainTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "delta pass over an unchanged transform / plain pass: %.3f (plain %.1f ns a pass)\n",
                 ratio, plainTime * 1e9 / (static_cast<double>(state.iterations()) * kBlock));
}
} // namespace

BENCHMARK(BM_BigEndianWriteRatio);
BENCHMARK(BM_DeltaTransformRatio);
