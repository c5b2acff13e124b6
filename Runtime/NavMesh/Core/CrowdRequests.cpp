// The crowd's target changes and paths: move requests served through the path queue, paths
// given from outside, relocation after the mesh changed, the topology optimisation of one
// member per update; and the preparation of each update (active lists, occupied
// connections, the neighbour grid).

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/NavMesh/Core/CrowdSimulation.h"
#include "Runtime/NavMesh/Core/Internal/NavMath.h"

namespace
{
constexpr int kSlideVisited = 16;
constexpr int kRelocateVisited = 32;
// Profiler sections of the navigation manager.
constexpr int kSectionRequests = 6;
constexpr int kSectionGrid = 4;

bool finite3(const float* v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}
} // namespace

// Each member has at most one record, so an array of the member capacity suffices. An existing
// record comes back as it is and initialState is ignored; only a new one is zeroed and takes that
// state.
MoveRequest* CrowdSimulation::FindOrAppendRequest(int idx, uint8_t initialState)
{
    for (int i = 0; i < m_requestCount; ++i)
        if (m_requests[i].member == idx)
            return &m_requests[i];
    if (m_requestCount >= m_memberCapacity)
        return nullptr;
    MoveRequest* request = &m_requests[m_requestCount++];
    std::memset(request, 0, sizeof(MoveRequest));
    request->member = idx;
    request->state = initialState;
    return request;
}

bool CrowdSimulation::RequestMoveTarget(int idx, dtPolyHandle polygon, const float* position)
{
    MoveRequest* request = FindOrAppendRequest(idx, MoveRequest::kFinished);
    if (request == nullptr)
        return false;
    request->target = polygon;
    navmath::copy(request->targetPosition, position);
    request->pathRequest = 0;
    // This state makes the next ProcessMoveRequests ask the queue for a path, even when the record
    // was already waiting for another one.
    request->state = MoveRequest::kTargetSet;
    // The short path starts as the target polygon alone. Later adjustments extend it from its last
    // entry, so it must never be empty.
    request->shortPath[0] = polygon;
    request->shortCount = 1;
    CrowdMember& member = m_members[idx];
    // A member crossing a connection keeps that state; CompleteTraversal is what turns it back to
    // moving.
    if (member.state != kMemberOnConnection)
        member.state = kMemberMoving;
    // ProcessMoveRequests drops any record whose member does not have this flag set.
    member.requestPending = 1;
    return true;
}

bool CrowdSimulation::AdjustMoveTarget(int idx, dtPolyHandle polygon, const float* position)
{
    // With no record yet, the adjustment moves the corridor's present target. With a move request
    // already recorded, its state stays and the adjustment shifts that request's target instead.
    MoveRequest* request = FindOrAppendRequest(idx, MoveRequest::kAdjustOnly);
    if (request == nullptr)
        return false;
    request->adjustedTarget = polygon;
    navmath::copy(request->adjustedPosition, position);
    CrowdMember& member = m_members[idx];
    if (member.state != kMemberOnConnection)
        member.state = kMemberMoving;
    member.requestPending = 1;
    return true;
}

void CrowdSimulation::ResetMoveTarget(int idx)
{
    // This must come first: it may move the member to the connection's end and set the moving
    // state, while the code below resets the corridor at that position and ends with the idle
    // state.
    CompleteTraversal(idx);
    CrowdMember& member = m_members[idx];
    member.cornerCount = 0;
    // The member's request record, if there is one, is not removed here; the next
    // ProcessMoveRequests sees the cleared flag and drops it.
    member.requestPending = 0;
    member.corridor.Reset(member.corridor.FirstPolygon(), member.position);
    member.state = kMemberIdle;
    member.remainingDistance = -1.0f;
    member.desiredVelocity[0] = member.desiredVelocity[1] = member.desiredVelocity[2] = 0.0f;
}

// Leaves the member idle on one polygon with an invalid corridor. SetMemberPath passes the polygon
// and position it saved before touching the corridor, so a rejected path does not shift the
// member.
void CrowdSimulation::FailMemberPath(int idx, dtPolyHandle first, const float* position)
{
    CrowdMember& member = m_members[idx];
    member.corridor.Reset(first, position);
    member.corridor.SetValid(false);
    member.state = kMemberIdle;
    member.remainingDistance = -1.0f;
}

