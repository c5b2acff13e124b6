// The camera's cull: the parameters of its frustum, layers and LOD selection, the node tests,
// the visible nodes with fresh transform data, the lights per visible object, and the
// script messages sent meanwhile ("OnPreCull" before, "OnWillRenderObject" per visible
// renderer that wants it, with the scene locked).

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/CullResults.h"
#include "Runtime/Graphics/Camera/Internal/CameraLightCulling.h"
#include "Runtime/Graphics/Camera/LODGroupManager.h"
#include "Runtime/Graphics/Camera/SceneCulling.h"
#include "Runtime/Graphics/Camera/ShadowCulling.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"

namespace
{
// A camera axis shorter than this counts as degenerate and becomes the zero vector instead of
// being divided by its length.
constexpr float kMinimumAxisLength = 1e-5f;

// A reference is a set number plus an index into that set's view, so it names the right node only
// while the node keeps its place in the set.
const SceneNode& NodeOf(const SceneCullingParameters& parameters, const CullNodeRef& ref)
{
    return parameters.nodeSets[ref.set].nodes[ref.index];
}

// The scene is locked meanwhile: a renderer destroyed by a script stays in its node, marked
// for removal, and is told nothing more.
void SendWillRenderObject(const SceneCullingParameters& parameters, std::span<const CullNodeRef> renderers)
{
    RendererScene* scene = GetRendererScene();
    if (scene != nullptr)
        scene->LockNodes(true);
    MessageData none;
    for (const CullNodeRef& ref : renderers)
    {
        const SceneNode& node = NodeOf(parameters, ref);
        if (node.pendingRemoval != 0)
            continue;
        // A renderer without a component behind it yields null here and has no script to tell.
        if (Component* component = node.renderer->GetRendererComponent())
            component->SendMessageAny(kOnWillRenderObject, none);
    }
    if (scene != nullptr)
        scene->LockNodes(false);
}

// Renderers that scripts destroyed during the cull (their nodes wait for removal) leave the
// visible lists, the visible nodes and the per-object light runs, which stay parallel.
void DropRemovedVisibleNodes(const SceneCullingParameters& parameters, CullResults& results)
{
    // Built offsets hold one entry more than there are visible nodes, so even an empty scene has
    // one; an empty array means that no light runs were made.
    const bool lights = !results.perObjectLightOffsets.empty();
    // Compaction in place: "visible" is the read position in the flat visibleNodes and "kept" the
    // write position. CullScene appended the nodes set by set in list order, so walking the lists
    // the same way gives each index its flat position. "kept" never passes the read position, so
    // nothing is overwritten before it is read.
    size_t visible = 0;
    size_t kept = 0;
    int32_t lightCount = 0;
    for (int32_t set = 0; set < kNodeSetCount; ++set)
    {
        dynamic_array<int32_t>& list = results.visibleLists[set];
        size_t keptInList = 0;
        for (const int32_t index : list)
        {
            // Counted before the removal test, so that a dropped node still uses up its flat
            // position and the later ones stay matched.
            const size_t from = visible++;
            // The one-frame lists are never pending removal, and a script callback may have
            // moved their storage since the cull took its views of them.
            const bool intermediate = set == kFrameIntermediateNodes || set == kCameraIntermediateNodes;
            if (!intermediate && parameters.nodeSets[set].nodes[index].pendingRemoval != 0)
                continue;
            list[keptInList++] = index;
            results.visibleNodes[kept] = results.visibleNodes[from];
            if (lights)
            {
                // Both ends are read before the write below, which may hit the same slot. With
                // offsets {0, 2, 3, 5} and the middle node dropped, node 0 keeps indices 0 and 1,
                // the last node's indices 3 and 4 move to 2 and 3, and the offsets end as {0, 2,
                // 4}.
                const int32_t begin = results.perObjectLightOffsets[from];
                const int32_t end = results.perObjectLightOffsets[from + 1];
                results.perObjectLightOffsets[kept] = lightCount;
                for (int32_t i = begin; i < end; ++i)
                    results.perObjectLightIndices[static_cast<size_t>(lightCount++)] =
                        results.perObjectLightIndices[static_cast<size_t>(i)];
            }
            ++kept;
        }
        list.resize_uninitialized(keptInList);
    }
    // With nothing dropped each entry was copied onto itself, and the closing offset is still
    // right.
    if (kept == visible)
        return;
    results.visibleNodes.resize_uninitialized(kept);
    if (lights)
    {
        results.perObjectLightOffsets[kept] = lightCount;
        results.perObjectLightOffsets.resize_uninitialized(kept + 1);
        results.perObjectLightIndices.resize_uninitialized(static_cast<size_t>(lightCount));
    }
}

// Scripts may have moved objects: each visible node takes its renderer's current placement.
void UpdateVisibleNodeTransforms(CullResults& results)
{
    for (VisibleNode& node : results.visibleNodes)
    {
        node.renderer->GetWorldAABB();
        node.SetTransformInfo(node.renderer->GetTransformInfo());
    }
}

// Runs while the parameters are prepared, before the node tests, so it looks at the nodes of all
// sets and not just the visible ones. One material without a pre-pass subshader is enough to turn
// the per-object lights on, even if its object is out of view.
bool NeedsPerObjectLightsForPrePass(const SceneCullingParameters& parameters)
{
    for (const CullNodeSetView& set : parameters.nodeSets)
        for (int32_t i = 0; i < set.count; ++i)
        {
            const BaseRenderer* renderer = set.nodes[i].renderer;
            if (renderer == nullptr)
                continue;
            for (int32_t slot = 0; slot < renderer->GetMaterialCount(); ++slot)
                if (MaterialLacksPrePassSubShader(renderer->GetMaterial(slot)))
                    return true;
        }
    return false;
}

// Leaves the light runs in compressed form: the lights of visible node i are perObjectLightIndices
// from offsets[i] up to, but not including, offsets[i + 1].
void CullSceneLights(const SceneCullingParameters& parameters, CullResults& results)
{
    CullLightsForCamera(parameters, results);
    // CullScene has filled in only the renderer and the LOD fade so far; the placement has to be
    // there before the nodes are matched with lights below.
    UpdateVisibleNodeTransforms(results);
    if (!parameters.needsPerObjectLights)
        return;
    const size_t count = results.visibleNodes.size();
    // A reserve only: each node takes one index per light that touches it.
    results.perObjectLightIndices.reserve(count * 3);
    // The extra entry closes the last run. Nodes touched by 2, 0 and 1 lights give the offsets 0,
    // 2, 2, 3 when the index array starts empty.
    results.perObjectLightOffsets.resize_uninitialized(count + 1);
    for (size_t i = 0; i < count; ++i)
    {
        results.perObjectLightOffsets[i] = static_cast<int32_t>(results.perObjectLightIndices.size());
        FindLightsForVisibleNode(results, results.visibleNodes[i], results.perObjectLightIndices);
    }
    results.perObjectLightOffsets[count] = static_cast<int32_t>(results.perObjectLightIndices.size());
}

// The order matters: the node tests fill the index lists, the flat visible nodes are built from
// them, the lights are found per flat node, and only then do scripts run. What scripts destroy or
// move is then taken out or refreshed, so the results match the scene after the callbacks.
void CullScene(SceneCullingParameters& parameters, CullResults& results)
{
    if (parameters.useOcclusion)
        CullSceneWithOcclusion(parameters, results.visibleLists);
    else
        CullSceneByPlanes(parameters, results.visibleLists);
    dynamic_array<CullNodeRef>& willRender = results.willRenderNodes;
    willRender.resize_uninitialized(0);
    for (int32_t set = 0; set < kNodeSetCount; ++set)
    {
        const CullNodeSetView& view = parameters.nodeSets[set];
        for (const int32_t index : results.visibleLists[set])
        {
            const SceneNode& node = view.nodes[index];
            // Only collected here. The messages go out once the lists and light runs are complete,
            // so no script runs while they are being built.
            if (node.wantsWillRender != 0)
                willRender.push_back(CullNodeRef{set, index});
            VisibleNode& visible = results.visibleNodes.emplace_back();
            visible.renderer = node.renderer;
            // A mask of 0 means that the node takes no part in LOD selection, so its group index
            // is not used and the fade is 0.
            visible.lodFade =
                node.lodMask != 0 ? results.lodFades[static_cast<size_t>(node.lodGroupIndex)] : 0.0f;
        }
    }
    if (parameters.cullLights)
        CullSceneLights(parameters, results);
    if (RendererScene* scene = GetRendererScene())
        scene->MarkVisibleAndNotify(results.visibleLists[kStaticNodes], results.visibleLists[kDynamicNodes]);
    SendWillRenderObject(parameters, willRender);
    // Must come before the refresh below, which calls into the renderer of each node that is left.
    DropRemovedVisibleNodes(parameters, results);
    // The second refresh: the one in CullSceneLights ran before the messages, and is skipped
    // altogether when lights are not culled.
    UpdateVisibleNodeTransforms(results);
}
} // namespace

