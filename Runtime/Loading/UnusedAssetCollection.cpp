#include "Runtime/Loading/UnusedAssetCollection.h"

#include <sparsehash/dense_hash_map>

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

namespace
{
const UnusedAssetScriptingHooks& ScriptingHooks()
{
    return HookSlot<UnusedAssetScriptingHooks>::Get();
}

// Instance IDs of either sign get a flat lookup table of their own, indexed by the ID's
// magnitude, when the largest magnitude is below this or below kDirectTableSpread times the
// object count; IDs beyond it go through the hash map. Run-time IDs count down from -10 in
// steps of two, so a long session spreads its live objects over a range several times
// their count, and a flat table still costs less than filling and probing the hash map.
constexpr int64_t kDirectTableLimit = 64000;
constexpr int64_t kDirectTableSpread = 16;

// How far ahead the pass that reads every live object fetches the object it will read.
constexpr size_t kReadAhead = 16;
// How many IDs ahead marking a batch of reported IDs fetches the entry it will mark.
constexpr int32_t kMarkAhead = 16;

// Classes whose references keep nothing alive: once marked, they are not examined.
bool IsLeafClass(int32_t classID)
{
    switch (classID)
    {
    case ClassID::Texture:
    case ClassID::Texture2D:
    case ClassID::TextAsset:
    case ClassID::Mesh:
    case ClassID::TagManager:
    case ClassID::RenderTexture:
    case ClassID::Cubemap:
    case ClassID::ScriptMapper:
    case ClassID::MonoScript:
    case ClassID::Texture3D:
    case ClassID::AssetBundle:
    case ClassID::ResourceManager:
    case ClassID::NetworkManager:
    case ClassID::PreloadData:
    case ClassID::WebCamTexture:
    case ClassID::SparseTexture:
        return true;
    default:
        return false;
    }
}

struct InstanceIDHash
{
    size_t operator()(int32_t instanceID) const { return JenkinsHash32(static_cast<uint32_t>(instanceID)); }
};

// Bucket storage under the collector's label.
template <typename T> using CollectorAllocator = stl_allocator<T, kMemGarbageCollector>;

using Clock = std::chrono::steady_clock;

float MillisecondsBetween(Clock::time_point start, Clock::time_point end)
{
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count();
    return static_cast<float>(static_cast<double>(nanoseconds) * 1e-6);
}

// One run of the collection; everything it holds is freed at its end.
// The flags of the reference pass that marks an object's references.
constexpr TransferInstructionFlags kCollectionTransferFlags = 0x2002000;

class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    explicit GenericSlowGarbageCollector(bool includeScripts)
        : m_RemapTransfer(kCollectionTransferFlags, false),
          m_MeshHooks(HookSlot<UnusedAssetMeshHooks>::Get()),
          m_WalkScripts(includeScripts && ScriptingHooks().markFromScripts != nullptr)
    {
        m_IDToIndex.set_empty_key(kInstanceIDMapEmptyKey);
        m_RemapTransfer.SetGenerateIDFunctor(this);
    }

    void Run();

    // Marks the referenced object; the reference is left as it is.
    int32_t RemapID(int32_t instanceID, TransferMetaFlags) override
    {
        MarkInstanceID(instanceID);
        return instanceID;
    }
    // Marks the object of the ID; 0, an ID without entry and a marked entry do nothing.
    void MarkInstanceID(int32_t instanceID);
    // The same for each ID in order.
    void MarkInstanceIDs(const int32_t* instanceIDs, int32_t count);

private:
    // What the passes ask of an object, read from it once: the objects lie all over the
    // heap, and every further read of one is a cache miss.
    struct Entry
    {
        Object* object;
        // Class ID in bits 0-28, then the marked, persistent and hide-flag-4 bits.
        uint32_t bits;
        int32_t instanceID;
    };
    static constexpr uint32_t kClassIDMask = (1u << 29) - 1;
    static constexpr uint32_t kMarkedBit = 1u << 29;
    static constexpr uint32_t kPersistentBit = 1u << 30;
    static constexpr uint32_t kKeptByHideFlagBit = 1u << 31;

    static int32_t ClassOf(const Entry& entry) { return static_cast<int32_t>(entry.bits & kClassIDMask); }
    static bool IsMarked(const Entry& entry) { return (entry.bits & kMarkedBit) != 0; }

