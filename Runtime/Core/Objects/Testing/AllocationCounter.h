#pragma once

// Counts the heap allocations of the process, for tests and benchmarks that check that a
// path allocates nothing. It replaces the C allocator's entry points, which sanitizer
// builds already own: there counting is unavailable.

#include <cstdint>

bool AllocationCountingAvailable();
// Every malloc, calloc, realloc and aligned allocation so far, on any thread.
uint64_t GetAllocationCount();
