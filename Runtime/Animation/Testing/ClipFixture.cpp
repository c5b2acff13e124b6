/*
 * Gathers a clip's description in a builder and turns it into records only when a ClipFixture is
 * constructed from it. Until then slots are kept as a form and a curve number, because the final
 * index depends on how many streamed and dense curves there are. The fixture's allocator holds the
 * records and arrays, so the builder may go once the fixture exists.
 */
#include "Runtime/Animation/Testing/ClipFixture.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace
{
// Keeps the float's bits rather than its value: 1.0f becomes 0x3F800000.
uint32_t Word(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, 4);
    return word;
}

// Elements are assigned into raw memory without being constructed, so T must be a plain data type.
// An empty source gives null, to go with a count of 0.
template <class T> T* CopyIn(zarvik::memory::Allocator& allocator, const std::vector<T>& source)
{
    if (source.empty())
        return nullptr;
    T* copy = static_cast<T*>(allocator.Allocate(sizeof(T) * source.size(), 16));
    std::copy(source.begin(), source.end(), copy);
    return copy;
}
} // namespace

ClipStreamBuilder& ClipStreamBuilder::Frame(float time, const std::vector<Key>& keys)
{
    // A frame takes two words plus five for each key, so one with two keys takes 12. Frames lie in
    // the order of the calls.
    words.push_back(Word(time));
    words.push_back(uint32_t(keys.size()));
    for (const Key& key : keys)
    {
        words.push_back(key.curve);
        for (float c : {key.c3, key.c2, key.c1, key.c0})
            words.push_back(Word(c));
    }
    return *this;
}

ClipStreamBuilder& ClipStreamBuilder::End()
{
    return Frame(std::numeric_limits<float>::infinity(), {});
}

ClipFixtureBuilder& ClipFixtureBuilder::Streamed(uint32_t curveCount, const ClipStreamBuilder& stream)
{
    m_StreamedCurves = curveCount;
    m_Stream = stream;
    return *this;
}

ClipFixtureBuilder& ClipFixtureBuilder::Polynomial(int32_t slot, float c3, float c2, float c1, float c0)
{
    // The curve's number is its place among the polynomials, so the first call makes curve 0 and
    // the next curve 1.
    const uint32_t k = uint32_t(m_Polynomials.size());
    m_Polynomials.push_back({k, c3, c2, c1, c0});
    if (slot != -1)
        Slot(slot, kStreamed, k);
    return *this;
}

ClipFixtureBuilder& ClipFixtureBuilder::Dense(uint32_t curveCount, float beginTime, float sampleRate,
                                              const std::vector<float>& rows)
{
    m_DenseCurves = curveCount;
    m_DenseBegin = beginTime;
    m_DenseRate = sampleRate;
    m_DenseRows = rows;
    return *this;
}

ClipFixtureBuilder& ClipFixtureBuilder::Constants(const std::vector<float>& values)
{
    // Appends, unlike Dense, which replaces. After Constants with two values, a ConstantSlot call
    // adds and binds constant 2.
    m_Constants.insert(m_Constants.end(), values.begin(), values.end());
    return *this;
}

ClipFixtureBuilder& ClipFixtureBuilder::ConstantSlot(int32_t slot, float value)
{
    m_Constants.push_back(value);
    return Slot(slot, kConstant, uint32_t(m_Constants.size() - 1));
}

ClipFixtureBuilder& ClipFixtureBuilder::Slot(int32_t slot, Form form, uint32_t k)
{
    // Bindings are applied in call order, so the last one given for a slot wins.
    m_Bindings.push_back({slot, form, k});
    return *this;
}

ClipFixtureBuilder& ClipFixtureBuilder::Span(float startTime, float stopTime)
{
    settings.m_StartTime = startTime;
    settings.m_StopTime = stopTime;
    return *this;
}

ClipFixtureBuilder& ClipFixtureBuilder::Loop(bool loop)
{
    settings.m_LoopTime = loop;
    return *this;
}

