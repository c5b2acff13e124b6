#include "Runtime/Loading/Testing/LoadingTestClasses.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/Loading/LoadingClasses.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

template <class TransferFunction> void TestAsset::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_References);
}

IMPLEMENT_OBJECT_SERIALIZE(TestAsset)

TestAsset& TestAsset::Create(int32_t classID, int32_t instanceID)
{
    void* block = AllocateWithLabel(sizeof(TestAsset), kMemBaseObject, 16, __FILE__, __LINE__);
    auto* asset = new (block) TestAsset(kMemBaseObject, classID);
    if (instanceID == 0)
    {
        asset->AllocateAndRegisterInstanceID();
    }
    else
    {
        asset->SetInstanceID(instanceID);
        asset->CacheClassID();
        AddToInstanceIDMapLocked(asset);
    }
    return *asset;
}

template <class TransferFunction> void ReferencingComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_References);
}

IMPLEMENT_OBJECT_SERIALIZE(ReferencingComponent)

ReferencingComponent& AddReferencingComponent(SceneBuilder& scene, GameObject& gameObject,
                                              const std::vector<int32_t>& references)
{
    auto& component = scene.AddComponent<ReferencingComponent>(gameObject, kReferencingComponentClassID);
    for (int32_t reference : references)
        component.m_References.push_back(PPtr<Object>(reference));
    return component;
}

void LoadingAsset::VirtualTransferRemapPPtrs(PPtrRemapTransfer&)
{
    loadedID = TestObject::Create()->GetInstanceID();
}

LoadingAsset& LoadingAsset::Create()
{
    void* block = AllocateWithLabel(sizeof(LoadingAsset), kMemBaseObject, 16, __FILE__, __LINE__);
    auto* asset = new (block) LoadingAsset(kMemBaseObject);
    asset->AllocateAndRegisterInstanceID();
    return *asset;
}

Component& CreateLooseComponent(int32_t classID)
{
    return *static_cast<Component*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
}

PreloadData& CreatePreloadData(const std::vector<int32_t>& assets)
{
    auto& preload = *static_cast<PreloadData*>(
        CreateObjectOfClass(ClassID::PreloadData, 0, kMemBaseObject, kCreateObjectDefault));
    for (int32_t asset : assets)
        preload.m_Assets.push_back(PPtr<Object>(asset));
    return preload;
}

namespace
{
class StoredBytes
{
public:
    StoredBytes& Int(int32_t value)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + 4);
        return *this;
    }
    StoredBytes& String(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    const std::vector<uint8_t>& Get() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};
} // namespace

std::vector<uint8_t> ResourceManagerBytes(const std::vector<std::pair<std::string, int32_t>>& container,
                                          const std::vector<StoredDependency>& dependentAssets,
                                          bool instanceIDs)
{
    StoredBytes bytes;
    const auto reference = [&](int32_t id)
    {
        if (instanceIDs)
            bytes.Int(id).Int(0);
        else
            bytes.Int(0).Int(id);
    };
    bytes.Int(static_cast<int32_t>(container.size()));
    for (const auto& [path, id] : container)
    {
        bytes.String(path);
        reference(id);
    }
    bytes.Int(static_cast<int32_t>(dependentAssets.size()));
    for (const StoredDependency& record : dependentAssets)
    {
        reference(record.object);
        bytes.Int(static_cast<int32_t>(record.dependencies.size()));
        for (int32_t dependency : record.dependencies)
            reference(dependency);
    }
    return bytes.Get();
}

ResourceManager& CreateResourceManager(const std::vector<std::pair<std::string, int32_t>>& container,
                                       const std::vector<StoredDependency>& dependentAssets)
{
    auto& manager = *static_cast<ResourceManager*>(
        CreateObjectOfClass(ClassID::ResourceManager, 0, kMemBaseObject, kCreateObjectDefault));
    const std::vector<uint8_t> stored = ResourceManagerBytes(container, dependentAssets, true);
    dynamic_array<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    ReadObjectFromMemory(manager, bytes, 0);
    return manager;
}

template <class TransferFunction> void TestLevelManager::Transfer(TransferFunction&) {}

IMPLEMENT_OBJECT_SERIALIZE(TestLevelManager)

template <class TransferFunction> void TestGlobalManager::Transfer(TransferFunction&) {}

IMPLEMENT_OBJECT_SERIALIZE(TestGlobalManager)

namespace
{
Object* CreateReferencingComponent(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateWithLabel(sizeof(ReferencingComponent), label, 16, __FILE__, __LINE__);
    return new (block) ReferencingComponent(label);
}

template <class T, int32_t ClassIDValue> Object* CreateWithClassID(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateWithLabel(sizeof(T), label, 16, __FILE__, __LINE__);
    return new (block) T(label, ClassIDValue);
}

template <class T, int32_t ClassIDValue> void InstallWithClassID()
{
    InstallClassImplementation(ClassIDValue, ClassImplementation{&CreateWithClassID<T, ClassIDValue>,
                                                                 static_cast<int32_t>(sizeof(T))});
}
} // namespace

namespace
{
void InstallLoadingTestClasses()
{
    InstallClassImplementation(
        kReferencingComponentClassID,
        ClassImplementation{&CreateReferencingComponent, static_cast<int32_t>(sizeof(ReferencingComponent))});
    InstallTestComponentClass<ClassID::MonoBehaviour>(false);
    InstallWithClassID<TestLevelManager, ClassID::RenderSettings>();
    InstallWithClassID<TestLevelManager, ClassID::LightmapSettings>();
    InstallWithClassID<TestGlobalManager, kTestGlobalManagerClassID>();
    InstallWithClassID<TestAsset, ClassID::Material>();
    InstallWithClassID<TestAsset, ClassID::Texture2D>();
}

constexpr const EngineSubsystem* kLoadingTestNeeds[] = {&kLoadingSubsystem};
} // namespace

constinit const EngineSubsystem kLoadingTestSubsystem = {
    .name = "Loading test classes", .needs = kLoadingTestNeeds, .install = &InstallLoadingTestClasses};
