/*
 * Connects the manager classes of this library to the class registry and offers that step as one
 * row of the engine's subsystem table. The install function builds a record for each class and
 * adds lifetime callbacks to two of them; the row names that function, the subsystem it depends on
 * and a last cleanup for the cursor manager.
 */
#include "Runtime/Player/PlayerClasses.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/CursorManager.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"

void InstallPlayerManagerClasses()
{
    InstallClassImplementation(ClassID::TimeManager, LabelConstructedClass<TimeManager>());
    // The key-name maps exist from the class's init to its cleanup; the default axes of
    // every input manager are looked up in them.
    ClassImplementation input = LabelConstructedClass<InputManager>();
    // Callbacks are set on the local record before it is handed to the registry in the call below.
    input.init = &InitKeyNameMaps;
    input.cleanup = &CleanupKeyNameMaps;
    InstallClassImplementation(ClassID::InputManager, input);
    InstallClassImplementation(ClassID::DelayedCallManager, LabelConstructedClass<DelayedCallManager>());

    ClassImplementation player = LabelConstructedClass<PlayerSettings>();
    // The first callback registers old field names; the second applies the cursor of settings that
    // are loaded by then.
    player.init = &PlayerSettings::InitializeClass;
    player.postInit = &PlayerSettings::PostInitializeClass;
    InstallClassImplementation(ClassID::PlayerSettings, player);
    InstallClassImplementation(ClassID::QualitySettings, LabelConstructedClass<QualitySettings>());
    InstallClassImplementation(ClassID::BuildSettings, LabelConstructedClass<BuildSettings>());
}

namespace
{
constexpr const EngineSubsystem* kPlayerManagersSubsystemNeeds[] = {&kSceneGraphSubsystem};
} // namespace

// constinit guarantees compile-time initialisation, so other static initialisers can use this row
// whatever their order.
constinit const EngineSubsystem kPlayerManagersSubsystem = {.name = "Player managers",
                                                            .needs = kPlayerManagersSubsystemNeeds,
                                                            .install = &InstallPlayerManagerClasses,
                                                            .finalCleanup = &CleanupCursorManager};
