/*
 * Checks where ShapeModule puts particles, which way it sends them, which rotation axis it gives
 * them and how large it reports its bounds. Place runs one shape over 10000 particles from a fixed
 * seed, so the sampled checks do not vary from run to run. It hands the fixture's matrix M to the
 * shape, so a test that wants another frame must change M before calling Place. The tests of
 * clamping and bounds place no particles and do without the fixture.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ShapeModule.h"
#include "Runtime/Particles/Tests/ParticleModuleTestSupport.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"

namespace
{
constexpr uint32_t kDraws = 10000;
constexpr float kPi = 3.1415927f;

// gtest builds a new fixture for each test, so the quarter turn that the box test writes to M does
// not reach the others.
struct ShapeTest : testing::Test
{
    ParticleSystemPlayState state;
    Matrix4x4f M = []
    {
        Matrix4x4f m;
        m.SetIdentity();
        return m;
    }();

    // kDraws particles moving along +z at speed 1, placed by a shape of the given type.
    ParticleArrays Place(ShapeModule& shape, int32_t type)
    {
        shape.type = type;
        // Seeding on each call restarts the random stream, whatever the shape drew before; the
        // sphere test places three stores with one module.
        shape.random.SetSeed(77);
        ParticleArrays store = MakeStore(kDraws);
        for (uint32_t i = 0; i < kDraws; ++i)
            store.velocities[i] = Vector3f(0.0f, 0.0f, 1.0f);
        shape.Start(state, store, M, 0);
        return store;
    }
};

TEST_F(ShapeTest, BoxPlacesInsideAndMovesAlongTheMatrixForward)
{
    ShapeModule shape;
    shape.boxX = 2.0f;
    shape.boxY = 4.0f;
    shape.boxZ = 6.0f;
    // A quarter turn about x: forward becomes -y.
    const float h = std::sqrt(0.5f);
    M.SetTR(Vector3f(0.0f, 0.0f, 0.0f), Quaternionf(h, 0.0f, 0.0f, h));
    const ParticleArrays store = Place(shape, kShapeBox);
    const Vector3f forward = M.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    // Positions are taken back into the box's own frame, where the limits are half of each size:
    // 2, 4 and 6 give 1, 2 and 3.
    Matrix4x4f inverse;
    Matrix4x4f::InvertAffine(M, inverse);
    for (uint32_t i = 0; i < kDraws; ++i)
    {
        const Vector3f p = inverse.MultiplyVector3(store.positions[i]);
        ASSERT_LE(std::fabs(p.x), 1.0f + 1e-5f);
        ASSERT_LE(std::fabs(p.y), 2.0f + 1e-5f);
        ASSERT_LE(std::fabs(p.z), 3.0f + 1e-5f);
        ASSERT_NEAR(0.0f, Magnitude(store.velocities[i] - forward), 1e-5f);
    }
}

TEST_F(ShapeTest, SpheresAndHemispheres)
{
    ShapeModule shape;
    shape.radius = 2.0f;
    const ParticleArrays inside = Place(shape, kShapeSphere);
    // Volume grows with the cube of the radius, so an even fill leaves (1 / 2)^3 = 0.125 of the
    // particles within half the radius, about 1250 of 10000. Distances drawn evenly along the
    // radius would give 0.5 and fail.
    uint32_t core = 0;
    for (uint32_t i = 0; i < kDraws; ++i)
        core += Magnitude(inside.positions[i]) < 1.0f ? 1 : 0;
    EXPECT_NEAR(0.125, static_cast<double>(core) / kDraws, 0.01);

    const ParticleArrays half = Place(shape, kShapeHemisphere);
    const ParticleArrays surface = Place(shape, kShapeHemisphereSurface);
    for (uint32_t i = 0; i < kDraws; ++i)
    {
        ASSERT_GE(half.positions[i].z, 0.0f);
        ASSERT_GE(surface.positions[i].z, 0.0f);
        ASSERT_NEAR(2.0f, Magnitude(surface.positions[i]), 1e-5f);
        // Outward, at the speed the particle had.
        ASSERT_NEAR(1.0f, Dot(surface.velocities[i], surface.positions[i] / 2.0f), 1e-5f);
    }
}

TEST_F(ShapeTest, ConeDirections)
{
    ShapeModule shape;
    // A cone of angle 0 must keep the direction at exactly +z, hence the comparison without a
    // tolerance.
    shape.angle = 0.0f;
    const ParticleArrays straight = Place(shape, kShapeCone);
    for (uint32_t i = 0; i < kDraws; ++i)
    {
        ASSERT_EQ(Vector3f(0.0f, 0.0f, 1.0f), straight.velocities[i]);
        ASSERT_EQ(0.0f, straight.positions[i].z);
    }

    shape.angle = 90.0f;
    const ParticleArrays rim = Place(shape, kShapeConeRim);
    for (uint32_t i = 0; i < kDraws; ++i)
        ASSERT_NEAR(0.0f, rim.velocities[i].z, 1e-5f);

    shape.angle = 30.0f;
    shape.randomDirection = true;
    const ParticleArrays random = Place(shape, kShapeCone);
    // The speed is 1, so z is the cosine of the angle to the axis: within 30 degrees it is at
    // least about 0.866.
    const float cosTheta = std::cos(30.0f / 360.0f * 2.0f * kPi);
    for (uint32_t i = 0; i < kDraws; ++i)
        ASSERT_GE(random.velocities[i].z, cosTheta - 1e-5f);
}

TEST_F(ShapeTest, ConeVolumesOfLengthZeroPlaceAsTheirBase)
{
    struct Case
    {
        int32_t volume;
        int32_t base;
    };
    for (const Case& c : {Case{kShapeConeVolume, kShapeCone}, Case{kShapeConeRimVolume, kShapeConeRim}})
    {
        ShapeModule volume;
        volume.length = 0.0f;
        ShapeModule base;
        // The volume takes one more draw per particle (its distance): compare particle by
        // particle with a base that skips it.
        volume.random.SetSeed(5);
        base.random.SetSeed(5);
        ParticleArrays a = MakeStore(64);
        ParticleArrays b = MakeStore(1);
        volume.type = c.volume;
        base.type = c.base;
        volume.Start(state, a, M, 0);
        for (uint32_t i = 0; i < 64; ++i)
        {
            // Each Start places the same single slot again, so its position goes back to zero
            // first. Its velocity is not put back, but only positions are compared.
            b.positions[0] = Vector3f(0.0f, 0.0f, 0.0f);
            base.Start(state, b, M, 0);
            // Uses up the number that the volume spent on its distance; without this the two
            // streams would part after the first particle.
            base.random.GetFloat();
            ASSERT_NEAR(0.0f, Magnitude(a.positions[i] - b.positions[0]), 1e-6f) << c.volume << " " << i;
        }
    }
}

TEST_F(ShapeTest, AxisOfRotationFromDirectionOrOffset)
{
    ShapeModule shape;
    shape.radius = 1.0f;
    ParticleArrays store = Place(shape, kShapeBox);
    // Place returns a new store, so the axes can only be enabled after it.
    store.EnableAxisOfRotation();
    shape.boxX = shape.boxY = 0.0f;
    shape.boxZ = 2.0f;
    store.positions[0] = Vector3f(0.0f, 0.0f, 0.0f);
    shape.Start(state, store, M, kDraws - 1);
    // Moving along +z with the offset on z: neither gives an axis.
    EXPECT_EQ(Vector3f(0.0f, 1.0f, 0.0f), store.axesOfRotation[kDraws - 1]);

    // An offset along y turns about x, unless it is too short to give an axis.
    shape.boxY = 2.0f;
    shape.boxZ = 0.0f;
    // The expected axis follows the cross product of direction and offset: (0, 0, 1) x (0, y, 0) =
    // (-y, 0, 0). So y = 0.6 gives -x, y = -0.6 gives +x, and y = 0.05 falls back to +y. The seed
    // is not set again, so the passes move on through the random stream.
    for (int k = 0; k < 8; ++k)
    {
        store.positions[kDraws - 1] = Vector3f(0.0f, 0.0f, 0.0f);
        shape.Start(state, store, M, kDraws - 1);
        const float y = store.positions[kDraws - 1].y;
        const Vector3f expected =
            std::fabs(y) > 0.1f ? Vector3f(y > 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f) : Vector3f(0.0f, 1.0f, 0.0f);
        EXPECT_EQ(expected, store.axesOfRotation[kDraws - 1]) << y;
    }
}

TEST(ShapeModule, ReadBackClamps)
{
    ShapeModule shape;
    shape.radius = 0.0f;
    shape.angle = 120.0f;
    shape.placementMode = 7;
    shape.type = 12;
    shape.length = -1.0f;
    const std::vector<uint8_t> bytes = WriteToBytes(shape);
    ShapeModule read;
    ASSERT_EQ(bytes.size(), ReadFromBytes(read, bytes));
    read.CheckConsistency();
    EXPECT_FLOAT_EQ(0.01f, read.radius);
    EXPECT_FLOAT_EQ(90.0f, read.angle);
    EXPECT_EQ(2, read.placementMode);
    EXPECT_EQ(9, read.type);
    EXPECT_EQ(0.0f, read.length);
    // The upper limit was checked above; this is the lower end of the range 0 to 90.
    read.angle = -5.0f;
    read.CheckConsistency();
    EXPECT_EQ(0.0f, read.angle);
}

struct BoundsCase
{
    int32_t type;
    bool randomDirection;
    Vector3f low;
    Vector3f high;
};

TEST(ShapeModule, BoundsPerType)
{
    // radius 1, angle 90 (sin 1, cos about 0), length 2, box (2, 4, 6); dMin 1, dMax 3.
    const float s = 1.0f;
    const float c = std::cos(kPi / 2.0f);
    // A sphere reaches radius + dMax = 1 + 3 = 4. A cone volume also adds its length sideways: 1 +
    // 2 + 3 = 6. A box with a fixed direction grows only towards +z, 3 + 3 = 6, while random
    // directions widen it both ways on each axis, so x reaches 1 + 3 = 4.
    const std::vector<BoundsCase> cases = {
        {kShapeSphere, false, {-4, -4, -4}, {4, 4, 4}},
        {kShapeSphereSurface, false, {-4, -4, -4}, {4, 4, 4}},
        {kShapeHemisphere, false, {-4, -4, 0}, {4, 4, 4}},
        {kShapeHemisphereSurface, false, {-4, -4, 0}, {4, 4, 4}},
        {kShapeCone, false, {-4 * s, -4 * s, 0}, {4 * s, 4 * s, 3}},
        {kShapeBox, false, {-1, -2, -3}, {1, 2, 6}},
        {kShapeMesh, false, {-3, -3, -3}, {3, 3, 3}},
        {kShapeConeRim, false, {-4, -4, 0}, {4, 4, 3}},
        {kShapeConeVolume, false, {-6, -6, 0}, {6, 6, 2 * c + 3}},
        {kShapeConeRimVolume, false, {-6, -6, 0}, {6, 6, 2 * c + 3}},
        {kShapeSphere, true, {-4, -4, -4}, {4, 4, 4}},
        {kShapeCone, true, {-4, -4, 0}, {4, 4, 3}},
        {kShapeBox, true, {-4, -5, -6}, {4, 5, 6}},
    };
    for (const BoundsCase& bc : cases)
    {
        ShapeModule shape;
        shape.type = bc.type;
        shape.angle = 90.0f;
        shape.length = 2.0f;
        shape.boxX = 2.0f;
        shape.boxY = 4.0f;
        shape.boxZ = 6.0f;
        shape.randomDirection = bc.randomDirection;
        // The start values are the wrong way round and lie beyond the expected bounds, so an axis
        // that GetBounds left unwritten would fail.
        Vector3f low(9, 9, 9);
        Vector3f high(-9, -9, -9);
        shape.GetBounds(low, high, Vector3f(1.0f, 1.0f, 1.0f), 1.0f, 3.0f);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(bc.low[k], low[k], 1e-5f) << bc.type << " " << bc.randomDirection << " axis " << k;
            EXPECT_NEAR(bc.high[k], high[k], 1e-5f) << bc.type << " " << bc.randomDirection << " axis " << k;
        }
    }
}
} // namespace
