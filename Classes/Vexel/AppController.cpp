/*
 * Runs the application from launch to termination, turning the host's events into engine calls and
 * the engine's callbacks into shell actions. The constructor publishes the controller in
 * g_Controller and installs hook tables whose functions reach it there; the destructor takes them
 * out before clearing the pointer. Launch builds the view and the splash, the first activation
 * posts StartVexel, and from then on a display link drives RepaintDisplayLink. m_DidResignActive
 * stops ticks and presents, while m_SuppressPresent stops presents alone. Rotation goes to the
 * splash while it exists and to the game view afterwards.
 */
#include "Classes/Vexel/AppController.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <utility>

#include "Classes/AdBanner/AdViewController.h"
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/KeyboardDelegate.h"
#include "Classes/UI/Orientation.h"
#include "Classes/UI/VexelView.h"
#include "Classes/UI/Window.h"
#include "Classes/Vexel/AdvertisementServices.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Classes/Vexel/EngineFacade.h"
#include "Classes/Vexel/GLESHelper.h"
#include "Classes/Vexel/MoviePlayerContext.h"
#include "Classes/Vexel/NotificationCenter.h"
#include "Classes/Vexel/PropertyList.h"
#include "Classes/Vexel/RenderPluginDelegate.h"
#include "Classes/Vexel/ShellAssert.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/MainThreadCalls.h"
#include "Runtime/GfxDevice/GLES/FramePresented.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/MotionSensors.h"
#include "Runtime/Platform/OSVersionFlags.h"
#include "Runtime/Platform/ReceivedNotifications.h"
#include "Runtime/Platform/RemoteNotificationRegistration.h"
#include "Runtime/Platform/Web/WWWConnection.h"
#include "Runtime/Player/Engine/ShellCallbackHooks.h"
#include "Runtime/Scripting/GraphicsBindings/DisplayScriptHooks.h"

namespace
{

// The downloads' transfers run on the host's run loop.
class HostLoopForDownloads final : public WWWConnectionLoop
{
public:
    // Keeps only a reference, so the host's run loop must outlive this adapter.
    explicit HostLoopForDownloads(RunLoop& loop) : m_Loop(loop) {}
    void AddFdSource(int fd, std::function<void()> onReadable) override
    {
        m_Loop.AddFdSource(fd, std::move(onReadable));
    }
    void RemoveFdSource(int fd) override { m_Loop.RemoveFdSource(fd); }

private:
    RunLoop& m_Loop;
};

// Main thread: the one controller while it lives; the shell's callback tables reach it here.
AppController* g_Controller = nullptr;

// Most of these functions use g_Controller without a null test, so the table may be installed only
// while the pointer is set.
constexpr ShellCallbackHooks kShellCallbacks{
    .graphicsInitialized = [] { g_Controller->CallbackGfxInited(); },
    .targetFrameRateChanged = [](int32_t frameRate) { g_Controller->CallbackFramerateChange(frameRate); },
    .hideOnScreenKeyboard = [] { KeyboardDelegate::HideIfExists(); },
    .startActivityIndicator = [](int32_t style) { g_Controller->CallbackStartActivityIndicator(style); },
    .stopActivityIndicator = &HideActivityIndicator,
    .playFullScreenMovie =
        [](core::string_view path, MovieColorBytes background, int32_t controlMode, int32_t scalingMode)
    { return g_Controller->CallbackPlayFullScreenMovie(path, background, controlMode, scalingMode); },
    // The game's own Quit ends the run as closing the window does.
    .quitRequested = [] { g_Controller->GetHost().RequestTermination(0); },
};
constexpr FramePresentedHooks kFramePresented{
    .framePresented = [](const GfxFrameStats&) { g_Controller->CallbackPresent(); },
};
// The ad banner's retry waits on the host's run loop, on the host's clock.
constexpr AdRetryTimer kAdRetryTimer{
    .schedule = [](double seconds, void (*fire)())
    { return g_Controller->GetHost().GetRunLoop().AddTimer(seconds, fire); },
    .cancel = [](uint64_t handle) { g_Controller->GetHost().GetRunLoop().CancelTimer(handle); },
};
constexpr DisplayScriptHooks kDisplayScripts{
    .getSystemSize = [](const void* screen, int32_t& width, int32_t& height)
    { return GetDisplaySystemSize(screen, width, height, g_Controller->GetEngine()); },
    .getRenderingBuffers = [](const void* screen, RenderSurfaceHandle* color, RenderSurfaceHandle* depth)
    { return GetDisplayRenderingBuffers(screen, color, depth, g_Controller->GetEngine()); },
    .setRenderingResolution = [](const void* screen, int32_t width, int32_t height)
    { return SetDisplayRenderingResolution(screen, width, height, g_Controller->GetEngine()); },
};
constexpr InterfaceRotationHooks kInterfaceRotation{
    .attemptRotationToDeviceOrientation = [] { g_Controller->AttemptRotationToDeviceOrientation(); },
};
} // namespace

