/*
 * Checks the root motion a clip yields between two normalized times, and the root and feet at the
 * earlier one. MovingClip supplies a straight translation with known start and stop poses, which
 * the tests then vary through settings and extra rotation curves. RootMotionBetween evaluates the
 * result, and Motion with Sub and Add recomputes the expected translation by hand. The output
 * holds both the current motion transform and the delta since the previous time, and the options
 * affect the two differently.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/ClipFixture.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/ClipRootMotion.h"
#include "Runtime/Animation/kinetra/MuscleCurveSlots.h"

using math::float4;
using math::xform;

namespace
{
const float4 kRootIdentityQ{0.0f, 0.0f, 0.0f, 1.0f};

// Motion translation (2u, 1 + u, -u) over clip time u in [0, 1]; no rotation curves unless
// the case adds them. Every root-motion option off.
ClipFixtureBuilder MovingClip()
{
    ClipFixtureBuilder builder;
    builder.Polynomial(muscleslot::kMotion, 0, 0, 2, 0)
        .Polynomial(muscleslot::kMotion + 1, 0, 0, 1, 1)
        .Polynomial(muscleslot::kMotion + 2, 0, 0, -1, 0)
        .Span(0.0f, 1.0f)
        .Loop();
    xform start, stop;
    // Start and stop repeat the polynomials at u = 0 and u = 1. A delta across the loop seam is
    // put together from them, so they must change along with the curves.
    start.t = {0.0f, 1.0f, 0.0f, 0.0f};
    stop.t = {2.0f, 2.0f, -1.0f, 0.0f};
    builder.MotionStartStop(start, stop);
    // This option is on by default and has to be switched off explicitly.
    builder.settings.m_KeepOriginalPositionY = false;
    return builder;
}

// The times are normalized, not seconds. Everything else in the input and the output keeps its
// defaults.
MotionOutput RootMotionBetween(ClipFixture& clip, float previous, float current)
{
    ClipEvaluationInput input;
    input.previousTime = previous;
    input.time = current;
    MotionOutput output;
    EvaluateGenericRootMotion(*clip.muscle, input, output, *clip.memory);
    return output;
}

// The polynomials of MovingClip in closed form. Both have to be changed together.
float4 Motion(float u)
{
    return {2.0f * u, 1.0f + u, -u, 0.0f};
}

float4 Sub(const float4& a, const float4& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}

float4 Add(const float4& a, const float4& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f};
}
} // namespace

TEST(ClipRootMotion, DeltasAcrossTheLoopSeam)
{
    const float4 start = Motion(0.0f), stop = Motion(1.0f);
    struct Case
    {
        bool loop;
        float previous, current;
        float4 translation;
    };
    const Case cases[] = {
        // Wrapped forward: to the stop, then from the start.
        {true, 0.9f, 0.1f, Add(Sub(stop, Motion(0.9f)), Sub(Motion(0.1f), start))},
        // Wrapped backward: to the start, then from the stop.
        {true, 0.1f, 0.9f, Add(Sub(start, Motion(0.1f)), Sub(Motion(0.9f), stop))},
        // Exactly half a cycle apart is no wrap, either way.
        {true, 0.25f, 0.75f, Sub(Motion(0.75f), Motion(0.25f))},
        {true, 0.75f, 0.25f, Sub(Motion(0.25f), Motion(0.75f))},
        {true, 0.2f, 1.2f, {0, 0, 0, 0}},
        {false, 0.2f, 0.6f, Sub(Motion(0.6f), Motion(0.2f))},
        // Loop off with equal inputs beyond 1.
        {false, 1.5f, 1.5f, {0, 0, 0, 0}},
    };
    // The forward wrap from 0.9 to 0.1 adds (0.2, 0.1, -0.1) before the seam and the same after
    // it, giving (0.4, 0.2, -0.2). From 0.2 to 1.2 both times have the same fraction, so a whole
    // cycle counts as no motion.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.previous << " -> " << c.current << " loop " << c.loop);
        ClipFixtureBuilder builder = MovingClip();
        // Replaces the looping that MovingClip turned on.
        builder.Loop(c.loop);
        ClipFixture played(builder);
        const MotionOutput output = RootMotionBetween(played, c.previous, c.current);
        EXPECT_TRUE(Near4(c.translation, output.m_DX.t, 1e-5f));
        EXPECT_TRUE(Near4(kRootIdentityQ, output.m_DX.q, 0.0f));
        EXPECT_TRUE(Near4(float4{1, 1, 1, 1}, output.m_DX.s, 0.0f));
    }
}

TEST(ClipRootMotion, ProjectionOptions)
{
    // Loop-blended height: no vertical motion, the height held at the start's plus the level.
    {
        ClipFixtureBuilder builder = MovingClip();
        builder.settings.m_LoopBlendPositionY = true;
        builder.settings.m_Level = 0.25f;
        ClipFixture played(builder);
        const MotionOutput output = RootMotionBetween(played, 0.2f, 0.6f);
        // Height is 1.2 at the previous time and 1.6 at the current one, yet none of that reaches
        // the delta. The motion stays at 1 + 0.25, while x still moves by 2 * 0.4.
        EXPECT_EQ(0.0f, output.m_DX.t.y);
        EXPECT_FLOAT_EQ(0.8f, output.m_DX.t.x);
        EXPECT_FLOAT_EQ(1.25f, output.m_MotionX.t.y);
    }
    // Kept original orientation: the start's rotation is the offset alone.
    for (float offset : {0.0f, 90.0f})
    {
        ClipFixtureBuilder builder = MovingClip();
        builder.settings.m_KeepOriginalOrientation = true;
        builder.settings.m_OrientationOffsetY = offset;
        // The start pose gets a rotation of its own, because otherwise ignoring it would make no
        // visible difference.
        builder.settings.m_MotionStartX.q = math::normalise(float4{0.0f, 0.3f, 0.0f, 1.0f});
        ClipFixture played(builder);
        const MotionOutput output = RootMotionBetween(played, 0.2f, 0.6f);
        const float h = std::sqrt(0.5f);
        EXPECT_TRUE(
            Near4(offset == 0.0f ? kRootIdentityQ : float4{0.0f, h, 0.0f, h}, output.m_MotionStartX.q, 1e-6f))
            << offset;
    }
    // A tilt about X contributes only the twist about Y.
    {
        ClipFixtureBuilder builder = MovingClip();
        // x is 0.3, y is 0.2 and the unbound w is 1. Dropping x and normalising (0, 0.2, 0, 1)
        // gives about (0, 0.196, 0, 0.981).
        builder.ConstantSlot(muscleslot::kMotion + 3, 0.3f).ConstantSlot(muscleslot::kMotion + 4, 0.2f);
        ClipFixture played(builder);
        const MotionOutput output = RootMotionBetween(played, 0.2f, 0.6f);
        EXPECT_TRUE(Near4(math::normalise(float4{0.0f, 0.2f, 0.0f, 1.0f}), output.m_MotionX.q, 1e-6f));
    }
}

TEST(ClipRootMotion, AnOrientationOffsetTurnsTheMotionNotTheDelta)
{
    // Rotation (0, 0.5 u, 0, 1) about Y as the clip plays.
    auto turning = [](float offset)
    {
        ClipFixtureBuilder builder = MovingClip();
        builder.Polynomial(muscleslot::kMotion + 4, 0, 0, 0.5f, 0);
        builder.settings.m_OrientationOffsetY = offset;
        return builder;
    };
    // The two clips differ in the orientation offset alone.
    ClipFixture plain(turning(0.0f));
    ClipFixture turned(turning(90.0f));
    const MotionOutput a = RootMotionBetween(plain, 0.2f, 0.6f);
    const MotionOutput b = RootMotionBetween(turned, 0.2f, 0.6f);
    const float h = std::sqrt(0.5f);
    // The offset is multiplied from the left, before the clip's own rotation.
    EXPECT_TRUE(Near4(math::QuatMul(float4{0.0f, h, 0.0f, h}, a.m_MotionX.q), b.m_MotionX.q, 1e-6f));
    // The delta is the inverse of the previous rotation times the current one. An offset on the
    // left of both cancels out.
    EXPECT_TRUE(Near4(a.m_DX.q, b.m_DX.q, 1e-6f));
    // Guards the comparison above, which would also hold if neither clip turned at all.
    EXPECT_GT(a.m_DX.q.y, 0.0f);
    // The delta's translation is expressed in the turned frame.
    const float length = std::sqrt(a.m_DX.t.x * a.m_DX.t.x + a.m_DX.t.z * a.m_DX.t.z);
    // A turn about Y keeps the horizontal length, so the length must match although the vectors
    // differ.
    EXPECT_NEAR(length, std::sqrt(b.m_DX.t.x * b.m_DX.t.x + b.m_DX.t.z * b.m_DX.t.z), 1e-5f);
    EXPECT_FALSE(Near4(a.m_DX.t, b.m_DX.t, 1e-3f));

    // Without rotation curves the translation turns by -90 degrees: (x, y, z) -> (-z, y, x).
    ClipFixtureBuilder still = MovingClip();
    still.settings.m_OrientationOffsetY = 90.0f;
    ClipFixture stillPlayed(still);
    const MotionOutput c = RootMotionBetween(stillPlayed, 0.2f, 0.6f);
    // The plain delta from 0.2 to 0.6 is (0.8, 0.4, -0.4), which the turn maps to (0.4, 0.4, 0.8).
    EXPECT_TRUE(Near4(float4{0.4f, 0.4f, 0.8f, 0.0f}, c.m_DX.t, 1e-5f));
    EXPECT_TRUE(Near4(float4{0.0f, h, 0.0f, h}, c.m_MotionX.q, 1e-6f));
}

// The T.x slot of the motion decides whether there is root motion. Here only T.y is bound, so its
// curve is ignored.
TEST(ClipRootMotion, NoRootMotionWithoutTheFirstSlot)
{
    ClipFixtureBuilder builder;
    builder.Polynomial(muscleslot::kMotion + 1, 0, 0, 1, 0).Loop();
    ClipFixture played(builder);
    ClipEvaluationInput input;
    input.previousTime = 0.2f;
    input.time = 0.6f;
    MotionOutput output;
    // The marks tell a reset from a field left alone: the delta and the motion go back to the
    // identity, while the start pose keeps its 7.
    output.m_DX.t = {5.0f, 5.0f, 5.0f, 0.0f};
    output.m_MotionX.t = {5.0f, 5.0f, 5.0f, 0.0f};
    output.m_MotionStartX.t = {7.0f, 0.0f, 0.0f, 0.0f};
    EvaluateGenericRootMotion(*played.muscle, input, output, *played.memory);
    EXPECT_TRUE(NearXform(xform(), output.m_DX, 0.0f));
    EXPECT_TRUE(NearXform(xform(), output.m_MotionX, 0.0f));
    EXPECT_EQ(7.0f, output.m_MotionStartX.t.x);
}

TEST(ClipRootMotion, AHalfTurnDeltaDividesByTheSmallestW)
{
    // From the identity to (0, 1, 0, 0): the delta's w is exactly 0.
    ClipFixtureBuilder builder = MovingClip();
    // The rotation is (0, u, 0, 1 - u). Looping must be off, since a looped time of 1 would fold
    // back to 0 and leave no delta.
    builder.Loop(false)
        .Polynomial(muscleslot::kMotion + 4, 0, 0, 1, 0)
        .Polynomial(muscleslot::kMotion + 6, 0, 0, -1, 1);
    ClipFixture played(builder);
    const MotionOutput output = RootMotionBetween(played, 0.0f, 1.0f);
    // Dividing by a w of 0 would give infinity, and normalising that gives NaN. With a divisor of
    // 1e-6 the y part becomes 1e6 beside a w of 1, which normalises to y close to 1 and w close to
    // 1e-6.
    EXPECT_FALSE(std::isnan(output.m_DX.q.y));
    EXPECT_NEAR(1.0f, output.m_DX.q.y, 1e-6f);
    EXPECT_GT(output.m_DX.q.w, 0.0f);
    EXPECT_NEAR(1e-6f, output.m_DX.q.w, 1e-7f);
}

TEST(ClipRootMotion, PreviousRootAndFeetAtThePreviousTime)
{
    // Span 0-2 s: root T.x = u, left foot T.y = 2u, right foot T.z = 3u.
    ClipFixtureBuilder builder;
    // The first two goals are the left and the right foot. Each curve drives a different axis, so
    // a mix-up between the three outputs would show.
    builder.Polynomial(muscleslot::kRoot, 0, 0, 1, 0)
        .Polynomial(muscleslot::Goal(0) + 1, 0, 0, 2, 0)
        .Polynomial(muscleslot::Goal(1) + 2, 0, 0, 3, 0)
        .Span(0.0f, 2.0f);
    ClipFixture played(builder);
    ClipEvaluationInput input;
    input.previousTime = 0.5f;
    input.time = 0.75f;
    MotionOutput output;
    output.m_DX.t = {9.0f, 0.0f, 0.0f, 0.0f};
    // Previous time 0.5 over a span of 2 s is 1 s, which gives 1, 2 and 3. The current time would
    // give 1.5, 3 and 4.5.
    SamplePreviousRootAndFeet(*played.muscle, input, output, *played.memory);
    EXPECT_TRUE(Near4(float4{1.0f, 0.0f, 0.0f, 0.0f}, output.m_PrevRootX.t, 1e-6f));
    EXPECT_TRUE(Near4(float4{0.0f, 2.0f, 0.0f, 0.0f}, output.m_PrevLeftFootX.t, 1e-6f));
    EXPECT_TRUE(Near4(float4{0.0f, 0.0f, 3.0f, 0.0f}, output.m_PrevRightFootX.t, 1e-6f));
    // The delta keeps its mark, because this call fills only the previous transforms.
    EXPECT_EQ(9.0f, output.m_DX.t.x);
}
