/*
 * Evaluates the curves of a compiled clip at a given time. ClipGetCurveValue splits the clip's
 * single index space and passes each index to the streamed, dense or constant part, rebased to
 * that part. Streamed curves depend on a cache the caller owns: StreamedClipCacheCreate must size
 * it for the clip first, and seeks then move it through the frames. Dense and constant curves keep
 * no state between calls.
 */
#include "Runtime/Animation/ClipSamplers.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
constexpr uint32_t kFrameHeaderBytes = 8;
constexpr uint32_t kKeyBytes = 20;

// Copies the bytes because the stream is declared as 32-bit integers but also holds floats;
// reading those through a cast pointer would break the aliasing rules.
template <class T> T ReadField(const uint8_t* bytes, uint32_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}
} // namespace

StreamedClipCache::StreamedClipCache() : time(-std::numeric_limits<float>::infinity()) {}

void StreamedClipCacheCreate(const StreamedClip& clip, StreamedClipCache& cache)
{
    cache.keys.clear();
    cache.keys.resize_initialized(clip.curveCount, StreamedClipKey());
    // Minus infinity lies before every finite time, so the first seek neither returns early nor
    // rewinds.
    cache.time = -std::numeric_limits<float>::infinity();
    cache.readOffset = 0;
}

void StreamedClipSeek(const StreamedClip& clip, StreamedClipCache& cache, float time)
{
    if (time == cache.time)
        return;
    // The cache holds one segment per curve and no history, so an earlier time can only be reached
    // by replaying the frames from the start.
    if (time < cache.time)
    {
        cache.time = -std::numeric_limits<float>::infinity();
        cache.readOffset = 0;
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(clip.data.Get());
    const uint64_t size = bytes != nullptr ? uint64_t(clip.dataSize) * 4u : 0u;
    uint64_t offset = cache.readOffset;
    while (offset + kFrameHeaderBytes <= size)
    {
        const float frameTime = ReadField<float>(bytes, uint32_t(offset));
        // The negated test also stops at a NaN frame time. A frame later than time stays unread,
        // and readOffset keeps pointing at it for the next seek.
        if (!(frameTime <= time))
            break;
        const int32_t count = ReadField<int32_t>(bytes, uint32_t(offset + 4));
        // A frame with 3 keys takes 8 + 3 * 20 = 68 bytes. The sum is done in 64 bits so that a
        // huge count cannot wrap and pass the check.
        if (count < 0 || offset + kFrameHeaderBytes + uint64_t(count) * kKeyBytes > size)
        {
            // A frame whose keys run past the data: the stream ends here.
            offset = size;
            break;
        }
        uint64_t key = offset + kFrameHeaderBytes;
        for (int32_t k = 0; k < count; ++k, key += kKeyBytes)
        {
            const int32_t curve = ReadField<int32_t>(bytes, uint32_t(key));
            if (curve < 0 || uint32_t(curve) >= clip.curveCount || uint32_t(curve) >= cache.keys.size())
                continue;
            StreamedClipKey& entry = cache.keys[curve];
            entry.time = frameTime;
            entry.a = ReadField<float>(bytes, uint32_t(key + 4));
            entry.b = ReadField<float>(bytes, uint32_t(key + 8));
            entry.c = ReadField<float>(bytes, uint32_t(key + 12));
            entry.d = ReadField<float>(bytes, uint32_t(key + 16));
        }
        offset = key;
    }
    cache.readOffset = uint32_t(offset);
    cache.time = time;
}

float StreamedClipSampleOne(const StreamedClip& clip, StreamedClipCache& cache, int32_t index, float time)
{
    StreamedClipSeek(clip, cache, time);
    if (index < 0 || uint32_t(index) >= cache.keys.size())
        return 0.0f;
    const StreamedClipKey& key = cache.keys[index];
    // With a = b = 0, c = 2, d = 1 and x = 0.5 the result is 2. A curve that has had no key since
    // the cache was created has zero coefficients and gives 0.
    const float x = time - key.time;
    return key.d + x * (key.c + x * (key.b + key.a * x));
}

bool DenseClipIsValid(const DenseClip& clip)
{
    if (clip.m_CurveCount == 0)
        return true;
    return clip.m_FrameCount > 0 && !clip.m_SampleArray.IsNull() &&
           uint64_t(clip.m_SampleArraySize) >= uint64_t(clip.m_FrameCount) * clip.m_CurveCount;
}

bool AcceptLoadedDenseClip(DenseClip& clip)
{
    if (DenseClipIsValid(clip))
        return true;
    ErrorString(
        Format("Animation clip data is malformed: its dense part claims %d frames of %u curves but holds %u "
               "samples; the part is ignored.",
               clip.m_FrameCount, clip.m_CurveCount, clip.m_SampleArraySize));
    clip.m_FrameCount = 0;
    clip.m_SampleArraySize = 0;
    clip.m_SampleArray.Set(nullptr);
    return false;
}

void GetDenseClipFrames(const DenseClip& clip, float time, int32_t& row0, int32_t& row1, float& fraction)
{
    const float position = (time - clip.m_BeginTime) * clip.m_SampleRate;
    float whole;
    fraction = std::modf(position, &whole);
    const int32_t last = clip.m_FrameCount - 1;
    // With 5 rows, position 2.25 gives rows 2 and 3 and fraction 0.25, while 7.5 is clamped to 5
    // and gives row 4 twice. The clamp is done on the float because casting a value outside the
    // int32_t range is undefined.
    const float clamped = std::fmax(std::fmin(whole, float(last) + 1.0f), -1.0f);
    const int32_t n = static_cast<int32_t>(clamped);
    row0 = std::min(last, std::max(n, 0));
    row1 = std::min(last, std::max(n + 1, 0));
}

float DenseClipSampleOne(const DenseClip& clip, int32_t index, float time)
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

float ClipGetCurveValue(const Clip& clip, StreamedClipCache& cache, int32_t index, float time)
{
    if (index < 0)
        return 0.0f;
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    const uint32_t dense = clip.m_DenseClip.m_CurveCount;
    if (uint32_t(index) < streamed)
        return StreamedClipSampleOne(clip.m_StreamedClip, cache, index, time);
    // The index is at least streamed here, so the subtraction cannot wrap. With 10 streamed and 5
    // dense curves, index 12 is dense curve 2 and index 16 is constant 1.
    if (uint32_t(index) - streamed < dense)
        return DenseClipSampleOne(clip.m_DenseClip, int32_t(uint32_t(index) - streamed), time);
    const uint32_t constant = uint32_t(index) - streamed - dense;
    if (constant < clip.m_ConstantClip.dataSize && !clip.m_ConstantClip.data.IsNull())
        return clip.m_ConstantClip.data[constant];
    return 0.0f;
}

void ClipSampleAll(const Clip& clip, StreamedClipCache& cache, float time, float* out)
{
    const uint32_t count = clip.GetCurveCount();
    // The curves share one time, so the first streamed one moves the cache and the others find it
    // already there.
    for (uint32_t i = 0; i < count; ++i)
        out[i] = ClipGetCurveValue(clip, cache, int32_t(i), time);
}

ValueConstant* CreateValueConstantArray(zarvik::memory::Allocator& allocator, uint32_t count,
                                        size_t alignment)
{
    if (count == 0)
        return nullptr;
    void* memory = allocator.Allocate(size_t(count) * sizeof(ValueConstant), alignment);
    if (memory == nullptr)
        return nullptr;
    ValueConstant* values = static_cast<ValueConstant*>(memory);
    for (uint32_t i = 0; i < count; ++i)
        new (values + i) ValueConstant();
    return values;
}