int32_t DisplayLinkIntervalForFrameRate(int32_t displayLinkFrameRate)
{
    // The fraction is dropped: 30 gives 2, and 25 gives 2.4, hence 2. A rate above 60 gives 0,
    // which CreateDisplayLink asserts against.
    return static_cast<int32_t>(60.0f / static_cast<float>(displayLinkFrameRate));
}

int32_t DisplayLinkIntervalForFrameRateChange(int32_t frameRate)
{
    // Tested first so that the division below never sees zero or a negative rate.
    if (frameRate <= 0)
        return 1;
    const auto interval = static_cast<int32_t>(60.0f / static_cast<float>(frameRate));
    // A rate of 120 gives 0.5, truncated to 0, and is raised to 1, the shortest interval used
    // here.
    return interval > 0 ? interval : 1;
}

AppController::AppController(AppHost& host, EngineFacade& engine, const Screen& mainScreen,
                             core::string bundlePath, const BundleInterfaceInfo& bundleInfo)
    : m_Host(host), m_Engine(engine), m_MainScreen(mainScreen), m_BundlePath(std::move(bundlePath)),
      m_BundleInfo(bundleInfo)
{
    // The hook tables reach the controller through a single global, so a second one may not be
    // made while the first lives.
    VexelAssert(g_Controller == nullptr);
    // Set before the installs below, because the installed functions use the pointer as soon as
    // anything calls them.
    g_Controller = this;
    HookSlot<ShellCallbackHooks>::Install(kShellCallbacks);
    HookSlot<FramePresentedHooks>::Install(kFramePresented);
    HookSlot<InterfaceRotationHooks>::Install(kInterfaceRotation);
    SetAdRetryTimer(&kAdRetryTimer);
    HookSlot<DisplayScriptHooks>::Install(kDisplayScripts);
    InstallAdvertisementServices(*this);
}

AppController::~AppController()
{
    // The keyboard delegate outlives the controller, and the geometry callback it was given at
    // launch captures this, so it has to be detached here. Existing() may return null when launch
    // never ran.
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->DetachView();
    ReleaseFullScreenMovie();
    // Runs the queued main-thread calls as well, so it comes while g_Controller and the engine
    // reference are still usable.
    RemoveAdvertisementServices();
    HookSlot<DisplayScriptHooks>::Remove(kDisplayScripts);
    // The banner lives in the game view and its retry on the host's loop: both go first.
    AdViewController::Release();
    SetAdRetryTimer(nullptr);
    AdViewController::SetGameViewSize(0.0f, 0.0f);
    HookSlot<InterfaceRotationHooks>::Remove(kInterfaceRotation);
    StopMotionSensors();
    // The view hierarchy's leftovers when the game view never showed.
    HideActivityIndicator();
    HookSlot<FramePresentedHooks>::Remove(kFramePresented);
    HookSlot<ShellCallbackHooks>::Remove(kShellCallbacks);
    if (m_DownloadLoop != nullptr)
    {
        // The downloads let go of the adapter before it is deleted; the other way round they would
        // hold a dangling pointer.
        SetWWWConnectionLoop(nullptr);
        delete m_DownloadLoop;
    }
    // Cleared last, after the tables whose functions dereference it are gone.
    g_Controller = nullptr;
}

