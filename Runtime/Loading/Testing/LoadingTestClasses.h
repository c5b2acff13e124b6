#pragma once

// Objects for the loading tests: assets of any class ID that hold references, a component
// that holds references, an asset whose reference pass loads an object, stand-ins for
// level and global managers, and the stored forms and in-memory makers of the resource
// list and preload data.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"

class PreloadData;
class ResourceManager;

// The class that ReferencingComponent stands in for; the test executable links no other.
constexpr int32_t kReferencingComponentClassID = ClassID::OcclusionPortal;

class TestAsset : public Object
{
public:
    TestAsset(MemoryLabel label, int32_t classID) : Object(label), m_ClassID(classID) {}

    // Stored: "m_References".
    DECLARE_OBJECT_SERIALIZE(TestAsset)
    int32_t GetClassID() const override { return m_ClassID; }

    // Registered under the next run-time ID, or under instanceID when it is not 0.
    static TestAsset& Create(int32_t classID, int32_t instanceID = 0);

    core::vector<PPtr<Object>> m_References;

private:
    int32_t m_ClassID;
};

class ReferencingComponent : public Component
{
public:
    using Super = Component;
    explicit ReferencingComponent(MemoryLabel label) : Component(label) {}

    // Stored: the component's part, then "m_References".
    DECLARE_OBJECT_SERIALIZE(ReferencingComponent)
    int32_t GetClassID() const override { return kReferencingComponentClassID; }

    core::vector<PPtr<Object>> m_References;
};

ReferencingComponent& AddReferencingComponent(SceneBuilder& scene, GameObject& gameObject,
                                              const std::vector<int32_t>& references);

// Its reference pass creates an object, as a pass that loaded one would.
class LoadingAsset : public Object
{
public:
    explicit LoadingAsset(MemoryLabel label) : Object(label) {}
    int32_t GetClassID() const override { return ClassID::Material; }
    void VirtualTransferRemapPPtrs(PPtrRemapTransfer& transfer) override;
    static LoadingAsset& Create();

    int32_t loadedID = 0;
};

// Managers with nothing stored, registered under the class IDs of real manager classes
// whose code the tests do not link.
class TestLevelManager : public LevelGameManager
{
public:
    TestLevelManager(MemoryLabel label, int32_t classID) : LevelGameManager(label), m_ClassID(classID) {}
    DECLARE_OBJECT_SERIALIZE(TestLevelManager)
    int32_t GetClassID() const override { return m_ClassID; }

private:
    int32_t m_ClassID;
};

class TestGlobalManager : public GlobalGameManager
{
public:
    TestGlobalManager(MemoryLabel label, int32_t classID) : GlobalGameManager(label), m_ClassID(classID) {}
    DECLARE_OBJECT_SERIALIZE(TestGlobalManager)
    int32_t GetClassID() const override { return m_ClassID; }

private:
    int32_t m_ClassID;
};

// The global manager class the stand-in is registered under.
constexpr int32_t kTestGlobalManagerClassID = ClassID::QualitySettings;

// A component of the class, registered but attached to no game object.
Component& CreateLooseComponent(int32_t classID);

PreloadData& CreatePreloadData(const std::vector<int32_t>& assets);

// The resource list's stored form: each container entry is (path, reference), each record
// (reference, references). A reference is stored as a file holds it, (file ID 0, path ID),
// or, with instanceIDs, as a memory copy holds it, (instance ID, 0).
struct StoredDependency
{
    int32_t object;
    std::vector<int32_t> dependencies;
};
std::vector<uint8_t> ResourceManagerBytes(const std::vector<std::pair<std::string, int32_t>>& container,
                                          const std::vector<StoredDependency>& dependentAssets,
                                          bool instanceIDs = false);
// A resource list holding these entries, read from its stored form with instance IDs.
ResourceManager& CreateResourceManager(const std::vector<std::pair<std::string, int32_t>>& container,
                                       const std::vector<StoredDependency>& dependentAssets = {});

// The row of the scene start-up for loading tests: the loading library's row and the classes
// above.
extern const EngineSubsystem kLoadingTestSubsystem;
inline constexpr const EngineSubsystem* kLoadingTestRows[] = {&kLoadingTestSubsystem};