void CrowdSimulation::SetMemberPath(int idx, const float* start, const float* end,
                                    const dtPolyHandle* polygons, int n, bool partial)
{
    CompleteTraversal(idx);
    CrowdMember& member = m_members[idx];
    member.cornerCount = 0;
    // Both are saved before the corridor is changed; the failure exits restore them, and the last
    // check compares against this polygon.
    const dtPolyHandle first = member.corridor.FirstPolygon();
    float position[3];
    navmath::copy(position, member.position);
    if (n <= 0 || m_mesh == nullptr || !m_mainQuery)
    {
        FailMemberPath(idx, first, position);
        return;
    }
    // Finds where the given path passes the member's own polygon. For path A B C D and a member on
    // C, at becomes 2 and the corridor takes C D; if C is missing, at becomes n. A corridor
    // without a first polygon uses the path from its beginning.
    int at = 0;
    if (first != 0)
        at = static_cast<int>(std::find(polygons, polygons + n, first) - polygons);
    // Script-held paths may name polygons a carve has since removed: checked resolution.
    for (int i = at; i < n; ++i)
    {
        const dtMeshTile* tile = nullptr;
        const dtMeshPoly* poly = nullptr;
        // A polygon that no longer resolves, or that shares no flag with the member's filter,
        // rejects the whole path rather than shortening it.
        if (NavStatusFailed(m_mesh->resolvePolyRef(polygons[i], &tile, &poly)) ||
            (poly->flags & m_filters[idx].includeFlags) == 0)
        {
            FailMemberPath(idx, first, position);
            return;
        }
    }
    dtNavMeshQuery& query = *m_mainQuery;
    if (at < n)
    {
        member.corridor.SetPath(end, query, polygons + at, std::min(n - at, kMaxPath), partial);
    }
    else
    {
        // The corridor starts at start, then slides to where the member stands.
        member.corridor.Reset(polygons[0], start);
        member.corridor.SetPath(end, query, polygons, std::min(n, kMaxPath), partial);
        // Sliding from start to the member's position has to end on the polygon the member was on.
        // If it ends on another, the path does not connect to the member and is refused.
        member.corridor.MovePosition(position, query, m_filters[idx]);
        if (member.corridor.FirstPolygon() != first)
        {
            FailMemberPath(idx, first, position);
            return;
        }
    }
    member.corridor.FindCorners(member.corners, member.cornerFlags, member.cornerPolygons,
                                &member.cornerCount, CrowdMember::kMaxCorners, query);
    member.state = kMemberMoving;
    // A negative value marks the distance as unknown, so RemainingDistance works it out from the
    // corridor.
    member.remainingDistance = -1.0f;
}

// Puts the member back on the mesh at the point nearest its corridor position. The corridor is
// left stale and partial, with a provisional straight path toward the old first corner where there
// was one. False means that no polygon was near enough; the member is then idle with an invalid
// corridor.
bool CrowdSimulation::RelocateMember(int idx)
{
    CrowdMember& member = m_members[idx];
    dtPolyHandle polygon = 0;
    float point[3];
    if (!m_mainQuery ||
        NavStatusFailed(m_mainQuery->findNearestPoly(member.corridor.Position(), m_extents, m_filters[idx],
                                                     &polygon, point)) ||
        polygon == 0)
    {
        ResetMoveTarget(idx);
        member.corridor.SetValid(false);
        member.cornerCount = 0;
        return false;
    }
    // The old first corner is saved here because the lines below overwrite it with the member's
    // new position.
    const bool hadCorners = member.cornerCount > 0;
    float corner[3];
    navmath::copy(corner, member.corners);
    navmath::copy(member.position, point);
    member.corridor.Reset(polygon, point);
    member.corridor.MarkStale(true);
    member.corridor.SetPartial(true);
    // Until a ray gives something better, the only corner is the member's own point, so there is
    // nothing to steer toward.
    navmath::copy(member.corners, point);
    member.cornerFlags[0] = CornerEnd;
    member.cornerPolygons[0] = polygon;
    if (hadCorners)
    {
        float t = 0.0f, hit[3], normal[3];
        dtPolyHandle visited[kRelocateVisited];
        int visitedCount = 0;
        // The polygons the ray crosses serve as the provisional path, so no search is needed here.
        m_mainQuery->castRay(polygon, point, corner, m_filters[idx], &t, hit, normal, visited, &visitedCount,
                             kRelocateVisited);
        if (visitedCount > 0)
        {
            // A t above 1 would put the end beyond the old corner. With t = 0.25 the end lies a
            // quarter of the way there; with t = 1 or more it is the corner itself.
            const float f = std::min(t, 1.0f);
            float end[3];
            for (int k = 0; k < 3; ++k)
                end[k] = point[k] + (corner[k] - point[k]) * f;
            member.corridor.SetPath(end, *m_mainQuery, visited, visitedCount, true);
            // Set again after SetPath, so the corridor ends up stale whether or not the ray gave a
            // path.
            member.corridor.MarkStale(true);
            navmath::copy(member.corners, end);
            member.cornerPolygons[0] = visited[visitedCount - 1];
        }
    }
    member.cornerCount = 1;
    return true;
}

