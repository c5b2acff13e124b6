/*
 * Starts a script host on a null graphics device, with the graphics rows placed ahead of the
 * caller's. The caller's manager callback is parked in a file-level pointer and the host's own
 * callback takes its slot in the startup struct; when run, that one creates the graphics managers
 * and then calls the parked one.
 */
#include "Runtime/Graphics/Camera/Testing/GraphicsScriptHost.h"

#include <vector>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr const EngineSubsystem* kGraphicsScriptHostRows[] = {
    &kNamedObjectsSubsystem,     &kGraphicsSceneSubsystem, &kCameraSubsystem, &kRenderPathsSubsystem,
    &kTexturesSubsystem,         &kShaderAssetsSubsystem,  &kMeshesSubsystem, &kPlayerManagersSubsystem,
    &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem,
};

// The caller's managers, run after the host's own.
void (*g_CallerManagers)() = nullptr;

void CreateGraphicsScriptHostManagers()
{
    SetManagerPtrInContext(kScriptMapperIndex,
                           CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
    CreateScreenManager();
    CreateBuiltinResourceTables();
    ShaderKit::CreateGlobalPropertySheet();
    // Runs last, so the caller's managers can use the mapper, screen manager, tables and property
    // sheet made above. Null means the caller has none.
    if (g_CallerManagers != nullptr)
        g_CallerManagers();
}
} // namespace

EngineSubsystemRows GraphicsScriptHostRows()
{
    return kGraphicsScriptHostRows;
}

bool StartGraphicsScriptHost(ScriptHostStartup startup)
{
    static NullGfxDevice device;
    SetGfxDevice(&device);
    // Static like the device, so the joined list outlives this call; assign() replaces whatever it
    // held before.
    static std::vector<const EngineSubsystem*> rows;
    rows.assign(std::begin(kGraphicsScriptHostRows), std::end(kGraphicsScriptHostRows));
    rows.insert(rows.end(), startup.rows.begin(), startup.rows.end());
    startup.rows = rows;
    // Saved before the next line overwrites the slot, or the caller's callback would be lost.
    g_CallerManagers = startup.createManagers;
    startup.createManagers = &CreateGraphicsScriptHostManagers;
    return StartScriptHost(startup);
}
