#include "Runtime/Core/Memory/EngineBackend/EngineMemoryManager.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryOverview.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Memory/VexelDefaultAllocator.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
constexpr size_t kFallbackPoolSize = 1048576;
constexpr size_t kMainThreadStackSize = 131072;
constexpr size_t kThreadStackSize = 65536;

// The manager and its seven allocators live in one static arena, handed out front to back
// and never returned: they must exist before the first static initialiser allocates and
// outlive every static destructor.
constexpr size_t kArenaAlign = 64;
constexpr size_t ArenaSlot(size_t bytes)
{
    return (bytes + kArenaAlign - 1) & ~(kArenaAlign - 1);
}
constexpr size_t kArenaSize = ArenaSlot(sizeof(MemoryManager)) + ArenaSlot(sizeof(DynamicHeapAllocator)) +
                              ArenaSlot(sizeof(TLSAllocator)) + 4 * ArenaSlot(sizeof(VexelDefaultAllocator)) +
                              ArenaSlot(sizeof(IphoneNewLabelAllocator));
alignas(kArenaAlign) unsigned char g_Arena[kArenaSize];
// Written only while the manager and its allocators are built.
size_t g_ArenaUsed = 0;

template <typename T, typename... Args> T* ArenaNew(Args&&... args)
{
    static_assert(alignof(T) <= kArenaAlign);
    if (kArenaSize - g_ArenaUsed < ArenaSlot(sizeof(T)))
        __builtin_trap();
    void* storage = g_Arena + g_ArenaUsed;
    g_ArenaUsed += ArenaSlot(sizeof(T));
    return new (storage) T(std::forward<Args>(args)...);
}

// Every request is aligned to at least 16: 1 to 16 give 16, 17 to 32 give 32, and so on
// by powers of two.
size_t RaiseAlignment(size_t align)
{
    size_t raised = kDefaultMemoryAlignment;
    while (raised < align)
        raised <<= 1;
    return raised;
}

// The label's allocator while the manager is ready, where it is one of the general heaps;
// null otherwise (TempAlloc included). The entry points' fast paths read only this, so
// that a request of such a label costs one load before the heap's own work. Written by
// the manager under the same rule as its tables.
constinit VexelDefaultAllocator* g_LabelHeaps[kMemLabelCount] = {};

VexelDefaultAllocator* GetLabelHeap(MemoryLabel label)
{
    return static_cast<uint32_t>(label) < kMemLabelCount ? g_LabelHeaps[label] : nullptr;
}

uint32_t Saturate(size_t bytes)
{
    return bytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(bytes);
}

void ReportUnowned(const void* ptr, MemoryLabel label, const char* what)
{
    ErrorString(Format("No allocator owns the block at 0x%p (MemoryLabel: %s): it is not %s", ptr,
                       GetMemoryLabelName(label), what));
}
} // namespace

MemoryManager::MemoryManager()
    : m_FallbackAllocator(ArenaNew<DynamicHeapAllocator>(kFallbackPoolSize, 0, true, "ALLOC_FALLBACK"))
{
    PointLabelsAt(m_FallbackAllocator);
}

namespace
{
// Set once the manager is built; the entry points read it instead of the guard of the
// function-local static below.
constinit std::atomic<MemoryManager*> g_Manager{nullptr};

MemoryManager& Manager()
{
    MemoryManager* manager = g_Manager.load(std::memory_order_acquire);
    return manager ? *manager : GetMemoryManager();
}
} // namespace

MemoryManager& GetMemoryManager()
{
    static MemoryManager* const manager = []
    {
        MemoryManager* built = ArenaNew<MemoryManager>();
        g_Manager.store(built, std::memory_order_release);
        return built;
    }();
    return *manager;
}

BaseAllocator* MemoryManager::GetFallbackAllocator() const
{
    return m_FallbackAllocator;
}

void MemoryManager::PointLabelsAt(BaseAllocator* allocator)
{
    for (BaseAllocator*& entry : m_LabelAllocators)
        entry = allocator;
    FindLabelHeaps({});
}

void MemoryManager::FindLabelHeaps(std::initializer_list<VexelDefaultAllocator*> heaps)
{
    for (int label = 0; label < kMemLabelCount; ++label)
    {
        g_LabelHeaps[label] = nullptr;
        for (VexelDefaultAllocator* heap : heaps)
        {
            if (m_LabelAllocators[label] == heap)
                g_LabelHeaps[label] = heap;
        }
    }
}

void MemoryManager::RegisterAllocator(BaseAllocator* allocator)
{
    if (m_AllocatorCount == kMaxAllocators)
        __builtin_trap();
    m_Allocators[m_AllocatorCount++] = allocator;
}

