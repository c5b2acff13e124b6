// The crowd update's stages and their batches: A neighbours, walls, corners and shortcuts
// (parallel), B entering off-mesh connections (main thread), C desired velocities
// (parallel), D planning then integration (parallel, two groups), E collisions and
// traversals (main thread), F sliding the corridors (parallel).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/NavMesh/Core/CrowdSimulation.h"
#include "Runtime/NavMesh/Core/Internal/NavMath.h"

namespace
{
constexpr int kMaxBatchesPerWorker = 4;

// Squared distance in the xz plane; height (y) is ignored. Callers compare it with a squared
// threshold and so save the square root.
float distSqr2D(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}
} // namespace

// A single batch means the work runs inline. Otherwise each batch gets at least kMinBatchSize
// members, capped by the worker count and by kJobQueries, since each batch needs its own query.
// With 3 workers, 420 members give 420 / 50 = 8 batches; with 1 worker, 1000 members give min(20,
// 8) = 8.
int CrowdSimulation::BatchCount(int workers, int active)
{
    if (workers <= 0 || active < kMinBatchSize)
        return 1;
    const int most = std::min(kMaxBatchesPerWorker + kMaxBatchesPerWorker * workers, kJobQueries);
    return std::max(1, std::min(active / kMinBatchSize, most));
}

// Each slice takes an equal share of what is left, so the sizes sum to active and differ by at
// most one, with the larger ones last: 10 members in 3 batches become 3, 3 and 4.
void CrowdSimulation::SliceBatches(int active, int batches, int* outSizes)
{
    int remaining = active;
    for (int b = 0; b < batches; ++b)
    {
        outSizes[b] = remaining / (batches - b);
        remaining -= outSizes[b];
    }
}

int32_t CrowdSimulation::RunBatchJob(void* userData)
{
    const auto* batch = static_cast<const MemberBatch*>(userData);
    batch->crowd->RunBatch(*batch);
    return 0;
}

void CrowdSimulation::RunBatch(const MemberBatch& batch)
{
    // The batch index selects the query, so batches running at the same time never share one. It
    // is dereferenced for every stage, including those that do not use it.
    dtNavMeshQuery& query = *m_jobQueries[batch.index];
    switch (batch.stage)
    {
    case MemberBatch::kNeighboursAndCorners:
        UpdateNeighboursAndWalls(batch, query);
        UpdateCornersAndShortcuts(batch, query);
        break;
    case MemberBatch::kDesiredVelocities:
        ComputeDesiredVelocities(batch);
        break;
    case MemberBatch::kPlanning:
        PlanVelocities(batch);
        break;
    case MemberBatch::kIntegration:
        Integrate(batch);
        break;
    default:
        FinishMovement(batch, query);
        break;
    }
}

void CrowdSimulation::RunParallel(int stage, float dt)
{
    // Stage and dt are written before submission because the jobs read them from m_batches; the
    // array must then stay untouched until the group has been waited for.
    for (int b = 0; b < m_batchCount; ++b)
    {
        m_batches[b].stage = stage;
        m_batches[b].dt = dt;
    }
    // m_scheduler may be null here only because BatchCount returns 1 without workers, which keeps
    // this from dereferencing it.
    const int group = m_batchCount > 1 ? m_scheduler->BeginGroup(m_batchCount) : -1;
    if (group < 0 ||
        !m_scheduler->SubmitJobs(group, &RunBatchJob, m_batches, sizeof(MemberBatch), m_batchCount))
    {
        // A group that was opened is waited for even when submission failed, before the inline run
        // below goes over the same members.
        if (group >= 0)
            m_scheduler->WaitForGroup(group);
        // One batch, or no group to be had: the batches one after the other here.
        for (int b = 0; b < m_batchCount; ++b)
            RunBatch(m_batches[b]);
        return;
    }
    // This wait is the barrier between stages: the next one starts only after every batch of this
    // one has finished.
    m_scheduler->WaitForGroup(group);
}

