/*
 * Checks the sliced path search of dtNavMeshQuery together with the portals, filter costs and node
 * pool it rests on. Small builders lay out quads whose polygon numbers follow the order of the
 * AddQuad calls, and Search runs begin, continue and finish in that order and returns both end
 * statuses with the path. The query keeps the state of the search between these calls, so tests
 * that slice it, change the mesh halfway or finish it differently make the calls themselves. The
 * expected polygon lists depend on that numbering, so reordering quads in a builder changes them.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Runtime/NavMesh/Core/Internal/SearchNodes.h"
#include "Runtime/NavMesh/Core/Tests/NavMeshTestSupport.h"

namespace
{
// A row of quads of size 10 along x at z 0..10, in a tile big enough for all.
TileSetSpec Chain(int count)
{
    TileSpec tile;
    for (int i = 0; i < count; ++i)
        AddQuad(tile, i * 10.0f, 0.0f, (i + 1) * 10.0f, 10.0f, 0.0f);
    return OneTileSet(10.0f * static_cast<float>(count), 64, tile);
}

// Strip3 (0, 1 of area 2, 2) with a bypass row 3, 4, 5 above it.
TileSetSpec StripWithBypass()
{
    // Polygons 0 to 2 lie at z 0..10 and 3 to 5 at z 10..20, so 3 touches 0, 4 touches 1 and 5
    // touches 2.
    TileSpec tile;
    for (int i = 0; i < 3; ++i)
        AddQuad(tile, i * 10.0f, 0.0f, (i + 1) * 10.0f, 10.0f, 0.0f, i == 1 ? 2 : 0);
    for (int i = 0; i < 3; ++i)
        AddQuad(tile, i * 10.0f, 10.0f, (i + 1) * 10.0f, 20.0f, 0.0f);
    return OneTileSet(30.0f, 8, tile);
}

// Island 0..20 of two quads, and an island of one quad at 30..40.
TileSetSpec TwoIslands()
{
    TileSpec tile;
    AddQuad(tile, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f);
    AddQuad(tile, 10.0f, 0.0f, 20.0f, 10.0f, 0.0f);
    // The gap from x = 20 to 30 leaves this quad, polygon 2, without a shared edge to the other
    // two.
    AddQuad(tile, 30.0f, 0.0f, 40.0f, 10.0f, 0.0f);
    return OneTileSet(40.0f, 4, tile);
}

// The status of the continue step is not kept; a failure there shows up in finish.
struct SearchResult
{
    NavStatus begin = 0, finish = 0;
    std::vector<dtPolyHandle> path;
};

// Runs a whole search in one go. The steps after begin run even when begin failed, so a test can
// also see what finish answers then.
SearchResult Search(QueriedMesh& m, dtPolyHandle start, dtPolyHandle end, const float* startPos,
                    const float* endPos, int maxPath = 64)
{
    SearchResult result;
    result.begin = m.query->beginPathSearch(start, end, startPos, endPos, m.filter);
    // The budget is far beyond what these small meshes need, so one call is enough. The count of
    // iterations done is optional, hence the null.
    m.query->continuePathSearch(65535, nullptr);
    result.path.resize(static_cast<size_t>(maxPath));
    // Starts at 0 so that a finish that fails without writing it leaves an empty path after the
    // second resize.
    int count = 0;
    result.finish = m.query->finishPathSearch(result.path.data(), &count, maxPath);
    result.path.resize(static_cast<size_t>(count));
    return result;
}

// The middle of the 10 by 10 quad at the origin, which is polygon 0 in the meshes that use it.
const float kLeft[3] = {5.0f, 0.0f, 5.0f};

TEST(PathSearch, StartEqualToEndIsTheOnePolygon)
{
    QueriedMesh m(Quad1());
    const float end[3] = {7.0f, 0.0f, 7.0f};
    const SearchResult r = Search(m, m.polyRef(0, 0), m.polyRef(0, 0), kLeft, end);
    // With nothing to search, begin answers success at once instead of "in progress". Continue and
    // finish may still be called and yield the one polygon.
    EXPECT_EQ(r.begin, kNavSuccess);
    EXPECT_EQ(r.finish, kNavSuccess);
    EXPECT_EQ(r.path, std::vector<dtPolyHandle>{m.polyRef(0, 0)});
}

TEST(PathSearch, PolygonListsAndStatus)
{
    const float farEnd[3] = {25.0f, 0.0f, 5.0f};
    {
        SCOPED_TRACE("straight");
        QueriedMesh m(Strip3());
        const SearchResult r = Search(m, m.polyRef(0, 0), m.polyRef(0, 2), kLeft, farEnd);
        EXPECT_EQ(r.begin, kNavInProgress);
        EXPECT_EQ(r.finish, kNavSuccess);
        EXPECT_EQ(r.path, (std::vector<dtPolyHandle>{m.polyRef(0, 0), m.polyRef(0, 1), m.polyRef(0, 2)}));
    }
    {
        SCOPED_TRACE("area 2 costs 10");
        QueriedMesh m(StripWithBypass());
        // Crossing the 10 units of polygon 1 now costs about 100, so the way round through 3, 4
        // and 5 is cheaper although it visits more polygons.
        m.filter.areaCost[2] = 10.0f;
        const SearchResult r = Search(m, m.polyRef(0, 0), m.polyRef(0, 2), kLeft, farEnd);
        EXPECT_EQ(r.finish, kNavSuccess);
        EXPECT_EQ(r.path, (std::vector<dtPolyHandle>{m.polyRef(0, 0), m.polyRef(0, 3), m.polyRef(0, 4),
                                                     m.polyRef(0, 5), m.polyRef(0, 2)}));
    }
    {
        SCOPED_TRACE("unreachable end");
        QueriedMesh m(TwoIslands());
        const float end[3] = {35.0f, 0.0f, 5.0f};
        const SearchResult r = Search(m, m.polyRef(0, 0), m.polyRef(0, 2), kLeft, end);
        // An end out of reach is no failure: the path leads to the reached polygon nearest the
        // end, here 1 (x 10..20) for an end at x = 35.
        EXPECT_EQ(r.finish, kNavSuccess | kNavPartialResult);
        EXPECT_EQ(r.path, (std::vector<dtPolyHandle>{m.polyRef(0, 0), m.polyRef(0, 1)}));
    }
    {
        SCOPED_TRACE("pool too small");
        // Four nodes cannot hold a path over ten polygons. The search still succeeds with what it
        // reached and adds the out-of-nodes bit.
        QueriedMesh m(Chain(10), 4);
        const float end[3] = {95.0f, 0.0f, 5.0f};
        const SearchResult r = Search(m, m.polyRef(0, 0), m.polyRef(0, 9), kLeft, end);
        EXPECT_TRUE(NavStatusSucceeded(r.finish));
        EXPECT_NE(r.finish & kNavOutOfNodes, 0u);
    }
    {
        SCOPED_TRACE("exactly maxPath");
        QueriedMesh m(Strip3());
        const SearchResult r = Search(m, m.polyRef(0, 0), m.polyRef(0, 2), kLeft, farEnd, 3);
        // Three polygons fill the buffer of three exactly. Nothing is lost, yet the bit is set, so
        // it means "full" and not "cut off".
        EXPECT_EQ(r.finish, kNavSuccess | kNavBufferTooSmall);
        EXPECT_EQ(r.path.size(), 3u);
    }
    {
        SCOPED_TRACE("start fails the filter");
        QueriedMesh m(Strip3());
        m.filter.includeFlags = 0;
        const SearchResult r = Search(m, m.polyRef(0, 0), m.polyRef(0, 2), kLeft, farEnd);
        // A start that the filter rejects gives the bare failure, without the invalid-parameter
        // bit that the bad references below get.
        EXPECT_EQ(r.begin, kNavFailure);
        EXPECT_EQ(r.finish, kNavFailure);
        EXPECT_TRUE(r.path.empty());
    }
    {
        SCOPED_TRACE("bad references");
        QueriedMesh m(Strip3());
        // Bad are both the null reference and polygon 3 of a mesh whose polygons are 0 to 2.
        EXPECT_EQ(Search(m, 0, m.polyRef(0, 2), kLeft, farEnd).begin, kNavFailure | kNavInvalidParam);
        EXPECT_EQ(Search(m, m.polyRef(0, 0), m.polyRef(0, 3), kLeft, farEnd).begin,
                  kNavFailure | kNavInvalidParam);
    }
}

TEST(PathSearch, PartialFinishFollowsTheExistingPath)
{
    QueriedMesh m(Strip3());
    const float end[3] = {25.0f, 0.0f, 5.0f};
    ASSERT_EQ(m.query->beginPathSearch(m.polyRef(0, 0), m.polyRef(0, 2), kLeft, end, m.filter),
              kNavInProgress);
    m.query->continuePathSearch(65535, nullptr);
    // This path stops one polygon short of the search's end, so the partial finish leads to
    // polygon 1 and not to 2.
    const dtPolyHandle existing[2] = {m.polyRef(0, 0), m.polyRef(0, 1)};
    dtPolyHandle path[8];
    int count = 0;
    // An empty existing path is refused without clearing the search, which is why the next call
    // can still succeed.
    EXPECT_EQ(m.query->finishPartialPathSearch(existing, 0, path, &count, 8), kNavFailure);
    EXPECT_EQ(m.query->finishPartialPathSearch(existing, 2, path, &count, 8), kNavSuccess);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(path[0], existing[0]);
    EXPECT_EQ(path[1], existing[1]);
    // The finish cleared the state.
    EXPECT_EQ(m.query->finishPathSearch(path, &count, 8), kNavFailure);
}

TEST(PathSearch, ATileDetachedMidSearchFailsTheNextContinue)
{
    QueriedMesh m(Grid2x2());
    const float start[3] = {2.5f, 0.0f, 2.5f}, end[3] = {17.5f, 0.0f, 17.5f};
    ASSERT_EQ(m.query->beginPathSearch(m.polyRef(0, 0), m.polyRef(3, 3), start, end, m.filter),
              kNavInProgress);
    int done = 0;
    // A single iteration must leave the search unfinished, or the detach below would come too late
    // to matter.
    EXPECT_EQ(m.query->continuePathSearch(1, &done), kNavInProgress);
    EXPECT_EQ(done, 1);
    // Tile 3 holds the end polygon, so its reference dies with the tile. The next continue notices
    // this and fails, and the finish after it fails too.
    ASSERT_EQ(m.mesh.detachTile(m.mesh.tileRefOf(m.mesh.tileAt(3)), nullptr, nullptr), kNavSuccess);
    EXPECT_EQ(m.query->continuePathSearch(1, &done), kNavFailure);
    dtPolyHandle path[8];
    int count = 0;
    EXPECT_EQ(m.query->finishPathSearch(path, &count, 8), kNavFailure);
}

TEST(PathSearch, SlicedSearchGivesTheSamePathAsOneCall)
{
    // Each query holds one search state, so the two ways of searching get a mesh and query each.
    // Both meshes come from the same spec, which lets references taken from one be used in the
    // other.
    QueriedMesh sliced(Grid2x2()), whole(Grid2x2());
    // The fixed seed repeats the same pairs on every run with a given standard library; how the
    // distribution maps the numbers is left to the library.
    std::mt19937 random(182);
    std::uniform_int_distribution<int> pick(0, 15);
    for (int pair = 0; pair < 50; ++pair)
    {
        const int a = pick(random), b = pick(random);
        // A cell from 0 to 15 is four polygons in each of four tiles: cell 13 is tile 3, polygon
        // 1.
        const dtPolyHandle start = sliced.polyRef(a / 4, a % 4), end = sliced.polyRef(b / 4, b % 4);
        auto centre = [](int cell, float* out)
        {
            const int tile = cell / 4, poly = cell % 4;
            // Tiles are 10 wide and their quads 5, both numbered along x first. Cell 13 gives x =
            // 10 + 5 + 2.5 = 17.5 and z = 10 + 0 + 2.5 = 12.5.
            out[0] = (tile % 2) * 10.0f + (poly % 2) * 5.0f + 2.5f;
            out[1] = 0.0f;
            out[2] = (tile / 2) * 10.0f + (poly / 2) * 5.0f + 2.5f;
        };
        float startPos[3], endPos[3];
        centre(a, startPos);
        centre(b, endPos);
        const SearchResult one = Search(whole, start, end, startPos, endPos);
        sliced.query->beginPathSearch(start, end, startPos, endPos, sliced.filter);
        int guard = 0;
        // One iteration per call is the finest slicing. The guard ends the loop after 1000 rounds
        // should the search stay in progress, and the comparison below then reports it.
        while ((sliced.query->continuePathSearch(1, nullptr) & kNavInProgress) != 0 && ++guard < 1000)
        {
        }
        dtPolyHandle path[64];
        int count = 0;
        const NavStatus finish = sliced.query->finishPathSearch(path, &count, 64);
        EXPECT_EQ(finish, one.finish) << a << " -> " << b;
        EXPECT_EQ(std::vector<dtPolyHandle>(path, path + count), one.path) << a << " -> " << b;
    }
}

TEST(Portals, ABorderLinkIsNarrowedToItsInterval)
{
    QueriedMesh m(HalfEdge(0.0f, false));
    float left[3], right[3];
    // Preset to 9 so that the checks below show the call wrote both types.
    uint8_t fromType = 9, toType = 9;
    ASSERT_EQ(m.query->portalPoints(m.polyRef(0, 0), m.polyRef(1, 0), left, right, &fromType, &toType),
              kNavSuccess);
    EXPECT_EQ(fromType, kPolyTypeGround);
    EXPECT_EQ(toType, kPolyTypeGround);
    EXPECT_FLOAT_EQ(left[0], 0.0f);
    EXPECT_FLOAT_EQ(right[0], 0.0f);
    // Which end is left and which is right is not the point here, so only the span is compared.
    // The tolerance leaves room for rounding of the interval's ends along the edge.
    EXPECT_NEAR(std::fmin(left[2], right[2]), 0.0f, 0.05f);
    EXPECT_NEAR(std::fmax(left[2], right[2]), 5.0f, 0.05f);
    // A polygon has no link to itself, so there is no portal to return.
    EXPECT_EQ(m.query->portalPoints(m.polyRef(0, 0), m.polyRef(0, 0), left, right, &fromType, &toType),
              kNavFailure | kNavInvalidParam);
}

TEST(Portals, AConnectionPolygonsPortalIsItsLinkedVertex)
{
    QueriedMesh m(Link(true));
    const dtPolyHandle con = m.polyRef(0, 2);
    float left[3], right[3];
    uint8_t fromType, toType;
    ASSERT_EQ(m.query->portalPoints(m.polyRef(0, 0), con, left, right, &fromType, &toType), kNavSuccess);
    EXPECT_EQ(toType, kPolyTypeOffMeshConnection);
    // Both ends are the same point, the connection's vertex on that side: x = 9 going in and x =
    // 21 coming out.
    EXPECT_FLOAT_EQ(left[0], 9.0f);
    EXPECT_FLOAT_EQ(right[0], 9.0f);
    ASSERT_EQ(m.query->portalPoints(con, m.polyRef(0, 1), left, right, &fromType, &toType), kNavSuccess);
    EXPECT_EQ(fromType, kPolyTypeOffMeshConnection);
    EXPECT_FLOAT_EQ(left[0], 21.0f);
    EXPECT_FLOAT_EQ(right[2], 5.0f);
}

TEST(Portals, APortalShorterThanAHundredthIsEnteredAtItsFirstEnd)
{
    // Two slivers sharing an edge 0.005 long at x = 5.
    TileSpec tile;
    // Vertices 1 and 2 form the shared edge, 0.005 long in z. Both triangles list it, in opposite
    // directions.
    tile.verts = {{0.0f, 0.0f, 5.0f}, {5.0f, 0.0f, 5.005f}, {5.0f, 0.0f, 5.0f}, {10.0f, 0.0f, 5.0f}};
    tile.polys.push_back({{0, 1, 2}});
    tile.polys.push_back({{2, 1, 3}});
    QueriedMesh m(OneTileSet(10.0f, 4, tile));
    float left[3], right[3];
    uint8_t fromType, toType;
    ASSERT_EQ(m.query->portalPoints(m.polyRef(0, 0), m.polyRef(0, 1), left, right, &fromType, &toType),
              kNavSuccess);
    const float start[3] = {3.0f, 0.0f, 5.001f}, end[3] = {8.0f, 0.0f, 5.001f};
    const SearchResult r = Search(m, m.polyRef(0, 0), m.polyRef(0, 1), start, end);
    ASSERT_EQ(r.path.size(), 2u);
    // The nodes are still in the pool after the finish, so the position at which the search
    // entered polygon 1 can be read back.
    const dtSearchNode* entered = m.query->mainNodePool()->lookupNode(m.polyRef(0, 1));
    ASSERT_NE(entered, nullptr);
    // Compared exactly: the position is the left end itself, while the middle of the edge would be
    // off by 0.0025 in z.
    for (int a = 0; a < 3; ++a)
        EXPECT_EQ(entered->pos[a], left[a]);
}

TEST(PathSearch, TheQueryRefusesMoreNodesThanItsChainsAddress)
{
    LoadedMesh loaded(Quad1());
    dtNavMeshQuery query;
    // 65534 is the largest pool accepted. One more is refused both by init, with a status, and by
    // create, with null.
    EXPECT_EQ(query.init(&loaded.mesh, 65535), kNavFailure | kNavInvalidParam);
    EXPECT_EQ(dtNavMeshQuery::create(&loaded.mesh, 65535), nullptr);
    EXPECT_EQ(query.init(&loaded.mesh, 65534), kNavSuccess);
    // The size is a power of two, the first one above a quarter of 65534, which is 16383.5.
    EXPECT_EQ(query.mainNodePool()->hashSize(), 16384);
    // Zero nodes is a valid request for a query without a main pool, and it also takes away the
    // pool of the earlier init.
    EXPECT_EQ(query.init(&loaded.mesh, 0), kNavSuccess);
    EXPECT_EQ(query.mainNodePool(), nullptr);
}

TEST(QueryFilter, AreasFrom32OnPassNoFilterAndCostTheLargestFloat)
{
    TileSetSpec set = Quad1();
    // The filter tests one bit of a 32-bit mask per area, so area 40 has no bit to match. The
    // flags set on the next line do not let the polygon through either.
    set.tiles[0].polys[0].area = 40;
    set.tiles[0].polys[0].flags = 1;
    QueriedMesh m(set);
    EXPECT_FALSE(m.query->passesFilter(m.polyRef(0, 0), m.filter));
    EXPECT_EQ(m.query->traversalCost(m.filter, m.polyRef(0, 0)), FLT_MAX);
    EXPECT_EQ(m.query->traversalCost(m.filter, 0), FLT_MAX);
}

TEST(PathSearch, ARunTimeConnectionJoinsTwoIslands)
{
    QueriedMesh m(TwoIslands());
    const float conStart[3] = {18.0f, 0.0f, 5.0f}, conEnd[3] = {32.0f, 0.0f, 5.0f};
    // The ends lie in polygon 1 (x 10..20) and polygon 2 (x 30..40). The last argument, 3, is its
    // area, whose bit the filter is tested with at the end.
    const dtPolyHandle con = m.mesh.addDynamicConnection(conStart, conEnd, 5, true, 3);
    ASSERT_NE(con, 0u);
    EXPECT_TRUE(m.query->passesFilter(con, m.filter));
    EXPECT_FLOAT_EQ(m.query->traversalCost(m.filter, con), 1.0f);
    // The override replaces the cost that comes from the area, 1 before and 4 after.
    ASSERT_EQ(m.mesh.setConnectionCostOverride(con, 4.0f), kNavSuccess);
    EXPECT_FLOAT_EQ(m.query->traversalCost(m.filter, con), 4.0f);

    float left[3], right[3];
    uint8_t fromType, toType;
    ASSERT_EQ(m.query->portalPoints(m.polyRef(0, 1), con, left, right, &fromType, &toType), kNavSuccess);
    EXPECT_EQ(toType, kPolyTypeOffMeshConnection);
    EXPECT_FLOAT_EQ(left[0], 18.0f);
    ASSERT_EQ(m.query->portalPoints(con, m.polyRef(0, 2), left, right, &fromType, &toType), kNavSuccess);
    EXPECT_EQ(fromType, kPolyTypeOffMeshConnection);
    EXPECT_FLOAT_EQ(right[0], 32.0f);

    const float end[3] = {35.0f, 0.0f, 5.0f};
    const SearchResult r = Search(m, m.polyRef(0, 0), m.polyRef(0, 2), kLeft, end);
    EXPECT_EQ(r.finish, kNavSuccess);
    EXPECT_EQ(r.path, (std::vector<dtPolyHandle>{m.polyRef(0, 0), m.polyRef(0, 1), con, m.polyRef(0, 2)}));

    float points[8 * 3];
    uint8_t flags[8];
    int count = 0;
    ASSERT_EQ(m.query->cornerPath(kLeft, end, r.path.data(), static_cast<int>(r.path.size()), points, flags,
                                  nullptr, &count, 8),
              kNavSuccess);
    // The points are the start, the two ends of the connection and the end. Each takes three
    // floats, so points[3] and points[6] are the x of the second and third.
    ASSERT_EQ(count, 4);
    EXPECT_FLOAT_EQ(points[3], 18.0f);
    EXPECT_EQ(flags[1], CornerOffMesh);
    EXPECT_FLOAT_EQ(points[6], 32.0f);

    // Its area's bit is what the filter tests.
    m.filter.includeFlags = ~(1u << 3);
    EXPECT_FALSE(m.query->passesFilter(con, m.filter));
    EXPECT_EQ(Search(m, m.polyRef(0, 0), m.polyRef(0, 2), kLeft, end).finish,
              kNavSuccess | kNavPartialResult);
}

TEST(PathSearch, AStaticConnectionIsCrossedOnlyItsWay)
{
    const float left[3] = {5.0f, 0.0f, 5.0f}, right[3] = {25.0f, 0.0f, 5.0f};
    QueriedMesh oneWay(Link(false));
    const dtPolyHandle con = oneWay.polyRef(0, 2);
    const SearchResult across = Search(oneWay, oneWay.polyRef(0, 0), oneWay.polyRef(0, 1), left, right);
    EXPECT_EQ(across.finish, kNavSuccess);
    EXPECT_EQ(across.path, (std::vector<dtPolyHandle>{oneWay.polyRef(0, 0), con, oneWay.polyRef(0, 1)}));
    const SearchResult back = Search(oneWay, oneWay.polyRef(0, 1), oneWay.polyRef(0, 0), right, left);
    // Against its direction the connection is no way out, so the path holds just the start polygon
    // and is marked partial.
    EXPECT_EQ(back.finish, kNavSuccess | kNavPartialResult);
    EXPECT_EQ(back.path, std::vector<dtPolyHandle>{oneWay.polyRef(0, 1)});

    QueriedMesh both(Link(true));
    EXPECT_EQ(Search(both, both.polyRef(0, 1), both.polyRef(0, 0), right, left).path.size(), 3u);
}

TEST(PathSearch, TheStartReachedAgainKeepsItsHeuristic)
{
    // S (area 1) with T, U and B round its left side and A to its right; the goal's island lies
    // far to the right, out of reach, so that every polygon is expanded. B is reached first
    // from S at a high cost, then more cheaply round T and U, and reaches S back through a
    // non-parent link: S must not open again (its parent chain would run in a circle).
    TileSetSpec set;
    // The origin lies at -10 because U and B reach that far left; a tile 120 wide then covers x
    // from -10 to 110 and with it the goal's island.
    set.params.origin[0] = -10.0f;
    set.params.tileWidth = set.params.tileHeight = 120.0f;
    set.params.maxTiles = 1;
    set.params.maxPolys = 8;
    TileSpec tile;
    // Numbered in this order: S is 0, T 1, U 2, B 3, A 4 and the goal 5.
    AddQuad(tile, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f, 1);
    AddQuad(tile, 0.0f, 10.0f, 10.0f, 20.0f, 0.0f);
    AddQuad(tile, -10.0f, 10.0f, 0.0f, 20.0f, 0.0f);
    AddQuad(tile, -10.0f, 0.0f, 0.0f, 10.0f, 0.0f);
    AddQuad(tile, 10.0f, 0.0f, 20.0f, 10.0f, 0.0f);
    AddQuad(tile, 100.0f, 0.0f, 110.0f, 10.0f, 0.0f);
    set.tiles.push_back(tile);
    QueriedMesh m(set);
    // The start is 9 units from the left side of S, so reaching B directly costs at least 90. The
    // top side is 1 unit away, and T and U beyond it are cheap, which makes the detour to B win
    // later.
    m.filter.areaCost[1] = 10.0f;
    // Bits 0 and 1, for the two areas used here.
    m.filter.includeFlags = 3;
    const float start[3] = {9.0f, 0.0f, 9.0f}, end[3] = {105.0f, 0.0f, 5.0f};
    const SearchResult r = Search(m, m.polyRef(0, 0), m.polyRef(0, 5), start, end);
    EXPECT_EQ(r.finish, kNavSuccess | kNavPartialResult);
    // A, polygon 4, is the reached polygon nearest the goal. A circle among the parents of S would
    // keep this path from being traced back to its start.
    EXPECT_EQ(r.path, (std::vector<dtPolyHandle>{m.polyRef(0, 0), m.polyRef(0, 4)}));
}
} // namespace
