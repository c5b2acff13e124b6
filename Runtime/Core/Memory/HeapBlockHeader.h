#pragma once

// The header of the heap allocators' blocks. To serve (size, alignment) an allocator takes
// a raw block of RawBlockSize bytes and hands out the first address past a 32-bit size word
// that is a multiple of the alignment. The word holds size << 1, with bit 0 set when the
// block starts past the raw address; the word before it then holds that offset.
// Raw blocks are at least 4-byte aligned, so the offset is 0 or at least 4 and its word
// always lies inside the raw block.

#include <cstddef>
#include <cstdint>

namespace heap_block
{
constexpr size_t kHeaderSize = 4;
// Sizes must fit the size word shifted left by one.
constexpr size_t kMaxSize = (size_t(1) << 31) - 1;
// What the statistics count as each block's bookkeeping: the header and the largest
// offset of the default alignment.
constexpr size_t kStatisticsOverhead = 16 + kHeaderSize - 1;

constexpr size_t RawBlockSize(size_t size, size_t align)
{
    return size + align + kHeaderSize - 1;
}

constexpr size_t AlignmentOffset(uintptr_t raw, size_t align)
{
    return (align - ((raw + kHeaderSize) & (align - 1))) & (align - 1);
}

inline uint32_t* SizeWord(const void* ptr)
{
    return reinterpret_cast<uint32_t*>(const_cast<char*>(static_cast<const char*>(ptr)) - kHeaderSize);
}

// Writes the header into raw and returns the handed-out address.
inline void* Write(void* raw, size_t size, size_t align)
{
    const size_t offset = AlignmentOffset(reinterpret_cast<uintptr_t>(raw), align);
    char* ptr = static_cast<char*>(raw) + offset + kHeaderSize;
    uint32_t* word = SizeWord(ptr);
    *word = static_cast<uint32_t>(size << 1) | (offset != 0 ? 1u : 0u);
    if (offset != 0)
        word[-1] = static_cast<uint32_t>(offset);
    return ptr;
}

inline size_t Size(const void* ptr)
{
    return *SizeWord(ptr) >> 1;
}

inline size_t Offset(const void* ptr)
{
    const uint32_t* word = SizeWord(ptr);
    return (*word & 1u) ? word[-1] : 0;
}

inline void* Raw(const void* ptr)
{
    return const_cast<char*>(static_cast<const char*>(ptr)) - kHeaderSize - Offset(ptr);
}

// The raw size to resize a block to: besides the new block, the raw block must keep the
// data that stays at the old offset until it is moved to the new one.
inline size_t ResizedRawBlockSize(const void* ptr, size_t size, size_t align)
{
    const size_t kept = Size(ptr) < size ? Size(ptr) : size;
    const size_t stay = Offset(ptr) + kHeaderSize + kept;
    const size_t needed = RawBlockSize(size, align);
    return stay > needed ? stay : needed;
}
} // namespace heap_block
