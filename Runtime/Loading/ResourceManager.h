#pragma once

// The project-wide list of assets that scripts load by path, each with the assets it
// needs loaded first. The global manager at manager-context index 12. Main thread.

#include <cstdint>
#include <utility>

#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SortedPairArray.h"

// One m_Container entry: a path (compared byte for byte) and its asset.
struct ResourceContainerEntry
{
    DECLARE_SERIALIZE(pair)

    core::string first;
    PPtr<Object> second;
};

// The m_Container multimap as a sorted array: equal paths keep their reading order.
using ResourceContainer = SortedPairArray<ResourceContainerEntry>;

// The assets to load before m_Object.
struct ResourceManager_Dependency
{
    DECLARE_SERIALIZE(ResourceManager_Dependency)

    PPtr<Object> m_Object;
    core::vector<PPtr<Object>> m_Dependencies;
};

class ResourceManager : public GlobalGameManager
{
public:
    using Range = ResourceContainer::Range;

    explicit ResourceManager(MemoryLabel label) : GlobalGameManager(label) {}

    // After the global manager's part: "m_Container", then "m_DependentAssets". Reading
    // sorts the container by path (equal paths in reading order) and the records by the
    // instance ID of m_Object.
    DECLARE_OBJECT_SERIALIZE(ResourceManager)
    int32_t GetClassID() const override { return ClassID::ResourceManager; }
    bool ClassQuery10() const override { return true; }

    // The entries stored under the lower-case form of path. Stored paths are not
    // lower-cased, so an entry stored with upper-case letters is never found.
    Range GetPathRange(core::string_view path) const;
    // Every entry, in path order.
    Range GetAll() const { return {m_Container.entries.begin(), m_Container.entries.end()}; }
    // Loads everything the object depends on, depth first, each dependency before its own.
    void PreloadDependencies(int32_t instanceID) const;
    // Adds the object and everything it depends on to the set, loading nothing.
    void CollectDependencies(int32_t instanceID, core::set<int32_t>& result) const;

    const core::vector<ResourceManager_Dependency>& GetDependentAssets() const { return m_DependentAssets; }

private:
    const ResourceManager_Dependency* FindDependency(int32_t instanceID) const;
    void SortAfterReading();

    ResourceContainer m_Container;
    core::vector<ResourceManager_Dependency> m_DependentAssets;
};

// The manager of the context, or null before the global managers are loaded.
ResourceManager* GetResourceManager();
