// The 2D physics fixed step (world step and pose write-back) of 500 awake bodies spread
// apart, against a bare b2World::Step of the same bodies, side by side in one run. The fixed
// step's labelled blocks are counted while it runs: it must allocate nothing. Then the same
// for 500 boxes and circles settled in a static box through real colliders and contact
// delivery, against a bare world with a listener that does nothing; and a box collider's
// rebuild against a bare fixture destroy and create. The joints: a chain of 100 boxes linked
// by hinge components stepped against the same chain made directly in the bare world, and a
// hinge's rebuild against a bare revolute joint create and destroy. The scene queries: a point
// overlap over 200 widget boxes against a bare box query with point tests, and a line cast
// meeting 10 and 100 colliders against a bare non-clipping ray cast with a sort (and a clipping
// one, which keeps only the nearest hit, to show what reporting every fixture costs).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Joints/Joints2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr float kFixedStep = 0.02f;
constexpr int kBodyCount = 500;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Body i: a unit box on a 25-wide grid 10 units apart, moving and turning slowly, all alike,
// so that no two ever touch.
b2Vec2 GridPosition(int i)
{
    return b2Vec2(static_cast<float>(i % 25) * 10.0f, static_cast<float>(i / 25) * 10.0f);
}

void SetUpBody(b2Body& body)
{
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef def;
    def.shape = &box;
    def.density = 1.0f;
    body.CreateFixture(&def);
    body.SetLinearVelocity(b2Vec2(1.0f, 0.5f));
    body.SetAngularVelocity(0.3f);
    body.SetLinearDamping(0.0f);
    body.SetAngularDamping(0.0f);
    body.SetSleepingAllowed(false);
}

constexpr const EngineSubsystem* kPhysics2DBenchmarkRows[] = {&kPlayerManagersSubsystem};

void InstallPhysics2DBenchmarkClasses()
{
    InstallEngineModuleStartup(kEngineModulePhysics2D, &RegisterPhysics2DModule);
}

Object& CreateManager(int32_t classID, int32_t index)
{
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    SetManagerPtrInContext(index, object);
    return *object;
}

struct Physics2DRuntime
{
    Physics2DRuntime()
    {
        StartSceneRuntime(kPhysics2DBenchmarkRows, &InstallPhysics2DBenchmarkClasses);
        static_cast<TimeManager&>(CreateManager(ClassID::TimeManager, kTimeManagerIndex))
            .SetFixedTimestep(kFixedStep);
        Physics2DSettings& settings = static_cast<Physics2DSettings&>(
            CreateManager(ClassID::Physics2DSettings, kPhysics2DSettingsIndex));
        settings.SetGravity(Vector2f(0.0f, -9.81f));
        settings.SetVelocityIterations(kVelocityIterations);
        settings.SetPositionIterations(kPositionIterations);
        for (int i = 0; i < kBodyCount; ++i)
        {
            GameObject& gameObject = scene.CreateGameObject("Body");
            const b2Vec2 position = GridPosition(i);
            gameObject.GetTransform()->SetPosition(Vector3f(position.x, position.y, 0.0f));
            Rigidbody2D& body = scene.AddComponent<Rigidbody2D>(gameObject, ClassID::Rigidbody2D);
            body.SetSleepMode(kBodyNeverSleep);
            body.SetDrag(0.0f);
            body.SetAngularDrag(0.0f);
            SetUpBody(*body.GetBody());
            body.ComputeMassData();
        }
        manager = GetPhysics2DManager();
        // The first step files the bodies; later ones are steady.
        manager->FixedUpdate();
    }

    SceneBuilder scene;
    Physics2DManager* manager = nullptr;
};

Physics2DRuntime& GetRuntime()
{
    static Physics2DRuntime runtime;
    return runtime;
}

// The same bodies in a world of their own, stepped by hand.
struct BareWorld
{
    BareWorld()
    {
        b2BodyDef ground;
        world.CreateBody(&ground);
        for (int i = 0; i < kBodyCount; ++i)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = GridPosition(i);
            SetUpBody(*world.CreateBody(&def));
        }
        world.Step(kFixedStep, kVelocityIterations, kPositionIterations);
    }
    void Step() { world.Step(kFixedStep, kVelocityIterations, kPositionIterations); }

    b2World world{b2Vec2(0.0f, -9.81f)};
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_BareWorldStep(benchmark::State& state)
{
    GetRuntime();
    auto bare = std::make_unique<BareWorld>();
    for (auto _ : state)
        bare->Step();
}

