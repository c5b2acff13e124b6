/*
 * Keeps two stores: the callback table, made on first registration, and the registry tables with
 * records, names and the derivation matrix. Start-up creates the registry tables, collects
 * callbacks, and then InitializeClassTables runs the registration callbacks, which add the
 * records, and condenses the base links into one bit per pair of classes. From then on a
 * derivation query is a single bit test, and objects are made through the factory in the record.
 * Shutdown runs the cleanup callbacks and frees each store separately.
 */
#include "Runtime/Core/Objects/ClassRegistry.h"

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Internal/InstanceIDMapInternal.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
struct ClassCallbacks
{
    ClassCallback registration = nullptr;
    ClassCallback init = nullptr;
    ClassCallback postInit = nullptr;
    ClassCallback cleanup = nullptr;

    // Tells a used entry from the empty ones that growing the table leaves between class IDs.
    bool HasAny() const { return registration || init || postInit || cleanup; }
};

// Compares the text of the names. The default order would compare pointers, and a lookup with the
// same name in another buffer would fail.
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Rounds up to whole 32-bit words: 32 bits need (32 + 31) / 32 = 1 word, 33 bits need 64 / 32 = 2.
constexpr uint32_t BitWords(uint32_t bits)
{
    return (bits + 31) / 32;
}

// The upper part of the index picks the word and the low five bits the position in it: bit 70 is
// word 2, position 6. The caller keeps the index in range.
bool TestBit(const uint32_t* words, uint32_t bit)
{
    return (words[bit >> 5] >> (bit & 31)) & 1u;
}

void SetBit(uint32_t* words, uint32_t bit)
{
    words[bit >> 5] |= 1u << (bit & 31);
}

// The registry's tables, created empty by the instance-ID map's start-up hook. Records are
// indexed by class ID, so every walk goes in ascending ID order.
struct RegistryTables
{
    ClassRecord records[kClassIDCount] = {};
    bool hasRecord[kClassIDCount] = {};
    core::map<const char*, int32_t, kMemBaseObject, CStringLess> nameToClassID;
    // Bit (base + kClassIDCount * derived) is set when derived is base or derives from it.
    uint32_t derivation[BitWords(kClassIDCount * kClassIDCount)] = {};
    // Set when InitializeClassTables has built the derivation matrix.
    bool initialized = false;
};

RegistryTables* g_Registry = nullptr;

// Indexed by class ID, grown on demand. The array object under BaseObject, its storage
// under Permanent; made on first use, freed by CallClassCleanupCallbacks.
dynamic_array<ClassCallbacks>* g_ClassCallbacks = nullptr;

dynamic_array<ClassCallbacks>& GetClassCallbackTable()
{
    if (g_ClassCallbacks == nullptr)
        g_ClassCallbacks = VEXEL_NEW(dynamic_array<ClassCallbacks>, kMemBaseObject, kMemPermanent);
    return *g_ClassCallbacks;
}

// Follows the base links up to a record without a base. The start counts too, so a class derives
// from itself. Comparing addresses is enough because each class ID has one fixed record slot.
bool IsDerivedFromRecord(const ClassRecord* derived, const ClassRecord* base)
{
    for (; derived != nullptr; derived = derived->base)
    {
        if (derived == base)
            return true;
    }
    return false;
}

template <typename Select> void CallClassCallbacks(Select select)
{
    // The table is re-read after each call: a callback may register further classes.
    for (uint32_t classID = 0; g_ClassCallbacks != nullptr && classID < g_ClassCallbacks->size(); ++classID)
    {
        // The pointer is copied out before the call, so the callback may grow the table and move
        // its storage. A class that a callback registers under a higher ID is still reached in
        // this pass; one under a lower ID is not.
        if (ClassCallback callback = select((*g_ClassCallbacks)[classID]))
            callback();
    }
}
} // namespace

// Has to run before the registration callbacks: without the tables, RegisterClassRecord drops the
// record.
void CreateClassRegistryTables()
{
    g_Registry = VEXEL_NEW(RegistryTables, kMemBaseObject);
}

// Invalidates pointers obtained from FindClassRecord. With the pointer null, later queries answer
// as for an unregistered class.
void DestroyClassRegistryTables()
{
    VEXEL_DELETE(g_Registry, kMemBaseObject);
    g_Registry = nullptr;
}

void RegisterClassCallbacks(int32_t classID, ClassCallback registration, ClassCallback init,
                            ClassCallback postInit, ClassCallback cleanup)
{
    VexelAssert(IsValidClassID(classID));
    if (!IsValidClassID(classID))
        return;
    dynamic_array<ClassCallbacks>& table = GetClassCallbackTable();
    // Grows just far enough for this ID: with 10 entries, registering ID 20 resizes to 21 and
    // leaves 10 to 19 empty.
    if (table.size() <= static_cast<uint32_t>(classID))
        table.resize_initialized(classID + 1);
    ClassCallbacks& entry = table[classID];
    // The message does not stop the registration; the last callbacks win, unlike records, where
    // the first one wins.
    if (entry.HasAny())
    {
        DebugStringToFile(Format("ClassID: %d is already registered. ClassID's have to be unique", classID),
                          0, __FILE__, __LINE__, kLogOutOfMemory, 0, 0);
    }
    entry = ClassCallbacks{registration, init, postInit, cleanup};
}

