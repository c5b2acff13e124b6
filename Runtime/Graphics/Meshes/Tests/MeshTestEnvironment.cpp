/*
 * Starts the scene runtime once for the whole test program and gives the mesh tests an object that
 * logs the messages it receives. A namespace-scope initialiser hands the environment to
 * GoogleTest, whose SetUp starts the runtime with the listed subsystems and the class installer.
 * The installer attaches an init hook to MeshUser's class, and that hook routes three mesh
 * messages to one callback. The callback appends to a log shared by all tests, so whoever reads
 * the log must empty it first.
 */
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Player/PlayerClasses.h"

IMPLEMENT_OBJECT_SERIALIZE(BoxRenderer)

namespace
{
void RecordMessage(Object* receiver, int32_t messageID, MessageData& data)
{
    // The cast holds because this callback is registered for kMeshUserClassID only.
    MeshUser& user = *static_cast<MeshUser*>(receiver);
    EXPECT_EQ(data.type, ClassID::Mesh);
    MeshUserEvents().push_back(std::string(GetMessageHandler().GetMessageName(messageID)) + " " + user.label);
    // Runs after the entry is logged, so a user that leaves the mesh here still shows the message
    // that made it leave.
    if (user.onMessage != nullptr)
        user.onMessage(user);
}

void RegisterMeshUserMessages()
{
    RegisterMessageCallback(kMeshUserClassID, kOnDidModifyMesh, &RecordMessage, 0);
    RegisterMessageCallback(kMeshUserClassID, kOnDidModifyMeshBounds, &RecordMessage, 0);
    RegisterMessageCallback(kMeshUserClassID, kOnDidModifyMeshDelete, &RecordMessage, 0);
}

void InstallMeshTestClasses()
{
    InstallClassImplementation(ClassID::LineRenderer, LabelConstructedClass<BoxRenderer>());
    // The mesh filter's emitter; its mesh is the tests' recording MeshEmitterHooks.
    InstallTestComponentClass<ClassID::MeshParticleEmitter>(false);
    // The Animator that drives skinned meshes through the tests' animation module.
    InstallTestComponentClass<ClassID::Animator>(false);
    ClassImplementation user = LabelConstructedClass<MeshUser>();
    // Set on the implementation before it is installed, so that the installed class carries the
    // hook.
    user.init = &RegisterMeshUserMessages;
    InstallClassImplementation(kMeshUserClassID, user);
}

// The meshes with sprites, their textures and the default material of the sprite renderer,
// and the player settings for the colour space.
constexpr const EngineSubsystem* kMeshTestRows[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem,
                                                    &kShaderAssetsSubsystem, &kMeshesSubsystem};

class MeshTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kMeshTestRows, &InstallMeshTestClasses); }
    void TearDown() override { StopSceneRuntime(); }
};

// GoogleTest takes ownership and deletes the environment, so nothing here frees it.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new MeshTestEnvironment);
} // namespace

std::vector<std::string>& MeshUserEvents()
{
    // Built on first use, which avoids depending on initialisation order between source files.
    static std::vector<std::string> events;
    return events;
}

MeshUser* NewMeshUser(const char* label)
{
    MeshUser* user =
        static_cast<MeshUser*>(CreateObjectOfClass(kMeshUserClassID, 0, kMemDefault, kCreateObjectDefault));
    user->label = label;
    return user;
}

Mesh* NewMesh()
{
    return CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
}
