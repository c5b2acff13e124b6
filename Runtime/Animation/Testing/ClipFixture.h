#pragma once

// Compiled clips made by hand for the animator runtime's tests and benchmarks: the streamed,
// dense and constant parts of a Clip, the muscle clip's slots, span, loop and root-motion
// flags and its start/stop values, laid out in one allocator as a loaded clip would be (so
// the same clip can be written and read back through its stored form).
//
//   ClipFixtureBuilder builder;
//   builder.Polynomial(muscleslot::kMotion, 0, 0, 2, 0)   // MotionT.x = 2 u, streamed
//          .ConstantSlot(muscleslot::kFirstMuscle, 0.5f)  // one muscle held at 0.5
//          .Span(1, 3).Loop();
//   ClipFixture clip(builder);                // clip.muscle, clip.clip, clip.memory
//
// Curves are numbered as the clip numbers them: streamed, then dense, then constant; a slot
// bound to a form's k-th curve gets the index k has in that numbering.

#include <cstdint>
#include <vector>

#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/kinetra/ClipCurves.h"

// Streamed frames as the stream's words: time, key count, keys of (curve, c3, c2, c1, c0).
class ClipStreamBuilder
{
public:
    struct Key
    {
        uint32_t curve;
        float c3, c2, c1, c0;
    };

    ClipStreamBuilder& Frame(float time, const std::vector<Key>& keys);
    // The closing frame at +infinity, after every sampled time.
    ClipStreamBuilder& End();

    std::vector<uint32_t> words;
};

class ClipFixtureBuilder
{
public:
    enum Form
    {
        kStreamed,
        kDense,
        kConstant
    };

    // The streamed part given whole: curveCount curves and their frames.
    ClipFixtureBuilder& Streamed(uint32_t curveCount, const ClipStreamBuilder& stream);
    // One more streamed curve keyed once, at time 0: c3 u³ + c2 u² + c1 u + c0; the stream is
    // then made of one frame of every such curve and the closing frame (replacing one given
    // to Streamed). Bound to slot unless slot is -1.
    ClipFixtureBuilder& Polynomial(int32_t slot, float c3, float c2, float c1, float c0);
    // Dense rows of curveCount values each, from beginTime at sampleRate.
    ClipFixtureBuilder& Dense(uint32_t curveCount, float beginTime, float sampleRate,
                              const std::vector<float>& rows);
    ClipFixtureBuilder& Constants(const std::vector<float>& values);
    // One more constant curve holding value, bound to slot.
    ClipFixtureBuilder& ConstantSlot(int32_t slot, float value);
    // Slot driven by the form's curve k.
    ClipFixtureBuilder& Slot(int32_t slot, Form form, uint32_t k);
    ClipFixtureBuilder& Span(float startTime, float stopTime);
    ClipFixtureBuilder& Loop(bool loop = true);
    ClipFixtureBuilder& CycleOffset(float offset);
    ClipFixtureBuilder& MotionStartStop(const math::xform& start, const math::xform& stop);
    // One (start, stop) per clip curve.
    ClipFixtureBuilder& Deltas(const std::vector<ValueDelta>& deltas);

    // The curve index of the form's curve k once built.
    int32_t Index(Form form, uint32_t k) const;
    uint32_t StreamedCount() const;
    uint32_t DenseCount() const { return m_DenseCurves; }

    // Flags and fields not covered above are set on this record, copied into the build.
    ClipMuscleConstant settings;

private:
    friend class ClipFixture;
    struct Binding
    {
        int32_t slot;
        Form form;
        uint32_t k;
    };
    uint32_t m_StreamedCurves = 0;
    ClipStreamBuilder m_Stream;
    std::vector<ClipStreamBuilder::Key> m_Polynomials;
    uint32_t m_DenseCurves = 0;
    float m_DenseBegin = 0.0f;
    float m_DenseRate = 30.0f;
    std::vector<float> m_DenseRows;
    std::vector<float> m_Constants;
    std::vector<Binding> m_Bindings;
    std::vector<ValueDelta> m_Deltas;
};

// The built clip and a sampling memory for it; both live as long as the fixture.
class ClipFixture
{
public:
    explicit ClipFixture(const ClipFixtureBuilder& builder);
    ClipFixture(const ClipFixture&) = delete;
    ClipFixture& operator=(const ClipFixture&) = delete;

    zarvik::memory::ChainedAllocator allocator{4096};
    ClipMuscleConstant* muscle = nullptr;
    Clip* clip = nullptr;
    ClipMemory* memory = nullptr;
};