RenderPluginDelegate* GetApplicationRenderDelegate()
{
    return g_Controller != nullptr ? g_Controller->GetRenderDelegate() : nullptr;
}

void AppController::DidFinishLaunching(const LaunchOptions& options)
{
    LogPrintf("-> applicationDidFinishLaunching()\n");
    // The notifications that opened the application are stored before the engine starts further
    // down.
    AppendLocalNotification(options.localNotification);
    AppendRemoteNotification(options.remoteNotification);
    StartDeviceOrientationNotifications();
    // The main screen comes first, followed by the external ones in the order they were given to
    // SetExternalScreens.
    core::vector<const Screen*> screens{&m_MainScreen};
    for (const Screen& screen : m_ExternalScreens)
        screens.push_back(&screen);
    DisplayManager::Initialize(m_Host, screens);
    // InitVexelView also sets m_VexelView, which CreateViewHierarchy checks and uses below. The
    // window comes from the display connection, so this has to precede both.
    m_MainDisplay = &DisplayManager::Instance()->GetMainDisplay().CreateView(InitVexelView(), false);
    m_Window = m_MainDisplay->GetWindow();
    // The keyboard controller lives for the process: a second launch in one process (the
    // tests') keeps the first.
    if (KeyboardDelegate::Existing() == nullptr)
        KeyboardDelegate::Initialize();
    KeyboardDelegate::Instance().AttachView(m_Host.GetRunLoop(), [this] { return KeyboardGeometry(); });
    // A repeated launch on the same controller keeps the adapter it already made. The controller
    // owns it through a raw pointer and deletes it in the destructor.
    if (m_DownloadLoop == nullptr)
    {
        m_DownloadLoop = new HostLoopForDownloads(m_Host.GetRunLoop());
        SetWWWConnectionLoop(m_DownloadLoop);
    }
    CreateViewHierarchy();
    m_Engine.StartEngineWithoutGraphics(m_BundlePath);
    NotificationCenter::Default().Post(kApplicationDidFinishLaunching, this);
}

KeyboardViewGeometry AppController::KeyboardGeometry() const
{
    KeyboardViewGeometry geometry;
    const VexelView* view = m_MainDisplay != nullptr ? m_MainDisplay->GetView() : nullptr;
    // Before launch has made the display there is nothing to measure, and the caller gets a
    // default geometry.
    if (view == nullptr)
        return geometry;
    // Width and height are the view's own size, while the target fields below are the size of the
    // rendering surface, which can differ from it.
    geometry.width = view->GetWidth();
    geometry.height = view->GetHeight();
    geometry.landscape = IsLandscapeOrientation(view->GetContentOrientation());
    geometry.targetWidth = static_cast<float>(m_MainDisplay->GetSurface().targetW);
    geometry.targetHeight = static_cast<float>(m_MainDisplay->GetSurface().targetH);
    geometry.screenDPI = GetScreenDPI();
    return geometry;
}

std::unique_ptr<VexelView> AppController::InitVexelView()
{
    auto view = std::make_unique<VexelView>(m_MainScreen, m_Engine);
    view->SetContentScaleFactor(m_MainScreen.scale);
    view->SetHost(this);
    // Ownership leaves with the returned pointer. m_VexelView stays a plain observer of the same
    // object, which moving the unique_ptr does not relocate.
    m_VexelView = view.get();
    return view;
}