    void FindLiveObjects();
    bool IsRoot(const Entry& entry) const;
    void CreateObjectMapping();
    void MarkObjects();
    void MarkEntry(int32_t index);
    void MarkObject(const Object* object)
    {
        if (object != nullptr)
            MarkInstanceID(object->GetInstanceID());
    }
    void DrainWorkStack();
    void MarkFromScripts();
    void Examine(const Entry& entry);
    // The ID's slot in the flat tables, or null when the ID goes through the hash map.
    int32_t* DirectSlot(int32_t instanceID);
    int32_t FindIndex(int32_t instanceID);
    void DeleteObjects();

    static void MarkReached(void* collector, int32_t instanceID)
    {
        static_cast<GenericSlowGarbageCollector*>(collector)->MarkInstanceID(instanceID);
    }
    static void MarkAllReached(void* collector, const int32_t* instanceIDs, int32_t count)
    {
        static_cast<GenericSlowGarbageCollector*>(collector)->MarkInstanceIDs(instanceIDs, count);
    }

    google::dense_hash_map<int32_t, int32_t, InstanceIDHash, std::equal_to<int32_t>,
                           CollectorAllocator<std::pair<const int32_t, int32_t>>>
        m_IDToIndex;
    // Entry indices by the magnitude of positive and of negative instance IDs; -1 for none.
    dynamic_array<int32_t> m_PositiveTable{kMemGarbageCollector};
    dynamic_array<int32_t> m_NegativeTable{kMemGarbageCollector};
    dynamic_array<Entry> m_Objects{kMemGarbageCollector};
    dynamic_array<int32_t> m_WorkStack{kMemGarbageCollector};
    // Script behaviours marked since the last walk of the managed heap.
    dynamic_array<Object*> m_ReachedBehaviours{kMemGarbageCollector};
    PPtrRemapTransfer m_RemapTransfer;
    // Read once per run: the shortcuts are consulted for every renderer and filter examined.
    const UnusedAssetMeshHooks m_MeshHooks;
    // Scripts are included and the scripting runtime answers.
    bool m_WalkScripts;
};

void GenericSlowGarbageCollector::Run()
{
    const Clock::time_point start = Clock::now();
    dynamic_array<Object*> live(kMemGarbageCollector);
    const int32_t loadedBefore = FindAllDerivedObjects(ClassID::Object, &live, false);
    m_Objects.reserve(live.size());
    for (size_t i = 0; i < live.size(); ++i)
    {
        // The objects lie all over the heap: fetch one a few places ahead.
        if (i + kReadAhead < live.size())
            __builtin_prefetch(live[i + kReadAhead]);
        Object* object = live[i];
        uint32_t bits = static_cast<uint32_t>(object->GetClassIDFromFlags()) & kClassIDMask;
        if (object->IsPersistent())
            bits |= kPersistentBit;
        if ((object->GetHideFlags() & 4) != 0)
            bits |= kKeptByHideFlagBit;
        m_Objects.push_back({object, bits, object->GetInstanceID()});
    }
    live.clear();

    const Clock::time_point rootsStart = Clock::now();
    FindLiveObjects();
    const Clock::time_point mappingStart = Clock::now();
    CreateObjectMapping();
    const Clock::time_point markStart = Clock::now();
    MarkObjects();
    const Clock::time_point markEnd = Clock::now();

    if (FindAllDerivedObjects(ClassID::Object, nullptr, false) != loadedBefore)
        ErrorString(
            "UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or "
            "crashes.");

    const Clock::time_point deleteStart = Clock::now();
    DeleteObjects();
    const Clock::time_point deleteEnd = Clock::now();
    const int32_t loadedAfter = FindAllDerivedObjects(ClassID::Object, nullptr, false);
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->UnloadNonDirtyStreams();
    const Clock::time_point end = Clock::now();

    LogPrintf("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
              loadedBefore - loadedAfter, loadedAfter);
    LogPrintf("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  "
              "DeleteObjects: %f "
              "ms)\n\n",
              MillisecondsBetween(start, end), MillisecondsBetween(rootsStart, mappingStart),
              MillisecondsBetween(mappingStart, markStart), MillisecondsBetween(markStart, markEnd),
              MillisecondsBetween(deleteStart, deleteEnd));
}

