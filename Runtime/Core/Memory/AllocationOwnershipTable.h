#pragma once

// A radix table that marks handed-out addresses at 16-byte granularity, so an allocator
// answers "is this one of my blocks?" with a few dependent loads instead of a search.
// Levels by address bits: 40-47 and 32-39 (256 entries each), 25-31 and 18-24 (128
// each), 13-17 (32), and a leaf of 16 words of 32 bits (word: bits 9-12, bit: bits 4-8).
// Addresses at or above 2^48 are outside the table.
//
// Lookups take no lock and may run on any thread while others mark and clear: nodes are
// published with a compare-and-swap and live as long as the table, and marks are atomic.

#include <atomic>
#include <cstddef>
#include <cstdint>

class AllocationOwnershipTable
{
public:
    // Bytes of each node, by depth (the root first).
    static constexpr size_t kNodeBytes[6] = {2048, 2048, 1024, 1024, 256, 64};

    AllocationOwnershipTable();
    ~AllocationOwnershipTable();
    AllocationOwnershipTable(const AllocationOwnershipTable&) = delete;
    AllocationOwnershipTable& operator=(const AllocationOwnershipTable&) = delete;

    // False when a node could not be had or the address lies outside the table.
    bool Mark(const void* ptr);
    void Clear(const void* ptr);
    bool IsMarked(const void* ptr) const
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
        const LastParent& last = t_LastParent;
        if (last.table != m_Number || last.region != address >> kParentRegionShift)
            return IsMarkedSlow(address);
        return IsMarkedUnder(last.node, address);
    }
    // IsMarked without the walk from the root: false also when the calling thread's last
    // lookup in this table was in another 256 KiB region (IsMarked then walks and
    // remembers the region). Hot paths call it first, so that they make no call.
    bool IsMarkedInLastRegion(const void* ptr) const
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
        const LastParent& last = t_LastParent;
        if (last.table != m_Number)
            return false;
        if (last.leafRegion == address >> kLeafShift)
            return IsMarkedIn(last.leaf, address);
        return last.region == address >> kParentRegionShift && IsMarkedUnder(last.node, address);
    }
    // Bytes of all nodes created so far.
    size_t GetNodeBytes() const { return m_NodeBytes.load(std::memory_order_relaxed); }

private:
    // The lowest pointer level (bits 13-17) has leaves for entries, and covers the address
    // bits below kParentRegionShift.
    static constexpr int kParentRegionShift = 18;
    static constexpr int kLeafShift = 13;
    static constexpr unsigned kParentEntries = 32;

    // The leaf parent a thread walked to last, in the table numbered table: lookups of
    // blocks within the same 256 KiB skip the upper levels. Also the last leaf it found
    // there (leafRegion is the address bits from 13 up, or kNoLeaf), which
    // IsMarkedInLastRegion reads first. Nodes live as long as their table, and table
    // numbers are never reused.
    struct LastParent
    {
        uint64_t table;
        uintptr_t region;
        std::atomic<void*>* node;
        uintptr_t leafRegion;
        const void* leaf;
    };
    static constexpr uintptr_t kNoLeaf = ~uintptr_t(0);
    [[gnu::tls_model("initial-exec")]] static thread_local constinit LastParent t_LastParent;

    static bool IsMarkedUnder(const std::atomic<void*>* parent, uintptr_t address)
    {
        const void* leaf =
            parent[(address >> kLeafShift) & (kParentEntries - 1)].load(std::memory_order_acquire);
        return leaf != nullptr && IsMarkedIn(leaf, address);
    }
    static bool IsMarkedIn(const void* leaf, uintptr_t address)
    {
        const auto* words = static_cast<const std::atomic<uint32_t>*>(leaf);
        return ((words[(address >> 9) & 15].load(std::memory_order_relaxed) >> ((address >> 4) & 31)) & 1) !=
               0;
    }
    bool IsMarkedSlow(uintptr_t address) const;
    // The leaf that covers the address, or null when a level on the way is missing.
    void* FindLeaf(uintptr_t address) const;

    // Tells this table's leaves from those of tables that lived at the same address.
    const uint64_t m_Number;
    std::atomic<void*> m_Root{nullptr};
    std::atomic<size_t> m_NodeBytes{0};
};
