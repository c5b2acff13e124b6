#pragma once
// Hands out allocated view IDs from batches of consecutive numbers so that peers need not
// ask the server for each one. Batch b covers b * batchSize to (b + 1) * batchSize - 1. The
// server keeps who owns each batch; every peer keeps the free ranges of its own batches.
// Main thread only.
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Network/NetworkViewID.h"
#include <cstdint>

class NetworkViewIDAllocator
{
public:
    NetworkViewIDAllocator();

    void Reset(uint32_t batchSize, uint32_t minimumAvailable, int32_t defaultOwner, int32_t ownID);
    // The new batch's index, or -1 (an error logged) when its numbers would pass what a
    // view ID can carry.
    int32_t AddBatchOwner(int32_t playerID);
    // A batch the local client received. False (an error logged) for a batch past the
    // numbers a view ID can carry.
    bool AddOwnBatch(uint32_t batch);
    // A batch the server keeps for itself; batch 0 starts at 1, so 0 is never handed out.
    bool AddServerBatch(uint32_t batch);
    // The next free number as an allocated ID, or the unassigned ID when none is free.
    NetworkViewID AllocateViewID();
    // How many batches to ask for to have at least the minimum free.
    uint32_t BatchesToRequest() const;
    // The player that owns the ID: -1 on the server for a batch no one owns.
    int32_t FindOwner(const NetworkViewID& viewID) const;

    // A batch request was sent, or one of the requested batches arrived.
    void AddRequestedBatches(uint32_t count) { m_RequestedBatches += count; }
    void ReceivedRequestedBatch();
    uint32_t GetRequestedBatches() const { return m_RequestedBatches; }

    uint32_t GetMinimumAvailable() const { return m_MinimumAvailable; }
    void SetMinimumAvailable(uint32_t minimum) { m_MinimumAvailable = minimum; }
    uint32_t GetBatchSize() const { return m_BatchSize; }

private:
    struct Range
    {
        uint32_t first;
        uint32_t count;
    };
    bool BatchFits(uint32_t batch) const;

    dynamic_array<int32_t> m_BatchOwners; // the server's table: entry b owns batch b
    dynamic_array<uint32_t> m_OwnBatches; // a client's own batches
    dynamic_array<Range> m_FreeRanges;    // in the order they were added
    uint32_t m_BatchSize = 50;
    uint32_t m_MinimumAvailable = 100;
    uint32_t m_RequestedBatches = 0;
    int32_t m_OwnIndex = -1;
    int32_t m_DefaultOwner = 0;
};
