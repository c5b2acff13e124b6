// Values Box2D cannot take: each body, collider and joint value set alone to a value outside
// Box2D's working range is refused, clamped or kept off the solver, and stepping, querying and
// tearing the scene down afterwards ends nothing (Box2D's asserts end the process).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Joints/Joints2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// One scene per case: a body with a box on a static floor, a second body to connect to, and
// the component the case changes.
struct RangeScene
{
    // The pointers below own nothing: they aim at objects made through this builder and must not
    // be used once it is gone.
    SceneBuilder scene;
    GameObject* bodyObject = nullptr;
    Rigidbody2D* body = nullptr;
    Rigidbody2D* other = nullptr;
    // Stays null when the class ID is 0, so a case of that kind may use the body, the settings or
    // the transform but not Subject().
    Component* subject = nullptr;

    // Builds the parts every case shares first, then the subject if there is one. Class ID 0
    // stands for "no component of its own" and is used by the body and world cases.
    explicit RangeScene(int32_t subjectClassID)
    {
        GameObject& floor = scene.CreateGameObject("Floor");
        // The floor's box is 1 high and centred at y -2, so its top lies at y -1.5, below the body
        // at the origin.
        floor.GetTransform()->SetPosition(Vector3f(0.0f, -2.0f, 0.0f));
        scene.AddComponent<BoxCollider2D>(floor, ClassID::BoxCollider2D).SetSize(Vector2f(20.0f, 1.0f));
        bodyObject = &scene.CreateGameObject("Body");
        body = &scene.AddComponent<Rigidbody2D>(*bodyObject, ClassID::Rigidbody2D);
        scene.AddComponent<BoxCollider2D>(*bodyObject, ClassID::BoxCollider2D);
        GameObject& otherObject = scene.CreateGameObject("Other");
        otherObject.GetTransform()->SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
        other = &scene.AddComponent<Rigidbody2D>(otherObject, ClassID::Rigidbody2D);
        scene.AddComponent<CircleCollider2D>(otherObject, ClassID::CircleCollider2D);
        if (subjectClassID == 0)
            return;
        // The subject sits on a child at (0.5, 0.5) rather than on the body's own object, so a
        // collider is placed on the body through an offset, which the scale and offset cases then
        // change.
        GameObject& holder = scene.CreateGameObject("Subject", bodyObject->GetTransform());
        holder.GetTransform()->SetLocalPosition(Vector3f(0.5f, 0.5f, 0.0f));
        subject = &scene.AddComponent(holder, subjectClassID);
        // The cast gives null for a collider, so only joints are connected. This happens before
        // the case changes its value, so the value lands on a joint that already names its second
        // body.
        if (auto* joint = dynamic_cast<Joint2D*>(subject))
            joint->SetConnectedBody(other);
    }
    // The cast is unchecked: T has to be the class the case's ID names. A HingeJoint2D ID paired
    // with Subject<SliderJoint2D>() would compile and then be undefined behaviour.
    template <class T> T& Subject() { return *static_cast<T*>(subject); }
};

// One row of the table. The test calls `set` once on a scene that has already been stepped, steps
// again, and only then calls `read`, so `read` sees what the value became after the solver used
// it.
struct RangeCase
{
    const char* name;
    // Chooses what RangeScene adds as its subject; it must agree with the type that `set` and
    // `read` ask of Subject().
    int32_t subjectClassID;
    // Changes a single value and leaves its neighbours at ordinary finite numbers, so that a
    // failure points at the value in the case's name.
    std::function<void(RangeScene&, float)> set;
    // What the value became, read back; it must be finite whatever was asked.
    std::function<float(RangeScene&)> read;
};

// Puts the value in x and holds y at 0.5, so X(NaN) is (NaN, 0.5) and only one coordinate is out
// of range. The other one is not zero, which keeps sizes from collapsing for a second reason.
Vector2f X(float v)
{
    return Vector2f(v, 0.5f);
}
// The mirror of X: Y(-1) is (0.5, -1). Separate cases for the two axes catch a check that looks at
// one coordinate only.
Vector2f Y(float v)
{
    return Vector2f(0.5f, v);
}

