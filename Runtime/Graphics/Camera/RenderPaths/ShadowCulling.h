#pragma once

// Shadow culling: the per-camera shadow data, the shadow-range tests and fade values, and,
// for one light, the casters that can throw a shadow into the visible shadow range (also
// from outside the view) with the planes that bound them. Main thread.

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowCullData.h"

class Camera;
class Light;
class Shader;
class Material;
struct SceneNode;

struct ShadowReplacement
{
    // Shader instance ID, 0 for none.
    int32_t shader = 0;
    int32_t tag = 0;
    bool hasTag = false;
};

// The planes that bound the casters of one light: at most ten.
struct ShadowCasterPlanes
{
    static constexpr int32_t kMaxPlanes = 10;
    Plane planes[kMaxPlanes];
    int32_t count = 0;
};

// What the silhouette planes are built from.
struct CasterPlaneSource
{
    const Plane* frustumPlanes = nullptr;
    const Matrix4x4f* clipToWorld = nullptr;
    Vector3f eye = Vector3f::zero;
    float nearFraction = 1.0f;
    float farFraction = 1.0f;
    bool directional = false;
    // The direction towards a directional light, else the light's position.
    Vector3f light = Vector3f::zero;
};

struct ShadowCaster
{
    const SceneNode* node = nullptr;
    const AABB* worldBounds = nullptr;
    int32_t firstPart = 0;
    int32_t lastPart = 0;
    // Bit c: drawn into cascade (or cube face) c.
    uint32_t cascadeMask = 1;
};

struct ShadowCasterPart
{
    int32_t subMeshIndex = 0;
    int32_t subShaderIndex = 0;
    Shader* shader = nullptr;
    Material* material = nullptr;
};

static_assert(sizeof(void*) != 8 || (sizeof(ShadowCaster) == 32 && sizeof(ShadowCasterPart) == 24));

void PrepareShadowCullData(const Camera& camera, const Vector3f& cameraPosition,
                           const ShadowReplacement& replacement,
                           const SceneCullingParameters& sceneCullParameters, ShadowCullData& data);

// The fraction of the shadow distance the stable-fit sphere's centre lies ahead of the camera.
float GetShadowSphereCenterFraction(const Camera& camera);
// Under stable fit: position becomes the sphere's centre, radius its radius; true. Under
// close fit nothing changes and the answer is false.
bool ComputeStableShadowSphere(const Camera& camera, Vector3f& position, float& radius);
// fade: (1 - strength, far / shadow distance, fade scale, fade offset); fadeCenterAndType:
// the sphere's centre or the camera position, then 1 when the sphere is used. Returns
// whether it is.
bool ComputeLightShadowFadeParams(const Camera& camera, float strength, Vector4f& fade,
                                  Vector4f& fadeCenterAndType);
// Whether a receiver's box lies in the shadow range.
bool IsWithinShadowDistance(const ShadowCullData& data, const AABB& bounds);

// planes: left, right, bottom, top, near, far; skip: planes neither kept nor used for edges.
void BuildCasterCullPlanes(const CasterPlaneSource& source, const bool skip[6], ShadowCasterPlanes& out);
// The plane through the edge between frustum planes a and b (c picks its two corners), facing
// the light. False when it cannot be oriented (a directional light along the edge).
bool BuildSilhouettePlane(const CasterPlaneSource& source, int32_t a, int32_t b, int32_t c, Plane& out);
void BuildLightCasterCullPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                                const Vector3f& eye, float nearFraction, float farFraction,
                                const Light& light, ShadowCasterPlanes& out);

struct ShadowCasterFilter
{
    const ShadowCullData* data = nullptr;
    bool excludeLightmapped = false;
    uint32_t cullingMask = 0;
};
bool AcceptShadowCaster(const ShadowCasterFilter& filter, const SceneNode& node, const AABB& worldBounds);

// Leaves in each list, in order, the nodes of its set that can cast into the shadow range.
// Each list's capacity is its set's node count.
void CullShadowCastersForLight(const Light& light, const ShadowCullData& data, bool excludeLightmapped,
                               dynamic_array<int32_t> (&visibleLists)[kNodeSetCount]);
// The casters of the culled lists with the parts that have a shadow-caster pass; for a
// directional light casterBounds grows by the casters in the camera's view.
void CollectShadowCasters(const Light& light, const ShadowCullData& data,
                          const dynamic_array<int32_t> (&visibleLists)[kNodeSetCount],
                          MinMaxAABB& casterBounds, dynamic_array<ShadowCaster>& casters,
                          dynamic_array<ShadowCasterPart>& parts);
