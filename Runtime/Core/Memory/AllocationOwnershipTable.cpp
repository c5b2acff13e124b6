/*
 * Records marked addresses in a tree whose pointer levels are indexed by successive address bits
 * and whose leaves hold one bit per 16 bytes. Mark creates missing nodes on its way down, while
 * Clear and the lookups only follow existing ones. Nodes are freed only by the destructor, which
 * lets each thread remember the last leaf parent and leaf it reached. That memory is checked
 * against the table's number before its pointers are followed.
 */
#include "Runtime/Core/Memory/AllocationOwnershipTable.h"

#include "Runtime/Core/Memory/LowLevelAllocator.h"

namespace
{
// Five pointer levels and the leaf.
constexpr int kDepth = 6;
// The lowest address bit each pointer level indexes, and its entry count.
constexpr int kShift[kDepth - 1] = {40, 32, 25, 18, 13};
// Counts must be powers of two, because Index masks with the count minus one. They use 8 + 8 + 7 +
// 7 + 5 = 35 bits, which with the 13 bits inside a leaf make up the 48 address bits.
constexpr unsigned kEntries[kDepth - 1] = {256, 256, 128, 128, 32};
constexpr int kAddressBits = 48;

using Slot = std::atomic<void*>;
using Word = std::atomic<uint32_t>;

// Nodes are allocated by the header's sizes but walked by the counts here, so a mismatch would
// index past a node.
static_assert(AllocationOwnershipTable::kNodeBytes[0] == kEntries[0] * sizeof(Slot));
static_assert(AllocationOwnershipTable::kNodeBytes[4] == kEntries[4] * sizeof(Slot));
static_assert(AllocationOwnershipTable::kNodeBytes[5] == 16 * sizeof(Word));
static_assert(kShift[4] == 13 && kShift[3] == 18 && kEntries[4] == 32,
              "the leaf parent's figures in the header");

// Address 0x12345678 gives index 13 at level 3 and 2 at level 4; inside the leaf it selects word
// 11 and bit 7.
constexpr unsigned Index(uintptr_t address, int level)
{
    return static_cast<unsigned>(address >> kShift[level]) & (kEntries[level] - 1);
}

Word& LeafWord(void* leaf, uintptr_t address)
{
    return static_cast<Word*>(leaf)[(address >> 9) & 15];
}

// Addresses within the same 16 bytes share a bit, so clearing one also clears the other.
uint32_t LeafBit(uintptr_t address)
{
    return 1u << ((address >> 4) & 31);
}

// Index discards higher bits, so without this test an address of 2^48 or more would alias a lower
// one.
bool InRange(uintptr_t address)
{
    return (address >> kAddressBits) == 0;
}

// Stops at level Last without reading that node. The acquire load pairs with the publishing
// exchange in GetOrCreate, so a thread that sees a child also sees its zeroed contents.
template <int Level, int Last = kDepth - 1> void* Descend(void* node, uintptr_t address)
{
    if constexpr (Level == Last)
    {
        return node;
    }
    else
    {
        void* child = static_cast<Slot*>(node)[Index(address, Level)].load(std::memory_order_acquire);
        return child ? Descend<Level + 1, Last>(child, address) : nullptr;
    }
}

// The lowest pointer level: its entries are leaves.
constexpr int kLeafParent = kDepth - 2;

// Starts at 1 so that number 0, the initial state of each thread's memory, matches no table.
constinit std::atomic<uint64_t> g_NextTableNumber{1};

// Zeroed node memory is a valid empty node: null slots and clear words.
void* GetOrCreate(Slot& slot, size_t bytes, std::atomic<size_t>& nodeBytes)
{
    void* node = slot.load(std::memory_order_acquire);
    if (node != nullptr)
        return node;
    void* created = LowLevelAllocator::Calloc(1, bytes);
    if (created == nullptr)
        return nullptr;
    // Several threads may race to fill a slot. The loser's failed exchange loads the winner's node
    // into node; it then frees its own and returns that one, so just the published node is
    // counted.
    if (slot.compare_exchange_strong(node, created, std::memory_order_acq_rel, std::memory_order_acquire))
    {
        nodeBytes.fetch_add(bytes, std::memory_order_relaxed);
        return created;
    }
    LowLevelAllocator::Free(created);
    return node;
}

// Leaves hold mark bits, not pointers, so the recursion must stop above them. Relaxed loads
// suffice because no other thread may use the table during destruction.
void FreeNode(void* node, int level)
{
    if (node == nullptr)
        return;
    if (level < kDepth - 1)
    {
        Slot* slots = static_cast<Slot*>(node);
        for (unsigned i = 0; i < kEntries[level]; ++i)
            FreeNode(slots[i].load(std::memory_order_relaxed), level + 1);
    }
    LowLevelAllocator::Free(node);
}
} // namespace

