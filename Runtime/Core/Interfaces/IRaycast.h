#pragma once

// The engine-wide raycast interface of the 3D physics module. Its queries may run on
// worker threads; the slot itself is written only at physics start-up and shutdown.
// The core reaches the module only through this interface; a missing module leaves it null.

#include <cstdint>

#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"

// The nearest hit of a ray: where it struck, the surface normal there, the hit collider's
// instance ID, the instance ID of the rigid body the collider is attached to (the
// collider's own when it has none), the triangle struck (0xFFFFFFFF on a shape without
// triangles), the distance from the ray's origin and the texture coordinate there (0 without
// triangles).
struct RaycastHitRecord
{
    Vector3f point;
    Vector3f normal;
    int32_t colliderInstanceID = 0;
    int32_t bodyInstanceID = 0;
    uint32_t faceIndex = 0xFFFFFFFFu;
    float distance = 0.0f;
    Vector2f uv = Vector2f(0.0f, 0.0f);
};

// One segment of a batch: from start to end. The first word is the caller's own; the
// query does not read it.
struct RaycastSegment
{
    uint32_t userWord = 0;
    Vector3f start;
    Vector3f end;
};

// A segment that struck something: its index in the batch and the nearest hit along it
// (only point, normal and the instance IDs are written).
struct RaycastSegmentHit
{
    int32_t segmentIndex = 0;
    RaycastHitRecord hit;
};

class IRaycast
{
public:
    virtual ~IRaycast() = 0;

    // The nearest non-trigger collider on a layer of the mask along each segment (only static
    // ones when staticOnly), one result per struck segment in segment order; results has room
    // for one per segment. Segments 1e-6 long or shorter strike nothing. The number of
    // results. Any thread, but never while the physics scene steps.
    virtual int32_t IntersectSegments(const dynamic_array<RaycastSegment>& segments,
                                      RaycastSegmentHit* results, int32_t layerMask, bool staticOnly) = 0;

    // The nearest collider on a layer of the mask within maxDistance of the ray's origin
    // along its direction (taken as it is, not normalised). False, with the record left as
    // it was, when nothing is hit. Main thread.
    virtual bool Raycast(const Ray& ray, float maxDistance, int32_t layerMask, RaycastHitRecord& hit) = 0;
};

inline IRaycast::~IRaycast() = default;

// Null until 3D physics start-up and shutdown stores its implementation, and again after it stores null.
IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* implementation);
