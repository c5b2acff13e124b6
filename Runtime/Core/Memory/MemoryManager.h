#pragma once

// What the rest of the engine asks of the memory manager besides the labelled entry points
// of Allocation.h: the allocator behind a label, the totals for the profiler, the memory
// overview, the out-of-memory report and the registry of memory held outside the heap
// (graphics buffers and textures). Both memory backends answer all of them.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Utilities/CoreString.h"

class BaseAllocator;

// The allocator that serves the label, or null: labels outside the fixed ones, and every
// label in the system backend.
BaseAllocator* MemoryManagerGetAllocator(MemoryLabel label);

// Bytes over the engine's allocators (the fallback heap is not counted), saturated to 32
// bits for the profiler's script API.
uint32_t GetTotalAllocatedMemory();
uint32_t GetTotalReservedMemory();
// Reserved but not allocated.
uint32_t GetTotalSpareReservedMemory();

// Appends "Memory overview" and one line per allocator.
void PrintMemoryOverview(core::string& text);

// Prints the out-of-memory report for a failed request and sends it to the log sink as an
// out-of-memory message. Allocates nothing; a report asked for while another is being
// written (on any thread) is dropped.
void ReportOutOfMemory(size_t size, size_t align, MemoryLabel label, int line, const char* file);

// Memory that lives outside the heap, keyed by an address or handle. Registering a key
// twice logs an error and keeps the first record; unknown keys and key 0 are ignored when
// unregistering. related defaults to the key.
void RegisterExternalAllocation(uintptr_t key, size_t size, const void* related, const char* file, int line);
void UnregisterExternalAllocation(uintptr_t key);
// Registers the key, or replaces the record the key has in place (a re-specified buffer):
// a replacement asks for no memory.
void ReplaceExternalAllocation(uintptr_t key, size_t size, const void* related, const char* file, int line);
// Bytes of all registered external allocations.
size_t GetRegisteredExternalMemory();

// The collection of unused assets brackets its walk of the managed heap with these; no
// allocator of this engine needs to know.
inline void MemoryManagerNotifyScanBegin() {}
inline void MemoryManagerNotifyScanEnd() {}
