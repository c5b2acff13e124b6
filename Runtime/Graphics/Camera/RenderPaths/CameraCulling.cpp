/*
 * Finds what one camera sees and fills a CullResults with it: index lists per node set, a flat
 * array of visible nodes, level-of-detail values, lights and shadow cull data. CullCamera and
 * CustomCullCamera only choose flags and a replacement shader, then share CullWithParameters. That
 * function sends the pre-cull message, prepares the scene parameters and shadow data, and calls
 * CullScene, which sends a second message to renderers and then repairs its results. Scripts can
 * run at both points, so the camera is looked up again by ID and nodes marked for removal are
 * dropped.
 */
#include "Runtime/Graphics/Camera/RenderPaths/CameraCulling.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/LODGroupManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/Internal/CameraLightCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/SceneCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowCulling.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"

namespace
{
// A camera axis no longer than this is treated as having no direction, which avoids dividing by a
// length near zero.
constexpr float kMinimumAxisLength = 1e-5f;

// A reference is a set number and an index into that set, so it is only meaningful together with
// the node views it was collected from.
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
        // Tested inside the loop, not beforehand, because a callback sent for one renderer may
        // mark the node of a later one.
        if (node.pendingRemoval != 0)
            continue;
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
    // Offsets are filled only when per-object lights were computed; when they are empty there are
    // no runs to compact.
    const bool lights = !results.perObjectLightOffsets.empty();
    size_t visible = 0;
    size_t kept = 0;
    int32_t lightCount = 0;
    for (int32_t set = 0; set < kNodeSetCount; ++set)
    {
        dynamic_array<int32_t>& list = results.visibleLists[set];
        size_t keptInList = 0;
        for (const int32_t index : list)
        {
            // Counts every entry, dropped or not, in the order CullScene appended them, set by
            // set, so it is also the entry's index in visibleNodes.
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
                // Compacting in place works because writes never overtake reads: kept is at most
                // from, and lightCount is at most begin. With offsets 0, 2, 3, 5 and the middle
                // node dropped, light indices 3 and 4 move to 2 and 3 and the offsets become 0, 2,
                // 4.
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
    // Equal counts mean each entry was copied onto itself, so the arrays and the closing light
    // offset are already right.
    if (kept == visible)
        return;
    results.visibleNodes.resize_uninitialized(kept);
    if (lights)
    {
        // The closing offset ends the last kept run; this is why the offsets hold one entry more
        // than the nodes.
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

bool NeedsPerObjectLightsForPrePass(const SceneCullingParameters& parameters)
{
    // Looks at the nodes of every set, visible or not, because it runs during preparation, before
    // visibility is known. One material without a pre-pass subshader is enough to answer true.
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

void CullSceneLights(const SceneCullingParameters& parameters, CullResults& results)
{
    CullLightsForCamera(parameters, results);
    // The light search below is handed these nodes, and CullScene has so far written only their
    // renderer and fade, so the placement has to be filled in first.
    UpdateVisibleNodeTransforms(results);
    if (!parameters.needsPerObjectLights)
        return;
    const size_t count = results.visibleNodes.size();
    // A reserve only: each node takes one index per light that touches it.
    results.perObjectLightIndices.reserve(count * 3);
    results.perObjectLightOffsets.resize_uninitialized(count + 1);
    for (size_t i = 0; i < count; ++i)
    {
        // The run of node i lies between offsets i and i + 1. Nodes touched by 2, 0 and 1 lights
        // give offsets 0, 2, 2, 3, so a node without lights simply has an empty run.
        results.perObjectLightOffsets[i] = static_cast<int32_t>(results.perObjectLightIndices.size());
        FindLightsForVisibleNode(results, results.visibleNodes[i], results.perObjectLightIndices);
    }
    results.perObjectLightOffsets[count] = static_cast<int32_t>(results.perObjectLightIndices.size());
}

void CullScene(SceneCullingParameters& parameters, CullResults& results)
{
    // The steps depend on their order: visible lists first, then the flat nodes built from them,
    // then lights for those nodes, and only then the script messages. The light runs therefore
    // exist before scripts can destroy a renderer, and the repair has to compact them too.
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
            // Only noted here; the message goes out after the lists and lights are complete, so no
            // script runs while they are being built.
            if (node.wantsWillRender != 0)
                willRender.push_back(CullNodeRef{set, index});
            VisibleNode& visible = results.visibleNodes.emplace_back();
            visible.renderer = node.renderer;
            // A zero mask gives fade 0 without reading lodGroupIndex; any other mask needs an
            // index within lodFades.
            visible.lodFade =
                node.lodMask != 0 ? results.lodFades[static_cast<size_t>(node.lodGroupIndex)] : 0.0f;
        }
    }
    if (parameters.cullLights)
        CullSceneLights(parameters, results);
    if (RendererScene* scene = GetRendererScene())
        scene->MarkVisibleAndNotify(results.visibleLists[kStaticNodes], results.visibleLists[kDynamicNodes]);
    SendWillRenderObject(parameters, willRender);
    // Dropping comes before the transform update, which calls into the renderer of every node
    // still listed. The update is then repeated because the callbacks may have moved objects after
    // the lights were culled.
    DropRemovedVisibleNodes(parameters, results);
    UpdateVisibleNodeTransforms(results);
}
void PrepareSceneCullingParameters(const Camera& camera, const CameraCullingParameters& parameters,
                                   CullResults& results)
{
    SceneCullingParameters& scene = results.sceneCullParameters;
    camera.GetSceneNodeSets(scene.nodeSets);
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
    // Either source turns occlusion on, but the two visibility flags also need the baked data:
    // with a query alone, useOcclusion is true and both flags are false.
    scene.useOcclusion = scene.occlusionData != nullptr || scene.occlusionQuery != nullptr;
    scene.occlusionVisible = scene.useOcclusion && scene.occlusionData != nullptr;
    scene.casterOcclusionVisible = scene.occlusionVisible;
    // The lists are allocated from the node sets, so these have to be gathered first.
    results.AllocateVisibleLists(scene.nodeSets);
    CalculateCameraCullingParameters(camera, scene);
    scene.cullLights = (parameters.flags & CameraCullingParameters::kCullLightsAndShadows) != 0;
    scene.renderingPath = camera.CalculateRenderingPath();
    switch (scene.renderingPath)
    {
    case Camera::kRenderPathForward:
        scene.lightsForLightmappedObjects = true;
        scene.needsPerObjectLights = true;
        break;
    case Camera::kRenderPathPrePass:
        scene.lightsForLightmappedObjects = false;
        // In this path per-object lights are worked out only if some material needs them, which
        // spares the light search for each visible node otherwise. The scan reads the node sets
        // gathered above.
        scene.needsPerObjectLights = NeedsPerObjectLightsForPrePass(scene);
        break;
    default:
        scene.lightsForLightmappedObjects = false;
        scene.needsPerObjectLights = true;
        break;
    }
    const LODGroupManager* lods = GetLODGroupManager();
    // Without a manager the count is zero and both arrays are sized to nothing.
    const size_t entries = lods != nullptr ? static_cast<size_t>(lods->GetEntryCount()) : 0;
    results.lodMasks.resize_initialized(entries, 0);
    results.lodFades.resize_initialized(entries, 0.0f);
    if (lods != nullptr)
    {
        // Uses the position, field of view and orthographic values that
        // CalculateCameraCullingParameters stored above, so that call cannot move below this one.
        const CameraLODParameters camera{scene.lodPosition, scene.fieldOfView, scene.orthographic,
                                         scene.orthographicSize};
        lods->ComputeLODMasks(camera, results.lodMasks, results.lodFades);
    }
    // Assigned last, once the masks have their final size and contents.
    scene.lodMasks = results.lodMasks;
}

void CullWithParameters(Camera& camera, const CameraCullingParameters& parameters, CullResults& results)
{
    // The flag is raised only after "OnPreCull", so this stops a second cull of the same camera
    // begun while the first is at work, for instance from "OnWillRenderObject". The early returns
    // do not set isCulled.
    if (camera.IsCulling())
    {
        ErrorStringObject("Recursive culling with the same camera is not possible.", camera.GetInstanceID());
        return;
    }
    if (!camera.IsValidToRender())
        return;
    // Read before the message goes out, because a destroyed camera could no longer be asked for
    // its ID.
    const int32_t id = camera.GetInstanceID();
    MessageData none;
    camera.SendMessageAny(kOnPreCull, none);
    // A script may stop the cull in "OnPreCull", even by destroying the camera.
    if (FindObjectInInstanceIDMap(id) != &camera)
        return;
    // Tested after "OnPreCull", so a script that disables the camera there ends the cull, unless
    // the caller asked for disabled cameras as well.
    if ((!camera.IsGameObjectActive() || !camera.GetEnabled()) &&
        (parameters.flags & CameraCullingParameters::kCullDisabledCamera) == 0)
        return;
    camera.SetCulling(true);
    // A culling mask of zero selects no layer, so the terrains are not culled for it.
    if (ITerrainManager* terrain = GetITerrainManager(); terrain != nullptr && camera.GetCullingMask() != 0)
        terrain->CullAllTerrains(camera.GetCullingMask());
    RendererScene* scene = GetRendererScene();
    // Waiting bounds changes are applied before the node sets are gathered and tested.
    if (scene != nullptr)
        scene->RefreshDirtyBounds();
    PrepareSceneCullingParameters(camera, parameters, results);
    // A shader given by the caller wins over the camera's own. The camera's counts only while its
    // ID still resolves to an object; otherwise the replacement fields are left as they were.
    if (parameters.replacementShader != 0)
    {
        results.replacementShader = parameters.replacementShader;
        results.replacementTag = parameters.replacementTag;
        results.hasTag = parameters.hasTag;
    }
    else if (const int32_t shader = camera.GetReplacementShader();
             shader != 0 && InstanceIDToObject(shader) != nullptr)
    {
        results.replacementShader = shader;
        results.replacementTag = ShaderKit::GetShaderTagID(camera.GetReplacementTag());
        results.hasTag = !camera.GetReplacementTag().empty();
    }
    if (results.sceneCullParameters.cullLights)
    {
        // Starts from an empty value so nothing from an earlier cull remains. The replacement
        // fields must be settled by now, because the shadow preparation receives them.
        results.shadowCullData = ShadowCullData();
        const ShadowReplacement replacement{results.replacementShader, results.replacementTag,
                                            results.hasTag};
        PrepareShadowCullData(camera, camera.GetPosition(), replacement, results.sceneCullParameters,
                              results.shadowCullData);
        results.hasShadowCullData = true;
    }
    CullScene(results.sceneCullParameters, results);
    results.isCulled = true;
    // "OnWillRenderObject" may have destroyed the camera.
    if (FindObjectInInstanceIDMap(id) == &camera)
        camera.SetCulling(false);
}
} // namespace

void CullCamera(Camera& camera, CullResults& results)
{
    CameraCullingParameters parameters;
    parameters.flags = CameraCullingParameters::kCullLightsAndShadows;
    if (camera.GetOcclusionCulling())
        parameters.flags |= CameraCullingParameters::kUseOcclusionCulling;
    CullWithParameters(camera, parameters, results);
}

// Differs from CullCamera in accepting a disabled camera and in taking its replacement from the
// arguments. An empty tag still gets an ID, but hasTag false marks it as not given.
void CustomCullCamera(Camera& camera, int32_t replacementShader, const core::string& tag,
                      CullResults& results)
{
    CameraCullingParameters parameters;
    parameters.replacementShader = replacementShader;
    parameters.replacementTag = ShaderKit::GetShaderTagID(tag);
    parameters.hasTag = !tag.empty();
    parameters.flags =
        CameraCullingParameters::kCullDisabledCamera | CameraCullingParameters::kCullLightsAndShadows;
    if (camera.GetOcclusionCulling())
        parameters.flags |= CameraCullingParameters::kUseOcclusionCulling;
    CullWithParameters(camera, parameters, results);
}

void CalculateCameraCullingParameters(const Camera& camera, SceneCullingParameters& parameters)
{
    Plane planes[kPlaneCount];
    float baseFarDistance = 0.0f;
    const float farClip = camera.GetFar();
    camera.CalculateFrustumPlanes(planes, camera.GetWorldToClipMatrix(), farClip, baseFarDistance, false);
    // This call sets the layer mode to none, so the layer settings below have to follow it or they
    // would be lost.
    CalculateCameraCustomCullingParameters(camera, parameters, planes, kPlaneCount);
    parameters.layerCullPlaneNormal = planes[kPlaneFar].normal;
    const float* distances = camera.GetLayerCullDistances();
    if (camera.GetLayerCullSpherical())
    {
        // Spherical distances are copied unchanged, zeros included; the far clip is not put in
        // their place here.
        std::copy(distances, distances + Camera::kLayerCount, parameters.layerCullDistances);
        parameters.layerCullMode = kLayerCullSpherical;
        return;
    }
    for (int32_t layer = 0; layer < Camera::kLayerCount; ++layer)
    {
        // A planar distance of zero stands for the far clip. With a base of 5 and a far clip of
        // 1000, a layer set to 0 gets 1005 and one set to 50 gets 55.
        const float distance = distances[layer] == 0.0f ? farClip : distances[layer];
        parameters.layerCullDistances[layer] = baseFarDistance + distance;
    }
    parameters.layerCullMode = kLayerCullPlanar;
}

void CalculateCameraCustomCullingParameters(const Camera& camera, SceneCullingParameters& parameters,
                                            const Plane* planes, int32_t planeCount)
{
    const Vector3f position = camera.GetPosition();
    parameters.lodPosition = position;
    parameters.fieldOfView = camera.GetFieldOfView();
    parameters.orthographicSize = camera.GetOrthographicSize();
    // The conversion drops the fraction: a height of 720.5 is stored as 720.
    parameters.viewportHeight = static_cast<int32_t>(camera.GetScreenViewportRect(false).height);
    // Keeps the copy within cullingPlanes: planes past the maximum are left out, and a negative
    // count copies none.
    planeCount = std::clamp(planeCount, 0, SceneCullingParameters::kMaxPlanes);
    std::copy(planes, planes + planeCount, parameters.cullingPlanes);
    parameters.planeCount = planeCount;
    parameters.layerCullMode = kLayerCullNone;
    parameters.orthographic = camera.GetOrthographic();
    parameters.cullingMask = camera.GetCullingMask();
    parameters.worldToClip = camera.GetWorldToClipMatrix();
    parameters.position = position;
    const Vector3f axis = camera.GetCameraToWorldMatrix().GetAxisZ();
    const float length = Magnitude(axis);
    // The camera looks along its negative z axis, and the division removes any scale: an axis of
    // (0, 0, -2) gives (0, 0, 1). Too short an axis gives a zero vector, which users of
    // viewDirection must expect.
    parameters.viewDirection = length > kMinimumAxisLength ? -axis / length : Vector3f::zero;
    parameters.nearClip = camera.GetNear();
    parameters.farClip = camera.GetFar();
}
