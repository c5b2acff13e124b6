#pragma once

// The 2D physics module's interface, published by the module while it runs. The player loop
// reaches 2D physics through its loop hooks; script behaviours ask it for the managed
// objects of 2D collision messages, and the scripts' ray queries for the 2D colliders a ray
// meets.

#include <cstdint>

#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class Object;
class ScriptingObject;

// One 2D collider a query met: the query's reference point at the hit (for a ray, the hit
// point), the world hit point and the hit surface's normal, the distance from the query's
// start, the fraction along it, and the collider's instance ID.
struct RaycastHit2DRecord
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance = 0.0f;
    float fraction = 0.0f;
    int32_t colliderInstanceID = 0;
};

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = 0;

    // The managed Collision2D object for the collision record a 2D collision message
    // carries, made for one script call; null when none can be made.
    virtual ScriptingObject* ConvertCollision2DToScripting(void* collision) = 0;
    // The 2D colliders on the mask's layers that the 3D ray meets within the distance,
    // nearest first: the first min(capacity, found) are written to hits and their number
    // returned. Main thread.
    virtual int32_t GetRayIntersection(const Ray& ray, float distance, int32_t layerMask,
                                       RaycastHit2DRecord* hits, int32_t capacity) = 0;
    // The 2D collider on the mask's layers, with its transform's z within the depth range
    // (either order), that contains the point and has the lowest z; null when none does.
    virtual Object* OverlapPoint(const Vector2f& point, int32_t layerMask, float minDepth, float maxDepth)
    {
        (void)point, (void)layerMask, (void)minDepth, (void)maxDepth;
        return nullptr;
    }
    // Every such collider, by ascending z, into the cleared list; answers their number.
    virtual int32_t OverlapPointAll(const Vector2f& point, int32_t layerMask, float minDepth, float maxDepth,
                                    dynamic_array<Object*>& colliders)
    {
        (void)point, (void)layerMask, (void)minDepth, (void)maxDepth;
        colliders.clear();
        return 0;
    }
};

inline IPhysics2D::~IPhysics2D() = default;

// Stored by 2D physics start-up (the implementation) and shutdown (null).
IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* implementation);
