#pragma once

// The 3D physics module's interface.
// The core reaches the module only through this interface; a missing module leaves it null.

#include "Runtime/Core/Math/Vector3.h"

class Component;
class Mesh;
class ScriptingObject;
struct Matrix4x4f;

// Opaque to the core: a native collision shape made from a mesh, and the cooked data a
// shape is made from (cooked on the loading thread, turned into a shape on the main thread).
class PhysicsShape;
class CookedShapeStream;
// The physics kit's height field (Runtime/Physics/PhysKit.h): terrain builds it here and
// then reloads it and replaces blocks of it through the kit object itself.
namespace PhysKit
{
class HeightField;
struct HeightFieldDesc;
} // namespace PhysKit

enum PhysicsMeshShapeKind
{
    kPhysicsTriangleMeshShape = 0,
    kPhysicsConvexShape = 1,
};

class IPhysics
{
public:
    virtual ~IPhysics() = 0;

    // Cooks the mesh's geometry (transformed by `transform`) and makes the shape from it.
    virtual PhysicsShape* CookShape(Mesh& mesh, PhysicsMeshShapeKind kind, const Matrix4x4f& transform,
                                    int flags) = 0;
    // Cooks the mesh's geometry into a new stream, to be given to CreateShapeFromStream and
    // then to DeleteCookedStream. Any thread.
    virtual CookedShapeStream* CookShapeStream(Mesh& mesh, PhysicsMeshShapeKind kind) = 0;
    virtual PhysicsShape* CreateShapeFromStream(PhysicsMeshShapeKind kind, CookedShapeStream* stream) = 0;
    // A null stream is ignored.
    virtual void DeleteCookedStream(CookedShapeStream* stream) = 0;
    virtual void ReleaseTriangleShape(PhysicsShape* shape) = 0;
    virtual void ReleaseConvexShape(PhysicsShape* shape) = 0;
    // The managed Collision object for the collision record a collision message carries,
    // made for one script call; null when none can be made.
    virtual ScriptingObject* ConvertCollisionToScripting(void* collision) = 0;
    // The world velocity of a rigid body component (class 54 or derived), in x, y, z; a
    // module without bodies answers zero.
    virtual Vector3f GetRigidbodyVelocity(Component& rigidbody)
    {
        (void)rigidbody;
        return Vector3f(0.0f, 0.0f, 0.0f);
    }
    // A new height field of the kit from the description; null when the kit refuses it (or a
    // module has none).
    virtual PhysKit::HeightField* CreateHeightField(const PhysKit::HeightFieldDesc& desc)
    {
        (void)desc;
        return nullptr;
    }
    // A null height field is ignored.
    virtual void ReleaseHeightField(PhysKit::HeightField* heightField) { (void)heightField; }
    // The world's gravity; a module without a world answers zero.
    virtual Vector3f GetGravity() { return Vector3f(0.0f, 0.0f, 0.0f); }
    // Sets a capsule collider's (class 136) height; a module without colliders ignores it.
    virtual void SetCapsuleHeight(Component& capsule, float height)
    {
        (void)capsule;
        (void)height;
    }
};

inline IPhysics::~IPhysics() = default;

// Null until 3D physics start-up and shutdown stores its implementation, and again after it stores null.
IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* implementation);