void AppController::CreateViewHierarchy()
{
    ShellAssert(m_VexelView != nullptr, "_vexelView should be inited at this point");
    ShellAssert(m_Window != nullptr, "_window should be inited at this point");
    // Only remembered here. The window becomes visible at once, but it gets this root view in
    // ShowGameUI, after the splash has gone.
    m_RootView = m_VexelView;
    m_Window->visible = true;
    AdViewController::SetGameViewSize(m_VexelView->GetWidth(), m_VexelView->GetHeight());
    // Sizes are turned from pixels into points: a 640 x 960 screen at scale 2 gives a height of
    // 480 here and a width of 320 below.
    const LaunchImageDevice device{.iOS7 = GetOSVersionFlags().iOS7,
                                   .tablet = GetDeviceDescription().isTablet,
                                   .screenHeight =
                                       static_cast<float>(m_MainScreen.pixelHeight) / m_MainScreen.scale,
                                   .scale = m_MainScreen.scale};
    m_Splash.emplace(m_BundlePath, device, m_BundleInfo,
                     static_cast<float>(m_MainScreen.pixelWidth) / m_MainScreen.scale, device.screenHeight);
    const int32_t orientation = EngineOrientationFromInterface(m_InterfaceOrientation);
    m_Splash->UpdateOrientation(orientation);
    // A phone's splash stays portrait; a tablet's follows the controller.
    OrientView(m_InterfaceOrientation, device.tablet ? orientation : 1, GetOSVersionFlags().iOS8,
               m_Splash->GetBounds());
    // A splash without an image shows nothing on the host, but its bounds still place the activity
    // indicator.
    if (m_Splash->HasImage())
        m_Host.ShowSplashImage(m_Splash->GetPixels().data(), m_Splash->GetImageWidth(),
                               m_Splash->GetImageHeight());
    ShowActivityIndicator(m_Splash->GetBounds(), m_BundleInfo.activityIndicatorStyle, m_MainScreen.scale);
}

void AppController::DidBecomeActive()
{
    LogPrintf("-> applicationDidBecomeActive()\n");
    // Tested before the resign flag, so an application that resigned before its engine was up is
    // started rather than resumed. Posting lets this activation return before the graphics start
    // runs.
    if (!m_EngineStarted)
        m_Host.GetRunLoop().Post([this] { StartVexel(); });
    else if (m_DidResignActive)
        m_Engine.SetPlayerPaused(false);
    // Cleared whichever branch ran, since ticks and presents do nothing while it is set.
    m_DidResignActive = false;
    NotificationCenter::Default().Post(kApplicationDidBecomeActive, this);
}

bool AppController::CallbackPlayFullScreenMovie(core::string_view path, MovieColorBytes background,
                                                int32_t controlMode, int32_t scalingMode)
{
    return StartFullScreenMovie(path, background, controlMode, scalingMode, *this, m_Host.GetRunLoop(),
                                m_BundlePath);
}

void AppController::WillResignActive()
{
    LogPrintf("-> applicationWillResignActive()\n");
    if (m_EngineStarted)
    {
        // The pause, the last frame and the repaint come before m_DidResignActive is set. Once it
        // is true, RepaintDisplayLink returns before drawing and CallbackPresent drops the frame,
        // so the final picture would not reach the screen.
        m_Engine.SetPlayerPaused(true);
        m_Engine.StopFullScreenMovie();
        m_Engine.RunLastFrameBeforePause();
        RepaintDisplayLink();
    }
    m_DidResignActive = true;
    NotificationCenter::Default().Post(kApplicationWillResignActive, this);
}

void AppController::DidEnterBackground()
{
    LogPrintf("-> applicationDidEnterBackground()\n");
    NotificationCenter::Default().Post(kApplicationDidEnterBackground, this);
}

void AppController::WillEnterForeground()
{
    LogPrintf("-> applicationWillEnterForeground()\n");
    m_VexelView->RecreateGLESSurfaceIfNeeded();
    NotificationCenter::Default().Post(kApplicationWillEnterForeground, this);
}

void AppController::WillTerminate()
{
    LogPrintf("-> applicationWillTerminate()\n");
    // The engine is already shut down when observers get the termination notification.
    m_Engine.ShutdownPlayer();
    NotificationCenter::Default().Post(kApplicationWillTerminate, this);
}