// Fills both motor fields, so the caller can vary one and pass a plain 10 for the other. The
// second argument serves for the wheel's torque too, as that is read from the same field.
JointMotor2D Motor(float speed, float force)
{
    JointMotor2D motor;
    motor.m_MotorSpeed = speed;
    motor.m_MaximumMotorForce = force;
    return motor;
}

// Builds the whole table. A new row needs a setter, a getter and the matching class ID, and the
// count checked in the test has to grow with it.
std::vector<RangeCase> MakeCases()
{
    using S = RangeScene;
    // Folds the pose into one float: a NaN or an infinity in any of the three parts makes the sum
    // non-finite, and opposite infinities add up to NaN. Rows use it where the effect on the body
    // matters more than the stored value, such as a collider's centre.
    auto bodyPos = [](S& s)
    { return s.body->GetPosition().x + s.body->GetPosition().y + s.body->GetRotation(); };
    std::vector<RangeCase> cases = {
        // Rigidbody2D.
        {"mass", 0, [](S& s, float v) { s.body->SetMass(v); }, [](S& s) { return s.body->GetMass(); }},
        {"drag", 0, [](S& s, float v) { s.body->SetDrag(v); }, [](S& s) { return s.body->GetDrag(); }},
        {"angular drag", 0, [](S& s, float v) { s.body->SetAngularDrag(v); },
         [](S& s) { return s.body->GetAngularDrag(); }},
        {"gravity scale", 0, [](S& s, float v) { s.body->SetGravityScale(v); },
         [](S& s) { return s.body->GetGravityScale(); }},
        {"position x", 0, [](S& s, float v) { s.body->SetPosition(X(v)); }, bodyPos},
        {"position y", 0, [](S& s, float v) { s.body->SetPosition(Y(v)); }, bodyPos},
        {"rotation", 0, [](S& s, float v) { s.body->SetRotation(v); }, bodyPos},
        {"velocity x", 0, [](S& s, float v) { s.body->SetVelocity(X(v)); },
         [](S& s) { return s.body->GetVelocity().x; }},
        {"velocity y", 0, [](S& s, float v) { s.body->SetVelocity(Y(v)); },
         [](S& s) { return s.body->GetVelocity().y; }},
        {"angular velocity", 0, [](S& s, float v) { s.body->SetAngularVelocity(v); },
         [](S& s) { return s.body->GetAngularVelocity(); }},
        {"centre of mass x", 0, [](S& s, float v) { s.body->SetCenterOfMass(X(v)); },
         [](S& s) { return s.body->GetCenterOfMass().x; }},
        {"centre of mass y", 0, [](S& s, float v) { s.body->SetCenterOfMass(Y(v)); },
         [](S& s) { return s.body->GetCenterOfMass().y; }},
        {"inertia", 0, [](S& s, float v) { s.body->SetInertia(v); },
         [](S& s) { return s.body->GetInertia(); }},
        {"move position x", 0, [](S& s, float v) { s.body->MovePosition(X(v)); }, bodyPos},
        {"move position y", 0, [](S& s, float v) { s.body->MovePosition(Y(v)); }, bodyPos},
        {"move rotation", 0, [](S& s, float v) { s.body->MoveRotation(v); }, bodyPos},
        {"transform position x", 0,
         [](S& s, float v) { s.bodyObject->GetTransform()->SetPosition(Vector3f(v, 0.0f, 0.0f)); }, bodyPos},
        {"transform position y", 0,
         [](S& s, float v) { s.bodyObject->GetTransform()->SetPosition(Vector3f(0.0f, v, 0.0f)); }, bodyPos},
        {"transform angle", 0,
         [](S& s, float v)
         { s.bodyObject->GetTransform()->SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, v))); },
         bodyPos},
        {"transform scale x", 0,
         [](S& s, float v) { s.bodyObject->GetTransform()->SetLocalScale(Vector3f(v, 1.0f, 1.0f)); },
         bodyPos},
        {"transform scale y", 0,
         [](S& s, float v) { s.bodyObject->GetTransform()->SetLocalScale(Vector3f(1.0f, v, 1.0f)); },
         bodyPos},
        // Colliders, each on a child of the body (an offset from it).
        {"box size x", ClassID::BoxCollider2D,
         [](S& s, float v) { s.Subject<BoxCollider2D>().SetSize(X(v)); },
         [](S& s) { return s.Subject<BoxCollider2D>().GetSize().x; }},
        {"box size y", ClassID::BoxCollider2D,
         [](S& s, float v) { s.Subject<BoxCollider2D>().SetSize(Y(v)); },
         [](S& s) { return s.Subject<BoxCollider2D>().GetSize().y; }},
        {"box centre x", ClassID::BoxCollider2D,
         [](S& s, float v) { s.Subject<BoxCollider2D>().SetCenter(X(v)); }, bodyPos},
        {"box centre y", ClassID::BoxCollider2D,
         [](S& s, float v) { s.Subject<BoxCollider2D>().SetCenter(Y(v)); }, bodyPos},
        {"circle radius", ClassID::CircleCollider2D,
         [](S& s, float v) { s.Subject<CircleCollider2D>().SetRadius(v); },
         [](S& s) { return s.Subject<CircleCollider2D>().GetRadius(); }},
        {"circle centre x", ClassID::CircleCollider2D,
         [](S& s, float v) { s.Subject<CircleCollider2D>().SetCenter(X(v)); }, bodyPos},
        {"circle centre y", ClassID::CircleCollider2D,
         [](S& s, float v) { s.Subject<CircleCollider2D>().SetCenter(Y(v)); }, bodyPos},
        {"edge point x", ClassID::EdgeCollider2D,
         [](S& s, float v)
         {
             // With the first point fixed at the origin and y at 0.5, the value 0 still gives an
             // edge 0.5 long, so this case is about extreme coordinates and not about coinciding
             // points.
             const Vector2f points[] = {Vector2f(0.0f, 0.0f), X(v)};
             s.Subject<EdgeCollider2D>().SetPoints(points, 2);
         },
         bodyPos},
        {"edge point y", ClassID::EdgeCollider2D,
         [](S& s, float v)
         {
             // The end point is (0.5, v), so 0 gives a flat edge of length 0.5 and -1 one that
             // runs downwards.
             const Vector2f points[] = {Vector2f(0.0f, 0.0f), Y(v)};
             s.Subject<EdgeCollider2D>().SetPoints(points, 2);
         },
         bodyPos},
        {"polygon point x", ClassID::PolygonCollider2D,
         [](S& s, float v)
         {
             // The base is 1 long and the third point 0.5 above it, so the exact area is 0.25 for
             // every finite value. At 1e30 that makes an endless sliver, and only NaN and the
             // infinities are not points at all.
             const Vector2f points[] = {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), X(v)};
             s.Subject<PolygonCollider2D>().SetPath(0, points, 3);
         },
         bodyPos},
        {"polygon point y", ClassID::PolygonCollider2D,
         [](S& s, float v)
         {
             // Here the value decides the shape: 0 puts the three points on one line with no area,
             // and -1 puts the third below the base, which turns the order of the points from
             // counter-clockwise to clockwise.
             const Vector2f points[] = {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), Y(v)};
             s.Subject<PolygonCollider2D>().SetPath(0, points, 3);
         },
         bodyPos},
        {"collider scale x", ClassID::BoxCollider2D,
         [](S& s, float v)
         { s.subject->GetGameObject().GetTransform()->SetLocalScale(Vector3f(v, 1.0f, 1.0f)); },
         bodyPos},
        {"collider offset x", ClassID::CircleCollider2D,
         [](S& s, float v)
         { s.subject->GetGameObject().GetTransform()->SetLocalPosition(Vector3f(v, 0.0f, 0.0f)); },
         bodyPos},
        // Joints.
        {"anchor x", ClassID::HingeJoint2D, [](S& s, float v) { s.Subject<HingeJoint2D>().SetAnchor(X(v)); },
         [](S& s) { return s.Subject<HingeJoint2D>().GetAnchor().x; }},
        {"anchor y", ClassID::HingeJoint2D, [](S& s, float v) { s.Subject<HingeJoint2D>().SetAnchor(Y(v)); },
         [](S& s) { return s.Subject<HingeJoint2D>().GetAnchor().y; }},
        {"connected anchor x", ClassID::HingeJoint2D,
         [](S& s, float v) { s.Subject<HingeJoint2D>().SetConnectedAnchor(X(v)); },
         [](S& s) { return s.Subject<HingeJoint2D>().GetConnectedAnchor().x; }},
        {"connected anchor y", ClassID::HingeJoint2D,
         [](S& s, float v) { s.Subject<HingeJoint2D>().SetConnectedAnchor(Y(v)); },
         [](S& s) { return s.Subject<HingeJoint2D>().GetConnectedAnchor().y; }},
        {"distance", ClassID::DistanceJoint2D,
         [](S& s, float v) { s.Subject<DistanceJoint2D>().SetDistance(v); },
         [](S& s) { return s.Subject<DistanceJoint2D>().GetDistance(); }},
        {"spring distance", ClassID::SpringJoint2D,
         [](S& s, float v) { s.Subject<SpringJoint2D>().SetDistance(v); },
         [](S& s) { return s.Subject<SpringJoint2D>().GetDistance(); }},
        {"spring damping ratio", ClassID::SpringJoint2D,
         [](S& s, float v) { s.Subject<SpringJoint2D>().SetDampingRatio(v); },
         [](S& s) { return s.Subject<SpringJoint2D>().GetDampingRatio(); }},
        {"spring frequency", ClassID::SpringJoint2D,
         [](S& s, float v) { s.Subject<SpringJoint2D>().SetFrequency(v); },
         [](S& s) { return s.Subject<SpringJoint2D>().GetFrequency(); }},
        {"hinge motor speed", ClassID::HingeJoint2D,
         [](S& s, float v) { s.Subject<HingeJoint2D>().SetMotor(Motor(v, 10.0f)); },
         [](S& s) { return s.Subject<HingeJoint2D>().GetMotor().m_MotorSpeed; }},
        {"hinge motor force", ClassID::HingeJoint2D,
         [](S& s, float v) { s.Subject<HingeJoint2D>().SetMotor(Motor(10.0f, v)); },
         [](S& s) { return s.Subject<HingeJoint2D>().GetMotor().m_MaximumMotorForce; }},
        {"hinge lower angle", ClassID::HingeJoint2D,
         [](S& s, float v)
         {
             // The setter takes both limits at once. The upper one keeps its default, so a large
             // value can also ask for a lower limit above the upper one.
             JointAngleLimits2D limits;
             limits.m_LowerAngle = v;
             s.Subject<HingeJoint2D>().SetLimits(limits);
         },
         [](S& s) { return s.Subject<HingeJoint2D>().GetLimits().m_LowerAngle; }},
        {"hinge upper angle", ClassID::HingeJoint2D,
         [](S& s, float v)
         {
             // The opposite case: the lower limit keeps its default, and a very negative value can
             // ask for an upper limit beneath it.
             JointAngleLimits2D limits;
             limits.m_UpperAngle = v;
             s.Subject<HingeJoint2D>().SetLimits(limits);
         },
         [](S& s) { return s.Subject<HingeJoint2D>().GetLimits().m_UpperAngle; }},
        {"slider angle", ClassID::SliderJoint2D,
         [](S& s, float v) { s.Subject<SliderJoint2D>().SetAngle(v); },
         [](S& s) { return s.Subject<SliderJoint2D>().GetAngle(); }},
        {"slider motor speed", ClassID::SliderJoint2D,
         [](S& s, float v) { s.Subject<SliderJoint2D>().SetMotor(Motor(v, 10.0f)); },
         [](S& s) { return s.Subject<SliderJoint2D>().GetMotor().m_MotorSpeed; }},
        {"slider motor force", ClassID::SliderJoint2D,
         [](S& s, float v) { s.Subject<SliderJoint2D>().SetMotor(Motor(10.0f, v)); },
         [](S& s) { return s.Subject<SliderJoint2D>().GetMotor().m_MaximumMotorForce; }},
        {"slider lower translation", ClassID::SliderJoint2D,
         [](S& s, float v)
         {
             // Slider limits are distances along the axis, not angles, so no wrapping by full
             // turns could bring a large value back into range.
             JointTranslationLimits2D limits;
             limits.m_LowerTranslation = v;
             s.Subject<SliderJoint2D>().SetLimits(limits);
         },
         [](S& s) { return s.Subject<SliderJoint2D>().GetLimits().m_LowerTranslation; }},
        {"slider upper translation", ClassID::SliderJoint2D,
         [](S& s, float v)
         {
             // Only the upper field is read back, because that is the one the case wrote; the
             // world check after it covers what the pair did to the bodies.
             JointTranslationLimits2D limits;
             limits.m_UpperTranslation = v;
             s.Subject<SliderJoint2D>().SetLimits(limits);
         },
         [](S& s) { return s.Subject<SliderJoint2D>().GetLimits().m_UpperTranslation; }},
        {"wheel damping ratio", ClassID::WheelJoint2D,
         [](S& s, float v)
         {
             // The suspension is handed over whole. Each of the three cases starts from a default
             // one and changes one field, so the other two are known to be in range.
             JointSuspension2D suspension;
             suspension.m_DampingRatio = v;
             s.Subject<WheelJoint2D>().SetSuspension(suspension);
         },
         [](S& s) { return s.Subject<WheelJoint2D>().GetSuspension().m_DampingRatio; }},
        {"wheel frequency", ClassID::WheelJoint2D,
         [](S& s, float v)
         {
             // Of the values tried here, 0 is a frequency without any oscillation and 1e-40 one
             // whose reciprocal no float can hold.
             JointSuspension2D suspension;
             suspension.m_Frequency = v;
             s.Subject<WheelJoint2D>().SetSuspension(suspension);
         },
         [](S& s) { return s.Subject<WheelJoint2D>().GetSuspension().m_Frequency; }},
        {"wheel angle", ClassID::WheelJoint2D,
         [](S& s, float v)
         {
             JointSuspension2D suspension;
             suspension.m_Angle = v;
             s.Subject<WheelJoint2D>().SetSuspension(suspension);
         },
         [](S& s) { return s.Subject<WheelJoint2D>().GetSuspension().m_Angle; }},
        {"wheel motor speed", ClassID::WheelJoint2D,
         [](S& s, float v) { s.Subject<WheelJoint2D>().SetMotor(Motor(v, 10.0f)); },
         [](S& s) { return s.Subject<WheelJoint2D>().GetMotor().m_MotorSpeed; }},
        {"wheel motor torque", ClassID::WheelJoint2D,
         [](S& s, float v) { s.Subject<WheelJoint2D>().SetMotor(Motor(10.0f, v)); },
         [](S& s) { return s.Subject<WheelJoint2D>().GetMotor().m_MaximumMotorForce; }},
        // The world.
        {"gravity x", 0, [](S&, float v) { GetPhysics2DSettings()->SetGravity(Vector2f(v, -9.81f)); },
         [](S&) { return GetPhysics2DSettings()->GetGravity().x; }},
        {"gravity y", 0, [](S&, float v) { GetPhysics2DSettings()->SetGravity(Vector2f(0.0f, v)); },
         [](S&) { return GetPhysics2DSettings()->GetGravity().y; }},
    };
    return cases;
}

