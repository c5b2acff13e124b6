#pragma once

// The application controller: the host's delegate, which owns the main window and view and
// drives the engine (through an EngineFacade) over the application's life: the engine
// without graphics at launch; graphics, the first scene and the display link at the first
// activation, one run-loop pass later; pause on resign, resume on a later activation,
// shutdown on termination. Its display link ticks run one engine frame each. Each
// life-cycle message logs "-> <message>()" to standard output. Notification and URL events
// are forwarded as the shell's notifications.
//
// One controller exists at a time: it installs the shell's callback tables (the graphics
// start, a target frame rate change, a finished frame, a change of the allowed orientations)
// while it lives. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "Classes/Host/AppHost.h"
#include "Classes/Host/DisplayLink.h"
#include "Classes/UI/KeyboardDelegate.h"
#include "Classes/UI/Screen.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/VexelView.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Scripting/CoreBindings/HandheldPlayerHooks.h"

class DisplayConnection;
class EngineFacade;
struct PlatformObject;
struct PropertyListValue;
struct Window;
class WWWConnectionLoop;

// The display link's interval at creation: 60 / the display-link frame rate, truncated.
int32_t DisplayLinkIntervalForFrameRate(int32_t displayLinkFrameRate);
// The interval after a change of the target frame rate: 1 for a rate of 0 or less, else
// 60 / rate truncated, and 1 where that gives 0.
int32_t DisplayLinkIntervalForFrameRateChange(int32_t frameRate);

class AppController final : public AppHostDelegate, public VexelViewHost
{
public:
    // The bundle's interface answers choose the splash screen's image.
    AppController(AppHost& host, EngineFacade& engine, const Screen& mainScreen, core::string bundlePath,
                  const BundleInterfaceInfo& bundleInfo = {});
    ~AppController() override;
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // Keeps the notification the application was opened with, starts the device's
    // orientation notifications, makes the display manager over the main and the external
    // screens, the main view and window, then starts the engine without graphics.
    void DidFinishLaunching(const LaunchOptions& options) override;
    void DidBecomeActive() override;
    void WillResignActive() override;
    void DidEnterBackground() override;
    void WillEnterForeground() override;
    void WillTerminate() override;
    // Hands the touches to the main view.
    void TouchesChanged(std::span<const HostTouch> touches) override;
    // The platform rotates the root controller to the device's orientation when the engine
    // asks for automatic rotation and allows that orientation; before the game view the
    // root controller is the splash screen's.
    void DeviceOrientationChanged(int32_t orientation) override;
    // The keyboard and the wheel go to the engine's input once it has started.
    void KeyChanged(core::string_view keyName, bool down) override;
    void TextTyped(core::string_view text) override;
    void WheelScrolled(float steps) override;
    // The engine's allowed orientations changed: the last device orientation is tried again.
    void AttemptRotationToDeviceOrientation();
    void DidReceiveMemoryWarning();

    // The forwarded events. Each posts its notification (NotificationCenter.h) with the
    // controller as the object, then hands the event on: a received notification joins its
    // list (Runtime/Platform/ReceivedNotifications.h), which keeps a reference of its own; the
    // registration's answer is stored (Runtime/Platform/RemoteNotificationRegistration.h).
    void DidReceiveLocalNotification(PlatformObject* notification);
    void DidReceiveRemoteNotification(PlatformObject* payload);
    void DidRegisterForRemoteNotifications(std::span<const uint8_t> deviceToken);
    void DidFailToRegisterForRemoteNotifications(PlatformObject* error);
    // Posts the URL, the application that opened it and the annotation, each only when
    // given; always handled.
    bool OpenURL(const char* url, const char* sourceApplication, const PropertyListValue* annotation);

    // Makes the main view (stored as the engine's view); the main display's connection puts
    // it in its window at launch.
    std::unique_ptr<VexelView> InitVexelView();
    // The main view's size, orientation and surface for the on-screen keyboard.
    KeyboardViewGeometry KeyboardGeometry() const;
    // Checks that the view and the window exist ("_vexelView should be inited at this point",
    // "_window should be inited at this point"), shows the window with the view as root and
    // covers it with the splash screen.
    void CreateViewHierarchy();
    // The first activation's start, run one pass after it.
    void StartVexel();
    void ShowGameUI();
    void CreateDisplayLink();
    // The display link's tick.
    void RepaintDisplayLink();
    void Repaint();

