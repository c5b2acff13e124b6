#include "Runtime/Graphics/Meshes/PositionBounds.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/Meshes/IndexScan.h"
#include "Runtime/Graphics/Meshes/ProcessorFeatures.h"
#include "Runtime/Graphics/Meshes/VertexChannelBlocks.h"

namespace
{
// Lane-wise minimum and maximum; NaN lanes of the value are ignored, as in MinMaxAABB.
void Accumulate(__m128 value, __m128& low, __m128& high)
{
    low = _mm_min_ps(value, low);
    high = _mm_max_ps(value, high);
}

// Grows the box by lanes laid out as packed positions (x y z x y z ...): the minima and
// maxima of floatCount floats, a multiple of 3 or padded with infinities.
void EncapsulatePacked(MinMaxAABB& box, const float* lows, const float* highs, int floatCount)
{
    for (int i = 0; i + 3 <= floatCount; i += 3)
    {
        box.m_Min = Min(box.m_Min, Vector3f(lows + i));
        box.m_Max = Max(box.m_Max, Vector3f(highs + i));
    }
}

void EncapsulatePacked(MinMaxAABB& box, const __m128* low, const __m128* high, int vectorCount)
{
    alignas(16) float lows[12];
    alignas(16) float highs[12];
    for (int i = 0; i < vectorCount; ++i)
    {
        _mm_store_ps(lows + 4 * i, low[i]);
        _mm_store_ps(highs + 4 * i, high[i]);
    }
    EncapsulatePacked(box, lows, highs, 4 * vectorCount);
}

// Packed positions, 16 at a time in six 8-lane vectors: vector i holds floats 8i .. 8i + 7 of
// the run, so its lanes continue the x y z pattern where the previous vector stopped.
// Answers the number of positions done.
__attribute__((target("avx"))) uint32_t PackedPositionBoundsAVX(const float* p, uint32_t count,
                                                                MinMaxAABB& box)
{
    __m256 low[6], high[6];
    for (int i = 0; i < 6; ++i)
    {
        low[i] = _mm256_set1_ps(INFINITY);
        high[i] = _mm256_set1_ps(-INFINITY);
    }
    uint32_t v = 0;
    for (; v + 16 <= count; v += 16, p += 48)
    {
        for (int i = 0; i < 6; ++i)
        {
            const __m256 value = _mm256_loadu_ps(p + 8 * i);
            low[i] = _mm256_min_ps(value, low[i]);
            high[i] = _mm256_max_ps(value, high[i]);
        }
    }
    alignas(32) float lows[48];
    alignas(32) float highs[48];
    for (int i = 0; i < 6; ++i)
    {
        _mm256_store_ps(lows + 8 * i, low[i]);
        _mm256_store_ps(highs + 8 * i, high[i]);
    }
    EncapsulatePacked(box, lows, highs, 48);
    return v;
}

// The strided box visits the positions in order and spreads them over its accumulators by
// their place: runs of eight, two to a 256-bit vector in four sets (with AVX), then pairs over
// two 128-bit sets, then single ones. Minima keep the first of equal values (+0 and -0), so
// the schedule decides the sign of a zero bound; every reader of positions goes through it.
// A reader hands out the next position as 16 bytes, lanes 0 to 2 the coordinates (last: it
// is the final one), or as a Vector3f.

// Positions in place in a vertex buffer.
struct PositionsInPlace
{
    const uint8_t* at;
    uint32_t stride;

    __m128 Next(bool)
    {
        const __m128 value = _mm_loadu_ps(reinterpret_cast<const float*>(at));
        at += stride;
        return value;
    }
    __attribute__((target("avx"))) __m128 NextAVX(bool last) { return Next(last); }
    Vector3f NextOne()
    {
        Vector3f position;
        std::memcpy(&position, at, sizeof(position));
        at += stride;
        return position;
    }
};

// Packed positions, each stored into a vertex buffer as it is read. The 16 bytes loaded at a
// position hold the next one's x; the final position is loaded alone, so that nothing past
// the array is read.
struct PositionsStored
{
    const float* from;
    uint8_t* to;
    uint32_t stride;

