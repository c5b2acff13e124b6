/*
 * Fills the slots of the manager context from two sources: objects stored in the main data file
 * and objects already live in memory. At start-up a small group of managers is loaded first, then
 * the whole global range, with code-made replacements for absent ones, and a validation pass
 * recomputes the slots from the live objects. After a level load the slots are recomputed again,
 * this time by exact class. Level managers are gathered and destroyed through their instance IDs.
 * The context's table of class IDs drives the filling, and a class ID of -1 marks an index without
 * a class.
 */
#include "Runtime/Player/ManagerContextLoading.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/AwakeFromLoadQueue.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// The five managers the engine needs before graphics start, in preload order.
constexpr int32_t kPreloadedIndices[] = {kPlayerSettingsIndex, kInputManagerIndex, kBuildSettingsIndex,
                                         kGraphicsSettingsIndex, kQualitySettingsIndex};

struct StoredManager
{
    int32_t classID;
    int32_t instanceID;
};

// The global managers stored in the file, sorted by class ID.
class FileManagers
{
public:
    // Takes a snapshot of class and instance IDs, so later loads need not read the object table
    // again. If the path has no serialized file, the list stays empty and Load returns null for
    // every class.
    explicit FileManagers(core::string_view path) : m_Managers(kMemTempAlloc)
    {
        PersistentManager& persistentManager = GetPersistentManager();
        dynamic_array<int32_t> pathIDs(kMemTempAlloc);
        {
            // The inner block ends the lock before the sort, and before Load creates any object.
            PersistentManager::AutoLock lock(persistentManager);
            if (const SerializedFile* file = persistentManager.GetSerializedFileAtPath(path))
            {
                file->CollectObjectsOfLoadableClasses(pathIDs);
                for (const int32_t pathID : pathIDs)
                {
                    const int32_t classID = file->GetClassID(pathID);
                    if (IsDerivedFromClassID(classID, ClassID::GlobalGameManager))
                        m_Managers.push_back(StoredManager{
                            classID, persistentManager.PathAndLocalIDToInstanceID(path, pathID)});
                }
            }
        }
        // Load's binary search needs this order. The stable sort keeps managers of the same class
        // in collected order, so Load picks the first of them.
        std::stable_sort(m_Managers.begin(), m_Managers.end(),
                         [](const StoredManager& a, const StoredManager& b)
                         { return a.classID < b.classID; });
    }

    // The stored manager of exactly this class, loaded; null when the file has none.
    Object* Load(int32_t classID) const
    {
        auto found =
            std::lower_bound(m_Managers.begin(), m_Managers.end(), classID,
                             [](const StoredManager& entry, int32_t id) { return entry.classID < id; });
        // The search stops at the first entry that is not smaller, which may be another class:
        // with classes 5 and 9 stored, a search for 7 stops at 9 and must answer null.
        if (found == m_Managers.end() || found->classID != classID)
            return nullptr;
        return InstanceIDToObject(found->instanceID);
    }

private:
    dynamic_array<StoredManager> m_Managers;
};

// A manager made from code as start-up makes it: reset, awoken with mode 0, named after
// its class. Null when the class has no factory.
Object* CreateManagerFromCode(int32_t classID)
{
    Object* manager = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->PostLoad(kPostLoadCreatedFromCode);
    manager->SetName(ClassIDToString(classID));
    return manager;
}

// Returns a snapshot of pointers, subclasses included. Managers created or destroyed afterwards
// are not reflected in it.
dynamic_array<Object*> LiveManagers()
{
    dynamic_array<Object*> managers(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::GameManager, &managers, false);
    return managers;
}
} // namespace

bool PlayerPreloadGlobalManagers(core::string_view mainDataPath, core::string& error)
{
    error.clear();
    const ManagerContext& context = GetManagerContext();
    const FileManagers stored(mainDataPath);
    for (int32_t position = 0; position < static_cast<int32_t>(std::size(kPreloadedIndices)); ++position)
    {
        const int32_t index = kPreloadedIndices[position];
        const int32_t classID = context.classIDs[index];
        Object* manager = classID != -1 ? stored.Load(classID) : nullptr;
        // The slot is written before the check, so after a failure it holds the null or mismatched
        // manager, and the slots of later positions have not been touched.
        SetManagerPtrInContext(index, manager);
        if (manager == nullptr || !IsDerivedFromClassID(manager->GetClassID(), classID))
        {
            // The message gives both the context index and the place in the preload order: a
            // failure of GraphicsSettings reads #6 and i=3.
            error = Format("Could..... not preload global game manager #%i   i=%i", index, position);
            return false;
        }
    }
    return true;
}

