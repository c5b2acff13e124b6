#pragma once

#include <cstdint>
#include <memory>

#include "Runtime/NavMesh/Core/NavMeshQuery.h"

// The sliced search the queue drives: a query of its own, or a test's wrapper around one.
class PathSearchSlices
{
public:
    virtual ~PathSearchSlices() = default;
    virtual NavStatus Begin(dtPolyHandle startRef, dtPolyHandle endRef, const float* startPos,
                            const float* endPos, const dtQueryFilter& filter) = 0;
    virtual NavStatus Continue(int maxIterations, int* outDoneIterations) = 0;
    virtual NavStatus Finish(dtPolyHandle* outPath, int* outCount, int maxPath) = 0;
    // The ground heights the search's polygons are measured with; a wrapper may ignore it.
    virtual void SetHeightQuery(const dtHeightQuery*) {}
};

// Up to eight path searches waiting their turn on one shared query, served a fixed budget
// of search iterations per update and collected by request id. Results nobody collects are
// dropped on the third update after they finished. Main thread only.
class PathRequestQueue
{
public:
    static constexpr int kSlotCount = 8;

    PathRequestQueue();
    ~PathRequestQueue();
    PathRequestQueue(const PathRequestQueue&) = delete;
    PathRequestQueue& operator=(const PathRequestQueue&) = delete;

    // Over a query of its own with maxNodes search nodes; false when an allocation fails.
    bool Init(int maxPath, int maxNodes, const dtNavMesh* mesh);
    // The same over the given search (tests count its iterations through it).
    bool InitWithSearch(int maxPath, std::unique_ptr<PathSearchSlices> search, const dtNavMesh* mesh);
    void Purge();
    void SetHeightQuery(const dtHeightQuery* heightQuery);

    // 0 when every slot is busy.
    uint32_t Request(dtPolyHandle startPolygon, dtPolyHandle endPolygon, const float* startPosition,
                     const float* endPosition, const dtQueryFilter& filter);
    void Update(int maxIterations);
    // The failure word for an id no slot holds.
    NavStatus GetRequestStatus(uint32_t id) const;
    void MarkRequestStale(uint32_t id);
    // Frees the slot holding id. After a success copies the path (at most maxPath polygons),
    // its count and the mesh revision it was searched on (0: stale) and answers the success
    // word; a search that failed or has not finished answers its status and copies nothing.
    NavStatus GetPathResult(uint32_t id, dtPolyHandle* outPath, int* outCount, uint32_t* outRevision,
                            int maxPath);

    // Ids count up as unsigned 32-bit numbers and skip 0, which marks a free slot.
    static constexpr uint32_t NextRequestId(uint32_t id) { return id == 0xFFFFFFFFu ? 1u : id + 1; }

private:
    struct Slot
    {
        uint32_t id;
        float startPosition[3];
        float endPosition[3];
        dtPolyHandle startPolygon;
        dtPolyHandle endPolygon;
        dtPolyHandle* path;
        int32_t pathCount;
        NavStatus status;
        int32_t keepAlive;
        uint32_t meshRevision;
        dtQueryFilter filter;
    };

    Slot* slotOf(uint32_t id);
    const Slot* slotOf(uint32_t id) const;
    static void freeSlot(Slot& slot);
    // Begins, continues and finishes the slot's search as far as the budget goes.
    void serve(Slot& slot, int& budget);

    Slot m_slots[kSlotCount];
    uint32_t m_nextId;
    int32_t m_maxPath;
    uint32_t m_counter;
    const dtNavMesh* m_mesh;
    std::unique_ptr<PathSearchSlices> m_search;
};
