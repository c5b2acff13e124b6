// The Bullet kit on its own: a body rests where the simulation puts it, and the kit keeps
// its parameters, group flags and materials as the engine sets them.

#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/Physics/PhysKit.h"
#include "Runtime/Physics/Tests/BulletKitTestSupport.h"

namespace
{
// A fresh SDK and scene are made for each test, which adds actors, steps the simulation by a fixed
// 0.02 s and compares positions, flags or counts with what the kit should give. The allocator and
// the error counter are shared by all the tests and outlive every SDK. The error count therefore
// runs on from test to test, and a test has to compare it with a value taken just before.
KitTestAllocator g_Allocator;
KitTestOutput g_Output;

class BulletKitTest : public testing::Test
{
protected:
    BulletKitTest()
        : sdk(PhysKit::CreateBulletSDK(PhysKit::kSDKVersion, g_Allocator, g_Output, PhysKit::SDKDesc()))
    {
        PhysKit::SceneDesc desc;
        desc.gravity = Vector3f(0.0f, -9.81f, 0.0f);
        scene = sdk->createScene(desc);
    }
    // Tests leave their actors, materials and height fields to this release, so nothing taken from
    // sdk or scene may be used after it.
    ~BulletKitTest() override { sdk->release(); }

    // The dimensions hold the plane's normal, here straight up through the origin. No mass or body
    // is set, and the first test counts the result as a static shape.
    PhysKit::Actor& AddGround(uint16_t group = 0)
    {
        PhysKit::ActorDesc ground;
        ground.shape.type = PhysKit::kShapePlane;
        ground.shape.dimensions = Vector3f(0.0f, 1.0f, 0.0f);
        ground.shape.group = group;
        return *scene->createActor(ground);
    }
    // The first dimension is the radius, 0.5, so a ball at rest on the ground has its centre at y
    // = 0.5. That is the height the tests look for.
    PhysKit::Actor& AddBall(float height, uint16_t group = 0)
    {
        PhysKit::ActorDesc ball;
        ball.shape.type = PhysKit::kShapeSphere;
        ball.shape.dimensions = Vector3f(0.5f, 0.0f, 0.0f);
        ball.shape.group = group;
        ball.position = Vector3f(0.0f, height, 0.0f);
        ball.mass = 1.0f;
        return *scene->createActor(ball);
    }
    // Fifty steps make one second of simulated time.
    void Step(int count)
    {
        for (int i = 0; i < count; ++i)
            scene->simulate(0.02f);
    }