// Walks Box2D's own list, which also holds the ground body and bodies that no component owns. A
// bad value can travel through a joint or contact, so looking at the changed body alone would miss
// it. Poses are checked, velocities are not, and the world must exist.
bool WorldIsFinite()
{
    for (b2Body* body = GetPhysics2DWorld()->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        if (!std::isfinite(body->GetPosition().x) || !std::isfinite(body->GetPosition().y) ||
            !std::isfinite(body->GetAngle()))
            return false;
    }
    return true;
}

// Uses no fixture, so it relies on the global environment in Physics2DTests.cpp having created the
// settings and the world. Much of what it proves is that it reaches its end, since a Box2D assert
// would stop the process halfway.
TEST(Physics2DRangeTest, NoBodyColliderOrJointValueEndsTheProcess)
{
    // Each number breaks arithmetic in its own way. 1e30 is finite but its square, 1e60, exceeds
    // the float maximum of about 3.4e38; 3.4e38 overflows as soon as it is doubled; 1e-40 is
    // subnormal, greater than zero, yet 1 divided by it is infinite.
    const float kValues[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             0.0f,
                             -1.0f,
                             1e30f,
                             3.4e38f,
                             1e-40f};
    // Built once and reused for every value: the lambdas capture nothing, so no state passes from
    // one scene to the next.
    const std::vector<RangeCase> cases = MakeCases();
    // 56 body, collider and joint values and the world's gravity.
    EXPECT_EQ(cases.size(), 58u);
    // 58 cases by 8 values make 464 scenes, each built, stepped and torn down on its own.
    for (const RangeCase& c : cases)
    {
        for (float value : kValues)
        {
            // std::to_string prints six decimals, so 1e-40 appears as 0.000000, the same text as
            // plain zero.
            SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(value));
            // The settings outlive the scene, and the gravity cases change them, so every value
            // starts by restoring them. The world keeps a gravity of its own, which is why
            // ApplyGravity follows Reset.
            GetPhysics2DSettings()->Reset();
            GetPhysics2DSettings()->ApplyGravity();
            LogCapture quiet;
            {
                // The inner block ends the scene's life while the log capture is still there, so
                // teardown with the changed value is part of every case and its messages are
                // captured too.
                RangeScene scene(c.subjectClassID);
                // These steps run with good values, so the change meets bodies and joints the
                // solver has already worked on, not freshly made ones.
                for (int32_t i = 0; i < 3; ++i)
                    Physics2DFixedUpdateHook();
                c.set(scene, value);
                // The first step takes the value in; the next two run on whatever it left behind,
                // where a bad pose would spread or trip an assert.
                for (int32_t i = 0; i < 3; ++i)
                    Physics2DFixedUpdateHook();
                Physics2DUpdateHook();
                EXPECT_TRUE(std::isfinite(c.read(scene)));
                EXPECT_TRUE(WorldIsFinite());
                // The queries read the world as the value left it.
                RaycastHit2D hits[4];
                // The ray runs from x -5 to the right through the origin, where the body began.
                // Mask -1 has every layer bit set and the depth range is open, so neither filters
                // anything out. The result is ignored: the call only has to come back.
                GetPhysics2DManager()->Raycast(Vector2f(-5.0f, 0.0f), Vector2f(1.0f, 0.0f), 100.0f, -1,
                                               -INFINITY, INFINITY, hits, 4);
                // Radius 5 about the origin takes in the starting places of the body and of the
                // second one at x 2.
                GetPhysics2DManager()->OverlapCircle(Vector2f(0.0f, 0.0f), 5.0f, -1, -INFINITY, INFINITY);
            }
        }
    }
    // The last cases leave an odd gravity behind, and the next test in this file has no fixture to
    // reset it.
    GetPhysics2DSettings()->Reset();
    GetPhysics2DSettings()->ApplyGravity();
}
} // namespace

