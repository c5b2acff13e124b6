#include "Runtime/Graphics/Textures/ScreenManager.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"

namespace
{
// Main thread.
ScreenManager* g_ScreenManager = nullptr;
} // namespace

void ScreenManager::RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate)
{
    m_Request.width = width;
    m_Request.height = height;
    m_Request.fullScreen = fullScreen ? 1 : 0;
    m_Request.refreshRate = refreshRate;
}

bool ScreenManager::SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen,
                                           int32_t refreshRate)
{
    SetCurrentResolution(width, height, refreshRate);
    m_FullScreen = fullScreen;
    return true;
}

bool ScreenManager::ApplyRequestedResolution()
{
    if (m_Request.width == -1 && m_Request.height == -1 && m_Request.fullScreen == -1 &&
        m_Request.refreshRate == -1)
        return false;
    const PendingRequest request = m_Request;
    m_Request = PendingRequest();

    // A handheld display has one size; only the full-screen flag can change.
    const bool fullScreen = request.fullScreen == -1 ? m_FullScreen : request.fullScreen != 0;
    const bool changed = fullScreen != m_FullScreen;
    m_FullScreen = fullScreen;
    return changed;
}

void ScreenManager::SetCurrentResolution(int32_t width, int32_t height, int32_t refreshRate)
{
    m_Current.width = width;
    m_Current.height = height;
    m_Current.refreshRate = refreshRate;
}

void ScreenManager::SetAllowOrientation(int32_t orientationBit, bool allowed)
{
    if (allowed)
        m_AllowedOrientations |= orientationBit;
    else
        m_AllowedOrientations &= ~orientationBit;
}

void ScreenManager::SetCursorInsideScreen(bool inside)
{
    m_CursorInside = inside;
    SetShowCursor(m_ShowCursor);
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetLockCursor(false);
}

void InitializeScreenManager(ScreenManager* screenManager)
{
    VexelAssert(g_ScreenManager == nullptr);
    g_ScreenManager = screenManager;
}

void ReleaseScreenManager()
{
    VEXEL_DELETE(g_ScreenManager, kMemDefault);
    g_ScreenManager = nullptr;
}

ScreenManager* TryGetScreenManager()
{
    return g_ScreenManager;
}

ScreenManager& GetScreenManager()
{
    VexelAssert(g_ScreenManager != nullptr);
    return *g_ScreenManager;
}
