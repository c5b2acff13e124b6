/*
 * Forwards temporary allocations to the stack of the calling thread and adds up the figures of all
 * listed stacks. The thread-local slot gives the owner its stack without a lock, while m_Stacks,
 * under the mutex, lets other threads reach the counters. ThreadInitialize must come before a
 * thread's first allocation and ThreadCleanup after its last.
 */
#include "Runtime/Core/Memory/TLSAllocator.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"

#include <atomic>

namespace
{
constinit std::atomic<int> g_InstanceCount{0};
} // namespace

[[gnu::tls_model("initial-exec")]] thread_local constinit StackAllocator* TLSAllocator::t_Stack = nullptr;

TLSAllocator::TLSAllocator(const char* name) : BaseAllocator(name)
{
    // A second instance is reported but still constructed, and it would share t_Stack with the
    // first.
    if (g_InstanceCount.fetch_add(1, std::memory_order_relaxed) != 0)
        ErrorString("Only one instance of the TLS allocator is allowed because of TLS implementation");
}

TLSAllocator::~TLSAllocator()
{
    g_InstanceCount.fetch_sub(1, std::memory_order_relaxed);
}

void* TLSAllocator::Allocate(size_t size, size_t align)
{
    StackAllocator* stack = t_Stack;
    return stack ? stack->Allocate(size, align) : nullptr;
}

void* TLSAllocator::Reallocate(void* ptr, size_t size, size_t align)
{
    StackAllocator* stack = t_Stack;
    // A null ptr is never contained, so resizing null gives null here instead of allocating.
    return stack && stack->Contains(ptr) ? stack->Reallocate(ptr, size, align) : nullptr;
}

void TLSAllocator::Deallocate(void* ptr)
{
    if (StackAllocator* stack = t_Stack)
        stack->Deallocate(ptr);
}

bool TLSAllocator::Contains(const void* ptr) const
{
    StackAllocator* stack = t_Stack;
    return stack != nullptr && stack->Contains(ptr);
}

size_t TLSAllocator::GetPtrSize(const void* ptr) const
{
    StackAllocator* stack = t_Stack;
    return stack ? stack->GetPtrSize(ptr) : 0;
}

// The lock keeps the stacks alive, not still: their owners go on allocating, so the sum is a
// momentary figure.
template <typename Get> size_t TLSAllocator::SumOverStacks(Get get) const
{
    Mutex::AutoLock lock(m_Mutex);
    size_t sum = 0;
    for (const StackAllocator* stack : m_Stacks)
    {
        if (stack != nullptr)
            sum += get(*stack);
    }
    return sum;
}

size_t TLSAllocator::GetAllocatedBytes() const
{
    return SumOverStacks([](const StackAllocator& stack) { return stack.GetAllocatedBytes(); });
}

size_t TLSAllocator::GetAllocatedBytesWithOverhead() const
{
    return SumOverStacks([](const StackAllocator& stack) { return stack.GetAllocatedBytesWithOverhead(); });
}

size_t TLSAllocator::GetReservedBytes() const
{
    return SumOverStacks([](const StackAllocator& stack) { return stack.GetReservedBytes(); });
}

void TLSAllocator::ThreadInitialize(BaseAllocator* stack)
{
    StackAllocator* own = static_cast<StackAllocator*>(stack);
    t_Stack = own;
    Mutex::AutoLock lock(m_Mutex);
    // Takes the first gap, so slots of ended threads are used again.
    for (StackAllocator*& slot : m_Stacks)
    {
        if (slot == nullptr)
        {
            slot = own;
            return;
        }
    }
}

void TLSAllocator::ThreadCleanup()
{
    StackAllocator* stack = t_Stack;
    if (stack == nullptr)
        return;
    // The order matters: the slot is cleared first, then the stack leaves the list under the lock,
    // and only then is it destroyed, when no sum can reach it any more. A second call finds null
    // and does nothing.
    t_Stack = nullptr;
    {
        Mutex::AutoLock lock(m_Mutex);
        for (StackAllocator*& slot : m_Stacks)
        {
            if (slot == stack)
                slot = nullptr;
        }
    }
    stack->~StackAllocator();
    FreeWithLabel(stack, kMemManager);
}