// Takes a finished search from the queue and joins it to the member's corridor. A search still in
// progress leaves the request waiting for a later update; the other outcomes end it as kFinished
// or kDone, which ProcessMoveRequests then removes.
void CrowdSimulation::CollectPath(MoveRequest& request)
{
    CrowdMember& member = m_members[request.member];
    PolygonCorridor& corridor = member.corridor;
    const NavStatus status = m_queue.GetRequestStatus(request.pathRequest);
    if (NavStatusFailed(status))
    {
        request.pathRequest = 0;
        request.state = MoveRequest::kFinished;
        corridor.SetValid(false);
        return;
    }
    // Neither bit (not started) counts as in progress.
    if (!NavStatusSucceeded(status))
        return;
    int count = 0;
    uint32_t revision = 0;
    const NavStatus fetched =
        m_queue.GetPathResult(request.pathRequest, m_pathResult, &count, &revision, kMaxPath);
    request.pathRequest = 0;
    // The request counts as finished from here on, so each early return below drops it and leaves
    // the corridor as it was. Only the full run to the end changes this to kDone.
    request.state = MoveRequest::kFinished;
    if (!NavStatusSucceeded(fetched))
        return;
    // More than one entry means the target slid to other polygons after the request was made; the
    // result is extended along them to the adjusted target.
    if (request.shortCount > 1)
        count = MergeCorridorEnd(m_pathResult, count, kMaxPath, request.shortPath, request.shortCount);
    // The result can be joined only if it begins where the corridor now ends.
    if (count <= 0 || m_pathResult[0] != corridor.LastPolygon())
        return;
    const int m = corridor.Count();
    if (m > 1)
    {
        // The corridor's last polygon equals the result's first, so it is left out of the front.
        // Corridor A B C and result C D E give front = 2, the result moves up by two, and A B is
        // copied before it: A B C D E. Polygons beyond kMaxPath are cut from the far end.
        const int front = m - 1;
        const int kept = std::min(count, kMaxPath - front);
        std::memmove(m_pathResult + front, m_pathResult, sizeof(dtPolyHandle) * static_cast<size_t>(kept));
        std::memcpy(m_pathResult, corridor.Path(), sizeof(dtPolyHandle) * static_cast<size_t>(front));
        count = front + kept;
    }
    float target[3];
    navmath::copy(target, request.targetPosition);
    // When the path stops at another polygon, as a partial result or a slid target can, the target
    // is brought onto the last polygon so that it lies within the corridor.
    if (m_pathResult[count - 1] != request.target &&
        NavStatusFailed(
            m_mainQuery->nearestPointOnPoly(m_pathResult[count - 1], request.targetPosition, target)))
        return;
    corridor.SetPath(target, *m_mainQuery, m_pathResult, count, (status & kNavPartialResult) != 0);
    // The corridor keeps the revision that came with the result.
    corridor.SetStamp(revision);
    request.state = MoveRequest::kDone;
    member.state = kMemberMoving;
}

