// Starts the object model with the 3D physics module over the recording kit (working, or
// failing as the executable asks) or over Bullet, the scene classes, the named objects and the player's
// managers.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/ObjectModelStartup.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"
#include "Runtime/Player/PlayerClasses.h"
#if VEXEL_PHYSICS_TEST_MESHES || VEXEL_PHYSICS_TEST_PARTICLES
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#endif
#if VEXEL_PHYSICS_TEST_PARTICLES
#include "Runtime/Particles/ParticleClasses.h"
#endif

namespace
{
void ChooseKit()
{
    // 3: the module's own Bullet kit.
    if (VEXEL_PHYSICS_TEST_KIT == 3)
    {
        InstallPhysicsModuleStartup();
        return;
    }
    RecordingKit::Options options;
    options.sdkFails = VEXEL_PHYSICS_TEST_KIT == 1;
    options.cookingFails = VEXEL_PHYSICS_TEST_KIT == 2;
    RecordingKit::UseRecordingKit(options);
    InstallPhysicsModuleStartup();
}

std::vector<void (*)()>& ExtraTestClasses()
{
    static std::vector<void (*)()> installs;
    return installs;
}

void InstallTestClasses()
{
    InstallSceneTestClasses();
    for (void (*install)() : ExtraTestClasses())
        install();
}

// The module's row with the kit the options choose, the rows it needs, then the test classes.
constexpr const EngineSubsystem* kKitNeeds[] = {&kNamedObjectsSubsystem, &kPlayerManagersSubsystem};
constexpr EngineSubsystem kKitRow = {.name = "3D physics", .needs = kKitNeeds, .startModule = &ChooseKit};
constexpr EngineSubsystem kTestClassesRow = {.name = "Test classes", .install = &InstallTestClasses};
#if VEXEL_PHYSICS_TEST_PARTICLES
// The particle collision tests: the particle systems and the meshes they need.
constexpr const EngineSubsystem* kRows[] = {&kKitRow, &kMeshesSubsystem, &kParticlesSubsystem,
                                            &kTestClassesRow};
#elif VEXEL_PHYSICS_TEST_MESHES
// The mesh colliders' tests: the meshes too.
constexpr const EngineSubsystem* kRows[] = {&kKitRow, &kMeshesSubsystem, &kTestClassesRow};
#else
constexpr const EngineSubsystem* kRows[] = {&kKitRow, &kTestClassesRow};
#endif

class PhysicsTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        LogCapture capture;
        StartObjectModel(ResolveEngineSubsystems(kRows));
        PhysicsStartupLog() = capture.Texts();
    }
    void TearDown() override { ShutdownObjectModel(); }
};

} // namespace

void AddPhysicsTestClasses(void (*install)())
{
    ExtraTestClasses().push_back(install);
}

namespace
{
const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new PhysicsTestEnvironment);
} // namespace

std::vector<std::string>& PhysicsStartupLog()
{
    static std::vector<std::string> log;
    return log;
}
