#pragma once

// Stores of a packed channel into interleaved vertices by whole 32-byte blocks (AVX2): each
// block of the vertices is loaded, takes the channel's values in its lanes and is stored
// again whole. A 16-byte store per vertex of 24 bytes crosses a 32-byte boundary every
// fourth vertex and costs more than an aligned block store, of which a channel needs three
// every four vertices. The blocks are counted from the first vertex; the bytes of other
// channels in them are written back as they were (the vertex data has one thread at a time).

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <utility>

// The blocks of one period (the fewest vertices that fill whole blocks) and where each finds
// the channel's 32-bit words among the values. A block's words lie within eight value words,
// each half's within four: one 32-byte load of the values serves a block, and a permute
// within its halves puts the words in their lanes.
struct ChannelBlocks
{
    static constexpr uint32_t kMaxBlocks = 5;
    // 0 when the layout is not one these stores take (words not whole, or a long period).
    uint32_t blockCount = 0;
    uint32_t periodVertices = 0;
    // The channel's 32-bit words per vertex.
    uint32_t valueWords = 0;
    // The loads of a period start at most this many value words before its first value
    // word and end at most this many after it.
    int32_t readBefore = 0;
    int32_t readEnd = 0;
    // Per block: the value word its load starts at, the word of each lane's half of that load
    // the lane takes, and the lanes the channel owns as blend bits.
    int32_t first[kMaxBlocks] = {};
    int32_t lanes[kMaxBlocks][8] = {};
    int owned[kMaxBlocks] = {};
};

// The blocks of a channel of size bytes at offset in vertices stride bytes apart.
constexpr ChannelBlocks MakeChannelBlocks(uint32_t stride, uint32_t offset, uint32_t size)
{
    ChannelBlocks blocks;
    if (stride % 4 != 0 || offset % 4 != 0 || size % 4 != 0 || size == 0 || offset + size > stride)
        return blocks;
    const uint32_t vertexWords = stride / 4;
    const uint32_t firstWord = offset / 4;
    const uint32_t valueWords = size / 4;
    // The period's vertices are eight over the largest power of two dividing the words of a
    // vertex (at most eight).
    const uint32_t lowBit = vertexWords & (0u - vertexWords);
    const uint32_t common = lowBit < 8 ? lowBit : 8;
    const uint32_t blockCount = vertexWords / common;
    if (blockCount > ChannelBlocks::kMaxBlocks)
        return blocks;
    blocks.blockCount = blockCount;
    blocks.periodVertices = 8 / common;
    blocks.valueWords = valueWords;
    // Walks the period's words in order, the vertex and the word within it kept alongside.
    uint32_t vertex = 0;
    uint32_t word = 0;
    for (uint32_t b = 0; b < blockCount; ++b)
    {
        int32_t source[8] = {};
        // The smallest value word of each half.
        int32_t lowest[2] = {INT32_MAX, INT32_MAX};
        for (int lane = 0; lane < 8; ++lane)
        {
            const bool inChannel = word >= firstWord && word < firstWord + valueWords;
            source[lane] = inChannel ? int32_t(vertex * valueWords + word - firstWord) : -1;
            if (inChannel && source[lane] < lowest[lane / 4])
                lowest[lane / 4] = source[lane];
            if (++word == vertexWords)
            {
                word = 0;
                ++vertex;
            }
        }
        // The load's start puts the low half's words at start .. start + 3 and the high
        // half's at start + 4 .. start + 7. The largest start that does is taken: the words
        // of a block span at most eight, those of a half at most four, and the high half's
        // follow the low half's, so it leaves every word inside its half's four.
        int32_t start = INT32_MAX;
        for (int half = 0; half < 2; ++half)
        {
            if (lowest[half] != INT32_MAX && lowest[half] - 4 * half < start)
                start = lowest[half] - 4 * half;
        }
        if (start == INT32_MAX)
            start = 0;
        blocks.first[b] = start;
        for (int lane = 0; lane < 8; ++lane)
        {
            const bool inChannel = source[lane] >= 0;
            blocks.lanes[b][lane] = inChannel ? source[lane] - start - 4 * (lane / 4) : 0;
            blocks.owned[b] |= inChannel ? 1 << lane : 0;
        }
        if (-start > blocks.readBefore)
            blocks.readBefore = -start;
        if (start + 8 > blocks.readEnd)
            blocks.readEnd = start + 8;
    }
    return blocks;
}

// The block stores of a channel of Size bytes at Offset in vertices Stride bytes apart, for
// a layout MakeChannelBlocks finds blocks for.
template <uint32_t Stride, uint32_t Offset, uint32_t Size> struct BlockStores
{
    static constexpr ChannelBlocks Layout = MakeChannelBlocks(Stride, Offset, Size);
    static_assert(Layout.blockCount != 0);
    static constexpr uint32_t kPeriods = 8 / Layout.periodVertices;
    static constexpr uint32_t kPeriodValueWords = Layout.periodVertices * Layout.valueWords;
    static constexpr uint32_t kRunValueWords = 8 * Layout.valueWords;

    // Runs of eight vertices (every period divides eight): runs from kFirstRunInside up to
    // EndOfRunsInside(count) (not included) are those whose loads stay inside count values.
    static constexpr uint32_t kFirstRunInside = Layout.readBefore > 0 ? 1 : 0;
    static uint32_t EndOfRunsInside(uint32_t count)
    {
        // A run's loads end this many value words after its first.
        constexpr int64_t kReach = int64_t(kPeriods - 1) * kPeriodValueWords + Layout.readEnd;
        const int64_t words = int64_t(count) * Layout.valueWords;
        return words < kReach ? 0 : uint32_t((words - kReach) / kRunValueWords + 1);
    }

    // The run of eight vertices at vertices, from the run's values.
    __attribute__((target("avx2"))) static void StoreRun(const float* values, uint8_t* vertices)
    {
        for (uint32_t p = 0; p < kPeriods;
             ++p, values += kPeriodValueWords, vertices += 32 * Layout.blockCount)
            StoreBlocks(values, reinterpret_cast<float*>(vertices),
                        std::make_index_sequence<Layout.blockCount>());
    }

private:
    template <size_t... B>
    __attribute__((target("avx2"))) static void StoreBlocks(const float* values, float* blocks,
                                                            std::index_sequence<B...>)
    {
        (StoreBlock<B>(values, blocks + 8 * B), ...);
    }

    template <size_t B>
    __attribute__((target("avx2"))) static void StoreBlock(const float* values, float* block)
    {
        const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Layout.lanes[B]));
        const __m256 value = _mm256_permutevar_ps(_mm256_loadu_ps(values + Layout.first[B]), lanes);
        _mm256_storeu_ps(block, _mm256_blend_ps(_mm256_loadu_ps(block), value, Layout.owned[B]));
    }
};
