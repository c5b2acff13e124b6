/*
 * Keeps the crowd's members and obstacles in slot-indexed arrays and handles their storage, life
 * cycle and settings. Init empties everything, the mesh queries included, so SetNavMesh has to
 * follow it before a member can be added. Free member slots form a list threaded through
 * neighbourCount, while free obstacle slots are found by scanning flags. Both tables double when
 * full, which may move the records, so indices stay valid but pointers into the arrays do not.
 * Setters that change a filter also mark the corridor and any queued search stale.
 */
#include "Runtime/NavMesh/Core/CrowdSimulation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/NavMesh/Core/Internal/NavMath.h"

namespace
{
constexpr int kMainQueryNodes = 512;
constexpr int kQueueSearchNodes = 4096;

// Grows a labelled array to count elements keeping its contents; false (array unchanged)
// when the block cannot be had.
template <typename T> bool growArray(T*& array, int count)
{
    void* block = ReallocateWithLabel(array, sizeof(T) * static_cast<size_t>(count), 16, kMemNavigation,
                                      kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    // The old block is still owned by array at this point, so a failed growth loses nothing.
    if (block == nullptr)
        return false;
    array = static_cast<T*>(block);
    return true;
}

template <typename T> void freeArray(T*& array)
{
    FreeWithLabel(array, kMemNavigation);
    array = nullptr;
}

// The starting filter costs every area the same and accepts a polygon with any flag.
dtQueryFilter defaultFilter()
{
    dtQueryFilter filter{};
    std::fill(std::begin(filter.areaCost), std::end(filter.areaCost), 1.0f);
    filter.includeFlags = 0xFFFFFFFFu;
    return filter;
}
} // namespace

// The occupied set.

OccupiedLinkSet::~OccupiedLinkSet()
{
    Purge();
}

void OccupiedLinkSet::Reset(int capacity)
{
    m_count = 0;
    // If growth fails, the old block and capacity stay, and Add ignores what does not fit.
    if (capacity > m_capacity && growArray(m_refs, capacity))
        m_capacity = capacity;
}

void OccupiedLinkSet::Add(dtPolyHandle ref)
{
    // A connection is stored once even if several members cross it, so a single Remove clears it.
    if (m_refs == nullptr || m_count >= m_capacity || Contains(ref))
        return;
    m_refs[m_count++] = ref;
}

bool OccupiedLinkSet::Contains(dtPolyHandle ref) const
{
    return std::find(m_refs, m_refs + m_count, ref) != m_refs + m_count;
}

void OccupiedLinkSet::Remove(dtPolyHandle ref)
{
    // The last entry fills the gap, so removal moves one element and the order is not kept.
    dtPolyHandle* at = std::find(m_refs, m_refs + m_count, ref);
    if (at == m_refs + m_count)
        return;
    *at = m_refs[--m_count];
}

void OccupiedLinkSet::Purge()
{
    freeArray(m_refs);
    m_capacity = m_count = 0;
}

// Life cycle.

CrowdSimulation::CrowdSimulation(JobScheduler* scheduler) : m_scheduler(scheduler) {}

CrowdSimulation::~CrowdSimulation()
{
    Purge();
}

// Starts from an empty crowd whatever it held before. The purge also sets both capacities to zero,
// without which the Grow calls would refuse a size no larger than the old one.
bool CrowdSimulation::Init(int initialCapacity, int pathIterations)
{
    Purge();
    m_pathIterations = pathIterations;
    for (AvoidanceProfile& profile : m_profiles)
        profile = AvoidanceProfile{};
    if (!GrowMembers(std::max(initialCapacity, 1)) || !GrowObstacles(std::max(initialCapacity, 1)))
        return false;
    // Holds one path of the longest length; CollectPath uses it for each finished request in turn.
    return growArray(m_pathResult, kMaxPath);
}

bool CrowdSimulation::SetNavMesh(const dtNavMesh* mesh, float extentScale)
{
    if (!m_queue.Init(kMaxPath, kQueueSearchNodes, mesh))
        return false;
    // The new queries are first made in locals, so if one cannot be created, the main query, the
    // job queries and the mesh pointer stay as they were.
    std::unique_ptr<dtNavMeshQuery> main = dtNavMeshQuery::create(mesh, kMainQueryNodes);
    if (!main)
        return false;
    std::unique_ptr<dtNavMeshQuery> jobs[kJobQueries];
    for (auto& query : jobs)
    {
        query = dtNavMeshQuery::create(mesh, 0);
        if (!query)
            return false;
    }
    m_mainQuery = std::move(main);
    for (int i = 0; i < kJobQueries; ++i)
        m_jobQueries[i] = std::move(jobs[i]);
    m_mesh = mesh;
    // Half as much again across as up: a scale of 1 gives 2, 1.5, 2. These extents bound the
    // nearest-polygon search when a member is added or relocated.
    m_extents[0] = m_extents[2] = 2.0f * extentScale;
    m_extents[1] = 1.5f * extentScale;
    return true;
}

// Reaches the queries that exist now; those a later SetNavMesh creates do not get it from here.
void CrowdSimulation::SetHeightQuery(const dtHeightQuery* query)
{
    if (m_mainQuery)
        m_mainQuery->setHeightQuery(query);
    for (auto& job : m_jobQueries)
        if (job)
            job->setHeightQuery(query);
    m_queue.SetHeightQuery(query);
}

void CrowdSimulation::Purge()
{
    // The whole capacity is destroyed, not just active members, because GrowMembers constructs
    // every slot. It must happen before the array is freed.
    for (int i = 0; i < m_memberCapacity; ++i)
        m_members[i].~CrowdMember();
    freeArray(m_members);
    freeArray(m_traversals);
    freeArray(m_filters);
    freeArray(m_requests);
    freeArray(m_activeMembers);
    freeArray(m_positionCopy);
    freeArray(m_pathResult);
    freeArray(m_obstacleInUse);
    freeArray(m_obstacles);
    freeArray(m_activeObstacles);
    m_memberCapacity = m_freeHead = m_requestCount = m_activeMemberCount = 0;
    m_obstacleCapacity = m_obstaclesInUse = m_activeObstacleCount = 0;
    m_batchCount = 0;
    m_occupied.Purge();
    m_grid.Purge();
    m_queue.Purge();
    m_mainQuery.reset();
    for (auto& job : m_jobQueries)
        job.reset();
    m_mesh = nullptr;
}

// If one array cannot grow, those already grown are merely larger than needed: the recorded
// capacity stays, and a later call can try again.
bool CrowdSimulation::GrowMembers(int capacity)
{
    const int old = m_memberCapacity;
    if (capacity <= old)
        return false;
    // The records move as bytes: a corridor owns its buffer through a plain pointer.
    if (!growArray(m_members, capacity) || !growArray(m_traversals, capacity) ||
        !growArray(m_filters, capacity) || !growArray(m_requests, capacity) ||
        !growArray(m_activeMembers, capacity) || !growArray(m_positionCopy, capacity * 3))
        return false;
    for (int i = old; i < capacity; ++i)
    {
        CrowdMember* member = new (&m_members[i]) CrowdMember();
        // Each new slot points to the next one. Growing from 2 to 4 links 2 to 3 and 3 to 4, and
        // 4, equal to the capacity, marks the end of the list.
        member->neighbourCount = i + 1;
        std::memset(&m_traversals[i], 0, sizeof(LinkTraversal));
        m_filters[i] = defaultFilter();
    }
    m_memberCapacity = capacity;
    // This replaces the free list rather than extending it, so growth is only valid when no free
    // slot remains, as on first use or when AddMember has run out.
    m_freeHead = old;
    return RebuildGrid();
}

bool CrowdSimulation::GrowObstacles(int capacity)
{
    const int old = m_obstacleCapacity;
    if (capacity <= old)
        return false;
    if (!growArray(m_obstacles, capacity) || !growArray(m_obstacleInUse, capacity) ||
        !growArray(m_activeObstacles, capacity))
        return false;
    std::memset(m_obstacleInUse + old, 0, static_cast<size_t>(capacity - old));
    std::memset(static_cast<void*>(m_obstacles + old), 0,
                sizeof(CrowdObstacle) * static_cast<size_t>(capacity - old));
    m_obstacleCapacity = capacity;
    return RebuildGrid();
}

bool CrowdSimulation::RebuildGrid()
{
    // Room for four items per slot up to the grid's limit: 10 members and 5 obstacles ask for 60.
    return m_grid.Init(std::min(4 * (m_memberCapacity + m_obstacleCapacity), NeighbourGrid::kMaxItems));
}

// Members.

bool CrowdSimulation::AddMember(const float* position, const MemberParameters& parameters, int* outIdx)
{
    *outIdx = -1;
    // A head at or beyond the capacity means that the free list is empty.
    if (m_freeHead >= m_memberCapacity && !GrowMembers(m_memberCapacity == 0 ? 1 : 2 * m_memberCapacity))
        return false;
    const int slot = m_freeHead;
    CrowdMember& member = m_members[slot];
    // Read before the field goes back to counting neighbours; until now it held the link to the
    // next free slot.
    const int next = member.neighbourCount;
    // The slot's own filter is updated only further down, so the search uses a local one with the
    // new member's mask and default costs.
    dtQueryFilter filter = defaultFilter();
    filter.includeFlags = parameters.includeMask;
    dtPolyHandle polygon = 0;
    float nearest[3];
    if (!m_mainQuery || m_mainQuery->mesh() == nullptr ||
        NavStatusFailed(m_mainQuery->findNearestPoly(position, m_extents, filter, &polygon, nearest)) ||
        polygon == 0 || !member.corridor.Init(m_mesh, kMaxPath))
        return false;
    // The slot leaves the free list only once a polygon was found and the corridor has its buffer.
    // Each failure above therefore leaves the list intact.
    m_freeHead = next;
    member.corridor.Reset(polygon, nearest);
    member.walls.Reset();
    UpdateMemberParameters(slot, parameters);
    member.neighbourCount = 0;
    member.cornerCount = 0;
    for (float* v : {member.displacement, member.desiredVelocity, member.velocity, member.plannedVelocity,
                     member.previousPosition})
        v[0] = v[1] = v[2] = 0.0f;
    // The member starts at the nearest point on the mesh, which may differ from the position asked
    // for.
    navmath::copy(member.position, nearest);
    member.remainingDistance = -1.0f;
    member.topologyTimer = 0.0f;
    member.desiredSpeed = 0.0f;
    member.state = kMemberIdle;
    member.active = 1;
    member.stopped = member.braking = member.requestPending = 0;
    *outIdx = slot;
    return true;
}

void CrowdSimulation::RemoveMember(int* idx)
{
    const int slot = *idx;
    // The caller's index becomes -1 after removal, so a second call with the same variable stops
    // here.
    if (slot < 0 || slot >= m_memberCapacity)
        return;
    // Frees a connection the member was crossing; otherwise it would remain in the occupied set
    // with nobody on it.
    CompleteTraversal(slot);
    CrowdMember& member = m_members[slot];
    member.active = 0;
    member.corridor.Release();
    // The slot goes to the head of the free list, so the next AddMember reuses it first. A request
    // still recorded for it is dropped by ProcessMoveRequests if the slot is inactive by then.
    member.neighbourCount = m_freeHead;
    m_freeHead = slot;
    *idx = -1;
}

void CrowdSimulation::UpdateMemberParameters(int idx, const MemberParameters& parameters)
{
    CrowdMember& member = m_members[idx];
    member.radius = parameters.radius;
    member.height = parameters.height;
    member.maxAcceleration = parameters.maxAcceleration;
    member.maxSpeed = parameters.maxSpeed;
    member.priority = parameters.priority;
    member.updateFlags = parameters.updateFlags;
    member.avoidanceType = parameters.avoidanceType;
    member.includeMask = parameters.includeMask;
    // Compared first, so that updating other parameters with the same mask does not make the
    // current path stale.
    if (m_filters[idx].includeFlags != parameters.includeMask)
    {
        m_filters[idx].includeFlags = parameters.includeMask;
        OnFilterChanged(idx);
    }
}

void CrowdSimulation::SetAreaCost(int idx, int area, float cost)
{
    // An unchanged cost returns early, which avoids needless replanning.
    if (area < 0 || area >= kAreaCount || m_filters[idx].areaCost[area] == cost)
        return;
    m_filters[idx].areaCost[area] = cost;
    OnFilterChanged(idx);
}

void CrowdSimulation::SetAreaCostAll(int area, float cost)
{
    // Free slots are covered too. AddMember leaves a slot's area costs alone, so a member placed
    // there later starts with this cost.
    for (int i = 0; i < m_memberCapacity; ++i)
        SetAreaCost(i, area, cost);
}

void CrowdSimulation::CopyAreaCosts(int idx, const float* costs, int n)
{
    // A negative n copies nothing and a large one stops at kAreaCount. Nothing is marked stale
    // here, unlike in SetAreaCost.
    std::copy(costs, costs + std::clamp(n, 0, kAreaCount), m_filters[idx].areaCost);
}

// Marks as stale what was computed with the old filter: the corridor and a search still in the
// queue.
void CrowdSimulation::OnFilterChanged(int idx)
{
    CrowdMember& member = m_members[idx];
    // A complete corridor of one polygon without corners has no route that the filter could
    // change, so it is left alone.
    if (member.cornerCount > 0 || member.corridor.Count() > 1 || member.corridor.IsPartial())
        member.corridor.MarkStale(true);
    if (member.requestPending == 0)
        return;
    for (int i = 0; i < m_requestCount; ++i)
        if (m_requests[i].member == idx && m_requests[i].pathRequest != 0)
            m_queue.MarkRequestStale(m_requests[i].pathRequest);
}

void CrowdSimulation::SetMemberPosition(int idx, const float* position)
{
    CrowdMember& member = m_members[idx];
    navmath::copy(member.position, position);
    member.remainingDistance = -1.0f;
    // Only an idle member has its corridor moved along. In other states the position changes by
    // itself and the corridor keeps its path.
    if (member.state != kMemberIdle || !m_mainQuery)
        return;
    member.corridor.MovePosition(position, *m_mainQuery, m_filters[idx]);
    // The slide finds the polygon under the new position; the reset then drops the polygons passed
    // on the way, leaving a one-polygon corridor.
    member.corridor.Reset(member.corridor.FirstPolygon(), position);
    navmath::copy(member.position, member.corridor.Position());
    member.cornerCount = 0;
}

void CrowdSimulation::MoveMemberAlongSurface(int idx, const float* position)
{
    CrowdMember& member = m_members[idx];
    if (m_mainQuery)
        member.corridor.MovePosition(position, *m_mainQuery, m_filters[idx]);
    // The corridor's position is taken rather than the requested one, so the member stays where
    // the slide ended.
    navmath::copy(member.position, member.corridor.Position());
    member.remainingDistance = -1.0f;
}

void CrowdSimulation::SetMemberVelocity(int idx, const float* velocity)
{
    navmath::copy(m_members[idx].velocity, velocity);
}

void CrowdSimulation::CompleteTraversal(int idx)
{
    LinkTraversal& traversal = m_traversals[idx];
    // Callers need not check for a traversal first: without one, nothing changes.
    if (traversal.connection == 0)
        return;
    m_occupied.Remove(traversal.connection);
    traversal.connection = 0;
    CrowdMember& member = m_members[idx];
    member.state = kMemberMoving;
    // The crossing is finished at once by placing the member at the connection's end, however far
    // it had come. The corridor is not touched.
    navmath::copy(member.position, traversal.end);
}

float CrowdSimulation::RemainingDistance(int idx) const
{
    const CrowdMember& member = m_members[idx];
    // A value of zero or more was stored earlier and is used directly; a negative one means
    // unknown. The result computed below is not stored, as the method is const.
    if (member.remainingDistance >= 0.0f)
        return member.remainingDistance;
    if (member.state == kMemberOnConnection || !m_mainQuery)
        return std::numeric_limits<float>::infinity();
    float corners[CrowdMember::kMaxCorners * 3];
    uint8_t flags[CrowdMember::kMaxCorners];
    int count = 0;
    member.corridor.FindCorners(corners, flags, nullptr, &count, CrowdMember::kMaxCorners, *m_mainQuery);
    return PathLengthThroughCorners(idx, corners, flags, count);
}

float CrowdSimulation::PathLengthThroughCorners(int idx, const float* corners, const uint8_t* flags,
                                                int count) const
{
    const CrowdMember& member = m_members[idx];
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // No corners on a single polygon means that the target is in straight reach; on a longer
    // corridor the length is unknown.
    if (count == 0)
        return member.corridor.Count() == 1
                   ? std::sqrt(navmath::distSqr(member.position, member.corridor.Target()))
                   : kInfinity;
    // If the last corner is not the path's end, more path lies beyond the corners found, so no
    // finite length can be given.
    if ((flags[count - 1] & CornerEnd) == 0)
        return kInfinity;
    // A member at (0,0,0) with corners (3,0,0) and (3,0,4) gets 3 + 4 = 7.
    float length = std::sqrt(navmath::distSqr(member.position, corners));
    for (int i = 1; i < count; ++i)
        length += std::sqrt(navmath::distSqr(corners + 3 * (i - 1), corners + 3 * i));
    return length;
}

const float* CrowdSimulation::GetSteeringTarget(int idx) const
{
    const CrowdMember& member = m_members[idx];
    // Points to the first corner, or to the corridor's target when there is none. The pointer
    // refers into the member's data, so growth of the table can invalidate it.
    return member.cornerCount > 0 ? member.corners : member.corridor.Target();
}

// Obstacles.

bool CrowdSimulation::AddObstacle(int* outIdx)
{
    *outIdx = -1;
    int slot = -1;
    // Fewer in use than the capacity guarantees that the scan finds a free slot.
    if (m_obstaclesInUse < m_obstacleCapacity)
    {
        slot = static_cast<int>(std::find(m_obstacleInUse, m_obstacleInUse + m_obstacleCapacity, 0) -
                                m_obstacleInUse);
    }
    else
    {
        // Taken before growing: the old capacity is the index of the first new slot.
        slot = m_obstacleCapacity;
        if (!GrowObstacles(m_obstacleCapacity == 0 ? 1 : 2 * m_obstacleCapacity))
            return false;
    }
    m_obstacleInUse[slot] = 1;
    ++m_obstaclesInUse;
    // A reused slot still holds the last obstacle's position, velocity and shape.
    std::memset(static_cast<void*>(&m_obstacles[slot]), 0, sizeof(CrowdObstacle));
    *outIdx = slot;
    return true;
}

void CrowdSimulation::RemoveObstacle(int* idx)
{
    const int slot = *idx;
    // The flag check keeps a second removal from lowering the in-use count twice, which
    // AddObstacle relies on.
    if (slot < 0 || slot >= m_obstacleCapacity || m_obstacleInUse[slot] == 0)
        return;
    m_obstacleInUse[slot] = 0;
    --m_obstaclesInUse;
    *idx = -1;
}

void CrowdSimulation::SetObstaclePosition(int idx, const float* position)
{
    navmath::copy(m_obstacles[idx].position, position);
}

void CrowdSimulation::SetObstacleVelocity(int idx, const float* velocity)
{
    navmath::copy(m_obstacles[idx].velocity, velocity);
}

void CrowdSimulation::SetObstacleShape(int idx, float radius, float height)
{
    m_obstacles[idx].radius = radius;
    m_obstacles[idx].height = height;
}

// Profiles.

void CrowdSimulation::SetAvoidanceProfile(int index, const AvoidanceProfile& profile)
{
    if (index >= 0 && index < kProfileCount)
        m_profiles[index] = profile;
}

const AvoidanceProfile& CrowdSimulation::GetAvoidanceProfile(int index) const
{
    // An index out of range reads the nearest profile, whereas SetAvoidanceProfile ignores it.
    return m_profiles[std::clamp(index, 0, kProfileCount - 1)];
}