[[gnu::tls_model("initial-exec")]] thread_local constinit AllocationOwnershipTable::LastParent
    AllocationOwnershipTable::t_LastParent = {0, 0, nullptr, kNoLeaf, nullptr};

AllocationOwnershipTable::AllocationOwnershipTable()
    : m_Number(g_NextTableNumber.fetch_add(1, std::memory_order_relaxed))
{
}

void* AllocationOwnershipTable::FindLeaf(uintptr_t address) const
{
    LastParent& last = t_LastParent;
    const uintptr_t region = address >> kParentRegionShift;
    Slot* parent = last.node;
    if (last.table != m_Number || last.region != region)
    {
        void* root = m_Root.load(std::memory_order_acquire);
        parent = static_cast<Slot*>(root ? Descend<0, kLeafParent>(root, address) : nullptr);
        if (parent == nullptr)
            return nullptr;
        // IsMarkedInLastRegion trusts the remembered leaf once the table number matches, so a leaf
        // from another table must be dropped before the number changes. Within one table an older
        // leaf stays valid, since leafRegion identifies it fully.
        if (last.table != m_Number)
            last.leafRegion = kNoLeaf;
        last.table = m_Number;
        last.region = region;
        last.node = parent;
    }
    void* leaf = parent[Index(address, kLeafParent)].load(std::memory_order_acquire);
    // A missing leaf is not remembered, because another thread may create it at any time.
    if (leaf != nullptr)
    {
        last.leafRegion = address >> kLeafShift;
        last.leaf = leaf;
    }
    return leaf;
}

AllocationOwnershipTable::~AllocationOwnershipTable()
{
    FreeNode(m_Root.load(std::memory_order_relaxed), 0);
}

// If an allocation fails partway, the nodes already linked stay as valid empty nodes that a later
// call can reuse. Marking the same address twice changes nothing.
bool AllocationOwnershipTable::Mark(const void* ptr)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    if (!InRange(address))
        return false;
    void* node = GetOrCreate(m_Root, kNodeBytes[0], m_NodeBytes);
    for (int level = 0; node != nullptr && level < kDepth - 1; ++level)
        node =
            GetOrCreate(static_cast<Slot*>(node)[Index(address, level)], kNodeBytes[level + 1], m_NodeBytes);
    if (node == nullptr)
        return false;
    // The atomic OR keeps bits that other threads set in the same word at the same time.
    LeafWord(node, address).fetch_or(LeafBit(address), std::memory_order_relaxed);
    return true;
}

void AllocationOwnershipTable::Clear(const void* ptr)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    if (!InRange(address))
        return;
    // No leaf means the address was never marked, so nothing is created. A leaf left empty is
    // kept, as threads may still remember it.
    if (void* leaf = FindLeaf(address))
        LeafWord(leaf, address).fetch_and(~LeafBit(address), std::memory_order_relaxed);
}

// The range test comes before FindLeaf, so out-of-range regions are never remembered and cannot
// match in the inline fast path.
bool AllocationOwnershipTable::IsMarkedSlow(uintptr_t address) const
{
    if (!InRange(address))
        return false;
    const void* leaf = FindLeaf(address);
    return leaf != nullptr && IsMarkedIn(leaf, address);
}
