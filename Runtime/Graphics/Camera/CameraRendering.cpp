#include "Runtime/Graphics/Camera/CameraRendering.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CullResults.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Scene/RendererScene.h"

namespace
{
// A script message may destroy the camera that sends it.
bool IsAlive(const Camera& camera, int32_t instanceID)
{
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

// The render's frame so far: the script messages around the render loop and the
// "OnRenderObject" behaviours. Targets, clears and the render loop join it with the render
// paths.
void Camera::Render(CullResults& results, int32_t renderFlags)
{
    if (!IsValidToRender() || !results.isCulled)
        return;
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
    RenderManager& manager = *GetRenderManager();
    manager.SetCurrentCamera(id);
    const bool scriptMessages = (renderFlags & kRenderFlagReplacementShader) == 0;
    MessageData none;
    if (scriptMessages)
    {
        SendMessageAny(kOnPreRender, none);
        if (!IsAlive(*this, id))
            return;
        SendMessageAny(kOnPostRender, none);
        if (!IsAlive(*this, id))
            return;
    }
    if (((renderFlags & kRenderFlagOnDemand) != 0 || GetEnabled()) && scriptMessages)
    {
        manager.InvokeOnRenderObjectCallbacks();
        if (!IsAlive(*this, id))
            return;
    }
    m_CurrentTargetTexture = m_TargetTexture.GetInstanceID();
    m_IsRendering = false;
}
