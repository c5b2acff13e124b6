/*
 * Evaluates a clip's curves at a given time, all at once or one by index. The curves form one
 * numbered sequence: streamed cubics first, then densely sampled curves, then constants. Streamed
 * curves depend on a StreamedClipMemory, a cache of each curve's current key that SeekStreamedClip
 * moves forward through the data and rewinds for earlier times; the other two kinds keep no state.
 * The memory has to be created for the clip before evaluation, and it must not be shared by
 * different clips, since it holds a read position in one clip's data.
 */
#include "Runtime/Animation/kinetra/ClipCurves.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "Runtime/Animation/kinetra/KinetraMath.h"

using math::vec4;

namespace
{
// A frame starts with its time (float) and its key count (uint32), four bytes each.
constexpr uint32_t kFrameHeaderBytes = 8;
// A key is a curve index of four bytes followed by four float coefficients.
constexpr uint32_t kKeyBytes = 20;

// Copies the bytes, so the offset needs no particular alignment.
template <class T> T ReadField(const uint8_t* bytes, uint64_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

// Null also stands for a count of 0, so callers handle that case before they treat null as a
// failure.
float* AllocateFloats(uint32_t count, zarvik::memory::Allocator& allocator)
{
    if (count == 0)
        return nullptr;
    return static_cast<float*>(allocator.Allocate(size_t(count) * sizeof(float), 16));
}

// ((c3 u + c2) u + c1) u + c0; the four-lane kernel evaluates the same products in the same
// order, so one curve and all curves agree bit for bit.
inline float Cubic(const float* key, float time)
{
    const float u = time - key[0];
    return ((key[1] * u + key[2]) * u + key[3]) * u + key[4];
}
} // namespace

bool CreateStreamedClipMemory(const StreamedClip& clip, StreamedClipMemory& memory,
                              zarvik::memory::Allocator& allocator)
{
    // The record is made empty before anything can fail, so it can be destroyed whatever this
    // function returns. The time of minus infinity makes the first seek read from the start of the
    // data.
    memory.m_KeyArray.Set(nullptr);
    memory.m_CurveCount = 0;
    memory.m_Time = -std::numeric_limits<float>::infinity();
    memory.m_ReadOffset = 0;
    if (clip.curveCount == 0)
        return true;
    float* keys = AllocateFloats(clip.curveCount * kStreamedKeyFloats, allocator);
    if (keys == nullptr)
        return false;
    // With all coefficients 0, a curve that has not met a key yet evaluates to 0.
    std::fill(keys, keys + size_t(clip.curveCount) * kStreamedKeyFloats, 0.0f);
    memory.m_KeyArray.Set(keys);
    memory.m_CurveCount = clip.curveCount;
    return true;
}

void DestroyStreamedClipMemory(StreamedClipMemory& memory, zarvik::memory::Allocator& allocator)
{
    if (!memory.m_KeyArray.IsNull())
        allocator.Deallocate(memory.m_KeyArray.Get());
    // Clearing the pointer makes a second call harmless.
    memory.m_KeyArray.Set(nullptr);
    memory.m_CurveCount = 0;
}

ClipMemory* CreateClipMemory(const Clip& clip, uint32_t curveCount, zarvik::memory::Allocator& allocator)
{
    void* block = allocator.Allocate(sizeof(ClipMemory), alignof(ClipMemory));
    if (block == nullptr)
        return nullptr;
    ClipMemory* memory = new (block) ClipMemory();
    if (!CreateStreamedClipMemory(clip.m_StreamedClip, memory->m_StreamedClipMemory, allocator))
    {
        allocator.Deallocate(block);
        return nullptr;
    }
    // The constant curves are what remains of the total: 10 curves with 4 streamed and 3 dense
    // leave 3. The sum is taken in 64 bits so that it cannot wrap, and a total below it leaves
    // none.
    const uint64_t formed = uint64_t(clip.m_StreamedClip.curveCount) + clip.m_DenseClip.m_CurveCount;
    memory->m_ConstantCurveCount = curveCount > formed ? uint32_t(curveCount - formed) : 0u;
    return memory;
}

void DestroyClipMemory(ClipMemory* memory, zarvik::memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    DestroyStreamedClipMemory(memory->m_StreamedClipMemory, allocator);
    allocator.Deallocate(memory);
}

ClipOutput* CreateClipOutput(uint32_t curveCount, zarvik::memory::Allocator& allocator)
{
    void* block = allocator.Allocate(sizeof(ClipOutput), alignof(ClipOutput));
    if (block == nullptr)
        return nullptr;
    ClipOutput* output = new (block) ClipOutput();
    // No curves is not an error: the record comes back without a value array, and null is kept for
    // failed allocations.
    if (curveCount == 0)
        return output;
    float* values = AllocateFloats(curveCount, allocator);
    if (values == nullptr)
    {
        allocator.Deallocate(block);
        return nullptr;
    }
    std::fill(values, values + curveCount, 0.0f);
    output->m_ValueCount = curveCount;
    output->m_Values.Set(values);
    return output;
}

void DestroyClipOutput(ClipOutput* output, zarvik::memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    if (!output->m_Values.IsNull())
        allocator.Deallocate(output->m_Values.Get());
    allocator.Deallocate(output);
}

// Brings the cache to the given time by applying every frame up to and including it. Playing
// forwards reads only the new frames; going back starts again at the first one, because applied
// keys overwrite those before them.
void SeekStreamedClip(const StreamedClip& clip, StreamedClipMemory& memory, float time)
{
    if (time == memory.m_Time)
        return;
    // Also when either time is NaN, so that a NaN never leaves the cache ahead of a later time.
    if (!(time >= memory.m_Time))
    {
        memory.m_Time = -std::numeric_limits<float>::infinity();
        memory.m_ReadOffset = 0;
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(clip.data.Get());
    // dataSize counts units of four bytes.
    const uint64_t size = bytes != nullptr ? uint64_t(clip.dataSize) * 4u : 0u;
    // The cache may hold fewer curves than the clip, so the smaller count bounds what is written
    // into it.
    const uint32_t curves = std::min(clip.curveCount, memory.m_CurveCount);
    float* keys = memory.m_KeyArray.Get();
    uint64_t offset = memory.m_ReadOffset;
    while (offset + kFrameHeaderBytes <= size)
    {
        const float frameTime = ReadField<float>(bytes, offset);
        // Written as a negation so that a NaN on either side also ends the loop.
        if (!(frameTime <= time))
            break;
        const uint32_t count = ReadField<uint32_t>(bytes, offset + 4);
        // Computed in 64 bits, so a huge key count cannot wrap and pass the test. A frame of 2
        // keys takes 8 + 40 = 48 bytes.
        if (offset + kFrameHeaderBytes + uint64_t(count) * kKeyBytes > size)
        {
            // A frame whose keys run past the data: the stream ends here.
            offset = size;
            break;
        }
        uint64_t key = offset + kFrameHeaderBytes;
        for (uint32_t k = 0; k < count; ++k, key += kKeyBytes)
        {
            const uint32_t curve = ReadField<uint32_t>(bytes, key);
            // The key is skipped but its bytes still count, so the keys after it are read from the
            // right place.
            if (curve >= curves)
                continue;
            float* entry = keys + size_t(curve) * kStreamedKeyFloats;
            // An entry is the frame's time followed by the coefficients from the cubic term down
            // to the constant one, the order Cubic expects.
            entry[0] = frameTime;
            std::memcpy(entry + 1, bytes + key + 4, 16);
        }
        offset = key;
    }
    // This is the offset of the first frame not applied yet, where the next seek to a later time
    // carries on.
    memory.m_ReadOffset = uint32_t(offset);
    memory.m_Time = time;
}

// Writes one value per curve in the cache, not per curve of the clip; EvaluateClip fills in any
// difference.
void EvaluateStreamedClip(const StreamedClip& clip, StreamedClipMemory& memory, float time, float* values)
{
    SeekStreamedClip(clip, memory, time);
    const float* keys = memory.m_KeyArray.Get();
    const uint32_t count = memory.m_CurveCount;
    const vec4 t = math::Splat(time);
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        // Keys are five floats apart: the first four of each make a 4 x 4 block to
        // transpose; the constant terms are gathered apart.
        const float* k = keys + size_t(i) * kStreamedKeyFloats;
        vec4 frame = _mm_loadu_ps(k);
        vec4 c3 = _mm_loadu_ps(k + 5);
        vec4 c2 = _mm_loadu_ps(k + 10);
        vec4 c1 = _mm_loadu_ps(k + 15);
        // Afterwards each register holds one field for four neighbouring curves: their frame
        // times, then c3, c2 and c1.
        _MM_TRANSPOSE4_PS(frame, c3, c2, c1);
        const vec4 c0 = _mm_setr_ps(k[4], k[9], k[14], k[19]);
        const vec4 u = _mm_sub_ps(t, frame);
        vec4 value = _mm_add_ps(_mm_mul_ps(c3, u), c2);
        value = _mm_add_ps(_mm_mul_ps(value, u), c1);
        value = _mm_add_ps(_mm_mul_ps(value, u), c0);
        _mm_storeu_ps(values + i, value);
    }
    for (; i < count; ++i)
        values[i] = Cubic(keys + size_t(i) * kStreamedKeyFloats, time);
}

float EvaluateStreamedClipCurve(const StreamedClip& clip, StreamedClipMemory& memory, float time,
                                int32_t index)
{
    // Uses the same cache as the evaluation of all curves, so reading several curves at one time
    // seeks only once. The seek happens even when the index turns out to be invalid.
    SeekStreamedClip(clip, memory, time);
    if (index < 0 || uint32_t(index) >= memory.m_CurveCount)
        return 0.0f;
    return Cubic(memory.m_KeyArray.Get() + size_t(index) * kStreamedKeyFloats, time);
}

// Finds the two sample rows around the time and the blend between them. With a begin time of 0 and
// 30 samples per second, time 0.05 is position 1.5: rows 1 and 2, fraction 0.5.
void GetDenseClipFrames(const DenseClip& clip, float time, int32_t& row0, int32_t& row1, float& fraction)
{
    const float position = (time - clip.m_BeginTime) * clip.m_SampleRate;
    float whole;
    fraction = std::modf(position, &whole);
    const int32_t last = clip.m_FrameCount - 1;
    // Clamped before the conversion so that far times and infinities stay defined.
    const float clamped = std::fmax(std::fmin(whole, float(last) + 1.0f), -1.0f);
    const int32_t n = static_cast<int32_t>(clamped);
    row0 = std::min(last, std::max(n, 0));
    // Past the end both rows are the last one, so their difference is 0 and the fraction has no
    // effect. With 10 frames, position 12.5 is clamped to 10 and gives row 9 twice.
    row1 = std::min(last, std::max(n + 1, 0));
}

void EvaluateDenseClip(const DenseClip& clip, float time, float* values)
{
    const uint32_t count = clip.m_CurveCount;
    if (count == 0)
        return;
    // An unusable clip still writes all its values, so the caller's array does not keep old
    // numbers.
    if (!DenseClipIsValid(clip))
    {
        std::fill(values, values + count, 0.0f);
        return;
    }
    int32_t row0, row1;
    float fraction;
    GetDenseClipFrames(clip, time, row0, row1, fraction);
    // Samples are stored row by row, with one value per curve in each row.
    const float* a = clip.m_SampleArray.Get() + size_t(row0) * count;
    const float* b = clip.m_SampleArray.Get() + size_t(row1) * count;
    const vec4 r = math::Splat(fraction);
    const auto step = [&](uint32_t i)
    {
        const vec4 va = _mm_loadu_ps(a + i);
        const vec4 vb = _mm_loadu_ps(b + i);
        _mm_storeu_ps(values + i, _mm_add_ps(va, _mm_mul_ps(r, _mm_sub_ps(vb, va))));
    };
    uint32_t i = 0;
    // Two blocks of four per turn keep the loop's own work out of the way of the loads.
    for (; i + 8 <= count; i += 8)
    {
        step(i);
        step(i + 4);
    }
    for (; i + 4 <= count; i += 4)
        step(i);
    // The last one to three curves go one at a time, since a block of four would run past both the
    // rows and the output.
    for (; i < count; ++i)
        values[i] = a[i] + fraction * (b[i] - a[i]);
}

float EvaluateDenseClipCurve(const DenseClip& clip, float time, int32_t index)
{
    if (index < 0 || uint32_t(index) >= clip.m_CurveCount || !DenseClipIsValid(clip))
        return 0.0f;
    int32_t row0, row1;
    float fraction;
    GetDenseClipFrames(clip, time, row0, row1, fraction);
    const float a = clip.m_SampleArray[size_t(row0) * clip.m_CurveCount + index];
    const float b = clip.m_SampleArray[size_t(row1) * clip.m_CurveCount + index];
    return a + fraction * (b - a);
}

void EvaluateConstantClip(const ConstantClip& clip, uint32_t count, float* values)
{
    // Here dataSize counts floats. Curves beyond the stored data, or all of them when there is
    // none, get 0.
    const uint32_t stored = clip.data.IsNull() ? 0u : std::min(count, clip.dataSize);
    if (stored > 0)
        std::memcpy(values, clip.data.Get(), size_t(stored) * sizeof(float));
    std::fill(values + stored, values + count, 0.0f);
}

float EvaluateConstantClipCurve(const ConstantClip& clip, int32_t index)
{
    if (index < 0 || uint32_t(index) >= clip.dataSize || clip.data.IsNull())
        return 0.0f;
    return clip.data[index];
}

// The values array needs room for the streamed, dense and constant curves together, the last
// counted by m_ConstantCurveCount.
void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, float* values)
{
    StreamedClipMemory& streamed = memory.m_StreamedClipMemory;
    EvaluateStreamedClip(clip.m_StreamedClip, streamed, time, values);
    // A cache short of the clip's streamed curves leaves the rest at 0.
    const uint32_t streamedCount = clip.m_StreamedClip.curveCount;
    std::fill(values + std::min(streamed.m_CurveCount, streamedCount), values + streamedCount, 0.0f);
    // The offset uses the clip's streamed count, not the cache's, so the dense and constant curves
    // keep their places when the cache is smaller.
    float* dense = values + streamedCount;
    EvaluateDenseClip(clip.m_DenseClip, time, dense);
    EvaluateConstantClip(clip.m_ConstantClip, memory.m_ConstantCurveCount,
                         dense + clip.m_DenseClip.m_CurveCount);
}

// Gives the curve the same place in the sequence as EvaluateClip does. With 4 streamed and 3 dense
// curves, index 5 is dense curve 1 and index 8 is constant curve 1.
float EvaluateClipCurve(const Clip& clip, float time, ClipMemory& memory, int32_t index)
{
    if (index < 0)
        return 0.0f;
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    const uint32_t dense = clip.m_DenseClip.m_CurveCount;
    if (uint32_t(index) < streamed)
        return EvaluateStreamedClipCurve(clip.m_StreamedClip, memory.m_StreamedClipMemory, time, index);
    // The test above has ruled out indices below the streamed count, so the unsigned subtraction
    // cannot wrap.
    if (uint32_t(index) - streamed < dense)
        return EvaluateDenseClipCurve(clip.m_DenseClip, time, int32_t(uint32_t(index) - streamed));
    const uint32_t constant = uint32_t(index) - streamed - dense;
    // Bounded by the memory's count as in EvaluateClip, so stored constants beyond the clip's
    // total number of curves stay out of reach.
    if (constant >= memory.m_ConstantCurveCount)
        return 0.0f;
    return EvaluateConstantClipCurve(clip.m_ConstantClip, int32_t(constant));
}