void AppController::TouchesChanged(std::span<const HostTouch> touches)
{
    // A cancellable movie's touch catcher covers the game view.
    if (MoviePlayerContext* movie = MoviePlayerContext::CurrentPlayingContext();
        movie && movie->OfferTouches(touches))
        return;
    // Top down: a touch that begins on the ad banner stays with it until it ends, even when the
    // banner goes meanwhile; the others reach the game view.
    HostTouch forGameView[VexelView::kMaxHostTouches];
    // Counts the touches kept for the game view, which are packed at the front of the array in
    // their original order.
    size_t count = 0;
    for (const HostTouch& touch : touches)
    {
        const auto owned = std::find(m_OverlayTouches.begin(), m_OverlayTouches.end(), touch.id);
        const bool finished =
            touch.phase == HostTouch::Phase::kEnded || touch.phase == HostTouch::Phase::kCancelled;
        // A new touch may reuse the id of one whose end never arrived. The stale entry is dropped
        // and the touch falls through to the hit test as a fresh one.
        if (touch.phase == HostTouch::Phase::kBegan && owned != m_OverlayTouches.end())
            m_OverlayTouches.erase(owned);
        else if (owned != m_OverlayTouches.end())
        {
            // If touch 7 began on the banner, its moves are swallowed, and its end removes the id
            // and is swallowed too, so the game view never sees half a gesture.
            if (finished)
                m_OverlayTouches.erase(owned);
            continue;
        }
        if (touch.phase == HostTouch::Phase::kBegan && AdViewController::HitTest(touch.x, touch.y))
        {
            m_OverlayTouches.push_back(touch.id);
            continue;
        }
        // Touches beyond the array's capacity are dropped, which keeps the write in bounds.
        if (count < VexelView::kMaxHostTouches)
            forGameView[count++] = touch;
    }
    if (count > 0)
        m_VexelView->ProcessTouchSet(std::span<const HostTouch>(forGameView, count));
}

void AppController::KeyChanged(core::string_view keyName, bool down)
{
    // The on-screen keyboard has first claim. A key it takes does not reach the engine, and one it
    // leaves is ignored until the engine has started.
    if (KeyboardDelegate::HostKeyTaken(keyName, down))
        return;
    if (m_EngineStarted)
        m_Engine.SetHostKeyState(keyName, down);
}

void AppController::TextTyped(core::string_view text)
{
    if (KeyboardDelegate::HostTextTaken(text))
        return;
    if (m_EngineStarted)
        m_Engine.AddHostInputText(text);
}

void AppController::WheelScrolled(float steps)
{
    if (m_EngineStarted)
        m_Engine.AddHostScrollDelta(steps);
}

void AppController::DeviceOrientationChanged(int32_t orientation)
{
    // Stored before the tests below, so an orientation refused now can be retried. If the device
    // turns to 3 while that is not allowed, AttemptRotationToDeviceOrientation passes 3 in again
    // once the allowed set changes.
    m_DeviceOrientation = orientation;
    if (m_Splash)
    {
        RotateSplash(orientation);
        return;
    }
    // The range test comes first and keeps the shift valid. In this mask orientation n is bit n,
    // so 3 tests the value 8. The last test skips a turn to the orientation the view already has.
    if (orientation < 1 || orientation > 4 || !ShouldAutorotate() ||
        (SupportedInterfaceOrientations() & (1 << orientation)) == 0 ||
        orientation == m_VexelView->GetContentOrientation())
        return;
    // From iOS8 on the platform turns the root controller's coordinate space: the root view's
    // bounds swap on a quarter turn before the controller is told.
    const bool quarterTurn =
        IsLandscapeOrientation(orientation) != IsLandscapeOrientation(m_InterfaceOrientation);
    if (GetOSVersionFlags().iOS8 && quarterTurn)
    {
        OrientedView& bounds = m_VexelView->GetBounds();
        std::swap(bounds.width, bounds.height);
    }
    // Stored before the call below, because OnForcedOrientation hands m_InterfaceOrientation to
    // OrientView.
    m_InterfaceOrientation = orientation;
    UpdateOrientationFromController(orientation);
}

