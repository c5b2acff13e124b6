#include "Runtime/Loading/LoadingClasses.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Loading/ResourceManager.h"

namespace
{
template <class T> Object* Create(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateWithLabel(sizeof(T), label, 16, __FILE__, __LINE__);
    return block != nullptr ? new (block) T(label) : nullptr;
}

template <class T> ClassImplementation Implementation()
{
    ClassImplementation implementation;
    implementation.factory = &Create<T>;
    implementation.size = static_cast<int32_t>(sizeof(T));
    return implementation;
}
} // namespace

void InstallLoadingClasses()
{
    InstallClassImplementation(ClassID::ResourceManager, Implementation<ResourceManager>());
    InstallClassImplementation(ClassID::PreloadData, Implementation<PreloadData>());
}