// The ordinary cull. It does not set kCullDisabledCamera, so a camera that is disabled or on an
// inactive object is turned away after "OnPreCull".
void Camera::Cull(CullResults& results)
{
    CameraCullingParameters parameters;
    parameters.flags = CameraCullingParameters::kCullLightsAndShadows;
    if (m_OcclusionCulling)
        parameters.flags |= CameraCullingParameters::kUseOcclusionCulling;
    CullWithParameters(parameters, results);
}

// The cull for renders on demand, which also works for a disabled camera. A replacementShader of 0
// means that the caller has none; the camera's own replacement, if set, then applies.
void Camera::CustomCull(int32_t replacementShader, const core::string& tag, CullResults& results)
{
    CameraCullingParameters parameters;
    parameters.replacementShader = replacementShader;
    parameters.replacementTag = ShaderKit::GetShaderTagID(tag);
    parameters.hasTag = !tag.empty();
    parameters.flags =
        CameraCullingParameters::kCullDisabledCamera | CameraCullingParameters::kCullLightsAndShadows;
    if (m_OcclusionCulling)
        parameters.flags |= CameraCullingParameters::kUseOcclusionCulling;
    CullWithParameters(parameters, results);
}

// On each early return the results are left as the caller passed them, with isCulled not set here.
// From the point where m_IsCulling is set there is no further return, so the flag is cleared on
// the one way out.
void Camera::CullWithParameters(const CameraCullingParameters& parameters, CullResults& results)
{
    // Reached when a script called during this camera's cull, for instance from
    // "OnWillRenderObject", culls the same camera again. Another camera has its own flag and may
    // cull in between.
    if (m_IsCulling)
    {
        ErrorStringObject("Recursive culling with the same camera is not possible.", GetInstanceID());
        return;
    }
    if (!IsValidToRender())
        return;
    // Kept in a local because the object may be gone after the messages; the lookups then compare
    // only the pointer and touch no member.
    const int32_t id = GetInstanceID();
    MessageData none;
    SendMessageAny(kOnPreCull, none);
    // A script may stop the cull in "OnPreCull", even by destroying the camera.
    if (FindObjectInInstanceIDMap(id) != this)
        return;
    // Tested after the message, so that a script that disables the camera in "OnPreCull" still
    // stops this cull.
    if ((!IsGameObjectActive() || !GetEnabled()) &&
        (parameters.flags & CameraCullingParameters::kCullDisabledCamera) == 0)
        return;
    m_IsCulling = true;
    // An empty culling mask shows no layer, so the terrains need no cull.
    if (ITerrainManager* terrain = GetITerrainManager(); terrain != nullptr && m_CullingMask.bits != 0)
        terrain->CullAllTerrains(m_CullingMask.bits);
    RendererScene* scene = GetRendererScene();
    // The bounds are brought up to date before the parameters below take views of them.
    if (scene != nullptr)
        scene->RefreshDirtyBounds();
    PrepareSceneCullingParameters(parameters, results);
    // The caller's replacement shader wins over the camera's own, and the camera's own counts only
    // while its object still exists.
    if (parameters.replacementShader != 0)
    {
        results.replacementShader = parameters.replacementShader;
        results.replacementTag = parameters.replacementTag;
        results.hasTag = parameters.hasTag;
    }
    else if (m_ReplacementShader != 0 && InstanceIDToObject(m_ReplacementShader) != nullptr)
    {
        results.replacementShader = m_ReplacementShader;
        results.replacementTag = ShaderKit::GetShaderTagID(m_ReplacementTag);
        results.hasTag = !m_ReplacementTag.empty();
    }
    // Comes after the replacement is settled and the parameters are filled, because the shadow
    // data is prepared from both. It starts from a fresh value, so nothing of an earlier cull in
    // the same results remains.
    if (results.sceneCullParameters.cullLights)
    {
        results.shadowCullData = ShadowCullData();
        const ShadowReplacement replacement{results.replacementShader, results.replacementTag,
                                            results.hasTag};
        PrepareShadowCullData(*this, GetPosition(), replacement, results.sceneCullParameters,
                              results.shadowCullData);
        results.hasShadowCullData = true;
    }
    CullScene(results.sceneCullParameters, results);
    results.isCulled = true;
    // "OnWillRenderObject" may have destroyed the camera.
    if (FindObjectInInstanceIDMap(id) == this)
        m_IsCulling = false;
}

