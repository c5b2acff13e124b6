#include "Runtime/Loading/ResourceManager.h"

#include <algorithm>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Utilities/Word.h"

template <class TransferFunction> void ResourceContainerEntry::Transfer(TransferFunction& transfer)
{
    TRANSFER(first);
    TRANSFER(second);
}

template <class TransferFunction> void ResourceManager_Dependency::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Object);
    TRANSFER(m_Dependencies);
}

template <class TransferFunction> void ResourceManager::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Container, "m_Container");
    TRANSFER(m_DependentAssets);
    if constexpr (TransferFunction::IsReading())
        SortAfterReading();
}

IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

void ResourceManager::SortAfterReading()
{
    m_Container.SortByKey();
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(),
                     [](const ResourceManager_Dependency& a, const ResourceManager_Dependency& b)
                     { return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID(); });
}

ResourceManager::Range ResourceManager::GetPathRange(core::string_view path) const
{
    return m_Container.EqualRange(ToLower(path));
}

const ResourceManager_Dependency* ResourceManager::FindDependency(int32_t instanceID) const
{
    const auto found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), instanceID,
                                        [](const ResourceManager_Dependency& record, int32_t id)
                                        { return record.m_Object.GetInstanceID() < id; });
    if (found == m_DependentAssets.end() || found->m_Object.GetInstanceID() != instanceID)
        return nullptr;
    return &*found;
}

// Both walks keep their own stack: the records come from a file, and a long chain of
// dependencies must not exhaust the thread's stack.
void ResourceManager::PreloadDependencies(int32_t instanceID) const
{
    struct Frame
    {
        const ResourceManager_Dependency* record;
        size_t next;
    };
    core::set<int32_t> visited;
    core::vector<Frame> stack;
    const auto enter = [&](int32_t id)
    {
        if (visited.count(id) != 0)
            return;
        if (const ResourceManager_Dependency* record = FindDependency(id))
        {
            visited.insert(id);
            stack.push_back({record, 0});
        }
    };
    enter(instanceID);
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.next == frame.record->m_Dependencies.size())
        {
            stack.pop_back();
            continue;
        }
        const int32_t dependency = frame.record->m_Dependencies[frame.next++].GetInstanceID();
        InstanceIDToObject(dependency);
        enter(dependency);
    }
}

void ResourceManager::CollectDependencies(int32_t instanceID, core::set<int32_t>& result) const
{
    core::vector<int32_t> pending{instanceID};
    while (!pending.empty())
    {
        const int32_t id = pending.back();
        pending.pop_back();
        if (!result.insert(id).second)
            continue;
        if (const ResourceManager_Dependency* record = FindDependency(id))
        {
            for (auto it = record->m_Dependencies.rbegin(); it != record->m_Dependencies.rend(); ++it)
                pending.push_back(it->GetInstanceID());
        }
    }
}

ResourceManager* GetResourceManager()
{
    return static_cast<ResourceManager*>(GetManagerPtrFromContext(kResourceManagerIndex));
}