    PhysKit::SDK* sdk;
    PhysKit::Scene* scene;
};

TEST_F(BulletKitTest, ASphereDroppedOnAPlaneRestsOnIt)
{
    AddGround();
    PhysKit::Actor& ball = AddBall(2.0f);
    // The fall of 1.5 m takes about 0.55 s, or 28 steps; the rest of the four seconds lets the
    // ball settle.
    Step(200);
    EXPECT_NEAR(0.5f, ball.getGlobalPosition().y, 0.02f);
    EXPECT_NEAR(0.0f, ball.getLinearVelocity().y, 0.05f);
    EXPECT_EQ(2u, scene->getNbActors());
    EXPECT_EQ(1u, scene->getNbStaticShapes());
}

TEST_F(BulletKitTest, GroupsThatDoNotCollideFallThroughEachOther)
{
    AddGround(3);
    PhysKit::Actor& ball = AddBall(2.0f, 5);
    // The flag is set for (5, 3) and read back for (3, 5): the order of the groups must not
    // matter.
    scene->setGroupCollisionFlag(5, 3, false);
    EXPECT_FALSE(scene->getGroupCollisionFlag(3, 5));
    Step(100);
    // Two seconds of free fall cover almost 20 m, so a ball that meets no ground ends far below
    // -1.
    EXPECT_LT(ball.getGlobalPosition().y, -1.0f);
}

TEST_F(BulletKitTest, AnIgnoredPairOfShapesPassesThroughUntilTheFlagIsCleared)
{
    PhysKit::Shape& ground = *AddGround().getShapes()[0];
    PhysKit::Actor& ball = AddBall(0.5f);
    PhysKit::Actor& neighbour = AddBall(0.5f);
    // Both balls are made at the same place. This one is moved away before the first step, so that
    // they never push each other apart.
    neighbour.setGlobalPosition(Vector3f(5.0f, 0.5f, 0.0f));
    PhysKit::Shape& ballShape = *ball.getShapes()[0];
    Step(20);

    // Already touching: the pair the broadphase holds is dropped at once.
    scene->setShapePairFlags(ballShape, ground, PhysKit::kShapePairIgnore);
    EXPECT_EQ(PhysKit::kShapePairIgnore, scene->getShapePairFlags(ground, ballShape));
    // The flag belongs to one pair: the neighbour shares the ground shape but keeps its own
    // contact, and must still rest at 0.5 below.
    EXPECT_EQ(0u, scene->getShapePairFlags(ground, *neighbour.getShapes()[0]));
    Step(50);
    EXPECT_LT(ball.getGlobalPosition().y, -1.0f);
    EXPECT_NEAR(0.5f, neighbour.getGlobalPosition().y, 0.02f);

    // By now the ball is below the plane and moving fast. It is put back above the ground with no
    // speed before the flag is cleared, so that the second fall starts like a fresh drop.
    ball.setGlobalPose(Vector3f(0.0f, 2.0f, 0.0f), Quaternionf::identity);
    ball.setLinearVelocity(Vector3f(0.0f, 0.0f, 0.0f));
    scene->setShapePairFlags(ground, ballShape, 0);
    EXPECT_EQ(0u, scene->getShapePairFlags(ballShape, ground));
    Step(200);
    EXPECT_NEAR(0.5f, ball.getGlobalPosition().y, 0.02f);
}

TEST_F(BulletKitTest, AnIgnoredPairEndsWithEitherShape)
{
    PhysKit::Shape& ground = *AddGround().getShapes()[0];
    for (int round = 0; round < 4; ++round)
    {
        // Each new ball may reuse the released one's memory; it must collide all the same.
        PhysKit::Actor& ball = AddBall(2.0f);
        EXPECT_EQ(0u, scene->getShapePairFlags(ground, *ball.getShapes()[0])) << round;
        Step(150);
        EXPECT_NEAR(0.5f, ball.getGlobalPosition().y, 0.02f) << round;
        // The pair is still ignored when its ball is released. The release has to drop the entry,
        // or a new shape at the same address would inherit the flag and fall through in the next
        // round.
        scene->setShapePairFlags(ground, *ball.getShapes()[0], PhysKit::kShapePairIgnore);
        scene->releaseActor(ball);
    }
}

TEST_F(BulletKitTest, ARestitutionOfOneBouncesOnlyAboveTheBounceThreshold)
{
    // The shapes in this test name no material, so the change is made on index 0, before any of
    // them exists.
    scene->getMaterialFromIndex(0)->setRestitution(1.0f);
    AddGround();
    PhysKit::Actor& ball = AddBall(0.5f);
    // Resting on the plane: the contact closes slower than the threshold of 2 m/s.
    sdk->setParameter(PhysKit::kBounceThreshold, -2.0f);
    // Gravity adds about 0.2 m/s in a step, well under the threshold, so even a restitution of one
    // must not make the resting ball hop.
    Step(50);
    EXPECT_NEAR(0.5f, ball.getGlobalPosition().y, 0.02f);

    // Dropped from 5 m it reaches the plane at about 9 m/s and bounces back up.
    ball.setGlobalPose(Vector3f(0.0f, 5.0f, 0.0f), Quaternionf::identity);
    ball.setLinearVelocity(Vector3f(0.0f, 0.0f, 0.0f));
    // After a second at rest the ball may be asleep, and a sleeping body would hang at its new
    // height.
    ball.wakeUp(0.4f);
    float lowest = 5.0f;
    float highestAfterBounce = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        // Single steps are needed to see the peak. The fall of 4.5 m takes about 0.96 s, which
        // leaves about a second of the 100 steps for the rise.
        Step(1);
        const float y = ball.getGlobalPosition().y;
        lowest = std::min(lowest, y);
        // Heights count only once the ball has come within 0.1 of its resting height; otherwise
        // the starting height of 5 would pass for a bounce.
        if (lowest < 0.6f)
            highestAfterBounce = std::max(highestAfterBounce, y);
    }
    EXPECT_GT(highestAfterBounce, 3.0f);
}

