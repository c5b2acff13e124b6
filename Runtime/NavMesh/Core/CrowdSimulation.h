#pragma once

#include <cstdint>
#include <memory>

#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/NearbyWalls.h"
#include "Runtime/NavMesh/Core/NeighbourGrid.h"
#include "Runtime/NavMesh/Core/PathRequestQueue.h"
#include "Runtime/NavMesh/Core/PolygonCorridor.h"
#include "Runtime/NavMesh/Core/VelocitySampler.h"

class JobScheduler;
class CrowdSimulation;

// Bits of MemberParameters::updateFlags.
enum CrowdUpdateFlags : uint8_t
{
    kCrowdAvoidance = 1,
    kCrowdAutoTraverse = 2,
    kCrowdArrivalBraking = 4,
};

enum CrowdMemberState : uint8_t
{
    kMemberIdle = 0,
    kMemberMoving = 1,
    kMemberOnConnection = 2,
    kMemberWaitingAtConnection = 3,
};

// What an agent gives its member.
struct MemberParameters
{
    float radius;
    float height;
    float maxAcceleration;
    float maxSpeed;
    // Lower is more important.
    int32_t priority;
    uint8_t updateFlags;
    uint8_t avoidanceType;
    uint32_t includeMask;
};

struct CrowdNeighbour
{
    // Below the active member count an index into the active members, else that count plus
    // an index into the active obstacles.
    uint32_t id;
    float key;
};

struct CrowdMember
{
    static constexpr int kMaxNeighbours = 8;
    static constexpr int kMaxCorners = 4;

    PolygonCorridor corridor;
    NearbyWalls walls;
    float radius, height, maxAcceleration, maxSpeed;
    int32_t priority;
    uint8_t updateFlags, avoidanceType;
    uint32_t includeMask;
    CrowdNeighbour neighbours[kMaxNeighbours];
    // While the slot is free: the next free slot.
    int32_t neighbourCount;
    dtPolyHandle cornerPolygons[kMaxCorners];
    float corners[kMaxCorners * 3];
    uint8_t cornerFlags[kMaxCorners];
    int32_t cornerCount;
    float position[3];
    float displacement[3];
    float desiredVelocity[3];
    float velocity[3];
    float plannedVelocity[3];
    // Before integration; the measured velocity at the end of the update.
    float previousPosition[3];
    // -1 not computed yet, +infinity when the end is not in sight.
    float remainingDistance;
    float topologyTimer;
    float desiredSpeed;
    uint8_t state, active, stopped, braking, requestPending;
};

struct LinkTraversal
{
    float begin[3];
    float start[3];
    float end[3];
    // 0 when not traversing.
    dtPolyHandle connection;
    float progress;
    float length;
};

struct CrowdObstacle
{
    float position[3];
    float velocity[3];
    float radius;
    float height;
};

struct MoveRequest
{
    static constexpr int kShortPathCapacity = 32;
    enum : uint8_t
    {
        kFinished = 0,
        kDone = 1,
        kTargetSet = 2,
        kWaitingForPath = 3,
        kAdjustOnly = 4,
    };
    uint8_t state;
    int32_t member;
    dtPolyHandle target;
    float targetPosition[3];
    uint32_t pathRequest;
    dtPolyHandle adjustedTarget;
    float adjustedPosition[3];
    dtPolyHandle shortPath[kShortPathCapacity];
    int32_t shortCount;
};

// The off-mesh connections members stand on, rebuilt every update.
class OccupiedLinkSet
{
public:
    OccupiedLinkSet() = default;
    ~OccupiedLinkSet();
    OccupiedLinkSet(const OccupiedLinkSet&) = delete;
    OccupiedLinkSet& operator=(const OccupiedLinkSet&) = delete;

    // Count 0; grows to capacity (the old buffer stays when that fails).
    void Reset(int capacity);
    void Add(dtPolyHandle ref);
    bool Contains(dtPolyHandle ref) const;
    void Remove(dtPolyHandle ref);
    void Purge();
    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    const dtPolyHandle* Data() const { return m_refs; }

private:
    dtPolyHandle* m_refs = nullptr;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
};

// A consecutive slice of the active members, the user data of one job.
struct MemberBatch
{
    // What the batch's job runs.
    enum Stage : int32_t
    {
        kNeighboursAndCorners = 0,
        kDesiredVelocities = 1,
        kPlanning = 2,
        kIntegration = 3,
        kFinish = 4,
    };
    CrowdSimulation* crowd;
    int32_t first;
    int32_t count;
    int32_t index;
    int32_t stage;
    float dt;
};

