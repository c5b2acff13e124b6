/*
 * Puts a camera on the device in a fixed order: the target is chosen, then made active with its
 * viewport, and the matrices and shader values follow. The choice travels through the camera's
 * current target texture and the screen viewport through the render manager. Both are therefore
 * stored before the step that reads them back.
 */
#include "Runtime/Graphics/Camera/RenderPaths/CameraRenderSetup.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/Blit.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraFrame.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/ImageFilters.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

namespace
{
// The render texture the scene draws into, 0 for the target surfaces.
int32_t ChooseCurrentTarget(Camera& camera, ImageFilters& filters, bool intermediate)
{
    if (camera.IsBackBufferDirect(intermediate))
        return 0;
    RenderTexture* first = filters.GetFirstTargetTexture();
    RenderTexture* target = ResolveRenderTexture(camera.GetTargetTexture());
    const uint32_t clear = camera.GetClearFlags();
    // Such a clear draws over what the target already holds, so the filters' texture has to start
    // with those pixels. Other clears replace them and need no copy.
    if (first != nullptr && target != nullptr && (clear == Camera::kDepthOnly || clear == Camera::kDontClear))
        BlitWithCopyShader(target, first);
    RenderTexture* current = first != nullptr ? first : target;
    return current != nullptr ? current->GetInstanceID() : 0;
}

void SetRenderTarget(Camera& camera, GfxDevice& device, const RenderManager& manager)
{
    RenderTexture* target = ResolveRenderTexture(camera.GetCurrentTargetTexture());
    // A texture that cannot be created counts as none, and the camera's target surfaces are used
    // instead.
    if (target != nullptr && !target->IsCreated() && !target->Create())
        target = nullptr;
    if (target != nullptr)
        RenderTexture::SetActive(target, 0,
                                 target->GetDimension() == kTexDimCube ? camera.GetCurrentCubeFace() : -1);
    else
        camera.SetTargetSurfacesActive();
    if (camera.GetTargetDisplay() != 0)
        return;
    // Asked only after the target is active, because the active colour surface decides between the
    // two rectangles.
    RectInt viewport = device.GetActiveRenderColorSurface(0) == device.GetBackBufferColorSurface()
                           ? manager.GetCurrentViewport()
                           : RectfToRectInt(camera.GetRenderRectangle());
    // Flips the local copy, so the render manager keeps its viewport unflipped.
    FlipScreenRectIfNeeded(device, viewport);
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}
} // namespace

void SetupCameraRender(Camera& camera, int32_t renderFlags)
{
    GfxDevice* device = GetGfxDevice();
    RenderManager* manager = GetRenderManager();
    if (device == nullptr || manager == nullptr)
        return;
    const bool intermediate = CameraNeedsIntermediateTexture(camera);
    ImageFilters& filters = GetCameraImageFilters(camera);
    // Has to come before the choice below, which asks the filters for their first target.
    if ((renderFlags & kRenderFlagPrepareImageFilters) != 0)
        filters.Prepare(intermediate, camera.CalculateUsingHDR(), camera.GetAntiAliasingSamples());
    camera.SetCurrentTargetTexture(ChooseCurrentTarget(camera, filters, intermediate));
    manager->SetCurrentViewport(RectfToRectInt(camera.GetScreenViewportRect(false)));
    if ((renderFlags & kRenderFlagSetRenderTarget) != 0)
        SetRenderTarget(camera, *device, *manager);
    device->SetProjectionMatrix(camera.GetProjectionMatrix());
    device->SetViewMatrix(camera.GetWorldToCameraMatrix());
    camera.SetCameraShaderProps();
}

void SetupCurrentCamera(Camera& camera)
{
    if (RenderManager* manager = GetRenderManager())
        manager->SetCurrentCamera(camera.GetInstanceID());
    // Without the prepare flag the filters' targets are used as an earlier render left them.
    SetupCameraRender(camera, kRenderFlagOnDemand | kRenderFlagSetRenderTarget);
}