    __m128 Load(bool last) const
    {
        return last ? _mm_setr_ps(from[0], from[1], from[2], 0.0f) : _mm_loadu_ps(from);
    }
    // Each position goes in one 16-byte store, lane 3 the 4 bytes after it as they were.
    __m128 Next(bool last)
    {
        const __m128 value = Load(last);
        float* out = reinterpret_cast<float*>(to);
        const __m128 kept = _mm_unpackhi_ps(value, _mm_loadu_ps(out));
        _mm_storeu_ps(out, _mm_shuffle_ps(value, kept, _MM_SHUFFLE(3, 0, 1, 0)));
        from += 3;
        to += stride;
        return value;
    }
    __attribute__((target("avx"))) __m128 NextAVX(bool last)
    {
        const __m128 value = Load(last);
        float* out = reinterpret_cast<float*>(to);
        _mm_storeu_ps(out, _mm_blend_ps(value, _mm_loadu_ps(out), 8));
        from += 3;
        to += stride;
        return value;
    }
    Vector3f NextOne()
    {
        const Vector3f position(from);
        std::memcpy(to, &position, sizeof(position));
        from += 3;
        to += stride;
        return position;
    }
};

// The runs of eight, folded into low and high as the pairs' two sets. Answers the number of
// positions done.
template <class Reader>
__attribute__((target("avx"))) uint32_t StridedRunsAVX(Reader& outerReader, uint32_t count, __m128* low,
                                                       __m128* high)
{
    // A local copy, so that the reader's pointers stay in registers.
    Reader reader = outerReader;
    __m256 lows[4], highs[4];
    for (int k = 0; k < 4; ++k)
    {
        lows[k] = _mm256_set1_ps(INFINITY);
        highs[k] = _mm256_set1_ps(-INFINITY);
    }
    uint32_t v = 0;
    for (; v + 8 <= count; v += 8)
    {
        const bool lastRun = v + 8 == count;
        for (int k = 0; k < 4; ++k)
        {
            const __m128 first = reader.NextAVX(false);
            const __m128 second = reader.NextAVX(lastRun && k == 3);
            const __m256 value = _mm256_insertf128_ps(_mm256_castps128_ps256(first), second, 1);
            lows[k] = _mm256_min_ps(value, lows[k]);
            highs[k] = _mm256_max_ps(value, highs[k]);
        }
    }
    for (int k = 0; k < 4; ++k)
    {
        low[k & 1] = _mm_min_ps(_mm256_castps256_ps128(lows[k]), low[k & 1]);
        low[k & 1] = _mm_min_ps(_mm256_extractf128_ps(lows[k], 1), low[k & 1]);
        high[k & 1] = _mm_max_ps(_mm256_castps256_ps128(highs[k]), high[k & 1]);
        high[k & 1] = _mm_max_ps(_mm256_extractf128_ps(highs[k], 1), high[k & 1]);
    }
    outerReader = reader;
    return v;
}

// The run of eight packed positions at run into three 8-lane accumulators.
__attribute__((target("avx"))) inline void AccumulateRun(const float* run, __m256* lows, __m256* highs)
{
    for (int i = 0; i < 3; ++i)
    {
        const __m256 value = _mm256_loadu_ps(run + 8 * i);
        lows[i] = _mm256_min_ps(value, lows[i]);
        highs[i] = _mm256_max_ps(value, highs[i]);
    }
}

// The three 8-lane accumulators of a run's places (place p is floats 3p .. 3p + 2 of the 24)
// folded into the pairs' two sets, places 2k and 2k + 1 being the halves of the strided runs'
// accumulator k, in place order. Each place is put in lanes 0 to 2 of a half by permutes in
// registers (lane 3 repeats lane 2; the sets' fourth lane is never read): a round trip
// through the stack would load places across the stores of two vectors, which waits for the
// stores to finish.
__attribute__((target("avx2"))) inline void FoldPlaces(const __m256* places, __m128* low, __m128* high,
                                                       bool minima)
{
    const __m256i first = _mm256_setr_epi32(0, 1, 2, 2, 3, 4, 5, 5);
    const __m256i secondLow = _mm256_setr_epi32(6, 7, 7, 7, 7, 7, 7, 7);
    const __m256i secondHigh = _mm256_setr_epi32(0, 0, 0, 0, 1, 2, 3, 3);
    const __m256i thirdLow = _mm256_setr_epi32(4, 5, 6, 6, 7, 7, 7, 7);
    const __m256i thirdHigh = _mm256_setr_epi32(0, 0, 0, 0, 0, 0, 1, 1);
    const __m256i fourth = _mm256_setr_epi32(2, 3, 4, 4, 5, 6, 7, 7);
    const __m256 pairs[4] = {
        _mm256_permutevar8x32_ps(places[0], first),
        _mm256_blend_ps(_mm256_permutevar8x32_ps(places[0], secondLow),
                        _mm256_permutevar8x32_ps(places[1], secondHigh), 0xfc),
        _mm256_blend_ps(_mm256_permutevar8x32_ps(places[1], thirdLow),
                        _mm256_permutevar8x32_ps(places[2], thirdHigh), 0xe0),
        _mm256_permutevar8x32_ps(places[2], fourth),
    };
    for (int k = 0; k < 4; ++k)
    {
        __m128* sets = minima ? low : high;
        const __m128 halves[2] = {_mm256_castps256_ps128(pairs[k]), _mm256_extractf128_ps(pairs[k], 1)};
        for (const __m128 place : halves)
            sets[k & 1] = minima ? _mm_min_ps(place, sets[k & 1]) : _mm_max_ps(place, sets[k & 1]);
    }
}

// Packed positions stored into vertices by whole 32-byte blocks (VertexChannelBlocks.h), and
// boxed from the packed values: the three 8-lane vectors of a run's 24 floats give each lane
// one coordinate of one place in the run, in run order, as the lanes of the strided runs'
// accumulators have; folded in the order those are, the box is theirs bit for bit. A run
// whose block loads would leave the positions is stored one position at a time. Answers the
// number of positions done.
template <uint32_t Stride>
__attribute__((target("avx2"))) uint32_t BlockRunsAVX2(PositionsStored& reader, uint32_t count, __m128* low,
                                                       __m128* high)
{
    using Stores = BlockStores<Stride, 0, sizeof(Vector3f)>;
    const uint32_t runs = count / 8;
    // Runs first to end (not included) go by blocks, those around them one position at a
    // time; a loop for each keeps the accumulators in registers.
    const uint32_t first = std::min(runs, Stores::kFirstRunInside);
    const uint32_t end = std::max(first, std::min(runs, Stores::EndOfRunsInside(count)));
    __m256 lows[3], highs[3];
    for (int i = 0; i < 3; ++i)
    {
        lows[i] = _mm256_set1_ps(INFINITY);
        highs[i] = _mm256_set1_ps(-INFINITY);
    }
    const float* from = reader.from;
    uint8_t* to = reader.to;
    const auto storeEach = [](const float* run, uint8_t* vertices)
    {
        for (int k = 0; k < 8; ++k)
            std::memcpy(vertices + size_t(k) * Stride, run + 3 * k, sizeof(Vector3f));
    };
    uint32_t r = 0;
    for (; r < first; ++r, from += 24, to += 8 * Stride)
    {
        AccumulateRun(from, lows, highs);
        storeEach(from, to);
    }
    for (; r < end; ++r, from += 24, to += 8 * Stride)
    {
        AccumulateRun(from, lows, highs);
        Stores::StoreRun(from, to);
    }
    for (; r < runs; ++r, from += 24, to += 8 * Stride)
    {
        AccumulateRun(from, lows, highs);
        storeEach(from, to);
    }
    FoldPlaces(lows, low, high, true);
    FoldPlaces(highs, low, high, false);
    reader.from = from;
    reader.to = to;
    return runs * 8;
}

// The runs of eight of a strided box: by blocks for stored positions whose vertex layout has
// them, else two to an AVX vector.
template <class Reader> uint32_t StridedRuns(Reader& reader, uint32_t count, __m128* low, __m128* high)
{
    return ProcessorHasAVX() ? StridedRunsAVX(reader, count, low, high) : 0;
}

uint32_t StridedRuns(PositionsStored& reader, uint32_t count, __m128* low, __m128* high)
{
    // The vertex sizes of position-led layouts with a short period.
    if (ProcessorHasAVX2())
    {
        switch (reader.stride)
        {
        case 16:
            return BlockRunsAVX2<16>(reader, count, low, high);
        case 20:
            return BlockRunsAVX2<20>(reader, count, low, high);
        case 24:
            return BlockRunsAVX2<24>(reader, count, low, high);
        case 32:
            return BlockRunsAVX2<32>(reader, count, low, high);
        case 40:
            return BlockRunsAVX2<40>(reader, count, low, high);
        case 48:
            return BlockRunsAVX2<48>(reader, count, low, high);
        default:
            break;
        }
    }
    return ProcessorHasAVX() ? StridedRunsAVX(reader, count, low, high) : 0;
}

template <class Reader> MinMaxAABB StridedBounds(Reader reader, uint32_t count)
{
    __m128 low[2], high[2];
    for (int i = 0; i < 2; ++i)
    {
        low[i] = _mm_set1_ps(INFINITY);
        high[i] = _mm_set1_ps(-INFINITY);
    }
    uint32_t v = StridedRuns(reader, count, low, high);
    for (; v + 2 <= count; v += 2)
    {
        Accumulate(reader.Next(false), low[0], high[0]);
        Accumulate(reader.Next(v + 2 == count), low[1], high[1]);
    }
    MinMaxAABB box;
    EncapsulatePacked(box, low, high, 1);
    EncapsulatePacked(box, low + 1, high + 1, 1);
    for (; v < count; ++v)
        box.Encapsulate(reader.NextOne());
    return box;
}
} // namespace