// Timed sections of the update (the navigation manager's profiler).
class CrowdProfiler
{
public:
    virtual ~CrowdProfiler() = default;
    virtual void BeginSection(int section) = 0;
    virtual void EndSection(int section) = 0;
};

// Moves the members of a scene along one navigation mesh: path requests, steering along
// corridors, separation, velocity-sampled avoidance, collisions and off-mesh traversal.
// Update runs on the main thread; four of its stages run in batches on the job scheduler,
// each job writing only its batch's members and using its own query. Arrays are labelled
// navigation memory, 16-byte aligned, grown by doubling and kept until Purge.
class CrowdSimulation
{
public:
    static constexpr int kJobQueries = 16;
    static constexpr int kMaxPath = 256;
    static constexpr int kProfileCount = 5;
    static constexpr int kMinBatchSize = 50;

    // scheduler null: every batch inline.
    explicit CrowdSimulation(JobScheduler* scheduler);
    ~CrowdSimulation();
    CrowdSimulation(const CrowdSimulation&) = delete;
    CrowdSimulation& operator=(const CrowdSimulation&) = delete;

    // The batch count for active members with that many workers, and the slices' sizes.
    static int BatchCount(int workers, int active);
    static void SliceBatches(int active, int batches, int* outSizes);

    bool Init(int initialCapacity, int pathIterations);
    bool SetNavMesh(const dtNavMesh* mesh, float extentScale);
    void SetHeightQuery(const dtHeightQuery* query);
    void Purge();

    // Members (slot index, -1 none).
    bool AddMember(const float* position, const MemberParameters& parameters, int* outIdx);
    void RemoveMember(int* idx);
    void UpdateMemberParameters(int idx, const MemberParameters& parameters);
    const CrowdMember& GetMember(int idx) const { return m_members[idx]; }
    CrowdMember& GetMember(int idx) { return m_members[idx]; }
    const dtQueryFilter& GetMemberFilter(int idx) const { return m_filters[idx]; }
    const LinkTraversal& GetLinkTraversal(int idx) const { return m_traversals[idx]; }
    void SetTraversalConnection(int idx, dtPolyHandle ref) { m_traversals[idx].connection = ref; }
    void SetAreaCost(int idx, int area, float cost);
    void SetAreaCostAll(int area, float cost);
    void CopyAreaCosts(int idx, const float* costs, int n);
    bool RequestMoveTarget(int idx, dtPolyHandle polygon, const float* position);
    bool AdjustMoveTarget(int idx, dtPolyHandle polygon, const float* position);
    void ResetMoveTarget(int idx);
    void SetMemberPath(int idx, const float* start, const float* end, const dtPolyHandle* polygons, int n,
                       bool partial);
    bool RelocateMember(int idx);
    void SetMemberPosition(int idx, const float* position);
    void MoveMemberAlongSurface(int idx, const float* position);
    void SetMemberVelocity(int idx, const float* velocity);
    void StopMember(int idx) { m_members[idx].stopped = 1; }
    void ResumeMember(int idx) { m_members[idx].stopped = 0; }
    void CompleteTraversal(int idx);
    float RemainingDistance(int idx) const;
    const float* GetSteeringTarget(int idx) const;

    // Obstacles.
    bool AddObstacle(int* outIdx);
    void RemoveObstacle(int* idx);
    void SetObstaclePosition(int idx, const float* position);
    void SetObstacleVelocity(int idx, const float* velocity);
    void SetObstacleShape(int idx, float radius, float height);
    const CrowdObstacle& GetObstacle(int idx) const { return m_obstacles[idx]; }

    bool IsConnectionOccupied(dtPolyHandle ref) const { return m_occupied.Contains(ref); }
    void OccupyConnection(dtPolyHandle ref) { m_occupied.Add(ref); }

    void SetAvoidanceProfile(int index, const AvoidanceProfile& profile);
    const AvoidanceProfile& GetAvoidanceProfile(int index) const;

    void Update(float dt, CrowdProfiler* profiler = nullptr);

    // The steps of Update, public for their tests.
    void PrepareUpdate(float dt, CrowdProfiler* profiler);
    void RunStages(float dt);
    void ProcessMoveRequests();
    void OptimizeOneTopology(float dt);
    void FillGrid();
    void TriggerLinkTraversals();
    void ResolveCollisions(int passes = 4);
    void AnimateTraversals(float dt);
    // One stage over one batch.
    void RunBatch(const MemberBatch& batch);
    float DistanceToGoal(int idx, float range) const;
    float PathLengthThroughCorners(int idx, const float* corners, const uint8_t* flags, int count) const;
    // The separation weight of a neighbour at 2D distance s with priority factor f.
    static float SeparationWeight(float s, float radius, float f);

