/*
 * Spreads path searches over several updates, with one search object shared by a fixed set of
 * slots. Request claims a free slot and returns its id; Update begins, continues and finishes
 * searches in turn within an iteration budget; GetPathResult hands over the path and frees the
 * slot. A slot with id 0 is free, status 0 means not begun, and later statuses come from the
 * search. Finished results that nobody collects are dropped after a few visits. Init or
 * InitWithSearch has to succeed before Request accepts anything.
 */
#include "Runtime/NavMesh/Core/PathRequestQueue.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/NavMesh/Core/Internal/NavMath.h"

namespace
{
// An updates' worth of keep-alive a finished result waits to be collected.
constexpr int kKeepAliveUpdates = 2;

// Owns a navigation query and forwards the queue's search steps to it.
class QuerySlices final : public PathSearchSlices
{
public:
    explicit QuerySlices(std::unique_ptr<dtNavMeshQuery> query) : m_query(std::move(query)) {}
    NavStatus Begin(dtPolyHandle startRef, dtPolyHandle endRef, const float* startPos, const float* endPos,
                    const dtQueryFilter& filter) override
    {
        return m_query->beginPathSearch(startRef, endRef, startPos, endPos, filter);
    }
    NavStatus Continue(int maxIterations, int* outDoneIterations) override
    {
        return m_query->continuePathSearch(maxIterations, outDoneIterations);
    }
    NavStatus Finish(dtPolyHandle* outPath, int* outCount, int maxPath) override
    {
        return m_query->finishPathSearch(outPath, outCount, maxPath);
    }
    void SetHeightQuery(const dtHeightQuery* heightQuery) override { m_query->setHeightQuery(heightQuery); }

private:
    std::unique_ptr<dtNavMeshQuery> m_query;
};

dtQueryFilter emptySlotFilter()
{
    dtQueryFilter filter{};
    std::fill(std::begin(filter.areaCost), std::end(filter.areaCost), 1.0f);
    filter.includeFlags = 0xFFFFFFFFu;
    return filter;
}

} // namespace

PathRequestQueue::PathRequestQueue() : m_nextId(1), m_maxPath(0), m_counter(0), m_mesh(nullptr)
{
    for (Slot& slot : m_slots)
    {
        // Comes before the filter is set, because it would wipe it. It also nulls path, which
        // Purge passes to FreeWithLabel on the first Init.
        std::memset(&slot, 0, sizeof(slot));
        slot.filter = emptySlotFilter();
    }
}

PathRequestQueue::~PathRequestQueue()
{
    Purge();
}

// The pointer goes to the current search only and is not remembered by the queue, so it has to be
// set again after each Init.
void PathRequestQueue::SetHeightQuery(const dtHeightQuery* heightQuery)
{
    if (m_search)
        m_search->SetHeightQuery(heightQuery);
}

bool PathRequestQueue::Init(int maxPath, int maxNodes, const dtNavMesh* mesh)
{
    Purge();
    std::unique_ptr<dtNavMeshQuery> query = dtNavMeshQuery::create(mesh, maxNodes);
    if (query == nullptr)
        return false;
    return InitWithSearch(maxPath, std::make_unique<QuerySlices>(std::move(query)), mesh);
}

