#pragma once

// The displays the shell draws to: one DisplayConnection per platform screen (window, view,
// drawable size and its rendering surface with its context), kept by the process's one
// DisplayManager over the host whose contexts the surfaces use. The main screen is the
// host's; external screens (extra windows, or headless ones tests inject) connect and
// disconnect while the shell runs. Main thread.

#include <cstdint>
#include <memory>
#include <span>

#include "Classes/UI/Screen.h"
#include "Classes/UI/VexelView.h"
#include "Classes/UI/Window.h"
#include "Classes/Vexel/RenderingSurface.h"
#include "Runtime/Core/Utilities/CoreString.h"

class AppHost;
class EglContext;
class EngineFacade;

class DisplayConnection
{
public:
    DisplayConnection(AppHost& host, const Screen& screen);
    // Destroys the surface's groups when it has a context.
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Does nothing when a view exists; otherwise makes the window on the screen and puts the
    // view in it (shown at once when asked), and takes the drawable size from the view.
    // Surface rebuilds take it from the view again.
    DisplayConnection& CreateView(std::unique_ptr<VexelView> view, bool showRightAway);
    // The same for a screen other than the main one: a plain drawing view with the screen's
    // bounds, its content scale the screen's native scale from system 8 on, else its scale.
    DisplayConnection& CreateExternalView(bool showRightAway);
    bool HasView() const { return m_View != nullptr || m_HasExternalView; }
    float GetViewContentScale() const { return m_ViewContentScale; }
    // Nothing when the surface has a context; otherwise gives it the drawable as its layer and
    // a context: without a share context the host's main one (CreateEaglContext), with one the
    // host's context for a screen of this one's pixels (a window of its own on a display).
    void CreateContext(const EglContext* shareContext);
    // Prepares the surface's present (PreparePresentRenderingSurface with the main display's
    // context), then shows the system buffer: a window copies it scaled to its own size (the
    // host's drawable for the main screen, the screen's pixels for another) and swaps, the
    // headless host shows nothing. Nothing without a context.
    void Present();
    // With the main display's context as share context (the main display's own when it is
    // that one), rebuilds the rendering surface for the request over the drawable the view's
    // bounds give now.
    void RecreateSurface(const RenderingSurfaceRequest& request);
    // Asks for a rendering size; the surface is rebuilt for it after the display's next
    // present (with a context), and the requested size then reads the target's real size.
    void RequestRenderingResolution(float width, float height);
    // (-1, -1) until a size is asked for.
    float GetRequestedRenderingWidth() const { return m_RequestedRenderingWidth; }
    float GetRequestedRenderingHeight() const { return m_RequestedRenderingHeight; }
    bool NeedsSurfaceRecreate() const { return m_NeedRecreateSurface; }
    VexelRenderingSurface& GetSurface() { return m_Surface; }
    const VexelRenderingSurface& GetSurface() const { return m_Surface; }
    int32_t GetSurfaceBuildCount() const { return m_SurfaceBuildCount; }

    const Screen& GetScreen() const { return *m_Screen; }
    Window* GetWindow() { return m_Window.get(); }
    VexelView* GetView() { return m_View.get(); }
    EglContext* GetContext() { return m_Surface.context; }
    // The drawable size in pixels.
    int32_t GetScreenWidth() const { return m_ScreenWidth; }
    int32_t GetScreenHeight() const { return m_ScreenHeight; }
    // The presents asked of the connection, with or without a context.
    int32_t GetPresentCount() const { return m_PresentCount; }

private:
    void TakeDrawableSizeFromView();

    AppHost& m_Host;
    const Screen* m_Screen;
    std::unique_ptr<Window> m_Window;
    std::unique_ptr<VexelView> m_View;
    int32_t m_ScreenWidth = 0;
    int32_t m_ScreenHeight = 0;
    int32_t m_PresentCount = 0;
    Drawable m_Drawable;
    VexelRenderingSurface m_Surface;
    int32_t m_SurfaceBuildCount = 0;
    bool m_HasExternalView = false;
    float m_ViewContentScale = 1.0f;
    bool m_NeedRecreateSurface = false;
    float m_RequestedRenderingWidth = -1.0f;
    float m_RequestedRenderingHeight = -1.0f;
};

class DisplayManager
{
public:
    // Creates the instance over the host and the platform's screens, the first being the main
    // one. A second call stops the process with the assertion "[DisplayManager Initialize]
    // called after creating handler".
    static void Initialize(AppHost& host, std::span<const Screen* const> screens);
    // Null before Initialize.
    static DisplayManager* Instance();

    DisplayConnection& GetMainDisplay() { return *m_Connections.front(); }
    int32_t GetDisplayCount() const { return static_cast<int32_t>(m_Connections.size()); }
    // Every display, the main one first.
    void PresentAll();
    // Every display but the main one, which presents from the frame.
    void PresentAllButMain();
    // The engine's display list: one handle per connected screen, in the screens' order.
    void UpdateDisplayListInVexel(EngineFacade& engine);
    // The screen's connection, or null when the screen has none.
    DisplayConnection* GetDisplay(const Screen* screen);
    bool IsDisplayAvailable(const Screen* screen) { return GetDisplay(screen) != nullptr; }
    // A new screen (which must outlive its connection) gets a connection, without window,
    // view or surface until first used; then the display list is told.
    void ScreenDidConnect(const Screen& screen, EngineFacade& engine);
    // The cameras that render into the screen's surface draw to the main screen again, the
    // connection goes, and the display list is told (also for a screen never connected).
    void ScreenDidDisconnect(const Screen& screen, EngineFacade& engine);
    // Before a script's first use of a display: its view when it has none, its surface over
    // the drawable when it has no system framebuffer (no multisampling, the player settings'
    // colour and depth depths); then the main display's context and surface are current
    // again.
    void EnsureDisplayReady(DisplayConnection& connection, EngineFacade& engine);

private:
    DisplayManager(AppHost& host, std::span<const Screen* const> screens);

    AppHost& m_Host;
    core::vector<std::unique_ptr<DisplayConnection>> m_Connections;
};

// The display script class's backends, over a screen handle of the display list. Each first
// makes the display ready (EnsureDisplayReady); false for a handle without a connection
// (nothing else happens then).
// The system size is also the rendering extent the scripts read.
bool GetDisplaySystemSize(const void* screen, int32_t& width, int32_t& height, EngineFacade& engine);
// Each out pointer may be null.
bool GetDisplayRenderingBuffers(const void* screen, RenderSurfaceHandle* color, RenderSurfaceHandle* depth,
                                EngineFacade& engine);
// The main screen asks the engine (RequestMainRenderingResolution); another screen's display
// takes the size after its next present.
bool SetDisplayRenderingResolution(const void* screen, int32_t width, int32_t height, EngineFacade& engine);
