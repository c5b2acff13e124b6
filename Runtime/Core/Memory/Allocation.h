#pragma once

// The labelled allocation entry points. Engine code allocates only through these (or the
// macros and helpers below): every block carries the label of what it is for, and the
// label picks the allocator. Which allocators stand behind them is the memory backend's
// choice (see docs/ARCHITECTURE.md); no call site depends on it.

#include <cstddef>
#include <new>
#include <utility>

#include "Runtime/Core/Memory/MemoryLabels.h"

enum AllocateOptions
{
    kAllocateOptionNone = 0,
    // Let the request fail silently: null without an out-of-memory report.
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

// The default alignment of every labelled block; smaller requests are raised to it.
constexpr size_t kDefaultMemoryAlignment = 16;

void* AllocateWithLabel(size_t size, MemoryLabel label, size_t align, const char* file, int line);
void* AllocateWithLabelOptions(size_t size, size_t align, MemoryLabel label, int options,
                               const char* file, int line);
void* ReallocateWithLabel(void* ptr, size_t size, size_t align, MemoryLabel label, int options,
                          const char* file, int line);
// Null is ignored. The label need not be the one the block was allocated with.
void FreeWithLabel(void* ptr, MemoryLabel label);

// Every engine thread calls these at its start and end (the main thread through runtime
// start-up and shutdown); they set up and tear down the thread's temporary stack.
// A stack size of 0 asks for the default.
void MemoryManagerThreadInitialize(size_t stackSize);
void MemoryManagerThreadCleanup();
// Called once per frame by the player loop and once at shutdown.
void MemoryManagerFrameEnd();

#define VEXEL_MALLOC(label, size) \
    AllocateWithLabel((size), (label), kDefaultMemoryAlignment, __FILE__, __LINE__)
#define VEXEL_MALLOC_ALIGNED(label, size, align) \
    AllocateWithLabel((size), (label), (align), __FILE__, __LINE__)
#define VEXEL_MALLOC_NULL(label, size)                                                           \
    AllocateWithLabelOptions((size), kDefaultMemoryAlignment, (label),                          \
                             kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__)
#define VEXEL_FREE(label, ptr) FreeWithLabel((ptr), (label))

// Constructs a T in a block of the label; null (after the allocator's report) when no
// memory could be had, so a failed allocation never runs a constructor on null.
template <typename T, typename... Args>
T* NewWithLabel(MemoryLabel label, const char* file, int line, Args&&... args)
{
    void* block = AllocateWithLabel(sizeof(T), label, alignof(T), file, line);
    return block ? new (block) T(std::forward<Args>(args)...) : nullptr;
}

// Destroys an object made by NewWithLabel and frees its block. Null is ignored.
template <typename T>
void DeleteWithLabel(T* object, MemoryLabel label)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeWithLabel(const_cast<void*>(static_cast<const volatile void*>(object)), label);
}

#define VEXEL_NEW(T, label, ...) NewWithLabel<T>((label), __FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__)
#define VEXEL_DELETE(ptr, label) DeleteWithLabel((ptr), (label))
