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

    AllocationOwnershipTable() = default;
    ~AllocationOwnershipTable();
    AllocationOwnershipTable(const AllocationOwnershipTable&) = delete;
    AllocationOwnershipTable& operator=(const AllocationOwnershipTable&) = delete;

    // False when a node could not be had or the address lies outside the table.
    bool Mark(const void* ptr);
    void Clear(const void* ptr);
    bool IsMarked(const void* ptr) const;
    // Bytes of all nodes created so far.
    size_t GetNodeBytes() const { return m_NodeBytes.load(std::memory_order_relaxed); }

private:
    std::atomic<void*> m_Root{nullptr};
    std::atomic<size_t> m_NodeBytes{0};
};