    // Turns the main view to the orientation the engine asked for: the drawable follows the
    // view's bounds, the view rotates with its notifications and rebuilds its surface.
    void OrientVexel(int32_t orientation);
    void OnForcedOrientation(int32_t orientation);
    // The root controller's orientation after the platform rotated it.
    void UpdateOrientationFromController(int32_t interfaceOrientation);
    // The root controller's answers to the platform.
    int32_t SupportedInterfaceOrientations();
    bool ShouldAutorotate();
    // The question of systems before iOS6: under automatic rotation whether the orientation is
    // allowed, else whether it is the requested one.
    bool ShouldAutorotateToInterfaceOrientation(int32_t interfaceOrientation);

    // The engine's callbacks.
    void CallbackGfxInited();
    void CallbackPresent();
    void CallbackFramerateChange(int32_t frameRate);
    // Scripts' loading indicator over the game view (nothing before the view exists).
    void CallbackStartActivityIndicator(int32_t style);
    // Scripts' full-screen movie (MoviePlayerContext.h), resolved against the bundle.
    bool CallbackPlayFullScreenMovie(core::string_view path, MovieColorBytes background, int32_t controlMode,
                                     int32_t scalingMode);

    // Called after each display-link tick, whether it ran a frame or the application was
    // inactive, not after the resign's repaint (the player counts its frames and takes its
    // screenshots there, so a frame count ends a run in any state).
    void SetFrameObserver(std::function<void()> observer) { m_FrameObserver = std::move(observer); }
    // The platform's screens besides the main one, connected at launch (before it); each must
    // outlive the controller.
    void SetExternalScreens(std::span<const Screen> screens) { m_ExternalScreens = screens; }

    // VexelViewHost.
    bool IsEngineStarted() const override { return m_EngineStarted; }
    bool IsGraphicsInitialized() const override { return m_GraphicsInitialized; }
    bool IsMSAASupported() const override;
    const VexelRenderingSurface& GetMainSurface() const override;
    void RecreateMainSurface(const RenderingSurfaceRequest& request) override;
    void RunFrameWithoutPresent() override;
    void RunPlayerFrame() override;
    RenderPluginDelegate* GetRenderDelegate() const override { return m_RenderDelegate; }

    // A plug-in's delegate, attached before graphics start and kept; null detaches.
    void SetRenderDelegate(RenderPluginDelegate* renderDelegate) { m_RenderDelegate = renderDelegate; }

    bool DidResignActive() const { return m_DidResignActive; }
    // Null before CreateDisplayLink.
    const DisplayLink* GetDisplayLink() const { return m_DisplayLink ? &*m_DisplayLink : nullptr; }
    DisplayConnection* GetMainDisplay() { return m_MainDisplay; }
    AppHost& GetHost() { return m_Host; }
    Window* GetWindow() { return m_Window; }
    VexelView* GetVexelView() { return m_VexelView; }
    EngineFacade& GetEngine() { return m_Engine; }
    // From CreateViewHierarchy until ShowGameUI; null otherwise.
    const SplashScreen* GetSplashScreen() const { return m_Splash ? &*m_Splash : nullptr; }

private:
    // Makes the main surface's engine buffers the engine's back buffer.
    void BindMainSurface();
    // The splash controller is the root controller until the game view shows: it turns to
    // every device orientation the bundle supports; a tablet's splash loads the image of the
    // new orientation, a phone's stays portrait.
    void RotateSplash(int32_t orientation);

    AppHost& m_Host;
    EngineFacade& m_Engine;
    const Screen& m_MainScreen;
    std::span<const Screen> m_ExternalScreens;
    const core::string m_BundlePath;
    const BundleInterfaceInfo m_BundleInfo;
    std::optional<SplashScreen> m_Splash;

    VexelView* m_VexelView = nullptr;
    Window* m_Window = nullptr;
    // The downloads' view of the host's run loop, handed over at launch.
    WWWConnectionLoop* m_DownloadLoop = nullptr;
    VexelView* m_RootView = nullptr;
    DisplayConnection* m_MainDisplay = nullptr;
    std::optional<DisplayLink> m_DisplayLink;
    std::function<void()> m_FrameObserver;
    RenderPluginDelegate* m_RenderDelegate = nullptr;
    // The host's touches that began on an overlay view (the ad banner) and have not ended.
    std::vector<uint64_t> m_OverlayTouches;
    // The platform's interface orientation of the root controller.
    int32_t m_InterfaceOrientation = 1;
    // The host's last device orientation; 0 before the first.
    int32_t m_DeviceOrientation = 0;

    // Set by ShowGameUI, never cleared: graphics, the first scene and the game view are up.
    bool m_EngineStarted = false;
    // From the end of WillResignActive to the end of DidBecomeActive: ticks and presents do
    // nothing.
    bool m_DidResignActive = false;
    // Set by CallbackGfxInited, never cleared.
    bool m_GraphicsInitialized = false;
    // Around the frames the shell runs outside the display link: presents do nothing.
    bool m_SuppressPresent = false;
};