void AppController::RotateSplash(int32_t orientation)
{
    // Uses the bundle's orientations rather than the engine's, and compares with the controller's
    // orientation, because a phone's splash keeps its content at 1 whatever way the controller is
    // turned.
    if (orientation < 1 || orientation > 4 ||
        (SplashSupportedInterfaceOrientations(m_BundleInfo) & (1 << orientation)) == 0 ||
        orientation == m_InterfaceOrientation)
        return;
    const bool iOS8 = GetOSVersionFlags().iOS8;
    OrientedView& bounds = m_Splash->GetBounds();
    // Compared before m_InterfaceOrientation is overwritten. Going from 1 to a landscape value
    // swaps 320 x 480 to 480 x 320; going from one landscape value to the other swaps nothing.
    if (iOS8 && IsLandscapeOrientation(orientation) != IsLandscapeOrientation(m_InterfaceOrientation))
        std::swap(bounds.width, bounds.height);
    m_InterfaceOrientation = orientation;
    const bool tablet = GetDeviceDescription().isTablet;
    if (tablet)
    {
        m_Splash->UpdateOrientation(orientation);
        if (m_Splash->HasImage())
            m_Host.ShowSplashImage(m_Splash->GetPixels().data(), m_Splash->GetImageWidth(),
                                   m_Splash->GetImageHeight());
    }
    OrientView(m_InterfaceOrientation, tablet ? orientation : 1, iOS8, bounds);
}

void AppController::AttemptRotationToDeviceOrientation()
{
    // Zero means the host has not reported an orientation yet, so there is nothing to retry.
    if (m_DeviceOrientation != 0)
        DeviceOrientationChanged(m_DeviceOrientation);
}

void AppController::DidReceiveMemoryWarning()
{
    LogPrintf("WARNING -> applicationDidReceiveMemoryWarning()\n");
}

void AppController::DidReceiveLocalNotification(PlatformObject* notification)
{
    NotificationCenter::Default().Post(kVexelDidReceiveLocalNotification, this, notification);
    AppendLocalNotification(notification);
}

void AppController::DidReceiveRemoteNotification(PlatformObject* payload)
{
    NotificationCenter::Default().Post(kVexelDidReceiveRemoteNotification, this, payload);
    AppendRemoteNotification(payload);
}

void AppController::DidRegisterForRemoteNotifications(std::span<const uint8_t> deviceToken)
{
    // Observers receive the address of the span parameter, not of the bytes. It is good only until
    // this method returns.
    NotificationCenter::Default().Post(kVexelDidRegisterForRemoteNotificationsWithDeviceToken, this,
                                       &deviceToken);
    StoreRemoteNotificationDeviceToken(deviceToken);
}

void AppController::DidFailToRegisterForRemoteNotifications(PlatformObject* error)
{
    NotificationCenter::Default().Post(kVexelDidFailToRegisterForRemoteNotificationsWithError, this, error);
    StoreRemoteNotificationRegistrationError(error);
}

bool AppController::OpenURL(const char* url, const char* sourceApplication,
                            const PropertyListValue* annotation)
{
    PropertyListValue info;
    info.kind = PropertyListValue::Kind::kDictionary;
    // Keys and values are parallel arrays, so both grow together and entry i of one belongs to
    // entry i of the other.
    const auto add = [&info](const char* key, PropertyListValue value)
    {
        info.keys.emplace_back(key);
        info.values.push_back(std::move(value));
    };
    const auto text = [](const char* string)
    {
        PropertyListValue value;
        value.string = string;
        return value;
    };
    if (url != nullptr)
        add("url", text(url));
    if (sourceApplication != nullptr)
        add("sourceApplication", text(sourceApplication));
    if (annotation != nullptr)
        add("annotation", *annotation);
    // The dictionary is a local, so an observer that needs it after the post must copy it.
    NotificationCenter::Default().Post(kVexelOnOpenURL, this, &info);
    return true;
}

void AppController::StartVexel()
{
    // Graphics come up first, the display list is handed over before the first scene loads, and
    // the display link is made last, so no tick can run before the game view and its surface are
    // ready.
    m_Engine.StartEngineGraphics();
    DisplayManager::Instance()->UpdateDisplayListInVexel(m_Engine);
    m_Engine.LoadFirstScene();
    ShowGameUI();
    CreateDisplayLink();
}

void AppController::CallbackStartActivityIndicator(int32_t style)
{
    // A script's indicator is placed over the game view; the one at launch used the splash's
    // bounds.
    if (m_VexelView != nullptr)
        ShowActivityIndicator(m_VexelView->GetBounds(), style, m_MainScreen.scale);
}

