// One tick of a four-wheeled car standing on a floor: the engine's four wheels (each senses
// the ground, then each pushes, as the scene does before an internal step) against Bullet's
// own raycast vehicle updating its four wheels over the same floor, side by side in one run
// (alternating blocks), printing the ratio. Both bodies get their velocities back after every
// tick, so both cars stay where they stand.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <memory>

#include "Benchmarks/PhysicsBenchmarkRuntime.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Bullet/Internal/BulletActor.h"
#include "Runtime/Physics/Bullet/Internal/BulletScene.h"
#include "Runtime/Physics/Bullet/Internal/BulletWheel.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"

namespace
{
constexpr float kStep = 0.02f;
constexpr float kMass = 1000.0f;
constexpr float kRadius = 0.4f;
constexpr float kTravel = 0.3f;
constexpr float kSpring = 35000.0f;
constexpr float kDamper = 4500.0f;
// Where the chassis centre rests with a quarter of its weight on each spring.
constexpr float kRestHeight = kRadius + kTravel - kMass * 9.81f / 4.0f / kSpring;
const btVector3 kWheelAt[4] = {btVector3(-0.9f, 0.0f, 1.5f), btVector3(0.9f, 0.0f, 1.5f),
                               btVector3(-0.9f, 0.0f, -1.5f), btVector3(0.9f, 0.0f, -1.5f)};

PhysicsBenchmarkRuntime& GetRuntime()
{
    static PhysicsBenchmarkRuntime runtime;
    return runtime;
}

struct EngineCar
{
    EngineCar()
    {
        GetRuntime();
        GameObject& floor = scene.CreateGameObject("Floor");
        floor.GetTransform()->SetPosition(Vector3f(0.0f, -0.5f, 0.0f));
        scene.AddComponent<BoxCollider>(floor, ClassID::BoxCollider).SetSize(Vector3f(100.0f, 1.0f, 100.0f));
        GameObject& car = scene.CreateGameObject("Car");
        car.GetTransform()->SetPosition(Vector3f(0.0f, kRestHeight, 0.0f));
        scene.AddComponent<BoxCollider>(car, ClassID::BoxCollider).SetSize(Vector3f(2.0f, 0.5f, 4.0f));
        body = &scene.AddComponent<Rigidbody>(car, ClassID::Rigidbody);
        body->SetMass(kMass);
        for (int i = 0; i < 4; ++i)
        {
            GameObject& object = scene.CreateGameObject("Wheel", car.GetTransform());
            object.GetTransform()->SetLocalPosition(
                Vector3f(kWheelAt[i].x(), kWheelAt[i].y(), kWheelAt[i].z()));
            auto& wheel = scene.AddComponent<WheelCollider>(object, ClassID::WheelCollider);
            wheel.SetRadius(kRadius);
            wheel.SetSuspensionDistance(kTravel);
            wheel.SetSuspensionSpring(JointSpring{kSpring, kDamper, 0.0f});
            wheel.SetMotorTorque(100.0f);
            wheels[i] = static_cast<PhysKit::BulletWheel*>(wheel.GetShape()->getWheel());
        }
        actor = static_cast<PhysKit::BulletActor*>(body->GetActor());
    }
    void Tick()
    {
        btCollisionWorld& world = actor->GetScene().GetWorld();
        for (PhysKit::BulletWheel* wheel : wheels)
            wheel->Sense(world, kStep);
        for (PhysKit::BulletWheel* wheel : wheels)
            wheel->Push();
        actor->GetBody().setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        actor->GetBody().setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }

    SceneBuilder scene;
    Rigidbody* body = nullptr;
    PhysKit::BulletActor* actor = nullptr;
    PhysKit::BulletWheel* wheels[4] = {};
};

struct BareCar
{
    BareCar()
    {
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(0.0f, -0.5f, 0.0f));
        // The vehicle's raycaster meets rigid bodies only: the floor is a static one.
        floor.setWorldTransform(pose);
        world.addRigidBody(&floor);
        btVector3 inertia;
        chassisShape.calculateLocalInertia(kMass, inertia);
        pose.setOrigin(btVector3(0.0f, kRestHeight, 0.0f));
        motion.setWorldTransform(pose);
        chassis = std::make_unique<btRigidBody>(kMass, &motion, &chassisShape, inertia);
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = kSpring / kMass;
        tuning.m_suspensionDamping = kDamper / kMass;
        tuning.m_suspensionCompression = kDamper / kMass;
        tuning.m_maxSuspensionTravelCm = kTravel * 100.0f;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        for (const btVector3& at : kWheelAt)
            vehicle->addWheel(at, btVector3(0.0f, -1.0f, 0.0f), btVector3(-1.0f, 0.0f, 0.0f), kTravel,
                              kRadius, tuning, at.z() > 0.0f);
        for (int i = 0; i < 4; ++i)
            vehicle->applyEngineForce(250.0f, i);
    }
    ~BareCar()
    {
        world.removeRigidBody(chassis.get());
        world.removeRigidBody(&floor);
    }
    void Tick()
    {
        vehicle->updateVehicle(kStep);
        chassis->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        chassis->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape floorShape{btVector3(50.0f, 0.5f, 50.0f)};
    btRigidBody floor{0.0f, nullptr, &floorShape};
    btBoxShape chassisShape{btVector3(1.0f, 0.25f, 2.0f)};
    btDefaultMotionState motion;
    std::unique_ptr<btRigidBody> chassis;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

void BM_VehicleTickRatio(benchmark::State& state)
{
    EngineCar engine;
    BareCar bare;
    bare.world.updateAabbs();
    for (int i = 0; i < 20; ++i)
    {
        engine.Tick();
        bare.Tick();
    }
    double bareTick = 0.0;
    const double ratio = AlternatingBlockRatio(
        state, 500, [&] { bare.Tick(); }, [] {}, [&] { engine.Tick(); }, bareTick);
    int bareGrounded = 0;
    int engineGrounded = 0;
    PhysKit::WheelContactData contact;
    for (int i = 0; i < 4; ++i)
    {
        bareGrounded += bare.vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
        engineGrounded += engine.wheels[i]->getContact(contact) != nullptr ? 1 : 0;
    }
    std::fprintf(stderr, "wheels on the ground: engine %d, bare %d of 4\n", engineGrounded, bareGrounded);
    std::fprintf(
        stderr,
        "4-wheel vehicle tick: engine wheels / bare updateVehicle: %.3f (bare %.2f us a tick; goal 1.5)\n",
        ratio, bareTick * 1e6);
}
} // namespace

BENCHMARK(BM_VehicleTickRatio)->Iterations(20);
