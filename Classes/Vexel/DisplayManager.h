#pragma once

// The displays the shell draws to: one DisplayConnection per platform screen (window, view,
// drawable size, rendering context), kept by the process's one DisplayManager. This
// platform has one screen, the main one; its connection presents the host's main surface.
// Main thread.

#include <cstdint>
#include <memory>
#include <span>

#include "Classes/UI/Screen.h"
#include "Classes/UI/VexelView.h"
#include "Classes/UI/Window.h"
#include "Runtime/Core/Utilities/CoreString.h"

class EglContext;
class EngineFacade;

class DisplayConnection
{
public:
    explicit DisplayConnection(const Screen& screen);

    // Does nothing when a view exists; otherwise makes the window on the screen and puts the
    // view in it (shown at once when asked), and takes the drawable size from the view.
    // Surface rebuilds take it from the view again.
    DisplayConnection& CreateView(std::unique_ptr<VexelView> view, bool showRightAway);
    // The context the connection presents with; the first one given stays.
    void CreateContext(EglContext& context);
    // Shows the finished frame; nothing without a context.
    void Present();
    // Rebuilds the rendering surface for the request over the drawable the view's bounds
    // give now; the target size is the request's.
    void RecreateSurface(const RenderingSurfaceRequest& request);
    const RenderingSurfaceState& GetSurface() const { return m_Surface; }
    int32_t GetSurfaceBuildCount() const { return m_SurfaceBuildCount; }

    const Screen& GetScreen() const { return *m_Screen; }
    Window* GetWindow() { return m_Window.get(); }
    VexelView* GetView() { return m_View.get(); }
    EglContext* GetContext() { return m_Context; }
    // The drawable size in pixels.
    int32_t GetScreenWidth() const { return m_ScreenWidth; }
    int32_t GetScreenHeight() const { return m_ScreenHeight; }
    int32_t GetPresentCount() const { return m_PresentCount; }

private:
    void TakeDrawableSizeFromView();

    const Screen* m_Screen;
    std::unique_ptr<Window> m_Window;
    std::unique_ptr<VexelView> m_View;
    EglContext* m_Context = nullptr;
    int32_t m_ScreenWidth = 0;
    int32_t m_ScreenHeight = 0;
    int32_t m_PresentCount = 0;
    RenderingSurfaceState m_Surface;
    int32_t m_SurfaceBuildCount = 0;
};

class DisplayManager
{
public:
    // Creates the instance over the platform's screens, the first being the main one. A
    // second call stops the process with the assertion "[DisplayManager Initialize] called
    // after creating handler".
    static void Initialize(std::span<const Screen* const> screens);
    // Null before Initialize.
    static DisplayManager* Instance();

    DisplayConnection& GetMainDisplay() { return *m_Connections.front(); }
    int32_t GetDisplayCount() const { return static_cast<int32_t>(m_Connections.size()); }
    // Every display but the main one, which presents from the frame.
    void PresentAllButMain();
    // The engine's display list: one handle per connected screen, in the screens' order.
    void UpdateDisplayListInVexel(EngineFacade& engine);

private:
    explicit DisplayManager(std::span<const Screen* const> screens);

    core::vector<std::unique_ptr<DisplayConnection>> m_Connections;
};
