// One capsule walking across a field of 1,000 boxes on a floor: the engine's controller
// move against Bullet's own kinematic character controller stepping the same capsule through
// the same scene with the same walk and fall, side by side in one run (alternating blocks),
// printing the ratio.

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Benchmarks/PhysicsBenchmarkRuntime.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"

namespace
{
// 40 x 25 boxes of 0.5 x 0.15 x 0.5 (low enough to step over), 1.5 apart.
constexpr int kColumns = 40;
// Gives 40 x 25 = 1,000 boxes. The printed result line spells out "1,000 boxes" as plain text, so
// it has to be edited along with either count.
constexpr int kRows = 25;
constexpr float kSpacing = 1.5f;
constexpr float kBoxHalf = 0.25f;
constexpr float kBoxHalfHeight = 0.075f;
constexpr float kRadius = 0.3f;
constexpr float kCylinder = 1.4f;
constexpr float kStepOffset = 0.3f;
// Seconds per move, used by the Bullet side alone: the engine's Move takes a displacement and no
// time.
constexpr float kStep = 0.02f;
// Along a row of boxes, turning back at the field's ends.
constexpr float kWalk = 0.1f;
constexpr float kFall = 0.05f;
// 40 * 1.5 = 60, one spacing past the last column's centre at 39 * 1.5 = 58.5, so a capsule has
// left the last box before it turns.
constexpr float kFieldEnd = kColumns * kSpacing;

// The function-local static is built on the first call and lives until the program exits.
PhysicsBenchmarkRuntime& GetRuntime()
{
    static PhysicsBenchmarkRuntime runtime;
    return runtime;
}

// The centre's height equals the box's half height, so each box rests on the floor's top at y = 0.
// Column 39, row 24 gives (58.5, 0.075, 36). Both fields place their boxes through this, which
// keeps the two scenes identical.
Vector3f BoxCentre(int column, int row)
{
    return Vector3f(kSpacing * static_cast<float>(column), kBoxHalfHeight,
                    kSpacing * static_cast<float>(row));
}

struct EngineField
{
    EngineField()
    {
        // Called for its side effect: the runtime has to be up before the first game object is
        // created.
        GetRuntime();
        GameObject& floor = scene.CreateGameObject("Floor");
        // A slab 1 high centred at y = -0.5 has its top at y = 0. With the 10 extra units of size
        // it spans x from -5 to 65, so the capsule still has floor under it at both turning
        // points, -1 and 60.
        floor.GetTransform()->SetPosition(Vector3f(kFieldEnd * 0.5f, -0.5f, kRows * kSpacing * 0.5f));
        scene.AddComponent<BoxCollider>(floor, ClassID::BoxCollider)
            .SetSize(Vector3f(kFieldEnd + 10.0f, 1.0f, kRows * kSpacing + 10.0f));
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
            {
                GameObject& box = scene.CreateGameObject("Box");
                box.GetTransform()->SetPosition(BoxCentre(column, row));
                scene.AddComponent<BoxCollider>(box, ClassID::BoxCollider)
                    .SetSize(Vector3f(2.0f * kBoxHalf, 2.0f * kBoxHalfHeight, 2.0f * kBoxHalf));
            }
        GameObject& player = scene.CreateGameObject("Player");
        // Starts short of the first box, whose near face is at x = -0.25, and on the centre line
        // of row 12 (z = 18), so the walk meets every box of that row head on.
        player.GetTransform()->SetPosition(Vector3f(-1.0f, 0.1f, kSpacing * 12.0f));
        controller = &scene.AddComponent<CharacterController>(player, ClassID::CharacterController);
        controller->SetRadius(kRadius);
        // This height includes the two round caps: 1.4 + 2 * 0.3 = 2.0. Bullet's capsule below
        // takes the 1.4 alone.
        controller->SetHeight(kCylinder + 2.0f * kRadius);
        controller->SetStepOffset(kStepOffset);
        // Half of the 2.0 height, which puts the capsule's lowest point at the transform's
        // position. That is why the position can be read as the feet.
        controller->SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
    }
    // Direction changes only once an end has been passed and is kept in between. At 0.1 a move,
    // the 61 units from -1 to 60 take about 610 moves.
    void Step()
    {
        const float x = controller->GetGameObject().GetTransform()->GetPosition().x;
        if (x > kFieldEnd)
            direction = -1.0f;
        else if (x < -1.0f)
            direction = 1.0f;
        benchmark::DoNotOptimize(controller->Move(Vector3f(kWalk * direction, -kFall, 0.0f)));
    }

