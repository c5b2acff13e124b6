#include "Classes/Vexel/AppController.h"

#include <GLES2/gl2.h>

#include "Classes/UI/VexelView.h"
#include "Classes/UI/Window.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Classes/Vexel/EngineFacade.h"
#include "Classes/Vexel/ShellAssert.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GLES/FramePresented.h"
#include "Runtime/Platform/Shell/GraphicsEntryPoints.h"
#include "Runtime/Player/Engine/ShellCallbackHooks.h"

namespace
{
constexpr int32_t kAutomaticRotation = 5;

// Main thread: the one controller while it lives; the shell's callback tables reach it here.
AppController* g_Controller = nullptr;

constexpr ShellCallbackHooks kShellCallbacks{
    .graphicsInitialized = [] { g_Controller->CallbackGfxInited(); },
    .targetFrameRateChanged = [](int32_t frameRate) { g_Controller->CallbackFramerateChange(frameRate); },
};
constexpr FramePresentedHooks kFramePresented{
    .framePresented = [](const GfxFrameStats&) { g_Controller->CallbackPresent(); },
};
} // namespace

int32_t DisplayLinkIntervalForFrameRate(int32_t displayLinkFrameRate)
{
    return static_cast<int32_t>(60.0f / static_cast<float>(displayLinkFrameRate));
}

int32_t DisplayLinkIntervalForFrameRateChange(int32_t frameRate)
{
    if (frameRate <= 0)
        return 1;
    const auto interval = static_cast<int32_t>(60.0f / static_cast<float>(frameRate));
    return interval > 0 ? interval : 1;
}

AppController::AppController(AppHost& host, EngineFacade& engine, const Screen& mainScreen,
                             core::string bundlePath)
    : m_Host(host), m_Engine(engine), m_MainScreen(mainScreen), m_BundlePath(std::move(bundlePath))
{
    VexelAssert(g_Controller == nullptr);
    g_Controller = this;
    HookSlot<ShellCallbackHooks>::Install(kShellCallbacks);
    HookSlot<FramePresentedHooks>::Install(kFramePresented);
}

AppController::~AppController()
{
    HookSlot<FramePresentedHooks>::Remove(kFramePresented);
    HookSlot<ShellCallbackHooks>::Remove(kShellCallbacks);
    g_Controller = nullptr;
}

void AppController::DidFinishLaunching()
{
    LogPrintf("-> applicationDidFinishLaunching()\n");
    const Screen* screens[] = {&m_MainScreen};
    DisplayManager::Initialize(screens);
    m_MainDisplay = &DisplayManager::Instance()->GetMainDisplay().CreateView(InitVexelView(), false);
    m_Window = m_MainDisplay->GetWindow();
    CreateViewHierarchy();
    m_Engine.StartEngineWithoutGraphics(m_BundlePath);
}

std::unique_ptr<VexelView> AppController::InitVexelView()
{
    auto view = std::make_unique<VexelView>(m_MainScreen);
    view->SetContentScaleFactor(m_MainScreen.scale);
    m_VexelView = view.get();
    return view;
}

void AppController::CreateViewHierarchy()
{
    ShellAssert(m_VexelView != nullptr, "_vexelView should be inited at this point");
    ShellAssert(m_Window != nullptr, "_window should be inited at this point");
    m_RootView = m_VexelView;
    m_Window->visible = true;
}

void AppController::DidBecomeActive()
{
    LogPrintf("-> applicationDidBecomeActive()\n");
    if (!m_EngineStarted)
        m_Host.GetRunLoop().Post([this] { StartVexel(); });
    else if (m_DidResignActive)
        m_Engine.SetPlayerPaused(false);
    m_DidResignActive = false;
}

void AppController::WillResignActive()
{
    LogPrintf("-> applicationWillResignActive()\n");
    if (m_EngineStarted)
    {
        m_Engine.SetPlayerPaused(true);
        m_Engine.StopFullScreenMovie();
        m_Engine.RunLastFrameBeforePause();
        RepaintDisplayLink();
    }
    m_DidResignActive = true;
}

