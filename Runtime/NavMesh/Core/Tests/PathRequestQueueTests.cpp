/*
 * Drives a PathRequestQueue through its public calls on small generated meshes and checks ids,
 * capacity, the iteration budget and how results are handed over, dropped or marked stale. Most
 * tests use QueueFixture, which gives the queue a CountingSearch, so the iterations spent inside
 * Update add up in the fixture's counter. A test files requests, calls Update to spend iterations
 * on them, then reads a status by id or fetches the result, which frees the slot. The last test
 * lets the queue set up its own query instead.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Runtime/NavMesh/Core/PathRequestQueue.h"
#include "Runtime/NavMesh/Core/Tests/NavMeshTestSupport.h"

namespace
{
// The queue's search on a query of its own, counting the iterations it was given to run.
class CountingSearch final : public PathSearchSlices
{
public:
    CountingSearch(const dtNavMesh* mesh, int* iterations)
        : m_query(dtNavMeshQuery::create(mesh, 4096)), m_iterations(iterations)
    {
    }
    NavStatus Begin(dtPolyHandle startRef, dtPolyHandle endRef, const float* startPos, const float* endPos,
                    const dtQueryFilter& filter) override
    {
        return m_query->beginPathSearch(startRef, endRef, startPos, endPos, filter);
    }
    NavStatus Continue(int maxIterations, int* outDoneIterations) override
    {
        // The next line reads through outDoneIterations, so this search needs a real pointer from
        // the queue, although the query itself also takes null.
        const NavStatus status = m_query->continuePathSearch(maxIterations, outDoneIterations);
        *m_iterations += *outDoneIterations;
        return status;
    }
    NavStatus Finish(dtPolyHandle* outPath, int* outCount, int maxPath) override
    {
        return m_query->finishPathSearch(outPath, outCount, maxPath);
    }

private:
    std::unique_ptr<dtNavMeshQuery> m_query;
    // Not owned. It points at the fixture's counter and sums the iterations of all requests, not
    // those of one.
    int* m_iterations;
};

// 400 unit quads in a row along x: a search end to end takes hundreds of iterations.
TileSetSpec LongStrip()
{
    TileSpec tile;
    for (int i = 0; i < 400; ++i)
        AddQuad(tile, static_cast<float>(i), 0.0f, static_cast<float>(i + 1), 1.0f, 0.0f);
    return OneTileSet(400.0f, 512, tile);
}

struct QueueFixture
{
    explicit QueueFixture(const TileSetSpec& spec) : m(spec)
    {
        // 256 caps the polygons kept per result: further down a path of 400 polygons comes back as
        // 256.
        EXPECT_TRUE(
            queue.InitWithSearch(256, std::make_unique<CountingSearch>(&m.mesh, &iterations), &m.mesh));
    }
    // From the first polygon to the given one.
    uint32_t Request(int endPoly)
    {
        const float start[3] = {0.5f, 0, 0.5f};
        // The middle of a unit quad of LongStrip: polygon 3 gives x = 3.5.
        const float end[3] = {endPoly + 0.5f, 0, 0.5f};
        return queue.Request(m.polyRef(0, 0), m.polyRef(0, endPoly), start, end, m.filter);
    }
    // Members are destroyed in reverse order, so the queue goes before the counter and the mesh
    // its search points to.
    QueriedMesh m;
    int iterations = 0;
    PathRequestQueue queue;
};

TEST(PathRequestQueue, IdsAndCapacity)
{
    QueueFixture f(LongStrip());
    // Without an Update no request finishes, so eight requests fill the queue and the ninth gets
    // 0, the answer for "refused".
    for (uint32_t expected = 1; expected <= 8; ++expected)
        EXPECT_EQ(f.Request(3), expected);
    EXPECT_EQ(f.Request(3), 0u);
    // The id after the largest one wraps to 1 and skips 0, which would otherwise look like a
    // refusal.
    EXPECT_EQ(PathRequestQueue::NextRequestId(0xFFFFFFFEu), 0xFFFFFFFFu);
    EXPECT_EQ(PathRequestQueue::NextRequestId(0xFFFFFFFFu), 1u);

    dtPolyHandle path[8];
    int count = 0;
    uint32_t revision = 0;
    EXPECT_EQ(f.queue.GetPathResult(12345, path, &count, &revision, 8), kNavFailure);
    EXPECT_EQ(f.queue.GetRequestStatus(12345), kNavFailure);
    EXPECT_EQ(f.queue.GetRequestStatus(0), kNavFailure);
    // The lookups of unknown ids released nothing, so the queue is still full.
    EXPECT_EQ(f.Request(3), 0u);
    // A result fetched before its search began frees the slot and answers "not started".
    EXPECT_EQ(f.queue.GetPathResult(4, path, &count, &revision, 8), 0u);
    EXPECT_EQ(count, 0);
    // The freed slot gets a fresh id and not 4 again. The two refused requests used up no id: 8
    // were given, so the next is 9.
    EXPECT_EQ(f.Request(3), 9u);
}

TEST(PathRequestQueue, TheBudgetIsSpentOnOneSearchUntilItFinishes)
{
    QueueFixture f(LongStrip());
    const uint32_t longId = f.Request(399);
    const uint32_t shortId = f.Request(2);
    // All 100 iterations of each update go to the first request. After 300 it is still running,
    // and the second still has status 0, not begun.
    for (int update = 1; update <= 3; ++update)
    {
        f.queue.Update(100);
        EXPECT_EQ(f.iterations, 100 * update);
        EXPECT_EQ(f.queue.GetRequestStatus(longId), kNavInProgress);
        EXPECT_EQ(f.queue.GetRequestStatus(shortId), 0u);
    }
    // One update can finish a search and spend what is left of its budget on the next request.
    f.queue.Update(200);
    EXPECT_TRUE(NavStatusSucceeded(f.queue.GetRequestStatus(longId)));
    EXPECT_TRUE(NavStatusSucceeded(f.queue.GetRequestStatus(shortId)));

    dtPolyHandle path[512];
    int count = 0;
    uint32_t revision = 0;
    EXPECT_EQ(f.queue.GetPathResult(longId, path, &count, &revision, 512), kNavSuccess);
    // The buffer holds 512, but the path was already cut to the queue's own limit of 256, and the
    // fetch still returns plain success.
    EXPECT_EQ(count, 256);
    EXPECT_EQ(path[0], f.m.polyRef(0, 0));
    EXPECT_EQ(revision, f.m.mesh.revision());
    // The path over polygons 0, 1 and 2 is cut to the caller's two entries, again without an
    // error.
    EXPECT_EQ(f.queue.GetPathResult(shortId, path, &count, &revision, 2), kNavSuccess);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(f.queue.GetRequestStatus(shortId), kNavFailure);
}

TEST(PathRequestQueue, AnUncollectedResultIsDroppedOnTheThirdUpdate)
{
    QueueFixture f(Strip3());
    const uint32_t id = f.Request(2);
    // This update finishes the search. The two after it keep the result and the third drops it, so
    // a caller has to collect it before then.
    f.queue.Update(100);
    EXPECT_EQ(f.queue.GetRequestStatus(id), kNavSuccess);
    f.queue.Update(100);
    f.queue.Update(100);
    EXPECT_EQ(f.queue.GetRequestStatus(id), kNavSuccess);
    f.queue.Update(100);
    EXPECT_EQ(f.queue.GetRequestStatus(id), kNavFailure);
}

TEST(PathRequestQueue, MarkRequestStale)
{
    QueueFixture f(LongStrip());
    dtPolyHandle path[256];
    int count = 0;
    uint32_t revision = 0;

    const uint32_t early = f.Request(5);
    // Marked before its search has begun, the request still reports the mesh's current revision.
    f.queue.MarkRequestStale(early);
    f.queue.Update(100);
    ASSERT_EQ(f.queue.GetPathResult(early, path, &count, &revision, 256), kNavSuccess);
    EXPECT_EQ(revision, f.m.mesh.revision());

    const uint32_t late = f.Request(300);
    f.queue.Update(100);
    // Marked in the middle of its search, the request still delivers a path, but with revision 0,
    // the same value a corridor's stamp takes when it is marked stale.
    f.queue.MarkRequestStale(late);
    f.queue.Update(1000);
    ASSERT_EQ(f.queue.GetPathResult(late, path, &count, &revision, 256), kNavSuccess);
    EXPECT_EQ(revision, 0u);
}

TEST(PathRequestQueue, AFailedSearchIsReportedAsFailed)
{
    QueueFixture f(Strip3());
    const float start[3] = {5, 0, 5};
    const uint32_t id = f.queue.Request(0, f.m.polyRef(0, 2), start, start, f.m.filter);
    f.queue.Update(100);
    const NavStatus status = f.queue.GetRequestStatus(id);
    EXPECT_TRUE(NavStatusFailed(status));
    dtPolyHandle path[4] = {};
    // Presets that a write would change: fetching a failed request returns its status and leaves
    // count and revision alone, yet still frees the slot.
    int count = -1;
    uint32_t revision = 7;
    EXPECT_EQ(f.queue.GetPathResult(id, path, &count, &revision, 4), status);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(revision, 7u);
    EXPECT_EQ(f.queue.GetRequestStatus(id), kNavFailure);
}

TEST(PathRequestQueue, TheFilterIsCopied)
{
    QueueFixture f(Strip3());
    dtQueryFilter filter = f.m.filter;
    const float start[3] = {5, 0, 5}, end[3] = {25, 0, 5};
    const uint32_t id = f.queue.Request(f.m.polyRef(0, 0), f.m.polyRef(0, 2), start, end, filter);
    // With no flags included the start would fail the filter, so success shows that the queue
    // searched with the filter as it was at the request.
    filter.includeFlags = 0;
    f.queue.Update(100);
    EXPECT_EQ(f.queue.GetRequestStatus(id), kNavSuccess);
}

TEST(PathRequestQueue, InitOverItsOwnQuery)
{
    QueriedMesh m(Strip3());
    PathRequestQueue queue;
    ASSERT_TRUE(queue.Init(16, 64, &m.mesh));
    const float start[3] = {5, 0, 5}, end[3] = {25, 0, 5};
    const uint32_t id = queue.Request(m.polyRef(0, 0), m.polyRef(0, 2), start, end, m.filter);
    queue.Update(10);
    dtPolyHandle path[16];
    int count = 0;
    uint32_t revision = 0;
    ASSERT_EQ(queue.GetPathResult(id, path, &count, &revision, 16), kNavSuccess);
    EXPECT_EQ(count, 3);
    // The query takes at most 65534 nodes, so 70000 is refused. The queue worked before, but after
    // the failed Init it turns requests away.
    EXPECT_FALSE(queue.Init(16, 70000, &m.mesh));
    EXPECT_EQ(queue.Request(m.polyRef(0, 0), m.polyRef(0, 2), start, end, m.filter), 0u);
}

} // namespace
