/*
 * Manages one caller-supplied memory area as a two-level segregated-fit heap, with the control
 * structure at its start and the pool behind it. Free blocks hang in lists by size class, and two
 * levels of bitmaps find a non-empty list without a search through the lists. Allocation takes a
 * block off its list, cuts off the surplus and marks it used; freeing merges the block with free
 * neighbours and lists the result. Between calls no two free blocks touch, and each free bit
 * agrees with the prev-free bit of the next block. Nothing here locks, so callers must serialize
 * their use of a heap.
 */
#include "Runtime/Core/Memory/Tlsf.h"

#include <cstdint>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
constexpr int kAlignSizeLog2 = 3;
constexpr int kSlIndexCountLog2 = 5;
constexpr int kSlIndexCount = 1 << kSlIndexCountLog2;
constexpr int kFlIndexMax = 30;
// Sizes below 1 << 8 = 256 share the first row in steps of 8 bytes; each later row covers one
// power of two, cut into 32 lists.
constexpr int kFlIndexShift = kSlIndexCountLog2 + kAlignSizeLog2;
constexpr int kFlIndexCount = kFlIndexMax - kFlIndexShift + 1;
constexpr size_t kSmallBlockSize = size_t(1) << kFlIndexShift;

static_assert((size_t(1) << kAlignSizeLog2) == kTlsfAlignSize);
static_assert(kTlsfBlockSizeMax == size_t(1) << kFlIndexMax);

// A block header. prev_phys lives in the last word of the previous physical block and is
// valid only while that block is free; next_free and prev_free exist only in free blocks.
// Bit 0 of size marks this block free, bit 1 the previous physical block free.
struct BlockHeader
{
    BlockHeader* prev_phys;
    size_t size;
    BlockHeader* next_free;
    BlockHeader* prev_free;
};

constexpr size_t kFreeBit = 1;
constexpr size_t kPrevFreeBit = 2;
// A used block costs its size word; the prev_phys word belongs to the block before.
constexpr size_t kBlockOverhead = sizeof(size_t);
// The caller's data starts right after the size word, over next_free and prev_free, so the links
// of a free block cost nothing once it is in use.
constexpr size_t kBlockStartOffset = offsetof(BlockHeader, size) + sizeof(size_t);

static_assert(kTlsfBlockSizeMin == sizeof(BlockHeader) - sizeof(BlockHeader*));
static_assert(kTlsfPoolOverhead == 2 * kBlockOverhead);

struct Control
{
    // Every empty free list points here instead of holding null.
    BlockHeader block_null;
    // Bit i is set while row i has a non-empty list, and bit j of sl_bitmap[i] while blocks[i][j]
    // is not empty. The search relies on both being exact.
    uint32_t fl_bitmap;
    uint32_t sl_bitmap[kFlIndexCount];
    BlockHeader* blocks[kFlIndexCount][kSlIndexCount];
};

static_assert(sizeof(Control) == kTlsfControlSize);

int FindFirstSet(uint32_t word)
{
    return word ? __builtin_ctz(word) : -1;
}

int FindLastSet(size_t word)
{
    return word ? 63 - __builtin_clzll(word) : -1;
}

size_t BlockSize(const BlockHeader* block)
{
    // Sizes are multiples of 8, which leaves the low bits for the flags.
    return block->size & ~(kFreeBit | kPrevFreeBit);
}

void SetBlockSize(BlockHeader* block, size_t size)
{
    block->size = size | (block->size & (kFreeBit | kPrevFreeBit));
}

bool IsLast(const BlockHeader* block)
{
    return BlockSize(block) == 0;
}

bool IsFree(const BlockHeader* block)
{
    return (block->size & kFreeBit) != 0;
}

void SetFree(BlockHeader* block)
{
    block->size |= kFreeBit;
}

void SetUsed(BlockHeader* block)
{
    block->size &= ~kFreeBit;
}

bool IsPrevFree(const BlockHeader* block)
{
    return (block->size & kPrevFreeBit) != 0;
}

void SetPrevFree(BlockHeader* block)
{
    block->size |= kPrevFreeBit;
}

void SetPrevUsed(BlockHeader* block)
{
    block->size &= ~kPrevFreeBit;
}