void BM_FixedStep(benchmark::State& state)
{
    Physics2DManager& manager = *GetRuntime().manager;
    manager.FixedUpdate();
    const uint64_t before = GetLabelledAllocationCount();
    for (auto _ : state)
        manager.FixedUpdate();
    state.counters["allocations"] = static_cast<double>(GetLabelledAllocationCount() - before);
}

// Both sides in one run, in alternating blocks of equal length, so that the machine's load
// weighs on both alike; prints the ratio.
void BM_FixedStepRatio(benchmark::State& state)
{
    Physics2DManager& manager = *GetRuntime().manager;
    auto bare = std::make_unique<BareWorld>();
    constexpr int kBlock = 50;
    double managerTime = 0.0;
    double bareTime = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            bare->Step();
        bareTime += Seconds(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            manager.FixedUpdate();
        managerTime += Seconds(start);
    }
    const double ratio = bareTime > 0.0 ? managerTime / bareTime : 0.0;
    const double bareNanoseconds = bareTime * 1e9 / (static_cast<double>(state.iterations()) * kBlock);
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "fixed step of %d bodies / bare b2World::Step: %.3f (bare %.0f ns a step)\n",
                 kBodyCount, ratio, bareNanoseconds);
}
// 500 dynamic boxes and circles dropped into a static box 12 wide and settled. Body i: a box
// of side 0.5 when i is even, else a circle of radius 0.25, on a 20-wide grid 0.6 apart.
constexpr int kSettleSteps = 400;
constexpr float kPileX = -1000.0f;

b2Vec2 PilePosition(int i)
{
    return b2Vec2(kPileX - 5.7f + static_cast<float>(i % 20) * 0.6f,
                  1.0f + static_cast<float>(i / 20) * 0.6f);
}

struct WallSpec
{
    b2Vec2 center;
    b2Vec2 size;
};
const WallSpec kWalls[] = {{{kPileX, -0.5f}, {13.0f, 1.0f}},
                           {{kPileX - 6.5f, 10.0f}, {1.0f, 21.0f}},
                           {{kPileX + 6.5f, 10.0f}, {1.0f, 21.0f}}};

struct SettledScene
{
    SettledScene()
    {
        Physics2DRuntime& runtime = GetRuntime();
        // The spread-out bodies of the first benchmarks sit out these ones.
        for (b2Body* body = GetPhysics2DWorld()->GetBodyList(); body != nullptr; body = body->GetNext())
            if (body->GetType() == b2_dynamicBody)
                body->SetEnabled(false);
        for (const WallSpec& wall : kWalls)
        {
            GameObject& gameObject = runtime.scene.CreateGameObject("Wall");
            gameObject.GetTransform()->SetPosition(Vector3f(wall.center.x, wall.center.y, 0.0f));
            runtime.scene.AddComponent<BoxCollider2D>(gameObject, ClassID::BoxCollider2D)
                .SetSize(Vector2f(wall.size.x, wall.size.y));
        }
        for (int i = 0; i < kBodyCount; ++i)
        {
            GameObject& gameObject = runtime.scene.CreateGameObject("Piece");
            const b2Vec2 position = PilePosition(i);
            gameObject.GetTransform()->SetPosition(Vector3f(position.x, position.y, 0.0f));
            runtime.scene.AddComponent<Rigidbody2D>(gameObject, ClassID::Rigidbody2D);
            if (i % 2 == 0)
                runtime.scene.AddComponent<BoxCollider2D>(gameObject, ClassID::BoxCollider2D)
                    .SetSize(Vector2f(0.5f, 0.5f));
            else
                runtime.scene.AddComponent<CircleCollider2D>(gameObject, ClassID::CircleCollider2D)
                    .SetRadius(0.25f);
        }
        for (int i = 0; i < kSettleSteps; ++i)
            runtime.manager->FixedUpdate();
    }
};

void EnsureSettledScene()
{
    static SettledScene scene;
}

struct NoOpListener final : b2ContactListener
{
};

