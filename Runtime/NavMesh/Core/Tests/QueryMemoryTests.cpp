/*
 * Checks the query's use of memory from two sides: a refused allocation during set-up has to be
 * reported, and searches and spatial queries must not allocate once the query exists. The first
 * test installs an observer with a budget of navigation allocations and raises the budget until
 * set-up succeeds. The second compares allocation counters read before and after a run of calls.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/NavMesh/Core/Tests/NavMeshTestSupport.h"

namespace
{
// Refuses every navigation allocation after the first allowed ones.
class RefuseNavigation : public LabelledAllocationObserver
{
public:
    // The destructor resets the observer to null, not to an earlier one, so these objects must not
    // overlap in lifetime.
    explicit RefuseNavigation(int allowed) : m_allowed(allowed) { SetLabelledAllocationObserver(this); }
    ~RefuseNavigation() override { SetLabelledAllocationObserver(nullptr); }
    bool AllowAllocation(size_t, MemoryLabel label) override
    {
        // The label is tested first, so allocations under other labels pass without using up the
        // budget. With 2 allowed, two navigation allocations pass and the third is refused.
        return label != kMemNavigation || m_allowed-- > 0;
    }

private:
    int m_allowed;
};

TEST(QueryMemory, EveryAllocationFailureOfInitIsOutOfMemory)
{
    LoadedMesh loaded(Grid2x2());
    // Three blocks for each pool and one for the open list.
    for (int allowed = 0; allowed < 7; ++allowed)
    {
        // Installed after the mesh is loaded, so loading costs nothing from the budget. init uses
        // the budget up, and create then finds none left.
        RefuseNavigation refuse(allowed);
        dtNavMeshQuery query;
        EXPECT_EQ(query.init(&loaded.mesh, 128), kNavFailure | kNavOutOfMemory) << allowed;
        EXPECT_EQ(dtNavMeshQuery::create(&loaded.mesh, 128), nullptr) << allowed;
    }
    // Two pools of three blocks plus the open list make 7, the smallest budget that suffices.
    RefuseNavigation refuse(7);
    dtNavMeshQuery query;
    EXPECT_EQ(query.init(&loaded.mesh, 128), kNavSuccess);
}

TEST(QueryMemory, SearchesAndSpatialQueriesAllocateNothing)
{
    QueriedMesh m(Grid2x2());
    const dtPolyHandle start = m.polyRef(0, 0), end = m.polyRef(3, 3);
    const float from[3] = {2.5f, 0, 2.5f}, to[3] = {17.5f, 0, 17.5f}, ext[3] = {1, 1, 1};
    dtPolyHandle path[16], refs[16];
    float points[16 * 3], segments[16 * 6], out[3], normal[3], t, cost;
    uint8_t flags[16];
    uint32_t mask;
    int count = 0, pathCount = 0;
    // Read after the mesh and the query are built, so that their own allocations are not counted.
    const uint64_t before = GetLabelledAllocationCount();
    const uint64_t beforeAll = GetAllocationCount();
    m.query->beginPathSearch(start, end, from, to, m.filter);
    m.query->continuePathSearch(1000, nullptr);
    // Stops the test on failure, because path and pathCount are the input of cornerPath below.
    ASSERT_EQ(m.query->finishPathSearch(path, &pathCount, 16), kNavSuccess);
    m.query->cornerPath(from, to, path, pathCount, points, flags, refs, &count, 16);
    m.query->findNearestPoly(to, ext, m.filter, refs, out);
    m.query->castRay(start, from, to, m.filter, &t, out, normal, refs, &count, 16);
    m.query->castRayWithCost(start, from, to, m.filter, &t, normal, &mask, &cost, &t);
    m.query->slideAlongSurface(start, from, to, m.filter, out, refs, &count, 16);
    m.query->distanceToEdge(start, from, m.filter, &mask, normal, out);
    m.query->localNeighbourhood(start, from, 10.0f, m.filter, refs, path, &count, 16);
    m.query->polyWallSegments(start, m.filter, segments, refs, &count, 16);
    EXPECT_EQ(GetLabelledAllocationCount(), before);
    if (AllocationCountingAvailable())
    {
        EXPECT_EQ(GetAllocationCount(), beforeAll);
    }
}
} // namespace
