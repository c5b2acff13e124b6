/*
 * Implements the reference count, the one-shot completion callback and the finishing step of
 * asynchronous operations. A callback is set once, then either invoked or cancelled; both paths
 * clear the fields before running foreign code, so the clean-up function runs at most once.
 */
#include "Runtime/Serialize/AsyncOperation.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"

void* AsyncOperation::operator new(size_t size)
{
    // The label must match the one in operator delete.
    return AllocateWithLabel(size, kMemDefault, kDefaultMemoryAlignment, __FILE__, __LINE__);
}

void AsyncOperation::operator delete(void* block)
{
    FreeWithLabel(block, kMemDefault);
}

void AsyncOperation::AddRef()
{
    m_ReferenceCount.fetch_add(1, std::memory_order_seq_cst);
}

void AsyncOperation::Release()
{
    // fetch_sub returns the old count, so 1 means this was the last reference. The acquire half
    // lets the deleting thread see what the other holders wrote before their release.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void AsyncOperation::SetCompletionCallback(CompletionCallback callback, Object* object, void* userData,
                                           CleanupFunction cleanup)
{
    m_CompletionCallback = callback;
    m_CallbackObjectID = object != nullptr ? object->GetInstanceID() : 0;
    m_UserData = userData;
    m_Cleanup = cleanup;
}

void AsyncOperation::InvokeCompletionCallback()
{
    if (m_CompletionCallback == nullptr)
        return;
    // Cleared first, so a callback that re-enters this operation cannot run twice.
    const CompletionCallback callback = m_CompletionCallback;
    const CleanupFunction cleanup = m_Cleanup;
    void* const userData = m_UserData;
    const int32_t objectID = m_CallbackObjectID;
    ClearCompletionCallback();
    if (Object* object = InstanceIDToObject(objectID))
        callback(object, userData);
    // Outside the object check, so the user data is released even when the object is gone and the
    // callback was skipped.
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::CancelCompletionCallback()
{
    if (m_CompletionCallback == nullptr)
        return;
    const CleanupFunction cleanup = m_Cleanup;
    void* const userData = m_UserData;
    ClearCompletionCallback();
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::ClearCompletionCallback()
{
    m_CompletionCallback = nullptr;
    m_Cleanup = nullptr;
    m_UserData = nullptr;
    m_CallbackObjectID = 0;
}

void PreloadManagerOperation::MarkDone()
{
    m_Progress.store(1.0f, std::memory_order_release);
    m_Done.store(true, std::memory_order_release);
}
