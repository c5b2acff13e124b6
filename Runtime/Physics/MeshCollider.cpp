/*
 * Keeps a collider's shape in step with its mesh, flags and transform. Create gathers a collision
 * mesh, borrowed or cooked, and BuildOnKitMesh wraps it in a shape; Cleanup undoes both. The
 * setters, loading, reset and scale changes lead back to Create, while ReCreate replaces the shape
 * alone. m_KitMeshShared and m_KitMeshIsConvex record how the current collision mesh was obtained,
 * and Cleanup depends on them to release it correctly.
 */
#include "Runtime/Physics/MeshCollider.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/MeshCooking.h"

namespace
{
void HandleMeshDeleted(Object* receiver, int32_t, MessageData&)
{
    static_cast<MeshCollider*>(receiver)->Cleanup();
}

const MeshColliderHooks& Hooks()
{
    return HookSlot<MeshColliderHooks>::Get();
}

Mesh* ResolveMeshReference(PPtr<Mesh> reference)
{
    const MeshColliderHooks& hooks = Hooks();
    return hooks.resolveMesh != nullptr ? hooks.resolveMesh(reference.GetInstanceID()) : nullptr;
}

PhysicsMeshShapeKind KindOf(bool convex)
{
    return convex ? kPhysicsConvexShape : kPhysicsTriangleMeshShape;
}
} // namespace

IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

template <class TransferFunction> void MeshCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions", 0);
    transfer.Transfer(m_Convex, "m_Convex", 0);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh", 0);
}

MeshCollider::~MeshCollider()
{
    // The private collision mesh goes with the shape.
    MeshCollider::Cleanup();
}

void MeshCollider::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &HandleMeshDeleted, ClassID::Mesh);
}

void MeshCollider::Create()
{
    // Must run before m_KitMeshShared is overwritten below, since Cleanup reads it to decide
    // whether the old collision mesh is released.
    if (m_Shape != nullptr)
        Cleanup();
    Mesh* mesh = ResolveMeshReference(m_Mesh);
    if (mesh == nullptr)
    {
        // With 0 recorded, a later SetSharedMesh with any non-zero ID gets past its early return.
        m_BuiltFromMesh = 0;
        return;
    }
    m_BuiltFromMesh = m_Mesh.GetInstanceID();
    const MeshColliderHooks& hooks = Hooks();
    Transform* transform = GetTransformOrNull();
    if (transform == nullptr || hooks.getVertexCount(*mesh) == 0 || hooks.getPrimitiveCount(*mesh) == 0)
        return;
    Vector3f position;
    Quaternionf rotation;
    const int scaleKind = transform->GetPositionAndRotationWithTransformType(position, rotation);
    const PhysicsMeshShapeKind kind = KindOf(m_Convex);
    PhysicsShape* kitMesh = nullptr;
    // The cached mesh carries no scale, so it serves only when scaleKind is 0 and the cache is
    // current. Otherwise scaleKind goes on to cooking as its flags.
    if (scaleKind != 0 || hooks.isCollisionCacheStale(*mesh))
    {
        m_KitMeshShared = false;
        kitMesh = CookNativeMesh(*mesh, kind, transform->GetWorldScaleMatrix(), scaleKind);
    }
    else
    {
        m_KitMeshShared = true;
        kitMesh = hooks.getCachedShape(*mesh, kind);
    }
    if (kitMesh == nullptr)
        return;
    // Linked before the shape is built; if the build fails, Cleanup takes the link away again.
    hooks.addUser(*mesh, m_MeshNode);
    m_KitMesh = kitMesh;
    m_KitMeshIsConvex = m_Convex;
    if (!BuildOnKitMesh())
        Cleanup();
}

bool MeshCollider::BuildOnKitMesh()
{
    PhysKit::ShapeDesc desc;
    if (m_KitMeshIsConvex)
    {
        desc.type = PhysKit::kShapeConvex;
        desc.convexMesh = ToConvexMesh(m_KitMesh);
    }
    else
    {
        desc.type = PhysKit::kShapeTriangleMesh;
        desc.triangleMesh = ToTriangleMesh(m_KitMesh);
    }
    desc.meshFlags = m_SmoothSphereCollisions ? PhysKit::kShapeSmoothSphereCollisions : 0u;
    return BuildShape(desc, true);
}

