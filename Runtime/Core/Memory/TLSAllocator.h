#pragma once

// Finds the calling thread's StackAllocator: the holder behind label TempAlloc. Each engine
// thread hands it a stack at its start and takes it back at its end. The stack is found
// through one process-wide thread-local slot, which is why only one instance may exist.

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

class TLSAllocator final : public BaseAllocator
{
public:
    // Stacks the sums can see; more threads still get theirs.
    static constexpr int kMaxThreads = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    // Null when the calling thread has no stack.
    void* Allocate(size_t size, size_t align) override;
    // Null unless the calling thread's stack holds the block.
    void* Reallocate(void* ptr, size_t size, size_t align) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    bool IsAssigned() const override { return t_Stack != nullptr; }

    size_t GetAllocatedBytes() const override;
    size_t GetAllocatedBytesWithOverhead() const override;
    size_t GetReservedBytes() const override;
    size_t GetPtrSize(const void* ptr) const override;

    // Takes a StackAllocator allocated under label Manager as the calling thread's stack.
    void ThreadInitialize(BaseAllocator* stack) override;
    // Destroys the calling thread's stack and frees it under label Manager.
    void ThreadCleanup() override;

    static StackAllocator* GetCurrentAllocator() { return t_Stack; }

private:
    template <typename Get> size_t SumOverStacks(Get get) const;

    // Initial-exec, as the allocator thread slot explains.
    [[gnu::tls_model("initial-exec")]] static thread_local constinit StackAllocator* t_Stack;
    // Guards m_Stacks, so that a sum never reads a stack its thread is destroying.
    mutable Mutex m_Mutex;
    StackAllocator* m_Stacks[kMaxThreads] = {};
};
