#pragma once

// The navigation manager's slot and the two calls the assets make into it. The manager
// itself (its crowd, its registered components and the per-frame step) comes with the
// scene's navigation settings; until one is installed the slot is empty and both callers
// skip the call. Main thread.

class dtNavMesh;

class NavMeshManager
{
public:
    virtual ~NavMeshManager() = default;

    // A NavMesh asset's run-time mesh is about to be destroyed; a crowd running on it must
    // let go of it first.
    virtual void OnNavMeshDestroyed(const dtNavMesh* mesh) = 0;
    // The project's cost of a navigation layer changed (layer 0..31).
    virtual void SetAreaCost(int layer, float cost) = 0;
};

// The installed manager, or null.
NavMeshManager* GetNavMeshManager();
// Installs or clears (null) the manager; the caller keeps ownership.
void SetNavMeshManager(NavMeshManager* manager);
