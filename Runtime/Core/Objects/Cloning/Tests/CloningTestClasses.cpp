#include "Runtime/Core/Objects/Cloning/Tests/CloningTestClasses.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"

namespace
{
template <class T> Object* Create(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateWithLabel(sizeof(T), label, 16, __FILE__, __LINE__);
    return block != nullptr ? new (block) T(label) : nullptr;
}

template <class T> void Install()
{
    ClassImplementation implementation;
    implementation.factory = &Create<T>;
    implementation.size = static_cast<int32_t>(sizeof(T));
    InstallClassImplementation(T::kClassID, implementation);
}
} // namespace

template <class TransferFunction> void ReferenceComponent::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    TRANSFER(target);
    TRANSFER(asset);
    TRANSFER(value);
}

IMPLEMENT_OBJECT_SERIALIZE(ReferenceComponent)

template <class TransferFunction> void TestAsset::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    TRANSFER(shininess);
}

IMPLEMENT_OBJECT_SERIALIZE(TestAsset)

namespace
{
void InstallCloningTestClasses()
{
    Install<ReferenceComponent>();
    Install<TestAsset>();
    InstallTestBehaviourClass<ClassID::MonoBehaviour>();
}

constexpr const EngineSubsystem* kCloningTestNeeds[] = {&kNamedObjectsSubsystem};
} // namespace

constinit const EngineSubsystem kCloningTestSubsystem = {
    .name = "Cloning test classes", .needs = kCloningTestNeeds, .install = &InstallCloningTestClasses};
