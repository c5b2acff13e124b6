/*
 * Takes the listed cameras through culling and drawing, one after another. A walk makes each
 * camera current, culls it into the walk's shared results and passes those to the render, which
 * sets up the device, runs the render loop between script messages and finishes with effects,
 * filters and the GUI layer. Scripts run at many of these points and may disable or destroy the
 * camera, so its instance ID is taken beforehand and checked afterwards. The loop itself draws
 * opaque objects, skybox and transparent objects in that order.
 */
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/FlareManager.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraDepthTextures.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraFrame.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraOnDemand.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRenderSetup.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/ForwardRenderLoop.h"
#include "Runtime/Graphics/Camera/RenderPaths/PrePassRenderLoop.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderLoop.h"
#include "Runtime/Graphics/Camera/RenderPaths/VertexLitRenderLoop.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

namespace
{
// A script message may destroy the camera that sends it.
bool IsAlive(const Camera& camera, int32_t instanceID)
{
    // Compares addresses only and reads nothing from the camera, so it also works on a reference
    // whose object is gone. The ID must have been fetched before the script ran.
    return FindObjectInInstanceIDMap(instanceID) == &camera;
}

// The walks' step. The walk made the camera current.
void CullAndRenderCamera(Camera& camera, bool screen)
{
    // The stereo render culls each eye itself, so the walk's results are not needed here.
    if (screen && camera.GetEnabled() && camera.IsStereoEnabled())
    {
        RenderCameraStereo(camera, kRenderFlagSetRenderTarget);
        return;
    }
    const FrameWalkScope walk;
    CullResults& results = walk.GetCullResults();
    // The results are shared by the cameras of the walk, so the previous camera's lists and its
    // culled flag must go first.
    results.Reset();
    if (!camera.GetEnabled())
        return;
    const int32_t id = camera.GetInstanceID();
    CullCamera(camera, results);
    // A script may disable, or destroy, the camera while it is culled.
    if (ResolveCamera(id) == &camera && camera.GetEnabled())
        RenderCamera(camera, results, kRenderFlagSetRenderTarget);
}

// Each listed camera that still resolves becomes the current camera and is culled and
// rendered; the screen walk rebuilds the occlusion data first where it was asked for.
// Indexed: the lists do not change while the walk runs.
void WalkCameras(RenderManager& manager, const RenderManager::CameraList& list, bool screen)
{
    manager.BeginCameraWalk();
    for (size_t i = 0; i < list.size(); ++i)
    {
        // An entry that no longer resolves still takes its turn: the current camera becomes 0 and
        // the deferred removals are flushed.
        Camera* camera = ResolveCamera(list[i]);
        if (RendererScene* scene = GetRendererScene(); screen && scene != nullptr)
            scene->RebuildOcclusionIfRequested();
        manager.SetCurrentCamera(camera != nullptr ? camera->GetInstanceID() : 0);
        if (camera != nullptr)
            CullAndRenderCamera(*camera, screen);
        // Removals queued during this camera wait no longer than the next camera.
        if (RendererScene* scene = GetRendererScene())
            scene->FlushDeferredRemovals();
    }
    manager.EndCameraWalk();
}

// Flares and "OnRenderObject" of a render without a replacement shader; false when a script
// destroyed the camera.
bool RenderCameraEffects(Camera& camera, RenderManager& manager)
{
    const int32_t id = camera.GetInstanceID();
    const auto* flareLayer =
        static_cast<const Behaviour*>(camera.GetGameObject().QueryComponentDerivedFrom(ClassID::FlareLayer));
    if (FlareManager* flares = GetFlareManager();
        flares != nullptr && flareLayer != nullptr && flareLayer->GetEnabled())
        flares->RenderFlares(camera);
    // Scripts run here, so the camera must not be touched afterwards until the ID check has
    // passed.
    manager.InvokeOnRenderObjectCallbacks();
    return IsAlive(camera, id);
}
} // namespace

void RenderOffscreenCameras()
{
    RenderManager* manager = GetRenderManager();
    if (manager == nullptr || manager->GetOffscreenCameras().empty())
        return;
    // Each camera's set-up overwrites the manager's viewport, so the value from before the walk is
    // put back for whatever draws next.
    const RectInt savedViewport = manager->GetCurrentViewport();
    WalkCameras(*manager, manager->GetOffscreenCameras(), false);
    manager->SetCurrentViewport(savedViewport);
}

void RenderScreenCameras()
{
    RenderManager* manager = GetRenderManager();
    if (manager != nullptr && !manager->GetScreenCameras().empty())
        WalkCameras(*manager, manager->GetScreenCameras(), true);
}