// The shape refers to the collision mesh, so the base class releases the shape first and the mesh
// follows. The kind comes from m_KitMeshIsConvex, not m_Convex: when SetConvex goes from false to
// true, m_Convex is already true here, but the old mesh is still a triangle mesh and must be
// released as one.
void MeshCollider::Cleanup()
{
    m_MeshNode.RemoveFromList();
    PhysicsShape* kitMesh = m_KitMesh;
    m_KitMesh = nullptr;
    Collider::Cleanup();
    if (kitMesh != nullptr && !m_KitMeshShared)
        ReleaseKitMesh(KindOf(m_KitMeshIsConvex), kitMesh);
}

void MeshCollider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    // The base Cleanup alone drops the shape but keeps m_KitMesh and the link to the mesh; the
    // full one would lose both.
    Collider::Cleanup();
    if (!BuildOnKitMesh())
        Cleanup();
}

void MeshCollider::TransformChanged(int32_t mask)
{
    Collider::TransformChanged(mask);
    if (m_Shape == nullptr)
    {
        // A collider that could not build tries again on every move.
        if (IsGameObjectActive() && m_Enabled)
            Create();
        // Create has just read the current transform, so the pose and scale steps below are not
        // needed.
        return;
    }
    SyncStaticPose();
    if (const auto* body = static_cast<const Component*>(GetAttachedRigidbody()))
    {
        // A collider on another game object than the body's can move relative to it, which shifts
        // the mass; on the same object only a scale change matters.
        if (body->GetGameObjectOrNull() != GetGameObjectOrNull() || (mask & kScaleChanged) != 0)
            UpdateBodyMass();
    }
    if ((mask & kScaleChanged) != 0)
        ScaleChanged();
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    // Compared with the mesh last built from, not with m_Mesh. PostLoad relies on this: it passes
    // m_Mesh itself, which loading may have changed since the build.
    if (mesh.GetInstanceID() == m_BuiltFromMesh)
        return;
    m_Mesh = mesh;
    if (IsGameObjectActive())
        Create();
}

void MeshCollider::SetConvex(bool convex)
{
    m_Convex = convex;
    if (m_Shape != nullptr)
        Create();
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth)
{
    m_SmoothSphereCollisions = smooth;
    if (m_Shape != nullptr)
        Create();
}

void MeshCollider::PostLoad(int32_t mode)
{
    // Loading writes the fields without the setters, so the live shape is checked against them. A
    // rebuild here takes up both flags and the mesh, and the checks that follow then find nothing
    // to do.
    if (m_Shape != nullptr && m_Convex != (m_Shape->getType() == PhysKit::kShapeConvex))
        Create();
    if (m_Shape != nullptr &&
        ((m_Shape->getMeshFlags() & PhysKit::kShapeSmoothSphereCollisions) != 0) != m_SmoothSphereCollisions)
        Create();
    SetSharedMesh(m_Mesh);
    Collider::PostLoad(mode);
}

void MeshCollider::Reset()
{
    Collider::Reset();
    m_SmoothSphereCollisions = false;
    m_Convex = false;
    TakeMeshFilterMesh();
}

void MeshCollider::ResetWithScripts()
{
    Collider::ResetWithScripts();
    TakeMeshFilterMesh();
}

void MeshCollider::TakeMeshFilterMesh()
{
    GameObject* gameObject = GetGameObjectOrNull();
    const MeshColliderHooks& hooks = Hooks();
    if (gameObject == nullptr || m_Mesh.GetInstanceID() != 0 || hooks.getMeshFilterMesh == nullptr)
        return;
    const int32_t mesh = hooks.getMeshFilterMesh(*gameObject);
    // m_Mesh is 0 at this point, so equality means that the mesh filter offers no mesh.
    if (mesh == m_Mesh.GetInstanceID())
        return;
    m_Mesh = PPtr<Mesh>(mesh);
    if (IsGameObjectActive())
        Create();
}
