#include "Runtime/Player/PlayerClasses.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
template <class T> Object* CreateManager(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateWithLabel(sizeof(T), label, 16, __FILE__, __LINE__);
    return block != nullptr ? new (block) T(label) : nullptr;
}

template <class T> ClassImplementation ManagerImplementation()
{
    ClassImplementation implementation;
    implementation.factory = &CreateManager<T>;
    implementation.size = static_cast<int32_t>(sizeof(T));
    return implementation;
}
} // namespace

void InstallPlayerManagerClasses()
{
    InstallClassImplementation(ClassID::TimeManager, ManagerImplementation<TimeManager>());
    // The key-name maps exist from the class's init to its cleanup; the default axes of
    // every input manager are looked up in them.
    ClassImplementation input = ManagerImplementation<InputManager>();
    input.init = &InitKeyNameMaps;
    input.cleanup = &CleanupKeyNameMaps;
    InstallClassImplementation(ClassID::InputManager, input);
    InstallClassImplementation(ClassID::DelayedCallManager, ManagerImplementation<DelayedCallManager>());

    ClassImplementation player = ManagerImplementation<PlayerSettings>();
    player.init = &PlayerSettings::InitializeClass;
    player.postInit = &PlayerSettings::PostInitializeClass;
    InstallClassImplementation(ClassID::PlayerSettings, player);
    InstallClassImplementation(ClassID::QualitySettings, ManagerImplementation<QualitySettings>());
    InstallClassImplementation(ClassID::BuildSettings, ManagerImplementation<BuildSettings>());
}