    int MemberCapacity() const { return m_memberCapacity; }
    int FreeHead() const { return m_freeHead; }
    int ObstacleCapacity() const { return m_obstacleCapacity; }
    int ActiveMemberCount() const { return m_activeMemberCount; }
    const int32_t* ActiveMembers() const { return m_activeMembers; }
    int ActiveObstacleCount() const { return m_activeObstacleCount; }
    int RequestCount() const { return m_requestCount; }
    const MoveRequest* Requests() const { return m_requests; }
    const OccupiedLinkSet& OccupiedConnections() const { return m_occupied; }
    const NeighbourGrid& Grid() const { return m_grid; }
    int LastBatchCount() const { return m_batchCount; }
    // Seconds spent in stages A to F (D planning and integration together) since the last
    // reset; the benchmarks' per-stage figures.
    const double* StageSeconds() const { return m_stageSeconds; }
    void ResetStageSeconds();
    const MemberBatch* Batches() const { return m_batches; }
    const float* SearchExtents() const { return m_extents; }
    dtNavMeshQuery* MainQuery() const { return m_mainQuery.get(); }

private:
    bool GrowMembers(int capacity);
    bool GrowObstacles(int capacity);
    bool RebuildGrid();
    void OnFilterChanged(int idx);
    MoveRequest* FindOrAppendRequest(int idx, uint8_t initialState);
    void CollectPath(MoveRequest& request);
    void FailMemberPath(int idx, dtPolyHandle first, const float* position);
    void RunParallel(int stage, float dt);
    static int32_t RunBatchJob(void* userData);

    // Stages over one batch with its query.
    void UpdateNeighboursAndWalls(const MemberBatch& batch, dtNavMeshQuery& query);
    void FindNeighbours(int activeIndex, CrowdMember& member);
    void UpdateCornersAndShortcuts(const MemberBatch& batch, dtNavMeshQuery& query);
    void CheckCorridorValidity(int slot, dtNavMeshQuery& query);
    void ComputeDesiredVelocities(const MemberBatch& batch);
    void PlanVelocities(const MemberBatch& batch);
    void Integrate(const MemberBatch& batch);
    void FinishMovement(const MemberBatch& batch, dtNavMeshQuery& query);
    // What steering reads of a neighbour id: a member, or an obstacle (priority value 255, its
    // velocity as desired velocity, the active member count as its slot).
    struct NeighbourView
    {
        const float* position;
        const float* velocity;
        const float* desiredVelocity;
        float radius;
        int priority;
        int slot;
    };
    NeighbourView NeighbourOf(uint32_t id) const;

    JobScheduler* m_scheduler;
    const dtNavMesh* m_mesh = nullptr;
    int32_t m_memberCapacity = 0;
    int32_t m_freeHead = 0;
    int32_t m_pathIterations = 100;
    CrowdMember* m_members = nullptr;
    LinkTraversal* m_traversals = nullptr;
    dtQueryFilter* m_filters = nullptr;
    MoveRequest* m_requests = nullptr;
    int32_t m_requestCount = 0;
    int32_t* m_activeMembers = nullptr;
    int32_t m_activeMemberCount = 0;
    // Positions of the active members as stage C began (separation reads them).
    float* m_positionCopy = nullptr;
    PathRequestQueue m_queue;
    AvoidanceProfile m_profiles[kProfileCount];
    NeighbourGrid m_grid;
    dtPolyHandle* m_pathResult = nullptr;
    OccupiedLinkSet m_occupied;
    int32_t m_obstacleCapacity = 0;
    int32_t m_obstaclesInUse = 0;
    uint8_t* m_obstacleInUse = nullptr;
    CrowdObstacle* m_obstacles = nullptr;
    int32_t* m_activeObstacles = nullptr;
    int32_t m_activeObstacleCount = 0;
    float m_extents[3] = {};
    std::unique_ptr<dtNavMeshQuery> m_mainQuery;
    std::unique_ptr<dtNavMeshQuery> m_jobQueries[kJobQueries];
    MemberBatch m_batches[kJobQueries] = {};
    int32_t m_batchCount = 0;
    double m_stageSeconds[6] = {};
};
