#include "Runtime/Serialize/Tests/Support/FixtureClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"

IMPLEMENT_OBJECT_SERIALIZE(TransferFixture)
IMPLEMENT_OBJECT_SERIALIZE(IntFixture)
IMPLEMENT_OBJECT_SERIALIZE(LoadProbe)
IMPLEMENT_OBJECT_SERIALIZE(DependencyFixture)

std::function<void(LoadProbe&)> LoadProbe::s_OnLoadingThreadPostLoad;
std::function<void(LoadProbe&)> LoadProbe::s_OnRead;
std::atomic<int32_t> LoadProbe::s_PostLoadCount{0};

namespace
{
template <class T> Object* Produce(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateWithLabel(sizeof(T), label, 16, __FILE__, __LINE__);
    return new (block) T(label);
}

template <class T> ClassImplementation Implementation()
{
    ClassImplementation implementation;
    implementation.factory = &Produce<T>;
    implementation.size = sizeof(T);
    return implementation;
}
} // namespace

void RegisterFixtureClasses()
{
    InstallClassImplementation(ClassID::TextAsset, Implementation<TransferFixture>());
    InstallClassImplementation(ClassID::Mesh, Implementation<IntFixture>());
    InstallClassImplementation(ClassID::MonoBehaviour, Implementation<ScriptFixture>());
    InstallClassImplementation(ClassID::Material, Implementation<LoadProbe>());
    InstallClassImplementation(ClassID::Shader, Implementation<DependencyFixture>());
    RegisterCoreClasses();
    InitializeClassTables();
}
