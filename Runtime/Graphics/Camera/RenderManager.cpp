/*
 * Keeps cameras sorted by depth in a screen list and a render-texture list, both holding instance
 * IDs that are resolved when needed. Outside a walk, adding and removing edit those lists
 * directly; during one they only fill two pending lists, which EndCameraWalk drains once it has
 * cleared the flag. Renderables sit in their own list, sorted by queue and held by plain pointer,
 * so each has to be removed before it is destroyed. The free functions at the end create, hand out
 * and delete the single instance.
 */
#include "Runtime/Graphics/Camera/RenderManager.h"

#include <algorithm>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
// Main thread.
RenderManager* g_RenderManager = nullptr;

// Erases only what is there: an empty list has no storage to move.
template <class List, class Predicate> void EraseIf(List& list, Predicate predicate)
{
    const auto end = std::remove_if(list.begin(), list.end(), predicate);
    if (end != list.end())
        list.erase(end, list.end());
}

void Erase(RenderManager::CameraList& list, int32_t instanceID)
{
    EraseIf(list, [instanceID](int32_t listed) { return listed == instanceID; });
}

// Before the first camera of greater depth, so equal depths keep their order of addition.
void InsertByDepth(RenderManager::CameraList& list, Camera& camera)
{
    auto position = list.begin();
    for (; position != list.end(); ++position)
    {
        // An ID that no longer resolves is stepped over and never decides the position. With
        // listed depths 0, 1, 1, a new camera of depth 1 goes last and one of depth 0 goes second.
        const Camera* listed = ResolveCamera(*position);
        if (listed != nullptr && listed->GetDepth() > camera.GetDepth())
            break;
    }
    list.insert(position, camera.GetInstanceID());
}

} // namespace

RenderManager::RenderManager()
    : m_ScreenCameras(kMemRenderer), m_OffscreenCameras(kMemRenderer), m_CamerasToAdd(kMemRenderer),
      m_CamerasToRemove(kMemRenderer), m_Renderables(kMemRenderer)
{
}

void RenderManager::AddCamera(Camera& camera)
{
    const int32_t id = camera.GetInstanceID();
    if (m_InsideCameraRendering)
    {
        // The latest request wins: clearing the ID from both pending lists leaves it in one of
        // them at most, so a removal followed by an addition in the same walk ends as an addition.
        Erase(m_CamerasToRemove, id);
        Erase(m_CamerasToAdd, id);
        m_CamerasToAdd.push_back(id);
        return;
    }
    Erase(m_CamerasToAdd, id);
    Erase(m_CamerasToRemove, id);
    // Leaving both lists before the insertion lets a repeated call move the camera to the place
    // its present depth and target call for, without a duplicate.
    Erase(m_ScreenCameras, id);
    Erase(m_OffscreenCameras, id);
    const bool offscreen = ResolveRenderTexture(camera.GetTargetTexture()) != nullptr;
    InsertByDepth(offscreen ? m_OffscreenCameras : m_ScreenCameras, camera);
}

void RenderManager::RemoveCamera(Camera& camera)
{
    const int32_t id = camera.GetInstanceID();
    Erase(m_CamerasToAdd, id);
    Erase(m_CamerasToRemove, id);
    if (m_InsideCameraRendering)
        m_CamerasToRemove.push_back(id);
    else
    {
        Erase(m_ScreenCameras, id);
        Erase(m_OffscreenCameras, id);
    }
    if (m_CurrentCamera == id)
        m_CurrentCamera = m_ScreenCameras.empty() ? 0 : m_ScreenCameras[0];
}

void RenderManager::AddRemoveCamerasDelayed()
{
    // By ID: a camera destroyed during the walk no longer resolves, and its entry must go
    // all the same.
    for (const int32_t id : m_CamerasToRemove)
    {
        Erase(m_ScreenCameras, id);
        Erase(m_OffscreenCameras, id);
    }
    m_CamerasToRemove.resize_uninitialized(0);
    CameraList additions(kMemRenderer);
    // The pending list is swapped out first because AddCamera erases from m_CamerasToAdd, which
    // would otherwise change under this loop.
    additions.swap(m_CamerasToAdd);
    for (const int32_t id : additions)
        if (Camera* camera = ResolveCamera(id))
            AddCamera(*camera);
}

void RenderManager::EndCameraWalk()
{
    // The flag has to fall first; while it is set, AddCamera would only put each pending camera
    // back on the pending list.
    m_InsideCameraRendering = false;
    AddRemoveCamerasDelayed();
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    m_WindowRect = rect;
    for (const int32_t id : m_ScreenCameras)
    {
        Camera* camera = ResolveCamera(id);
        if (camera != nullptr && camera->IsAspectImplicit())
            camera->ResetAspect();
    }
}

void RenderManager::AddCameraRenderable(Renderable& renderable, int32_t queue)
{
    // The search relies on the list being sorted and lands after equal queues: a new 2501 added to
    // 2000, 2501, 3000 becomes the third entry.
    auto position =
        std::upper_bound(m_Renderables.begin(), m_Renderables.end(), queue,
                         [](int32_t value, const QueuedRenderable& entry) { return value < entry.queue; });
    m_Renderables.insert(position, QueuedRenderable{queue, &renderable});
}

void RenderManager::RemoveCameraRenderable(Renderable& renderable)
{
    EraseIf(m_Renderables, [&](const QueuedRenderable& entry) { return entry.renderable == &renderable; });
}

void RenderManager::InvokeOnRenderObjectCallbacks()
{
    CallEachListed<MonoBehaviour, &MonoBehaviour::RenderObject>(m_OnRenderObjectBehaviours);
}

Camera* ResolveCamera(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    // The class check is what makes the cast below valid; an ID of some other kind of object gives
    // null.
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), Camera::kClassID))
        return nullptr;
    return static_cast<Camera*>(object);
}

RenderManager* GetRenderManager()
{
    return g_RenderManager;
}

void InitializeRenderManager()
{
    if (g_RenderManager == nullptr)
        g_RenderManager = VEXEL_NEW(RenderManager, kMemRenderer);
}

void CleanupRenderManager()
{
    VEXEL_DELETE(g_RenderManager, kMemRenderer);
    g_RenderManager = nullptr;
}