void AppController::ShowGameUI()
{
    m_VexelView->RecreateGLESSurface();
    HideActivityIndicator();
    // From here on m_Splash is empty, and DeviceOrientationChanged turns the game view instead of
    // the splash.
    m_Splash.reset();
    m_Window->rootView = m_RootView;
    m_EngineStarted = true;
    // The frame below runs in full, but CallbackPresent returns early, so it is not put on the
    // screen.
    m_SuppressPresent = true;
    BindMainSurface();
    m_Engine.RunPlayerFrame();
    m_SuppressPresent = false;
}

void AppController::CreateDisplayLink()
{
    const int32_t interval = DisplayLinkIntervalForFrameRate(m_Engine.DisplayLinkFrameRate());
    ShellAssert(interval >= 1, "animationFrameInterval >= 1");
    // The callback captures this, which holds because the link is a member and goes with the
    // controller. The observer runs after the repaint even when the repaint returned early.
    m_DisplayLink.emplace(m_Host.GetRunLoop(), interval,
                          [this]
                          {
                              RepaintDisplayLink();
                              if (m_FrameObserver)
                                  m_FrameObserver();
                          });
}

void AppController::RepaintDisplayLink()
{
    // What scripts' objects finalized off the main thread let go of (advertisement views,
    // platform objects) goes here.
    RunQueuedMainThreadCalls();
    // Comes after the queued calls, so released objects are still disposed of while the
    // application is inactive.
    if (m_DidResignActive)
        return;
    Repaint();
    // The main display is left out because CallbackPresent presents it when the engine finishes a
    // frame.
    DisplayManager::Instance()->PresentAllButMain();
    // Leaves the main surface as the engine's back buffer, whatever the other displays' presents
    // bound.
    BindMainSurface();
}

void AppController::Repaint()
{
    m_Host.GetContext().MakeCurrent();
    BindMainSurface();
    const int32_t orientation = m_Engine.GetRequestedOrientation();
    // Handles a fixed orientation requested by the engine. Automatic rotation is left to
    // DeviceOrientationChanged, and a request that already matches the view costs nothing.
    if (orientation != kOrientationAutoRotation && orientation != m_VexelView->GetContentOrientation())
        OrientVexel(orientation);
    // Follows the turn, so a surface that needs rebuilding is rebuilt before the frame is drawn.
    m_VexelView->RecreateGLESSurfaceIfNeeded();
    m_Engine.UpdateFrameInput();
    m_Engine.RunPlayerFrame();
}

void AppController::OrientVexel(int32_t orientation)
{
    // Work already submitted is finished before the view and its surface change size. Before the
    // engine has started this step is skipped.
    if (m_EngineStarted)
        m_Engine.FinishGPUWork();
    // The keyboard is told on both sides of the turn, so the start and finish calls must stay
    // paired around it.
    KeyboardDelegate::StartReorientation();
    OnForcedOrientation(orientation);
    KeyboardDelegate::FinishReorientation();
}

void AppController::OnForcedOrientation(int32_t orientation)
{
    // The view hears of the turn before its bounds change and again through DidRotate once bounds,
    // drawable and layout agree.
    m_VexelView->WillRotateTo(orientation);
    OrientedView& bounds = m_VexelView->GetBounds();
    OrientView(m_InterfaceOrientation, orientation, GetOSVersionFlags().iOS8, bounds);
    // The host's drawable (a window's size may be scaled) turns with the view.
    if ((bounds.width > bounds.height) != (m_Host.GetDrawableWidth() > m_Host.GetDrawableHeight()))
        m_Host.ResizeDrawable(m_Host.GetDrawableHeight(), m_Host.GetDrawableWidth());
    m_VexelView->LayoutSubviews();
    AdViewController::SetGameViewSize(m_VexelView->GetWidth(), m_VexelView->GetHeight());
    m_VexelView->DidRotate();
}