// The views point into storage owned by the scene, the camera and the terrain manager; no node is
// copied here. They go stale when an owner moves its storage. Sets without an owner stay at their
// default value.
void Camera::GetSceneNodeSets(CullNodeSetView (&sets)[kNodeSetCount]) const
{
    for (CullNodeSetView& set : sets)
        set = CullNodeSetView{};
    if (const RendererScene* rendererScene = GetRendererScene())
    {
        sets[kStaticNodes] = {rendererScene->StaticBounds(), rendererScene->StaticNodes(),
                              rendererScene->StaticNodeCount()};
        sets[kDynamicNodes] = {rendererScene->DynamicBounds(), rendererScene->DynamicNodes(),
                               rendererScene->DynamicNodeCount()};
        const IntermediateRenderers& frame = rendererScene->GetFrameIntermediates();
        sets[kFrameIntermediateNodes] = {frame.GetBoundingBoxes(), frame.GetSceneNodes(),
                                         static_cast<int32_t>(frame.Size())};
    }
    // The camera's own nodes do not depend on the scene, so they are offered even when there is
    // none.
    const IntermediateRenderers& own = m_IntermediateRenderers;
    sets[kCameraIntermediateNodes] = {own.GetBoundingBoxes(), own.GetSceneNodes(),
                                      static_cast<int32_t>(own.Size())};
    if (ITerrainManager* terrain = GetITerrainManager())
    {
        CullNodeSetView& terrainNodes = sets[kTerrainNodes];
        terrain->CollectTerrainNodes(terrainNodes.nodes, terrainNodes.bounds, terrainNodes.count);
    }
}

