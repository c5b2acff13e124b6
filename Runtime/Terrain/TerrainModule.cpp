/*
 * Hooks the terrain classes into engine start-up through a chain of callbacks: the subsystem row's
 * startModule installs the module's register function, that function adds a module record, and the
 * record's class callback installs TerrainData and Tree, then registers the module's described
 * classes. The terrain manager lives and dies with TerrainData's class init and cleanup hooks.
 */
#include "Runtime/Terrain/TerrainModule.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/EngineModules.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/Tree.h"

namespace
{
void InitializeTerrainData()
{
    CreateTerrainManager();
}

void CleanupTerrainData()
{
    DestroyTerrainManager();
}

void RegisterTerrainClasses(void*)
{
    ClassImplementation terrainData = LabelConstructedClass<TerrainData>();
    terrainData.init = &InitializeTerrainData;
    terrainData.cleanup = &CleanupTerrainData;
    InstallClassImplementation(ClassID::TerrainData, terrainData);
    ClassImplementation tree = LabelConstructedClass<Tree>();
    tree.init = &Tree::InitializeClass;
    InstallClassImplementation(ClassID::Tree, tree);
    RegisterDescribedModuleClasses(kEngineModuleTerrain);
}

// A module record carries two callbacks; this empty one fills the second place.
void NoScriptBindings() {}
} // namespace

void RegisterTerrainModule()
{
    AddModuleRecord(ModuleRecord{&RegisterTerrainClasses, &NoScriptBindings});
}

void InstallTerrainModuleStartup()
{
    InstallEngineModuleStartup(kEngineModuleTerrain, &RegisterTerrainModule);
}

namespace
{
constexpr const EngineSubsystem* kTerrainSubsystemNeeds[] = {&kPlayerManagersSubsystem};
} // namespace

constinit const EngineSubsystem kTerrainSubsystem = {
    .name = "Terrain", .needs = kTerrainSubsystemNeeds, .startModule = &InstallTerrainModuleStartup};