namespace
{
// Box2D's own mass sum about the body origin leaves no inertia for a small shape this far
// away and ends the process; the module keeps it about the centre.
TEST(Physics2DRangeTest, ASmallShapeFarFromItsBodyKeepsAPositiveInertia)
{
    SceneBuilder scene;
    GameObject& bodyObject = scene.CreateGameObject("Body");
    // The body has to be on the parent before the child's collider is added, so that the collider
    // finds it and joins its shapes.
    Rigidbody2D& body = scene.AddComponent<Rigidbody2D>(bodyObject, ClassID::Rigidbody2D);
    GameObject& far = scene.CreateGameObject("Far", bodyObject.GetTransform());
    // About the body's origin, mass 1 at this distance gives 1 x 10000 x 10000 = 1e8. Floats near
    // 1e8 lie 8 apart, so the 1/6 that a unit square has about its own centre would be rounded
    // away.
    far.GetTransform()->SetLocalPosition(Vector3f(10000.0f, 0.0f, 0.0f));
    BoxCollider2D& box = scene.AddComponent<BoxCollider2D>(far, ClassID::BoxCollider2D);
    // Stops the test if no shape was made, since the mass checks below would then describe an
    // empty body.
    ASSERT_EQ(box.GetShapeCount(), 1);
    EXPECT_FLOAT_EQ(body.GetMass(), 1.0f);
    // Floats near 10000 lie about 0.001 apart, so the tolerance allows some ten roundings.
    EXPECT_NEAR(body.GetCenterOfMass().x, 10000.0f, 1e-2f);
    EXPECT_GT(body.GetBody()->GetInertia(), 0.0f);
    // A single step is enough to bring the mass data into the solver. Gravity acts along y, so a
    // bad inverse mass or inertia would show in that coordinate.
    Physics2DFixedUpdateHook();
    EXPECT_TRUE(std::isfinite(body.GetBody()->GetPosition().y));
}
} // namespace