// Each step feeds later ones: the node sets size the visible lists and are searched for materials,
// and the culling parameters supply the position and field of view for the LOD selection.
void Camera::PrepareSceneCullingParameters(const CameraCullingParameters& parameters,
                                           CullResults& results) const
{
    SceneCullingParameters& scene = results.sceneCullParameters;
    GetSceneNodeSets(scene.nodeSets);
    const RendererScene* rendererScene = GetRendererScene();
    if ((parameters.flags & CameraCullingParameters::kUseOcclusionCulling) != 0 && rendererScene != nullptr)
    {
        scene.occlusionData = rendererScene->GetOcclusionData();
        scene.occlusionQuery = rendererScene->GetOcclusionQuery();
    }
    else
    {
        scene.occlusionData = nullptr;
        scene.occlusionQuery = nullptr;
    }
    // Either the data or the query is enough to take the occlusion path, but the two visibility
    // flags need the data. With a query alone, useOcclusion is true and both flags are false.
    scene.useOcclusion = scene.occlusionData != nullptr || scene.occlusionQuery != nullptr;
    scene.occlusionVisible = scene.useOcclusion && scene.occlusionData != nullptr;
    scene.casterOcclusionVisible = scene.occlusionVisible;
    results.AllocateVisibleLists(scene.nodeSets);
    CalculateCullingParameters(scene);
    scene.cullLights = (parameters.flags & CameraCullingParameters::kCullLightsAndShadows) != 0;
    scene.renderingPath = CalculateRenderingPath();
    // Forward is the one path that also gathers lights for lightmapped objects. Pre-pass needs
    // per-object lights only for objects it cannot draw itself, hence the search through the
    // materials.
    switch (scene.renderingPath)
    {
    case kRenderPathForward:
        scene.lightsForLightmappedObjects = true;
        scene.needsPerObjectLights = true;
        break;
    case kRenderPathPrePass:
        scene.lightsForLightmappedObjects = false;
        scene.needsPerObjectLights = NeedsPerObjectLightsForPrePass(scene);
        break;
    default:
        scene.lightsForLightmappedObjects = false;
        scene.needsPerObjectLights = true;
        break;
    }
    const LODGroupManager* lods = GetLODGroupManager();
    const size_t entries = lods != nullptr ? static_cast<size_t>(lods->GetEntryCount()) : 0;
    // Sized even without a LOD manager: the count is then 0, which empties whatever an earlier
    // cull left in the results.
    results.lodMasks.resize_initialized(entries, 0);
    results.lodFades.resize_initialized(entries, 0.0f);
    if (lods != nullptr)
    {
        const CameraLODParameters camera{scene.lodPosition, scene.fieldOfView, scene.orthographic,
                                         scene.orthographicSize};
        lods->ComputeLODMasks(camera, results.lodMasks, results.lodFades);
    }
    // Taken last, when the array has its final size and contents.
    scene.lodMasks = results.lodMasks;
}