void AppController::DidEnterBackground()
{
    LogPrintf("-> applicationDidEnterBackground()\n");
}

void AppController::WillEnterForeground()
{
    LogPrintf("-> applicationWillEnterForeground()\n");
    m_VexelView->RecreateGLESSurfaceIfNeeded();
}

void AppController::WillTerminate()
{
    LogPrintf("-> applicationWillTerminate()\n");
    m_Engine.ShutdownPlayer();
}

void AppController::TouchesChanged(std::span<const HostTouch> touches)
{
    m_VexelView->ProcessTouchSet(touches);
}

void AppController::DidReceiveMemoryWarning()
{
    LogPrintf("WARNING -> applicationDidReceiveMemoryWarning()\n");
}

void AppController::StartVexel()
{
    m_Engine.StartEngineGraphics();
    DisplayManager::Instance()->UpdateDisplayListInVexel(m_Engine);
    m_Engine.LoadFirstScene();
    ShowGameUI();
    CreateDisplayLink();
}

void AppController::ShowGameUI()
{
    m_VexelView->RecreateGLESSurface();
    m_Window->rootView = m_RootView;
    m_EngineStarted = true;
    m_SuppressPresent = true;
    BindMainSurface();
    m_Engine.RunPlayerFrame();
    m_SuppressPresent = false;
}

void AppController::CreateDisplayLink()
{
    const int32_t interval = DisplayLinkIntervalForFrameRate(m_Engine.DisplayLinkFrameRate());
    ShellAssert(interval >= 1, "animationFrameInterval >= 1");
    m_DisplayLink.emplace(m_Host.GetRunLoop(), interval,
                          [this]
                          {
                              const bool active = !m_DidResignActive;
                              RepaintDisplayLink();
                              if (active && m_FrameObserver)
                                  m_FrameObserver();
                          });
}

void AppController::RepaintDisplayLink()
{
    if (m_DidResignActive)
        return;
    Repaint();
    DisplayManager::Instance()->PresentAllButMain();
    BindMainSurface();
}

void AppController::Repaint()
{
    m_Host.GetContext().MakeCurrent();
    BindMainSurface();
    const int32_t orientation = m_Engine.GetRequestedOrientation();
    if (orientation != kAutomaticRotation && orientation != m_VexelView->GetContentOrientation())
        m_VexelView->OrientVexel(orientation);
    m_VexelView->RecreateGLESSurfaceIfNeeded();
    m_Engine.UpdateFrameInput();
    m_Engine.RunPlayerFrame();
}

void AppController::CallbackGfxInited()
{
    const EglContext& context = m_Host.GetContext();
    if (context.GetClientVersion() == 3)
        m_GLFeatures = {true, true, true};
    else
        m_GLFeatures = {IsGLExtensionAvailable("GL_EXT_discard_framebuffer"),
                        IsGLExtensionAvailable("GL_APPLE_framebuffer_multisample"),
                        IsGLExtensionAvailable("GL_OES_packed_depth_stencil")};
    m_GraphicsInitialized = true;
    m_MainDisplay->CreateContext(m_Host.GetContext());
    m_VexelView->RecreateGLESSurface();
    BindMainSurface();
    if (context.IsCreated())
        glViewport(0, 0, m_MainDisplay->GetScreenWidth(), m_MainDisplay->GetScreenHeight());
}

void AppController::CallbackPresent()
{
    if (m_SuppressPresent || m_DidResignActive)
        return;
    m_MainDisplay->Present();
}

void AppController::CallbackFramerateChange(int32_t frameRate)
{
    // A script may set the rate before the display link exists (in an Awake of the first
    // scene); the link reads the rate itself when it is made.
    if (m_DisplayLink)
        m_DisplayLink->SetFrameInterval(DisplayLinkIntervalForFrameRateChange(frameRate));
}

void AppController::BindMainSurface()
{
    m_Host.GetContext().BindMainFramebuffer();
}
