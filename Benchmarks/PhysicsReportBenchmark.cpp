// The cost of contact reporting. A pile of 500 boxes falling onto the ground for 250 fixed
// steps: the engine's fixed step without listeners against a bare Bullet stepSimulation of
// the same world (each box the one child of a compound, as the kit builds bodies; plain
// boxes shown beside), side by side; then with a listener that asks for continued-touch reports
// on every box, once without handlers (recording, diffing and the dispatch's look-ups) and
// once with empty handlers (the message delivery itself). And a kinematic panel of 200
// trigger children with 50 of them moved a frame against the same moves of 50 static
// trigger colliders.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Benchmarks/PhysicsBenchmarkRuntime.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
constexpr float kFixedStep = 0.02f;
constexpr int kPileBoxes = 500;
constexpr int kPileSteps = 250;

// Classes this program does not build otherwise: a listener that only asks for the reports,
// and one that also handles them.
constexpr int32_t kQuietListenerClassID = ClassID::AudioSource;
constexpr int32_t kHearingListenerClassID = ClassID::AudioListener;

template <int32_t ID> class Listener final : public Component
{
public:
    Listener(MemoryLabel label) : Component(label) {}
    int32_t GetClassID() const override { return ID; }
    // Continued touch as well as start and end.
    uint32_t QueryMessageInterest() override { return 3; }
};

uint64_t g_Heard = 0;

void Hear(Object*, int32_t, MessageData&)
{
    ++g_Heard;
}

template <int32_t ID> Object* CreateListener(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateWithLabel(sizeof(Listener<ID>), label, 16, __FILE__, __LINE__);
    return new (block) Listener<ID>(label);
}

template <int32_t ID> void InstallListener(void (*init)())
{
    ClassImplementation implementation;
    implementation.factory = &CreateListener<ID>;
    implementation.size = static_cast<int32_t>(sizeof(Listener<ID>));
    implementation.init = init;
    InstallClassImplementation(ID, implementation);
}

void InstallListeners()
{
    InstallListener<kQuietListenerClassID>(nullptr);
    InstallListener<kHearingListenerClassID>(
        []
        {
            for (const MessageIdentifier* message :
                 {&kOnCollisionEnter, &kOnCollisionStay, &kOnCollisionExit})
                RegisterMessageCallback(kHearingListenerClassID, *message, &Hear, kMessageParameterCollision);
        });
}

PhysicsBenchmarkRuntime& GetRuntime()
{
    static constexpr EngineSubsystem kListenersRow = {.name = "Listeners", .install = &InstallListeners};
    static PhysicsBenchmarkRuntime runtime(&kListenersRow);
    return runtime;
}

// Ten layers of 50 boxes, a little apart and a little shifted, over a ground box.
Vector3f PilePosition(int i)
{
    const int layer = i / 50;
    const int cell = i % 50;
    const float shift = (layer % 2) * 0.3f;
    return Vector3f(1.1f * static_cast<float>(cell % 10) + shift, 0.6f + 1.1f * static_cast<float>(layer),
                    1.1f * static_cast<float>(cell / 10) + shift);
}

// Plain boxes, or each box the one child of a compound, as the kit builds every body.
struct BarePile
{
    explicit BarePile(bool compounds)
    {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        auto* groundBody = new btRigidBody(0.0f, nullptr, &ground);
        groundBody->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(5.0f, -0.5f, 5.0f)));
        world.addRigidBody(groundBody);
        bodies.push_back(groundBody);
        btVector3 inertia;
        box.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < kPileBoxes; ++i)
        {
            const Vector3f p = PilePosition(i);
            btCollisionShape* shape = &box;
            if (compounds)
            {
                auto& compound = wrappers.emplace_back(std::make_unique<btCompoundShape>());
                compound->addChildShape(btTransform::getIdentity(), &box);
                shape = compound.get();
            }
            auto* body = new btRigidBody(1.0f, nullptr, shape, inertia);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addRigidBody(body);
            bodies.push_back(body);
        }
    }
    ~BarePile()
    {
        for (btRigidBody* body : bodies)
        {
            world.removeRigidBody(body);
            delete body;
        }
    }

    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape ground{btVector3(20.0f, 0.5f, 20.0f)};
    std::vector<std::unique_ptr<btCompoundShape>> wrappers;
    std::vector<btRigidBody*> bodies;
};

struct EnginePile
{
    explicit EnginePile(int32_t listenerClassID)
    {
        GameObject& ground = scene.CreateGameObject("Ground");
        ground.GetTransform()->SetPosition(Vector3f(5.0f, -0.5f, 5.0f));
        scene.AddComponent<BoxCollider>(ground, ClassID::BoxCollider).SetSize(Vector3f(40.0f, 1.0f, 40.0f));
        for (int i = 0; i < kPileBoxes; ++i)
        {
            GameObject& crate = scene.CreateGameObject("Crate");
            crate.GetTransform()->SetPosition(PilePosition(i));
            scene.AddComponent<BoxCollider>(crate, ClassID::BoxCollider);
            scene.AddComponent<Rigidbody>(crate, ClassID::Rigidbody);
            if (listenerClassID != 0)
            {
                scene.AddComponent(crate, listenerClassID);
                crate.UpdateMessageInterest();
            }
        }
    }

    SceneBuilder scene;
};