TEST_F(BulletKitTest, TheAngularClampHoldsTheMaximumAngularVelocity)
{
    PhysKit::Actor& ball = AddBall(10.0f);
    // Nothing here sets a maximum, so the 7 expected after one step is the limit the kit applies
    // by itself.
    ball.setAngularVelocity(Vector3f(0.0f, 50.0f, 0.0f));
    Step(1);
    EXPECT_NEAR(7.0f, Magnitude(ball.getAngularVelocity()), 1e-3f);
}

TEST_F(BulletKitTest, AZeroStepRunsCollisionDetectionWithoutMoving)
{
    PhysKit::Actor& ball = AddBall(2.0f);
    scene->simulate(0.0f);
    // The comparison is exact on purpose: a step of zero length must not let gravity move the ball
    // even slightly.
    EXPECT_EQ(2.0f, ball.getGlobalPosition().y);
}

TEST_F(BulletKitTest, MaterialsTakeFreeIndicesAndRefuseNegativeValues)
{
    PhysKit::MaterialDesc desc;
    PhysKit::Material* first = scene->createMaterial(desc);
    PhysKit::Material* second = scene->createMaterial(desc);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(1, first->getMaterialIndex());
    EXPECT_EQ(2, second->getMaterialIndex());
    scene->releaseMaterial(*first);
    EXPECT_EQ(nullptr, scene->getMaterialFromIndex(1));
    // Index 0 is taken from the start, so the first two materials get 1 and 2. Releasing the first
    // frees 1, and the next material takes that slot rather than 3.
    EXPECT_EQ(1, scene->createMaterial(desc)->getMaterialIndex());
    desc.dynamicFriction = -1.0f;
    EXPECT_EQ(nullptr, scene->createMaterial(desc));
}

TEST_F(BulletKitTest, ParametersStartAtTheKitsValues)
{
    for (const PhysKit::InitialParameter& initial : PhysKit::kInitialParameterValues)
        EXPECT_EQ(initial.value, sdk->getParameter(initial.parameter)) << initial.parameter;
    EXPECT_EQ(0.0f, sdk->getParameter(PhysKit::SDKParameter(99)));
}
} // namespace

TEST_F(BulletKitTest, HeightFieldsRefuseGridsAndBlocksTheyCannotHold)
{
    const uint32_t samples[4] = {1u << 23, 1u << 23, 1u << 23, 100u | 1u << 23};
    PhysKit::HeightFieldDesc desc;
    desc.nbRows = 2;
    desc.nbColumns = 2;
    // The samples pointer is still null here. The next attempt has samples but a single column,
    // which makes no grid cell.
    EXPECT_EQ(sdk->createHeightField(desc), nullptr);
    desc.samples = samples;
    desc.nbColumns = 1;
    EXPECT_EQ(sdk->createHeightField(desc), nullptr);
    desc.nbColumns = 2;
    PhysKit::HeightField* field = sdk->createHeightField(desc);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getSample(1, 1), 100u | 1u << 23);
    // Row 2 lies outside a grid of two rows, and reading there answers 0.
    EXPECT_EQ(field->getSample(2, 0), 0u);
    const uint32_t block[2] = {7, 7};
    // Starting at 1 and spanning 2 would reach index 2, one past the grid.
    EXPECT_FALSE(field->modifySamples(1, 0, 2, 1, 4, block));
    // Two samples of four bytes need a row stride of 8, so 4 is refused; the same block with a
    // stride of 8 is taken.
    EXPECT_FALSE(field->modifySamples(0, 0, 1, 2, 4, block));
    EXPECT_TRUE(field->modifySamples(0, 0, 1, 2, 8, block));
    EXPECT_EQ(field->getSample(0, 1), 7u);
    // Not released: the SDK's release frees what is left.
}