// Adds the distances per layer to the custom parameters. The custom call sets the layer mode to
// kLayerCullNone, so it has to come before the mode is chosen here.
void Camera::CalculateCullingParameters(SceneCullingParameters& parameters) const
{
    Plane planes[kPlaneCount];
    float baseFarDistance = 0.0f;
    CalculateFrustumPlanes(planes, GetWorldToClipMatrix(), m_FarClip, baseFarDistance, false);
    CalculateCustomCullingParameters(parameters, planes, kPlaneCount);
    parameters.layerCullPlaneNormal = planes[kPlaneFar].normal;
    // Spherical distances are handed on as they are, zeros included, with no plane offset.
    if (m_LayerCullSpherical)
    {
        std::copy(m_LayerCullDistances, m_LayerCullDistances + kLayerCount, parameters.layerCullDistances);
        parameters.layerCullMode = kLayerCullSpherical;
        return;
    }
    for (int32_t layer = 0; layer < kLayerCount; ++layer)
    {
        // A distance of 0 means the camera's far clip. The sum is a plane distance for
        // layerCullPlaneNormal: with baseFarDistance 10 and a far clip of 1000, a layer set to 200
        // gets 210 and a layer set to 0 gets 1010.
        const float distance = m_LayerCullDistances[layer] == 0.0f ? m_FarClip : m_LayerCullDistances[layer];
        parameters.layerCullDistances[layer] = baseFarDistance + distance;
    }
    parameters.layerCullMode = kLayerCullPlanar;
}

void Camera::CalculateCustomCullingParameters(SceneCullingParameters& parameters, const Plane* planes,
                                              int32_t planeCount) const
{
    const Vector3f position = GetPosition();
    parameters.lodPosition = position;
    parameters.fieldOfView = m_FieldOfView;
    parameters.orthographicSize = m_OrthographicSize;
    parameters.viewportHeight = static_cast<int32_t>(GetScreenViewportRect(false).height);
    // The target array is fixed in size: planes beyond kMaxPlanes are left out, and a negative
    // count becomes 0.
    planeCount = std::clamp(planeCount, 0, SceneCullingParameters::kMaxPlanes);
    std::copy(planes, planes + planeCount, parameters.cullingPlanes);
    parameters.planeCount = planeCount;
    parameters.layerCullMode = kLayerCullNone;
    parameters.orthographic = m_Orthographic;
    parameters.cullingMask = m_CullingMask.bits;
    parameters.worldToClip = GetWorldToClipMatrix();
    parameters.position = position;
    const Vector3f axis = GetCameraToWorldMatrix().GetAxisZ();
    const float length = Magnitude(axis);
    // The camera looks along its negative Z axis. The axis is divided by its length because the
    // matrix may carry scale.
    parameters.viewDirection = length > kMinimumAxisLength ? -axis / length : Vector3f::zero;
    parameters.nearClip = m_NearClip;
    parameters.farClip = m_FarClip;
}

// The four side planes come from the matrix in either case; the branches differ in the near and
// far planes. baseFarDistance is the far plane's distance with farDistance taken out, so a caller
// can add another distance to get a parallel plane.
void Camera::CalculateFrustumPlanes(Plane planes[6], const Matrix4x4f& worldToClip, float farDistance,
                                    float& baseFarDistance, bool force) const
{
    ExtractProjectionPlanes(worldToClip, planes);
    // With a view matrix set from outside, the near and far planes stay as the matrix gives them,
    // unless the caller forces the camera's own.
    if (!m_ImplicitWorldToCamera && !force)
    {
        baseFarDistance = planes[kPlaneFar].distance - farDistance;
        return;
    }
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    Vector3f axis = cameraToWorld.GetAxisZ();
    const float length = Magnitude(axis);
    axis = length > kMinimumAxisLength ? axis / length : Vector3f::zero;
    const Vector3f position = cameraToWorld.GetPosition();
    // Both planes are built from the view axis and the clip distances. With the axis (0, 0, 1),
    // the camera at z = 5, near 0.3 and far 100, the near plane is (0, 0, -1) with 4.7 and the far
    // plane (0, 0, 1) with 95: they pass through z = 4.7 and z = -95, with the inside positive.
    planes[kPlaneNear] = Plane(-axis, Dot(axis, position) - m_NearClip);
    planes[kPlaneFar] = Plane(axis, -Dot(axis, position) + farDistance);
    baseFarDistance = -Dot(axis, position);
}
