#include "Runtime/Core/Objects/AwakeFromLoadQueue.h"

#include <algorithm>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ScriptBehaviourHooks.h"

namespace
{
int32_t ExecutionOrderOf(const AwakeFromLoadQueue::Item& item)
{
    if (!IsDerivedFromClassID(item.classID, ClassID::MonoBehaviour))
        return 0;
    Object* object = FindObjectInInstanceIDMap(item.instanceID);
    if (object == nullptr)
        return 0;
    const ScriptBehaviourHooks& hooks = HookSlot<ScriptBehaviourHooks>::Get();
    return hooks.getScriptExecutionOrder != nullptr ? hooks.getScriptExecutionOrder(object) : 0;
}
} // namespace

AwakeFromLoadQueue::AwakeFromLoadQueue(MemoryLabel label) : m_Keyed(label)
{
    for (dynamic_array<Item>& group : m_Groups)
        group.set_memory_label(label);
}

AwakeFromLoadQueue::Group AwakeFromLoadQueue::GroupOfClass(int32_t classID)
{
    switch (classID)
    {
    case ClassID::Animator:
        return kAnimatorGroup;
    case ClassID::MonoBehaviour:
        return kScriptBehaviourGroup;
    case ClassID::TerrainData:
        return kTerrainDataGroup;
    case ClassID::Rigidbody2D:
    case ClassID::Rigidbody:
        return kRigidbodyGroup;
    case ClassID::GameObject:
        return kGameObjectsAndComponentsGroup;
    case ClassID::Canvas:
        return kCanvasGroup;
    default:
        break;
    }
    if (IsDerivedFromClassID(classID, ClassID::Component))
        return kGameObjectsAndComponentsGroup;
    if (IsDerivedFromClassID(classID, ClassID::GameManager))
        return kManagersGroup;
    return kAssetsGroup;
}

void AwakeFromLoadQueue::Reserve(uint32_t count)
{
    for (int32_t group = kAssetsGroup; group < kGroupCount; ++group)
        m_Groups[group].reserve(count);
}

void AwakeFromLoadQueue::Add(Object& object)
{
    const int32_t classID = object.GetClassID();
    m_Groups[GroupOfClass(classID)].push_back(Item{&object, object.GetInstanceID(), classID});
}

void AwakeFromLoadQueue::RegisterInstanceIDs()
{
    LockInstanceIDMap();
    for (const dynamic_array<Item>& group : m_Groups)
    {
        for (const Item& item : group)
            item.object->InsertIntoInstanceIDMap();
    }
    UnlockInstanceIDMap();
}

void AwakeFromLoadQueue::PersistentManagerAwakeFromLoad(int32_t mode)
{
    // Every loaded object is repaired before any of them wakes.
    for (int32_t group = 0; group < kGroupCount; ++group)
    {
        SortByInstanceID(group);
        CheckConsistencyOfItems(group);
    }
    for (int32_t group = 0; group < kGroupCount; ++group)
        AwakeItems(group, mode);
}

void AwakeFromLoadQueue::AwakeGroup(int32_t group, int32_t mode)
{
    SortByInstanceID(group);
    CheckConsistencyOfItems(group);
    AwakeItems(group, mode);
}

void AwakeFromLoadQueue::AwakeFromLoad(int32_t mode)
{
    SortByExecutionOrder(kScriptBehaviourGroup);
    for (int32_t group = 0; group < kGroupCount; ++group)
        AwakeItems(group, mode);
}

void AwakeFromLoadQueue::ClearGroup(int32_t group)
{
    m_Groups[group].clear();
}

void AwakeFromLoadQueue::Clear()
{
    for (int32_t group = 0; group < kGroupCount; ++group)
        ClearGroup(group);
}

void AwakeFromLoadQueue::Reset()
{
    for (dynamic_array<Item>& group : m_Groups)
        group.resize_uninitialized(0);
}

void AwakeFromLoadQueue::SortByInstanceID(int32_t group)
{
    std::sort(m_Groups[group].begin(), m_Groups[group].end(),
              [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
}

void AwakeFromLoadQueue::SortByExecutionOrder(int32_t group)
{
    dynamic_array<Item>& items = m_Groups[group];
    // The orders are read once, not in every comparison.
    dynamic_array<Keyed>& keyed = m_Keyed;
    keyed.resize_uninitialized(0);
    keyed.reserve(items.size());
    for (const Item& item : items)
        keyed.push_back(Keyed{ExecutionOrderOf(item), item});
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed& a, const Keyed& b)
              {
                  if (a.executionOrder != b.executionOrder)
                      return a.executionOrder < b.executionOrder;
                  return a.item.instanceID > b.item.instanceID;
              });
    for (uint32_t i = 0; i < items.size(); ++i)
        items[i] = keyed[i].item;
}

void AwakeFromLoadQueue::CheckConsistencyOfItems(int32_t group)
{
    for (const Item& item : m_Groups[group])
    {
        if (Object* object = FindObjectInInstanceIDMap(item.instanceID))
            object->CheckConsistency();
    }
}

void AwakeFromLoadQueue::AwakeItems(int32_t group, int32_t mode)
{
    for (const Item& item : m_Groups[group])
    {
        // An earlier post-load may have destroyed the object.
        if (Object* object = InstanceIDToObject(item.instanceID))
            object->PostLoad(mode);
    }
}

void PostLoadSingleObject(Object& object, int32_t mode)
{
    object.PostLoad(mode);
}
