/*
 * Supplies factories for the manager classes that the loading tests need but don't take from the
 * player itself. One template covers them all, with the base class making a manager global or
 * level-bound and the class ID telling them apart. Two pieces of state are shared with the tests,
 * the event list and the switch that makes the ResourceManager factory fail, and both keep their
 * value until a test resets them.
 */
#include "Runtime/Player/Tests/ManagerLoading/StandInManagers.h"

#include <new>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"

namespace
{
// Builds the object in place in a 16-byte aligned block, so its memory belongs to the given label.
// A failed allocation returns null without running the constructor. The creation mode is ignored.
template <class T> Object* Create(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateWithLabel(sizeof(T), label, 16, __FILE__, __LINE__);
    return block != nullptr ? new (block) T(label) : nullptr;
}

bool g_ResourceManagerFactoryFails = false;

template <class T> Object* CreateUnlessRefused(MemoryLabel label, ObjectCreationMode mode)
{
    // The flag is read at each call, so a test can switch it long after the factory was installed.
    return g_ResourceManagerFactoryFails ? nullptr : Create<T>(label, mode);
}

template <class Base, int32_t ClassIDValue> void Install()
{
    using Manager = StandInManager<Base, ClassIDValue>;
    ClassImplementation implementation;
    // Only the ResourceManager gets the factory that can refuse. A TagManager, for example, is
    // created whatever the flag says.
    implementation.factory =
        ClassIDValue == ClassID::ResourceManager ? &CreateUnlessRefused<Manager> : &Create<Manager>;
    // Has to be the size of the same type that the factory constructs.
    implementation.size = static_cast<int32_t>(sizeof(Manager));
    InstallClassImplementation(ClassIDValue, implementation);
}
} // namespace

std::vector<std::string>& StandInEvents()
{
    // Built on first use, so it is ready whichever file asks for it first. Callers share this one
    // list and clear it through the reference.
    static std::vector<std::string> events;
    return events;
}

void InstallStandInManagerClasses()
{
    Install<GlobalGameManager, ClassID::PlayerSettings>();
    Install<GlobalGameManager, ClassID::TagManager>();
    Install<GlobalGameManager, ClassID::AudioManager>();
    Install<GlobalGameManager, ClassID::ScriptMapper>();
    Install<GlobalGameManager, ClassID::MonoManager>();
    Install<GlobalGameManager, ClassID::GraphicsSettings>();
    Install<GlobalGameManager, ClassID::PhysicsManager>();
    Install<GlobalGameManager, ClassID::BuildSettings>();
    Install<GlobalGameManager, ClassID::QualitySettings>();
    Install<GlobalGameManager, ClassID::ResourceManager>();
    Install<GlobalGameManager, ClassID::NetworkManager>();
    Install<GlobalGameManager, ClassID::MasterServerInterface>();
    Install<GlobalGameManager, ClassID::Physics2DSettings>();
    Install<LevelGameManager, ClassID::SceneSettings>();
    Install<LevelGameManager, ClassID::RenderSettings>();
    Install<LevelGameManager, ClassID::HaloManager>();
    Install<LevelGameManager, ClassID::LightmapSettings>();
}

void SetResourceManagerFactoryFails(bool fails)
{
    g_ResourceManagerFactoryFails = fails;
}
