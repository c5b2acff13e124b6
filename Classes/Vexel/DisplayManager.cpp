/*
 * Keeps one connection per screen and takes each from a bare record to a display that can be drawn
 * to and shown. A connection gets a window and view, then a context and rendering surface; Present
 * shows the surface and afterwards carries out a pending size request. The connection at index 0
 * is the main display, and the others share its context, which is why rebuilds and presents look
 * it up through the global manager. The script functions at the end go through one helper that
 * first builds whatever the display still lacks.
 */
#include "Classes/Vexel/DisplayManager.h"

#include <cmath>

#include "Classes/Host/AppHost.h"
#include "Classes/Host/EglContext.h"
#include "Classes/Vexel/EaglContext.h"
#include "Classes/Vexel/EngineFacade.h"
#include "Classes/Vexel/ShellAssert.h"
#include "Runtime/Platform/OSVersionFlags.h"
#include "Runtime/Platform/Shell/ScreenEntryPoints.h"

namespace
{
// Main thread; lives to the end of the process.
DisplayManager* g_DisplayManager = nullptr;
} // namespace

DisplayConnection::DisplayConnection(AppHost& host, const Screen& screen)
    : m_Host(host), m_Screen(&screen), m_ScreenWidth(screen.pixelWidth), m_ScreenHeight(screen.pixelHeight)
{
}

DisplayConnection::~DisplayConnection()
{
    // The body runs before any member is destroyed, so the drawable that the surface's layer
    // points to still exists here.
    DestroyAllRenderingSurfaceGroups(m_Surface);
}

DisplayConnection& DisplayConnection::CreateView(std::unique_ptr<VexelView> view, bool showRightAway)
{
    // A view passed in while one exists is destroyed with the parameter, and the existing window
    // and view stay as they are.
    if (m_View != nullptr)
        return *this;
    m_Window = std::make_unique<Window>();
    m_Window->screen = m_Screen;
    m_View = std::move(view);
    if (showRightAway)
    {
        m_Window->rootView = m_View.get();
        m_Window->visible = true;
    }
    TakeDrawableSizeFromView();
    return *this;
}

DisplayConnection& DisplayConnection::CreateExternalView(bool showRightAway)
{
    if (HasView())
        return *this;
    m_Window = std::make_unique<Window>();
    m_Window->screen = m_Screen;
    m_Window->visible = showRightAway;
    m_HasExternalView = true;
    // With scale 3 and native scale 2.5 this gives 2.5 from iOS 8 on and 3 before it; a native
    // scale of 0 also falls back to 3. It must be set before the size is taken, which multiplies
    // by it.
    m_ViewContentScale =
        GetOSVersionFlags().iOS8 && m_Screen->nativeScale > 0.0f ? m_Screen->nativeScale : m_Screen->scale;
    TakeDrawableSizeFromView();
    return *this;
}

void DisplayConnection::TakeDrawableSizeFromView()
{
    if (m_View == nullptr)
    {
        // The plain view's bounds are the screen's, in points.
        const float width = std::round(static_cast<float>(m_Screen->pixelWidth) / m_Screen->scale);
        const float height = std::round(static_cast<float>(m_Screen->pixelHeight) / m_Screen->scale);
        // Points are rounded before scaling and the product is cut to a whole number: 1001 pixels
        // at scale 2 are 500.5 points, rounded to 501, and a content scale of 2 then gives 1002,
        // not 1001.
        m_ScreenWidth = static_cast<int32_t>(width * m_ViewContentScale);
        m_ScreenHeight = static_cast<int32_t>(height * m_ViewContentScale);
        return;
    }
    const float scale = m_View->GetContentScaleFactor();
    m_ScreenWidth = static_cast<int32_t>(std::round(m_View->GetWidth()) * scale);
    m_ScreenHeight = static_cast<int32_t>(std::round(m_View->GetHeight()) * scale);
}

void DisplayConnection::RecreateSurface(const RenderingSurfaceRequest& request)
{
    DisplayConnection& main = g_DisplayManager->GetMainDisplay();
    if (&main != this)
        CreateContext(main.GetContext());
    // Without a view the earlier size stays, at first the screen's pixels. Taking it anyway would
    // use the initial content scale of 1, so 2048 pixels at scale 2 would shrink to 1024.
    if (HasView())
        TakeDrawableSizeFromView();
    RecreateRenderingSurface(m_Surface, request, m_ScreenWidth, m_ScreenHeight);
    ++m_SurfaceBuildCount;
}

