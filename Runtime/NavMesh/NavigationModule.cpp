/*
 * Links the navigation classes to engine start-up through a chain of callbacks. The subsystem row
 * names the installer, the installer hands over the registration function, and that function adds
 * a record whose class callback installs the factories.
 */
#include "Runtime/NavMesh/NavigationModule.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/EngineModules.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/Player/PlayerClasses.h"

namespace
{
// Gives the record's script slot a callable function that does nothing.
void NoScriptBindings() {}
} // namespace

void InstallNavigationModuleStartup()
{
    InstallEngineModuleStartup(kEngineModuleNavigation, &RegisterNavigationModule);
}

void RegisterNavigationModule()
{
    AddModuleRecord(ModuleRecord{&RegisterNavigationClasses, &NoScriptBindings});
}

void RegisterNavigationClasses(void*)
{
    // Both factories construct from a memory label alone, so each class must keep its one-argument
    // constructor.
    InstallClassImplementation(ClassID::NavMeshLayers, LabelConstructedClass<NavMeshLayers>());
    InstallClassImplementation(ClassID::NavMesh, LabelConstructedClass<NavMesh>());
    // The module's other classes keep their table rows without factories until they come.
    RegisterDescribedModuleClasses(kEngineModuleNavigation);
}

namespace
{
constexpr const EngineSubsystem* kNavMeshSubsystemNeeds[] = {&kPlayerManagersSubsystem,
                                                             &kNamedObjectsSubsystem};
} // namespace

constinit const EngineSubsystem kNavMeshSubsystem = {
    .name = "Navigation", .needs = kNavMeshSubsystemNeeds, .startModule = &InstallNavigationModuleStartup};
