#pragma once

// Counts the allocations of the process, for tests and benchmarks that check that a path
// allocates nothing. Two kinds of request are counted, on any thread:
// - every labelled allocation and reallocation (Runtime/Core/Memory/Allocation.h), which
//   the engine memory backend serves from its own heaps without asking the C allocator;
// - every C heap allocation (malloc, calloc, realloc, aligned allocations, and so the
//   global operator new) made outside a labelled call.
// A labelled call counts once, whatever the backend does underneath. Plain builds replace
// the C allocator's entry points; sanitizer builds own those, so there the sanitizer's
// allocation hook counts instead.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/MemoryLabels.h"

bool AllocationCountingAvailable();
uint64_t GetAllocationCount();
// The labelled allocations and reallocations alone: what the engine's own code asks for,
// without the C heap requests of the libraries below it (the OpenGL driver's among them).
// Counted in every build.
uint64_t GetLabelledAllocationCount();

// Watches the labelled requests (allocations, reallocations, frees) of every thread, for
// tests that follow one label's blocks or make a request fail. One observer at a time; its
// calls must not allocate through the labelled entry points.
class LabelledAllocationObserver
{
public:
    virtual ~LabelledAllocationObserver() = default;
    // False makes the request answer null without asking the memory manager.
    virtual bool AllowAllocation(size_t size, MemoryLabel label) { return (void)size, (void)label, true; }
    virtual void OnAllocated(void* block, size_t size, MemoryLabel label)
    {
        (void)block, (void)size, (void)label;
    }
    // Null frees are not reported.
    virtual void OnFreed(void* block, MemoryLabel label) { (void)block, (void)label; }
};

// Null removes the observer.
void SetLabelledAllocationObserver(LabelledAllocationObserver* observer);