void CrowdSimulation::RunStages(float dt)
{
    // With no active members there is nothing to slice, and stage B needs the main query.
    if (m_activeMemberCount == 0 || !m_mainQuery)
        return;
    const int workers = m_scheduler != nullptr ? m_scheduler->GetWorkerCount() : 0;
    m_batchCount = BatchCount(workers, m_activeMemberCount);
    int sizes[kJobQueries];
    SliceBatches(m_activeMemberCount, m_batchCount, sizes);
    // The slices follow one another without gaps or overlap, so no two jobs write the same member.
    // 120 members in 2 batches start at 0 and 60. The increment must add sizes[b] before b
    // advances.
    for (int b = 0, first = 0; b < m_batchCount; first += sizes[b], ++b)
        m_batches[b] = MemberBatch{this, first, sizes[b], b, 0, dt};

    using Clock = std::chrono::steady_clock;
    Clock::time_point mark = Clock::now();
    // Adds the time since the previous mark and moves the mark on, so work between two laps counts
    // towards the later one; the position copy below falls under stage C.
    auto lap = [&](int stage)
    {
        const Clock::time_point now = Clock::now();
        m_stageSeconds[stage] += std::chrono::duration<double>(now - mark).count();
        mark = now;
    };
    RunParallel(MemberBatch::kNeighboursAndCorners, dt);
    lap(0);
    // Runs on the main thread because members compete for the shared occupied set and the main
    // query is used.
    TriggerLinkTraversals();
    lap(1);
    // Indexed by place in the active list, not by slot, which matches how CrowdNeighbour::id
    // counts members.
    for (int i = 0; i < m_activeMemberCount; ++i)
        navmath::copy(m_positionCopy + 3 * i, m_members[m_activeMembers[i]].position);
    RunParallel(MemberBatch::kDesiredVelocities, dt);
    lap(2);
    // Planning reads the neighbours' velocities: all of it before any integration.
    RunParallel(MemberBatch::kPlanning, dt);
    RunParallel(MemberBatch::kIntegration, dt);
    lap(3);
    ResolveCollisions();
    // Comes after the collisions so that the position interpolated along a connection is the one
    // stage F reads.
    AnimateTraversals(dt);
    lap(4);
    RunParallel(MemberBatch::kFinish, dt);
    lap(5);
}

void CrowdSimulation::ResetStageSeconds()
{
    std::fill(std::begin(m_stageSeconds), std::end(m_stageSeconds), 0.0);
}

// Stage A.

void CrowdSimulation::UpdateNeighboursAndWalls(const MemberBatch& batch, dtNavMeshQuery& query)
{
    for (int k = batch.first; k < batch.first + batch.count; ++k)
    {
        const int slot = m_activeMembers[k];
        CrowdMember& member = m_members[slot];
        // These members only lose their neighbours; their walls stay as they were.
        if (member.state == kMemberOnConnection || (member.updateFlags & kCrowdAvoidance) == 0)
        {
            member.neighbourCount = 0;
            continue;
        }
        FindNeighbours(k, member);
        const PolygonCorridor& corridor = member.corridor;
        // No walls are kept when the path stays in one polygon or the next corner is the goal or a
        // connection. The corners tested here come from before this stage, as
        // UpdateCornersAndShortcuts runs afterwards.
        if (corridor.Count() == 0 || corridor.FirstPolygon() == corridor.LastPolygon() ||
            (member.cornerCount > 0 && (member.cornerFlags[0] & (CornerEnd | CornerOffMesh)) != 0))
        {
            member.walls.Reset();
            continue;
        }
        const float* v = member.velocity;
        // Two seconds of travel at the current speed plus the radius. The walls are collected
        // again only after the member has moved a quarter of that from where they were last
        // centred: speed 2 and radius 0.5 give a range of 4.5 and a refresh after 1.125.
        const float range = 2.0f * std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) + member.radius;
        const float quarter = 0.25f * range;
        if (distSqr2D(member.position, member.walls.Centre()) >= quarter * quarter)
            member.walls.Update(corridor.FirstPolygon(), member.position, range, query, m_filters[slot]);
    }
}

