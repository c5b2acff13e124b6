#pragma once

// One camera's culling input and output, made empty by the caller of a cull, filled by the
// cull, read by the render and released; nothing survives into the next frame. All arrays
// use the culling memory label. Main thread.

#include <cstdint>
#include <span>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Camera/CullNodeSets.h"
#include "Runtime/Graphics/Camera/RenderPaths/LightCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowCullData.h"
#include "Runtime/Graphics/Camera/VisibleNode.h"

struct OcclusionData;
struct OcclusionQuery;
struct SceneNode;

// Render flags of RenderCamera (CameraRendering.h).
enum CameraRenderFlags : int32_t
{
    // Render also when the camera is disabled.
    kRenderFlagOnDemand = 1,
    // Set the render target and the viewport (every render of a camera).
    kRenderFlagSetRenderTarget = 2,
    // Prepare the camera's image filters' targets.
    kRenderFlagPrepareImageFilters = 4,
    // No save and restore of the device state around an on-demand render.
    kRenderFlagDontRestore = 8,
    // A replacement shader renders: no "OnPreRender" or "OnPostRender".
    kRenderFlagReplacementShader = 32,
    // Keep the camera's own intermediate renderers after the render (the first eye of a
    // stereo pair).
    kRenderFlagKeepIntermediates = 64,
};

enum LayerCullMode : int32_t
{
    kLayerCullNone = 0,
    // Per layer a far plane.
    kLayerCullPlanar = 1,
    // Per layer a distance from the camera.
    kLayerCullSpherical = 2,
};

struct SceneCullingParameters
{
    static constexpr int32_t kMaxPlanes = 10;
    static constexpr int32_t kLayerCount = 32;

    Vector3f lodPosition = Vector3f::zero;
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    int32_t viewportHeight = 0;
    // A point is inside a plane when dot(normal, p) + distance >= 0.
    Plane cullingPlanes[kMaxPlanes];
    int32_t planeCount = 0;
    uint32_t cullingMask = 0;
    // Spherical: distances (0: no limit); planar: the distances of each layer's far plane.
    float layerCullDistances[kLayerCount] = {};
    int32_t layerCullMode = kLayerCullNone;
    // The normal of every layer's far plane (the camera's far plane normal).
    Vector3f layerCullPlaneNormal = Vector3f::zero;
    bool orthographic = false;
    Matrix4x4f worldToClip = Matrix4x4f::identity;
    Vector3f position = Vector3f::zero;
    // Unit; zero when the camera's axis is degenerate.
    Vector3f viewDirection = Vector3f::zero;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    CullNodeSetView nodeSets[kNodeSetCount];
    // One byte per LOD group entry.
    std::span<const uint8_t> lodMasks;
    // The cull asked for occlusion and the scene has occlusion data or a query.
    bool useOcclusion = false;
    // Use occlusion with data: the camera's node tests and (the second copy) a directional
    // light's caster cull ask the kit. A query the kit answers with its error clears both,
    // and that cull and every later one of these parameters use the planes.
    bool occlusionVisible = false;
    bool casterOcclusionVisible = false;
    // The renderer scene's, when the cull asked for occlusion.
    const OcclusionData* occlusionData = nullptr;
    const OcclusionQuery* occlusionQuery = nullptr;
    // From the scene back towards a directional light; set for its caster cull.
    Vector3f lightDirection = Vector3f::zero;
    bool lightsForLightmappedObjects = false;
    bool needsPerObjectLights = false;
    bool cullLights = false;
    // Camera::RenderingPath; a cull fills it in, and results made by hand draw forward.
    int32_t renderingPath = 1;
};

// What the camera's cull entry points hand to the cull core.
struct CameraCullingParameters
{
    enum Flags : uint8_t
    {
        // Cull even when the camera is disabled or its game object inactive.
        kCullDisabledCamera = 1,
        kUseOcclusionCulling = 2,
        // Cull lights and prepare shadow culling.
        kCullLightsAndShadows = 4,
    };

    // Shader instance ID, 0 for none.
    int32_t replacementShader = 0;
    int32_t replacementTag = 0;
    bool hasTag = false;
    uint8_t flags = 0;
};

// A node of one of the cull's node sets.
struct CullNodeRef
{
    int32_t set;
    int32_t index;
};

struct CullResults
{
    CullResults();

    // Back to what construction gives, every list empty but keeping its storage, so a cull
    // into results used before allocates nothing once the lists are large enough.
    void Reset();
    // Gives each visible-index list a capacity of at least its set's node count and count 0.
    void AllocateVisibleLists(const CullNodeSetView (&sets)[kNodeSetCount]);
    void FreeVisibleLists();

    // Per node set, the indices of its visible nodes.
    dynamic_array<int32_t> visibleLists[kNodeSetCount];
    dynamic_array<VisibleNode> visibleNodes;
    // The visible nodes whose renderers are told before rendering ("OnWillRenderObject").
    dynamic_array<CullNodeRef> willRenderNodes;
    CulledLightSet lights;
    // The indices of the culled lights that cast shadows in this view; each such light
    // names its entry.
    dynamic_array<int32_t> shadowedLights;
    // The culled lights' indices touching each visible node: node i's run starts at
    // offset i; one more offset at the end holds the total.
    dynamic_array<int32_t> perObjectLightIndices;
    dynamic_array<int32_t> perObjectLightOffsets;
    // The run of perObjectLightIndices of one of visibleNodes.
    std::span<const int32_t> GetNodeLights(const VisibleNode& node) const
    {
        const size_t index = static_cast<size_t>(&node - visibleNodes.data());
        const int32_t begin = perObjectLightOffsets[index];
        return {perObjectLightIndices.data() + begin,
                static_cast<size_t>(perObjectLightOffsets[index + 1] - begin)};
    }
    SceneCullingParameters sceneCullParameters;
    dynamic_array<uint8_t> lodMasks;
    dynamic_array<float> lodFades;
    // Shader instance ID (0 for none), shader tag ID of the replacement tag, tag not empty.
    int32_t replacementShader = 0;
    int32_t replacementTag = 0;
    bool hasTag = false;
    // Prepared by a cull that culls lights; refers to sceneCullParameters.
    ShadowCullData shadowCullData;
    bool hasShadowCullData = false;
    const ShadowCullData* GetShadowCullData() const { return hasShadowCullData ? &shadowCullData : nullptr; }
    // Set when culling completed.
    bool isCulled = false;
};
