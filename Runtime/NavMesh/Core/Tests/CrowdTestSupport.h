#pragma once

#include <cmath>

#include "Runtime/NavMesh/Core/CrowdSimulation.h"
#include "Runtime/NavMesh/Core/Tests/NavMeshTestSupport.h"

// A member as an agent with default settings would make it: radius 0.5, height 2, every
// update flag, the best avoidance profile.
inline MemberParameters AgentParameters()
{
    return MemberParameters{0.5f, 2.0f, 8.0f, 3.5f, 49, 7, 4, 0xFFFFFFFFu};
}

// A crowd over a loaded fixture (search extents (2, 1.5, 2)).
struct CrowdOnMesh
{
    explicit CrowdOnMesh(const TileSetSpec& spec, JobScheduler* scheduler = nullptr, int pathIterations = 100)
        : mesh(spec), crowd(scheduler)
    {
        ok = crowd.Init(4, pathIterations) && crowd.SetNavMesh(&mesh.mesh, 1.0f);
    }
    int Add(float x, float z, const MemberParameters& parameters = AgentParameters())
    {
        const float position[3] = {x, 0.0f, z};
        int idx = -1;
        crowd.AddMember(position, parameters, &idx);
        return idx;
    }
    // The polygon under (x, z) with its point.
    dtPolyHandle PolygonAt(float x, float z, float* point) const
    {
        const float position[3] = {x, 0.0f, z};
        dtPolyHandle ref = 0;
        crowd.MainQuery()->findNearestPoly(position, crowd.SearchExtents(), PassAllFilter(), &ref, point);
        return ref;
    }
    bool Request(int idx, float x, float z)
    {
        float point[3];
        const dtPolyHandle ref = PolygonAt(x, z, point);
        return crowd.RequestMoveTarget(idx, ref, point);
    }
    // Runs whole updates until done() or frames ran out; answers whether done() held.
    template <typename Done> bool RunUntil(Done done, int frames, float dt = 1.0f / 30.0f)
    {
        for (int i = 0; i < frames; ++i)
        {
            if (done())
                return true;
            crowd.Update(dt);
        }
        return done();
    }
    // Active lists and grid, then one stage over all active members as one batch.
    void Stage(MemberBatch::Stage stage, float dt = 1.0f / 30.0f)
    {
        crowd.PrepareUpdate(dt, nullptr);
        MemberBatch batch{&crowd, 0, crowd.ActiveMemberCount(), 0, stage, dt};
        crowd.RunBatch(batch);
    }

    LoadedMesh mesh;
    CrowdSimulation crowd;
    bool ok = false;
};

inline bool Finite3(const float* v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}
