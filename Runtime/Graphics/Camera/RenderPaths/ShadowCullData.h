#pragma once

// What one camera's cull keeps for shadows: the shadow range, the planes of the visible and
// of the shadowed range, the stable-fit sphere, and what each shadow map of the camera adds
// (cascades, resolution). Filled by the cull, read by the render loops, discarded with the
// cull results. Main thread.

#include <cstdint>

#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"

class Camera;
struct SceneCullingParameters;

struct ShadowCullData
{
    static constexpr int32_t kLayerCount = 32;
    static constexpr int32_t kMaxCascades = 4;

    const Camera* camera = nullptr;
    Matrix4x4f clipToWorld = Matrix4x4f::identity;
    // The camera's world-to-clip matrix, or its standard projection when the camera's own
    // projection does not reach its far corners.
    Matrix4x4f shadowCullMatrix = Matrix4x4f::identity;
    Matrix4x4f cameraWorldToClip = Matrix4x4f::identity;
    Vector3f position = Vector3f::zero;
    // Unit; zero when the camera's axis is degenerate.
    Vector3f viewDirection = Vector3f::zero;
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    // 0: no per-layer limit.
    float layerCullDistances[kLayerCount] = {};
    bool layerCullSpherical = false;
    // The distance term of a far plane at distance 0.
    float farPlaneOffset = 0.0f;
    // Left, right, bottom, top, near, far; the far plane at the camera's far clip.
    Plane cameraFrustumPlanes[6];
    // The same with the far plane at the shadow distance.
    Plane shadowFrustumPlanes[6];
    Vector3f shadowSphereCenter = Vector3f::zero;
    float shadowSphereRadius = 0.0f;
    float shadowSphereRadiusSqr = 0.0f;
    bool useSphere = false;
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    float shadowFarFraction = 0.0f;
    uint32_t reserved = 0;
    const SceneCullingParameters* sceneCullParameters = nullptr;
    // Shader instance ID (0 for none), shader tag ID, tag not empty.
    int32_t replacementShader = 0;
    int32_t replacementTag = 0;
    bool hasTag = false;

    // Written per shadow map.
    int32_t cascadeCount = 1;
    float splitDistances[kMaxCascades + 1] = {};
    float splitFractions[kMaxCascades + 1] = {};
    // Centre and squared radius.
    Vector4f cascadeSpheres[kMaxCascades];
    // 3 less the light's effective resolution.
    int32_t resolutionShift = 0;
};