BlockHeader* BlockFromPtr(const void* ptr)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) -
                                          kBlockStartOffset);
}

void* BlockToPtr(const BlockHeader* block)
{
    return const_cast<char*>(reinterpret_cast<const char*>(block)) + kBlockStartOffset;
}

BlockHeader* OffsetToBlock(const void* ptr, ptrdiff_t offset)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) + offset);
}

BlockHeader* BlockNext(const BlockHeader* block)
{
    // The next header begins in the last word of this block. With data at p and size 104, it
    // starts at p + 96, its size word is at p + 104 and its data at p + 112.
    return OffsetToBlock(BlockToPtr(block), static_cast<ptrdiff_t>(BlockSize(block) - kBlockOverhead));
}

// Makes the next block point back at this one and returns it.
BlockHeader* LinkNext(BlockHeader* block)
{
    BlockHeader* next = BlockNext(block);
    // This writes into the last word of the block's own data area, so the block must not be in use
    // by a caller, or must be about to be marked free.
    next->prev_phys = block;
    return next;
}

void MarkAsFree(BlockHeader* block)
{
    BlockHeader* next = LinkNext(block);
    SetPrevFree(next);
    SetFree(block);
}

void MarkAsUsed(BlockHeader* block)
{
    SetPrevUsed(BlockNext(block));
    SetUsed(block);
}

size_t AlignUp(size_t x, size_t align)
{
    return (x + (align - 1)) & ~(align - 1);
}

size_t AlignDown(size_t x, size_t align)
{
    return x - (x & (align - 1));
}

// 0 for requests that cannot be served.
size_t AdjustRequestSize(size_t size)
{
    // Tested before rounding, so a huge size cannot wrap around to a small one.
    if (size == 0 || size >= kTlsfBlockSizeMax)
        return 0;
    const size_t aligned = AlignUp(size, kTlsfAlignSize);
    // A free block needs 24 bytes: two list links and the prev_phys word of its successor. So 10
    // becomes 24 and 100 becomes 104.
    return aligned < kTlsfBlockSizeMin ? kTlsfBlockSizeMin : aligned;
}

void MappingInsert(size_t size, int* fl, int* sl)
{
    if (size < kSmallBlockSize)
    {
        *fl = 0;
        *sl = static_cast<int>(size / (kSmallBlockSize / kSlIndexCount));
    }
    else
    {
        // For 1000 the highest bit is 9; 1000 >> 4 is 62, and clearing the leading bit gives sl
        // 30, with fl 9 - 7 = 2. That list holds sizes 992 to 1007.
        const int top = FindLastSet(size);
        *sl = static_cast<int>(size >> (top - kSlIndexCountLog2)) ^ kSlIndexCount;
        *fl = top - (kFlIndexShift - 1);
    }
}

// Rounds the request up to the next list boundary, so that every block of the list the
// search starts from is large enough.
void MappingSearch(size_t size, int* fl, int* sl)
{
    // A request of 1000 becomes 1015 and starts at list (2, 31), whose blocks have at least 1008
    // bytes. List (2, 30) is passed over even if it has a block that would fit, which spares a
    // walk through its blocks.
    if (size >= (size_t(1) << kSlIndexCountLog2))
        size += (size_t(1) << (FindLastSet(size) - kSlIndexCountLog2)) - 1;
    MappingInsert(size, fl, sl);
}

BlockHeader* SearchSuitableBlock(Control* control, int* fli, int* sli)
{
    int fl = *fli;
    int sl = *sli;
    // Keeps only the lists at or above the wanted one in this row; in a higher row any list will
    // do, so the lowest is taken.
    uint32_t slMap = control->sl_bitmap[fl] & (~0u << sl);
    if (slMap == 0)
    {
        const uint32_t flMap = fl + 1 < 32 ? control->fl_bitmap & (~0u << (fl + 1)) : 0;
        if (flMap == 0)
            return nullptr;
        fl = FindFirstSet(flMap);
        *fli = fl;
        slMap = control->sl_bitmap[fl];
    }
    sl = FindFirstSet(slMap);
    *sli = sl;
    return control->blocks[fl][sl];
}

