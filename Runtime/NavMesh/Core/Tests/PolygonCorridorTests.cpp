/*
 * Tests PolygonCorridor, the list of polygons between a position and a target, and the three merge
 * functions that splice visited polygons into such a list. CorridorFixture ties a corridor to a
 * generated mesh, and its Set puts in position, polygons and target. The tests then move either
 * end, shorten the list, cross a connection or ask for corners, and compare the polygons that
 * remain. Query and filter are handed to the calls that need them, while staleness depends on a
 * stamp that the corridor compares with its mesh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/NavMesh/Core/PolygonCorridor.h"
#include "Runtime/NavMesh/Core/Tests/NavMeshTestSupport.h"

namespace
{
using Refs = std::vector<dtPolyHandle>;

// Letters stand for polygon references.
Refs Letters(const std::string& s)
{
    // The merges only compare and move references, so values that belong to no mesh serve as well
    // and keep the table readable.
    Refs refs;
    for (char c : s)
        refs.push_back(static_cast<dtPolyHandle>(c));
    return refs;
}

TEST(CorridorMerges, Table)
{
    using Merge = int (*)(dtPolyHandle*, int, int, const dtPolyHandle*, int);
    // The start merge looks for the last polygon both lists share and puts what was visited after
    // it, reversed, in front. ABCD with AXC share C, which leaves CD. ABC with AY share A, so Y
    // goes in front: YABC. With capacity 4, ABCD and AXY make YXABCD, cut at the back to YXAB.
    const struct
    {
        const char* name;
        Merge merge;
        const char* path;
        // The end merge appends what was visited after the shared polygon: ABC and CFG give ABCFG.
        // If the target moved back, as in DCB, the corridor stops at the last one visited, B. The
        // shortcut puts the visited polygons before the shared one in place of the corridor's:
        // ABCDE and AD give ADE.
        const char* visited;
        // The most polygons the merged list may hold; what goes beyond it falls off the end.
        int capacity;
        const char* result;
    } cases[] = {
        {"start", MergeCorridorStart, "ABCD", "AXC", 16, "CD"},
        {"start, backing up", MergeCorridorStart, "ABC", "AY", 16, "YABC"},
        {"start, capacity 4", MergeCorridorStart, "ABCD", "AXY", 4, "YXAB"},
        {"start, no common polygon", MergeCorridorStart, "AB", "XY", 16, "AB"},
        {"end", MergeCorridorEnd, "ABC", "CFG", 16, "ABCFG"},
        {"end, target into the corridor", MergeCorridorEnd, "ABCD", "DCB", 16, "AB"},
        {"end, capacity 4", MergeCorridorEnd, "ABC", "CFG", 4, "ABCF"},
        {"shortcut", MergeCorridorShortcut, "ABCDE", "AD", 16, "ADE"},
        {"shortcut, j = 0", MergeCorridorShortcut, "ABC", "A", 16, "ABC"},
        {"shortcut, no common polygon", MergeCorridorShortcut, "ABC", "XY", 16, "ABC"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Refs path = Letters(c.path);
        // Makes room for lists that grow, up to the largest capacity in the table. The merge is
        // told the real length separately and returns the new one.
        path.resize(16);
        const Refs visited = Letters(c.visited);
        const int n = c.merge(path.data(), static_cast<int>(std::string(c.path).size()), c.capacity,
                              visited.data(), static_cast<int>(visited.size()));
        path.resize(static_cast<size_t>(n));
        EXPECT_EQ(path, Letters(c.result));
    }
}

// Quads A (0..10, 0..10), B (10..20, 0..10), C (0..10, 10..20), D (10..20, 10..20).
TileSetSpec Square2x2()
{
    TileSetSpec set;
    set.params.tileWidth = set.params.tileHeight = 20.0f;
    set.params.maxTiles = 1;
    set.params.maxPolys = 4;
    // One tile of 20 with two quads a side, so A, B, C and D are polygons 0, 1, 2 and 3.
    set.tiles.push_back(GridTile(set.params, 0, 0, 2, false));
    return set;
}

struct CorridorFixture
{
    explicit CorridorFixture(const TileSetSpec& spec) : m(spec) { EXPECT_TRUE(corridor.Init(&m.mesh, 256)); }
    dtPolyHandle ref(int poly) const { return m.polyRef(0, poly); }
    // A corridor from position over the polygons to target.
    void Set(const float* position, const Refs& polys, const float* target)
    {
        // Reset places the position in the first polygon; SetPath then brings in the whole list
        // and the target and leaves the position alone. The list must not be empty, since polys[0]
        // is read here.
        corridor.Reset(polys[0], position);
        corridor.SetPath(target, *m.query, polys.data(), static_cast<int>(polys.size()), false);
    }
    Refs Path() const { return Refs(corridor.Path(), corridor.Path() + corridor.Count()); }

    QueriedMesh m;
    // Declared after the mesh it was initialised with, so it is destroyed before it.
    PolygonCorridor corridor;
};

void ExpectCorridorPoint(const float* got, float x, float y, float z)
{
    EXPECT_NEAR(got[0], x, 1e-4f);
    EXPECT_NEAR(got[1], y, 1e-4f);
    EXPECT_NEAR(got[2], z, 1e-4f);
}

TEST(PolygonCorridor, InitResetAndSnap)
{
    CorridorFixture f(Strip3());
    // An initialised corridor counts as valid even while it holds no polygons.
    EXPECT_TRUE(f.corridor.IsValid());
    EXPECT_EQ(f.corridor.Count(), 0);
    EXPECT_EQ(f.corridor.Capacity(), 256);
    const float start[3] = {5, 0, 5}, end[3] = {25, 0, 5};
    f.Set(start, {f.ref(0), f.ref(1), f.ref(2)}, end);
    // Jumps to the target: the position moves there and just the last polygon stays.
    f.corridor.SnapToEnd();
    EXPECT_EQ(f.Path(), Refs{f.ref(2)});
    ExpectCorridorPoint(f.corridor.Position(), 25, 0, 5);
    f.corridor.Release();
    EXPECT_EQ(f.corridor.Count(), 0);
    EXPECT_EQ(f.corridor.Capacity(), 0);
}

TEST(PolygonCorridor, SetPathTakesTheTargetHeightFromTheLastPolygon)
{
    CorridorFixture f(Strip3());
    const float start[3] = {5, 0, 5}, end[3] = {25, 5, 5};
    f.corridor.Reset(f.ref(0), start);
    const Refs polys = {f.ref(0), f.ref(1), f.ref(2)};
    // The target is given 5 above the flat mesh and comes back at height 0. The last argument is
    // what IsPartial reports afterwards.
    f.corridor.SetPath(end, *f.m.query, polys.data(), 3, true);
    ExpectCorridorPoint(f.corridor.Target(), 25, 0, 5);
    EXPECT_TRUE(f.corridor.IsValid());
    EXPECT_TRUE(f.corridor.IsPartial());

    // The height stays when the last polygon has none.
    const Refs broken = {f.ref(0), f.ref(3)};
    f.corridor.SetPath(end, *f.m.query, broken.data(), 2, false);
    ExpectCorridorPoint(f.corridor.Target(), 25, 5, 5);
    EXPECT_FALSE(f.corridor.IsPartial());

    // A path of no polygons makes the corridor invalid.
    f.corridor.SetPath(end, *f.m.query, polys.data(), 0, false);
    EXPECT_FALSE(f.corridor.IsValid());
}

TEST(PolygonCorridor, MovePosition)
{
    CorridorFixture f(Strip3());
    const float start[3] = {5, 0, 5}, end[3] = {25, 0, 5};
    f.Set(start, {f.ref(0), f.ref(1), f.ref(2)}, end);

    // A move straight up ends on the surface again, in the same polygon, so the list stays as it
    // was.
    const float above[3] = {5, 3, 5};
    f.corridor.MovePosition(above, *f.m.query, f.m.filter);
    ExpectCorridorPoint(f.corridor.Position(), 5, 0, 5);
    EXPECT_EQ(f.corridor.Count(), 3);

    // The move visits polygons 0 and 1, and the start merge drops what lies behind the polygon
    // reached.
    const float ahead[3] = {15, 0, 5};
    f.corridor.MovePosition(ahead, *f.m.query, f.m.filter);
    EXPECT_EQ(f.Path(), (Refs{f.ref(1), f.ref(2)}));
    ExpectCorridorPoint(f.corridor.Position(), 15, 0, 5);

    // Backing up into the polygon left behind makes it the first again.
    f.corridor.MovePosition(start, *f.m.query, f.m.filter);
    EXPECT_EQ(f.Path(), (Refs{f.ref(0), f.ref(1), f.ref(2)}));
    ExpectCorridorPoint(f.corridor.Position(), 5, 0, 5);
    EXPECT_TRUE(f.corridor.IsValid());

    // A slide that fails clears valid and keeps position and polygons.
    dtQueryFilter none = f.m.filter;
    none.includeFlags = 0;
    f.corridor.MovePosition(ahead, *f.m.query, none);
    EXPECT_FALSE(f.corridor.IsValid());
    ExpectCorridorPoint(f.corridor.Position(), 5, 0, 5);
    EXPECT_EQ(f.corridor.Count(), 3);
}

TEST(PolygonCorridor, MoveTarget)
{
    CorridorFixture f(Strip3());
    const float start[3] = {5, 0, 5}, end[3] = {15, 0, 5};
    f.Set(start, {f.ref(0), f.ref(1)}, end);
    // The target leaves polygon 1 for polygon 2, which is appended. The position's end of the list
    // is not touched.
    const float further[3] = {25, 0, 5};
    f.corridor.MoveTarget(further, *f.m.query, f.m.filter);
    EXPECT_EQ(f.Path(), (Refs{f.ref(0), f.ref(1), f.ref(2)}));
    ExpectCorridorPoint(f.corridor.Target(), 25, 0, 5);

    // Into a polygon already in the corridor: the corridor ends there.
    const float back[3] = {5, 0, 7};
    f.corridor.MoveTarget(back, *f.m.query, f.m.filter);
    EXPECT_EQ(f.Path(), Refs{f.ref(0)});
    ExpectCorridorPoint(f.corridor.Target(), 5, 0, 7);
}

struct Corners
{
    NavStatus status;
    std::vector<float> points;
    std::vector<uint8_t> flags;
};

// Sizes the buffers for max corners and cuts them to the number found. The references go to a
// fixed array of 16, so max must not exceed that.
Corners FindCorners(const CorridorFixture& f, int max = 8)
{
    Corners c{};
    c.points.resize(static_cast<size_t>(max) * 3);
    c.flags.resize(static_cast<size_t>(max));
    dtPolyHandle refs[16];
    int n = 0;
    c.status = f.corridor.FindCorners(c.points.data(), c.flags.data(), refs, &n, max, *f.m.query);
    c.points.resize(static_cast<size_t>(n) * 3);
    c.flags.resize(static_cast<size_t>(n));
    return c;
}

TEST(PolygonCorridor, FindCorners)
{
    {
        SCOPED_TRACE("around the corner of the L");
        CorridorFixture f(LShape());
        const float start[3] = {5, 0, 5}, end[3] = {12, 0, 18};
        f.Set(start, {f.ref(0), f.ref(1), f.ref(2)}, end);
        const Corners c = FindCorners(f);
        EXPECT_EQ(c.status, kNavSuccess);
        // The position itself is not listed. The first corner is the inner one of the L, at (10,
        // 10), and the second is the target, which alone carries CornerEnd.
        EXPECT_EQ(c.points, (std::vector<float>{10, 0, 10, 12, 0, 18}));
        EXPECT_EQ(c.flags, (std::vector<uint8_t>{0, CornerEnd}));
    }
    {
        SCOPED_TRACE("the position on the first corner");
        CorridorFixture f(LShape());
        // The position is 0.005 off the corner in x and z, about 0.007 in all. A corner that close
        // counts as reached and is left out, so the target comes first.
        const float start[3] = {9.995f, 0, 9.995f}, end[3] = {12, 0, 18};
        f.Set(start, {f.ref(0), f.ref(1), f.ref(2)}, end);
        const Corners c = FindCorners(f);
        EXPECT_EQ(c.points, (std::vector<float>{12, 0, 18}));
    }
    {
        SCOPED_TRACE("a connection start stays last");
        CorridorFixture f(Link(true));
        const float start[3] = {5, 0, 5}, end[3] = {25, 0, 5};
        f.Set(start, {f.ref(0), f.m.mesh.staticConnectionRef(0, 0), f.ref(1)}, end);
        const Corners c = FindCorners(f);
        EXPECT_EQ(c.status, kNavSuccess);
        // The corners stop where the connection is entered, at x = 9. The target on the far side
        // is not listed until the connection has been crossed.
        ASSERT_EQ(c.flags, std::vector<uint8_t>{CornerOffMesh});
        EXPECT_EQ(c.points, (std::vector<float>{9, 0, 5}));
    }
    {
        SCOPED_TRACE("a broken corridor copies the partial detail");
        CorridorFixture f(Strip3());
        const float start[3] = {5, 0, 5}, end[3] = {25, 0, 5};
        // Polygons 0 and 2 share no edge, so the corners can lead no further than polygon 0. The
        // one corner found comes with the partial bit.
        f.Set(start, {f.ref(0), f.ref(2)}, end);
        const Corners c = FindCorners(f);
        EXPECT_EQ(c.status, kNavSuccess | kNavPartialResult);
        EXPECT_EQ(c.points.size(), 3u);
    }
    {
        SCOPED_TRACE("no corners");
        CorridorFixture f(Strip3());
        // Set was not called, so the corridor is empty; that is a success with nothing found.
        const Corners c = FindCorners(f);
        EXPECT_EQ(c.status, kNavSuccess);
        EXPECT_TRUE(c.points.empty());
    }
}

TEST(PolygonCorridor, OptimizeVisibility)
{
    const float start[3] = {5, 0, 5};
    // The corridor runs A, B, D. The ray from (5, 5) to (12, 18) crosses z = 10 at x = 7.7 and x =
    // 10 at z = 14.3, so it visits A, C, D. The ray to (12, 25) crosses x = 10 at z = 19.3 and
    // visits them too, but then meets the border at z = 20, and a ray that hits changes nothing.
    const struct
    {
        const char* name;
        float next[3];
        bool shortened;
    } cases[] = {
        {"a ray over C into D takes the shortcut", {12, 0, 18}, true},
        {"one polygon visited", {7, 0, 7}, false},
        {"a ray that hits the border", {12, 0, 25}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CorridorFixture f(Square2x2());
        const float end[3] = {15, 0, 15};
        f.Set(start, {f.ref(0), f.ref(1), f.ref(3)}, end);
        f.corridor.OptimizeVisibility(c.next, *f.m.query, f.m.filter);
        // Polygon 2 is C and polygon 1 is B: the shortcut swaps the corridor's way for the ray's,
        // although both have three polygons.
        const Refs expected =
            c.shortened ? Refs{f.ref(0), f.ref(2), f.ref(3)} : Refs{f.ref(0), f.ref(1), f.ref(3)};
        EXPECT_EQ(f.Path(), expected);
    }
}

TEST(PolygonCorridor, OptimizeTopology)
{
    CorridorFixture f(Strip3());
    const float start[3] = {5, 0, 5}, end[3] = {15, 0, 5};
    f.Set(start, {f.ref(0), f.ref(1)}, end);
    // With two polygons there is nothing between the ends to shorten, and the call returns 0.
    EXPECT_EQ(f.corridor.OptimizeTopology(*f.m.query, f.m.filter), 0);

    // A corridor with a loop (A B A B D) shrinks to a search's path.
    CorridorFixture g(Square2x2());
    const float far[3] = {15, 0, 15};
    g.Set(start, {g.ref(0), g.ref(1), g.ref(0), g.ref(1), g.ref(3)}, far);
    EXPECT_EQ(g.corridor.OptimizeTopology(*g.m.query, g.m.filter), 1);
    // From A to D the ways over B and over C are equally long, so the test fixes the ends and the
    // count but not the middle polygon.
    EXPECT_EQ(g.corridor.FirstPolygon(), g.ref(0));
    EXPECT_EQ(g.corridor.LastPolygon(), g.ref(3));
    EXPECT_EQ(g.corridor.Count(), 3);
}

TEST(PolygonCorridor, MoveOverConnection)
{
    CorridorFixture f(Link(true));
    const dtPolyHandle left = f.ref(0), right = f.ref(1), con = f.m.mesh.staticConnectionRef(0, 0);
    // The mesh has no polygon 5. The reference can still stand in a corridor, since SetPath stores
    // it without refusing.
    const dtPolyHandle unknown = f.ref(5);
    const struct
    {
        const char* name;
        Refs path;
        dtPolyHandle connection;
        int result;
        // A connection in the middle is cut away with all before it. As the first polygon it is
        // crossed but stays in the list, and as the last it does not count as found. When its ends
        // cannot be resolved the call returns 0, but the list has already been cut to what
        // follows.
        Refs after;
    } cases[] = {
        {"in the middle", {left, con, right}, con, 1, {right}},
        {"first", {con, right}, con, 1, {con, right}},
        {"last (not found)", {left, con}, con, 0, {left, con}},
        {"absent", {left, right}, con, 0, {left, right}},
        {"end points unresolvable", {left, unknown, right}, unknown, 0, {right}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float from5[3] = {5, 0, 5}, to25[3] = {25, 0, 5};
        f.Set(from5, c.path, to25);
        float from[3] = {}, to[3] = {};
        EXPECT_EQ(f.corridor.MoveOverConnection(c.connection, from, to, *f.m.query), c.result);
        EXPECT_EQ(f.Path(), c.after);
        // A crossing puts the position at the far end of the connection. A return of 0 leaves the
        // position alone, even in the case where the list was cut.
        if (c.result == 1)
            ExpectCorridorPoint(f.corridor.Position(), to[0], to[1], to[2]);
        else
            ExpectCorridorPoint(f.corridor.Position(), 5, 0, 5);
    }
    const float start[3] = {5, 0, 5}, end[3] = {25, 0, 5};
    f.Set(start, {left, con, right}, end);
    float from[3], to[3];
    ASSERT_EQ(f.corridor.MoveOverConnection(con, from, to, *f.m.query), 1);
    // The ends come in the direction of travel, from the left polygon at x = 9 to the right one at
    // x = 21.
    ExpectCorridorPoint(from, 9, 0, 5);
    ExpectCorridorPoint(to, 21, 0, 5);

    PolygonCorridor empty;
    ASSERT_TRUE(empty.Init(&f.m.mesh, 4));
    EXPECT_EQ(empty.MoveOverConnection(con, from, to, *f.m.query), 0);
}

TEST(PolygonCorridor, IsStale)
{
    CorridorFixture f(Grid2x2());
    EXPECT_FALSE(f.corridor.IsStale());
    // Marking stale sets the stamp to 0, which differs from the mesh's revision. Marking with
    // false takes over the current revision.
    f.corridor.MarkStale(true);
    EXPECT_EQ(f.corridor.Stamp(), 0u);
    EXPECT_TRUE(f.corridor.IsStale());
    f.corridor.MarkStale(false);
    EXPECT_FALSE(f.corridor.IsStale());

    const float a[3] = {2, 0, 2}, b[3] = {8, 0, 8};
    // A change anywhere in the mesh makes the corridor stale, even though it holds no polygons
    // here.
    const dtPolyHandle con = f.m.mesh.addDynamicConnection(a, b, 1, true, 0);
    EXPECT_TRUE(f.corridor.IsStale());
    f.m.mesh.removeDynamicConnection(con);
    // Reset takes a new stamp as well, so a corridor that starts over is up to date with the
    // changes before it.
    f.corridor.Reset(f.ref(0), a);
    EXPECT_FALSE(f.corridor.IsStale());

    ASSERT_EQ(f.m.mesh.detachTile(f.m.mesh.tileRefOf(f.m.mesh.tileAt(1)), nullptr, nullptr), kNavSuccess);
    // Catches up with the detach first, so that the check at the end shows the restored tile alone
    // making the corridor stale.
    f.corridor.MarkStale(false);
    ASSERT_EQ(f.m.mesh.restoreTileFromSet(f.m.set.data(), f.m.set.size(), 1), kNavSuccess);
    EXPECT_TRUE(f.corridor.IsStale());
}

} // namespace
