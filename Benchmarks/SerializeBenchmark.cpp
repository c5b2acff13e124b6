// Reading ints and floats through BinaryReadTransfer over memory blocks (a serialized file
// held in memory: 102400-byte blocks), in bytes per second, beside a plain memcpy of the
// same bytes (the goal is at least 500 MB/s). "memcpy_ratio" is the transfer's time per
// byte over memcpy's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/SerializedFile.h"

namespace
{
// Holds 1,048,576 four-byte values. It must stay a multiple of 4, because the fill loop writes
// whole words.
constexpr size_t kDataSize = 4 * 1024 * 1024;

// The entries of blocks point into bytes, so bytes must not be resized once they are made, and a
// copy of this struct would still point into the original.
struct BlockData
{
    BlockData() : bytes(kDataSize)
    {
        uint32_t state = 0x12345678u;
        for (size_t i = 0; i < kDataSize; i += 4)
        {
            // Unsigned overflow wraps, so the sequence is well defined, and the fixed start gives
            // the same data in each run.
            state = state * 1664525u + 1013904223u;
            // Small finite floats and arbitrary ints alike.
            const uint32_t word = (state >> 9) | 0x3F000000u;
            // The shift leaves 23 bits, which fill a float's mantissa, and the OR sets the
            // exponent. Read as floats, the words lie from 0.5 up to but not including 1, so there
            // are no NaNs or denormals to distort the timing.
            std::memcpy(&bytes[i], &word, 4);
        }
        // With 102400-byte blocks this gives 41 pointers: 40 full blocks and a last one of 98304
        // bytes.
        for (size_t at = 0; at < kDataSize; at += kSerializedFileMemoryBlockSize)
            blocks.push_back(bytes.data() + at);
    }
    std::vector<uint8_t> bytes;
    std::vector<const uint8_t*> blocks;
};

const BlockData& Data()
{
    static const BlockData data;
    return data;
}

// Seconds per pass of memcpy over the same blocks into one buffer.
double MemcpySecondsPerPass()
{
    const BlockData& data = Data();
    // The vector zeroes its memory here, before the clock starts, so the first touch of these
    // pages is not counted as copying.
    std::vector<uint8_t> out(kDataSize);
    constexpr int kPasses = 50;
    const auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < kPasses; ++pass)
    {
        for (size_t i = 0; i < data.blocks.size(); ++i)
        {
            const size_t at = i * kSerializedFileMemoryBlockSize;
            // The last block is short: at index 40, at is 4096000 and 98304 bytes remain. Without
            // the min the copy would run past both buffers.
            std::memcpy(out.data() + at, data.blocks[i],
                        std::min(kSerializedFileMemoryBlockSize, kDataSize - at));
        }
        // Makes the compiler assume that memory is read here, so that it can't drop a pass because
        // the next one overwrites it.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(out.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kPasses;
}

template <class T> void ReadValuesThroughTransfer(benchmark::State& state)
{
    const BlockData& data = Data();
    // The source reads the shared blocks in place and is built once. Each iteration starts again
    // at offset 0 through InitRead.
    MemoryCacherReadBlocks source(data.blocks.data(), kDataSize, kSerializedFileMemoryBlockSize);
    const double memcpySeconds = MemcpySecondsPerPass();
    const auto start = std::chrono::steady_clock::now();
    // Each value lands in its own field, as a transfer routine stores them.
    std::vector<T> fields(kDataSize / sizeof(T));
    for (auto _ : state)
    {
        BinaryReadTransfer transfer(kTransferFileReferences);
        transfer.GetCachedReader().InitRead(source, 0, kDataSize);
        for (T& field : fields)
            transfer.Transfer(field, "value");
        benchmark::DoNotOptimize(fields.data());
        benchmark::ClobberMemory();
        // Pairs with InitRead above, so each iteration finishes its read before the transfer goes
        // out of scope.
        transfer.GetCachedReader().End();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDataSize);
    // Both times are for one pass over kDataSize bytes, so their quotient is also the ratio per
    // byte: 2 ms against 1 ms gives 2, and lower is better.
    state.counters["memcpy_ratio"] = seconds / static_cast<double>(state.iterations()) / memcpySeconds;
}

void BM_TransferReadInt(benchmark::State& state)
{
    ReadValuesThroughTransfer<int32_t>(state);
}
BENCHMARK(BM_TransferReadInt);

void BM_TransferReadFloat(benchmark::State& state)
{
    ReadValuesThroughTransfer<float>(state);
}
BENCHMARK(BM_TransferReadFloat);

void BM_TransferReadIntArray(benchmark::State& state)
{
    // One array of all the ints: the element count, then one bulk copy.
    std::vector<uint8_t> bytes(kDataSize + 4);
    // The count goes in front as four bytes, which makes the stream 4194308 bytes long. The block
    // size is a multiple of 4, so the shifted ints still don't straddle two blocks.
    const int32_t count = static_cast<int32_t>(kDataSize / 4);
    std::memcpy(bytes.data(), &count, 4);
    std::memcpy(bytes.data() + 4, Data().bytes.data(), kDataSize);
    std::vector<const uint8_t*> blocks;
    for (size_t at = 0; at < bytes.size(); at += kSerializedFileMemoryBlockSize)
        blocks.push_back(bytes.data() + at);
    MemoryCacherReadBlocks source(blocks.data(), bytes.size(), kSerializedFileMemoryBlockSize);
    // Declared outside the loop, so each pass reads into the same array instead of a new one.
    dynamic_array<int32_t> values;
    for (auto _ : state)
    {
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        transfer.Transfer(values, "values");
        benchmark::DoNotOptimize(values.data());
        transfer.GetCachedReader().End();
    }
    // Counts the ints alone. The four bytes of the element count are left out, so the rate
    // compares directly with the other benchmarks.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDataSize);
}
BENCHMARK(BM_TransferReadIntArray);

// The same block-by-block copy as MemcpySecondsPerPass, reported as a benchmark of its own. Keep
// the two loops alike, or the printed rate and memcpy_ratio will rest on different baselines.
void BM_MemcpyBlocks(benchmark::State& state)
{
    const BlockData& data = Data();
    std::vector<uint8_t> out(kDataSize);
    for (auto _ : state)
    {
        for (size_t i = 0; i < data.blocks.size(); ++i)
        {
            const size_t at = i * kSerializedFileMemoryBlockSize;
            std::memcpy(out.data() + at, data.blocks[i],
                        std::min(kSerializedFileMemoryBlockSize, kDataSize - at));
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDataSize);
}
BENCHMARK(BM_MemcpyBlocks);
} // namespace
