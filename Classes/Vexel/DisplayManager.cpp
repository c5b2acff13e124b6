#include "Classes/Vexel/DisplayManager.h"

#include <cmath>

#include "Classes/Host/EglContext.h"
#include "Classes/Vexel/EngineFacade.h"
#include "Classes/Vexel/ShellAssert.h"

namespace
{
// Main thread; lives to the end of the process.
DisplayManager* g_DisplayManager = nullptr;
} // namespace

DisplayConnection::DisplayConnection(const Screen& screen)
    : m_Screen(&screen), m_ScreenWidth(screen.pixelWidth), m_ScreenHeight(screen.pixelHeight)
{
}

DisplayConnection& DisplayConnection::CreateView(std::unique_ptr<VexelView> view, bool showRightAway)
{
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

void DisplayConnection::TakeDrawableSizeFromView()
{
    const float scale = m_View->GetContentScaleFactor();
    m_ScreenWidth = static_cast<int32_t>(std::round(m_View->GetWidth()) * scale);
    m_ScreenHeight = static_cast<int32_t>(std::round(m_View->GetHeight()) * scale);
}

void DisplayConnection::RecreateSurface(const RenderingSurfaceRequest& request)
{
    if (m_View != nullptr)
        TakeDrawableSizeFromView();
    m_Surface = {.use32bitColor = request.use32bitColor,
                 .use24bitDepth = request.use24bitDepth,
                 .msaaSamples = request.msaaSamples,
                 .targetWidth = request.width,
                 .targetHeight = request.height,
                 .systemWidth = m_ScreenWidth,
                 .systemHeight = m_ScreenHeight};
    ++m_SurfaceBuildCount;
}

void DisplayConnection::CreateContext(EglContext& context)
{
    if (m_Context == nullptr)
        m_Context = &context;
}

void DisplayConnection::Present()
{
    if (m_Context == nullptr)
        return;
    m_Context->Present();
    ++m_PresentCount;
}

void DisplayManager::Initialize(std::span<const Screen* const> screens)
{
    ShellAssert(g_DisplayManager == nullptr, "[DisplayManager Initialize] called after creating handler");
    g_DisplayManager = new DisplayManager(screens);
}

DisplayManager* DisplayManager::Instance()
{
    return g_DisplayManager;
}

DisplayManager::DisplayManager(std::span<const Screen* const> screens)
{
    ShellAssert(!screens.empty(), "DisplayManager needs the main screen");
    for (const Screen* screen : screens)
        m_Connections.push_back(std::make_unique<DisplayConnection>(*screen));
}

void DisplayManager::PresentAllButMain()
{
    for (size_t i = 1; i < m_Connections.size(); ++i)
        m_Connections[i]->Present();
}

void DisplayManager::UpdateDisplayListInVexel(EngineFacade& engine)
{
    core::vector<void*> handles;
    for (const auto& connection : m_Connections)
        handles.push_back(const_cast<Screen*>(&connection->GetScreen()));
    engine.UpdateDisplayList(handles);
}
