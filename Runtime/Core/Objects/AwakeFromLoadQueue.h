#pragma once

// Objects that become live together (a loaded file, a cloned hierarchy, an activated
// subtree) are sorted into eight class groups and awoken group by group with
// Object::PostLoad, so that later objects may rely on earlier ones: managers first, then
// assets and other objects, rigid bodies, canvases, game objects and components,
// animators, terrain data, and script behaviours last in their execution order.
//
// A queue lives on the stack of one operation on the main thread: construct, fill,
// optionally register, awake, destroy; or is kept and emptied with Reset between operations.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

class Object;

class AwakeFromLoadQueue
{
public:
    enum Group : int32_t
    {
        kManagersGroup = 0,
        kAssetsGroup = 1,
        kRigidbodyGroup = 2,
        kCanvasGroup = 3,
        kGameObjectsAndComponentsGroup = 4,
        kAnimatorGroup = 5,
        kTerrainDataGroup = 6,
        kScriptBehaviourGroup = 7,
        kGroupCount = 8,
    };

    struct Item
    {
        Object* object;
        // Finds the object again when the group is awoken.
        int32_t instanceID;
        int32_t classID;
    };

    explicit AwakeFromLoadQueue(MemoryLabel label);

    // The group of a class ID; derivation uses the class registry's matrix.
    static Group GroupOfClass(int32_t classID);

    // Reserves room in groups 1 to 7; managers are few.
    void Reserve(uint32_t count);
    void Add(Object& object);
    // Under one hold of the instance-ID map's mutex, caches each object's class ID and
    // enters it into the map, so another thread sees none or all of the batch.
    void RegisterInstanceIDs();
    // For loaded objects: every group sorted by ascending instance ID, every object's
    // Object::CheckConsistency, then every group awoken in order.
    void PersistentManagerAwakeFromLoad(int32_t mode);
    // One group of loaded objects, sorted by ascending instance ID, checked, then awoken.
    void AwakeGroup(int32_t group, int32_t mode);
    // Every group in order, in item order; only the script behaviours are sorted first, by
    // execution order and, for equal orders, by descending instance ID (run-time objects
    // of equal order so wake in creation order).
    void AwakeFromLoad(int32_t mode);
    void ClearGroup(int32_t group);
    void Clear();
    // Empties every group, keeping the storage for the next operation.
    void Reset();

    const dynamic_array<Item>& GetGroup(int32_t group) const { return m_Groups[group]; }

private:
    void SortByInstanceID(int32_t group);
    void SortByExecutionOrder(int32_t group);
    // Object::CheckConsistency on each object still in the instance-ID map.
    void CheckConsistencyOfItems(int32_t group);
    // Looks each object up again by its ID (objects destroyed meanwhile are skipped) and
    // post-loads it.
    void AwakeItems(int32_t group, int32_t mode);

    struct Keyed
    {
        int32_t executionOrder;
        Item item;
    };

    dynamic_array<Item> m_Groups[kGroupCount];
    // The script behaviours with their execution orders, while they are sorted.
    dynamic_array<Keyed> m_Keyed;
};

// Object::PostLoad with the mode on one object that is not queued.
void PostLoadSingleObject(Object& object, int32_t mode);
