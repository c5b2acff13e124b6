#include "Runtime/Player/Engine/EngineSubsystems.h"

#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Graphics/Fonts/FontClasses.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/ShaderSystem.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/Loading/LoadingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Player/CursorManager.h"
#include "Runtime/Player/Engine/ApplicationPlayerServices.h"
#include "Runtime/Player/Engine/BundleCompatibility.h"
#include "Runtime/Player/Engine/GraphicsStateSetup.h"
#include "Runtime/Player/Engine/LevelLoading.h"
#include "Runtime/Player/Engine/PendingManagers.h"
#include "Runtime/Player/Engine/PlayerLoopHookSetup.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr EngineSubsystem kEngineSubsystems[] = {
    {.name = "Pending managers", .install = &InstallPendingManagerClasses},
    {.name = "Scene graph", .install = &InstallSceneClasses},
    {.name = "Named objects", .install = &InstallNamedClasses},
    {.name = "Loading", .install = &InstallLoadingClasses},
    {.name = "Player managers",
     .install = &InstallPlayerManagerClasses,
     .finalCleanup = &CleanupCursorManager},
    {.name = "Shaders", .startGraphics = &CreateShaderPropertyGlobals, .cleanupEngine = &CleanupShaderSystem},
    {.name = "Textures",
     .install = &InstallTextureClasses,
     .startEngine = &CreateRenderTexturePool,
     .cleanupEngine = &DestroyRenderTexturePool},
    {.name = "Built-in textures", .cleanupEngine = &CleanupBuiltinTextures},
    {.name = "Device screen",
     .install = &InstallScreenManagerIPhone,
     .startEngine = &CreateScreenManager,
     .finalCleanup = &DestroyScreenManager},
    {.name = "Graphics scene", .install = &InstallGraphicsSceneClasses},
    {.name = "Camera", .install = &InstallGraphicsClasses},
    {.name = "Scene lighting", .install = &InstallSceneLightingClasses},
    {.name = "Meshes", .install = &InstallMeshClasses},
    {.name = "Immediate-mode GUI", .startEngine = &CreateIMGUIManager, .cleanupEngine = &DestroyIMGUIManager},
    // The scripting host and the script classes are installed after the runtime started
    // (their internal calls are registered with it at once); no script assembly is loaded
    // before the scripting host is read with the other global managers.
    {.name = "Scripting runtime", .install = &InstallMonoManagerClass},
    {.name = "Script classes", .install = &InstallScriptClasses, .cleanupEngine = &RemoveScriptClassHooks},
    {.name = "Shader assets", .install = &InstallShaderAssetClasses},
    {.name = "Fonts", .install = &InstallFontClasses},
    {.name = "Core script bindings", .addScriptBindings = &AddCoreScriptBindings},
    {.name = "Player script bindings", .addScriptBindings = &AddPlayerScriptBindings},
    {.name = "Graphics script bindings", .addScriptBindings = &AddGraphicsScriptBindings},
    {.name = "Player engine", .install = &InstallPlayerLevelLoader},
    {.name = "Application script services", .install = &InstallApplicationPlayerHooks},
    {.name = "Asset bundle compatibility", .install = &InstallBundleCompatibility},
    {.name = "Graphics state", .install = &InstallGraphicsStateHooks},
    {.name = "3D physics", .startModule = &InstallPhysicsModuleStartup},
    {.name = "2D physics", .startModule = &InstallPhysics2DModuleStartup},
    {.name = "Player loop hooks", .install = &InstallPlayerLoopHooks},
};
} // namespace

EngineSubsystems GetEngineSubsystems()
{
    return kEngineSubsystems;
}
