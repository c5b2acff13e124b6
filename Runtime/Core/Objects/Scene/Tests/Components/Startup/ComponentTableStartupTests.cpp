// The start-up order is run by hand so the table can be asked between its steps. The audio
// module's start-up is replaced by one that registers no classes, so the audio names of
// the table are not registered.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/EngineModules.h"
#include "Runtime/Core/Objects/Scene/ComponentDependencyTable.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Core/Utilities/InitCleanup.h"

namespace
{
void AudioModuleWithoutClasses()
{
    AddModuleRecord(ModuleRecord{});
}

constexpr const EngineSubsystem* kSceneRows[] = {&kSceneGraphSubsystem};
} // namespace

TEST(ComponentTableStartup, BuildsOnlyOnceTheRegistryIsCompleteAndSkipsUnregisteredNames)
{
    EXPECT_TRUE(FindRequiredComponentClasses(ClassID::Rigidbody).empty());

    RunInitCallbacks();
    RunEngineSubsystemStep(ResolveEngineSubsystems(kSceneRows), &EngineSubsystem::install);
    InstallEngineModuleStartup(kEngineModuleAudio, &AudioModuleWithoutClasses);
    RegisterCoreClasses();
    // Registered but without the derivation tables: nothing is built yet.
    EXPECT_TRUE(FindRequiredComponentClasses(ClassID::Rigidbody).empty());
    EXPECT_FALSE(AllowsMultipleComponentsOfClass(ClassID::BoxCollider));

    InitializeClassTables();
    ASSERT_EQ(-1, StringToClassID("AudioSource"));
    ASSERT_EQ(-1, StringToClassID("AudioBehaviour"));
    EXPECT_EQ(1u, FindRequiredComponentClasses(ClassID::Rigidbody).size());
    EXPECT_EQ(ClassID::Transform, FindRequiredComponentClasses(ClassID::Rigidbody)[0]);
    EXPECT_TRUE(AllowsMultipleComponentsOfClass(ClassID::BoxCollider));
    EXPECT_TRUE(FindRequiredComponentClasses(ClassID::AudioSource).empty());
    EXPECT_TRUE(FindRequiredComponentClasses(ClassID::AudioEchoFilter).empty());
    EXPECT_FALSE(AllowsMultipleComponentsOfClass(ClassID::AudioSource));
    EXPECT_EQ(2u, FindRequiredComponentClasses(ClassID::TextMesh).size());

    CallClassCleanupCallbacks();
    RunCleanupCallbacks();
    EXPECT_TRUE(FindRequiredComponentClasses(ClassID::Rigidbody).empty());
}