void CrowdSimulation::UpdateCornersAndShortcuts(const MemberBatch& batch, dtNavMeshQuery& query)
{
    for (int k = batch.first; k < batch.first + batch.count; ++k)
    {
        const int slot = m_activeMembers[k];
        CrowdMember& member = m_members[slot];
        if (member.state != kMemberMoving)
            continue;
        PolygonCorridor& corridor = member.corridor;
        const dtQueryFilter& filter = m_filters[slot];
        const NavStatus status = corridor.FindCorners(member.corners, member.cornerFlags,
                                                      member.cornerPolygons, &member.cornerCount, 3, query);
        if (member.cornerCount == 0)
            continue;
        if (member.cornerCount == 1)
        {
            // A lone corner with a partial result marks the corridor invalid, and
            // CheckCorridorValidity below leaves that mark alone. Otherwise the corridor is
            // shortened towards the corner, unless it is within 0.01, where there is nothing to
            // gain.
            if ((status & kNavPartialResult) != 0)
                corridor.SetValid(false);
            else if (distSqr2D(member.position, member.corners) >= 1e-4f)
                corridor.OptimizeVisibility(member.corners, query, filter);
            continue;
        }
        const float* first = member.corners;
        const float* second = member.corners + 3;
        if (distSqr2D(member.position, second) < 1e-4f)
            continue;
        float t = 0.0f, direct = 0.0f;
        uint32_t mask = 0;
        // Skipping the first corner is considered only if the ray to the second one succeeds and
        // leaves t at exactly 1.
        if (NavStatusFailed(query.castRayWithCost(corridor.FirstPolygon(), corridor.Position(), second,
                                                  filter, &t, nullptr, &mask, &direct, nullptr)) ||
            t != 1.0f)
            continue;
        float toFirst = 0.0f, onward = 0.0f;
        query.castRayWithCost(corridor.FirstPolygon(), corridor.Position(), first, filter, &t, nullptr, &mask,
                              &toFirst, nullptr);
        query.castRayWithCost(member.cornerPolygons[0], first, second, filter, &t, nullptr, &mask, &onward,
                              nullptr);
        // Compares path costs, not lengths. A direct cost of 9 beats 5 + 6 by way of the first
        // corner; a straight line through costly ground at 14 does not, and a tie keeps the
        // corner.
        if (direct < toFirst + onward)
            corridor.OptimizeVisibility(second, query, filter);
    }
    // A separate loop, so the early exits above skip no member, and the check sees each path after
    // its shortcuts.
    for (int k = batch.first; k < batch.first + batch.count; ++k)
        CheckCorridorValidity(m_activeMembers[k], query);
}

// Can only turn a valid corridor invalid, never the reverse. It checks the path up to the first
// corner's polygon, or the second polygon when there are no corners. For path A, B, C, D with the
// corner in C, the filter is tested on A, B and C, and the step from B to C for reachability; D is
// not looked at. If the look-ahead polygon is not on the path, the whole path is filtered and the
// reachability test is left out.
void CrowdSimulation::CheckCorridorValidity(int slot, dtNavMeshQuery& query)
{
    CrowdMember& member = m_members[slot];
    PolygonCorridor& corridor = member.corridor;
    if (!corridor.IsValid() || corridor.Count() == 0)
        return;
    const dtPolyHandle* path = corridor.Path();
    const dtPolyHandle lookAhead =
        member.cornerCount > 0 ? member.cornerPolygons[0] : path[corridor.Count() > 1 ? 1 : 0];
    bool valid = true;
    for (int i = 0; i < corridor.Count() && valid; ++i)
    {
        valid = query.passesFilter(path[i], m_filters[slot]);
        if (path[i] == lookAhead)
        {
            if (valid && i >= 1)
                valid = m_mesh->isDynamicConnectionReachableFrom(path[i - 1], path[i]);
            break;
        }
    }
    corridor.SetValid(valid);
}

// Stage B.

void CrowdSimulation::TriggerLinkTraversals()
{
    for (int k = 0; k < m_activeMemberCount; ++k)
    {
        const int slot = m_activeMembers[k];
        CrowdMember& member = m_members[slot];
        if (member.state == kMemberOnConnection)
            continue;
        const int last = member.cornerCount - 1;
        // A connection can only be the last corner found. The member must be within 2.25 radii of
        // it in the plane: 0.9 for a radius of 0.4.
        const float reach = 2.25f * member.radius;
        const bool near = last >= 0 && (member.cornerFlags[last] & CornerOffMesh) != 0 &&
                          distSqr2D(member.position, member.corners + 3 * last) < reach * reach;
        if (!near)
        {
            // A waiting member that is no longer near its connection goes back to steering.
            if (member.state == kMemberWaitingAtConnection)
                member.state = kMemberMoving;
            continue;
        }
        // Set before the occupancy test, so a member that finds the connection taken stays waiting
        // and tries again at the next update.
        member.state = kMemberWaitingAtConnection;
        const dtPolyHandle connection = member.cornerPolygons[last];
        if (m_occupied.Contains(connection))
            continue;
        LinkTraversal& traversal = m_traversals[slot];
        if (member.corridor.MoveOverConnection(connection, traversal.start, traversal.end, *m_mainQuery) == 0)
        {
            member.corridor.SetValid(false);
            continue;
        }
        // Marked at once, so members later in this loop see the connection as taken; the first in
        // active order gets it.
        m_occupied.Add(connection);
        navmath::copy(traversal.begin, member.position);
        traversal.connection = connection;
        traversal.progress = 0.0f;
        // Measured in the plane from start to end; the approach from begin to start is not part of
        // it.
        traversal.length = std::sqrt(distSqr2D(traversal.start, traversal.end));
        member.state = kMemberOnConnection;
        // Stage A filled these earlier in the same update; they are cleared before stages C and D
        // run.
        member.cornerCount = 0;
        member.neighbourCount = 0;
    }
}

