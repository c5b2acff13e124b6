/*
 * Deals out view ID numbers from batches and answers which player a number belongs to. Adding a
 * batch checks that its numbers fit, then records an owner or a free range; AllocateViewID uses
 * the ranges up, and BatchesToRequest compares what is left with the minimum. Reset sets the batch
 * size that all this arithmetic rests on, so it also drops every batch recorded before.
 */
#include "Runtime/Network/NetworkViewIDAllocator.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include <algorithm>

NetworkViewIDAllocator::NetworkViewIDAllocator()
    : m_BatchOwners(kMemNetwork), m_OwnBatches(kMemNetwork), m_FreeRanges(kMemNetwork)
{
}

void NetworkViewIDAllocator::Reset(uint32_t batchSize, uint32_t minimumAvailable, int32_t defaultOwner,
                                   int32_t ownID)
{
    m_BatchOwners.clear();
    m_OwnBatches.clear();
    m_FreeRanges.clear();
    m_RequestedBatches = 0;
    m_BatchSize = batchSize;
    m_MinimumAvailable = minimumAvailable;
    m_DefaultOwner = defaultOwner;
    m_OwnIndex = ownID;
}

bool NetworkViewIDAllocator::BatchFits(uint32_t batch) const
{
    // Worked in 64 bits so a large batch index cannot wrap. A size of zero is tested first,
    // because last - 1 would then wrap.
    const uint64_t last = (uint64_t{batch} + 1) * m_BatchSize;
    if (m_BatchSize != 0 && last - 1 <= NetworkViewID::kMaxAllocatedID)
        return true;
    ErrorString(Format("View ID batch %u of size %u passes the largest view ID %u.", batch, m_BatchSize,
                       NetworkViewID::kMaxAllocatedID));
    return false;
}

int32_t NetworkViewIDAllocator::AddBatchOwner(int32_t playerID)
{
    const uint32_t batch = m_BatchOwners.size();
    if (!BatchFits(batch))
        return -1;
    m_BatchOwners.push_back(playerID);
    return static_cast<int32_t>(batch);
}

// The batch stays in m_OwnBatches after its numbers are used up, so FindOwner still recognises IDs
// handed out earlier.
bool NetworkViewIDAllocator::AddOwnBatch(uint32_t batch)
{
    if (!BatchFits(batch))
        return false;
    m_OwnBatches.push_back(batch);
    m_FreeRanges.push_back(Range{batch * m_BatchSize, m_BatchSize});
    return true;
}

bool NetworkViewIDAllocator::AddServerBatch(uint32_t batch)
{
    if (!BatchFits(batch))
        return false;
    if (batch == 0)
    {
        if (m_BatchSize > 1)
            m_FreeRanges.push_back(Range{1, m_BatchSize - 1});
    }
    else
        m_FreeRanges.push_back(Range{batch * m_BatchSize, m_BatchSize});
    return true;
}

NetworkViewID NetworkViewIDAllocator::AllocateViewID()
{
    if (m_FreeRanges.empty())
        return NetworkViewID::Unassigned();
    Range& range = m_FreeRanges[0];
    const NetworkViewID id = NetworkViewID::Allocated(range.first);
    ++range.first;
    // The ID was copied out before this, since erasing the range ends the reference to it.
    if (--range.count == 0)
        m_FreeRanges.erase(m_FreeRanges.begin());
    return id;
}

uint32_t NetworkViewIDAllocator::BatchesToRequest() const
{
    if (m_BatchSize == 0)
        return 0;
    // Batches already asked for count as free, so repeated calls do not ask for them twice.
    uint64_t free = uint64_t{m_BatchSize} * m_RequestedBatches;
    for (const Range& range : m_FreeRanges)
        free += range.count;
    if (free >= m_MinimumAvailable)
        return 0;
    // Rounds up: with size 50, minimum 100 and 30 free, 69 / 50 + 1 gives 2 batches.
    return static_cast<uint32_t>((m_MinimumAvailable - free - 1) / m_BatchSize + 1);
}

int32_t NetworkViewIDAllocator::FindOwner(const NetworkViewID& viewID) const
{
    if (viewID.m_Type != 0 || m_BatchSize == 0)
        return m_DefaultOwner;
    const uint32_t batch = viewID.m_ID / m_BatchSize;
    // AddServerBatch leaves m_OwnBatches empty, so a server is answered from its owner table. With
    // size 50, ID 120 falls in batch 2.
    if (m_OwnBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    const bool own = std::find(m_OwnBatches.begin(), m_OwnBatches.end(), batch) != m_OwnBatches.end();
    return own ? m_OwnIndex : m_DefaultOwner;
}

void NetworkViewIDAllocator::ReceivedRequestedBatch()
{
    // Stops at zero, as a wrapped count would make BatchesToRequest see a huge supply.
    if (m_RequestedBatches > 0)
        --m_RequestedBatches;
}
