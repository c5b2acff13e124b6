/*
 * Runs the 2D physics module against a live Box2D world and compares what the components report
 * with the state of the Box2D objects behind them. A global environment starts the scene runtime
 * and creates the time and settings managers once, and the fixture then resets the settings and
 * supplies a scene for each test. Tests change components or Box2D bodies directly, call the
 * fixed-step hook, which moves the world and writes poses to transforms, and in some cases the
 * frame hook, which shows poses between steps. The world, the settings, the clock, the recorded
 * messages and the creation counters are shared by the whole process. A test that changes
 * something the fixture does not reset has to put it back, and counters are compared with a value
 * read earlier in the same test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Joints/Joints2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/ContactRecorder2D.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

namespace
{
// The engine subsystems the runtime starts for these tests. The array has static storage, so the
// pointer given to StartSceneRuntime stays good until StopSceneRuntime.
constexpr const EngineSubsystem* kPhysics2DTestRows[] = {&kPlayerManagersSubsystem};

// Passed to StartSceneRuntime as a callback. It hooks in the physics module and the recorder
// class, so both are known before any test creates an object by class ID.
void InstallPhysics2DTestClasses()
{
    InstallEngineModuleStartup(kEngineModulePhysics2D, &RegisterPhysics2DModule);
    InstallContactRecorder2DClass();
}

// Creates a manager by class ID and files it in the manager context, where the global getters look
// it up. T, the class ID and the index must belong together: the cast is unchecked, and a wrong
// index would publish the object as another manager.
template <class T> T& CreateManager(int32_t classID, int32_t index)
{
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    // Defaults go in before the object is published, so nobody can fetch a manager with unset
    // fields.
    object->Reset();
    SetManagerPtrInContext(index, object);
    return *static_cast<T*>(object);
}

// GoogleTest calls SetUp once before the first test and TearDown once after the last, so what is
// created here serves every test in the program, the range tests included.
class Physics2DEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Has to come first: creating the managers by class ID needs the classes to be registered.
        StartSceneRuntime(kPhysics2DTestRows, &InstallPhysics2DTestClasses);
        CreateManager<TimeManager>(ClassID::TimeManager, kTimeManagerIndex);
        CreateManager<Physics2DSettings>(ClassID::Physics2DSettings, kPhysics2DSettingsIndex);
    }
    void TearDown() override { StopSceneRuntime(); }
};

// Registered while globals are initialised, which is before the tests run. GoogleTest takes
// ownership of the environment, so nothing here deletes it.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new Physics2DEnvironment);

// Each case starts from the default settings and gravity.
class Physics2DTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Settings().Reset();
        Settings().ApplyGravity();
    }
    static Physics2DSettings& Settings() { return *GetPhysics2DSettings(); }
    // Looked up on every call and never cached, because two tests shut the module down and start
    // it again, after which an older reference would be stale.
    static Physics2DManager& Manager() { return *GetPhysics2DManager(); }

    // Adds to the fixture's own scene. Tests that build a SceneBuilder per case add their bodies
    // through that one instead.
    Rigidbody2D& AddBody(GameObject& gameObject)
    {
        return m_Scene.AddComponent<Rigidbody2D>(gameObject, ClassID::Rigidbody2D);
    }
    // Calls the hook directly and leaves the time manager's clocks alone. Each call is one step of
    // the fixed timestep, 0.02 s in the worked numbers below; tests that depend on the clocks call
    // SetTimes.
    static void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            Physics2DFixedUpdateHook();
    }
    // Brings the fixed clock to the last whole step at or before `fixedTime`, then sets the
    // frame clock `offset` after it.
    static void SetTimes(double fixedTime, double offset)
    {
        TimeManager& time = GetTimeManager();
        // The timestep is set before the clock is reset and run forward, so that all the steps
        // counted below have the same length.
        time.SetFixedTimestep(0.02f);
        time.ResetTime();
        time.SetTime(fixedTime);
        // The work is done in the condition: each call moves the fixed clock on by one step until
        // it has caught up with the frame clock. For 0.2 that is about ten steps.
        while (time.StepFixedTime())
        {
        }
        // The offset is added to the fixed time really reached and not to `fixedTime`, so rounding
        // in the steps cannot change it. With 0.005 the frame lies a quarter of a step after the
        // last fixed one; a negative offset puts it before.
        time.SetTime(time.GetFixedTime() + offset);
    }
    // Searches every depth list for the body and returns the index of the list it is in, or -1 if
    // it is in none. It compares addresses and changes nothing.
    static int32_t DepthListOf(Rigidbody2D& body)
    {
        for (int32_t depth = 0; depth < Physics2DManager::kDepthListCount; ++depth)
        {
            BodyList2D& list = Manager().GetDepthList(depth);
            // The list ends at its End() node and not at null, so the loop must stop there before
            // it reads an owner.
            for (BodyListNode2D* node = list.First(); node != list.End(); node = node->next)
                if (node->owner == &body)
                    return depth;
        }
        return -1;
    }

    // GoogleTest makes a new fixture object for each test, so each starts with an empty scene.
    SceneBuilder m_Scene;
};

TEST_F(Physics2DTest, StartUpBuildsTheWorldAndPublishesTheManager)
{
    ASSERT_NE(GetPhysics2DWorld(), nullptr);
    // The cast to the interface comes before the comparison because a base class pointer may
    // differ in address from the pointer to the whole object.
    EXPECT_EQ(static_cast<IPhysics2D*>(GetPhysics2DManager()), GetIPhysics2D());
    const b2Vec2 gravity = GetPhysics2DWorld()->GetGravity();
    EXPECT_FLOAT_EQ(gravity.x, 0.0f);
    EXPECT_FLOAT_EQ(gravity.y, -9.81f);
    b2Body* ground = GetPhysics2DGroundBody();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->GetType(), b2_staticBody);
    EXPECT_EQ(ground->GetPosition(), b2Vec2(0.0f, 0.0f));

    const dynamic_array<int32_t>& colliders = Manager().GetColliderClassIDs();
    // Compares order as well as content, so a newly registered collider class has to be added here
    // in its place.
    EXPECT_EQ(std::vector<int32_t>(colliders.begin(), colliders.end()),
              (std::vector<int32_t>{58, 60, 61, 68}));
    // Shows that the material class is registered as well. The object belongs to no scene, so the
    // test deletes it itself.
    Object* material =
        CreateObjectOfClass(ClassID::PhysicsMaterial2D, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(material, nullptr);
    DeleteObject(material);
}

TEST_F(Physics2DTest, FreshSettingsHoldTheDefaults)
{
    const Physics2DSettings& settings = Settings();
    EXPECT_EQ(settings.GetGravity(), Vector2f(0.0f, -9.81f));
    EXPECT_EQ(settings.GetVelocityIterations(), 8);
    EXPECT_EQ(settings.GetPositionIterations(), 3);
    EXPECT_TRUE(settings.m_RaycastsHitTriggers);
    EXPECT_TRUE(settings.m_DeleteStopsCallbacks);
    // A full mask means that the layer collides with all 32 layers.
    for (int32_t layer = 0; layer < Physics2DSettings::kLayerCount; ++layer)
        EXPECT_EQ(settings.GetLayerCollisionMask(layer), 0xFFFFFFFFu);
    // The setting is in degrees and the tuning Box2D receives is in radians: 360 x 0.017453292 is
    // about 6.2832.
    EXPECT_FLOAT_EQ(GetBox2DTuning().maxRotation, 360.0f * 0.017453292f);
}

TEST_F(Physics2DTest, SettersClampIterationsAndTuning)
{
    struct Case
    {
        float value;
        float stored;
    };
    // One value below the range, one above it and one inside: 0 rises to 0.0001, 5e6 falls to
    // 1000000, and 90 stays and reaches the tuning as about 1.5708 radians.
    for (const Case& c : {Case{0.0f, 0.0001f}, Case{5e6f, 1000000.0f}, Case{90.0f, 90.0f}})
    {
        Settings().SetMaxRotationSpeed(c.value);
        EXPECT_FLOAT_EQ(Settings().GetMaxRotationSpeed(), c.stored) << c.value;
        EXPECT_FLOAT_EQ(GetBox2DTuning().maxRotation, c.stored * 0.017453292f) << c.value;
    }
    // Zero and a negative count both become 1, so the solver makes at least one pass of each kind.
    for (int32_t iterations : {0, -5})
    {
        Settings().SetVelocityIterations(iterations);
        Settings().SetPositionIterations(iterations);
        EXPECT_EQ(Settings().GetVelocityIterations(), 1);
        EXPECT_EQ(Settings().GetPositionIterations(), 1);
    }
}

TEST_F(Physics2DTest, LayerCollisionMatrixStaysSymmetric)
{
    // One call clears two bits: bit 8 in the mask of layer 3, giving 0xFFFFFEFF, and bit 3 in the
    // mask of layer 8, giving 0xFFFFFFF7. If only one were cleared, the answer would depend on the
    // order of the two layers.
    Settings().IgnoreLayerCollision(3, 8, true);
    EXPECT_EQ(Settings().GetLayerCollisionMask(3), ~(1u << 8));
    EXPECT_EQ(Settings().GetLayerCollisionMask(8), ~(1u << 3));
    EXPECT_TRUE(Settings().GetIgnoreLayerCollision(3, 8));
    EXPECT_TRUE(Settings().GetIgnoreLayerCollision(8, 3));
    // A layer paired with itself has a single bit on the diagonal, and layer 31 uses the highest
    // bit of the mask.
    Settings().IgnoreLayerCollision(31, 31, true);
    EXPECT_TRUE(Settings().GetIgnoreLayerCollision(31, 31));
    Settings().IgnoreLayerCollision(3, 8, false);
    EXPECT_FALSE(Settings().GetIgnoreLayerCollision(3, 8));
}

TEST_F(Physics2DTest, LayersOutsideTheMatrixAreRefused)
{
    // The nearest numbers on either side of 0 to 31. Shifting a 32-bit mask by either of them
    // would be undefined, so they have to be refused before any bit is computed.
    for (int32_t layer : {32, -1})
    {
        // A new capture for each layer, so the counts of exactly 1 hold for each pass and do not
        // add up.
        LogCapture log;
        Settings().IgnoreLayerCollision(layer, 2, true);
        // The bad layer is the first argument above and the second one here, so between them the
        // calls test both positions.
        EXPECT_FALSE(Settings().GetIgnoreLayerCollision(2, layer));
        EXPECT_EQ(log.Count("Failed IgnoreLayerCollision : layer numbers must be between 0 and 31"), 1);
        EXPECT_EQ(log.Count("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"), 1);
        // Layer 2 is valid, yet its mask must stay full: a refused pair changes neither half.
        EXPECT_EQ(Settings().GetLayerCollisionMask(2), 0xFFFFFFFFu);
    }
}

TEST_F(Physics2DTest, MaterialClampsItsValues)
{
    // Made on the stack and not through the class registry, so Reset has to be called by hand to
    // fill in the defaults.
    PhysicsMaterial2D material(kMemBaseObject);
    material.Reset();
    EXPECT_FLOAT_EQ(material.GetFriction(), 0.4f);
    EXPECT_FLOAT_EQ(material.GetBounciness(), 0.0f);
    // Bounciness stops at 1, and friction is held between 0 and 100000; values outside move to the
    // nearer bound.
    material.SetBounciness(1.5f);
    EXPECT_FLOAT_EQ(material.GetBounciness(), 1.0f);
    material.SetFriction(-2.0f);
    EXPECT_FLOAT_EQ(material.GetFriction(), 0.0f);
    material.SetFriction(250000.0f);
    EXPECT_FLOAT_EQ(material.GetFriction(), 100000.0f);
}

TEST_F(Physics2DTest, FixedStepWritesTheBodyPoseKeepingZAndTilt)
{
    GameObject& gameObject = m_Scene.CreateGameObject("Body");
    Transform& transform = *gameObject.GetTransform();
    // A depth of 4 and a tilt of 10 degrees about x are parts of the pose that a 2D body has no
    // room for. Writing the body's pose back must leave them as they were.
    transform.SetPositionAndRotation(Vector3f(1.0f, 2.0f, 4.0f),
                                     EulerToQuaternion(Vector3f(10.0f * 0.017453292f, 0.0f, 0.0f)));
    Rigidbody2D& body = AddBody(gameObject);
    ASSERT_NE(body.GetBody(), nullptr);
    body.GetBody()->SetAngularVelocity(1.0f);
    Step();
    const Vector3f position = transform.GetPosition();
    EXPECT_FLOAT_EQ(position.x, body.GetBody()->GetPosition().x);
    EXPECT_FLOAT_EQ(position.y, body.GetBody()->GetPosition().y);
    // Gravity has to have moved the body; otherwise the two comparisons above would also pass with
    // a transform that was never written.
    EXPECT_LT(position.y, 2.0f);
    EXPECT_FLOAT_EQ(position.z, 4.0f);
    const Vector3f euler = QuaternionToEuler(transform.GetRotation());
    // The rotation is rebuilt with the new z angle around the old tilt. This holds for a body
    // without interpolation; the extrapolation test below expects the tilt to go.
    EXPECT_NEAR(euler.x, 10.0f * 0.017453292f, 1e-5f);
    EXPECT_NEAR(euler.z, body.GetBody()->GetAngle(), 1e-5f);
}

TEST_F(Physics2DTest, InvalidPoseGoesBackToTheOrigin)
{
    GameObject& gameObject = m_Scene.CreateGameObject("Body");
    Rigidbody2D& body = AddBody(gameObject);
    // Set on the Box2D body itself, past the component's setter, so that the NaN gets as far as
    // the solver and the pose after the step is invalid.
    body.GetBody()->SetLinearVelocity(b2Vec2(std::numeric_limits<float>::quiet_NaN(), 0.0f));
    Step();
    EXPECT_EQ(body.GetBody()->GetPosition(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(body.GetBody()->GetAngle(), 0.0f);
    EXPECT_EQ(body.GetBody()->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    // The transform must receive the repaired pose, not the NaN that the step produced.
    EXPECT_EQ(gameObject.GetTransform()->GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));
}

TEST_F(Physics2DTest, SleepingBodyLeavesItsTransform)
{
    GameObject& gameObject = m_Scene.CreateGameObject("Body");
    Rigidbody2D& body = AddBody(gameObject);
    // Box2D does not integrate a sleeping body, so the default gravity has no effect. The
    // transform is compared exactly, as nothing should have written it.
    body.GetBody()->SetAwake(false);
    Step();
    EXPECT_EQ(gameObject.GetTransform()->GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));
}

TEST_F(Physics2DTest, BodyMassIsTheStoredMassWhateverTheShapes)
{
    GameObject& gameObject = m_Scene.CreateGameObject("Body");
    Rigidbody2D& body = AddBody(gameObject);
    body.SetMass(3.0f);
    b2PolygonShape small;
    // SetAsBox takes half extents: this box is 1 x 1, the next one 2 x 1, and the sensor 10 x 10.
    small.SetAsBox(0.5f, 0.5f);
    b2PolygonShape wide;
    wide.SetAsBox(1.0f, 0.5f, b2Vec2(3.0f, 0.0f), 0.0f);
    b2FixtureDef def;
    def.density = 1.0f;
    def.shape = &small;
    body.GetBody()->CreateFixture(&def);
    def.shape = &wide;
    body.GetBody()->CreateFixture(&def);
    b2PolygonShape trigger;
    trigger.SetAsBox(5.0f, 5.0f, b2Vec2(-10.0f, 0.0f), 0.0f);
    def.shape = &trigger;
    def.isSensor = true;
    body.GetBody()->CreateFixture(&def);
    // Called by hand because the fixtures were made directly on the Box2D body, where the
    // component does not see them.
    body.ComputeMassData();
    // Box2D's own sum over the fixtures would be 1 + 2 + 100 = 103, since it counts the sensor
    // too. The component replaces it with the mass it stores.
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 3.0f);
    // Areas 1 at x 0 and 2 at x 3: centroid at x 2; the sensor adds nothing.
    EXPECT_NEAR(body.GetCenterOfMass().x, 2.0f, 1e-5f);
    EXPECT_NEAR(body.GetCenterOfMass().y, 0.0f, 1e-5f);
    body.SetInertia(7.0f);
    // An inertia that was set explicitly must survive a new computation and not be replaced by the
    // one derived from the shapes.
    body.ComputeMassData();
    EXPECT_FLOAT_EQ(body.GetInertia(), 7.0f);
    body.SetFixedAngle(true);
    // Box2D reports the inertia about the origin: a fixed angle leaves only the centre's term.
    const b2Vec2 center = body.GetBody()->GetLocalCenter();
    // With mass 3 and the centre at x 2 this comes to 3 x 2 x 2 = 12.
    EXPECT_FLOAT_EQ(body.GetBody()->GetInertia(), 3.0f * b2Dot(center, center));
}

TEST_F(Physics2DTest, LoadRepairsOutOfRangeFields)
{
    GameObject& gameObject = m_Scene.CreateGameObject("Body");
    Rigidbody2D& body = AddBody(gameObject);
    EXPECT_EQ(body.GetInterpolation(), kBodyInterpolationNone);
    body.SetMass(0.0f);
    // Zero would make the inverse mass infinite, so the setter raises it to the smallest mass
    // allowed.
    EXPECT_FLOAT_EQ(body.GetMass(), 0.0001f);
}

TEST_F(Physics2DTest, MoveRotationTakesTheShortWay)
{
    Settings().SetGravity(Vector2f(0.0f, 0.0f));
    GameObject& gameObject = m_Scene.CreateGameObject("Body");
    Rigidbody2D& body = AddBody(gameObject);
    // Without drag and gravity the step makes only the requested turn, so the result can be
    // compared closely.
    body.SetAngularDrag(0.0f);
    body.SetRotation(350.0f);
    body.MoveRotation(10.0f);
    Step();
    // From 350 to 10 degrees is 20 forwards or 340 back. The short way ends at 370, as the body's
    // angle is not wrapped into one turn.
    EXPECT_NEAR(body.GetRotation(), 370.0f, 1e-2f);
    // Covering 20 degrees in 0.02 s amounts to 1000 degrees per second, but none of that may
    // remain as the body's speed after the step.
    EXPECT_NEAR(body.GetAngularVelocity(), 0.0f, 1e-4f);
}

TEST_F(Physics2DTest, MovePositionKeepsTheOldVelocity)
{
    Settings().SetGravity(Vector2f(0.0f, 0.0f));
    GameObject& gameObject = m_Scene.CreateGameObject("Body");
    Rigidbody2D& body = AddBody(gameObject);
    body.SetVelocity(Vector2f(0.5f, 0.0f));
    body.MovePosition(Vector2f(1.5f, 0.0f));
    // The request only takes effect at the next step, so until then the velocity reads as before.
    EXPECT_EQ(body.GetVelocity(), Vector2f(0.5f, 0.0f));
    Step();
    // The body lands on the target itself. Its old velocity is not added on top, which would give
    // 1.5 + 0.5 x 0.02 = 1.51.
    EXPECT_NEAR(body.GetPosition().x, 1.5f, 1e-4f);
    EXPECT_EQ(body.GetVelocity(), Vector2f(0.5f, 0.0f));
}

TEST_F(Physics2DTest, KinematicStopsTheBody)
{
    GameObject& gameObject = m_Scene.CreateGameObject("Body");
    Rigidbody2D& body = AddBody(gameObject);
    body.SetVelocity(Vector2f(3.0f, 1.0f));
    body.SetIsKinematic(true);
    EXPECT_EQ(body.GetVelocity(), Vector2f(0.0f, 0.0f));
    body.SetIsKinematic(false);
    // Switching back to dynamic does not bring the earlier speed back; it was dropped, not stored.
    EXPECT_EQ(body.GetVelocity(), Vector2f(0.0f, 0.0f));
}

TEST_F(Physics2DTest, CleanupForgetsTheWorldTheGroundBodyAndTheManager)
{
    // The fixture's scene is still empty at this point, so no component holds a body in the world
    // that is being destroyed.
    CleanupPhysics2D();
    EXPECT_EQ(GetPhysics2DWorld(), nullptr);
    EXPECT_EQ(GetPhysics2DGroundBody(), nullptr);
    EXPECT_EQ(GetPhysics2DManager(), nullptr);
    EXPECT_EQ(GetIPhysics2D(), nullptr);
    // The player loop's entries do nothing without the module.
    Physics2DFixedUpdateHook();
    Physics2DUpdateHook();
    // The other tests share this process and need a world again. The new one has to be given the
    // settings' gravity as well.
    InitializePhysics2D();
    Settings().ApplyGravity();
    EXPECT_NE(GetPhysics2DGroundBody(), nullptr);
}

TEST_F(Physics2DTest, EmptySceneStepsWithoutTouchingTransforms)
{
    GameObject& gameObject = m_Scene.CreateGameObject("Plain");
    gameObject.GetTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // A kinematic probe of the world alone, no component's: it moves one unit a step, so its
    // position counts the world's steps.
    b2BodyDef probeDef;
    probeDef.type = b2_kinematicBody;
    // 1 / 0.02 is 50 units per second, which makes one unit per step. A kinematic body ignores
    // gravity and forces, so nothing else affects the count.
    probeDef.linearVelocity.Set(1.0f / GetTimeManager().GetFixedDeltaTime(), 0.0f);
    b2Body* probe = GetPhysics2DWorld()->CreateBody(&probeDef);
    Step(10);
    // Ten steps put the probe at x 10; a step left out because no component has a body would leave
    // it at 9.
    EXPECT_NEAR(probe->GetPosition().x, 10.0f, 1e-4f);
    // No component owns the probe, so it has to be removed here or it would remain in the world
    // for later tests.
    GetPhysics2DWorld()->DestroyBody(probe);
    EXPECT_EQ(gameObject.GetTransform()->GetPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(Manager().GetInterpolationList().IsEmpty());
    Physics2DUpdateHook();
    // The frame hook has nothing to interpolate, so it must leave the transform alone just as the
    // step did.
    EXPECT_EQ(gameObject.GetTransform()->GetPosition(), Vector3f(1.0f, 2.0f, 3.0f));
}

TEST_F(Physics2DTest, KinematicChildIsCarriedByItsParentAndKeepsThatPose)
{
    Settings().SetGravity(Vector2f(0.0f, 0.0f));
    GameObject& parent = m_Scene.CreateGameObject("Parent");
    GameObject& child = m_Scene.CreateGameObject("Child", parent);
    child.GetTransform()->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    Rigidbody2D& parentBody = AddBody(parent);
    Rigidbody2D& childBody = AddBody(child);
    childBody.SetIsKinematic(true);
    // The depth is the number of ancestors in the hierarchy. Writing the lists in that order lets
    // a parent's transform be final before its child is handled.
    EXPECT_EQ(DepthListOf(parentBody), 0);
    EXPECT_EQ(DepthListOf(childBody), 1);
    // Only the parent gets a speed, so any movement of the child can come from the hierarchy
    // alone.
    parentBody.SetVelocity(Vector2f(5.0f, 0.0f));
    Step();
    // 5 x 0.02 along x; the child follows its parent's write and its body is moved there.
    EXPECT_NEAR(parent.GetTransform()->GetPosition().x, 0.1f, 1e-5f);
    EXPECT_NEAR(child.GetTransform()->GetPosition().x, 1.1f, 1e-5f);
    EXPECT_NEAR(childBody.GetPosition().x, 1.1f, 1e-5f);
}

TEST_F(Physics2DTest, DeepBodiesShareTheLastDepthListAndReparentingMovesThem)
{
    GameObject* parent = &m_Scene.CreateGameObject("Level0");
    // Each pass hangs a new object under the last one, so the final object has 70 ancestors.
    for (int32_t depth = 1; depth <= 70; ++depth)
        parent = &m_Scene.CreateGameObject("Level", *parent);
    Rigidbody2D& deep = AddBody(*parent);
    // Depth 70 is beyond the last list, so the body is put in list 63 and shares it with
    // everything deeper.
    EXPECT_EQ(DepthListOf(deep), 63);
    // Taking the object out of its parent moves the body to list 0 at once, without waiting for a
    // step.
    parent->GetTransform()->SetParent(nullptr);
    EXPECT_EQ(DepthListOf(deep), 0);
}

TEST_F(Physics2DTest, InterpolationBlendsThePreviousAndCurrentPoses)
{
    struct Case
    {
        double fixedTime;
        double offset;
        float blend;
    };
    // The blend is the offset divided by the step of 0.02, held between 0 and 1: 0.005 gives 0.25,
    // -0.003 gives 0, and 0.03 would be 1.5 but gives 1. At 10000 seconds floats lie about 0.001
    // apart, a twentieth of a step, so the last case passes only if the difference is taken in
    // double precision.
    const Case kCases[] = {
        {0.2, 0.005, 0.25f}, {0.2, -0.003, 0.0f}, {0.2, 0.03, 1.0f}, {10000.0, 0.005, 0.25f}};
    for (const Case& c : kCases)
    {
        // Each case has a scene of its own, so its body starts at the origin with no earlier poses
        // to blend.
        SceneBuilder scene;
        Settings().SetGravity(Vector2f(0.0f, 0.0f));
        GameObject& gameObject = scene.CreateGameObject("Body");
        Rigidbody2D& body = scene.AddComponent<Rigidbody2D>(gameObject, ClassID::Rigidbody2D);
        body.SetInterpolation(kBodyInterpolate);
        body.SetAngularDrag(0.0f);
        // Interpolation only begins once a step has put the body in the list, so this one comes
        // before the movement that is measured.
        Step();
        body.SetVelocity(Vector2f(10.0f, 0.0f));
        body.SetAngularVelocity(90.0f / 0.02f);
        Step();
        SetTimes(c.fixedTime, c.offset);
        Physics2DUpdateHook();
        const Vector3f position = gameObject.GetTransform()->GetPosition();
        // The step moved the body from x 0 to 0.2 and turned it 90 degrees.
        EXPECT_NEAR(position.x, c.blend * 0.2f, 1e-4f) << c.fixedTime << " " << c.offset;
        const Quaternionf expected = QuaternionSlerp(
            Quaternionf::identity, EulerToQuaternion(Vector3f(0.0f, 0.0f, 1.5707964f)), c.blend);
        const Quaternionf rotation = gameObject.GetTransform()->GetRotation();
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::fabs(Dot(rotation, expected)), 1.0f, 1e-5f) << c.fixedTime << " " << c.offset;
    }
}

// The module's own writes reach no handler that would answer them: colliders are deaf during
// the fixed step's write-back and the interpolation, the body's class during the interpolation,
// and the body being written ignores its own write (no teleport, no rebuilt joint).
TEST_F(Physics2DTest, TheStepAndTheInterpolationReachNoBodyOrColliderHandler)
{
    GameObject& gameObject = m_Scene.CreateGameObject("Body");
    Rigidbody2D& body = AddBody(gameObject);
    body.SetInterpolation(kBodyInterpolate);
    m_Scene.AddComponent<BoxCollider2D>(gameObject, ClassID::BoxCollider2D);
    m_Scene.AddComponent<DistanceJoint2D>(gameObject, ClassID::DistanceJoint2D);
    GameObject& child = m_Scene.CreateGameObject("Child", gameObject.GetTransform());
    m_Scene.AddComponent<CircleCollider2D>(child, ClassID::CircleCollider2D);
    // The recorders note which handlers were switched on when a transform change reached them.
    // Both objects have one, because moving the parent also changes the child.
    for (GameObject* recorded : {&gameObject, &child})
        m_Scene.AddComponent<ContactRecorder2D>(*recorded, ContactRecorder2D::kClassID)
            .recordTransformChanges = true;
    // Gets the body into the interpolation list and the joint into use, so that one-time work is
    // done before the counters are read.
    Step();
    body.SetVelocity(Vector2f(3.0f, 0.0f));
    // Both counters run for the whole process, so only the difference from these values means
    // anything.
    const uint32_t joints = Joint2D::GetCreatedJointCount();
    const uint64_t fixtures = GetCollider2DFixturesMade();

    RecordedContacts2D().clear();
    Step();
    // During the write-back the body class still listens, shown as "body 1", since other bodies
    // may have to follow a moved parent. The colliders are switched off, so they do not rebuild
    // shapes for a pose that came from the body.
    EXPECT_EQ((std::vector<std::string>{"OnTransformChanged Body body 1 colliders 0",
                                        "OnTransformChanged Child body 1 colliders 0"}),
              RecordedTexts2D());
    const b2Vec2 stepped = body.GetBody()->GetPosition();

    RecordedContacts2D().clear();
    // The frame lies half a step after the fixed clock, so the pose shown is between the last two
    // and differs from the stepped one.
    SetTimes(0.2, 0.01);
    Physics2DUpdateHook();
    EXPECT_EQ((std::vector<std::string>{"OnTransformChanged Body body 0 colliders 0",
                                        "OnTransformChanged Child body 0 colliders 0"}),
              RecordedTexts2D());
    // The transform shows a pose between the steps; the body stays where the step put it.
    EXPECT_NE(gameObject.GetTransform()->GetPosition().x, stepped.x);
    EXPECT_EQ(body.GetBody()->GetPosition(), stepped);
    // A write mistaken for a move from outside would rebuild the joint or the fixtures and raise
    // one of these counters, even if the poses came out the same.
    EXPECT_EQ(Joint2D::GetCreatedJointCount(), joints);
    EXPECT_EQ(GetCollider2DFixturesMade(), fixtures);
    // The switches are back for everybody else's moves.
    RecordedContacts2D().clear();
    // A move from outside has to reach both kinds of handler again. Had a switch been left off,
    // bodies and colliders would stop following their transforms from here on.
    gameObject.GetTransform()->SetPosition(Vector3f(1.0f, 1.0f, 0.0f));
    EXPECT_EQ((std::vector<std::string>{"OnTransformChanged Body body 1 colliders 1",
                                        "OnTransformChanged Child body 1 colliders 1"}),
              RecordedTexts2D());
    // The record is global, so it is emptied for whichever test comes next.
    RecordedContacts2D().clear();
}

// Debian's Box2D caps a step's move at 2 units and its turn at 90 degrees whatever the
// settings ask; the first tuning a project chose that the world takes says so once.
TEST_F(Physics2DTest, TuningBeyondTheLibraryIsReportedOnceAndTheStepIsCapped)
{
    // The report is made once for each start of the module. Starting it again makes this test
    // independent of tuning that earlier tests have set.
    CleanupPhysics2D();
    InitializePhysics2D();
    {
        LogCapture capture;
        // The defaults' caps are documented: a start with them says nothing.
        Settings().Reset();
        EXPECT_TRUE(capture.Texts().empty());
        // This is the first value chosen beyond the library's limit, so it causes the report. The
        // rotation speed after it is too high as well but must add no second line.
        Settings().SetMaxTranslationSpeed(50.0f);
        Settings().SetMaxRotationSpeed(720.0f);
        EXPECT_EQ(
            (std::vector<std::string>{"Box2D's library here compiles its solver tuning in; these 2D physics "
                                      "settings are held to its values: max translation speed 50 (held to 2 "
                                      "units a step)."}),
            capture.Texts());
    }
    // Back to the defaults, so that the capped step below depends on the library's limits and not
    // on the values just tried.
    Settings().Reset();
    Settings().SetGravity(Vector2f(0.0f, 0.0f));
    GameObject& gameObject = m_Scene.CreateGameObject("Fast");
    Rigidbody2D& body = AddBody(gameObject);
    body.SetAngularDrag(0.0f);
    // 10 units and 200 degrees in one step of 0.02 s.
    body.SetVelocity(Vector2f(500.0f, 0.0f));
    body.SetAngularVelocity(10000.0f);
    Step();
    EXPECT_NEAR(body.GetPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(body.GetRotation(), 90.0f, 1e-3f);
    // The library keeps the capped speeds.
    EXPECT_NEAR(body.GetVelocity().x, 100.0f, 1e-2f);
    // The speeds are the capped moves divided by the step: 2 / 0.02 = 100 units and 90 / 0.02 =
    // 4500 degrees per second.
    EXPECT_NEAR(body.GetAngularVelocity(), 4500.0f, 1e-1f);
}

TEST_F(Physics2DTest, ExtrapolationRunsAheadOfTheBody)
{
    struct Case
    {
        float angularVelocity;
        float turnDegrees;
    };
    // The turn is the speed times the 0.005 s since the last step: 90 degrees per second gives
    // 0.45 degrees. The tiny speed would give 2.5e-9, so its rotation has to equal the body's.
    for (const Case& c : {Case{90.0f, 0.45f}, Case{5e-7f, 0.0f}})
    {
        SceneBuilder scene;
        Settings().SetGravity(Vector2f(0.0f, 0.0f));
        GameObject& gameObject = scene.CreateGameObject("Body");
        // A tilt that the body cannot hold, there to show what the written rotation does with it.
        gameObject.GetTransform()->SetRotation(EulerToQuaternion(Vector3f(0.3f, 0.0f, 0.0f)));
        Rigidbody2D& body = scene.AddComponent<Rigidbody2D>(gameObject, ClassID::Rigidbody2D);
        body.SetInterpolation(kBodyExtrapolate);
        body.SetDrag(0.0f);
        body.SetAngularDrag(0.0f);
        Step();
        body.SetVelocity(Vector2f(2.0f, 0.0f));
        body.SetAngularVelocity(c.angularVelocity);
        Step();
        // Read between the step and the frame hook, so the expected pose is counted from where the
        // solver left the body.
        const float x = body.GetPosition().x;
        const float angle = body.GetRotation();
        SetTimes(0.2, 0.005);
        Physics2DUpdateHook();
        const Transform& transform = *gameObject.GetTransform();
        // 2 units per second for 0.005 s put the transform 0.01 ahead of the body.
        EXPECT_NEAR(transform.GetPosition().x, x + 0.01f, 1e-5f) << c.angularVelocity;
        const Vector3f euler = QuaternionToEuler(transform.GetRotation());
        EXPECT_NEAR(euler.z * 57.29578f, angle + c.turnDegrees, 1e-3f) << c.angularVelocity;
        // The written rotation is the body's own: the tilt about x is gone.
        EXPECT_NEAR(euler.x, 0.0f, 1e-5f) << c.angularVelocity;
    }
}

TEST_F(Physics2DTest, SwitchingInterpolationOnJoinsTheListAtTheNextStep)
{
    GameObject& gameObject = m_Scene.CreateGameObject("Body");
    Rigidbody2D& body = AddBody(gameObject);
    Step();
    // A step rebuilds the lists and clears the mark, which gives the changes below a known start.
    EXPECT_FALSE(Manager().AreListsDirty());
    body.SetInterpolation(kBodyInterpolate);
    EXPECT_TRUE(Manager().AreListsDirty());
    Step();
    EXPECT_FALSE(Manager().GetInterpolationList().IsEmpty());
    // Interpolating and extrapolating bodies share one list, so changing between the two leaves
    // membership as it is and needs no rebuild.
    body.SetInterpolation(kBodyExtrapolate);
    EXPECT_FALSE(Manager().AreListsDirty());
    // Leaving the list does need one, and as with joining it is done at the next step.
    body.SetInterpolation(kBodyInterpolationNone);
    EXPECT_TRUE(Manager().AreListsDirty());
}

TEST_F(Physics2DTest, WritingTheInterpolatedPoseBackDoesNotTeleport)
{
    Settings().SetGravity(Vector2f(0.0f, 0.0f));
    GameObject& gameObject = m_Scene.CreateGameObject("Body");
    Rigidbody2D& body = AddBody(gameObject);
    body.SetInterpolation(kBodyInterpolate);
    Step();
    body.SetVelocity(Vector2f(10.0f, 0.0f));
    Step();
    SetTimes(0.2, 0.005);
    Physics2DUpdateHook();
    const Vector3f shown = gameObject.GetTransform()->GetPosition();
    // What a script does when it reads a position and assigns it again. The transform shows a
    // quarter of the last step, x 0.05, while the body is at 0.2; taking the write as a teleport
    // would pull the body back to 0.05.
    gameObject.GetTransform()->SetPosition(shown);
    EXPECT_NEAR(body.GetPosition().x, 0.2f, 1e-5f);
}

TEST_F(Physics2DTest, GravityWakesOnlyDynamicBodiesThatFeelIt)
{
    struct Case
    {
        Vector2f gravity;
        bool kinematic;
        float gravityScale;
        bool wakes;
    };
    // Waking needs a gravity that is not zero, a dynamic body and a gravity scale that is not
    // zero. The second row has all three, and each other row lacks one.
    const Case kCases[] = {{Vector2f(0.0f, 0.0f), false, 1.0f, false},
                           {Vector2f(0.0f, -20.0f), false, 1.0f, true},
                           {Vector2f(0.0f, -20.0f), false, 0.0f, false},
                           {Vector2f(0.0f, -20.0f), true, 1.0f, false}};
    for (const Case& c : kCases)
    {
        SceneBuilder scene;
        GameObject& gameObject = scene.CreateGameObject("Body");
        Rigidbody2D& body = scene.AddComponent<Rigidbody2D>(gameObject, ClassID::Rigidbody2D);
        body.SetIsKinematic(c.kinematic);
        body.SetGravityScale(c.gravityScale);
        // Put to sleep last, as the setters above could wake the body again.
        body.GetBody()->SetAwake(false);
        Settings().SetGravity(c.gravity);
        // Checked without a step: the settings' setter itself does the waking.
        EXPECT_EQ(body.GetBody()->IsAwake(), c.wakes)
            << c.gravity.y << " " << c.kinematic << " " << c.gravityScale;
    }
}

TEST_F(Physics2DTest, RootMotionMovesAKinematicBodyByTheDeltas)
{
    GameObject& gameObject = m_Scene.CreateGameObject("Body");
    Rigidbody2D& body = AddBody(gameObject);
    body.SetIsKinematic(true);
    AnimatorMoveRecord record;
    // The z part has no meaning for a 2D body, and the position check below compares x and y only.
    record.deltaPosition = Vector3f(0.5f, -0.25f, 3.0f);
    record.rotation = EulerToQuaternion(Vector3f(0.0f, 0.0f, 0.5f));
    body.OnAnimatorMoveBuiltin(record);
    // The flag tells other components that the movement has been used, so that the same deltas are
    // not applied twice.
    EXPECT_EQ(record.handled, 1);
    EXPECT_EQ(body.GetPosition(), Vector2f(0.5f, -0.25f));
    EXPECT_NEAR(body.GetBody()->GetAngle(), 0.5f, 1e-6f);
    // A record another component handled moves nothing.
    body.OnAnimatorMoveBuiltin(record);
    EXPECT_EQ(body.GetPosition(), Vector2f(0.5f, -0.25f));
}

TEST_F(Physics2DTest, WithoutABodyTheGettersAnswerZeroValues)
{
    // An inactive object's component gets no Box2D body, which is the state this test is about.
    GameObject& gameObject = m_Scene.CreateGameObject("Inactive", nullptr, false);
    gameObject.GetTransform()->SetPosition(Vector3f(4.0f, 5.0f, 0.0f));
    Rigidbody2D& body = AddBody(gameObject);
    ASSERT_EQ(body.GetBody(), nullptr);
    // The setters must return quietly without a body. What they were given is not kept, as the
    // zero answers below show.
    body.SetVelocity(Vector2f(1.0f, 1.0f));
    body.SetInertia(3.0f);
    EXPECT_EQ(body.GetVelocity(), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(body.GetAngularVelocity(), 0.0f);
    EXPECT_EQ(body.GetCenterOfMass(), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(body.GetInertia(), 0.0f);
    // The position is the exception: without a body it is taken from the transform.
    EXPECT_EQ(body.GetPosition(), Vector2f(4.0f, 5.0f));
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(Physics2DTest, AnInvalidPoseRecreatesTheJointsOnTheBody)
{
    GameObject& gameObject = m_Scene.CreateGameObject("Body");
    Rigidbody2D& body = AddBody(gameObject);
    auto& joint = m_Scene.AddComponent<DistanceJoint2D>(gameObject, ClassID::DistanceJoint2D);
    ASSERT_NE(joint.GetJoint(), nullptr);
    // Read after the joint was first made, so that the check below counts only what the step adds.
    const uint32_t created = Joint2D::GetCreatedJointCount();
    body.GetBody()->SetLinearVelocity(b2Vec2(std::numeric_limits<float>::quiet_NaN(), 0.0f));
    Step();
    // Exactly one more: the joint is made again after the body is put back, and not several times
    // over.
    EXPECT_EQ(Joint2D::GetCreatedJointCount(), created + 1);
    EXPECT_NE(joint.GetJoint(), nullptr);
    // The joint carried the NaN into the ground body's pose; the step puts the ground back.
    EXPECT_EQ(GetPhysics2DGroundBody()->GetPosition(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(GetPhysics2DGroundBody()->GetAngle(), 0.0f);
}

TEST_F(Physics2DTest, DestroyingTheBodyDropsItsContactsAndJointsFirst)
{
    // Not on a game object, so that deleting it reaches the destructor with the body alive.
    Rigidbody2D& body = *static_cast<Rigidbody2D*>(
        CreateObjectOfClass(ClassID::Rigidbody2D, 0, kMemBaseObject, kCreateObjectDefault));
    // There is no game object to set this component up, so Reset and CreateBody are called by
    // hand.
    body.Reset();
    body.CreateBody();
    ASSERT_NE(body.GetBody(), nullptr);
    // Joints made directly, owned by no component.
    for (int32_t i = 0; i < 2; ++i)
    {
        b2DistanceJointDef def;
        def.Initialize(body.GetBody(), GetPhysics2DGroundBody(), b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 1.0f));
        GetPhysics2DWorld()->CreateJoint(&def);
    }
    // The ground body is in the count too, so the test compares with this number and not with
    // zero.
    const int32_t bodies = GetPhysics2DWorld()->GetBodyCount();
    // The destructor of a component whose body is alive takes the whole way out.
    DeleteObject(&body);
    EXPECT_EQ(GetPhysics2DWorld()->GetBodyCount(), bodies - 1);
    // Zero is right because the fixture's scene is empty and the two joints above are the only
    // ones in the world.
    EXPECT_EQ(GetPhysics2DWorld()->GetJointCount(), 0);
}

// The body's inertia is the shapes' inertia scaled by m_Mass over their mass: a dense
// fixture on a heavy body overflows it, which would reach the solver as an infinite inertia
// and a body that never turns.
TEST_F(Physics2DTest, MassDataRepairsAnInertiaThatIsNotPositive)
{
    GameObject& gameObject = m_Scene.CreateGameObject("Body");
    Rigidbody2D& body = AddBody(gameObject);
    body.SetMass(1000000.0f);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef def;
    def.shape = &box;
    // The box has area 1, so its mass is 1e35 and its inertia about 1.7e34. Multiplied by the
    // body's mass of 1e6 that is 1.7e40, more than a float can hold.
    def.density = 1e35f;
    body.GetBody()->CreateFixture(&def);
    body.ComputeMassData();
    // An inertia that cannot be used is replaced by 1, a finite value with which the body can
    // still turn.
    EXPECT_EQ(body.GetInertia(), 1.0f);
    EXPECT_TRUE(std::isfinite(body.GetBody()->GetInertia()));
}

// The pairs key on the colliders' instance IDs only: colliders without game objects do.
TEST_F(Physics2DTest, IgnoredPairsAreKeptOncePerPairInEitherOrder)
{
    auto create = []
    {
        return reinterpret_cast<Collider2D*>(
            CreateObjectOfClass(ClassID::BoxCollider2D, 0, kMemBaseObject, kCreateObjectDefault));
    };
    Collider2D* a = create();
    Collider2D* b = create();
    Collider2D* c = create();
    Physics2DManager& manager = Manager();
    // The same pair in both orders must end up as one entry; if the order counted, switching it
    // off below would leave the other entry in force.
    manager.IgnoreCollision(a, b, true);
    manager.IgnoreCollision(b, a, true);
    EXPECT_EQ(manager.GetIgnoredPairCount(), 1u);
    EXPECT_TRUE(manager.GetIgnoreCollision(b, a));
    manager.IgnoreCollision(a, b, false);
    EXPECT_EQ(manager.GetIgnoredPairCount(), 0u);
    EXPECT_FALSE(manager.GetIgnoreCollision(a, b));
    // Off for a pair never ignored, a collider with itself, or null: nothing is filed.
    manager.IgnoreCollision(a, c, false);
    manager.IgnoreCollision(a, a, true);
    manager.IgnoreCollision(a, nullptr, true);
    manager.IgnoreCollision(nullptr, a, true);
    EXPECT_EQ(manager.GetIgnoredPairCount(), 0u);
    EXPECT_FALSE(manager.GetIgnoreCollision(a, a));
    // Forgetting a collider drops every pair it is in, and only those.
    manager.IgnoreCollision(a, b, true);
    manager.IgnoreCollision(c, a, true);
    manager.IgnoreCollision(b, c, true);
    // Of the pairs a-b, c-a and b-c only the last does not involve `a`, so one remains.
    manager.RemoveIgnoredPairs(a);
    EXPECT_EQ(manager.GetIgnoredPairCount(), 1u);
    EXPECT_TRUE(manager.GetIgnoreCollision(c, b));
    // Drops the last pair before the colliders are deleted. The manager outlives this test and
    // would otherwise keep IDs of objects that are gone.
    manager.RemoveIgnoredPairs(b);
    for (Collider2D* collider : {a, b, c})
        DeleteObject(reinterpret_cast<Object*>(collider));
}

TEST_F(Physics2DTest, SettingsStoreSeventeenFieldsAndReadThemBack)
{
    TypeTreeNode tree;
    GenerateTypeTree(Settings(), tree, kNoTransferInstructionFlags);
    std::vector<std::string> fields;
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(std::string(child.typeName.c_str()) + " " + child.fieldName.c_str());
    // The order of the fields and their type names are part of the stored format, so moving or
    // renaming one has to fail here.
    EXPECT_EQ(
        (std::vector<std::string>{
            "Vector2f m_Gravity", "PPtr<PhysicsMaterial2D> m_DefaultMaterial", "int m_VelocityIterations",
            "int m_PositionIterations", "float m_VelocityThreshold", "float m_MaxLinearCorrection",
            "float m_MaxAngularCorrection", "float m_MaxTranslationSpeed", "float m_MaxRotationSpeed",
            "float m_BaumgarteScale", "float m_BaumgarteTimeOfImpactScale", "float m_TimeToSleep",
            "float m_LinearSleepTolerance", "float m_AngularSleepTolerance", "bool m_RaycastsHitTriggers",
            "bool m_DeleteStopsCallbacks", "vector m_LayerCollisionMatrix"}),
        fields);
    // Stops the test before front() is called on an empty list, which would be undefined.
    ASSERT_FALSE(tree.children.empty());
    // Tests this one bit of the first field and ignores any others that may be set.
    EXPECT_EQ(tree.children.front().metaFlags & 0x200000, 0x200000);

    // None of these values is the default, so a field that was not read back cannot pass by
    // chance.
    Settings().SetGravity(Vector2f(1.5f, -3.0f));
    Settings().SetVelocityIterations(12);
    Settings().SetPositionIterations(5);
    Settings().SetMaxRotationSpeed(45.0f);
    Settings().m_RaycastsHitTriggers = false;
    Settings().IgnoreLayerCollision(4, 30, true);
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(Settings(), bytes, kNoTransferInstructionFlags);
    // Wipes the values between writing and reading, so that what is checked below can only have
    // come from the bytes.
    Settings().Reset();
    ReadObjectFromMemory(Settings(), bytes, kNoTransferInstructionFlags);
    EXPECT_EQ(Settings().GetGravity(), Vector2f(1.5f, -3.0f));
    EXPECT_EQ(Settings().GetVelocityIterations(), 12);
    EXPECT_EQ(Settings().GetPositionIterations(), 5);
    EXPECT_EQ(Settings().GetMaxRotationSpeed(), 45.0f);
    EXPECT_FALSE(Settings().m_RaycastsHitTriggers);
    // Asked in the reverse order of the call that set it, so both halves of the pair must have
    // been stored.
    EXPECT_TRUE(Settings().GetIgnoreLayerCollision(30, 4));
    EXPECT_EQ(Settings().GetLayerCollisionMask(5), 0xFFFFFFFFu);
    dynamic_array<uint8_t> again;
    WriteObjectToMemory(Settings(), again, kNoTransferInstructionFlags);
    // Writing the loaded settings again has to give the same bytes, which also covers the fields
    // not checked one by one.
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.end()),
              std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// The stored body with out-of-range values in it, as a file of an older or damaged build
// may hold them; the load's repair brings each into range.
TEST_F(Physics2DTest, LoadRepairsOutOfRangeStoredFields)
{
    Rigidbody2D& body = *static_cast<Rigidbody2D*>(
        CreateObjectOfClass(ClassID::Rigidbody2D, 0, kMemBaseObject, kCreateObjectDefault));
    body.Reset();
    // A mass that is easy to find: its four bytes serve as the search pattern that locates the
    // fields in the stored data.
    body.SetMass(2.5f);
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(body, bytes, kNoTransferInstructionFlags);
    // m_Mass, the two drags and the gravity scale (16 bytes), the two flags, then the three
    // modes.
    const float storedMass = 2.5f;
    // Finds the first place where those bytes occur and takes it as the start of the fields
    // described above.
    uint8_t* mass = static_cast<uint8_t*>(memmem(bytes.data(), bytes.size(), &storedMass, sizeof storedMass));
    ASSERT_NE(mass, nullptr);
    // The offsets used below go up to 20, so 21 bytes must be there from the mass onwards.
    ASSERT_LE(mass + 21, bytes.data() + bytes.size());
    const float zero = 0.0f;
    std::memcpy(mass, &zero, sizeof zero);
    // The four floats fill bytes 0 to 15 and the flags 16 and 17, so the modes are at 18, 19 and
    // 20. Each gets a number that its mode does not accept.
    mass[18] = 7;
    mass[19] = 5;
    mass[20] = 3;
    ReadObjectFromMemory(body, bytes, kNoTransferInstructionFlags);
    // Reading alone repairs nothing: the stored 7 arrives unchanged, and it is CheckConsistency
    // that brings the fields into range.
    EXPECT_EQ(body.GetInterpolation(), 7);
    body.CheckConsistency();
    EXPECT_FLOAT_EQ(body.GetMass(), 0.0001f);
    EXPECT_EQ(body.GetInterpolation(), kBodyInterpolationNone);
    EXPECT_EQ(body.GetSleepMode(), kBodyStartAwake);
    EXPECT_EQ(body.GetCollisionDetectionMode(), kBodyDiscrete);

    // Stored values that are not numbers take their defaults before a body is made of them.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Overwrites the four floats in a row, at offsets 0, 4, 8 and 12. memcpy is used because a
    // position within the byte buffer need not be aligned for a float.
    for (int32_t field = 0; field < 4; ++field)
        std::memcpy(mass + 4 * field, &nan, sizeof nan);
    ReadObjectFromMemory(body, bytes, kNoTransferInstructionFlags);
    body.CheckConsistency();
    // A NaN has no nearer bound, so the mass becomes the default 1, whereas the stored 0 above was
    // raised to the minimum of 0.0001.
    EXPECT_FLOAT_EQ(body.GetMass(), 1.0f);
    EXPECT_FLOAT_EQ(body.GetDrag(), 0.0f);
    EXPECT_FLOAT_EQ(body.GetAngularDrag(), 0.05f);
    EXPECT_FLOAT_EQ(body.GetGravityScale(), 1.0f);
    DeleteObject(&body);
}

TEST_F(Physics2DTest, SteadyFixedStepAllocatesNothing)
{
    Settings().SetGravity(Vector2f(0.0f, 0.0f));
    for (int32_t i = 0; i < 8; ++i)
    {
        GameObject& gameObject = m_Scene.CreateGameObject("Body");
        // The boxes are 1 wide and stand 10 apart, all with the same velocity, so they never touch
        // and no contacts are created.
        gameObject.GetTransform()->SetPosition(Vector3f(static_cast<float>(i) * 10.0f, 0.0f, 0.0f));
        Rigidbody2D& body = AddBody(gameObject);
        // A body that fell asleep would drop out of the write-back, and the test would then
        // measure less work than it means to.
        body.SetSleepMode(kBodyNeverSleep);
        // Every second body interpolates, so both kinds take part in the measured steps.
        body.SetInterpolation(i % 2 == 0 ? kBodyInterpolate : kBodyInterpolationNone);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef def;
        def.shape = &box;
        def.density = 1.0f;
        body.GetBody()->CreateFixture(&def);
        body.ComputeMassData();
        body.SetVelocity(Vector2f(1.0f, 0.5f));
    }
    // The first steps may build lists and let buffers grow; only what follows has to do without
    // allocations.
    Step(2);
    const uint64_t labelledBefore = GetLabelledAllocationCount();
    const uint64_t before = GetAllocationCount();
    Step(10);
    Physics2DUpdateHook();
    EXPECT_EQ(GetLabelledAllocationCount(), labelledBefore);
    // The count of all allocations is compared only where the build can provide it; the labelled
    // count above is checked in any case.
    if (AllocationCountingAvailable())
    {
        EXPECT_EQ(GetAllocationCount(), before);
    }
}
} // namespace