void RemoveFreeBlock(Control* control, BlockHeader* block, int fl, int sl)
{
    // block_null stands at both ends of every list and takes the writes meant for a missing
    // neighbour, so no null tests are needed. Its own links carry no meaning.
    BlockHeader* prev = block->prev_free;
    BlockHeader* next = block->next_free;
    next->prev_free = prev;
    prev->next_free = next;
    if (control->blocks[fl][sl] == block)
    {
        control->blocks[fl][sl] = next;
        if (next == &control->block_null)
        {
            // An emptied list must clear its bit, and the row's bit once the whole row is empty,
            // or a search would be led to block_null.
            control->sl_bitmap[fl] &= ~(1u << sl);
            if (control->sl_bitmap[fl] == 0)
                control->fl_bitmap &= ~(1u << fl);
        }
    }
}

void InsertFreeBlock(Control* control, BlockHeader* block, int fl, int sl)
{
    BlockHeader* current = control->blocks[fl][sl];
    block->next_free = current;
    block->prev_free = &control->block_null;
    current->prev_free = block;
    control->blocks[fl][sl] = block;
    control->fl_bitmap |= 1u << fl;
    control->sl_bitmap[fl] |= 1u << sl;
}

void BlockRemove(Control* control, BlockHeader* block)
{
    // The list is worked out from the current size, so a block must be removed before its size
    // changes.
    int fl, sl;
    MappingInsert(BlockSize(block), &fl, &sl);
    RemoveFreeBlock(control, block, fl, sl);
}

void BlockInsert(Control* control, BlockHeader* block)
{
    int fl, sl;
    MappingInsert(BlockSize(block), &fl, &sl);
    InsertFreeBlock(control, block, fl, sl);
}

bool CanSplit(const BlockHeader* block, size_t size)
{
    // The rest needs its own size word and the minimum of 24 bytes, together 32. A block of 128 is
    // not cut for a request of 104; one of 136 is.
    return BlockSize(block) >= sizeof(BlockHeader) + size;
}

// Cuts the block down to size; the rest becomes a free block (not yet in a list).
BlockHeader* Split(BlockHeader* block, size_t size)
{
    BlockHeader* remaining = OffsetToBlock(BlockToPtr(block), static_cast<ptrdiff_t>(size - kBlockOverhead));
    // Cutting 104 from a block of 1000 leaves 1000 - 104 - 8 = 888. This must be computed before
    // the block's own size is changed.
    const size_t remainSize = BlockSize(block) - (size + kBlockOverhead);
    // The new header lies on old data, whose low bits survive in its size word. MarkAsFree settles
    // the free bit, and the caller must set or clear the prev-free bit.
    SetBlockSize(remaining, remainSize);
    SetBlockSize(block, size);
    MarkAsFree(remaining);
    return remaining;
}

BlockHeader* Absorb(BlockHeader* prev, BlockHeader* block)
{
    // Both amounts are multiples of 8, so the flag bits of prev come through the addition
    // unchanged.
    prev->size += BlockSize(block) + kBlockOverhead;
    LinkNext(prev);
    return prev;
}

BlockHeader* MergePrev(Control* control, BlockHeader* block)
{
    if (IsPrevFree(block))
    {
        BlockHeader* prev = block->prev_phys;
        // One merge is enough, since the block before a free block is in use.
        BlockRemove(control, prev);
        block = Absorb(prev, block);
    }
    return block;
}

BlockHeader* MergeNext(Control* control, BlockHeader* block)
{
    BlockHeader* next = BlockNext(block);
    if (IsFree(next))
    {
        BlockRemove(control, next);
        block = Absorb(block, next);
    }
    return block;
}

void TrimFree(Control* control, BlockHeader* block, size_t size)
{
    if (CanSplit(block, size))
    {
        BlockHeader* remaining = Split(block, size);
        LinkNext(block);
        // The front part still counts as free here; MarkAsUsed clears this bit afterwards. No
        // merge is needed, because a free block is followed by a used one.
        SetPrevFree(remaining);
        BlockInsert(control, remaining);
    }
}

void TrimUsed(Control* control, BlockHeader* block, size_t size)
{
    if (CanSplit(block, size))
    {
        BlockHeader* remaining = Split(block, size);
        SetPrevUsed(remaining);
        // Unlike in TrimFree, the block that followed may be free, and the rest must join it to
        // keep free blocks from touching.
        remaining = MergeNext(control, remaining);
        BlockInsert(control, remaining);
    }
}

