#include "Runtime/Player/Engine/EngineSubsystems.h"

#include <vector>

#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Graphics/Fonts/FontClasses.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/ShaderSystem.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/Loading/LoadingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/NavMesh/NavigationModule.h"
#include "Runtime/Network/NetworkClasses.h"
#include "Runtime/Particles/ParticleClasses.h"
#include "Runtime/Physics/Cloth/ClothClasses.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/Device/UserAuthorizationManager.h"
#include "Runtime/Platform/Web/iPhoneWWW.h"
#include "Runtime/Player/Engine/ApplicationPlayerServices.h"
#include "Runtime/Player/Engine/BundleCompatibility.h"
#include "Runtime/Player/Engine/GraphicsStateSetup.h"
#include "Runtime/Player/Engine/LevelLoading.h"
#include "Runtime/Player/Engine/PendingManagers.h"
#include "Runtime/Player/Engine/Screenshot.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/AnimationBindings/AnimationBindings.h"
#include "Runtime/Scripting/AudioBindings/AudioBindings.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/IMGUIBindings/IMGUIBindings.h"
#include "Runtime/Scripting/NetworkBindings/NetworkBindings.h"
#include "Runtime/Scripting/Physics2DBindings/Physics2DBindings.h"
#include "Runtime/Scripting/PhysicsBindings/PhysicsBindings.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"
#include "Runtime/Scripting/TerrainBindings/TerrainBindings.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/UI/UIModule.h"

namespace
{
constexpr EngineSubsystem kPendingManagersRow = {.name = "Pending managers",
                                                 .install = &InstallPendingManagerClasses};
constexpr EngineSubsystem kShadersRow = {
    .name = "Shaders", .startGraphics = &CreateShaderPropertyGlobals, .cleanupEngine = &CleanupShaderSystem};
constexpr EngineSubsystem kBuiltInTexturesRow = {.name = "Built-in textures",
                                                 .cleanupEngine = &CleanupBuiltinTextures};
constexpr EngineSubsystem kPlayerScriptBindingsRow = {.name = "Player script bindings",
                                                      .addScriptBindings = &AddPlayerScriptBindings};
constexpr EngineSubsystem kGraphicsScriptBindingsRow = {.name = "Graphics script bindings",
                                                        .addScriptBindings = &AddGraphicsScriptBindings};
constexpr EngineSubsystem kPhysicsScriptBindingsRow = {.name = "Physics script bindings",
                                                       .install = &InstallPhysicsScriptHooks,
                                                       .addScriptBindings = &AddPhysicsScriptBindings};
constexpr EngineSubsystem kPhysics2DScriptBindingsRow = {.name = "2D physics script bindings",
                                                         .addScriptBindings = &AddPhysics2DScriptBindings};
constexpr EngineSubsystem kAudioScriptBindingsRow = {.name = "Audio script bindings",
                                                     .addScriptBindings = &AddAudioScriptBindings};
constexpr EngineSubsystem kAnimationScriptBindingsRow = {.name = "Animation script bindings",
                                                         .addScriptBindings = &AddAnimationScriptBindings};
constexpr EngineSubsystem kIMGUIScriptBindingsRow = {.name = "Immediate-mode GUI script bindings",
                                                     .addScriptBindings = &AddIMGUIScriptBindings};
constexpr EngineSubsystem kTerrainScriptBindingsRow = {.name = "Terrain script bindings",
                                                       .addScriptBindings = &AddTerrainScriptBindings};
// Remote calls, instantiation messages and scripts' own state reach the scripts.
constexpr EngineSubsystem kNetworkScriptBindingsRow = {.name = "Network script bindings",
                                                       .install = &InstallNetworkScriptHooks,
                                                       .cleanupEngine = &RemoveNetworkScriptHooks};
// A screenshot still being written must finish before the objects' IDs may be reused.
constexpr EngineSubsystem kPlayerEngineRow = {.name = "Player engine",
                                              .install = &InstallPlayerLevelLoader,
                                              .releaseObjects = &WaitForScreenshotThread};
constexpr EngineSubsystem kApplicationScriptServicesRow = {.name = "Application script services",
                                                           .install = &InstallApplicationPlayerHooks};
constexpr EngineSubsystem kAssetBundleCompatibilityRow = {.name = "Asset bundle compatibility",
                                                          .install = &InstallBundleCompatibility};
constexpr EngineSubsystem kGraphicsStateRow = {.name = "Graphics state",
                                               .install = &InstallGraphicsStateHooks};
// The device layer's answer to the audio module's recording requests.
constexpr EngineSubsystem kRecordingAuthorizationRow = {.name = "Recording authorization",
                                                        .install = &InstallRecordingAuthorization};

// The rows in start-up order; a row's needs come before it.
constexpr const EngineSubsystem* kEngineSubsystemRows[] = {
    &kPendingManagersRow,
    &kSceneGraphSubsystem,
    &kNamedObjectsSubsystem,
    &kLoadingSubsystem,
    &kPlayerManagersSubsystem,
    &kNetworkSubsystem,
    &kShadersRow,
    &kTexturesSubsystem,
    &kBuiltInTexturesRow,
    &kDeviceScreenSubsystem,
    &kGraphicsSceneSubsystem,
    &kCameraSubsystem,
    &kRenderPathsSubsystem,
    &kSceneLightingSubsystem,
    &kMeshesSubsystem,
    &kParticlesSubsystem,
    &kIMGUISubsystem,
    // The scripting host and the script classes are installed after the runtime started
    // (their internal calls are registered with it at once); no script assembly is loaded
    // before the scripting host is read with the other global managers.
    &kScriptingRuntimeSubsystem,
    &kScriptClassesSubsystem,
    &kShaderAssetsSubsystem,
    &kSubstanceSubsystem,
    &kFontsSubsystem,
    &kCoreScriptBindingsSubsystem,
    &kPlayerScriptBindingsRow,
    &kGraphicsScriptBindingsRow,
    &kPhysicsScriptBindingsRow,
    &kPhysics2DScriptBindingsRow,
    &kAudioScriptBindingsRow,
    &kAnimationScriptBindingsRow,
    &kIMGUIScriptBindingsRow,
    &kTerrainScriptBindingsRow,
    &kNetworkScriptBindingsRow,
    &kPlayerEngineRow,
    &kApplicationScriptServicesRow,
    &kAssetBundleCompatibilityRow,
    &kGraphicsStateRow,
    &kPhysicsSubsystem,
    &kClothSubsystem,
    &kPhysics2DSubsystem,
    &kTerrainSubsystem,
    &kNavMeshSubsystem,
    &kAudioSubsystem,
    &kRecordingAuthorizationRow,
    &kAnimationSubsystem,
    &kUISubsystem,
    &kWebDownloadsSubsystem,
    &kWWWScriptHooksSubsystem,
};
} // namespace

EngineSubsystemRows GetEngineSubsystemRows()
{
    return kEngineSubsystemRows;
}

EngineSubsystems GetEngineSubsystems()
{
    // The rows as one array: the steps run over rows, not over pointers to them.
    static const std::vector<EngineSubsystem> rows = []
    {
        std::vector<EngineSubsystem> copies;
        for (const EngineSubsystem* row : kEngineSubsystemRows)
            copies.push_back(*row);
        return copies;
    }();
    return rows;
}