bool PathRequestQueue::InitWithSearch(int maxPath, std::unique_ptr<PathSearchSlices> search,
                                      const dtNavMesh* mesh)
{
    Purge();
    m_search = std::move(search);
    m_mesh = mesh;
    m_maxPath = std::max(maxPath, 0);
    for (Slot& slot : m_slots)
    {
        // At least one entry is requested, so a maxPath of 0 does not ask for an empty block.
        slot.path = static_cast<dtPolyHandle*>(AllocateWithLabelOptions(
            sizeof(dtPolyHandle) * static_cast<size_t>(std::max(m_maxPath, 1)), kDefaultMemoryAlignment,
            kMemNavigation, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        if (slot.path == nullptr)
        {
            Purge();
            return false;
        }
    }
    return m_search != nullptr;
}

void PathRequestQueue::Purge()
{
    m_search.reset();
    for (Slot& slot : m_slots)
    {
        FreeWithLabel(slot.path, kMemNavigation);
        slot.path = nullptr;
        freeSlot(slot);
        slot.pathCount = 0;
    }
}

void PathRequestQueue::freeSlot(Slot& slot)
{
    slot.id = 0;
    slot.status = 0;
}

PathRequestQueue::Slot* PathRequestQueue::slotOf(uint32_t id)
{
    return const_cast<Slot*>(static_cast<const PathRequestQueue*>(this)->slotOf(id));
}

const PathRequestQueue::Slot* PathRequestQueue::slotOf(uint32_t id) const
{
    // Free slots carry id 0, so looking it up would match one of them.
    if (id == 0)
        return nullptr;
    for (const Slot& slot : m_slots)
        if (slot.id == id)
            return &slot;
    return nullptr;
}

// Answers 0 when no slot is free. Positions and filter are stored in the slot, since the search
// begins only in a later Update.
uint32_t PathRequestQueue::Request(dtPolyHandle startPolygon, dtPolyHandle endPolygon,
                                   const float* startPosition, const float* endPosition,
                                   const dtQueryFilter& filter)
{
    if (m_search == nullptr)
        return 0;
    for (Slot& slot : m_slots)
    {
        if (slot.id != 0)
            continue;
        slot.id = m_nextId;
        m_nextId = NextRequestId(m_nextId);
        slot.startPolygon = startPolygon;
        slot.endPolygon = endPolygon;
        navmath::copy(slot.startPosition, startPosition);
        navmath::copy(slot.endPosition, endPosition);
        slot.pathCount = 0;
        slot.status = 0;
        slot.keepAlive = 0;
        slot.filter = filter;
        return slot.id;
    }
    return 0;
}

// One call can run through all three stages, since each tests the status left by the one before.
// The revision is noted when the search begins, so it tells which state of the mesh the path
// started from.
void PathRequestQueue::serve(Slot& slot, int& budget)
{
    NavStatus status = slot.status;
    if (status == 0)
    {
        status = m_search->Begin(slot.startPolygon, slot.endPolygon, slot.startPosition, slot.endPosition,
                                 slot.filter);
        slot.meshRevision = m_mesh != nullptr ? m_mesh->revision() : 0;
    }
    if ((status & kNavInProgress) != 0)
    {
        int done = 0;
        status = m_search->Continue(budget, &done);
        budget -= done;
    }
    if ((status & kNavSuccess) != 0)
        status = m_search->Finish(slot.path, &slot.pathCount, m_maxPath);
    slot.status = status;
}

void PathRequestQueue::Update(int maxIterations)
{
    if (m_search == nullptr)
        return;
    int budget = maxIterations;
    for (int step = 0; step < kSlotCount; ++step)
    {
        Slot& slot = m_slots[m_counter & (kSlotCount - 1)];
        // Below kNavSuccess means unfinished: 0 is not begun and 0x20000000 is in progress, while
        // failures, from 0x80000000 up, count as finished. With kKeepAliveUpdates at 2, a finished
        // slot survives two visits and is freed on the third.
        if (slot.id != 0 && slot.status < kNavSuccess)
        {
            serve(slot, budget);
            // The search the budget ran out on is the one the shared query holds: it is served
            // first next time.
            if (budget <= 0)
                return;
        }
        else if (slot.id != 0 && ++slot.keepAlive > kKeepAliveUpdates)
            freeSlot(slot);
        ++m_counter;
    }
}

NavStatus PathRequestQueue::GetRequestStatus(uint32_t id) const
{
    const Slot* slot = slotOf(id);
    return slot != nullptr ? slot->status : kNavFailure;
}

// Revision 0 later reaches the collector through outRevision. A request not yet begun needs no
// mark, because serve records the revision when it begins.
void PathRequestQueue::MarkRequestStale(uint32_t id)
{
    Slot* slot = slotOf(id);
    if (slot != nullptr && (slot->status & kNavInProgress) != 0)
        slot->meshRevision = 0;
}

NavStatus PathRequestQueue::GetPathResult(uint32_t id, dtPolyHandle* outPath, int* outCount,
                                          uint32_t* outRevision, int maxPath)
{
    Slot* slot = slotOf(id);
    if (slot == nullptr)
        return kNavFailure;
    const NavStatus status = slot->status;
    // freeSlot clears only id and status, so path, count and revision can still be read below. It
    // runs whatever the status is: collecting an unfinished request drops it.
    freeSlot(*slot);
    if (!NavStatusSucceeded(status))
        return status;
    // A path of 40 polygons with maxPath 16 yields the first 16.
    const int n = std::clamp(slot->pathCount, 0, maxPath);
    std::memcpy(outPath, slot->path, sizeof(dtPolyHandle) * static_cast<size_t>(n));
    *outCount = n;
    *outRevision = slot->meshRevision;
    return kNavSuccess;
}
