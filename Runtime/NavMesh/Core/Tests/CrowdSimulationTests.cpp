/*
 * Drives a crowd on small test meshes and checks what its members, move requests, steering,
 * neighbour grid and tables hold afterwards. Most tests build a CrowdOnMesh, add members, request
 * targets and call Update with a fixed time step or RunUntil with a limit. Some steering tests
 * stop after a single stage, set values by hand and then call the next step directly, so that one
 * rule shows without the others. The grid and the batch arithmetic are tested without a crowd.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/NavMesh/Core/Tests/CrowdTestSupport.h"

namespace
{
// Thirty updates make one simulated second, so the loops of 60 and 90 updates below cover two and
// three seconds.
constexpr float kDt = 1.0f / 30.0f;

// Two quads side by side; the right one has area 2 (flags 4), which a mask of 1 refuses.
TileSetSpec TwoAreas()
{
    TileSpec tile;
    AddQuad(tile, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f);
    AddQuad(tile, 10.0f, 0.0f, 20.0f, 10.0f, 0.0f, 2);
    return OneTileSet(20.0f, 4, tile);
}

// A failed add must neither grow the table nor take a slot from the free list, so capacity and
// free head are compared before and after.
TEST(CrowdMembers, AddingFarFromTheMeshFailsAndKeepsTheTable)
{
    CrowdOnMesh c(GridSet(2, 8, true));
    ASSERT_TRUE(c.ok);
    const int capacity = c.crowd.MemberCapacity();
    const int head = c.crowd.FreeHead();
    EXPECT_EQ(c.Add(100.0f, 100.0f), -1);
    EXPECT_EQ(c.crowd.MemberCapacity(), capacity);
    EXPECT_EQ(c.crowd.FreeHead(), head);

    // The point hovers 0.7 above the floor: the member is put down at height 0 and keeps its x and
    // z.
    const float above[3] = {5.2f, 0.7f, 5.4f};
    int idx = -1;
    ASSERT_TRUE(c.crowd.AddMember(above, AgentParameters(), &idx));
    const CrowdMember& m = c.crowd.GetMember(idx);
    EXPECT_EQ(m.state, kMemberIdle);
    EXPECT_FLOAT_EQ(m.position[0], 5.2f);
    EXPECT_FLOAT_EQ(m.position[1], 0.0f);
    EXPECT_FLOAT_EQ(m.position[2], 5.4f);
    // -1 stands for no known distance, as the new member has no path yet.
    EXPECT_EQ(m.remainingDistance, -1.0f);
    EXPECT_EQ(m.active, 1);
}

TEST(CrowdMembers, ARequestHoldsStillThenTakesTheFullPath)
{
    CrowdOnMesh c(GridSet(2, 8, true), nullptr, 10);
    const int idx = c.Add(1.0f, 1.0f);
    ASSERT_TRUE(c.Request(idx, 18.0f, 17.0f));
    // The state changes with the request itself, before any update has looked for a path.
    EXPECT_EQ(c.crowd.GetMember(idx).state, kMemberMoving);
    c.crowd.Update(kDt);
    ASSERT_EQ(c.crowd.RequestCount(), 1);
    EXPECT_EQ(c.crowd.Requests()[0].state, MoveRequest::kWaitingForPath);
    // While the search runs the corridor still holds just the polygon the member stands on; it
    // grows only once the whole path is in.
    EXPECT_EQ(c.crowd.GetMember(idx).corridor.Count(), 1);
    ASSERT_TRUE(c.RunUntil([&] { return c.crowd.RequestCount() == 0; }, 200));
    const PolygonCorridor& corridor = c.crowd.GetMember(idx).corridor;
    float point[3];
    EXPECT_GT(corridor.Count(), 10);
    EXPECT_EQ(corridor.LastPolygon(), c.PolygonAt(18.0f, 17.0f, point));
    EXPECT_FLOAT_EQ(corridor.Target()[0], 18.0f);
    EXPECT_FLOAT_EQ(corridor.Target()[2], 17.0f);
    EXPECT_TRUE(corridor.IsValid());
}

// The target is shifted while its path is still being searched. The new point lies in the same
// polygon, so the path that arrives stays usable and only its end point has to be the newer one.
TEST(CrowdMembers, AnAdjustedTargetInTheSamePolygonEndsTheArrivingPath)
{
    CrowdOnMesh c(GridSet(2, 8, true), nullptr, 10);
    const int idx = c.Add(1.0f, 1.0f);
    float point[3];
    const dtPolyHandle target = c.PolygonAt(18.0f, 17.0f, point);
    ASSERT_TRUE(c.Request(idx, 18.0f, 17.0f));
    c.crowd.Update(kDt);
    const float moved[3] = {18.6f, 0.0f, 17.4f};
    // Guards the setup: if 18.6, 17.4 lay in another polygon, the test would no longer cover this
    // case.
    ASSERT_EQ(c.PolygonAt(18.6f, 17.4f, point), target);
    ASSERT_TRUE(c.crowd.AdjustMoveTarget(idx, target, moved));
    ASSERT_TRUE(c.RunUntil([&] { return c.crowd.RequestCount() == 0; }, 200));
    const PolygonCorridor& corridor = c.crowd.GetMember(idx).corridor;
    EXPECT_EQ(corridor.LastPolygon(), target);
    EXPECT_FLOAT_EQ(corridor.Target()[0], 18.6f);
    EXPECT_FLOAT_EQ(corridor.Target()[2], 17.4f);
}

// The path found under the old mask is still handed to the member, so it can start walking, but
// with stamp 0. PolygonCorridor takes that as stale at every mesh revision.
TEST(CrowdMembers, AMaskChangedDuringTheSearchGivesAStalePath)
{
    CrowdOnMesh c(GridSet(2, 8, true), nullptr, 10);
    const int idx = c.Add(1.0f, 1.0f);
    ASSERT_TRUE(c.Request(idx, 18.0f, 17.0f));
    c.crowd.Update(kDt);
    MemberParameters changed = AgentParameters();
    changed.includeMask = 0xFFu;
    c.crowd.UpdateMemberParameters(idx, changed);
    ASSERT_TRUE(c.RunUntil([&] { return c.crowd.RequestCount() == 0; }, 200));
    const PolygonCorridor& corridor = c.crowd.GetMember(idx).corridor;
    EXPECT_GT(corridor.Count(), 1);
    EXPECT_EQ(corridor.Stamp(), 0u);
    EXPECT_TRUE(corridor.IsStale());
}

// The path queue has eight slots (PathRequestQueue::kSlotCount), so with nine requests in one
// update the last finds no free id and keeps its first state, kTargetSet.
TEST(CrowdMembers, TheNinthRequestWaitsForAQueueSlot)
{
    CrowdOnMesh c(GridSet(2, 8, true), nullptr, 10);
    std::vector<int> members;
    for (int i = 0; i < 9; ++i)
    {
        members.push_back(c.Add(1.0f + 2.0f * static_cast<float>(i), 1.0f));
        ASSERT_TRUE(c.Request(members.back(), 18.0f, 18.0f));
    }
    c.crowd.Update(kDt);
    ASSERT_EQ(c.crowd.RequestCount(), 9);
    // The budget reaches only the first search; the others have not started and still wait.
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(c.crowd.Requests()[i].state, MoveRequest::kWaitingForPath) << i;
        EXPECT_TRUE(c.crowd.GetMember(members[i]).corridor.IsValid()) << i;
    }
    EXPECT_EQ(c.crowd.Requests()[8].state, MoveRequest::kTargetSet);
    ASSERT_TRUE(c.RunUntil(
        [&]
        {
            // Searched by member, because the request's index may change once earlier requests
            // leave the table.
            for (int i = 0; i < c.crowd.RequestCount(); ++i)
                if (c.crowd.Requests()[i].member == members[8])
                    return c.crowd.Requests()[i].state == MoveRequest::kWaitingForPath;
            return false;
        },
        300));
}

// A given path is checked polygon by polygon. Whichever way the second polygon is unusable, the
// member ends up idle on the first one, with a corridor of one polygon that is marked invalid.
TEST(CrowdMembers, GivenPathsThatFailLeaveTheMemberIdleOnItsPolygon)
{
    CrowdOnMesh c(TwoAreas());
    MemberParameters parameters = AgentParameters();
    // The right quad has flags 4, and 4 & 1 is 0, so this member may stand on the left quad only.
    parameters.includeMask = 1;
    const int idx = c.Add(5.0f, 5.0f, parameters);
    ASSERT_GE(idx, 0);
    const dtPolyHandle p = c.mesh.polyRef(0, 0);
    const dtPolyHandle q = c.mesh.polyRef(0, 1);
    const float start[3] = {5.0f, 0.0f, 5.0f};
    const float end[3] = {15.0f, 0.0f, 5.0f};
    // One member serves all rows, so each also starts from the state the previous refusal left
    // behind.
    struct Row
    {
        const char* name;
        dtPolyHandle second;
    };
    const Row rows[] = {
        {"a polygon the mask refuses", q},
        {"a polygon index the tile does not have", p + 7},
        {"a reference of another salt", p ^ 0x80000000u},
    };
    for (const Row& row : rows)
    {
        const dtPolyHandle path[2] = {p, row.second};
        c.crowd.SetMemberPath(idx, start, end, path, 2, false);
        const CrowdMember& m = c.crowd.GetMember(idx);
        EXPECT_EQ(m.corridor.Count(), 1) << row.name;
        EXPECT_EQ(m.corridor.FirstPolygon(), p) << row.name;
        EXPECT_FLOAT_EQ(m.corridor.Position()[0], 5.0f) << row.name;
        EXPECT_FALSE(m.corridor.IsValid()) << row.name;
        EXPECT_EQ(m.state, kMemberIdle) << row.name;
    }
    // The same path over polygons it may walk is taken.
    const dtPolyHandle single[1] = {p};
    const float near[3] = {8.0f, 0.0f, 5.0f};
    // Shows that the refusals did no lasting harm: the same member accepts a usable path, becomes
    // valid again and moves.
    c.crowd.SetMemberPath(idx, start, near, single, 1, false);
    EXPECT_EQ(c.crowd.GetMember(idx).state, kMemberMoving);
    EXPECT_TRUE(c.crowd.GetMember(idx).corridor.IsValid());
}

TEST(CrowdMembers, RelocationWithoutAPolygonNearFails)
{
    CrowdOnMesh c(GridSet(2, 8, true));
    const int idx = c.Add(5.0f, 5.0f);
    // An idle member's corridor takes the position it is given.
    const float far[3] = {100.0f, 0.0f, 100.0f};
    c.crowd.SetMemberPosition(idx, far);
    // No polygon lies near (100, 100), so the member stays where it was put, idle and with an
    // invalid corridor.
    EXPECT_FALSE(c.crowd.RelocateMember(idx));
    EXPECT_FALSE(c.crowd.GetMember(idx).corridor.IsValid());
    EXPECT_EQ(c.crowd.GetMember(idx).state, kMemberIdle);

    const float back[3] = {5.0f, 0.0f, 6.0f};
    c.crowd.SetMemberPosition(idx, back);
    // A later relocation near the mesh succeeds from that failed state. Its corridor did not come
    // from a search, and it is left stale.
    EXPECT_TRUE(c.crowd.RelocateMember(idx));
    EXPECT_EQ(c.crowd.GetMember(idx).cornerCount, 1);
    EXPECT_TRUE(c.crowd.GetMember(idx).corridor.IsStale());
}

// Off-mesh connections: Link's connection from (9, 0, 5) to (21, 0, 5).
TEST(CrowdConnections, AMemberEntersAFreeConnectionAndAnotherWaits)
{
    CrowdOnMesh c(Link(true));
    MemberParameters holding = AgentParameters();
    holding.updateFlags = kCrowdAvoidance | kCrowdArrivalBraking;
    const int first = c.Add(6.0f, 5.0f, holding);
    ASSERT_TRUE(c.Request(first, 25.0f, 5.0f));
    ASSERT_TRUE(c.RunUntil([&] { return c.crowd.GetMember(first).state == kMemberOnConnection; }, 120));
    const dtPolyHandle connection = c.crowd.GetLinkTraversal(first).connection;
    EXPECT_NE(connection, 0u);
    EXPECT_TRUE(c.crowd.IsConnectionOccupied(connection));
    // The distance between the connection's ends, 21 - 9.
    EXPECT_FLOAT_EQ(c.crowd.GetLinkTraversal(first).length, 12.0f);

    // Without automatic traversal the first stays on it; the second waits at its start.
    const int second = c.Add(6.0f, 5.0f);
    ASSERT_TRUE(c.Request(second, 25.0f, 5.0f));
    ASSERT_TRUE(
        c.RunUntil([&] { return c.crowd.GetMember(second).state == kMemberWaitingAtConnection; }, 120));
    // One more update shows that waiting is a lasting state: the second member neither slips onto
    // the connection nor keeps a wish to move.
    c.crowd.Update(kDt);
    EXPECT_EQ(c.crowd.GetMember(second).state, kMemberWaitingAtConnection);
    EXPECT_EQ(c.crowd.GetMember(second).desiredSpeed, 0.0f);
    EXPECT_EQ(c.crowd.GetMember(first).state, kMemberOnConnection);

    // Once the first completes, the second enters, and lands past the end in its last frame.
    c.crowd.CompleteTraversal(first);
    // Completing a traversal frees the connection at once, without an update in between.
    EXPECT_FALSE(c.crowd.IsConnectionOccupied(connection));
    ASSERT_TRUE(c.RunUntil([&] { return c.crowd.GetMember(second).state == kMemberOnConnection; }, 30));
    float lastProgress = 0.0f;
    ASSERT_TRUE(c.RunUntil(
        [&]
        {
            // The reference goes back to 0 when the traversal ends, so lastProgress keeps the
            // value from the last frame spent on the connection.
            if (c.crowd.GetLinkTraversal(second).connection != 0)
            {
                lastProgress = c.crowd.GetLinkTraversal(second).progress;
                return false;
            }
            return true;
        },
        120));
    const CrowdMember& m = c.crowd.GetMember(second);
    EXPECT_EQ(m.state, kMemberMoving);
    // A traversing member covers kDt x 2 x maxSpeed per frame. From a progress of 11.9, a step of
    // 0.2 would end 0.1 past the length of 12, and that rest has to carry it beyond x = 21 instead
    // of being lost.
    const float overshoot = lastProgress + kDt * 2.0f * m.maxSpeed - 12.0f;
    EXPECT_GT(overshoot, 0.0f);
    EXPECT_GT(m.position[0], 21.0f);
}

TEST(CrowdConnections, AConnectionOfNoLengthPutsTheMemberAtItsEnd)
{
    // A floor and, one unit above, a deck over its right half: the connection goes straight up.
    TileSetSpec set = Link(true);
    TileSpec& tile = set.tiles[0];
    tile.verts.clear();
    tile.polys.clear();
    AddQuad(tile, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f);
    // The quads overlap between x = 8 and 10, so the connection's two ends at x = 9 lie on
    // different polygons, one above the other.
    AddQuad(tile, 8.0f, 0.0f, 18.0f, 10.0f, 1.0f);
    tile.connections[0].start = {9.0f, 0.0f, 5.0f};
    tile.connections[0].end = {9.0f, 1.0f, 5.0f};
    tile.connections[0].bidirectional = false;
    CrowdOnMesh c(set);
    const int idx = c.Add(3.0f, 5.0f);
    ASSERT_GE(idx, 0);
    float point[3];
    const float deck[3] = {16.0f, 1.0f, 5.0f};
    dtPolyHandle ref = 0;
    c.crowd.MainQuery()->findNearestPoly(deck, c.crowd.SearchExtents(), PassAllFilter(), &ref, point);
    // Makes sure the target is the deck, which the member can reach only over the connection.
    ASSERT_EQ(ref, c.mesh.polyRef(0, 1));
    ASSERT_TRUE(c.crowd.RequestMoveTarget(idx, ref, point));
    // It enters and completes in one frame, standing on the connection's end.
    bool landed = false;
    for (int i = 0; i < 90; ++i)
    {
        c.crowd.Update(kDt);
        const float* p = c.crowd.GetMember(idx).position;
        // Checked in every frame, since a division by the length of 0 would show up as a position
        // that is not finite.
        ASSERT_TRUE(Finite3(p)) << i;
        // Latched, because the member walks on towards x = 16 and stands on the connection's end
        // only for a moment.
        landed = landed || (std::fabs(p[0] - 9.0f) < 1e-4f && p[1] == 1.0f && std::fabs(p[2] - 5.0f) < 1e-4f);
    }
    EXPECT_TRUE(landed);
    EXPECT_EQ(c.crowd.GetMember(idx).corridor.FirstPolygon(), ref);
}

// Steering.

TEST(CrowdSteering, CollisionPushes)
{
    {
        CrowdOnMesh c(GridSet(2, 8, true));
        const int a = c.Add(5.0f, 5.0f);
        const int b = c.Add(5.5f, 5.0f);
        // Runs the update just far enough to fill the neighbour lists, which ResolveCollisions
        // reads.
        c.Stage(MemberBatch::kNeighboursAndCorners);
        c.crowd.ResolveCollisions(1);
        // Both give way by the same 0.175: the gap grows from 0.5 to 0.85 and the middle stays at
        // 5.25. One pass doesn't part them fully.
        EXPECT_FLOAT_EQ(c.crowd.GetMember(a).position[0], 5.0f - 0.175f);
        EXPECT_FLOAT_EQ(c.crowd.GetMember(b).position[0], 5.5f + 0.175f);
        EXPECT_FLOAT_EQ(c.crowd.GetMember(a).position[2], 5.0f);
    }
    {
        // On one point with the same desired velocity: opposite sides, the higher slot to (-z, x).
        CrowdOnMesh c(GridSet(2, 8, true));
        const int a = c.Add(5.0f, 5.0f);
        const int b = c.Add(5.0f, 5.0f);
        c.Stage(MemberBatch::kNeighboursAndCorners);
        for (int idx : {a, b})
        {
            // Two members on one point have no direction between them, so the desired velocity
            // decides. It is written after the stage has run, directly into the member.
            float* desired = c.crowd.GetMember(idx).desiredVelocity;
            desired[0] = 1.0f;
            desired[1] = desired[2] = 0.0f;
        }
        c.crowd.ResolveCollisions(1);
        EXPECT_FLOAT_EQ(c.crowd.GetMember(b).position[0], 5.0f);
        // For the wish (1, 0, 0) the direction (-z, x) is (0, 1), so b moves by 0.01 towards +z
        // and a by as much towards -z.
        EXPECT_FLOAT_EQ(c.crowd.GetMember(b).position[2], 5.01f);
        EXPECT_FLOAT_EQ(c.crowd.GetMember(a).position[2], 4.99f);
    }
    {
        // A neighbour in view but out of reach pushes nothing (not 0 / 0).
        CrowdOnMesh c(GridSet(2, 8, true));
        const int a = c.Add(5.0f, 5.0f);
        c.Add(7.5f, 5.0f);
        const float velocity[3] = {1.0f, 0.0f, 0.0f};
        c.crowd.SetMemberVelocity(a, velocity);
        c.Stage(MemberBatch::kNeighboursAndCorners);
        // Without a neighbour in the list the test would pass without ever reaching the case of a
        // neighbour that gives no push.
        ASSERT_EQ(c.crowd.GetMember(a).neighbourCount, 1);
        c.crowd.ResolveCollisions();
        EXPECT_TRUE(Finite3(c.crowd.GetMember(a).position));
        // Compared exactly: with no push the position must not change even by rounding.
        EXPECT_EQ(c.crowd.GetMember(a).position[0], 5.0f);
    }
}

TEST(CrowdSteering, NeighbourKeys)
{
    // One pair of members per row, with the key its neighbour entry should get. At x = 8.0 the
    // distance of 3 gives 3 x 2 / 3 = 2, just within the limit; at 8.1 it is 3.1 x 2 / 3 = 2.07,
    // and the neighbour is dropped.
    struct Row
    {
        const char* name;
        float x, y;
        int32_t priority;
        int count;
        // Compared only where the neighbour is kept; the rows with count 0 leave it at 0.
        float key;
    };
    // The member stands at (5, 5) moving (1, 0, 0); the other one is still.
    const Row rows[] = {
        {"key 3 x 2 / 3 = 2 is kept", 8.0f, 0.0f, 49, 1, 2.0f},
        {"a key above 2 is dropped", 8.1f, 0.0f, 49, 0, 0.0f},
        {"touching gives key 0", 5.9f, 0.0f, 49, 1, 0.0f},
        {"a lower priority value is skipped", 8.0f, 0.0f, 10, 0, 0.0f},
        {"a higher one is kept", 8.0f, 0.0f, 60, 1, 2.0f},
        {"no vertical overlap", 8.0f, 2.5f, 49, 0, 0.0f},
    };
    for (const Row& row : rows)
    {
        CrowdOnMesh c(GridSet(2, 8, true));
        MemberParameters own = AgentParameters();
        const int a = c.Add(5.0f, 5.0f, own);
        MemberParameters other = AgentParameters();
        other.priority = row.priority;
        const int b = c.Add(row.x, 5.0f, other);
        // Add takes only x and z and puts the member on the floor, so the height is set by hand,
        // before the stage gathers neighbours.
        c.crowd.GetMember(b).position[1] = row.y;
        const float velocity[3] = {1.0f, 0.0f, 0.0f};
        c.crowd.SetMemberVelocity(a, velocity);
        c.Stage(MemberBatch::kNeighboursAndCorners);
        const CrowdMember& m = c.crowd.GetMember(a);
        ASSERT_EQ(m.neighbourCount, row.count) << row.name;
        if (row.count > 0)
        {
            EXPECT_FLOAT_EQ(m.neighbours[0].key, row.key) << row.name;
        }
    }
    // Each member watches only neighbours of its own or a higher priority value.
    CrowdOnMesh c(GridSet(2, 8, true));
    MemberParameters low = AgentParameters();
    // A higher value than the default one: a sees b as a neighbour, while b does not see a, so the
    // relation is one-sided.
    low.priority = 60;
    const int a = c.Add(5.0f, 5.0f);
    const int b = c.Add(5.5f, 5.0f, low);
    c.Stage(MemberBatch::kNeighboursAndCorners);
    EXPECT_EQ(c.crowd.GetMember(a).neighbourCount, 1);
    EXPECT_EQ(c.crowd.GetMember(b).neighbourCount, 0);
}

TEST(CrowdSteering, SeparationWeightAndNoAvoidance)
{
    // The distance 0.625 is 1.25 times 0.5, a quarter beyond it, which leaves 0.7 x 0.75 = 0.525
    // for factor 1, 1.05 for factor 2 and nothing for factor 0.
    for (float f : {0.0f, 1.0f, 2.0f})
        EXPECT_FLOAT_EQ(CrowdSimulation::SeparationWeight(1.25f * 0.5f, 0.5f, f), 0.7f * (1.0f - 0.25f) * f);

    // Avoidance type 0 (the agent clears update bit 0): no neighbours, the plan is the wish.
    CrowdOnMesh c(GridSet(2, 8, true));
    MemberParameters none = AgentParameters();
    none.avoidanceType = 0;
    none.updateFlags = kCrowdAutoTraverse;
    const int a = c.Add(5.0f, 5.0f, none);
    // These two stand close enough to be neighbours, so a count of 0 comes from the avoidance type
    // and not from the distance.
    c.Add(5.5f, 5.0f);
    c.Add(6.0f, 5.5f);
    ASSERT_TRUE(c.Request(a, 15.0f, 15.0f));
    for (int i = 0; i < 10; ++i)
    {
        c.crowd.Update(kDt);
        const CrowdMember& m = c.crowd.GetMember(a);
        ASSERT_EQ(m.neighbourCount, 0);
        // Equal bit for bit: the planned velocity is the desired one taken over, not the outcome
        // of a sampling that happens to come near it.
        EXPECT_EQ(std::memcmp(m.plannedVelocity, m.desiredVelocity, sizeof(m.desiredVelocity)), 0);
    }
}

TEST(CrowdSteering, AvoidanceTypesAboveFourTakeTheLastProfile)
{
    // Two members walking at each other plan the same with type 7 as with type 4.
    std::vector<float> positions[2];
    for (int run = 0; run < 2; ++run)
    {
        CrowdOnMesh c(GridSet(2, 8, true));
        // Only profile 4 gets these coarse settings and the others the defaults, so a type 7 that
        // ended up on another profile would most likely steer differently.
        AvoidanceProfile coarse;
        coarse.divisions = 5;
        coarse.rings = 1;
        coarse.depth = 1;
        for (int i = 0; i < 4; ++i)
            c.crowd.SetAvoidanceProfile(i, AvoidanceProfile{});
        c.crowd.SetAvoidanceProfile(4, coarse);
        MemberParameters parameters = AgentParameters();
        parameters.avoidanceType = run == 0 ? 4 : 7;
        const int a = c.Add(4.0f, 5.0f, parameters);
        // Slightly off the other's line, so the two do not meet exactly head-on.
        const int b = c.Add(12.0f, 5.1f, parameters);
        ASSERT_TRUE(c.Request(a, 14.0f, 5.0f));
        ASSERT_TRUE(c.Request(b, 2.0f, 5.0f));
        for (int i = 0; i < 60; ++i)
            c.crowd.Update(kDt);
        for (int idx : {a, b})
            positions[run].insert(positions[run].end(), c.crowd.GetMember(idx).position,
                                  c.crowd.GetMember(idx).position + 3);
    }
    // Exact equality of the floats also requires that two runs with the same input give the same
    // result.
    EXPECT_EQ(positions[0], positions[1]);
}

TEST(CrowdSteering, ArrivalBrakingStopsOnTheGoal)
{
    CrowdOnMesh c(GridSet(2, 8, true));
    const int idx = c.Add(5.0f, 5.0f);
    ASSERT_TRUE(c.Request(idx, 5.05f, 5.02f));
    // The path has to be in before the velocity is set, as braking needs a goal to stop at.
    c.RunUntil([&] { return c.crowd.RequestCount() == 0; }, 10);
    // At 3 units a second one update covers 0.1, while the goal is only about 0.054 away. Without
    // braking the member would run past it.
    const float velocity[3] = {3.0f, 0.0f, 0.0f};
    c.crowd.SetMemberVelocity(idx, velocity);
    c.crowd.Update(kDt);
    const CrowdMember& m = c.crowd.GetMember(idx);
    // Exact again: the member is set onto the goal itself and its velocity to zero, not merely
    // close to both.
    EXPECT_EQ(m.position[0], 5.05f);
    EXPECT_EQ(m.position[2], 5.02f);
    EXPECT_EQ(m.velocity[0], 0.0f);
    EXPECT_EQ(m.velocity[2], 0.0f);
    EXPECT_EQ(m.braking, 1);
}

// One NaN velocity on a member and one on an obstacle must not spread to the members next to them,
// which would otherwise take it into their own steering and positions.
TEST(CrowdSteering, NonFiniteMembersAndObstaclesStayOutOfTheGrid)
{
    CrowdOnMesh c(GridSet(2, 8, true));
    const int a = c.Add(5.0f, 5.0f);
    const int b = c.Add(5.6f, 5.0f);
    const int d = c.Add(5.0f, 5.6f);
    int obstacle = -1;
    ASSERT_TRUE(c.crowd.AddObstacle(&obstacle));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float at[3] = {5.5f, 0.0f, 5.5f};
    const float bad[3] = {nan, 0.0f, 0.0f};
    c.crowd.SetObstaclePosition(obstacle, at);
    c.crowd.SetObstacleVelocity(obstacle, bad);
    c.crowd.SetObstacleShape(obstacle, 0.5f, 2.0f);
    c.crowd.SetMemberVelocity(a, bad);
    ASSERT_TRUE(c.Request(b, 15.0f, 5.0f));
    ASSERT_TRUE(c.Request(d, 5.0f, 15.0f));
    for (int i = 0; i < 30; ++i)
    {
        c.crowd.Update(kDt);
        // Only the two healthy members are checked; a was given the bad velocity itself.
        for (int idx : {b, d})
        {
            ASSERT_TRUE(Finite3(c.crowd.GetMember(idx).position)) << i;
            ASSERT_TRUE(Finite3(c.crowd.GetMember(idx).velocity)) << i;
        }
    }
}

// The grid.

TEST(NeighbourGrid, HashQueriesAndCapacity)
{
    // With 2^31 buckets the mask is 0x7FFFFFFF, so the expected value is nearly the whole hash and
    // a wrong factor can't hide behind a small table.
    EXPECT_EQ(NeighbourGrid::CellHash(1, 1, 1u << 31), (73856093u ^ 19349663u) & 0x7FFFFFFFu);
    // A negative cell is converted to unsigned first, so -1 is multiplied as 0xFFFFFFFF and wraps.
    EXPECT_EQ(NeighbourGrid::CellHash(-1, 2, 1u << 31),
              ((0xFFFFFFFFu * 73856093u) ^ (2u * 19349663u)) & 0x7FFFFFFFu);
    // Cells are held to the 16-bit signed range, so a coordinate far outside can't overflow the
    // conversion.
    EXPECT_EQ(NeighbourGrid::CellOf(1e20f), 32767);
    EXPECT_EQ(NeighbourGrid::CellOf(-1e20f), -32768);
    // Rounds down, not towards zero; otherwise -0.5 and 0.5 would share cell 0 and make it twice
    // as wide.
    EXPECT_EQ(NeighbourGrid::CellOf(-0.5f), -1);

    NeighbourGrid grid;
    ASSERT_TRUE(grid.Init(16));
    grid.Clear(1.0f, 1.0f);
    // One id per cell of a 2 x 2 block: (0,0) 1, (1,0) 2, (0,1) 3, (1,1) 4; id 9 over all four.
    grid.AddItem(1, 0.5f, 0.5f, 0.5f, 0.5f);
    grid.AddItem(2, 1.5f, 0.5f, 1.5f, 0.5f);
    grid.AddItem(3, 0.5f, 1.5f, 0.5f, 1.5f);
    grid.AddItem(4, 1.5f, 1.5f, 1.5f, 1.5f);
    // Stored once in each of the four cells, yet every query below must report it a single time.
    grid.AddItem(9, 0.2f, 0.2f, 1.8f, 1.8f);
    // The direction sets the order in which cells are visited: 1 runs x backwards, 2 runs y
    // backwards and 3 both. Id 9 always leads, because it was added last and a bucket lists its
    // newest item first.
    struct Row
    {
        int direction;
        std::vector<uint16_t> ids;
    };
    const Row rows[] = {
        {0, {9, 1, 2, 3, 4}},
        {1, {9, 2, 1, 4, 3}},
        {2, {9, 3, 4, 1, 2}},
        {3, {9, 4, 3, 2, 1}},
    };
    for (const Row& row : rows)
    {
        uint16_t ids[8];
        const int n = grid.QueryItems(0.0f, 0.0f, 1.9f, 1.9f, ids, 8, row.direction);
        EXPECT_EQ(std::vector<uint16_t>(ids, ids + n), row.ids) << row.direction;
    }
    uint16_t ids[8];
    // Stops at the caller's limit of three, although five ids match.
    EXPECT_EQ(grid.QueryItems(0.0f, 0.0f, 1.9f, 1.9f, ids, 3, 0), 3);
    // Outside the used cells: nothing.
    EXPECT_EQ(grid.QueryItems(5.0f, 5.0f, 6.0f, 6.0f, ids, 8, 0), 0);

    NeighbourGrid small;
    ASSERT_TRUE(small.Init(3));
    small.Clear(1.0f, 1.0f);
    // Covers 2 x 2 cells and so wants four items where three fit. The fourth and the whole of id 8
    // are dropped without an error.
    small.AddItem(7, 0.0f, 0.0f, 1.5f, 1.5f);
    small.AddItem(8, 0.0f, 0.0f, 0.5f, 0.5f);
    EXPECT_EQ(small.ItemCount(), 3);
    // Bucket counts are rounded up to a power of two, from 3 to 4.
    EXPECT_EQ(small.BucketCount(), 4);
}

// Batches.

TEST(CrowdBatches, CountAndSlices)
{
    // The expected counts fit at least 50 members per batch: 400 / 50 is 8, 101 / 50 rounds down
    // to 2, and 1000 / 50 = 20 is cut to 16. Without workers, or below 50 members, one batch
    // remains.
    struct Row
    {
        int workers, active, batches;
        std::vector<int> sizes;
    };
    const Row rows[] = {
        {0, 1000, 1, {1000}},
        {7, 49, 1, {49}},
        {1, 400, 8, {50, 50, 50, 50, 50, 50, 50, 50}},
        {2, 101, 2, {50, 51}},
        {7, 1000, 16, {62, 62, 62, 62, 62, 62, 62, 62, 63, 63, 63, 63, 63, 63, 63, 63}},
    };
    for (const Row& row : rows)
    {
        const int batches = CrowdSimulation::BatchCount(row.workers, row.active);
        ASSERT_EQ(batches, row.batches) << row.workers << " " << row.active;
        int sizes[CrowdSimulation::kJobQueries];
        CrowdSimulation::SliceBatches(row.active, batches, sizes);
        // What the division leaves over goes to the last batches, one member each: 1000 is 16 x 62
        // + 8, so the final eight take 63.
        EXPECT_EQ(std::vector<int>(sizes, sizes + batches), row.sizes) << row.workers << " " << row.active;
    }
}

// Tables and profiles.

TEST(CrowdTables, AnEmptyCrowdLeavesItsTablesAlone)
{
    CrowdOnMesh c(GridSet(2, 8, true), nullptr, 10);
    int idx = c.Add(1.0f, 1.0f);
    int other = c.Add(3.0f, 1.0f);
    ASSERT_TRUE(c.Request(idx, 18.0f, 18.0f));
    c.crowd.Update(kDt);
    // Requested after the update, so the table holds one request that was already handled and one
    // no update has touched when both members go.
    ASSERT_TRUE(c.Request(other, 18.0f, 18.0f));
    c.crowd.RemoveMember(&idx);
    c.crowd.RemoveMember(&other);
    EXPECT_EQ(idx, -1);
    // Copies, because the crowd's own tables are what the next update might change.
    const std::vector<MoveRequest> requests(c.crowd.Requests(), c.crowd.Requests() + c.crowd.RequestCount());
    const NeighbourGrid& grid = c.crowd.Grid();
    // Taken over the whole capacity, not just the items in use, so a write to an unused item is
    // noticed too.
    const std::vector<NeighbourGrid::Item> items(grid.Items(), grid.Items() + grid.ItemCapacity());
    const std::vector<uint16_t> buckets(grid.Buckets(), grid.Buckets() + grid.BucketCount());
    const int occupied = c.crowd.OccupiedConnections().Count();
    c.crowd.Update(kDt);
    ASSERT_EQ(c.crowd.RequestCount(), static_cast<int>(requests.size()));
    // The requests of the removed members are still there, byte for byte: with no active member
    // the update does not even clean them up.
    EXPECT_EQ(std::memcmp(c.crowd.Requests(), requests.data(), requests.size() * sizeof(MoveRequest)), 0);
    EXPECT_EQ(std::memcmp(grid.Items(), items.data(), items.size() * sizeof(NeighbourGrid::Item)), 0);
    EXPECT_EQ(std::memcmp(grid.Buckets(), buckets.data(), buckets.size() * sizeof(uint16_t)), 0);
    EXPECT_EQ(c.crowd.OccupiedConnections().Count(), occupied);
}

TEST(CrowdTables, ProfilesCostsAndGrowth)
{
    CrowdOnMesh c(GridSet(2, 8, true));
    for (int i = 0; i < CrowdSimulation::kProfileCount; ++i)
    {
        EXPECT_EQ(c.crowd.GetAvoidanceProfile(i).divisions, AvoidanceProfile{}.divisions);
        AvoidanceProfile profile;
        // A different number for each profile, so that two profiles sharing storage would be
        // caught when all are read back.
        profile.rings = static_cast<uint8_t>(i + 1);
        c.crowd.SetAvoidanceProfile(i, profile);
    }
    for (int i = 0; i < CrowdSimulation::kProfileCount; ++i)
        EXPECT_EQ(c.crowd.GetAvoidanceProfile(i).rings, i + 1);

    const int first = c.Add(2.0f, 2.0f);
    c.crowd.SetAreaCostAll(3, 5.0f);
    ASSERT_EQ(c.crowd.MemberCapacity(), 4);
    // Three of the four slots have no member; the common cost reaches them as well, ready for
    // whoever is added there later.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.crowd.GetMemberFilter(i).areaCost[3], 5.0f) << i;
    c.crowd.SetAreaCost(first, 4, 2.0f);
    ASSERT_TRUE(c.Request(first, 18.0f, 18.0f));
    ASSERT_TRUE(c.RunUntil([&] { return c.crowd.RequestCount() == 0; }, 30));
    // A copy of the polygons, since the growth below may move the members and their corridors.
    const std::vector<dtPolyHandle> path(c.crowd.GetMember(first).corridor.Path(),
                                         c.crowd.GetMember(first).corridor.Path() +
                                             c.crowd.GetMember(first).corridor.Count());
    // Together with the first this makes six members, more than the capacity of 4, so the table
    // grows to 8.
    for (int i = 0; i < 5; ++i)
        ASSERT_GE(c.Add(4.0f + static_cast<float>(i), 2.0f), 0);
    EXPECT_EQ(c.crowd.MemberCapacity(), 8);
    // Fetched again after the growth, because a reference from before might point into the old
    // table.
    const PolygonCorridor& corridor = c.crowd.GetMember(first).corridor;
    EXPECT_EQ(std::vector<dtPolyHandle>(corridor.Path(), corridor.Path() + corridor.Count()), path);
    EXPECT_EQ(c.crowd.GetMemberFilter(first).areaCost[4], 2.0f);
    EXPECT_EQ(c.crowd.GetMemberFilter(first).areaCost[3], 5.0f);
    // New slots start from the defaults.
    EXPECT_EQ(c.crowd.GetMemberFilter(7).areaCost[3], 1.0f);
}

} // namespace