void RenderCamera(Camera& camera, CullResults& results, int32_t renderFlags)
{
    if (!camera.IsValidToRender() || !results.isCulled)
        return;
    const int32_t id = camera.GetInstanceID();
    // Reached when a script called during this camera's render asks for the same camera again. The
    // nested render would overwrite the target and loop state still in use.
    if (camera.IsRendering())
    {
        WarningStringObject(
            "Attempting to render from a camera that is currently rendering. Create a copy of the "
            "camera (Camear.CopyFrom) if you wish to do this.",
            id);
        return;
    }
    // Stays set until the after-everything filters have run. The returns in between are taken only
    // when the camera no longer exists, so a living camera does not keep the mark.
    camera.SetRendering(true);
    camera.UpdateVelocity();
    RenderManager& manager = *GetRenderManager();
    manager.SetCurrentCamera(id);
    // Comes before the set-up, which then puts the camera's own target and matrices on the device
    // for the scene.
    RenderCameraDepthTextures(camera, results);
    // The prepare flag is added for the set-up alone: flags of 2 arrive there as 6, while the
    // calls below still see 2.
    SetupCameraRender(camera, renderFlags | kRenderFlagPrepareImageFilters);
    DoRenderCamera(camera, results, nullptr, renderFlags);
    if (!IsAlive(camera, id))
        return;
    // Scripts may disable the camera meanwhile: asked again before the GUI layer.
    const auto drawsExtras = [&] { return (renderFlags & kRenderFlagOnDemand) != 0 || camera.GetEnabled(); };
    if (drawsExtras() && results.replacementShader == 0 && !RenderCameraEffects(camera, manager))
        return;
    RenderLoop& loop = GetCameraRenderLoop(camera);
    // False selects the filters that run after everything; the render loop passes true for those
    // after the opaque objects.
    loop.RenderImageFilters(ResolveRenderTexture(camera.GetTargetTexture()), false);
    // The filters may have redirected the scene into their own texture. From here on the camera's
    // current target is its real one again, which the GUI layer needs.
    camera.SetCurrentTargetTexture(camera.GetTargetTexture());
    camera.SetRendering(false);
    if ((renderFlags & kRenderFlagKeepIntermediates) == 0)
        camera.GetIntermediateRenderers().Truncate(0);
    if ((renderFlags & kRenderFlagReplacementShader) == 0 && drawsExtras())
    {
        camera.RenderGUILayer();
        if (!IsAlive(camera, id))
            return;
    }
    loop.CleanupAfterRenderLoop();
    ReleaseCameraDepthTextures(GetCameraFrameData(camera));
}

void DoRenderCamera(Camera& camera, CullResults& results, CameraRenderRoutine routine, int32_t renderFlags)
{
    if (!camera.IsValidToRender())
        return;
    const int32_t id = camera.GetInstanceID();
    const bool scriptMessages = (renderFlags & kRenderFlagReplacementShader) == 0;
    MessageData none;
    if (scriptMessages)
    {
        camera.SendMessageAny(kOnPreRender, none);
        if (!IsAlive(camera, id))
            return;
    }
    RenderLoop& loop = GetCameraRenderLoop(camera);
    // A routine replaces the whole render loop, but the messages around it are still sent.
    if (routine != nullptr)
        routine(camera, loop, results);
    else
        DoRenderLoop(loop, results.sceneCullParameters.renderingPath, results, false);
    if (scriptMessages)
    {
        camera.SendMessageAny(kOnPostRender, none);
        if (!IsAlive(camera, id))
            return;
    }
    if (GfxDevice* device = GetGfxDevice())
        device->SetNormalizationBackface(0, false);
}

void DoRenderLoop(RenderLoop& loop, int32_t renderingPath, CullResults& results, bool skipRenderables)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // Remembered because drawing may change it; the last line puts it back.
    const bool wireframe = device->GetWireframe();
    loop.PrepareRenderObjects(results, skipRenderables);
    const bool linear = IsLinearProject();
    const bool vertexLit = renderingPath == Camera::kRenderPathVertex;
    // The end of the range is exclusive. The transparent range starts at the same number, so no
    // queue is drawn twice or left out.
    loop.SetQueueRange(0, kLastOpaqueQueue + 1);
    // Lives until the end of the function, since the transparent objects are added to the same
    // depth textures after they are drawn.
    PrePassResults prePass;
    if (renderingPath == Camera::kRenderPathPrePass)
    {
        DoPrePassRenderLoop(loop, loop.GetOpaqueObjects(), results.lights, linear, prePass);
        // Null or empty means the pre-pass left nothing over. Otherwise these objects are drawn
        // forward with the screen-space shadows it produced, and then added to the depth textures.
        if (prePass.forwardObjects != nullptr && !prePass.forwardObjects->empty())
        {
            DoForwardShaderRenderLoop(loop, *prePass.forwardObjects, true, true, prePass.screenSpaceShadows,
                                      results.lights, linear, false);
            RenderForwardObjectsIntoDepthTextures(loop.GetCamera(), prePass, *prePass.forwardObjects, false);
        }
    }
    else if (vertexLit)
        DoVertexLitRenderLoop(loop, loop.GetOpaqueObjects(), true, results.lights, linear, true);
    else
        DoForwardShaderRenderLoop(loop, loop.GetOpaqueObjects(), true, false, nullptr, results.lights, linear,
                                  true);
    // The conversion to sRGB is on for the skybox only and off again before the filters run. In a
    // gamma project both calls pass false.
    device->SetSRGBWrite(linear);
    // Drawn after the opaque objects and before the transparent ones, which blend over it.
    loop.GetCamera().RenderSkybox();
    device->SetSRGBWrite(false);
    loop.RenderImageFilters(ResolveRenderTexture(loop.GetCamera().GetTargetTexture()), true);
    loop.SetQueueRange(kLastOpaqueQueue + 1, kQueueRangeEnd);
    if (vertexLit)
        DoVertexLitRenderLoop(loop, loop.GetTransparentObjects(), false, results.lights, linear, false);
    else
        DoForwardShaderRenderLoop(loop, loop.GetTransparentObjects(), false, false, nullptr, results.lights,
                                  linear, false);
    if (renderingPath == Camera::kRenderPathPrePass)
        RenderForwardObjectsIntoDepthTextures(loop.GetCamera(), prePass, loop.GetTransparentObjects(), true);
    loop.ClearCullResults();
    device->SetWireframe(wireframe);
}
