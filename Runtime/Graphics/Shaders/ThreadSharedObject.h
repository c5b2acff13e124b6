#pragma once

// Base of data objects shared between threads (property sheets, GPU program variant sets):
// a reference count that starts at 1 and changes only by sequentially consistent atomic
// adds, so any thread may take and drop references; the last release destroys the object.
// The object's content has no lock.

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Memory/Allocation.h"

class ThreadSharedObject
{
public:
    ThreadSharedObject() = default;
    // A copy is a new object: its own count starts at 1.
    ThreadSharedObject(const ThreadSharedObject&) {}
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;
    virtual ~ThreadSharedObject() = default;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    // For an object made with VEXEL_NEW under `label`: drops a reference and, at the last,
    // destroys the object and frees its block.
    void ReleaseWithLabel(MemoryLabel label)
    {
        if (m_RefCount.fetch_add(-1, std::memory_order_seq_cst) == 1)
            VEXEL_DELETE(this, label);
    }
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_seq_cst); }

private:
    std::atomic<int32_t> m_RefCount{1};
};
