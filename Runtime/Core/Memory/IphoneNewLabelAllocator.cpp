#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"

#include <malloc.h>

#include <cstdint>
#include <cstdlib>

namespace
{
constexpr size_t kSystemAlign = 16;

// Just before the handed-out address.
struct Prefix
{
    size_t size;
    // From the C library block's start to the handed-out address.
    size_t offset;
};
static_assert(sizeof(Prefix) == kSystemAlign);

Prefix& PrefixOf(const void* ptr)
{
    return *reinterpret_cast<Prefix*>(const_cast<char*>(static_cast<const char*>(ptr)) - sizeof(Prefix));
}

void* BlockStart(const void* ptr)
{
    return const_cast<char*>(static_cast<const char*>(ptr)) - PrefixOf(ptr).offset;
}

void* Publish(void* block, size_t offset, size_t size)
{
    char* ptr = static_cast<char*>(block) + offset;
    PrefixOf(ptr) = Prefix{size, offset};
    return ptr;
}
} // namespace

IphoneNewLabelAllocator::IphoneNewLabelAllocator() : BaseAllocator("IOS new_delete") {}

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t align)
{
    const size_t offset = align > kSystemAlign ? align : kSystemAlign;
    if (size > SIZE_MAX - offset)
        return nullptr;
    void* block = nullptr;
    if (align <= kSystemAlign)
        block = std::malloc(size + offset);
    else if (posix_memalign(&block, align, size + offset) != 0)
        block = nullptr;
    if (block == nullptr)
        return nullptr;
    void* ptr = Publish(block, offset, size);
    if (!m_Blocks.Mark(ptr))
    {
        std::free(block);
        return nullptr;
    }
    return ptr;
}

void* IphoneNewLabelAllocator::Reallocate(void* ptr, size_t size, size_t align)
{
    if (ptr == nullptr)
        return Allocate(size, align);
    const size_t oldSize = PrefixOf(ptr).size;
    if (align > kSystemAlign || PrefixOf(ptr).offset != kSystemAlign)
    {
        // The C library's realloc keeps only its own alignment: move by hand.
        return MoveToNewBlock(ptr, oldSize, size, align);
    }
    if (size > SIZE_MAX - kSystemAlign)
        return nullptr;
    m_Blocks.Clear(ptr);
    void* block = std::realloc(BlockStart(ptr), size + kSystemAlign);
    if (block == nullptr)
    {
        m_Blocks.Mark(ptr);
        return nullptr;
    }
    void* moved = Publish(block, kSystemAlign, size);
    // Should no node be had for the new address, the block still serves its caller; it is
    // then unowned and its eventual free is refused and logged.
    m_Blocks.Mark(moved);
    return moved;
}

void IphoneNewLabelAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    m_Blocks.Clear(ptr);
    std::free(BlockStart(ptr));
}

bool IphoneNewLabelAllocator::Contains(const void* ptr) const
{
    return (reinterpret_cast<uintptr_t>(ptr) & (kSystemAlign - 1)) == 0 && m_Blocks.IsMarked(ptr);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* ptr) const
{
    return PrefixOf(ptr).size;
}

size_t IphoneNewLabelAllocator::GetSystemBlockSize(const void* ptr) const
{
    return malloc_usable_size(BlockStart(ptr)) - PrefixOf(ptr).offset;
}
