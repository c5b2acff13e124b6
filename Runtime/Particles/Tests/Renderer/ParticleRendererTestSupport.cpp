/*
 * Starts the camera-drawing scene for the whole test program and builds the objects that the
 * particle tests place in it. The environment registers itself during static initialisation and
 * adds a time manager once the scene runs. Each test then makes its own camera and systems through
 * a SceneBuilder, which owns them, and fills the particle arrays directly instead of simulating.
 * The view matrix goes to whichever device is current at the time of the call.
 */
#include "Runtime/Particles/Tests/Renderer/ParticleRendererTestSupport.h"

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Particles/ParticleClasses.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// The runtime is started once for the program: its class callbacks run once a process.
class ParticleSceneEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        static constexpr const EngineSubsystem* kRows[] = {&kParticlesSubsystem};
        StartCameraDrawingScene(kRows, nullptr, 64.0f, 64.0f);
        Object* time = CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
        time->Reset();
        // The manager is reset before it is put in the context, and the scene must already be
        // running when it is created.
        SetManagerPtrInContext(kTimeManagerIndex, time);
    }
    void TearDown() override { StopCameraDrawingScene(); }
};

// Registered before main runs the tests. The test framework takes ownership of the environment and
// deletes it, so nothing here may.
const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new ParticleSceneEnvironment);
} // namespace

Camera& AddTestCamera(SceneBuilder& builder)
{
    GameObject& object = builder.CreateGameObject("Camera");
    object.GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 10.0f));
    // A half turn about y makes the camera face -z. It also mirrors x: a point at world x 1 has
    // view x -1.
    object.GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 3.14159265f));
    auto& camera = builder.AddComponent<Camera>(object, ClassID::Camera);
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(2.0f);
    GetRenderManager()->SetCurrentCamera(camera.GetInstanceID());
    return camera;
}

void ParticleSceneTest::SetUp()
{
    builder.emplace();
    camera = &AddTestCamera(*builder);
}

void ParticleSceneTest::TearDown()
{
    // Destroys the camera with the rest of the scene. The render manager's current camera is then
    // cleared so that no ID of a destroyed object stays behind.
    builder.reset();
    GetRenderManager()->SetCurrentCamera(0);
}

ParticleSystem& AddTestSystem(SceneBuilder& builder, const char* name, Transform* parent, bool withRenderer)
{
    GameObject& object = builder.CreateGameObject(name, parent);
    auto& system = builder.AddComponent<ParticleSystem>(object, ClassID::ParticleSystem);
    // Stopped and emptied so that the particles present are those a test puts in with Fill.
    system.Stop();
    system.Clear(false);
    if (withRenderer && object.QueryComponent<ParticleSystemRenderer>() == nullptr)
        builder.AddComponent(object, ClassID::ParticleSystemRenderer);
    // The system adds its renderer as it is made.
    if (!withRenderer)
        DestroyObjectChecked(object.QueryComponent<ParticleSystemRenderer>());
    return system;
}

ParticleSystem& ParticleSceneTest::AddSystem(const char* name, Transform* parent, bool withRenderer)
{
    return AddTestSystem(*builder, name, parent, withRenderer);
}

ParticleSystemRenderer& RendererOf(ParticleSystem& system)
{
    // Dereferenced without a check, so the system must have been made with a renderer.
    return *system.GetGameObject().QueryComponent<ParticleSystemRenderer>();
}

void Fill(ParticleSystem& system, uint32_t n, const Vector3f& p)
{
    // Writes the live arrays directly and overwrites what a test or a sort changed, so calling it
    // again restores a known state. Lifetime equal to start lifetime means age 0.
    ParticleArrays& store = system.GetStores().live;
    store.Resize(n);
    for (uint32_t i = 0; i < n; ++i)
    {
        store.positions[i] = p;
        store.velocities[i] = store.animatedVelocities[i] = Vector3f::zero;
        store.rotations[i] = 0.0f;
        store.sizes[i] = 1.0f;
        store.colors[i] = {0xFFFFFFFFu};
        store.randomSeeds[i] = i;
        store.lifetimes[i] = store.startLifetimes[i] = 1.0f;
    }
}

void UseCameraView(const Camera& camera)
{
    GetGfxDevice()->SetViewMatrix(camera.GetWorldToCameraMatrix());
}