void DisplayConnection::CreateContext(const EglContext* shareContext)
{
    if (m_Surface.context != nullptr)
        return;
    // The surface keeps a pointer into this object, so the connection must stay at one address.
    // The manager holds it by unique_ptr, so growing the list does not move it.
    m_Surface.layer = &m_Drawable;
    m_Surface.context =
        shareContext != nullptr
            ? m_Host.CreateScreenContext(m_Screen->pixelWidth, m_Screen->pixelHeight, *shareContext)
            : CreateEaglContext(m_Host, nullptr);
}

void DisplayConnection::Present()
{
    ++m_PresentCount;
    if (m_Surface.context == nullptr)
        return;
    DisplayConnection& main = g_DisplayManager->GetMainDisplay();
    PreparePresentRenderingSurface(m_Surface, main.GetContext());
    {
        // The main screen shows in the host's drawable, another in its own window of its pixels.
        const bool isMain = &main == this;
        // The guard's block ends before the rebuild below, so the context that was current on
        // entry is back by then.
        EaglContextGuard guard(m_Surface.context);
        m_Surface.context->PresentFramebuffer(m_Surface.systemFB, static_cast<int32_t>(m_Surface.systemW),
                                              static_cast<int32_t>(m_Surface.systemH),
                                              isMain ? m_Host.GetDrawableWidth() : m_Screen->pixelWidth,
                                              isMain ? m_Host.GetDrawableHeight() : m_Screen->pixelHeight);
    }
    if (!m_NeedRecreateSurface)
        return;
    // The rebuild waits until the finished frame has been shown. Only the size comes from the
    // request; the other settings are carried over from the old surface.
    RecreateSurface({.msaaSamples = m_Surface.msaaSamples,
                     .width = static_cast<int32_t>(m_RequestedRenderingWidth),
                     .height = static_cast<int32_t>(m_RequestedRenderingHeight),
                     .use32bitColor = m_Surface.use32bitColor,
                     .use24bitDepth = m_Surface.use24bitDepth,
                     .useCVTextureCache = m_Surface.useCVTextureCache});
    m_NeedRecreateSurface = false;
    m_RequestedRenderingWidth = static_cast<float>(m_Surface.targetW);
    m_RequestedRenderingHeight = static_cast<float>(m_Surface.targetH);
}

void DisplayConnection::RequestRenderingResolution(float width, float height)
{
    m_RequestedRenderingWidth = width;
    m_RequestedRenderingHeight = height;
    // Several requests before the next present cause one rebuild, for the last size.
    m_NeedRecreateSurface = true;
}

void DisplayManager::Initialize(AppHost& host, std::span<const Screen* const> screens)
{
    ShellAssert(g_DisplayManager == nullptr, "[DisplayManager Initialize] called after creating handler");
    // The global is set only after the constructor returns, so nothing run from the constructor
    // may use Instance or rebuild a surface.
    g_DisplayManager = new DisplayManager(host, screens);
}

DisplayManager* DisplayManager::Instance()
{
    return g_DisplayManager;
}

DisplayManager::DisplayManager(AppHost& host, std::span<const Screen* const> screens) : m_Host(host)
{
    // GetMainDisplay takes the front of the list without a check, so the list must never be empty;
    // disconnecting leaves index 0 alone, which keeps this true.
    ShellAssert(!screens.empty(), "DisplayManager needs the main screen");
    for (const Screen* screen : screens)
        m_Connections.push_back(std::make_unique<DisplayConnection>(host, *screen));
}

void DisplayManager::PresentAll()
{
    for (const auto& connection : m_Connections)
        connection->Present();
}

void DisplayManager::PresentAllButMain()
{
    for (size_t i = 1; i < m_Connections.size(); ++i)
        m_Connections[i]->Present();
}

void DisplayManager::UpdateDisplayListInVexel(EngineFacade& engine)
{
    core::vector<void*> handles;
    // The handle is the Screen's address, and GetDisplay later finds the connection by comparing
    // that address, so a Screen must not move while it is connected.
    for (const auto& connection : m_Connections)
        handles.push_back(const_cast<Screen*>(&connection->GetScreen()));
    engine.UpdateDisplayList(handles);
}