void RegisterClassRecord(int32_t classID, int32_t baseClassID, const char* name, int32_t size,
                         ObjectFactory factory, bool isAbstract)
{
    VexelAssert(g_Registry != nullptr && IsValidClassID(classID));
    // Ignoring a second record lets a class be registered early as someone's base and again by its
    // own callback. It also keeps base pointers that already lead to the record meaningful.
    if (g_Registry == nullptr || !IsValidClassID(classID) || g_Registry->hasRecord[classID])
        return;
    // The base is looked up now and not again, so one registered later would stay unlinked. The
    // pointer remains valid as long as the tables do, because the records sit in a fixed array.
    g_Registry->records[classID] =
        ClassRecord{FindClassRecord(baseClassID), factory, classID, name, size, isAbstract};
    g_Registry->hasRecord[classID] = true;
    g_Registry->nameToClassID[name] = classID;
}

const ClassRecord* FindClassRecord(int32_t classID)
{
    if (g_Registry == nullptr || !IsValidClassID(classID) || !g_Registry->hasRecord[classID])
        return nullptr;
    return &g_Registry->records[classID];
}

const char* ClassIDToString(int32_t classID)
{
    const ClassRecord* record = FindClassRecord(classID);
    return record != nullptr ? record->name : "";
}

int32_t StringToClassID(const char* name)
{
    if (g_Registry == nullptr || name == nullptr)
        return -1;
    const auto found = g_Registry->nameToClassID.find(name);
    return found != g_Registry->nameToClassID.end() ? found->second : -1;
}

int32_t ClassNameToClassID(const core::string& name)
{
    return StringToClassID(name.c_str());
}

int32_t GetSuperClassID(int32_t classID)
{
    const ClassRecord* record = FindClassRecord(classID);
    return record != nullptr && record->base != nullptr ? record->base->classID : 0;
}

bool IsDerivedFromClassID(int32_t derivedClassID, int32_t baseClassID)
{
    // The range checks protect the bit index: an ID beyond the last column would read another
    // class's row or run past the matrix.
    if (g_Registry == nullptr || !IsValidClassID(derivedClassID) || !IsValidClassID(baseClassID))
        return false;
    // Each derived class has a row of kClassIDCount bits. With 236 class IDs, base 2 and derived 3
    // give bit 2 + 236 * 3 = 710, which is word 22, position 6.
    return TestBit(g_Registry->derivation,
                   static_cast<uint32_t>(baseClassID + kClassIDCount * derivedClassID));
}

// Depends on the derivation matrix, so it appends nothing until InitializeClassTables has built
// it. Entries already in result are kept.
void FindAllDerivedClasses(int32_t classID, dynamic_array<int32_t>& result, bool onlyNonAbstract)
{
    for (int32_t derived = 0; derived < kClassIDCount; ++derived)
    {
        const ClassRecord* record = FindClassRecord(derived);
        if (record == nullptr || !IsDerivedFromClassID(derived, classID))
            continue;
        if (onlyNonAbstract && record->isAbstract)
            continue;
        result.push_back(derived);
    }
}

Object* CreateObjectOfClass(int32_t classID, int32_t instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const ClassRecord* record = FindClassRecord(classID);
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    Object* object = record->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    // A given ID is set before the object goes into the map. In kCreateObjectFromNonMainThread
    // mode neither insertion below applies, and the caller has to see to it later.
    if (instanceID != 0)
    {
        object->SetInstanceID(instanceID);
        object->CacheClassID();
        if (mode == kCreateObjectDefault)
            AddToInstanceIDMapLocked(object);
        else if (mode == kCreateObjectDefaultNoLock)
            AddToInstanceIDMap(object);
    }
    else if (mode == kCreateObjectDefaultNoLock)
    {
        // The caller holds the map's mutex here, so the ID comes from the unlocked allocator.
        object->SetInstanceID(AllocateRuntimeInstanceIDUnlocked());
        object->InsertIntoInstanceIDMap();
    }
    else
    {
        // Reached by both remaining modes when no ID was given, so kCreateObjectFromNonMainThread
        // keeps an object out of the map only together with a known ID.
        object->AllocateAndRegisterInstanceID();
    }
    return object;
}

void InitializeClassTables()
{
    // Records have to be complete before the matrix is filled, since its bits are derived from
    // their base links.
    CallClassCallbacks([](const ClassCallbacks& entry) { return entry.registration; });

    VexelAssert(g_Registry != nullptr);
    if (g_Registry == nullptr)
        return;
    // Clearing first means a repeated call leaves no stale bits.
    std::memset(g_Registry->derivation, 0, sizeof(g_Registry->derivation));
    for (int32_t derived = 0; derived < kClassIDCount; ++derived)
    {
        const ClassRecord* derivedRecord = FindClassRecord(derived);
        if (derivedRecord == nullptr)
            continue;
        // Tests each pair of registered classes once, walking the base chain now so that queries
        // need not. The diagonal bit is set as well, because a record derives from itself.
        for (int32_t base = 0; base < kClassIDCount; ++base)
        {
            const ClassRecord* baseRecord = FindClassRecord(base);
            if (baseRecord != nullptr && IsDerivedFromRecord(derivedRecord, baseRecord))
                SetBit(g_Registry->derivation, static_cast<uint32_t>(base + kClassIDCount * derived));
        }
    }
    g_Registry->initialized = true;
}

bool AreClassTablesInitialized()
{
    return g_Registry != nullptr && g_Registry->initialized;
}

void CallClassInitCallbacks()
{
    CallClassCallbacks([](const ClassCallbacks& entry) { return entry.init; });
}

void CallClassPostInitCallbacks()
{
    CallClassCallbacks([](const ClassCallbacks& entry) { return entry.postInit; });
}

void CallClassCleanupCallbacks()
{
    // Makes a second call harmless. The table is freed only after the loop, as the loop still
    // reads it between callbacks.
    if (g_ClassCallbacks == nullptr)
        return;
    CallClassCallbacks([](const ClassCallbacks& entry) { return entry.cleanup; });
    VEXEL_DELETE(g_ClassCallbacks, kMemBaseObject);
    g_ClassCallbacks = nullptr;
}