void MemoryManager::CreateMainAllocators()
{
    m_TemporaryAllocator = ArenaNew<TLSAllocator>("ALLOC_TEMP_THREAD");

    VexelDefaultAllocator* defaultAllocator = ArenaNew<VexelDefaultAllocator>("ALLOC_DEFAULT");
    RegisterAllocator(defaultAllocator);
    PointLabelsAt(defaultAllocator);
    m_LabelAllocators[kMemTempAlloc] = m_TemporaryAllocator;
    m_LabelAllocators[kMemStaticString] = m_FallbackAllocator;

    BaseAllocator* newDelete = ArenaNew<IphoneNewLabelAllocator>();
    RegisterAllocator(newDelete);
    m_LabelAllocators[kMemNewDelete] = newDelete;

    VexelDefaultAllocator* gameObjects = ArenaNew<VexelDefaultAllocator>("ALLOC_GAMEOBJECT");
    VexelDefaultAllocator* graphics = ArenaNew<VexelDefaultAllocator>("ALLOC_GFX");
    VexelDefaultAllocator* profiler = ArenaNew<VexelDefaultAllocator>("ALLOC_PROFILER");
    RegisterAllocator(gameObjects);
    RegisterAllocator(graphics);
    RegisterAllocator(profiler);
    for (MemoryLabel label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry,
                              kMemBatchedGeometry, kMemTexture})
        m_LabelAllocators[label] = graphics;
    m_LabelAllocators[kMemBaseObject] = gameObjects;
    for (MemoryLabel label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_LabelAllocators[label] = profiler;
    FindLabelHeaps({defaultAllocator, gameObjects, graphics, profiler});

    m_MainAllocatorsCreated = true;
    m_Ready.store(true, std::memory_order_release);
}

void* MemoryManagerAllocate(size_t size, size_t align, MemoryLabel label, int options, const char* file,
                            int line)
{
    MemoryManager& manager = Manager();
    align = align <= kDefaultMemoryAlignment ? kDefaultMemoryAlignment : RaiseAlignment(align);
    if (!manager.IsReady()) [[unlikely]]
        return manager.m_FallbackAllocator->Allocate(size, align);
    if (label == kMemTempAlloc)
    {
        // The calling thread's stack, which spills into TempOverflow by itself; a thread
        // without a stack, or a failed spill, is served under Default.
        if (StackAllocator* stack = TLSAllocator::GetCurrentAllocator())
        {
            if (void* ptr = stack->Allocate(size, align))
                return ptr;
        }
        label = kMemDefault;
    }
    void* ptr = nullptr;
    if (VexelDefaultAllocator* heap = GetLabelHeap(label))
        ptr = heap->Allocate(size, align);
    else if (BaseAllocator* allocator = manager.GetAllocator(label))
        ptr = allocator->Allocate(size, align);
    if (ptr == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0) [[unlikely]]
        ReportOutOfMemory(size, align, label, line, file);
    return ptr;
}

void MemoryManagerDeallocate(void* ptr, MemoryLabel label)
{
    MemoryManager& manager = Manager();
    if (ptr == nullptr)
        return;
    if (manager.IsReady()) [[likely]]
    {
        if (VexelDefaultAllocator* heap = GetLabelHeap(label))
        {
            if (heap->Contains(ptr))
            {
                heap->Deallocate(ptr);
                return;
            }
        }
        else if (label == kMemTempAlloc)
        {
            StackAllocator* stack = TLSAllocator::GetCurrentAllocator();
            if (stack != nullptr && stack->Contains(ptr))
            {
                stack->Deallocate(ptr);
                return;
            }
        }
        else if (BaseAllocator* allocator = manager.GetAllocator(label);
                 allocator && allocator->Contains(ptr))
        {
            allocator->Deallocate(ptr);
            return;
        }
    }
    manager.DeallocateUnowned(ptr, label);
}

BaseAllocator* MemoryManager::FindOwner(const void* ptr) const
{
    if (m_TemporaryAllocator != nullptr && m_TemporaryAllocator->Contains(ptr))
        return m_TemporaryAllocator;
    for (int i = 0; i < m_AllocatorCount; ++i)
    {
        if (m_Allocators[i]->IsAssigned() && m_Allocators[i]->Contains(ptr))
            return m_Allocators[i];
    }
    return m_FallbackAllocator->Contains(ptr) ? m_FallbackAllocator : nullptr;
}