DisplayConnection* DisplayManager::GetDisplay(const Screen* screen)
{
    for (const auto& connection : m_Connections)
        if (&connection->GetScreen() == screen)
            return connection.get();
    return nullptr;
}

void DisplayManager::ScreenDidConnect(const Screen& screen, EngineFacade& engine)
{
    if (GetDisplay(&screen) == nullptr)
        m_Connections.push_back(std::make_unique<DisplayConnection>(m_Host, screen));
    UpdateDisplayListInVexel(engine);
}

void DisplayManager::ScreenDidDisconnect(const Screen& screen, EngineFacade& engine)
{
    // The main screen is the host's own and never goes.
    for (size_t i = 1; i < m_Connections.size(); ++i)
    {
        DisplayConnection& connection = *m_Connections[i];
        if (&connection.GetScreen() != &screen)
            continue;
        // This reference points into the connection, so the cameras have to be detached before
        // erase destroys it. A surface without a system framebuffer is skipped.
        const VexelRenderingSurface& surface = connection.GetSurface();
        if (surface.systemFB != 0)
            engine.DetachCamerasFromSurface(surface.vexelColorBuffer, surface.vexelDepthBuffer);
        m_Connections.erase(m_Connections.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    UpdateDisplayListInVexel(engine);
}

void DisplayManager::EnsureDisplayReady(DisplayConnection& connection, EngineFacade& engine)
{
    if (!connection.HasView())
        connection.CreateExternalView(true);
    // A system framebuffer of 0 marks a surface that is not built yet, so a built one keeps its
    // size and settings on later calls.
    if (connection.GetSurface().systemFB == 0)
        connection.RecreateSurface({.msaaSamples = 0,
                                    .width = -1,
                                    .height = -1,
                                    .use32bitColor = engine.Use32BitDisplayBuffer(),
                                    .use24bitDepth = engine.Use24BitDepthBuffer()});
    DisplayConnection& main = GetMainDisplay();
    if (main.GetContext() != nullptr)
    {
        main.GetContext()->MakeCurrent();
        SetRenderingSurfaceAsBackBuffer(main.GetSurface());
    }
}

namespace
{
// A handle is only compared with known addresses, not read through, so one that matches no
// connection gives null. A match may create a window, a context and a surface, so even a size
// query can have these effects.
DisplayConnection* ReadyDisplay(const void* screen, EngineFacade& engine)
{
    DisplayManager* displays = DisplayManager::Instance();
    DisplayConnection* connection =
        displays != nullptr ? displays->GetDisplay(static_cast<const Screen*>(screen)) : nullptr;
    if (connection != nullptr)
        displays->EnsureDisplayReady(*connection, engine);
    return connection;
}
} // namespace

bool GetDisplaySystemSize(const void* screen, int32_t& width, int32_t& height, EngineFacade& engine)
{
    const DisplayConnection* connection = ReadyDisplay(screen, engine);
    if (connection == nullptr)
        return false;
    width = static_cast<int32_t>(connection->GetSurface().systemW);
    height = static_cast<int32_t>(connection->GetSurface().systemH);
    return true;
}

bool GetDisplayRenderingBuffers(const void* screen, RenderSurfaceHandle* color, RenderSurfaceHandle* depth,
                                EngineFacade& engine)
{
    const DisplayConnection* connection = ReadyDisplay(screen, engine);
    if (connection == nullptr)
        return false;
    if (color != nullptr)
        *color = connection->GetSurface().vexelColorBuffer;
    if (depth != nullptr)
        *depth = connection->GetSurface().vexelDepthBuffer;
    return true;
}

bool SetDisplayRenderingResolution(const void* screen, int32_t width, int32_t height, EngineFacade& engine)
{
    DisplayConnection* connection = ReadyDisplay(screen, engine);
    if (connection == nullptr)
        return false;
    // Instance is not null here, because ReadyDisplay found the connection through it.
    if (connection == &DisplayManager::Instance()->GetMainDisplay())
        RequestMainRenderingResolution(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    else
        connection->RequestRenderingResolution(static_cast<float>(width), static_cast<float>(height));
    return true;
}
