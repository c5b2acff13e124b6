#pragma once

// The one registry of cameras and of what the render paths read while a camera renders:
// the current camera, the enabled cameras in two depth-ordered lists (drawing into a render
// texture, drawing to the screen), the window rectangle, the current pixel viewport, the
// renderables drawn between the render queues, and the script behaviours that want
// "OnRenderObject". Cameras are held by instance ID; an ID that no longer resolves is
// skipped. While a list is walked, additions and removals are only recorded and take
// effect after the walk (removals first), so scripts run by a camera never change the list
// being walked. It exists from the graphics settings class's init callback to its cleanup.
// Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include <span>

class Camera;
class MonoBehaviour;
struct VisibleNode;

// What a renderable draws for: the camera being rendered, the renderers its cull found
// visible, and the replacement shader of its render (0 for none).
struct RenderableContext
{
    const Camera& camera;
    std::span<const VisibleNode> visibleNodes;
    int32_t replacementShader = 0;
};

// Something the render loops draw for the camera being rendered, between the renderers of
// lower and higher render queue.
class Renderable
{
public:
    virtual ~Renderable() = default;
    virtual void RenderRenderable(const RenderableContext& context) = 0;
};

class RenderManager
{
public:
    using CameraList = dynamic_array<int32_t>;

    struct QueuedRenderable
    {
        int32_t queue;
        Renderable* renderable;
    };
    using RenderableList = dynamic_array<QueuedRenderable>;

    RenderManager();

    // Registers the camera in the list its target chooses, after the cameras of lower or
    // equal depth; while a list is walked, only recorded.
    void AddCamera(Camera& camera);
    // Unregisters the camera (while a list is walked, only recorded); when it is the current
    // camera, the first screen camera becomes current at once.
    void RemoveCamera(Camera& camera);
    // The frame's walks over a list (RenderPaths/CameraRendering.h) run between these: while
    // a walk runs, additions and removals are only recorded; its end applies them, removals
    // first.
    void BeginCameraWalk() { m_InsideCameraRendering = true; }
    void EndCameraWalk();

    // The current camera's instance ID; 0 for none. It keeps the last camera that rendered.
    int32_t GetCurrentCamera() const { return m_CurrentCamera; }
    void SetCurrentCamera(int32_t cameraInstanceID) { m_CurrentCamera = cameraInstanceID; }
    const CameraList& GetScreenCameras() const { return m_ScreenCameras; }
    const CameraList& GetOffscreenCameras() const { return m_OffscreenCameras; }
    bool IsInsideCameraRendering() const { return m_InsideCameraRendering; }

    const Rectf& GetWindowRect() const { return m_WindowRect; }
    // Stores the rect; every screen camera whose aspect is implicit derives it again.
    void SetWindowRect(const Rectf& rect);
    const RectInt& GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const RectInt& viewport) { m_CurrentViewport = viewport; }

    // Equal queues keep their insertion order.
    void AddCameraRenderable(Renderable& renderable, int32_t queue);
    // Removes every entry that holds it.
    void RemoveCameraRenderable(Renderable& renderable);
    const RenderableList& GetRenderables() const { return m_Renderables; }

    // The node lives in its behaviour, which leaves the list when it leaves the managers.
    void AddOnRenderObject(ListNode<MonoBehaviour>& node) { m_OnRenderObjectBehaviours.push_back(node); }
    // Sends "OnRenderObject" to each listed behaviour, in list order; a behaviour may unlink
    // itself or others meanwhile.
    void InvokeOnRenderObjectCallbacks();

private:
    void AddRemoveCamerasDelayed();

    // 0: none.
    int32_t m_CurrentCamera = 0;
    // Ascending depth.
    CameraList m_ScreenCameras;
    CameraList m_OffscreenCameras;
    // Requested while a list is walked; applied after the walk, removals first.
    CameraList m_CamerasToAdd;
    CameraList m_CamerasToRemove;
    bool m_InsideCameraRendering = false;
    Rectf m_WindowRect{0.0f, 0.0f, 128.0f, 128.0f};
    RectInt m_CurrentViewport{0, 0, 128, 128};
    // Ascending queue.
    RenderableList m_Renderables;
    IntrusiveList<MonoBehaviour> m_OnRenderObjectBehaviours;
};

// Calls Call on each owner of the list, in order, leaving the order unchanged: the list is
// first moved aside, then each front node goes back before its owner is called, so an owner
// that unlinks itself or another during its call is simply not called again.
template <class T, void (T::*Call)()> void CallEachListed(IntrusiveList<T>& list)
{
    IntrusiveList<T> pending;
    pending.append(list);
    while (!pending.empty())
    {
        ListNode<T>& node = *pending.begin();
        list.push_back(node);
        (node.GetOwner()->*Call)();
    }
}

// The camera of a listed instance ID; null once it no longer resolves.
Camera* ResolveCamera(int32_t instanceID);

// Null before InitializeRenderManager and after CleanupRenderManager.
RenderManager* GetRenderManager();
void InitializeRenderManager();
void CleanupRenderManager();