MinMaxAABB PositionBounds(const uint8_t* positions, uint32_t stride, uint32_t count)
{
    if (stride != 12)
        return StridedBounds(PositionsInPlace{positions, stride}, count);
    // Four packed positions are three vectors (x0 y0 z0 x1) (y1 z1 x2 y2) (z2 x3 y3 z3); two
    // sets of accumulators, so that consecutive minima do not wait on each other.
    MinMaxAABB box;
    __m128 low[6], high[6];
    for (int i = 0; i < 6; ++i)
    {
        low[i] = _mm_set1_ps(INFINITY);
        high[i] = _mm_set1_ps(-INFINITY);
    }
    const float* p = reinterpret_cast<const float*>(positions);
    uint32_t v = 0;
    if (ProcessorHasAVX())
    {
        v = PackedPositionBoundsAVX(p, count, box);
        p += size_t(v) * 3;
    }
    for (; v + 8 <= count; v += 8, p += 24)
    {
        for (int i = 0; i < 6; ++i)
            Accumulate(_mm_loadu_ps(p + 4 * i), low[i], high[i]);
    }
    EncapsulatePacked(box, low, high, 3);
    EncapsulatePacked(box, low + 3, high + 3, 3);
    for (; v < count; ++v)
    {
        Vector3f position;
        std::memcpy(&position, positions + size_t(v) * stride, sizeof(position));
        box.Encapsulate(position);
    }
    return box;
}