namespace
{
TEST_F(BulletKitTest, JointsTheKitRefusesAreReportedAndReleasedActorsUnbindTheirJoints)
{
    PhysKit::Actor& ground = AddGround();
    PhysKit::Actor& ball = AddBall(2.0f);
    PhysKit::Actor& other = AddBall(4.0f);
    // Each entry spoils one thing in a descriptor that otherwise has the ball on its first side.
    // The descriptor is made anew in each round, so one fault can't hide another.
    const struct
    {
        const char* name;
        void (*change)(PhysKit::RevoluteJointDesc&, PhysKit::Actor& ball, PhysKit::Actor& ground);
    } refusals[] = {
        {"one actor on both sides",
         [](PhysKit::RevoluteJointDesc& d, PhysKit::Actor& b, PhysKit::Actor&) { d.actor[1] = &b; }},
        {"no dynamic actor",
         [](PhysKit::RevoluteJointDesc& d, PhysKit::Actor&, PhysKit::Actor& g) { d.actor[0] = &g; }},
        {"a frame that is not finite", [](PhysKit::RevoluteJointDesc& d, PhysKit::Actor&, PhysKit::Actor&)
         { d.localAnchor[1].x = std::nanf(""); }},
        {"a zero axis", [](PhysKit::RevoluteJointDesc& d, PhysKit::Actor&, PhysKit::Actor&)
         { d.localAxis[0] = Vector3f(0, 0, 0); }},
    };
    for (const auto& refusal : refusals)
    {
        SCOPED_TRACE(refusal.name);
        PhysKit::RevoluteJointDesc desc;
        desc.actor[0] = &ball;
        refusal.change(desc, ball, ground);
        // Taken in each round because the counter is global; a refusal must add exactly one error.
        const int errors = g_Output.errors;
        EXPECT_EQ(nullptr, scene->createJoint(desc));
        EXPECT_EQ(errors + 1, g_Output.errors);
    }
    PhysKit::DistanceJointDesc crossed;
    crossed.actor[0] = &ball;
    // The limits conflict because both are enabled: a minimum of 2 can't hold together with a
    // maximum of 1.
    crossed.flags = PhysKit::kDistanceMinEnabled | PhysKit::kDistanceMaxEnabled;
    crossed.minDistance = 2.0f;
    crossed.maxDistance = 1.0f;
    EXPECT_EQ(nullptr, scene->createJoint(crossed));
    EXPECT_EQ(0u, scene->getNbJoints());

    PhysKit::D6JointDesc weld;
    weld.actor[0] = &ball;
    weld.actor[1] = &other;
    PhysKit::Joint* joint = scene->createJoint(weld);
    ASSERT_NE(nullptr, joint);
    EXPECT_EQ(PhysKit::kJointSimulating, joint->getState());
    // A refused reload keeps the joint as it was.
    PhysKit::D6JointDesc self = weld;
    self.actor[1] = &ball;
    const int errors = g_Output.errors;
    joint->isD6Joint()->loadFromDesc(self);
    EXPECT_EQ(errors + 1, g_Output.errors);
    PhysKit::D6JointDesc kept;
    joint->isD6Joint()->saveToDesc(kept);
    EXPECT_EQ(&other, kept.actor[1]);
    // Releasing an actor unbinds its joint but does not remove it, so the joint can still be asked
    // for its state and counts until it is released by hand. The two steps check that the scene
    // runs with such a joint in it.
    scene->releaseActor(other);
    EXPECT_EQ(PhysKit::kJointUnbound, joint->getState());
    EXPECT_EQ(1u, scene->getNbJoints());
    Step(2);
    scene->releaseJoint(*joint);
    EXPECT_EQ(0u, scene->getNbJoints());
}
} // namespace