struct BareSettledWorld
{
    BareSettledWorld()
    {
        world.SetContactListener(&listener);
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        for (const WallSpec& wall : kWalls)
        {
            b2PolygonShape box;
            box.SetAsBox(wall.size.x * 0.5f, wall.size.y * 0.5f, wall.center, 0.0f);
            box.m_radius = 0.01f;
            ground->CreateFixture(&box, 0.0f);
        }
        for (int i = 0; i < kBodyCount; ++i)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = PilePosition(i);
            b2Body* body = world.CreateBody(&def);
            b2FixtureDef fixture;
            fixture.density = 1.0f;
            fixture.friction = 0.4f;
            b2PolygonShape box;
            b2CircleShape circle;
            if (i % 2 == 0)
            {
                box.SetAsBox(0.25f, 0.25f);
                box.m_radius = 0.01f;
                fixture.shape = &box;
            }
            else
            {
                circle.m_radius = 0.25f;
                fixture.shape = &circle;
            }
            body->CreateFixture(&fixture);
        }
        for (int i = 0; i < kSettleSteps; ++i)
            Step();
    }
    void Step() { world.Step(kFixedStep, kVelocityIterations, kPositionIterations); }
    int32_t TouchingPairs() const
    {
        int32_t count = 0;
        for (const b2Contact* contact = world.GetContactList(); contact != nullptr;
             contact = contact->GetNext())
            count += contact->IsTouching() ? 1 : 0;
        return count;
    }

    NoOpListener listener;
    b2World world{b2Vec2(0.0f, -9.81f)};
};

void BM_SettledFixedStepRatio(benchmark::State& state)
{
    EnsureSettledScene();
    Physics2DManager& manager = *GetRuntime().manager;
    auto bare = std::make_unique<BareSettledWorld>();
    constexpr int kBlock = 20;
    double managerTime = 0.0;
    double bareTime = 0.0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            bare->Step();
        bareTime += Seconds(start);
        const uint64_t before = GetLabelledAllocationCount();
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            manager.FixedUpdate();
        managerTime += Seconds(start);
        allocations += GetLabelledAllocationCount() - before;
    }
    const double ratio = bareTime > 0.0 ? managerTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["pairs"] = manager.GetListener()->GetLiveContactCount();
    std::fprintf(
        stderr,
        "settled fixed step, %zu live pairs (bare %d touching) / bare step with a no-op listener: %.3f, "
        "%llu allocations\n",
        manager.GetListener()->GetLiveContactCount(), bare->TouchingPairs(), ratio,
        static_cast<unsigned long long>(allocations));
}

void BM_BoxRebuildRatio(benchmark::State& state)
{
    Physics2DRuntime& runtime = GetRuntime();
    GameObject& gameObject = runtime.scene.CreateGameObject("Rebuilt");
    gameObject.GetTransform()->SetPosition(Vector3f(0.0f, -500.0f, 0.0f));
    runtime.scene.AddComponent<Rigidbody2D>(gameObject, ClassID::Rigidbody2D);
    BoxCollider2D& collider = runtime.scene.AddComponent<BoxCollider2D>(gameObject, ClassID::BoxCollider2D);

    b2World world(b2Vec2(0.0f, 0.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2Fixture* fixture = body->CreateFixture(&box, 1.0f);

    constexpr int kBlock = 200;
    double colliderTime = 0.0;
    double bareTime = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
        {
            body->DestroyFixture(fixture);
            box.SetAsBox((i & 1) != 0 ? 0.5f : 0.505f, 0.5f);
            fixture = body->CreateFixture(&box, 1.0f);
        }
        bareTime += Seconds(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            collider.SetSize(Vector2f((i & 1) != 0 ? 1.0f : 1.01f, 1.0f));
        colliderTime += Seconds(start);
    }
    const double ratio = bareTime > 0.0 ? colliderTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "box collider rebuild / bare fixture destroy and create: %.3f\n", ratio);
}

constexpr int kChainLength = 100;
// Link i of the chain: a box hanging to the right of the previous one, far below the grid.
b2Vec2 ChainPosition(int i)
{
    return b2Vec2(static_cast<float>(i) * 1.0f, -2000.0f);
}

// The chain made directly: the first link hinged to a static ground body.
void BuildBareChain(b2World& world, b2Body* ground)
{
    b2Body* previous = ground;
    for (int i = 0; i < kChainLength; ++i)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = ChainPosition(i);
        b2Body* link = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.45f, 0.1f);
        link->CreateFixture(&box, 1.0f);
        b2RevoluteJointDef joint;
        joint.Initialize(previous, link, ChainPosition(i) - b2Vec2(0.5f, 0.0f));
        world.CreateJoint(&joint);
        previous = link;
    }
}