    SceneBuilder scene;
    CharacterController* controller = nullptr;
    float direction = 1.0f;
};

struct BareField
{
    BareField()
    {
        // Has to be set before any object is added. The callback is what tells the ghost about its
        // overlaps; without it the controller's sweeps would find no floor and no boxes.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        // Bullet takes half extents: 35 x 0.5 x 23.75 here is the engine floor's 70 x 1 x 47.5.
        floorShape = std::make_unique<btBoxShape>(
            btVector3(kFieldEnd * 0.5f + 5.0f, 0.5f, kRows * kSpacing * 0.5f + 5.0f));
        AddStatic(*floorShape, btVector3(kFieldEnd * 0.5f, -0.5f, kRows * kSpacing * 0.5f));
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
            {
                const Vector3f c = BoxCentre(column, row);
                AddStatic(boxShape, btVector3(c.x, c.y, c.z));
            }
        btTransform start;
        start.setIdentity();
        // Bullet's capsule is centred on its origin, so this is the centre's height: 0.3 + 0.7 +
        // 0.02 = 1.02, leaving the bottom 0.02 above the floor.
        start.setOrigin(btVector3(-1.0f, kRadius + 0.5f * kCylinder + 0.02f, kSpacing * 12.0f));
        ghost.setWorldTransform(start);
        ghost.setCollisionShape(&capsule);
        ghost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
        // Added after its transform and shape are set, because the world computes the broadphase
        // bounds from both at this moment.
        world.addCollisionObject(&ghost, btBroadphaseProxy::CharacterFilter,
                                 btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
        character = std::make_unique<btKinematicCharacterController>(&ghost, &capsule, kStepOffset,
                                                                     btVector3(0.0f, 1.0f, 0.0f));
        character->setGravity(btVector3(0.0f, -29.4f, 0.0f));
        character->setMaxSlope(btRadians(45.0f));
    }
    // Members are destroyed in reverse order, so the statics and the ghost go before the world.
    // Taking them out first keeps the world's destructor from reaching freed objects.
    ~BareField()
    {
        world.removeCollisionObject(&ghost);
        for (auto& object : statics)
            world.removeCollisionObject(object.get());
    }
    // The shape is borrowed, and one box shape serves all 1,000 boxes, so it has to outlive the
    // objects. Each object is allocated on its own because the world keeps its address, which must
    // survive the vector's growth.
    void AddStatic(btCollisionShape& shape, const btVector3& centre)
    {
        statics.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& object = *statics.back();
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(centre);
        object.setWorldTransform(pose);
        object.setCollisionShape(&shape);
        // Masking out other statics stops the floor from forming a pair with each box resting on
        // it; the character's group stays in the mask.
        world.addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    void Step()
    {
        const float x = ghost.getWorldTransform().getOrigin().x();
        if (x > kFieldEnd)
            direction = -1.0f;
        else if (x < -1.0f)
            direction = 1.0f;
        // Bullet reads this as the displacement of one step, not a velocity, so 0.1 matches the
        // walk given to the engine's Move. The fall is not part of it: that comes from the gravity
        // and kStep.
        character->setWalkDirection(btVector3(kWalk * direction, 0.0f, 0.0f));
        // preStep (its penetration recovery) then playerStep: the controller's whole move.
        character->updateAction(&world, kStep);
    }

    // Declaration order matters from here to the world: the dispatcher takes the configuration's
    // address, and the world takes those of all three.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::unique_ptr<btBoxShape> floorShape;
    btBoxShape boxShape{btVector3(kBoxHalf, kBoxHalfHeight, kBoxHalf)};
    btCapsuleShape capsule{kRadius, kCylinder};
    btPairCachingGhostObject ghost;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::unique_ptr<btKinematicCharacterController> character;
    float direction = 1.0f;
};

void BM_ControllerMoveRatio(benchmark::State& state)
{
    EngineField engine;
    BareField bare;
    // Each world's broadphase settles before the timing.
    for (int i = 0; i < 20; ++i)
    {
        // Both sides take the same number of moves, 20 * 0.1 = 2 units of walk, so timing starts
        // with the capsules at about the same place among the boxes.
        engine.Step();
        bare.Step();
    }
    double bareMove = 0.0;
    const double ratio = AlternatingBlockRatio(
        state, 200, [&] { bare.Step(); }, [] {}, [&] { engine.Step(); }, bareMove);
    // Both capsules walked: where each one stands now.
    const Vector3f enginePosition = engine.controller->GetGameObject().GetTransform()->GetPosition();
    // The heights differ by design: feet on the floor read about 0, while a centre reads about
    // 1.0, half the capsule's height.
    const btVector3 barePosition = bare.ghost.getWorldTransform().getOrigin();
    std::fprintf(stderr, "engine capsule's feet at (%.2f, %.2f), bare capsule's centre at (%.2f, %.2f)\n",
                 enginePosition.x, enginePosition.y, barePosition.x(), barePosition.y());
    std::fprintf(
        stderr,
        "controller move over 1,000 boxes: engine Move / bare playerStep: %.3f (bare %.1f us a move; "
        "goal 1.5)\n",
        ratio, bareMove * 1e6);
}
} // namespace

BENCHMARK(BM_ControllerMoveRatio)->Iterations(20);
