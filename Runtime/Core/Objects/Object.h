#pragma once

// The root of every engine class. An object carries its instance ID, a flags word (memory
// label, hide flags, persistence, class ID) and two links: its event-callback list and its
// managed wrapper. Objects are made only through their class's factory (ClassRegistry.h)
// and destroyed only through DeleteObject and its variants (ObjectDestruction.h).

#include <cstdint>

#include "Runtime/Core/Memory/MemoryLabels.h"

// The four transfer visitors belong to serialization; the object model only names them.
class BinaryWriteTransfer;
class BinaryReadTransfer;
class PPtrRemapTransfer;
class TypeTreeBuilder;
// A managed object of the scripting runtime, opaque to the object model.
class ScriptingObject;
class Object;

// The mode Object::PostLoad receives: why the object has just become live.
enum PostLoadMode : int32_t
{
    // A manager created from code at start-up, or a component attached to a game object
    // that is not active in the hierarchy.
    kPostLoadCreatedFromCode = 0,
    // Loaded alone, on demand, on the main thread.
    kPostLoadLoadedOnDemand = 1,
    // Loaded and integrated through the awake-from-load queue.
    kPostLoadFromQueue = 3,
    // Created at run time or cloned.
    kPostLoadCreatedAtRunTime = 4,
    // Activated.
    kPostLoadActivation = 8,
};

// Event codes passed to event callbacks.
enum ObjectEventCode : int32_t
{
    kEventRendererBecameVisible = 0,
    kEventRendererBecameInvisible = 1,
    kEventWillDestroyObject = 2,
    kEventAnimator = 3,
};

using ObjectEventCallback = void (*)(void* userData, Object* object, int32_t eventCode);

// One registered event callback. Nodes come from the "EventManager" block pool.
struct EventCallbackNode
{
    void* userData;
    EventCallbackNode* next;
    ObjectEventCallback callback;
};

class Object
{
public:
    // Flags word layout.
    static constexpr uint32_t kMemoryLabelMask = 0x1fff;  // bits 0-12
    static constexpr uint32_t kHeapStorageBit = 1u << 13; // storage is a heap block of its allocator
    static constexpr uint32_t kHideFlagsShift = 15;       // bits 15-18
    static constexpr uint32_t kHideFlagsMask = 0xfu << kHideFlagsShift;
    static constexpr uint32_t kPersistentBit = 1u << 19;
    static constexpr uint32_t kClassIDShift = 20; // bits 20-31
    static constexpr uint32_t kClassIDMask = 0xfffu << kClassIDShift;

    explicit Object(MemoryLabel label);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unbinds the managed wrapper when one is bound.
    virtual ~Object();

    // The clean-up hook before destruction: classes that hold device or physics resources
    // release them here and answer 1.
    virtual int32_t ReservedQuery() { return 0; }
    // Called after the object was read from a file, cloned, activated or created from code.
    virtual void PostLoad(int32_t mode) { (void)mode; }
    // Called on the loading thread right after a threaded read.
    virtual void PostLoadOnLoadingThread() {}
    virtual void CheckConsistency() {}
    // Sets the class's default field values.
    virtual void Reset() {}
    virtual void ResetWithScripts() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) { (void)name; }
    virtual bool ClassQuery10() const { return false; }
    // Stores the low four bits of the argument as the hide flags.
    virtual void SetHideFlags(uint32_t hideFlags);
    virtual int32_t GetExtraMemoryBytes() const { return 0; }
    // The class's constant class ID.
    virtual int32_t GetClassID() const { return 0; }
    virtual bool IsScriptBacked() const { return false; }
    // The transfer entry points; no field of Object itself is serialized.
    virtual void VirtualTransferWrite(BinaryWriteTransfer& transfer) { (void)transfer; }
    virtual void VirtualTransferRead(BinaryReadTransfer& transfer) { (void)transfer; }
    virtual void VirtualTransferRemapPPtrs(PPtrRemapTransfer& transfer) { (void)transfer; }
    virtual void VirtualTransferTypeTree(TypeTreeBuilder& transfer) { (void)transfer; }

    int32_t GetInstanceID() const { return m_InstanceID; }
    // For the factory path and the persistent manager, which hand out positive IDs.
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    MemoryLabel GetMemoryLabel() const { return static_cast<MemoryLabel>(m_Flags & kMemoryLabelMask); }
    uint32_t GetHideFlags() const { return (m_Flags & kHideFlagsMask) >> kHideFlagsShift; }
    bool IsPersistent() const { return (m_Flags & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent);
    // The class ID stored in the flags word when the object received its instance ID.
    int32_t GetClassIDFromFlags() const { return static_cast<int32_t>(m_Flags >> kClassIDShift); }
    // Writes GetClassID into the flags word.
    void CacheClassID();
    uint32_t GetFlags() const { return m_Flags; }
    // The registered name of the class ID in the flags word.
    const char* GetClassName() const;

    // Under the map's mutex: takes the next run-time instance ID, caches the class ID and
    // enters the object into the instance-ID map. Returns the object.
    Object* AllocateAndRegisterInstanceID();
    // Caches the class ID and enters the object into the map; the caller holds the mutex.
    void InsertIntoInstanceIDMap();
    // Calls the event callbacks with kEventWillDestroyObject, drops them, erases the object
    // from the map and sets its instance ID to 0. The caller holds the map's mutex.
    void ReleaseInstanceID();

    // Event callbacks, newest first. The same pair may be added twice.
    void AddEventCallback(ObjectEventCallback callback, void* userData);
    // Removes the first node holding exactly this pair; no match does nothing.
    void RemoveEventCallback(ObjectEventCallback callback, void* userData);
    bool HasEventCallback(ObjectEventCallback callback, void* userData) const;
    // Calls every node in list order. The next node is read before each call, so a callback
    // may remove its own node.
    void InvokeEventCallbacks(int32_t eventCode);

    // Binds a managed wrapper (only to an object that has none) or, with null, unbinds the
    // bound one. The scripting bridge's hooks pin and release the wrapper.
    void SetCachedScriptingObject(ScriptingObject* wrapper);
    ScriptingObject* GetCachedScriptingObject() const { return m_ManagedWrapper; }
    uint32_t GetScriptingGCHandle() const { return m_ScriptingGCHandle; }

private:
    void InvokeAndDropEventCallbacks();

    int32_t m_InstanceID = 0;
    uint32_t m_Flags = 0;
    EventCallbackNode* m_EventList = nullptr;
    // A pinned GC handle that keeps the managed wrapper alive; 0 without a wrapper.
    uint32_t m_ScriptingGCHandle = 0;
    ScriptingObject* m_ManagedWrapper = nullptr;
};