void BM_HingeChainStepRatio(benchmark::State& state)
{
    Physics2DRuntime& runtime = GetRuntime();
    static bool built = false;
    if (!built)
    {
        built = true;
        Rigidbody2D* previous = nullptr;
        for (int i = 0; i < kChainLength; ++i)
        {
            GameObject& gameObject = runtime.scene.CreateGameObject("Link");
            const b2Vec2 position = ChainPosition(i);
            gameObject.GetTransform()->SetPosition(Vector3f(position.x, position.y, 0.0f));
            Rigidbody2D& body = runtime.scene.AddComponent<Rigidbody2D>(gameObject, ClassID::Rigidbody2D);
            runtime.scene.AddComponent<BoxCollider2D>(gameObject, ClassID::BoxCollider2D)
                .SetSize(Vector2f(0.9f, 0.2f));
            auto& hinge = runtime.scene.AddComponent<HingeJoint2D>(gameObject, ClassID::HingeJoint2D);
            hinge.SetAnchor(Vector2f(-0.5f, 0.0f));
            hinge.SetConnectedAnchor(previous != nullptr ? Vector2f(0.5f, 0.0f)
                                                         : Vector2f(position.x - 0.5f, position.y));
            hinge.SetConnectedBody(previous);
            previous = &body;
        }
    }
    static std::unique_ptr<BareWorld> bare;
    if (bare == nullptr)
    {
        bare = std::make_unique<BareWorld>();
        b2BodyDef groundDef;
        BuildBareChain(bare->world, bare->world.CreateBody(&groundDef));
    }
    b2World& world = *GetPhysics2DWorld();
    double moduleTime = 0.0;
    double bareTime = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        bare->Step();
        bareTime += Seconds(start);
        start = std::chrono::steady_clock::now();
        world.Step(kFixedStep, kVelocityIterations, kPositionIterations);
        moduleTime += Seconds(start);
    }
    const double ratio = bareTime > 0.0 ? moduleTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "hinge chain step (%d joints) / the same joints made directly: %.3f\n",
                 world.GetJointCount(), ratio);
}

void BM_HingeRebuildRatio(benchmark::State& state)
{
    Physics2DRuntime& runtime = GetRuntime();
    GameObject& gameObject = runtime.scene.CreateGameObject("Hinged");
    gameObject.GetTransform()->SetPosition(Vector3f(0.0f, -3000.0f, 0.0f));
    runtime.scene.AddComponent<Rigidbody2D>(gameObject, ClassID::Rigidbody2D);
    auto& hinge = runtime.scene.AddComponent<HingeJoint2D>(gameObject, ClassID::HingeJoint2D);

    b2World world(b2Vec2(0.0f, 0.0f));
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    b2RevoluteJointDef jointDef;
    jointDef.Initialize(ground, body, b2Vec2(0.0f, 0.0f));
    b2Joint* joint = world.CreateJoint(&jointDef);

    constexpr int kBlock = 200;
    double hingeTime = 0.0;
    double bareTime = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
        {
            world.DestroyJoint(joint);
            joint = world.CreateJoint(&jointDef);
        }
        bareTime += Seconds(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            hinge.RecreateJoint();
        hingeTime += Seconds(start);
    }
    const double ratio = bareTime > 0.0 ? hingeTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "hinge rebuild / bare revolute destroy and create: %.3f\n", ratio);
}
// Static boxes of the queries, far below the stepped bodies.
constexpr float kQueryRowY = -20000.0f;
constexpr int kWidgetCount = 200;

void EnsureQueryColliders()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    Physics2DRuntime& runtime = GetRuntime();
    // Widgets: a 20 x 10 grid 2 apart of 3 x 3 boxes, so a point lies in up to four.
    for (int i = 0; i < kWidgetCount; ++i)
    {
        GameObject& gameObject = runtime.scene.CreateGameObject("Widget");
        gameObject.GetTransform()->SetPosition(Vector3f(static_cast<float>(i % 20) * 2.0f,
                                                        kQueryRowY + static_cast<float>(i / 20) * 2.0f,
                                                        static_cast<float>(i % 7)));
        runtime.scene.AddComponent<BoxCollider2D>(gameObject, ClassID::BoxCollider2D).SetSize(Vector2f(3, 3));
    }
    // A row of 100 unit boxes 2 apart, further down.
    for (int i = 0; i < 100; ++i)
    {
        GameObject& gameObject = runtime.scene.CreateGameObject("Row");
        gameObject.GetTransform()->SetPosition(
            Vector3f(static_cast<float>(i) * 2.0f, kQueryRowY - 100.0f, 0.0f));
        runtime.scene.AddComponent<BoxCollider2D>(gameObject, ClassID::BoxCollider2D);
    }
}

b2Vec2 WidgetProbe(int i)
{
    return b2Vec2(static_cast<float>(i % 37) + 0.3f, kQueryRowY + static_cast<float>(i % 19) + 0.7f);
}

struct BarePointQuery : b2QueryCallback
{
    bool ReportFixture(b2Fixture* fixture) override
    {
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), point))
            found.push_back(fixture);
        return true;
    }
    b2Vec2 point;
    std::vector<b2Fixture*> found;
};