ClipFixtureBuilder& ClipFixtureBuilder::CycleOffset(float offset)
{
    settings.m_CycleOffset = offset;
    return *this;
}

ClipFixtureBuilder& ClipFixtureBuilder::MotionStartStop(const math::xform& start, const math::xform& stop)
{
    settings.m_MotionStartX = start;
    settings.m_MotionStopX = stop;
    return *this;
}

ClipFixtureBuilder& ClipFixtureBuilder::Deltas(const std::vector<ValueDelta>& deltas)
{
    m_Deltas = deltas;
    return *this;
}

uint32_t ClipFixtureBuilder::StreamedCount() const
{
    // A single polynomial is enough to set aside the count given to Streamed, just as the
    // constructor sets aside its stream.
    return m_Polynomials.empty() ? m_StreamedCurves : uint32_t(m_Polynomials.size());
}

int32_t ClipFixtureBuilder::Index(Form form, uint32_t k) const
{
    switch (form)
    {
    case kStreamed:
        return int32_t(k);
    case kDense:
        // With 2 streamed and 3 dense curves, dense curve 1 has index 3 and constant curve 1 has
        // index 6.
        return int32_t(StreamedCount() + k);
    case kConstant:
        return int32_t(StreamedCount() + m_DenseCurves + k);
    }
    return -1;
}

ClipFixture::ClipFixture(const ClipFixtureBuilder& builder)
{
    // The settings are copied first, so the clip pointer, the bound slots and the deltas written
    // below replace what the settings held there. Slots without a binding keep the settings'
    // index.
    muscle = new (allocator.Allocate(sizeof(ClipMuscleConstant), alignof(ClipMuscleConstant)))
        ClipMuscleConstant(builder.settings);
    clip = new (allocator.Allocate(sizeof(Clip), alignof(Clip))) Clip();
    muscle->m_Clip.Set(clip);

    ClipStreamBuilder stream = builder.m_Stream;
    // All polynomials share one frame at time 0. Two of them give 12 words, and the closing frame
    // adds its time and a zero key count, 14 in all.
    if (!builder.m_Polynomials.empty())
        stream = ClipStreamBuilder().Frame(0.0f, builder.m_Polynomials).End();
    clip->m_StreamedClip.curveCount = builder.StreamedCount();
    clip->m_StreamedClip.dataSize = uint32_t(stream.words.size());
    clip->m_StreamedClip.data.Set(CopyIn(allocator, stream.words));

    DenseClip& dense = clip->m_DenseClip;
    dense.m_CurveCount = builder.m_DenseCurves;
    // Six values for two curves make three frames. The test for zero curves avoids a division by
    // zero.
    dense.m_FrameCount =
        builder.m_DenseCurves > 0 ? int32_t(builder.m_DenseRows.size() / builder.m_DenseCurves) : 0;
    dense.m_BeginTime = builder.m_DenseBegin;
    dense.m_SampleRate = builder.m_DenseRate;
    dense.m_SampleArraySize = uint32_t(builder.m_DenseRows.size());
    dense.m_SampleArray.Set(CopyIn(allocator, builder.m_DenseRows));

    clip->m_ConstantClip.dataSize = uint32_t(builder.m_Constants.size());
    clip->m_ConstantClip.data.Set(CopyIn(allocator, builder.m_Constants));

    for (const ClipFixtureBuilder::Binding& binding : builder.m_Bindings)
        muscle->m_IndexArray[binding.slot] = builder.Index(binding.form, binding.k);
    muscle->m_ValueArrayDeltaCount = uint32_t(builder.m_Deltas.size());
    muscle->m_ValueArrayDelta.Set(CopyIn(allocator, builder.m_Deltas));
    // Comes last because the curve count is read from the parts filled in above.
    memory = CreateClipMemory(*clip, clip->GetCurveCount(), allocator);
}
