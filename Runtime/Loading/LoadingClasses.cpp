#include "Runtime/Loading/LoadingClasses.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Loading/ResourceManager.h"

namespace
{
Object* CreateResourceManager(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateWithLabel(sizeof(ResourceManager), label, 16, __FILE__, __LINE__);
    return block != nullptr ? new (block) ResourceManager(label) : nullptr;
}
} // namespace

void InstallLoadingClasses()
{
    ClassImplementation implementation;
    implementation.factory = &CreateResourceManager;
    implementation.size = static_cast<int32_t>(sizeof(ResourceManager));
    InstallClassImplementation(ClassID::ResourceManager, implementation);
}
