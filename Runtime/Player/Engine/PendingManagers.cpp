/*
 * Registers two manager classes that add nothing to their base but a class ID, each with a factory
 * and a size.
 */
#include "Runtime/Player/Engine/PendingManagers.h"

#include <new>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"

namespace
{
template <class Base, int32_t ClassIDValue> class PendingManager : public Base
{
public:
    explicit PendingManager(MemoryLabel label) : Base(label) {}
    // The ID is the template argument under which Install registers the class, so an object and
    // its registry entry agree.
    int32_t GetClassID() const override { return ClassIDValue; }
};

template <class Base, int32_t ClassIDValue> void Install()
{
    using Manager = PendingManager<Base, ClassIDValue>;
    ClassImplementation implementation;
    implementation.factory = &CreateObjectWithLabel<Manager>;
    implementation.size = static_cast<int32_t>(sizeof(Manager));
    InstallClassImplementation(ClassIDValue, implementation);
}
} // namespace

void InstallPendingManagerClasses()
{
    Install<GlobalGameManager, ClassID::MasterServerInterface>();
    Install<LevelGameManager, ClassID::NavMeshSettings>();
}