// Runs in four steps whose order matters: apply adjustments and issue searches, advance the queue,
// collect results, then remove ended records. A request can therefore be issued, answered and
// removed within a single call.
void CrowdSimulation::ProcessMoveRequests()
{
    dtNavMeshQuery& query = *m_mainQuery;
    for (int i = 0; i < m_requestCount; ++i)
    {
        MoveRequest& request = m_requests[i];
        CrowdMember& member = m_members[request.member];
        // Covers members removed or reset since the request was made; their records are dropped in
        // the last step.
        if (member.active == 0 || member.requestPending == 0)
        {
            request.state = MoveRequest::kFinished;
            continue;
        }
        const dtQueryFilter& filter = m_filters[request.member];
        if (request.adjustedTarget != 0)
        {
            if (request.state == MoveRequest::kAdjustOnly)
            {
                // A small change of target needs no search: the corridor's end is moved directly
                // and the request is done.
                member.corridor.MoveTarget(request.adjustedPosition, query, filter);
                request.state = MoveRequest::kDone;
            }
            else
            {
                float end[3];
                dtPolyHandle visited[kSlideVisited];
                int visitedCount = 0;
                // While a search is outstanding the slide starts from the end of the short path,
                // where the previous adjustment left the target. If it fails, the earlier target
                // stays in force.
                const NavStatus slid = query.slideAlongSurface(
                    request.shortPath[request.shortCount - 1], request.targetPosition,
                    request.adjustedPosition, filter, end, visited, &visitedCount, kSlideVisited);
                if (NavStatusSucceeded(slid))
                {
                    request.shortCount =
                        MergeCorridorEnd(request.shortPath, request.shortCount,
                                         MoveRequest::kShortPathCapacity, visited, visitedCount);
                    navmath::copy(request.targetPosition, end);
                }
                // Cleared so that the same adjustment is not applied again in the next update.
                request.adjustedTarget = 0;
            }
        }
        if (request.state == MoveRequest::kTargetSet)
        {
            const uint32_t id = m_queue.Request(member.corridor.FirstPolygon(), request.target,
                                                member.corridor.Position(), request.targetPosition, filter);
            // An id of 0 means the queue did not take the request. The state stays kTargetSet, so
            // the next update tries again.
            if (id != 0)
            {
                request.pathRequest = id;
                float here[3];
                navmath::copy(here, member.corridor.Position());
                const dtPolyHandle first = member.corridor.FirstPolygon();
                // The corridor shrinks to the polygon the member is on, with its own position as
                // target, so the old path is no longer followed during the wait. It also makes the
                // corridor's last polygon the search's start, which CollectPath checks before
                // joining.
                member.corridor.SetPath(here, query, &first, 1, false);
                request.state = MoveRequest::kWaitingForPath;
            }
        }
    }
    // Advancing the queue before collecting lets searches that end now reach their members in this
    // same update.
    m_queue.Update(m_pathIterations);
    for (int i = 0; i < m_requestCount; ++i)
        if (m_requests[i].state == MoveRequest::kWaitingForPath)
            CollectPath(m_requests[i]);
    // Compacts the records in place and keeps their order. States done, waiting, finished, waiting
    // leave the two waiting records at 0 and 1, and the flags of the other two members are
    // cleared.
    int kept = 0;
    for (int i = 0; i < m_requestCount; ++i)
    {
        const MoveRequest& request = m_requests[i];
        if (request.state == MoveRequest::kFinished || request.state == MoveRequest::kDone)
        {
            m_members[request.member].requestPending = 0;
            continue;
        }
        if (kept != i)
            m_requests[kept] = request;
        ++kept;
    }
    m_requestCount = kept;
}

// Optimises at most one corridor per update, that of the member waiting longest, to spread the
// cost over the crowd.
void CrowdSimulation::OptimizeOneTopology(float dt)
{
    int best = -1;
    // Starting at 0.5 makes it the minimum wait. Timers of 0.6 and 0.9 pick the second member; its
    // timer returns to zero, so the first gets its turn later.
    float bestTime = 0.5f;
    for (int i = 0; i < m_activeMemberCount; ++i)
    {
        CrowdMember& member = m_members[m_activeMembers[i]];
        // A corridor of one or two polygons has no detour to shorten, and its timer does not
        // advance.
        if (member.state != kMemberMoving || member.corridor.Count() <= 2)
            continue;
        member.topologyTimer += dt;
        if (member.topologyTimer > bestTime)
        {
            bestTime = member.topologyTimer;
            best = m_activeMembers[i];
        }
    }
    if (best < 0)
        return;
    m_members[best].corridor.OptimizeTopology(*m_mainQuery, m_filters[best]);
    m_members[best].topologyTimer = 0.0f;
}

