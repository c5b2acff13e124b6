#pragma once

#include <cstdint>

#include "Runtime/NavMesh/Core/NavMeshQuery.h"

// A crowd member's path as a list of polygons with a position on the first and a target on
// the last. Moving either end patches the list locally instead of searching again. The
// buffer is allocated once in Init; every other operation touches only this corridor, the
// mesh (read only) and the query it is given, so members' corridors may be moved from
// parallel jobs, each job with its own query.
class PolygonCorridor
{
public:
    PolygonCorridor() = default;
    ~PolygonCorridor();
    PolygonCorridor(const PolygonCorridor&) = delete;
    PolygonCorridor& operator=(const PolygonCorridor&) = delete;

    // False when the buffer cannot be allocated.
    bool Init(const dtNavMesh* mesh, int capacity);
    void Release();
    void Reset(dtPolyHandle polygon, const float* position);
    void SnapToEnd();
    // n is at most the capacity; the target's height comes from the last polygon when it can.
    void SetPath(const float* target, const dtNavMeshQuery& query, const dtPolyHandle* polygons, int n,
                 bool partial);

    void MovePosition(const float* newPosition, dtNavMeshQuery& query, const dtQueryFilter& filter);
    void MoveTarget(const float* newTarget, dtNavMeshQuery& query, const dtQueryFilter& filter);

    // outFlags is required, outPolygons may be null. The success word carries the corner
    // search's partial-result detail.
    NavStatus FindCorners(float* outCorners, uint8_t* outFlags, dtPolyHandle* outPolygons, int* outCount,
                          int maxCorners, const dtNavMeshQuery& query) const;
    void OptimizeVisibility(const float* next, const dtNavMeshQuery& query, const dtQueryFilter& filter);
    // 1 when the start was shortened.
    int OptimizeTopology(dtNavMeshQuery& query, const dtQueryFilter& filter);
    // 1 when the corridor now starts where the connection lands (the position is its end).
    int MoveOverConnection(dtPolyHandle connection, float* outStart, float* outEnd,
                           const dtNavMeshQuery& query);

    void SetValid(bool valid);
    void SetPartial(bool partial);
    bool IsStale() const;
    void MarkStale(bool stale);
    // The mesh revision the path was searched on (0: stale).
    void SetStamp(uint32_t stamp) { m_stamp = stamp; }

    bool IsValid() const { return (m_flags & kValid) != 0; }
    bool IsPartial() const { return (m_flags & kPartial) != 0; }
    const float* Position() const { return m_position; }
    const float* Target() const { return m_target; }
    const dtPolyHandle* Path() const { return m_path; }
    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    uint32_t Stamp() const { return m_stamp; }
    dtPolyHandle FirstPolygon() const { return m_count > 0 ? m_path[0] : 0; }
    dtPolyHandle LastPolygon() const { return m_count > 0 ? m_path[m_count - 1] : 0; }

private:
    static constexpr uint8_t kValid = 1;
    static constexpr uint8_t kPartial = 2;

    uint32_t revisionNow() const;
    // Slides the position (start) or the target toward newPoint and patches that end.
    void slideEnd(bool start, const float* newPoint, dtNavMeshQuery& query, const dtQueryFilter& filter);

    float m_position[3] = {};
    float m_target[3] = {};
    const dtNavMesh* m_mesh = nullptr;
    dtPolyHandle* m_path = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    uint8_t m_flags = 0;
    uint32_t m_stamp = 0;
};

// Patches of a polygon array (path, count, capacity) with the polygons a move visited; each
// answers the new count and never exceeds the capacity (the tail is cut).
// After the start moved: the visited polygons, reversed, replace the path up to the furthest
// polygon they share with it.
int MergeCorridorStart(dtPolyHandle* path, int count, int capacity, const dtPolyHandle* visited, int n);
// After the end moved: the path up to the first polygon shared continues with the rest of visited.
int MergeCorridorEnd(dtPolyHandle* path, int count, int capacity, const dtPolyHandle* visited, int n);
// After a shortcut was found from the first polygon: visited replaces the path up to the
// furthest polygon they share.
int MergeCorridorShortcut(dtPolyHandle* path, int count, int capacity, const dtPolyHandle* visited, int n);
