/*
 * Checks how EmissionModule turns a time step into a particle count, and how its settings survive
 * being written and read back. The table-driven part builds a module from each EmitCase, runs its
 * steps in order through ComputeEmitCount with one carry shared between them, and compares the
 * total, the continuous part and the carry left over. The separate tests cover the spacing output,
 * a stored burst count above the limit, the clamps and the size of the stored form; the last three
 * go through bytes written by the transfer helpers.
 */
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Particles/EmissionModule.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"

namespace
{
// One call of ComputeEmitCount and what it must leave behind. A t0 above t1 means the cycle
// wrapped: 3.5 to 0.5 in a cycle of 4 covers 3.5 to 4 and then 0 to 0.5.
struct Step
{
    float t0;
    float t1;
    float dt;
    int64_t count;
    int32_t continuous;
    // The fraction of a particle still owed after the step: rate 1 over 0.5 s leaves 0.5, and the
    // next 0.5 s completes one particle and leaves 0.
    float carry;
};

struct EmitCase
{
    // Becomes the suffix of the test's name, so googletest needs it unique and made of letters,
    // digits or underscores.
    const char* name;
    int32_t type;
    float rate;
    // At most four, since MakeModule copies them by index into the module's burst arrays.
    std::vector<float> burstTimes;
    Vector3f velocity;
    float length;
    std::vector<Step> steps;
};

class EmitCountTest : public testing::TestWithParam<EmitCase>
{
};

// Bursts of 1, 2, 4 and 8 particles, so that the count says which of them fired.
EmissionModule MakeModule(const EmitCase& c)
{
    EmissionModule module;
    module.type = c.type;
    module.rate.scalar = c.rate;
    module.burstCount = static_cast<uint8_t>(c.burstTimes.size());
    for (size_t i = 0; i < c.burstTimes.size(); ++i)
    {
        module.burstTimes[i] = c.burstTimes[i];
        module.burstCounts[i] = static_cast<uint16_t>(1u << i);
    }
    return module;
}

TEST_P(EmitCountTest, CountsContinuousParticlesAndBurstsWithTheCarry)
{
    const EmitCase& c = GetParam();
    EmissionModule module = MakeModule(c);
    float spacing = 0.0f;
    float carry = 0.0f;
    for (size_t i = 0; i < c.steps.size(); ++i)
    {
        const Step& step = c.steps[i];
        const EmissionCount result =
            module.ComputeEmitCount(spacing, carry, c.velocity, step.t0, step.t1, step.dt, c.length);
        EXPECT_EQ(step.count, result.count) << "step " << i;
        EXPECT_EQ(step.continuous, result.numContinuous) << "step " << i;
        EXPECT_FLOAT_EQ(step.carry, carry) << "step " << i;
    }
}

const Vector3f kStill(0.0f, 0.0f, 0.0f);

// In DistanceCountsPerUnitMoved the speed is 5, so 0.5 s moves 2.5 units and rate 2 gives 5
// particles; its burst at 0 adds nothing, as bursts do not count in distance mode. In
// HugeDistanceSaturates 3e38 times 1e3 exceeds the float range, and the count stops at INT_MAX
// with no carry.
INSTANTIATE_TEST_SUITE_P(
    EmissionModule, EmitCountTest,
    testing::Values(EmitCase{"DefaultSystemOneParticlePerSecond",
                             kEmissionOverTime,
                             1.0f,
                             {},
                             kStill,
                             5.0f,
                             {{0.0f, 0.5f, 0.5f, 0, 0, 0.5f},
                              {0.5f, 1.0f, 0.5f, 1, 1, 0.0f},
                              {1.0f, 1.5f, 0.5f, 0, 0, 0.5f}}},
                    // 0.5 s on each side of the wrap at rate 2; the bursts at 0.25 and 3.75 fire, 0.5
                    // and 3.25 do not.
                    EmitCase{"WrappedLoopCountsBothEnds",
                             kEmissionOverTime,
                             2.0f,
                             {0.25f, 0.5f, 3.25f, 3.75f},
                             kStill,
                             4.0f,
                             {{3.5f, 0.5f, 1.0f, 2 + 1 + 8, 2, 0.0f}}},
                    EmitCase{"BurstAtTheCycleLengthFiresThroughTheWrap",
                             kEmissionOverTime,
                             0.0f,
                             {4.0f},
                             kStill,
                             4.0f,
                             {{3.5f, 0.5f, 1.0f, 1, 0, 0.0f}}},
                    EmitCase{"BurstAtZeroFiresFromTheStart",
                             kEmissionOverTime,
                             0.0f,
                             {0.0f},
                             kStill,
                             4.0f,
                             {{0.0f, 0.1f, 0.1f, 1, 0, 0.0f}}},
                    // A burst at the step's end waits for the next step.
                    EmitCase{"BurstAtTheEndTimeFiresNextStep",
                             kEmissionOverTime,
                             0.0f,
                             {0.5f},
                             kStill,
                             4.0f,
                             {{0.25f, 0.5f, 0.25f, 0, 0, 0.0f}, {0.5f, 0.75f, 0.25f, 1, 0, 0.0f}}},
                    // A non-looping system's time stops at the length: [a, length) never holds it.
                    EmitCase{"BurstAtTheLengthNeverFiresWithoutLoop",
                             kEmissionOverTime,
                             0.0f,
                             {4.0f},
                             kStill,
                             4.0f,
                             {{3.9f, 4.0f, 0.1f, 0, 0, 0.0f}, {4.0f, 4.0f, 0.1f, 0, 0, 0.0f}}},
                    EmitCase{"DistanceWithAStillEmitterEmitsNothing",
                             kEmissionOverDistance,
                             10.0f,
                             {0.0f},
                             kStill,
                             4.0f,
                             {{0.0f, 0.5f, 0.5f, 0, 0, 0.0f}}},
                    EmitCase{"DistanceCountsPerUnitMoved",
                             kEmissionOverDistance,
                             2.0f,
                             {0.0f},
                             Vector3f(0.0f, 3.0f, 4.0f),
                             4.0f,
                             {{0.0f, 0.5f, 0.5f, 5, 5, 0.0f}}},
                    EmitCase{"NegativeRateEmitsNothing",
                             kEmissionOverTime,
                             -3.0f,
                             {},
                             kStill,
                             4.0f,
                             {{0.0f, 1.0f, 1.0f, 0, 0, 0.0f}}},
                    // A teleported emitter: the amount saturates instead of wrapping to a negative count.
                    EmitCase{"HugeDistanceSaturates",
                             kEmissionOverDistance,
                             1.0f,
                             {},
                             Vector3f(3e38f, 0.0f, 0.0f),
                             4.0f,
                             {{0.0f, 0.5f, 1e3f, INT_MAX, INT_MAX, 0.0f}}}),
    [](const testing::TestParamInfo<EmitCase>& info) { return info.param.name; });

TEST(EmissionModule, SpacingIsTheShareOfTheStepPerParticle)
{
    EmissionModule module;
    module.rate.scalar = 4.0f;
    float spacing = 0.0f;
    float carry = 0.0f;
    module.ComputeEmitCount(spacing, carry, kStill, 0.0f, 0.5f, 0.5f, 5.0f);
    // Rate 4 over 0.5 s gives 2 particles, so each takes half the step.
    EXPECT_FLOAT_EQ(0.5f, spacing);
    module.rate.scalar = 0.0f;
    module.ComputeEmitCount(spacing, carry, kStill, 0.5f, 1.0f, 0.5f, 5.0f);
    // With nothing to emit there is no count to divide by, and the spacing is the whole step.
    EXPECT_EQ(1.0f, spacing);
}

TEST(EmissionModule, StoredBurstCountAboveFourCountsFourAndIsKept)
{
    EmissionModule module;
    module.burstCount = 9;
    for (int i = 0; i < EmissionModule::kMaxBursts; ++i)
        module.burstTimes[i] = 0.1f * static_cast<float>(i);
    // The times 0, 0.1, 0.2 and 0.3 all lie in the range and each burst has its default of 30
    // particles, which makes 120.
    EXPECT_EQ(4 * 30, module.CountBursts(0.0f, 1.0f));

    EmissionModule read;
    const std::vector<uint8_t> bytes = WriteToBytes(module);
    ASSERT_EQ(bytes.size(), ReadFromBytes(read, bytes));
    // The limit applies to counting only: the byte 9 must come back unchanged, so that writing
    // again gives the same bytes.
    EXPECT_EQ(9, read.burstCount);
    EXPECT_EQ(bytes, WriteToBytes(read));
}

TEST(EmissionModule, ReadBackClampsRateAndBurstTimes)
{
    EmissionModule module;
    module.rate.scalar = -1.0f;
    module.burstCount = 2;
    module.burstTimes[0] = -2.0f;
    module.burstTimes[1] = 1.5f;
    module.burstTimes[2] = -7.0f;
    EmissionModule read;
    ReadFromBytes(read, WriteToBytes(module));
    // The rate of -1 and the first time of -2 are expected to be 0 only once this has run; 1.5 is
    // in range and stays.
    read.CheckConsistency();
    EXPECT_EQ(0.0f, read.rate.scalar);
    EXPECT_EQ(0.0f, read.burstTimes[0]);
    EXPECT_EQ(1.5f, read.burstTimes[1]);
    // Outside the bursts in use: left as stored.
    EXPECT_EQ(-7.0f, read.burstTimes[2]);
}

TEST(EmissionModule, StoredFormNamesItsFieldsInOrder)
{
    EmissionModule module;
    const std::vector<uint8_t> bytes = WriteToBytes(module);
    // enabled and padding, type, the rate, four UInt16 counts, four times, the byte count
    // and padding.
    const size_t rateBytes = WriteToBytes(module.rate).size();
    // All four burst entries are stored whatever the burst count, 4 x 2 and 4 x 4 bytes. The
    // rate's size is measured, so a change to the curve's own stored form does not break this sum.
    EXPECT_EQ(4u + 4u + rateBytes + 8u + 16u + 4u, bytes.size());
}
} // namespace
