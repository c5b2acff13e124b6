/*
 * Keeps the installed manager as a plain global pointer that owns nothing.
 */
#include "Runtime/NavMesh/NavMeshManager.h"

namespace
{
NavMeshManager* g_NavMeshManager = nullptr;
} // namespace

NavMeshManager* GetNavMeshManager()
{
    return g_NavMeshManager;
}

void SetNavMeshManager(NavMeshManager* manager)
{
    g_NavMeshManager = manager;
}
