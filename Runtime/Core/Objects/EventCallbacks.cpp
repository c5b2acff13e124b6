// Object event callbacks. Nodes are fixed-size blocks of one process-wide pool, created by
// a start-up hook and destroyed by the matching shutdown hook. The pool takes no lock:
// callbacks are added and removed on the main thread, and released when objects are
// destroyed under the instance-ID map's mutex.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/BlockAllocator.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/InitCleanup.h"

namespace
{
constexpr int32_t kEventNodeChunkSize = 4096;

BlockAllocator* g_EventNodePool = nullptr;

void CreateEventNodePool()
{
    g_EventNodePool = VEXEL_NEW(BlockAllocator, kMemManager, static_cast<int32_t>(sizeof(EventCallbackNode)),
                                kEventNodeChunkSize, kMemPoolAlloc);
}

void DestroyEventNodePool()
{
    VEXEL_DELETE(g_EventNodePool, kMemManager);
    g_EventNodePool = nullptr;
}

struct EventNodePoolStartup
{
    EventNodePoolStartup() { RegisterInitCleanupCallbacks(&CreateEventNodePool, &DestroyEventNodePool, 0); }
} g_EventNodePoolStartup;
} // namespace

void Object::AddEventCallback(ObjectEventCallback callback, void* userData)
{
    VexelAssert(g_EventNodePool != nullptr);
    if (g_EventNodePool == nullptr)
        return;
    auto* node = static_cast<EventCallbackNode*>(g_EventNodePool->Allocate());
    if (node == nullptr)
        return;
    *node = EventCallbackNode{userData, m_EventList, callback};
    m_EventList = node;
}

void Object::RemoveEventCallback(ObjectEventCallback callback, void* userData)
{
    for (EventCallbackNode** link = &m_EventList; *link != nullptr; link = &(*link)->next)
    {
        EventCallbackNode* node = *link;
        if (node->callback == callback && node->userData == userData)
        {
            *link = node->next;
            g_EventNodePool->Deallocate(node);
            return;
        }
    }
}

bool Object::HasEventCallback(ObjectEventCallback callback, void* userData) const
{
    for (const EventCallbackNode* node = m_EventList; node != nullptr; node = node->next)
    {
        if (node->callback == callback && node->userData == userData)
            return true;
    }
    return false;
}

void Object::InvokeEventCallbacks(int32_t eventCode)
{
    EventCallbackNode* node = m_EventList;
    while (node != nullptr)
    {
        EventCallbackNode* next = node->next;
        node->callback(node->userData, this, eventCode);
        node = next;
    }
}

void Object::InvokeAndDropEventCallbacks()
{
    InvokeEventCallbacks(kEventWillDestroyObject);
    while (m_EventList != nullptr)
    {
        EventCallbackNode* node = m_EventList;
        m_EventList = node->next;
        g_EventNodePool->Deallocate(node);
    }
}
