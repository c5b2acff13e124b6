#pragma once

// The physics shapes cooked from one mesh: a triangle-mesh shape and a convex hull, each made
// on first use or prepared while the mesh loads. The mesh owns its cache, marks it changed
// when its positions or indices change and forwards its two load steps to it; the shapes come
// from the 3D physics module through IPhysics, and without the module every operation gives
// null or does nothing. The cache never looks inside a shape.
//
// Threads: CookOnLoadingThread runs on the loading thread while the mesh is not yet visible
// to the main thread; everything else on the main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/IPhysics.h"

class MeshCollisionCache
{
public:
    // The mesh's usage flags that ask the loading thread to cook a shape.
    static constexpr int32_t kCookTriangleShapeOnLoad = 4;
    static constexpr int32_t kCookConvexShapeOnLoad = 2;

    MeshCollisionCache() = default;
    ~MeshCollisionCache() { Release(); }
    MeshCollisionCache(const MeshCollisionCache&) = delete;
    MeshCollisionCache& operator=(const MeshCollisionCache&) = delete;

    // Releases both shapes (and deletes a stream that never became one).
    void Release();
    // Sets the changed flag when the cache holds anything.
    void MarkChanged();
    bool HasChanged() const { return m_Changed; }

    // The shape, cooked on the first call (a stream cooked on load is turned into it).
    PhysicsShape* GetTriangleShape(Mesh& mesh);
    PhysicsShape* GetConvexShape(Mesh& mesh);

    // Cooks the streams that the mesh's usage flags ask for.
    void CookOnLoadingThread(Mesh& mesh, int32_t meshUsageFlags);
    // After the mesh's load, given its post-load mode bits: with bit 1 clear anything held
    // marks the cache changed; with bit 2 set each stream becomes its shape.
    void FinishLoad(int32_t postLoadMode);

private:
    // Holds at most one of the two: a shape, or the stream cooked on load for it.
    struct Entry
    {
        PhysicsShape* shape = nullptr;
        CookedShapeStream* stream = nullptr;

        bool IsEmpty() const { return shape == nullptr && stream == nullptr; }
    };

    PhysicsShape* GetShape(Entry& entry, Mesh& mesh, PhysicsMeshShapeKind kind);
    static void MakeShapeFromStream(Entry& entry, IPhysics& physics, PhysicsMeshShapeKind kind);
    static void ReleaseEntry(Entry& entry, PhysicsMeshShapeKind kind);

    Entry m_Convex;
    Entry m_Triangle;
    bool m_Changed = false;
};
