// Feeds lists of floats to 2D bodies, colliders, joints and queries. Each input builds a small
// scene (a static floor, a body with a box and a circle on a child, an edge, a polygon and a
// hinge to a second body), then reads operations from its bytes: an operation byte picks a
// setter or a query, and each of its values is 4 raw bytes as a float, or, when the byte
// before them says so, one of the values that break solvers (NaN, the infinities, 1e30,
// 3.4e38, denormals). The world steps after every few operations. Whatever the values, Box2D
// must never end the process: every value is refused, clamped or kept off it.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Joints/Joints2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr const EngineSubsystem* kPhysics2DFuzzRows[] = {&kPlayerManagersSubsystem};

// Drops log output. Refused values can log on nearly every operation, which would flood the run
// and slow it down.
int Quiet(int, const char*, va_list)
{
    return 0;
}

void InstallPhysics2DFuzzClasses()
{
    InstallEngineModuleStartup(kEngineModulePhysics2D, &RegisterPhysics2DModule);
}

// Reset gives the object its defaults before it is published in the context, so no reader finds a
// manager that is not set up.
void CreateManager(int32_t classID, int32_t index)
{
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    SetManagerPtrInContext(index, object);
}

// Start-up work shared by all inputs. The runtime comes first, since the managers are created by
// class ID and their classes must be registered by then. The log is silenced last, so messages
// from start-up still appear.
struct Setup
{
    Setup()
    {
        StartSceneRuntime(kPhysics2DFuzzRows, &InstallPhysics2DFuzzClasses);
        CreateManager(ClassID::TimeManager, kTimeManagerIndex);
        CreateManager(ClassID::Physics2DSettings, kPhysics2DSettingsIndex);
        SetLogPrintHook(&Quiet);
    }
};

// Reads values from a buffer it does not own, so the buffer must outlive the reader. Reading past
// the end is allowed and gives zero bytes, which lets an operation finish even when the input
// stops in the middle of it.
class FloatReader
{
public:
    FloatReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool Done() const { return m_Position >= m_Size; }
    uint8_t Byte() { return m_Position < m_Size ? m_Data[m_Position++] : 0; }
    // The first byte picks the form, so a value costs 1, 2 or 5 bytes. Once the input has run out
    // that byte is 0, which selects the first special value: an exhausted reader yields NaN, not
    // 0.
    float Float()
    {
        static const float kSpecial[] = {std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity(),
                                         1e30f,
                                         -1e30f,
                                         3.4e38f,
                                         1e-40f,
                                         1e18f,
                                         0.0f,
                                         -1.0f};
        const uint8_t pick = Byte();
        // A quarter of all first bytes lead to the table. The remainder keeps the index inside its
        // ten entries: 0x0B is 11, so entry 1, positive infinity.
        if (pick < 0x40)
            return kSpecial[pick % (sizeof(kSpecial) / sizeof(kSpecial[0]))];
        // Gives ordinary small values from -16 to 15.875 in steps of 1/8, so the scene also gets
        // moves that leave it working. A second byte of 0xF8 is -8 as a signed number and becomes
        // -1.
        if (pick < 0x80)
            return static_cast<float>(static_cast<int8_t>(Byte())) / 8.0f;
        // A braced list is evaluated from left to right, so the bytes keep their input order.
        // Copying them with memcpy allows any bit pattern, including further NaNs and denormals.
        uint8_t bytes[4] = {Byte(), Byte(), Byte(), Byte()};
        float value = 0.0f;
        std::memcpy(&value, bytes, sizeof(value));
        return value;
    }
    Vector2f Vector() { return Vector2f(Float(), Float()); }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

// The world for one input. The pointers are borrowed from the scene and serve as targets for
// Apply; they are valid as long as this object lives.
struct FuzzScene
{
    SceneBuilder scene;
    GameObject* bodyObject = nullptr;
    Rigidbody2D* body = nullptr;
    GameObject* childObject = nullptr;
    BoxCollider2D* box = nullptr;
    CircleCollider2D* circle = nullptr;
    EdgeCollider2D* edge = nullptr;
    PolygonCollider2D* polygon = nullptr;
    HingeJoint2D* hinge = nullptr;
    SliderJoint2D* slider = nullptr;
    WheelJoint2D* wheel = nullptr;
    SpringJoint2D* spring = nullptr;