bool GenericSlowGarbageCollector::IsRoot(const Entry& entry) const
{
    const int32_t classID = ClassOf(entry);
    if ((entry.bits & kPersistentBit) == 0)
    {
        if (classID == ClassID::MonoBehaviour)
        {
            if (static_cast<const Component*>(entry.object)->GetGameObjectOrNull() != nullptr)
                return true;
        }
        else if (IsDerivedFromClassID(classID, ClassID::Component) || classID == ClassID::AssetBundle)
        {
            return true;
        }
    }
    else if (classID == ClassID::AssetBundle)
    {
        return true;
    }
    return (entry.bits & kKeptByHideFlagBit) != 0;
}

void GenericSlowGarbageCollector::FindLiveObjects()
{
    int32_t index = 0;
    while (index < static_cast<int32_t>(m_Objects.size()))
    {
        Entry& entry = m_Objects[index];
        const int32_t classID = ClassOf(entry);
        // Scene objects are never unloaded here; they are reached through their components.
        if ((entry.bits & kPersistentBit) == 0 &&
            (classID == ClassID::GameObject || classID == ClassID::Transform))
        {
            entry = m_Objects.back();
            m_Objects.pop_back();
            continue;
        }
        if (IsRoot(entry))
            MarkEntry(index);
        ++index;
    }
}

void GenericSlowGarbageCollector::CreateObjectMapping()
{
    int64_t largestPositive = 0;
    int64_t largestNegative = 0;
    for (const Entry& entry : m_Objects)
    {
        largestPositive = std::max<int64_t>(largestPositive, entry.instanceID);
        largestNegative = std::max<int64_t>(largestNegative, -static_cast<int64_t>(entry.instanceID));
    }
    const int64_t tableLimit =
        std::max(kDirectTableLimit, kDirectTableSpread * static_cast<int64_t>(m_Objects.size()));
    if (largestPositive < tableLimit)
        m_PositiveTable.resize_initialized(static_cast<size_t>(largestPositive) + 1, -1);
    if (largestNegative < tableLimit)
        m_NegativeTable.resize_initialized(static_cast<size_t>(largestNegative) + 1, -1);

    for (int32_t index = 0; index < static_cast<int32_t>(m_Objects.size()); ++index)
    {
        const Entry& entry = m_Objects[index];
        if (IsMarked(entry))
            continue;
        if (int32_t* slot = DirectSlot(entry.instanceID))
            *slot = index;
        else
            m_IDToIndex[entry.instanceID] = index;
    }
}

int32_t* GenericSlowGarbageCollector::DirectSlot(int32_t instanceID)
{
    if (instanceID > 0 && static_cast<size_t>(instanceID) < m_PositiveTable.size())
        return &m_PositiveTable[static_cast<size_t>(instanceID)];
    const int64_t magnitude = -static_cast<int64_t>(instanceID);
    if (instanceID < 0 && static_cast<uint64_t>(magnitude) < m_NegativeTable.size())
        return &m_NegativeTable[static_cast<size_t>(magnitude)];
    return nullptr;
}

int32_t GenericSlowGarbageCollector::FindIndex(int32_t instanceID)
{
    if (const int32_t* slot = DirectSlot(instanceID))
        return *slot;
    const auto found = m_IDToIndex.find(instanceID);
    return found != m_IDToIndex.end() ? found->second : -1;
}

void GenericSlowGarbageCollector::MarkEntry(int32_t index)
{
    Entry& entry = m_Objects[index];
    entry.bits |= kMarkedBit;
    if (!IsLeafClass(ClassOf(entry)))
        m_WorkStack.push_back(index);
}

void GenericSlowGarbageCollector::MarkInstanceID(int32_t instanceID)
{
    if (instanceID == 0)
        return;
    const int32_t index = FindIndex(instanceID);
    if (index < 0 || IsMarked(m_Objects[index]))
        return;
    MarkEntry(index);
}

// The entries lie in the order the objects were found, not in ID order, so each reported
// ID's entry is a miss of its own: it is fetched kMarkAhead IDs early.
void GenericSlowGarbageCollector::MarkInstanceIDs(const int32_t* instanceIDs, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (i + kMarkAhead < count && instanceIDs[i + kMarkAhead] != 0)
        {
            const int32_t ahead = FindIndex(instanceIDs[i + kMarkAhead]);
            if (ahead >= 0)
                __builtin_prefetch(&m_Objects[ahead]);
        }
        MarkInstanceID(instanceIDs[i]);
    }
}