void CrowdSimulation::FillGrid()
{
    // Non-finite positions or velocities stay out: nothing of them reaches a neighbour.
    auto usable = [](const float* p, const float* v, float r)
    { return finite3(p) && finite3(v) && std::isfinite(r); };
    float sizeX = 0.0f, sizeZ = 0.0f;
    for (int i = 0; i < m_activeMemberCount; ++i)
    {
        const CrowdMember& m = m_members[m_activeMembers[i]];
        if (!usable(m.position, m.velocity, m.radius))
            continue;
        // This is the widest box that add will produce: position to position plus twice the
        // velocity, widened by the radius on both sides. Radius 0.5 and x velocity 3 give 1 + 6 =
        // 7.
        sizeX = std::max(sizeX, 2.0f * m.radius + 2.0f * std::fabs(m.velocity[0]));
        sizeZ = std::max(sizeZ, 2.0f * m.radius + 2.0f * std::fabs(m.velocity[2]));
    }
    for (int j = 0; j < m_activeObstacleCount; ++j)
    {
        const CrowdObstacle& o = m_obstacles[m_activeObstacles[j]];
        if (!usable(o.position, o.velocity, o.radius))
            continue;
        sizeX = std::max(sizeX, 2.0f * o.radius + 2.0f * std::fabs(o.velocity[0]));
        sizeZ = std::max(sizeZ, 2.0f * o.radius + 2.0f * std::fabs(o.velocity[2]));
    }
    // With nothing usable to measure, or with only zero sizes, the cells fall back to 1 so that
    // their size stays positive.
    m_grid.Clear(sizeX > 0.0f ? sizeX : 1.0f, sizeZ > 0.0f ? sizeZ : 1.0f);
    auto add = [this](int id, const float* p, const float* v, float r)
    {
        // Minimum and maximum are taken below because a negative velocity puts this end before the
        // position.
        const float ex = p[0] + 2.0f * v[0], ez = p[2] + 2.0f * v[2];
        m_grid.AddItem(static_cast<uint16_t>(id), std::min(p[0], ex) - r, std::min(p[2], ez) - r,
                       std::max(p[0], ex) + r, std::max(p[2], ez) + r);
    };
    // Members take the grid's places first; obstacles get what is left of the item limit.
    const int members = std::min(m_activeMemberCount, NeighbourGrid::kMaxItems);
    for (int i = 0; i < members; ++i)
    {
        const CrowdMember& m = m_members[m_activeMembers[i]];
        if (usable(m.position, m.velocity, m.radius))
            add(i, m.position, m.velocity, m.radius);
    }
    const int obstacles = std::min(m_activeObstacleCount, NeighbourGrid::kMaxItems - members);
    for (int j = 0; j < obstacles; ++j)
    {
        const CrowdObstacle& o = m_obstacles[m_activeObstacles[j]];
        // Obstacle ids follow the member ids: with three active members, the obstacle at j = 1
        // gets id 4. Both are positions in the active lists, not slots, so they hold only until
        // those lists are rebuilt.
        if (usable(o.position, o.velocity, o.radius))
            add(m_activeMemberCount + j, o.position, o.velocity, o.radius);
    }
}

// Rebuilds the per-update lists from the slot tables. The active lists come first because the
// occupied set, the topology step and the grid all read them.
void CrowdSimulation::PrepareUpdate(float dt, CrowdProfiler* profiler)
{
    m_activeMemberCount = 0;
    for (int i = 0; i < m_memberCapacity; ++i)
        if (m_members[i].active != 0)
            m_activeMembers[m_activeMemberCount++] = i;
    // Without active members the obstacle list, the occupied set and the grid keep their former
    // contents, and requests are not processed.
    if (m_activeMemberCount == 0)
        return;
    m_activeObstacleCount = 0;
    for (int i = 0; i < m_obstacleCapacity; ++i)
        if (m_obstacleInUse[i] != 0)
            m_activeObstacles[m_activeObstacleCount++] = i;
    // A member crosses at most one connection, so the active count is capacity enough.
    m_occupied.Reset(m_activeMemberCount);
    for (int i = 0; i < m_activeMemberCount; ++i)
        if (m_traversals[m_activeMembers[i]].connection != 0)
            m_occupied.Add(m_traversals[m_activeMembers[i]].connection);
    if (profiler != nullptr)
        profiler->BeginSection(kSectionRequests);
    // Requests and corridors need the main query; before a mesh is set, the requests simply stay
    // recorded.
    if (m_mainQuery)
    {
        ProcessMoveRequests();
        OptimizeOneTopology(dt);
    }
    if (profiler != nullptr)
    {
        profiler->EndSection(kSectionRequests);
        profiler->BeginSection(kSectionGrid);
    }
    FillGrid();
    if (profiler != nullptr)
        profiler->EndSection(kSectionGrid);
}

void CrowdSimulation::Update(float dt, CrowdProfiler* profiler)
{
    // The stages must come second, as the lists and the grid are made ready here.
    PrepareUpdate(dt, profiler);
    RunStages(dt);
}