// Stage E, second half.

void CrowdSimulation::AnimateTraversals(float dt)
{
    for (int k = 0; k < m_activeMemberCount; ++k)
    {
        const int slot = m_activeMembers[k];
        CrowdMember& member = m_members[slot];
        LinkTraversal& traversal = m_traversals[slot];
        // A stopped member keeps its progress and continues from there once resumed.
        if (member.stopped != 0 || traversal.connection == 0 ||
            (member.updateFlags & kCrowdAutoTraverse) == 0)
            continue;
        traversal.progress += dt * 2.0f * member.maxSpeed;
        if (traversal.progress > traversal.length)
            CompleteTraversal(slot);
        // The first part of the progress, c, moves the member from where it stood to the
        // connection's start, the rest along the connection. Radius 0.5 and length 10 give c =
        // min(1.125, 1.5) = 1.125: progress 0.45 is 0.4 of the approach, and 5.5625 is halfway
        // along the connection. With c = 0 the second branch is taken, so nothing is divided by
        // zero.
        const float c = std::min(2.25f * member.radius, 0.15f * traversal.length);
        const float* from;
        const float* to;
        float fraction;
        if (traversal.progress < c)
        {
            from = traversal.begin;
            to = traversal.start;
            fraction = traversal.progress / c;
        }
        else
        {
            from = traversal.start;
            to = traversal.end;
            // A connection of no length: the member stands at its end.
            const float rest = traversal.length - c;
            fraction = rest <= 1e-6f ? 1.0f : (traversal.progress - c) / rest;
        }
        for (int i = 0; i < 3; ++i)
            member.position[i] = from[i] + (to[i] - from[i]) * fraction;
        float dx = to[0] - from[0], dz = to[2] - from[2];
        const float length = std::sqrt(dx * dx + dz * dz);
        // A purely vertical leg has no direction in the plane; dx and dz stay zero and so does the
        // velocity.
        if (length > 0.0f)
        {
            dx /= length;
            dz /= length;
        }
        member.velocity[0] = dx * member.maxSpeed;
        member.velocity[1] = 0.0f;
        member.velocity[2] = dz * member.maxSpeed;
    }
}

// Stage F.

void CrowdSimulation::FinishMovement(const MemberBatch& batch, dtNavMeshQuery& query)
{
    for (int k = batch.first; k < batch.first + batch.count; ++k)
    {
        const int slot = m_activeMembers[k];
        CrowdMember& member = m_members[slot];
        // Turns the stored position into the measured velocity before the corridor moves the
        // member below, so that correction is not counted. Going from 2.0 to 2.1 in 0.05 s gives
        // 2. The step dt must not be zero.
        for (int i = 0; i < 3; ++i)
            member.previousPosition[i] = (member.position[i] - member.previousPosition[i]) / batch.dt;
        if (member.state == kMemberOnConnection)
        {
            member.remainingDistance = std::numeric_limits<float>::infinity();
            continue;
        }
        // The corridor follows the member to its new position, then the member takes the position
        // the corridor actually reached, which keeps the two in step. The corners are searched
        // only after that, from the new place, and the remaining distance is computed from them.
        member.corridor.MovePosition(member.position, query, m_filters[slot]);
        navmath::copy(member.position, member.corridor.Position());
        member.corridor.FindCorners(member.corners, member.cornerFlags, member.cornerPolygons,
                                    &member.cornerCount, CrowdMember::kMaxCorners, query);
        member.remainingDistance =
            PathLengthThroughCorners(slot, member.corners, member.cornerFlags, member.cornerCount);
    }
}
