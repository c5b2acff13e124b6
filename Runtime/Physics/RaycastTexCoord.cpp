// The texture coordinate under a ray hit, for the hit record's script properties.

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/TerrainCollider.h"

namespace
{
const Vector2f kNoTexCoord(0.0f, 0.0f);

// Blends the three corner coordinates of the hit triangle; a missing mesh, triangle or coordinate
// set gives (0, 0).
Vector2f MeshTexCoord(const MeshCollider& collider, uint32_t triangleIndex, const Vector2f& uv, int channel)
{
    const MeshColliderHooks& hooks = HookSlot<MeshColliderHooks>::Get();
    Mesh* mesh =
        hooks.resolveMesh != nullptr ? hooks.resolveMesh(collider.GetSharedMesh().GetInstanceID()) : nullptr;
    uint32_t triangle[3];
    // The null test comes first: without a resolve hook the mesh is null and getTriangle is not
    // called.
    if (mesh == nullptr || !hooks.getTriangle(*mesh, triangleIndex, triangle))
        return kNoTexCoord;
    dynamic_array<Vector2f> coordinates(kMemTempAlloc);
    // Channel 1 falls back to channel 0 when the mesh has no second set; other channel numbers
    // read channel 0 directly.
    if (!(channel == 1 && hooks.getTexCoords(*mesh, 1, coordinates)) &&
        !hooks.getTexCoords(*mesh, 0, coordinates))
        return kNoTexCoord;
    for (uint32_t vertex : triangle)
    {
        // Guards the indexing below against a coordinate array shorter than the vertex indices
        // need.
        if (vertex >= coordinates.size())
            return kNoTexCoord;
    }
    // The three weights sum to 1: uv (0.25, 0.5) leaves 0.25 for the first corner.
    const float w = 1.0f - uv.x - uv.y;
    return coordinates[triangle[0]] * w + coordinates[triangle[1]] * uv.x + coordinates[triangle[2]] * uv.y;
}

} // namespace

Vector2f CalculateRaycastTexCoord(const Component* collider, uint32_t triangleIndex, const Vector2f& uv,
                                  const Vector3f& point, int channel)
{
    if (collider == nullptr)
        return kNoTexCoord;
    const int32_t classID = collider->GetClassID();
    if (IsDerivedFromClassID(classID, ClassID::MeshCollider))
        return MeshTexCoord(static_cast<const MeshCollider&>(*collider), triangleIndex, uv, channel);
    // A terrain works from the world point; triangle, uv and channel are not used.
    if (IsDerivedFromClassID(classID, ClassID::TerrainCollider))
        return static_cast<const TerrainCollider&>(*collider).GetHitTextureCoordinate(point);
    return kNoTexCoord;
}
