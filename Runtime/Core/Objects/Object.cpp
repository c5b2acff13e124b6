/*
 * Keeps an object's identity and flags word, and ties the object to the instance-ID map and to its
 * managed wrapper. Registration caches the class ID before the object enters the map, and release
 * undoes this after the destroy callbacks have run. Several fields share the flags word, so each
 * setter clears and writes its own bits only.
 */
#include "Runtime/Core/Objects/Object.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Internal/InstanceIDMapInternal.h"
#include "Runtime/Core/Objects/ScriptingObjectHooks.h"

Object::Object(MemoryLabel label)
{
    // Labels are kept in 13 bits; larger custom labels would be freed under the wrong one.
    VexelAssert((static_cast<uint32_t>(label) & ~kMemoryLabelMask) == 0);
    m_Flags = static_cast<uint32_t>(label) & kMemoryLabelMask;
}

Object::~Object()
{
    if (m_ManagedWrapper != nullptr)
        SetCachedScriptingObject(nullptr);
}

void Object::SetHideFlags(uint32_t hideFlags)
{
    // The mask drops higher bits that would spill into the neighbouring fields: 0x12 is stored as
    // 2, while its bit 4 would otherwise land on kPersistentBit.
    m_Flags = (m_Flags & ~kHideFlagsMask) | ((hideFlags << kHideFlagsShift) & kHideFlagsMask);
}

void Object::SetIsPersistent(bool persistent)
{
    m_Flags = persistent ? (m_Flags | kPersistentBit) : (m_Flags & ~kPersistentBit);
}

// Needs the complete object: during Object's constructor the virtual GetClassID would still answer
// 0.
void Object::CacheClassID()
{
    const uint32_t classID = static_cast<uint32_t>(GetClassID());
    m_Flags = (m_Flags & ~kClassIDMask) | ((classID << kClassIDShift) & kClassIDMask);
}

const char* Object::GetClassName() const
{
    return ClassIDToString(GetClassIDFromFlags());
}

Object* Object::AllocateAndRegisterInstanceID()
{
    LockInstanceIDMap();
    m_InstanceID = AllocateRuntimeInstanceIDUnlocked();
    CacheClassID();
    AddToInstanceIDMap(this);
    UnlockInstanceIDMap();
    return this;
}

void Object::InsertIntoInstanceIDMap()
{
    CacheClassID();
    AddToInstanceIDMap(this);
}

void Object::ReleaseInstanceID()
{
    // The callbacks run while the object still has its ID and its map entry, and with the caller's
    // mutex held.
    if (m_EventList != nullptr)
        InvokeAndDropEventCallbacks();
    EraseFromInstanceIDMap(this);
    m_InstanceID = 0;
}

void Object::SetCachedScriptingObject(ScriptingObject* wrapper)
{
    const ScriptingObjectHooks& hooks = HookSlot<ScriptingObjectHooks>::Get();
    if (wrapper != nullptr)
    {
        VexelAssert(m_ManagedWrapper == nullptr);
        m_ScriptingGCHandle = hooks.newPinnedGCHandle != nullptr ? hooks.newPinnedGCHandle(wrapper) : 0;
        m_ManagedWrapper = wrapper;
        return;
    }
    if (m_ManagedWrapper == nullptr)
        return;
    // The wrapper's link to this object is cut first, while the GC handle still keeps the wrapper
    // alive and in place.
    if (hooks.setWrapperNativeObject != nullptr)
        hooks.setWrapperNativeObject(m_ManagedWrapper, nullptr);
    if (hooks.freeGCHandle != nullptr && m_ScriptingGCHandle != 0)
        hooks.freeGCHandle(m_ScriptingGCHandle);
    m_ScriptingGCHandle = 0;
    m_ManagedWrapper = nullptr;
}
