// VexelEngine.Collider, BoxCollider, SphereCollider, MeshCollider and CapsuleCollider: the
// collider's switches, materials, bounds and own ray; the shape classes' geometry; the mesh
// collider's mesh and flags. `this` is converted
// first everywhere (a dead collider raises before anything changes).

#include <cfloat>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingTables.h"

namespace
{
// Binds the 3D collider classes to scripts through one table of internal calls that
// AddColliderInternalCalls registers. Plain properties are generated from a converter and a member
// function, while meshes, materials and the ray have functions of their own. Two kinds of
// conversion are used: the converters declared here raise on a bad `this`, whereas meshes and
// materials passed as arguments are converted without raising and become null references.
// Materials are the one place where a read can change the collider, because get_material may give
// it a copy.
constexpr auto kColliderOf = &ScriptingObjectToNativeOrRaise<Collider>;
constexpr auto kBoxOf = &ScriptingObjectToNativeOrRaise<BoxCollider>;
constexpr auto kSphereOf = &ScriptingObjectToNativeOrRaise<SphereCollider>;
constexpr auto kCapsuleOf = &ScriptingObjectToNativeOrRaise<CapsuleCollider>;
constexpr auto kMeshColliderOf = &ScriptingObjectToNativeOrRaise<MeshCollider>;

// The mesh of a wrapper as a reference; a destroyed mesh or another object counts as null.
PPtr<Mesh> MeshReference(ScriptingObjectPtr wrapper)
{
    // Converted as a plain Object first, so that a wrapper of another class can be recognised by
    // its class ID and turned away.
    const Object* mesh = ScriptingObjectToNative<Object>(wrapper);
    // Instance ID 0 stands for no mesh, so assigning a rejected wrapper clears the collider's
    // mesh.
    return PPtr<Mesh>(mesh != nullptr && mesh->GetClassIDFromFlags() == ClassID::Mesh ? mesh->GetInstanceID()
                                                                                      : 0);
}

// Looks the stored reference up by instance ID and checks the class again, so an ID that now
// belongs to an object of another class is not handed out as a mesh.
ScriptingObjectPtr SharedMesh(ScriptingObjectPtr self)
{
    Object* mesh = InstanceIDToObject(kMeshColliderOf(self)->GetSharedMesh().GetInstanceID());
    return Scripting::GetManagedWrapper(
        mesh != nullptr && mesh->GetClassIDFromFlags() == ClassID::Mesh ? mesh : nullptr);
}

// The material of a wrapper as a reference; a destroyed or foreign one counts as null.
PPtr<PhysicMaterial> MaterialReference(ScriptingObjectPtr wrapper)
{
    const PhysicMaterial* material = ScriptingObjectToNative<PhysicMaterial>(wrapper);
    // As with meshes, ID 0 means no material.
    return PPtr<PhysicMaterial>(material != nullptr ? material->GetInstanceID() : 0);
}

// Serves both set_material and set_sharedMaterial. Assigning makes no copy in either case; the two
// properties differ only when they are read.
void SetMaterialFromScript(ScriptingObjectPtr self, ScriptingObjectPtr material)
{
    Collider& collider = *kColliderOf(self);
    collider.SetMaterial(MaterialReference(material));
}

// The collider's own copy of its material, made on the first read.
ScriptingObjectPtr InstanceMaterial(ScriptingObjectPtr self)
{
    Collider& collider = *kColliderOf(self);
    PhysicMaterial* shared = DereferencePPtr<PhysicMaterial>(collider.GetMaterial().GetInstanceID());
    // The collider's instance ID is passed along so that the copy can be tied to this one
    // collider.
    PhysicMaterial* instance = GetInstanceMaterial(shared, collider.GetInstanceID());
    // Stores the copy only when it is a new one. On the first read the shared material M gives a
    // copy C and the collider switches to C; on the next read C is already its material, and
    // nothing is set. From then on get_sharedMaterial returns C as well, since both read the same
    // reference.
    if (instance != shared && instance != nullptr)
        collider.SetMaterial(PPtr<PhysicMaterial>(instance->GetInstanceID()));
    return Scripting::GetManagedWrapper(instance);
}

// The point goes back through the result pointer, as the vector types here are passed by address.
void ClosestPointOnBounds(ScriptingObjectPtr self, const Vector3f* position, Vector3f* result)
{
    const Collider& collider = *kColliderOf(self);
    // The native call also reports the squared distance; scripts ask only for the point, so it is
    // dropped.
    float squaredDistance = 0.0f;
    *result = collider.ClosestPointOnBounds(*position, squaredDistance);
}

// The collider's own shape alone; on a hit the hit's collider is the collider given.
MonoBoolean ColliderRaycast(ScriptingObjectPtr self, const Ray* ray, ScriptRaycastHit* hit, float distance)
{
    const Collider& collider = *kColliderOf(self);
    // Cleared before the ray is cast, so that a miss leaves a null collider even if the caller
    // reuses an old hit. The other members keep their previous values on a miss. The reference is
    // stored through a helper because the collector has to know about it.
    StoreScriptingReference(&hit->collider, nullptr);
    PhysKit::RayHit found;
    if (!collider.Raycast(*ray, distance, found))
        return false;
    hit->point = found.point;
    hit->normal = found.normal;
    // The script struct holds a signed index, so the face number is converted explicitly.
    hit->faceIndex = static_cast<int32_t>(found.faceID);
    hit->distance = found.distance;
    hit->uv = Vector2f(found.u, found.v);
    // The wrapper the script called on is stored as it is, without a lookup from native object to
    // wrapper.
    StoreScriptingReference(&hit->collider, self);
    return true;
}

// One name prefix for each managed class. They must stay above the table, which uses them while it
// is being initialised.
const ScriptingClassCalls kCollider("VexelEngine.Collider");
const ScriptingClassCalls kBox("VexelEngine.BoxCollider");
const ScriptingClassCalls kSphere("VexelEngine.SphereCollider");
const ScriptingClassCalls kCapsule("VexelEngine.CapsuleCollider");
const ScriptingClassCalls kMeshCollider("VexelEngine.MeshCollider");

// Vectors and bounds use INTERNAL_get_ and INTERNAL_set_ names, while numbers, switches and object
// references use plain get_ and set_. The name must match the managed declaration exactly, since
// that is how the two are paired. The shape classes list only their geometry; enabled, isTrigger
// and the materials are registered once, on Collider.
const ScriptingInternalCall kColliderCalls[] = {
    kCollider.Call("get_enabled", ScriptingGetter<kColliderOf, &Collider::GetEnabled>),
    kCollider.Call("set_enabled", ScriptingSetter<kColliderOf, &Collider::SetEnabled>),
    // The body whose actor carries the shape; null for a static or shapeless collider.
    kCollider.Call("get_attachedRigidbody", [](ScriptingObjectPtr self)
                   { return Scripting::GetManagedWrapper(kColliderOf(self)->GetAttachedRigidbody()); }),
    kCollider.Call("get_isTrigger", ScriptingGetter<kColliderOf, &Collider::GetIsTrigger>),
    kCollider.Call("set_isTrigger", ScriptingSetter<kColliderOf, &Collider::SetIsTrigger>),
    kCollider.Call("get_material", &InstanceMaterial),
    kCollider.Call("set_material", &SetMaterialFromScript),
    kCollider.Call("get_sharedMaterial",
                   [](ScriptingObjectPtr self)
                   {
                       // Unlike get_material, this hands out the assigned material without copying
                       // it, so a change made through it reaches the other colliders that use the
                       // same one.
                       const Collider& collider = *kColliderOf(self);
                       return Scripting::GetManagedWrapper(
                           DereferencePPtr<PhysicMaterial>(collider.GetMaterial().GetInstanceID()));
                   }),
    kCollider.Call("set_sharedMaterial", &SetMaterialFromScript),
    kCollider.Call("INTERNAL_CALL_ClosestPointOnBounds", &ClosestPointOnBounds),
    kCollider.Call("INTERNAL_get_bounds", ScriptingGetter<kColliderOf, &Collider::GetBounds>),
    kCollider.Call("INTERNAL_CALL_Internal_Raycast", &ColliderRaycast),
    kBox.Call("INTERNAL_get_center", ScriptingGetter<kBoxOf, &BoxCollider::GetCenter>),
    kBox.Call("INTERNAL_set_center", ScriptingSetter<kBoxOf, &BoxCollider::SetCenter>),
    kBox.Call("INTERNAL_get_size", ScriptingGetter<kBoxOf, &BoxCollider::GetSize>),
    kBox.Call("INTERNAL_set_size", ScriptingSetter<kBoxOf, &BoxCollider::SetSize>),
    kSphere.Call("INTERNAL_get_center", ScriptingGetter<kSphereOf, &SphereCollider::GetCenter>),
    kSphere.Call("INTERNAL_set_center", ScriptingSetter<kSphereOf, &SphereCollider::SetCenter>),
    kSphere.Call("get_radius", ScriptingGetter<kSphereOf, &SphereCollider::GetRadius>),
    kSphere.Call("set_radius", ScriptingSetter<kSphereOf, &SphereCollider::SetRadius>),
    kMeshCollider.Call("get_sharedMesh", &SharedMesh),
    kMeshCollider.Call("set_sharedMesh", [](ScriptingObjectPtr self, ScriptingObjectPtr mesh)
                       { kMeshColliderOf(self)->SetSharedMesh(MeshReference(mesh)); }),
    kMeshCollider.Call("get_convex", ScriptingGetter<kMeshColliderOf, &MeshCollider::GetConvex>),
    kMeshCollider.Call("set_convex", ScriptingSetter<kMeshColliderOf, &MeshCollider::SetConvex>),
    kMeshCollider.Call("get_smoothSphereCollisions",
                       ScriptingGetter<kMeshColliderOf, &MeshCollider::GetSmoothSphereCollisions>),
    kMeshCollider.Call("set_smoothSphereCollisions",
                       ScriptingSetter<kMeshColliderOf, &MeshCollider::SetSmoothSphereCollisions>),
    kCapsule.Call("INTERNAL_get_center", ScriptingGetter<kCapsuleOf, &CapsuleCollider::GetCenter>),
    kCapsule.Call("INTERNAL_set_center", ScriptingSetter<kCapsuleOf, &CapsuleCollider::SetCenter>),
    kCapsule.Call("get_radius", ScriptingGetter<kCapsuleOf, &CapsuleCollider::GetRadius>),
    kCapsule.Call("set_radius", ScriptingSetter<kCapsuleOf, &CapsuleCollider::SetRadius>),
    kCapsule.Call("get_height", ScriptingGetter<kCapsuleOf, &CapsuleCollider::GetHeight>),
    kCapsule.Call("set_height", ScriptingSetter<kCapsuleOf, &CapsuleCollider::SetHeight>),
    kCapsule.Call("get_direction", ScriptingGetter<kCapsuleOf, &CapsuleCollider::GetDirection>),
    kCapsule.Call("set_direction", ScriptingSetter<kCapsuleOf, &CapsuleCollider::SetDirection>),
};
// Stops the build when the table's length changes, so an entry cannot be lost unnoticed; 12 + 4 +
// 4 + 6 + 8 = 34.
static_assert(sizeof(kColliderCalls) / sizeof(kColliderCalls[0]) == 34,
              "12 calls of the managed Collider, 4 of each of the box and sphere, 6 of the mesh collider, 8 "
              "of the capsule");
} // namespace

// Adds the calls of all five classes together, as they share one table.
void AddColliderInternalCalls()
{
    AddScriptingInternalCalls(kColliderCalls);
}
