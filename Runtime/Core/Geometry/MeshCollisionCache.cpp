/*
 * Keeps up to two collision shapes for a mesh, one triangle and one convex, each either as a
 * cooked stream or as a finished shape. CookOnLoadingThread stores streams, which FinishLoad or
 * the first request for the shape converts. A request that finds neither cooks the shape from the
 * mesh on the spot. All physics work goes through the module returned by GetIPhysics, which may be
 * absent.
 */
#include "Runtime/Core/Geometry/MeshCollisionCache.h"

#include "Runtime/Core/Math/Matrix4x4.h"

// The kind selects the release call, so it must be the one the entry's shape was created with.
void MeshCollisionCache::ReleaseEntry(Entry& entry, PhysicsMeshShapeKind kind)
{
    // Without the module nothing can be released; the handles are forgotten either way.
    if (IPhysics* physics = GetIPhysics())
    {
        if (entry.stream != nullptr)
            physics->DeleteCookedStream(entry.stream);
        if (entry.shape != nullptr)
        {
            if (kind == kPhysicsTriangleMeshShape)
                physics->ReleaseTriangleShape(entry.shape);
            else
                physics->ReleaseConvexShape(entry.shape);
        }
    }
    entry = Entry();
}

void MeshCollisionCache::Release()
{
    ReleaseEntry(m_Triangle, kPhysicsTriangleMeshShape);
    ReleaseEntry(m_Convex, kPhysicsConvexShape);
}

void MeshCollisionCache::MarkChanged()
{
    // An empty cache holds nothing built from earlier mesh data, so there is nothing to flag.
    if (!m_Triangle.IsEmpty() || !m_Convex.IsEmpty())
        m_Changed = true;
}

void MeshCollisionCache::MakeShapeFromStream(Entry& entry, IPhysics& physics, PhysicsMeshShapeKind kind)
{
    if (entry.stream == nullptr)
        return;
    // The stream is used up even if no shape results. The entry is then empty, and GetShape cooks
    // from the mesh instead.
    entry.shape = physics.CreateShapeFromStream(kind, entry.stream);
    physics.DeleteCookedStream(entry.stream);
    entry.stream = nullptr;
}

PhysicsShape* MeshCollisionCache::GetShape(Entry& entry, Mesh& mesh, PhysicsMeshShapeKind kind)
{
    IPhysics* physics = GetIPhysics();
    // Without the module a waiting stream stays as it is, and the result may be null.
    if (physics == nullptr)
        return entry.shape;
    MakeShapeFromStream(entry, *physics, kind);
    // A null result is not remembered as a failure: the next request cooks again.
    if (entry.shape == nullptr)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        entry.shape = physics->CookShape(mesh, kind, identity, 0);
    }
    return entry.shape;
}

PhysicsShape* MeshCollisionCache::GetTriangleShape(Mesh& mesh)
{
    return GetShape(m_Triangle, mesh, kPhysicsTriangleMeshShape);
}

PhysicsShape* MeshCollisionCache::GetConvexShape(Mesh& mesh)
{
    return GetShape(m_Convex, mesh, kPhysicsConvexShape);
}

void MeshCollisionCache::CookOnLoadingThread(Mesh& mesh, int32_t meshUsageFlags)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    // An entry holds one handle at a time: what it holds already stays.
    if ((meshUsageFlags & kCookTriangleShapeOnLoad) != 0 && m_Triangle.IsEmpty())
        m_Triangle.stream = physics->CookShapeStream(mesh, kPhysicsTriangleMeshShape);
    if ((meshUsageFlags & kCookConvexShapeOnLoad) != 0 && m_Convex.IsEmpty())
        m_Convex.stream = physics->CookShapeStream(mesh, kPhysicsConvexShape);
}

void MeshCollisionCache::FinishLoad(int32_t postLoadMode)
{
    // Runs before the test of bit 1, so the two bits act independently: mode 0 only flags, 1 does
    // neither, 2 flags and builds the shapes, 3 only builds them.
    if ((postLoadMode & 1) == 0 && (!m_Triangle.IsEmpty() || !m_Convex.IsEmpty()))
        m_Changed = true;
    if ((postLoadMode & 2) == 0)
        return;
    if (IPhysics* physics = GetIPhysics())
    {
        MakeShapeFromStream(m_Triangle, *physics, kPhysicsTriangleMeshShape);
        MakeShapeFromStream(m_Convex, *physics, kPhysicsConvexShape);
    }
}