BlockHeader* LocateFree(Control* control, size_t size)
{
    if (size == 0)
        return nullptr;
    int fl, sl;
    MappingSearch(size, &fl, &sl);
    // Rounding up can carry a size near the limit to 1 << 30, which maps to row 23, past the last
    // row, 22.
    if (fl >= kFlIndexCount)
        return nullptr;
    BlockHeader* block = SearchSuitableBlock(control, &fl, &sl);
    if (block == nullptr || block == &control->block_null)
        return nullptr;
    // The block leaves its list but keeps its free bit until PrepareUsed has trimmed it.
    RemoveFreeBlock(control, block, fl, sl);
    return block;
}

void* PrepareUsed(Control* control, BlockHeader* block, size_t size)
{
    if (block == nullptr)
        return nullptr;
    TrimFree(control, block, size);
    MarkAsUsed(block);
    return BlockToPtr(block);
}

void* PoolStart(tlsf_t tlsf)
{
    return static_cast<char*>(tlsf) + sizeof(Control);
}

void PrintBlock(void* ptr, size_t size, int used, void*)
{
    LogPrintf("\t%p %s size: %x (%p)\n", ptr, used ? "used" : "free", static_cast<unsigned>(size),
              static_cast<void*>(BlockFromPtr(ptr)));
}
} // namespace

tlsf_t tlsf_create(void* mem, size_t bytes)
{
    // The smaller case is caught first because the unsigned subtraction would wrap. The overhead
    // is two size words, one for the first block and one for the sentinel.
    const size_t poolBytes = bytes < kTlsfControlSize + kTlsfPoolOverhead
                                 ? 0
                                 : AlignDown(bytes - kTlsfControlSize - kTlsfPoolOverhead, kTlsfAlignSize);
    if (poolBytes < kTlsfBlockSizeMin || poolBytes > kTlsfBlockSizeMax)
    {
        LogPrintf("tlsf_create: Pool size must be between %u and %u bytes.\n",
                  static_cast<unsigned>(kTlsfPoolSizeMin), static_cast<unsigned>(kTlsfPoolSizeMax));
        return nullptr;
    }

    Control* control = static_cast<Control*>(mem);
    control->block_null.next_free = &control->block_null;
    control->block_null.prev_free = &control->block_null;
    control->fl_bitmap = 0;
    for (int i = 0; i < kFlIndexCount; ++i)
    {
        control->sl_bitmap[i] = 0;
        for (int j = 0; j < kSlIndexCount; ++j)
            control->blocks[i][j] = &control->block_null;
    }

    // The first block's prev_phys word overlaps the end of the control structure; it is
    // never read because nothing precedes the block.
    BlockHeader* block = OffsetToBlock(PoolStart(control), -static_cast<ptrdiff_t>(kBlockOverhead));
    // Assigning the size wipes the flags, so they are set afterwards.
    block->size = poolBytes;
    SetFree(block);
    SetPrevUsed(block);
    BlockInsert(control, block);

    BlockHeader* sentinel = LinkNext(block);
    // The sentinel has size 0, which ends the physical walks, and is marked used, so that merging
    // stops at the end of the pool.
    sentinel->size = 0;
    SetUsed(sentinel);
    SetPrevFree(sentinel);
    return control;
}

void* tlsf_malloc(tlsf_t tlsf, size_t size)
{
    Control* control = static_cast<Control*>(tlsf);
    const size_t adjusted = AdjustRequestSize(size);
    // Size 0 and sizes over the limit are adjusted to 0, which LocateFree turns into null.
    return PrepareUsed(control, LocateFree(control, adjusted), adjusted);
}

void tlsf_free(tlsf_t tlsf, void* ptr)
{
    if (ptr == nullptr)
        return;
    Control* control = static_cast<Control*>(tlsf);
    BlockHeader* block = BlockFromPtr(ptr);
    // Marking comes first so that the successor points back here; the block is listed last, under
    // its final merged size.
    MarkAsFree(block);
    block = MergePrev(control, block);
    block = MergeNext(control, block);
    BlockInsert(control, block);
}

