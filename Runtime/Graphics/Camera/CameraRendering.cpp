/*
 * Draws one camera from the results of an earlier cull. Render is the full path: depth textures,
 * SetupRender to bind target, viewport and matrices, DoRender for the scene, then flares, image
 * filters, the GUI layer and cleanup. SetupRender records in m_CurrentTargetTexture where the
 * scene goes, and Render points it back at the camera's own target once the filters have run.
 * Scripts run in the middle of this, so after each step that may call them the camera is looked up
 * again before a member is touched.
 */
#include "Runtime/Graphics/Camera/CameraRendering.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Blit.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CameraGUILayerHooks.h"
#include "Runtime/Graphics/Camera/CullResults.h"
#include "Runtime/Graphics/Camera/FlareManager.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// A script message may destroy the camera that sends it.
bool IsAlive(const Camera& camera, int32_t instanceID)
{
    // Compares addresses only and reads no member, so it works on a camera that is already gone.
    // The caller has to take the id before the message is sent.
    return FindObjectInInstanceIDMap(instanceID) == &camera;
}
} // namespace

void RenderOffscreenCameras()
{
    if (RenderManager* manager = GetRenderManager())
        manager->RenderOffscreenCameras();
}

void RenderScreenCameras()
{
    if (RenderManager* manager = GetRenderManager())
        manager->RenderCameras();
}

void Camera::Render(CullResults& results, int32_t renderFlags)
{
    if (!IsValidToRender() || !results.isCulled)
        return;
    // A script message sent from DoRender can call Render on the same camera again. The inner call
    // stops here, before it overwrites the target and filter state of the outer one.
    if (m_IsRendering)
    {
        WarningStringObject(
            "Attempting to render from a camera that is currently rendering. Create a copy of the "
            "camera (Camear.CopyFrom) if you wish to do this.",
            GetInstanceID());
        return;
    }
    m_IsRendering = true;
    const int32_t id = GetInstanceID();
    const Vector3f position = GetGameObject().GetTransform()->GetPosition();
    // Without a time manager (tools, tests) the camera keeps no velocity.
    const auto* time = static_cast<const TimeManager*>(GetManagerPtrFromContext(kTimeManagerIndex));
    // Distance moved since the last Render times the inverse frame time: 0.5 units at an inverse
    // of 50 gives 25 units per second.
    m_Velocity = time != nullptr ? (position - m_LastPosition) * time->GetInvDeltaTime() : Vector3f::zero;
    m_LastPosition = position;
    RenderManager& manager = *GetRenderManager();
    manager.SetCurrentCamera(id);
    // Comes before SetupRender, which binds the target and matrices that the main pass needs.
    RenderDepthTextures(results);
    // The extra flag makes SetupRender prepare the filters; a call without it sets the target and
    // matrices up again and leaves the prepared filters alone.
    SetupRender(renderFlags | kRenderFlagPrepareImageFilters);
    DoRender(results, nullptr, renderFlags);
    if (!IsAlive(*this, id))
        return;
    if (((renderFlags & kRenderFlagOnDemand) != 0 || GetEnabled()) && results.replacementShader == 0)
    {
        const auto* flareLayer =
            static_cast<const Behaviour*>(GetGameObject().QueryComponentDerivedFrom(ClassID::FlareLayer));
        if (FlareManager* flares = GetFlareManager();
            flares != nullptr && flareLayer != nullptr && flareLayer->GetEnabled())
            flares->RenderFlares(*this);
        manager.InvokeOnRenderObjectCallbacks();
        if (!IsAlive(*this, id))
            return;
    }
    // The filters end in the camera's own target, or the screen when the id is 0. After that
    // m_CurrentTargetTexture must name that target too, or GetRenderRectangle would still return
    // the size of the filters' texture.
    m_RenderLoop->RenderImageFilters(ResolveRenderTexture(m_TargetTexture.GetInstanceID()), false);
    m_CurrentTargetTexture = m_TargetTexture.GetInstanceID();
    m_IsRendering = false;
    // These renderers are the kCameraIntermediateNodes set of a cull, so a caller that draws the
    // camera again with them passes the flag to keep them.
    if ((renderFlags & kRenderFlagKeepIntermediates) == 0)
        m_IntermediateRenderers.Truncate(0);
    if ((renderFlags & kRenderFlagReplacementShader) == 0 &&
        ((renderFlags & kRenderFlagOnDemand) != 0 || GetEnabled()))
    {
        // Drawn after the image filters, so they do not affect the GUI.
        RenderGUILayer();
        if (!IsAlive(*this, id))
            return;
    }
    m_RenderLoop->CleanupAfterRenderLoop();
    ReleaseDepthTextures();
}