MinMaxAABB StorePositions(const Vector3f* positions, uint32_t count, uint8_t* destination, uint32_t stride)
{
    return StridedBounds(PositionsStored{reinterpret_cast<const float*>(positions), destination, stride},
                         count);
}

namespace
{
// The box of the positions the indices name, indices at or beyond vertexCount skipped. Four
// sets of accumulators take one index each in turn, so consecutive minima do not wait on
// each other; the 16-byte loads at a position end inside the buffer's slack. Indices that
// are all inside (the common case: known after a checked edit, else found in one quick scan)
// go without a test each.
template <bool CheckEach>
void AccumulateIndexed(const uint8_t* positions, uint32_t stride, uint32_t vertexCount,
                       const uint16_t* indices, uint32_t count, __m128* low, __m128* high)
{
    const auto add = [&](uint32_t index, int k)
    {
        if (!CheckEach || index < vertexCount)
            Accumulate(_mm_loadu_ps(reinterpret_cast<const float*>(positions + size_t(index) * stride)),
                       low[k], high[k]);
    };
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        add(indices[i], 0);
        add(indices[i + 1], 1);
        add(indices[i + 2], 2);
        add(indices[i + 3], 3);
    }
    for (; i < count; ++i)
        add(indices[i], 0);
}

// The unchecked form of AccumulateIndexed over whole runs of eight indices, two positions to
// a 256-bit vector (which also spares the register copies of the two-operand SSE forms).
// Answers the number of indices done; the lanes are folded into the four accumulators.
__attribute__((target("avx"))) uint32_t AccumulateIndexedAVX(const uint8_t* positions, uint32_t stride,
                                                             const uint16_t* indices, uint32_t count,
                                                             __m128* low, __m128* high)
{
    __m256 lows[4], highs[4];
    for (int k = 0; k < 4; ++k)
    {
        lows[k] = _mm256_set1_ps(INFINITY);
        highs[k] = _mm256_set1_ps(-INFINITY);
    }
    const auto at = [&](uint16_t index)
    { return reinterpret_cast<const float*>(positions + size_t(index) * stride); };
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        for (int k = 0; k < 4; ++k)
        {
            const __m256 value =
                _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(at(indices[i + k]))),
                                     _mm_loadu_ps(at(indices[i + 4 + k])), 1);
            lows[k] = _mm256_min_ps(value, lows[k]);
            highs[k] = _mm256_max_ps(value, highs[k]);
        }
    }
    for (int k = 0; k < 4; ++k)
    {
        low[k] = _mm_min_ps(_mm256_castps256_ps128(lows[k]), low[k]);
        low[k] = _mm_min_ps(_mm256_extractf128_ps(lows[k], 1), low[k]);
        high[k] = _mm_max_ps(_mm256_castps256_ps128(highs[k]), high[k]);
        high[k] = _mm_max_ps(_mm256_extractf128_ps(highs[k], 1), high[k]);
    }
    return i;
}

} // namespace

MinMaxAABB IndexedPositionBounds(const uint8_t* positions, uint32_t stride, uint32_t vertexCount,
                                 const uint16_t* indices, uint32_t count, bool indicesInside)
{
    __m128 low[4], high[4];
    for (int k = 0; k < 4; ++k)
    {
        low[k] = _mm_set1_ps(INFINITY);
        high[k] = _mm_set1_ps(-INFINITY);
    }
    if (indicesInside || AllIndicesBelow(indices, count, vertexCount))
    {
        const uint32_t done =
            ProcessorHasAVX() ? AccumulateIndexedAVX(positions, stride, indices, count, low, high) : 0;
        AccumulateIndexed<false>(positions, stride, vertexCount, indices + done, count - done, low, high);
    }
    else
        AccumulateIndexed<true>(positions, stride, vertexCount, indices, count, low, high);
    MinMaxAABB box;
    for (int k = 0; k < 4; ++k)
        EncapsulatePacked(box, &low[k], &high[k], 1);
    return box;
}
