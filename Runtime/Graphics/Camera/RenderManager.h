#pragma once

// The one registry of cameras and of what the render paths read while a camera renders:
// the current camera, the enabled cameras in two depth-ordered lists (drawing into a render
// texture, drawing to the screen) with the changes requested while a list is walked, the
// window rectangle and the current pixel viewport. Cameras are held by instance ID. It
// exists from the graphics settings class's init callback to its cleanup. Main thread.
//
// Until cameras exist this is the registry's state only; the camera code adds the
// operations that fill and walk it.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

struct RenderRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 128.0f;
    float height = 128.0f;
};

struct RenderViewport
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 128;
    int32_t height = 128;
};

class RenderManager
{
public:
    using CameraList = core::vector<int32_t>;

    int32_t GetCurrentCamera() const { return m_CurrentCamera; }
    void SetCurrentCamera(int32_t cameraInstanceID) { m_CurrentCamera = cameraInstanceID; }
    const CameraList& GetScreenCameras() const { return m_ScreenCameras; }
    // Appends a camera drawing to the screen; the caller keeps the depth order.
    void AddScreenCamera(int32_t cameraInstanceID) { m_ScreenCameras.push_back(cameraInstanceID); }
    const CameraList& GetOffscreenCameras() const { return m_OffscreenCameras; }
    bool IsInsideCameraRendering() const { return m_InsideCameraRendering; }

    const RenderRect& GetWindowRect() const { return m_WindowRect; }
    void SetWindowRect(const RenderRect& rect) { m_WindowRect = rect; }
    const RenderViewport& GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const RenderViewport& viewport) { m_CurrentViewport = viewport; }

private:
    // 0: none.
    int32_t m_CurrentCamera = 0;
    // Ascending depth.
    CameraList m_ScreenCameras;
    CameraList m_OffscreenCameras;
    // Requested while a list is walked; applied after the walk, removals first.
    CameraList m_CamerasToAdd;
    CameraList m_CamerasToRemove;
    bool m_InsideCameraRendering = false;
    RenderRect m_WindowRect;
    RenderViewport m_CurrentViewport;
};

// Null before InitializeRenderManager and after CleanupRenderManager.
RenderManager* GetRenderManager();
void InitializeRenderManager();
void CleanupRenderManager();