void GenericSlowGarbageCollector::MarkObjects()
{
    for (int32_t index = 0; index < kManagerCount; ++index)
        MarkObject(GetManagerPtrFromContext(index));
    DrainWorkStack();
    if (m_WalkScripts)
        MarkFromScripts();
}

void GenericSlowGarbageCollector::DrainWorkStack()
{
    while (!m_WorkStack.empty())
    {
        const int32_t index = m_WorkStack.back();
        m_WorkStack.pop_back();
        Examine(m_Objects[index]);
    }
}

// Native marking and walks of the managed heap take turns until neither finds anything new:
// a walk reports what the behaviours reached so far hold, marking that reaches further
// behaviours, and those are walked next.
void GenericSlowGarbageCollector::MarkFromScripts()
{
    MemoryManagerNotifyScanBegin();
    dynamic_array<Object*> batch(kMemGarbageCollector);
    bool includeStatics = true;
    while (includeStatics || !m_ReachedBehaviours.empty())
    {
        batch.swap(m_ReachedBehaviours);
        m_ReachedBehaviours.clear();
        const ScriptWalkRequest request{batch.data(),    static_cast<int32_t>(batch.size()),
                                        includeStatics,  static_cast<int32_t>(m_Objects.size()),
                                        &MarkAllReached, this};
        ScriptingHooks().markFromScripts(request);
        includeStatics = false;
        DrainWorkStack();
    }
    MemoryManagerNotifyScanEnd();
}

void GenericSlowGarbageCollector::Examine(const Entry& entry)
{
    Object& object = *entry.object;
    switch (ClassOf(entry))
    {
    case ClassID::GameObject:
    {
        const GameObject& gameObject = static_cast<const GameObject&>(object);
        for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
            MarkObject(gameObject.GetComponentPtrAtIndex(i));
        return;
    }
    case ClassID::Transform:
    {
        const Transform& transform = static_cast<const Transform&>(object);
        MarkObject(transform.GetGameObjectOrNull());
        for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
            MarkObject(transform.GetChild(i));
        MarkObject(transform.GetParent());
        return;
    }
    case ClassID::MeshRenderer:
        if (m_MeshHooks.markMeshRenderer != nullptr)
        {
            m_MeshHooks.markMeshRenderer(object, &MarkReached, this);
            return;
        }
        break;
    case ClassID::MeshFilter:
        if (m_MeshHooks.markMeshFilter != nullptr)
        {
            m_MeshHooks.markMeshFilter(object, &MarkReached, this);
            return;
        }
        break;
    case ClassID::MonoBehaviour:
        if (m_WalkScripts)
        {
            MarkObject(static_cast<const Component&>(object).GetGameObjectOrNull());
            m_ReachedBehaviours.push_back(&object);
            return;
        }
        break;
    default:
        break;
    }
    object.VirtualTransferRemapPPtrs(m_RemapTransfer);
}

void GenericSlowGarbageCollector::DeleteObjects()
{
    dynamic_array<int32_t> unused(kMemGarbageCollector);
    dynamic_array<int32_t> behaviours(kMemGarbageCollector);
    for (const Entry& entry : m_Objects)
    {
        if (IsMarked(entry))
            continue;
        unused.push_back(entry.instanceID);
        if (ClassOf(entry) == ClassID::MonoBehaviour)
            behaviours.push_back(entry.instanceID);
    }
    if (ScriptingHooks().willDestroyBehaviour != nullptr)
    {
        for (int32_t instanceID : behaviours)
        {
            if (Object* behaviour = FindObjectInInstanceIDMap(instanceID))
                ScriptingHooks().willDestroyBehaviour(*behaviour);
        }
    }
    DestroyObjectsByInstanceIDs(unused.data(), static_cast<int32_t>(unused.size()));
}
} // namespace

void CollectUnusedAssets(bool includeScripts)
{
    GenericSlowGarbageCollector collector(includeScripts);
    collector.Run();
    if (const auto destroyFreeTextures =
            HookSlot<UnusedAssetTextureHooks>::Get().destroyFreeTemporaryTextures)
        destroyFreeTextures();
}