bool PlayerLoadGlobalManagers(core::string_view mainDataPath, core::string& error)
{
    error.clear();
    const ManagerContext& context = GetManagerContext();
    {
        const FileManagers stored(mainDataPath);
        for (int32_t index = 0; index < kGlobalManagerCount; ++index)
        {
            const int32_t classID = context.classIDs[index];
            Object* manager = nullptr;
            // An index without a class gets a null slot and is no error here, unlike in the
            // preload, where it stops the loop.
            if (classID != -1)
            {
                manager = stored.Load(classID);
                if (manager == nullptr)
                {
                    // This may still be null when the class has no factory. The loop goes on
                    // regardless, and the validation below reports the class as missing.
                    manager = CreateManagerFromCode(classID);
                    LogPrintf("Loading manager failed, creating from code %d\n", classID);
                }
            }
            SetManagerPtrInContext(index, manager);
        }
    }

    core::string problems;
    // The context has been filled by now, and validation fills it once more from the live objects,
    // so a false result does not restore the earlier slots.
    ValidateGlobalManagers(problems);
    if (!problems.empty())
    {
        error = Format("PlayerLoadGlobalManagers: %s\n", problems.c_str());
        return false;
    }
    GetPersistentManager().RaiseInstanceIDFloors();
    return true;
}

// Matches by derivation, so a subclass instance can fill its base class's slot. The live managers
// are collected once, before any slot is cleared, and each index counts its matches among them.
// Text is appended to problems, which the caller should pass in empty if it tests for emptiness
// afterwards.
void ValidateGlobalManagers(core::string& problems)
{
    const ManagerContext& context = GetManagerContext();
    const dynamic_array<Object*> managers = LiveManagers();
    for (int32_t index = 0; index < kManagerCount; ++index)
    {
        SetManagerPtrInContext(index, nullptr);
        const int32_t classID = context.classIDs[index];
        if (classID == -1)
            continue;
        Object* found = nullptr;
        int32_t count = 0;
        for (Object* manager : managers)
        {
            if (IsDerivedFromClassID(manager->GetClassID(), classID))
            {
                found = manager;
                ++count;
            }
        }
        if (count == 1)
            SetManagerPtrInContext(index, found);
        else if (index < kGlobalManagerCount)
        {
            problems += count > 1 ? " Too many instances of " : " Missing ";
            problems += GetManagerContextClassName(index);
        }
    }
}

void RebuildManagerContextAfterLevelLoad(AwakeFromLoadQueue& queue)
{
    // The queued managers are awoken before the live ones are collected, and while the slots still
    // hold their previous contents.
    queue.AwakeGroup(AwakeFromLoadQueue::kManagersGroup, kPostLoadFromQueue);
    queue.ClearGroup(AwakeFromLoadQueue::kManagersGroup);

    // Grouped by exact class ID, each group ordered by address.
    dynamic_array<Object*> managers = LiveManagers();
    const auto byClassThenAddress = [](const Object* a, const Object* b)
    {
        const int32_t classA = a->GetClassID();
        const int32_t classB = b->GetClassID();
        // std::less gives a total order even for pointers to unrelated objects, which the built-in
        // comparison does not promise.
        return classA != classB ? classA < classB : std::less<const Object*>()(a, b);
    };
    std::sort(managers.begin(), managers.end(), byClassThenAddress);

    const ManagerContext& context = GetManagerContext();
    for (int32_t index = 0; index < kManagerCount; ++index)
    {
        SetManagerPtrInContext(index, nullptr);
        const int32_t classID = context.classIDs[index];
        if (classID == -1)
            continue;
        // Both searches rely on the sort above. The first finds where class IDs stop being
        // smaller; from there equal IDs come before greater ones, so the second finds the end of
        // the group.
        const auto first =
            std::partition_point(managers.begin(), managers.end(),
                                 [classID](const Object* m) { return m->GetClassID() < classID; });
        const auto last = std::partition_point(
            first, managers.end(), [classID](const Object* m) { return m->GetClassID() == classID; });
        if (first == last)
        {
            SetManagerPtrInContext(index, CreateManagerFromCode(classID));
            continue;
        }
        if (last - first > 1)
            ErrorString(
                Format("Multiple managers are loaded of type: %s", GetManagerContextClassName(index)));
        // The other managers of the group stay alive; they are just not reachable through this
        // slot.
        SetManagerPtrInContext(index, *first);
    }
}

// Appends without clearing, so IDs already in the array are kept. Empty slots are skipped.
void CollectLevelGameManagerIDs(dynamic_array<int32_t>& instanceIDs)
{
    for (int32_t index = 0; index < kManagerCount; ++index)
    {
        const Object* manager = GetManagerPtrFromContext(index);
        if (manager != nullptr && IsDerivedFromClassID(manager->GetClassID(), ClassID::LevelGameManager))
            instanceIDs.push_back(manager->GetInstanceID());
    }
}

void DestroyLevelGameManagers()
{
    // The IDs are copied out first because destroying a manager changes the context's slots. Each
    // ID is then looked up again, so a manager that has gone in the meantime is skipped.
    dynamic_array<int32_t> instanceIDs(kMemDynamicArray);
    CollectLevelGameManagerIDs(instanceIDs);
    for (const int32_t instanceID : instanceIDs)
    {
        if (Object* manager = FindObjectInInstanceIDMap(instanceID))
            DestroyObjectChecked(manager, false);
    }
}
