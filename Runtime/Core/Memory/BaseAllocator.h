#pragma once

// The interface of every allocator behind the memory manager. Each allocator keeps its
// own statistics and can tell whether it owns a block, which is what lets a block be freed
// under any label.

#include <cstddef>
#include <cstdint>

class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() = default;
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    // Null when no memory could be had; allocators never report that themselves.
    virtual void* Allocate(size_t size, size_t align) = 0;
    // Null on failure, the old block still valid and owned.
    virtual void* Reallocate(void* ptr, size_t size, size_t align);
    virtual void Deallocate(void* ptr) = 0;
    // True when ptr is a live block handed out by this allocator.
    virtual bool Contains(const void* ptr) const = 0;
    // False when the allocator cannot serve the calling thread.
    virtual bool IsAssigned() const { return true; }
    virtual bool CheckIntegrity() { return true; }
    virtual bool ValidateState() { return true; }

    virtual size_t GetAllocatedBytes() const { return m_AllocatedBytes; }
    virtual size_t GetAllocatedBytesWithOverhead() const { return GetAllocatedBytes() + m_OverheadBytes; }
    virtual size_t GetReservedBytes() const { return m_ReservedBytes; }
    virtual size_t GetPeakAllocatedBytes() const { return m_PeakAllocatedBytes; }
    virtual int64_t GetAllocationCount() const { return m_AllocationCount; }

    // Add one per block to histogram[min(floor(log2 size), buckets - 1)].
    virtual void CollectFreeBlockHistogram(uint32_t* histogram, int buckets);
    virtual void CollectUsedBlockHistogram(uint32_t* histogram, int buckets);

    // The requested size of a live block.
    virtual size_t GetPtrSize(const void* ptr) const;
    // The address the allocator knows the block by, or null.
    virtual void* GetRealPointer(void* ptr) const;
    const char* GetName() const { return m_Name; }
    int32_t GetIdentifier() const { return m_Identifier; }

    // Per-thread set-up and tear-down (the per-thread stack holder uses them).
    virtual void ThreadInitialize(BaseAllocator* allocator);
    virtual void ThreadCleanup();
    virtual void OnFrameEnd() {}

protected:
    // Moves the data into a new block of this allocator and frees the old one; null, the old
    // block untouched, when no new block can be had.
    void* MoveToNewBlock(void* ptr, size_t oldSize, size_t size, size_t align);
    void AddBlockStatistics(size_t size, size_t overhead);
    void RemoveBlockStatistics(size_t size, size_t overhead);

    const char* m_Name;
    int32_t m_Identifier;
    size_t m_AllocatedBytes = 0;
    size_t m_ReservedBytes = 0;
    size_t m_OverheadBytes = 0;
    size_t m_PeakAllocatedBytes = 0;
    int64_t m_AllocationCount = 0;
};