void* tlsf_realloc(tlsf_t tlsf, void* ptr, size_t size)
{
    Control* control = static_cast<Control*>(tlsf);
    if (ptr != nullptr && size == 0)
    {
        tlsf_free(tlsf, ptr);
        return nullptr;
    }
    if (ptr == nullptr)
        return tlsf_malloc(tlsf, size);

    const size_t adjusted = AdjustRequestSize(size);
    // A size that cannot be served gives null and leaves the old block valid.
    if (adjusted == 0)
        return nullptr;
    BlockHeader* block = BlockFromPtr(ptr);
    BlockHeader* next = BlockNext(block);
    const size_t current = BlockSize(block);
    // Joining the next block also gains its size word: 104 with a free neighbour of 200 makes 312.
    const size_t combined = current + BlockSize(next) + kBlockOverhead;

    if (adjusted > current && (!IsFree(next) || adjusted > combined))
    {
        void* moved = tlsf_malloc(tlsf, size);
        // If no memory is found, the old block stays with the caller untouched.
        if (moved != nullptr)
        {
            std::memcpy(moved, ptr, current < size ? current : size);
            tlsf_free(tlsf, ptr);
        }
        return moved;
    }
    if (adjusted > current)
    {
        MergeNext(control, block);
        // The block behind the absorbed one still carries the prev-free bit; this clears it before
        // TrimUsed gives back the surplus.
        MarkAsUsed(block);
    }
    TrimUsed(control, block, adjusted);
    return ptr;
}

size_t tlsf_block_size(void* ptr)
{
    // Gives the block's real size, which can exceed the request: 100 is served with at least 104.
    return ptr ? BlockSize(BlockFromPtr(ptr)) : 0;
}

int tlsf_check(tlsf_t tlsf)
{
    Control* control = static_cast<Control*>(tlsf);
    int status = 0;
    // Each failed condition takes one off the status, so 0 means consistent and a negative result
    // counts the failures.
    auto insist = [&status](bool condition) { status -= condition ? 0 : 1; };

    for (int i = 0; i < kFlIndexCount; ++i)
    {
        for (int j = 0; j < kSlIndexCount; ++j)
        {
            const bool flMap = (control->fl_bitmap & (1u << i)) != 0;
            const uint32_t slList = control->sl_bitmap[i];
            const bool slMap = (slList & (1u << j)) != 0;
            const BlockHeader* block = control->blocks[i][j];

            if (!flMap)
                insist(!slMap);
            if (!slMap)
            {
                insist(block == &control->block_null);
                continue;
            }
            insist(slList != 0);
            insist(block != &control->block_null);
            while (block != &control->block_null)
            {
                int fl, sl;
                insist(IsFree(block));
                insist(!IsPrevFree(block));
                insist(!IsFree(BlockNext(block)));
                insist(IsPrevFree(BlockNext(block)));
                insist(BlockSize(block) >= kTlsfBlockSizeMin);
                MappingInsert(BlockSize(block), &fl, &sl);
                // A block whose size was changed while it was listed shows up here, as its size no
                // longer maps to its list.
                insist(fl == i && sl == j);
                block = block->next_free;
            }
        }
    }

    // Physical order: every block's free bit agrees with its successor's prev-free bit,
    // and no two free blocks touch.
    bool previousFree = false;
    for (BlockHeader* block = OffsetToBlock(PoolStart(control), -static_cast<ptrdiff_t>(kBlockOverhead));;
         block = BlockNext(block))
    {
        // Checked before the loop ends, so the sentinel's bit is compared with the last real block
        // too.
        insist(IsPrevFree(block) == previousFree);
        if (IsLast(block))
            break;
        insist(!(previousFree && IsFree(block)));
        previousFree = IsFree(block);
    }
    return status;
}

void tlsf_walk_pool(tlsf_t tlsf, tlsf_walker walker, void* user)
{
    if (walker == nullptr)
        walker = &PrintBlock;
    BlockHeader* block = OffsetToBlock(PoolStart(tlsf), -static_cast<ptrdiff_t>(kBlockOverhead));
    while (block != nullptr && !IsLast(block))
    {
        walker(BlockToPtr(block), BlockSize(block), !IsFree(block), user);
        // The header is read again after the walker returns, so the walker must not free or resize
        // the block it is given.
        block = BlockNext(block);
    }
}