void Camera::RenderGUILayer()
{
    if (const auto render = HookSlot<CameraGUILayerHooks>::Get().renderGUILayer)
        render(*this);
}

void Camera::DoRender(CullResults& results, RenderRoutine routine, int32_t renderFlags)
{
    if (!IsValidToRender())
        return;
    const int32_t id = GetInstanceID();
    // A replacement shader pass sends neither the pre-render nor the post-render message.
    const bool scriptMessages = (renderFlags & kRenderFlagReplacementShader) == 0;
    MessageData none;
    if (scriptMessages)
    {
        SendMessageAny(kOnPreRender, none);
        if (!IsAlive(*this, id))
            return;
    }
    // Without a routine the camera's own loop runs, on the path stored with the cull results and
    // not a newly calculated one, so drawing matches what was culled.
    if (routine != nullptr)
        routine(*this, *m_RenderLoop, results);
    else
        DoRenderLoop(*m_RenderLoop, results.sceneCullParameters.renderingPath, results, false);
    if (scriptMessages)
    {
        SendMessageAny(kOnPostRender, none);
        if (!IsAlive(*this, id))
            return;
    }
    if (GfxDevice* device = GetGfxDevice())
        device->SetNormalizationBackface(0, false);
}

void Camera::SetupRender(int32_t renderFlags)
{
    GfxDevice* device = GetGfxDevice();
    RenderManager* manager = GetRenderManager();
    if (device == nullptr || manager == nullptr)
        return;
    const bool intermediate = NeedsIntermediateTexture();
    ImageFilters& filters = m_RenderLoop->GetImageFilters();
    if ((renderFlags & kRenderFlagPrepareImageFilters) != 0)
        filters.Prepare(intermediate, CalculateUsingHDR(), GetAntiAliasingSamples());
    // With filters the scene renders into the filters' first target; a target texture's
    // pixels that the clear keeps are copied there first.
    m_CurrentTargetTexture = 0;
    // When the camera draws straight to the back buffer the id stays 0, and the stored surfaces
    // are bound further down.
    if (!IsBackBufferDirect(intermediate))
    {
        RenderTexture* first = filters.GetFirstTargetTexture();
        RenderTexture* target = ResolveRenderTexture(m_TargetTexture.GetInstanceID());
        if (first != nullptr && target != nullptr &&
            (m_ClearFlags == kDepthOnly || m_ClearFlags == kDontClear))
            BlitWithCopyShader(target, first);
        RenderTexture* current = first != nullptr ? first : target;
        m_CurrentTargetTexture = current != nullptr ? current->GetInstanceID() : 0;
    }
    manager->SetCurrentViewport(RectfToRectInt(GetScreenViewportRect(false)));
    if ((renderFlags & kRenderFlagSetRenderTarget) != 0)
    {
        RenderTexture* target = ResolveRenderTexture(m_CurrentTargetTexture);
        // A texture that cannot be created counts as no texture, and the stored surfaces are bound
        // instead.
        if (target != nullptr && !target->IsCreated() && !target->Create())
            target = nullptr;
        if (target != nullptr)
            RenderTexture::SetActive(target, 0,
                                     target->GetDimension() == kTexDimCube ? m_CurrentCubeFace : -1);
        else
            RenderTexture::SetActiveSurfaces(m_TargetColorBufferCount, m_TargetColorBuffer,
                                             m_TargetDepthBuffer,
                                             ResolveRenderTexture(m_TargetBuffersTexture), 0, -1, 0);
        if (m_TargetDisplay == 0)
        {
            // On the back buffer the viewport is the one handed to the manager above. In a texture
            // it is GetRenderRectangle, which covers the whole of a filter texture from (0, 0).
            RectInt viewport = device->GetActiveRenderColorSurface(0) == device->GetBackBufferColorSurface()
                                   ? manager->GetCurrentViewport()
                                   : RectfToRectInt(GetRenderRectangle());
            FlipScreenRectIfNeeded(*device, viewport);
            device->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        }
    }
    // The shader values come last because they read the device's inverted-projection flag and the
    // viewport of the target chosen above.
    device->SetProjectionMatrix(GetProjectionMatrix());
    device->SetViewMatrix(GetWorldToCameraMatrix());
    SetCameraShaderProps();
}