void MemoryManager::DeallocateUnowned(void* ptr, MemoryLabel label)
{
    if (BaseAllocator* owner = FindOwner(ptr))
    {
        owner->Deallocate(ptr);
        return;
    }
    // Never handed to the C library: the block may be one the fallback heap or a destroyed
    // allocator served, or no heap block at all. Before start-up and after shutdown (static
    // destructors freeing blocks of allocators that are gone) it is left alone quietly.
    if (IsReady())
        ReportUnowned(ptr, label, "freed");
}

void* MemoryManagerReallocate(void* ptr, size_t size, size_t align, MemoryLabel label, int options,
                              const char* file, int line)
{
    MemoryManager& manager = Manager();
    if (ptr == nullptr)
        return MemoryManagerAllocate(size, align, label, options, file, line);
    align = RaiseAlignment(align);
    if (!manager.IsReady())
        return manager.m_FallbackAllocator->Reallocate(ptr, size, align);
    if (label == kMemTempAlloc)
    {
        if (void* moved = manager.m_TemporaryAllocator->Reallocate(ptr, size, align))
            return moved;
        label = kMemDefault;
    }

    BaseAllocator* allocator = manager.GetAllocator(label);
    if (allocator != nullptr && allocator->Contains(ptr))
    {
        void* resized = allocator->Reallocate(ptr, size, align);
        if (resized == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
            ReportOutOfMemory(size, align, label, line, file);
        return resized;
    }

    // The block belongs to another allocator: move it to the label's.
    BaseAllocator* owner = manager.FindOwner(ptr);
    if (owner == nullptr)
    {
        ReportUnowned(ptr, label, "reallocated");
        return nullptr;
    }
    void* moved = MemoryManagerAllocate(size, align, label, options, file, line);
    if (moved == nullptr)
        return nullptr;
    const size_t oldSize = owner->GetPtrSize(ptr);
    std::memcpy(moved, ptr, oldSize < size ? oldSize : size);
    owner->Deallocate(ptr);
    return moved;
}

void MemoryManager::ThreadInitialize(size_t stackSize)
{
    size_t defaultStackSize = kThreadStackSize;
    if (Thread::IsMainThread() && !m_MainAllocatorsCreated)
    {
        CreateMainAllocators();
        defaultStackSize = kMainThreadStackSize;
    }
    // Threads started before the allocators exist, or after shutdown, get no stack: their
    // TempAlloc requests are served under Default.
    if (!IsReady() || TLSAllocator::GetCurrentAllocator() != nullptr)
        return;
    void* storage = MemoryManagerAllocate(sizeof(StackAllocator), alignof(StackAllocator), kMemManager,
                                          kAllocateOptionNone, __FILE__, __LINE__);
    if (storage == nullptr)
        return;
    StackAllocator* stack =
        new (storage) StackAllocator(stackSize ? stackSize : defaultStackSize, "ALLOC_TEMP_THREAD");
    m_TemporaryAllocator->ThreadInitialize(stack);
}

void MemoryManager::ThreadCleanup()
{
    if (!IsReady())
        return;
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->ThreadCleanup();
    m_TemporaryAllocator->ThreadCleanup();
    if (!Thread::IsMainThread())
        return;

    // Back to the start state for good: later requests (static destructors) are served by
    // the fallback heap.
    // The labels go back first, so that the entry points' fast paths never see a
    // destroyed heap.
    m_Ready.store(false, std::memory_order_release);
    PointLabelsAt(m_FallbackAllocator);
    m_TemporaryAllocator = nullptr;
    for (int i = m_AllocatorCount - 1; i >= 0; --i)
    {
        m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
    m_AllocatorCount = 0;
}

void MemoryManager::FrameEnd()
{
    if (m_TemporaryAllocator != nullptr)
        m_TemporaryAllocator->OnFrameEnd();
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->OnFrameEnd();
}

size_t MemoryManager::GetTotalAllocatedMemory() const
{
    size_t total = m_TemporaryAllocator ? m_TemporaryAllocator->GetAllocatedBytes() : 0;
    for (int i = 0; i < m_AllocatorCount; ++i)
        total += m_Allocators[i]->GetAllocatedBytes();
    return total;
}

size_t MemoryManager::GetTotalReservedMemory() const
{
    size_t total = m_TemporaryAllocator ? m_TemporaryAllocator->GetReservedBytes() : 0;
    for (int i = 0; i < m_AllocatorCount; ++i)
        total += m_Allocators[i]->GetReservedBytes();
    return total;
}

namespace
{
// A request at the default alignment under a label of a general heap with a block in the
// thread's cache, or under TempAlloc with room on the thread's stack, makes no call. Null
// leaves the request, untouched, to the manager.
[[gnu::always_inline]] inline void* AllocateFast(size_t size, size_t align, MemoryLabel label)
{
    if (align > kDefaultMemoryAlignment)
        return nullptr;
    if (VexelDefaultAllocator* heap = GetLabelHeap(label))
        return heap->AllocateFromCache(size);
    if (label != kMemTempAlloc)
        return nullptr;
    const MemoryManager* manager = g_Manager.load(std::memory_order_acquire);
    StackAllocator* stack = TLSAllocator::GetCurrentAllocator();
    return manager && manager->IsReady() && stack ? stack->AllocateInBuffer(size, kDefaultMemoryAlignment)
                                                  : nullptr;
}

// Frees a block the label's general heap owns and can cache, or the top block of the
// thread's stack under TempAlloc; false leaves the request, untouched, to the manager.
[[gnu::always_inline]] inline bool DeallocateFast(void* ptr, MemoryLabel label)
{
    if (VexelDefaultAllocator* heap = GetLabelHeap(label))
        return heap->DeallocateToCache(ptr);
    if (label != kMemTempAlloc)
        return false;
    const MemoryManager* manager = g_Manager.load(std::memory_order_acquire);
    StackAllocator* stack = TLSAllocator::GetCurrentAllocator();
    return manager && manager->IsReady() && stack && stack->DeallocateTop(ptr);
}

// The entry points' ways past their fast paths, kept out of line so that the fast paths
// need no registers saved; each takes its entry point's arguments in the same order, so
// that reaching it is a jump.
[[gnu::noinline]] void* AllocateThroughManager(size_t size, MemoryLabel label, size_t align, const char* file,
                                               int line)
{
    return MemoryManagerAllocate(size, align, label, kAllocateOptionNone, file, line);
}

[[gnu::noinline]] void* AllocateThroughManagerWithOptions(size_t size, size_t align, MemoryLabel label,
                                                          int options, const char* file, int line)
{
    return MemoryManagerAllocate(size, align, label, options, file, line);
}

[[gnu::noinline]] void FreeThroughManager(void* ptr, MemoryLabel label)
{
    MemoryManagerDeallocate(ptr, label);
}
} // namespace

void* AllocateWithLabel(size_t size, MemoryLabel label, size_t align, const char* file, int line)
{
    if (void* ptr = AllocateFast(size, align, label))
        return ptr;
    return AllocateThroughManager(size, label, align, file, line);
}

void* AllocateWithLabelOptions(size_t size, size_t align, MemoryLabel label, int options, const char* file,
                               int line)
{
    if (void* ptr = AllocateFast(size, align, label))
        return ptr;
    return AllocateThroughManagerWithOptions(size, align, label, options, file, line);
}

void* ReallocateWithLabel(void* ptr, size_t size, size_t align, MemoryLabel label, int options,
                          const char* file, int line)
{
    return MemoryManagerReallocate(ptr, size, align, label, options, file, line);
}

void FreeWithLabel(void* ptr, MemoryLabel label)
{
    if (DeallocateFast(ptr, label))
        return;
    FreeThroughManager(ptr, label);
}

void MemoryManagerThreadInitialize(size_t stackSize)
{
    Manager().ThreadInitialize(stackSize);
}

void MemoryManagerThreadCleanup()
{
    Manager().ThreadCleanup();
}

void MemoryManagerFrameEnd()
{
    Manager().FrameEnd();
}

BaseAllocator* MemoryManagerGetAllocator(MemoryLabel label)
{
    return Manager().GetAllocator(label);
}

uint32_t GetTotalAllocatedMemory()
{
    return Saturate(Manager().GetTotalAllocatedMemory());
}

uint32_t GetTotalReservedMemory()
{
    return Saturate(Manager().GetTotalReservedMemory());
}

uint32_t GetTotalSpareReservedMemory()
{
    const MemoryManager& manager = Manager();
    const size_t reserved = manager.GetTotalReservedMemory();
    const size_t allocated = manager.GetTotalAllocatedMemory();
    return Saturate(reserved > allocated ? reserved - allocated : 0);
}

size_t WriteMemoryOverview(char* buffer, size_t capacity)
{
    const MemoryManager& manager = Manager();
    size_t length = 0;
    auto append = [&](int written)
    {
        if (written > 0)
            length += static_cast<size_t>(written);
        if (length >= capacity)
            length = capacity - 1;
    };
    append(snprintf(buffer, capacity, "Memory overview\n\n"));
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
    {
        const BaseAllocator* allocator = manager.GetAllocatorAt(i);
        append(snprintf(buffer + length, capacity - length,
                        "\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                        allocator->GetAllocatedBytes(), allocator->GetPeakAllocatedBytes(),
                        allocator->GetReservedBytes()));
    }
    return length;
}