    FuzzScene()
    {
        GameObject& floor = scene.CreateGameObject("Floor");
        floor.GetTransform()->SetPosition(Vector3f(0.0f, -2.0f, 0.0f));
        scene.AddComponent<BoxCollider2D>(floor, ClassID::BoxCollider2D).SetSize(Vector2f(20.0f, 1.0f));
        // The floor has no body, so its box and edge stay static whatever is done to them.
        edge = &scene.AddComponent<EdgeCollider2D>(floor, ClassID::EdgeCollider2D);
        bodyObject = &scene.CreateGameObject("Body");
        body = &scene.AddComponent<Rigidbody2D>(*bodyObject, ClassID::Rigidbody2D);
        box = &scene.AddComponent<BoxCollider2D>(*bodyObject, ClassID::BoxCollider2D);
        // The child hangs below the body, so changing its scale, position or rotation also
        // reshapes or moves the circle and polygon on it.
        childObject = &scene.CreateGameObject("Child", bodyObject->GetTransform());
        circle = &scene.AddComponent<CircleCollider2D>(*childObject, ClassID::CircleCollider2D);
        polygon = &scene.AddComponent<PolygonCollider2D>(*childObject, ClassID::PolygonCollider2D);
        GameObject& otherObject = scene.CreateGameObject("Other");
        otherObject.GetTransform()->SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
        Rigidbody2D& other = scene.AddComponent<Rigidbody2D>(otherObject, ClassID::Rigidbody2D);
        scene.AddComponent<CircleCollider2D>(otherObject, ClassID::CircleCollider2D);
        hinge = &scene.AddComponent<HingeJoint2D>(*bodyObject, ClassID::HingeJoint2D);
        hinge->SetConnectedBody(&other);
        // The slider is the one joint left without a connected body, so that path is stepped too.
        // The hinge, wheel and spring all tie to one of the two bodies.
        slider = &scene.AddComponent<SliderJoint2D>(otherObject, ClassID::SliderJoint2D);
        wheel = &scene.AddComponent<WheelJoint2D>(*childObject, ClassID::WheelJoint2D);
        wheel->SetConnectedBody(&other);
        spring = &scene.AddComponent<SpringJoint2D>(otherObject, ClassID::SpringJoint2D);
        spring->SetConnectedBody(body);
    }
};

// Runs one query and ignores what it finds: the point is only that it returns. The hit array holds
// four entries, and the casts are told so through their last argument.
void Query(FloatReader& in)
{
    Physics2DManager& manager = *GetPhysics2DManager();
    RaycastHit2D hits[4];
    Collider2DList colliders(kMemTempAlloc);
    // Remainders 0 to 5 have their own case and 6 falls to the default, so every byte value
    // selects a query.
    switch (in.Byte() % 7)
    {
    case 0:
    {
        // Reading into named values first fixes the order: the origin always takes its bytes
        // before the direction. The order in which call arguments are evaluated is not fixed by
        // the language.
        const Vector2f origin = in.Vector();
        const Vector2f direction = in.Vector();
        manager.Raycast(origin, direction, in.Float(), -1, in.Float(), in.Float(), hits, 4);
        break;
    }
    case 1:
    {
        const Vector2f start = in.Vector();
        // This query and the next four pass the whole range from minus to plus infinity as limits.
        // Only the raycast and the point query draw those two limits from the input.
        manager.Linecast(start, in.Vector(), -1, -INFINITY, INFINITY, hits, 4);
        break;
    }
    case 2:
    {
        const Vector2f origin = in.Vector();
        const float radius = in.Float();
        const Vector2f direction = in.Vector();
        manager.CircleCast(origin, radius, direction, in.Float(), -1, -INFINITY, INFINITY, hits, 4);
        break;
    }
    case 3:
    {
        const Vector2f origin = in.Vector();
        const Vector2f size = in.Vector();
        const float angle = in.Float();
        const Vector2f direction = in.Vector();
        manager.BoxCast(origin, size, angle, direction, in.Float(), -1, -INFINITY, INFINITY, hits, 4);
        break;
    }
    case 4:
    {
        const Vector2f center = in.Vector();
        manager.OverlapCircleAll(center, in.Float(), -1, -INFINITY, INFINITY, colliders);
        break;
    }
    case 5:
    {
        const Vector2f a = in.Vector();
        manager.OverlapAreaAll(a, in.Vector(), -1, -INFINITY, INFINITY, colliders);
        break;
    }
    default:
        manager.OverlapPointAll(in.Vector(), -1, in.Float(), in.Float(), colliders);
        break;
    }
}

// Changes one thing in the scene. The byte is reduced modulo 30, so 0 to 28 have a case and 29
// sets gravity; a byte of 51 gives 21 and sets the edge points. Values go in as read, because
// refusing or clamping them is the job of the setters under test.
void Apply(FuzzScene& s, FloatReader& in)
{
    const uint8_t op = in.Byte();
    switch (op % 30)
    {
    case 0:
        s.body->SetMass(in.Float());
        break;
    case 1:
        s.body->SetInertia(in.Float());
        break;
    case 2:
        s.body->SetCenterOfMass(in.Vector());
        break;
    case 3:
        s.body->SetVelocity(in.Vector());
        break;
    case 4:
        s.body->SetAngularVelocity(in.Float());
        break;
    case 5:
        s.body->SetPosition(in.Vector());
        break;
    case 6:
        s.body->SetRotation(in.Float());
        break;
    case 7:
        s.body->MovePosition(in.Vector());
        break;
    case 8:
        s.body->MoveRotation(in.Float());
        break;
    case 9:
        s.body->SetGravityScale(in.Float());
        break;
    case 10:
        s.body->SetDrag(in.Float());
        break;
    case 11:
        s.body->SetFixedAngle((in.Byte() & 1) != 0);
        break;
    case 12:
        s.body->SetIsKinematic((in.Byte() & 1) != 0);
        break;
    case 13:
    {
        const Vector2f v = in.Vector();
        s.bodyObject->GetTransform()->SetPosition(Vector3f(v.x, v.y, in.Float()));
        break;
    }
    case 14:
    {
        const Vector2f v = in.Vector();
        // The scale may be zero, negative, huge or NaN, so the child's colliders have to cope with
        // shapes that collapse or turn inside out.
        s.childObject->GetTransform()->SetLocalScale(Vector3f(v.x, v.y, in.Float()));
        break;
    }
    case 15:
    {
        const Vector2f v = in.Vector();
        s.childObject->GetTransform()->SetLocalPosition(Vector3f(v.x, v.y, 0.0f));
        break;
    }
    case 16:
        s.childObject->GetTransform()->SetRotation(
            EulerToQuaternion(Vector3f(in.Float(), in.Float(), in.Float())));
        break;
    case 17:
        s.box->SetSize(in.Vector());
        break;
    case 18:
        s.box->SetCenter(in.Vector());
        break;
    case 19:
        s.circle->SetRadius(in.Float());
        break;
    case 20:
        s.circle->SetCenter(in.Vector());
        break;
    case 21:
    case 22:
    {
        Vector2f points[6];
        // The count runs from 0 to 6 and so fits the array. Counts below three also reach the
        // polygon, though they enclose no area.
        const int32_t count = in.Byte() % 7;
        for (int32_t i = 0; i < count; ++i)
            points[i] = in.Vector();
        if (op % 30 == 21)
            s.edge->SetPoints(points, count);
        else
            s.polygon->SetPath(0, points, static_cast<uint32_t>(count));
        break;
    }
    case 23:
        s.hinge->SetAnchor(in.Vector());
        break;
    case 24:
        s.hinge->SetConnectedAnchor(in.Vector());
        break;
    case 25:
    {
        // The two limits are read independently, so the lower may lie above the upper and either
        // may be NaN. The translation limits below are fed in the same way.
        JointAngleLimits2D limits;
        limits.m_LowerAngle = in.Float();
        limits.m_UpperAngle = in.Float();
        s.hinge->SetLimits(limits);
        break;
    }
    case 26:
    {
        JointMotor2D motor;
        motor.m_MotorSpeed = in.Float();
        motor.m_MaximumMotorForce = in.Float();
        // One motor goes to both joints, so a single operation tests the same pair of values on
        // two kinds of joint.
        s.wheel->SetMotor(motor);
        s.slider->SetMotor(motor);
        break;
    }
    case 27:
    {
        JointTranslationLimits2D limits;
        limits.m_LowerTranslation = in.Float();
        limits.m_UpperTranslation = in.Float();
        s.slider->SetLimits(limits);
        s.slider->SetAngle(in.Float());
        break;
    }
    case 28:
    {
        // Five values are used here: three for the wheel's suspension and two for the spring.
        JointSuspension2D suspension;
        suspension.m_DampingRatio = in.Float();
        suspension.m_Frequency = in.Float();
        suspension.m_Angle = in.Float();
        s.wheel->SetSuspension(suspension);
        s.spring->SetFrequency(in.Float());
        s.spring->SetDistance(in.Float());
        break;
    }
    default:
        // The settings outlive the scene, so this change would carry over to the next input if the
        // entry point did not reset them.
        GetPhysics2DSettings()->SetGravity(in.Vector());
        break;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A function-local static is built on the first call only, so the runtime starts once and
    // serves every later input.
    static Setup setup;
    // Undoes any gravity left by the previous input. Without this a result would depend on the
    // inputs before it and could not be repeated from its own bytes.
    GetPhysics2DSettings()->Reset();
    GetPhysics2DSettings()->ApplyGravity();
    FloatReader in(data, size);
    {
        // The inner block ends the scene before the function returns, so tearing down bodies and
        // joints that hold odd values is exercised as well.
        FuzzScene scene;
        // The cap of 64 bounds the time spent on a long input; a short one ends when its bytes do.
        for (int32_t operation = 0; operation < 64 && !in.Done(); ++operation)
        {
            // One byte value in four leads to a query: 4 has both low bits clear and queries,
            // while 5 changes the scene. Apply and Query then read a byte of their own to choose
            // the operation.
            if ((in.Byte() & 3) == 0)
                Query(in);
            else
                Apply(scene, in);
            // Steps after operations 3, 7, 11 and so on, at most 16 times, so several changes can
            // pile up before the solver sees them.
            if (operation % 4 == 3)
            {
                Physics2DFixedUpdateHook();
                Physics2DUpdateHook();
            }
        }
        // Up to three operations may not have been stepped yet, and an empty input has had no step
        // at all. This last step covers both.
        Physics2DFixedUpdateHook();
        // If the bytes have run out, the choice is 0 and the floats are NaN, so this becomes a
        // raycast made wholly of NaN values.
        Query(in);
    }
    return 0;
}