void BM_OverlapPointRatio(benchmark::State& state)
{
    EnsureQueryColliders();
    Physics2DManager& manager = *GetRuntime().manager;
    b2World& world = *GetPhysics2DWorld();
    BarePointQuery bare;
    bare.found.reserve(16);
    constexpr int kBlock = 500;
    double managerTime = 0.0;
    double bareTime = 0.0;
    int64_t seen = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
        {
            bare.point = WidgetProbe(i);
            bare.found.clear();
            b2AABB box;
            box.lowerBound = box.upperBound = bare.point;
            world.QueryAABB(&bare, box);
            seen += static_cast<int64_t>(bare.found.size());
        }
        bareTime += Seconds(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
        {
            const b2Vec2 p = WidgetProbe(i);
            seen -= manager.OverlapPoint(Vector2f(p.x, p.y), -1, -INFINITY, INFINITY) != nullptr ? 0 : 1;
        }
        managerTime += Seconds(start);
    }
    benchmark::DoNotOptimize(seen);
    const double ratio = bareTime > 0.0 ? managerTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "OverlapPoint over %d widget boxes / bare QueryAABB + TestPoint: %.3f\n",
                 kWidgetCount, ratio);
}

struct BareRayHit
{
    b2Fixture* fixture;
    float fraction;
};

// Clipping: each report shortens the ray to that hit, so only the nearest survives.
struct BareRayQuery : b2RayCastCallback
{
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override
    {
        if (clip)
        {
            nearest = {fixture, fraction};
            return fraction;
        }
        hits.push_back({fixture, fraction});
        return 1.0f;
    }
    bool clip = false;
    BareRayHit nearest{};
    std::vector<BareRayHit> hits;
};

void BM_LinecastRatio(benchmark::State& state)
{
    EnsureQueryColliders();
    const int crossed = static_cast<int>(state.range(0));
    Physics2DManager& manager = *GetRuntime().manager;
    b2World& world = *GetPhysics2DWorld();
    const float y = kQueryRowY - 100.0f;
    const b2Vec2 start(-1.0f, y + 0.1f);
    const b2Vec2 end(static_cast<float>(crossed) * 2.0f - 1.0f, y + 0.1f);
    BareRayQuery bare;
    BareRayQuery clipping;
    clipping.clip = true;
    bare.hits.reserve(128);
    RaycastHit2D hits[128];
    constexpr int kBlock = 50;
    double managerTime = 0.0;
    double bareTime = 0.0;
    double clippingTime = 0.0;
    int64_t seen = 0;
    for (auto _ : state)
    {
        auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
        {
            bare.hits.clear();
            world.RayCast(&bare, start, end);
            std::sort(bare.hits.begin(), bare.hits.end(),
                      [](const BareRayHit& a, const BareRayHit& b) { return a.fraction < b.fraction; });
            seen += static_cast<int64_t>(bare.hits.size());
        }
        bareTime += Seconds(begin);
        begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            world.RayCast(&clipping, start, end);
        clippingTime += Seconds(begin);
        begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
            seen -= manager.Linecast(Vector2f(start.x, start.y), Vector2f(end.x, end.y), -1, -INFINITY,
                                     INFINITY, hits, 128);
        managerTime += Seconds(begin);
    }
    benchmark::DoNotOptimize(seen);
    benchmark::DoNotOptimize(clipping.nearest);
    const double ratio = bareTime > 0.0 ? managerTime / bareTime : 0.0;
    const double clippingRatio = clippingTime > 0.0 ? managerTime / clippingTime : 0.0;
    state.counters["ratio"] = ratio;
    state.counters["ratio_to_clipping"] = clippingRatio;
    std::fprintf(stderr,
                 "Linecast over %d hits / bare non-clipping RayCast + sort: %.3f; / clipping RayCast: %.3f "
                 "(drift %lld)\n",
                 crossed, ratio, clippingRatio, static_cast<long long>(seen));
}
} // namespace

BENCHMARK(BM_BareWorldStep);
BENCHMARK(BM_FixedStep);
BENCHMARK(BM_FixedStepRatio)->Iterations(200);
BENCHMARK(BM_SettledFixedStepRatio)->Iterations(50);
BENCHMARK(BM_BoxRebuildRatio)->Iterations(200);
BENCHMARK(BM_HingeChainStepRatio)->Iterations(200);
BENCHMARK(BM_HingeRebuildRatio)->Iterations(200);
BENCHMARK(BM_OverlapPointRatio)->Iterations(200);
BENCHMARK(BM_LinecastRatio)->Arg(10)->Arg(100)->Iterations(200);