// A fresh engine pile and a fresh bare pile stepped side by side, step by step, so that
// the machine's load weighs on both alike; the engine's time over the bare one.
double EngineOverBare(int32_t listenerClassID, double& bareSeconds, bool compounds = true)
{
    PhysicsManager& manager = *GetRuntime().manager;
    EnginePile pile(listenerClassID);
    BarePile bare(compounds);
    double engine = 0.0, plain = 0.0;
    for (int i = 0; i < kPileSteps; ++i)
    {
        auto start = std::chrono::steady_clock::now();
        bare.world.stepSimulation(kFixedStep, 0, kFixedStep);
        plain += SecondsSince(start);
        start = std::chrono::steady_clock::now();
        manager.FixedUpdate();
        engine += SecondsSince(start);
    }
    bareSeconds += plain;
    return engine / plain;
}

// Each iteration builds the worlds anew for each engine side; the ratios
// against the bare world give the fixed step's cost and, divided, the reports' and the
// delivery's. Prints them.
void BM_PileReportRatio(benchmark::State& state)
{
    GetRuntime();
    double bare = 0.0;
    // One run first, untimed, so that no side pays for the world's first growth.
    EngineOverBare(kHearingListenerClassID, bare);
    bare = 0.0;
    double boxes = 0.0, plain = 0.0, quiet = 0.0, hearing = 0.0;
    g_Heard = 0;
    for (auto _ : state)
    {
        double unused = 0.0;
        boxes += EngineOverBare(0, unused, false);
        plain += EngineOverBare(0, bare);
        quiet += EngineOverBare(kQuietListenerClassID, bare);
        hearing += EngineOverBare(kHearingListenerClassID, bare);
    }
    const double runs = static_cast<double>(state.iterations());
    boxes /= runs;
    plain /= runs;
    quiet /= runs;
    hearing /= runs;
    state.counters["fixed step / bare"] = plain;
    state.counters["fixed step / bare boxes"] = boxes;
    state.counters["reports / fixed step"] = quiet / plain;
    state.counters["delivery / reports"] = hearing / quiet;
    std::fprintf(
        stderr,
        "500 boxes, 250 steps: fixed step without listeners / bare stepSimulation of the same world "
        "(compounds of one box) %.3f, of plain boxes %.3f; with continued-touch reports / without %.3f; "
        "with empty handlers / without handlers %.3f (bare %.1f ms a run, %.0f messages a run)\n",
        plain, boxes, quiet / plain, hearing / quiet, bare * 1e3 / (3.0 * runs),
        static_cast<double>(g_Heard) / runs);
}

constexpr int kWidgets = 200;
constexpr int kMovedWidgets = 50;
constexpr int kPanelFrames = 200;

// 200 trigger widgets on a kinematic panel, or 50 static trigger colliders; each frame moves
// 50 of them a little and runs a fixed step.
double TimeMovingTriggers(bool onPanel, double& movingSeconds)
{
    PhysicsManager& manager = *GetRuntime().manager;
    SceneBuilder scene;
    GameObject& panel = scene.CreateGameObject("Panel");
    panel.GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 10.0f));
    if (onPanel)
        scene.AddComponent<Rigidbody>(panel, ClassID::Rigidbody).SetIsKinematic(true);
    std::vector<Transform*> moved;
    const int count = onPanel ? kWidgets : kMovedWidgets;
    for (int i = 0; i < count; ++i)
    {
        GameObject& widget = scene.CreateGameObject("Widget", onPanel ? panel.GetTransform() : nullptr);
        widget.GetTransform()->SetPosition(
            Vector3f(static_cast<float>(i % 20) * 2.0f, static_cast<float>(i / 20) * 2.0f, 10.0f));
        auto& box = scene.AddComponent<BoxCollider>(widget, ClassID::BoxCollider);
        box.SetSize(Vector3f(1.0f, 1.0f, 0.1f));
        box.SetIsTrigger(true);
        if (!onPanel || i % (kWidgets / kMovedWidgets) == 0)
            moved.push_back(widget.GetTransform());
    }
    manager.FixedUpdate();
    double moving = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kPanelFrames; ++frame)
    {
        const float step = (frame % 2) == 0 ? 0.01f : -0.01f;
        const auto moveStart = std::chrono::steady_clock::now();
        for (Transform* transform : moved)
            transform->SetLocalPosition(transform->GetLocalPosition() + Vector3f(step, 0.0f, 0.0f));
        moving += SecondsSince(moveStart);
        manager.FixedUpdate();
    }
    movingSeconds += moving;
    return SecondsSince(start);
}

void BM_PanelMoveRatio(benchmark::State& state)
{
    GetRuntime();
    double panel = 0.0, statics = 0.0, panelMoves = 0.0, staticMoves = 0.0;
    for (auto _ : state)
    {
        statics += TimeMovingTriggers(false, staticMoves);
        panel += TimeMovingTriggers(true, panelMoves);
    }
    const double frames = static_cast<double>(state.iterations()) * kPanelFrames;
    state.counters["panel / static"] = panel / statics;
    std::fprintf(
        stderr,
        "50 of 200 trigger widgets of a kinematic panel moved a frame / 50 static triggers moved: %.3f "
        "(a frame: static %.1f us, of which moves %.1f; panel %.1f us, of which moves %.1f)\n",
        panel / statics, statics * 1e6 / frames, staticMoves * 1e6 / frames, panel * 1e6 / frames,
        panelMoves * 1e6 / frames);
}
} // namespace

BENCHMARK(BM_PileReportRatio)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelMoveRatio)->Iterations(10)->Unit(benchmark::kMillisecond);