void AppController::UpdateOrientationFromController(int32_t interfaceOrientation)
{
    const int32_t orientation = EngineOrientationFromInterface(interfaceOrientation);
    // The plug-in hears of the orientation before the view turns. Turns that Repaint makes for a
    // fixed request go straight to OrientVexel and do not pass here.
    if (m_RenderDelegate != nullptr)
        m_RenderDelegate->OnOrientationChange(orientation);
    OrientVexel(orientation);
}

int32_t AppController::SupportedInterfaceOrientations()
{
    int32_t allowed = 0;
    // Gathers the engine's four answers into one mask in which orientation n is bit n - 1;
    // allowing 1 and 4 gives 1 | 8 = 9.
    for (int32_t bit : {1, 2, 4, 8})
        allowed |= m_Engine.IsOrientationAllowed(bit) ? bit : 0;
    // The leading :: picks the free function; without it the name would resolve to this method.
    return ::SupportedInterfaceOrientations(m_Engine.GetRequestedOrientation(), allowed);
}

bool AppController::ShouldAutorotate()
{
    return ::ShouldAutorotate(m_Engine.GetRequestedOrientation());
}

bool AppController::ShouldAutorotateToInterfaceOrientation(int32_t interfaceOrientation)
{
    const int32_t requested = m_Engine.GetRequestedOrientation();
    if (requested != kOrientationAutoRotation)
        return interfaceOrientation == requested;
    // The range test guards the shift. Orientation 3 asks the engine about bit 4.
    return interfaceOrientation >= 1 && interfaceOrientation <= 4 &&
           m_Engine.IsOrientationAllowed(1 << (interfaceOrientation - 1));
}

bool AppController::IsMSAASupported() const
{
    return GetSurfaceGLFeatures().msaaSupported;
}

const VexelRenderingSurface& AppController::GetMainSurface() const
{
    // Needs the main display, which exists from DidFinishLaunching on.
    return m_MainDisplay->GetSurface();
}

void AppController::RecreateMainSurface(const RenderingSurfaceRequest& request)
{
    m_MainDisplay->RecreateSurface(request);
    // The engine's back buffer still refers to the buffers from before the rebuild, so the new
    // ones are bound at once.
    BindMainSurface();
}

void AppController::RunFrameWithoutPresent()
{
    m_SuppressPresent = true;
    m_Engine.RunPlayerFrame();
    // The frame's GPU work is finished while presents are still suppressed, so the caller gets
    // control back with the drawing done.
    m_Engine.FinishGPUWork();
    m_SuppressPresent = false;
}

void AppController::RunPlayerFrame()
{
    m_Engine.RunPlayerFrame();
}

void AppController::CallbackGfxInited()
{
    // The main context was made by the graphics start (CreateMainContext); without one (a
    // start that made no device) there is nothing to build on.
    const EglContext* context = m_MainDisplay->GetContext();
    // Surface creation depends on these features, so they are set before the surface is rebuilt
    // below. Without a context they keep their default values.
    SetSurfaceGLFeatures(context != nullptr ? DetectSurfaceGLFeatures(context->GetClientVersion())
                                            : SurfaceGLFeatures{});
    m_GraphicsInitialized = true;
    m_VexelView->RecreateGLESSurface();
    VexelRenderingSurface& surface = m_MainDisplay->GetSurface();
    surface.allowScreenshot = true;
    // The plug-in gets the surface after it has been rebuilt, so it sees the final buffers and
    // size.
    if (m_RenderDelegate != nullptr)
        m_RenderDelegate->MainDisplayInited(&surface);
    BindMainSurface();
    // GL calls need a context, so the viewport is set only when there is one. It covers the whole
    // target surface.
    if (context != nullptr)
        GLESCHK(
            glViewport(0, 0, static_cast<GLsizei>(surface.targetW), static_cast<GLsizei>(surface.targetH)));
}

void AppController::CallbackPresent()
{
    // The engine reports each finished frame here. Frames run by ShowGameUI and
    // RunFrameWithoutPresent, and frames finished after a resign, stay off the screen.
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
    // Has to be repeated whenever the surface is rebuilt or another display may have been bound,
    // because the engine draws into whichever buffers were set last.
    SetRenderingSurfaceAsBackBuffer(m_MainDisplay->GetSurface());
}
