#pragma once

// What a native plug-in that draws with OpenGL ES itself learns from the shell: the main
// rendering surface when graphics start, the main surface's rebuilds before and after, the
// orientation the content turns to, and each resolved frame; and, as a life-cycle listener,
// the application's launch, activation, backgrounding and termination. A plug-in derives
// from these classes, overrides what it needs and says so in RespondsTo; the application
// controller tells its one delegate, when one is attached (none is in this system, so
// every message goes nowhere). Main thread.

#include <cstdint>
#include <vector>

struct Notification;
struct RenderingSurfaceRequest;
struct VexelRenderingSurface;

// The root of the objects plug-ins hand to the shell; which interfaces an object has is
// found by dynamic_cast.
class PluginObject
{
public:
    virtual ~PluginObject() = default;
};

// The optional messages, as bits of RespondsTo.
enum PluginMessageBits : uint32_t
{
    kRespondsDidFinishLaunching = 1u << 0,
    kRespondsDidBecomeActive = 1u << 1,
    kRespondsWillResignActive = 1u << 2,
    kRespondsDidEnterBackground = 1u << 3,
    kRespondsWillEnterForeground = 1u << 4,
    kRespondsWillTerminate = 1u << 5,
    kRespondsBeforeMainDisplaySurfaceRecreate = 1u << 8,
    kRespondsAfterMainDisplaySurfaceRecreate = 1u << 9,
    kRespondsOrientationChange = 1u << 10,
    kRespondsFrameResolved = 1u << 11,
    kRespondsDidReceiveMemoryWarning = 1u << 12,
    kRespondsLifeCycleMessages = 0x3f,
    kRespondsRenderMessages = 0xf00,
};

// Each message gets the platform notification.
class LifeCycleListener : public virtual PluginObject
{
public:
    // Which of the messages below it implements; only those are sent.
    virtual uint32_t RespondsTo() const { return 0; }
    virtual void DidFinishLaunching(const Notification&) {}
    virtual void DidBecomeActive(const Notification&) {}
    virtual void WillResignActive(const Notification&) {}
    virtual void DidEnterBackground(const Notification&) {}
    virtual void WillEnterForeground(const Notification&) {}
    virtual void WillTerminate(const Notification&) {}
};

// The application notifications the controller posts (NotificationCenter.h) with itself,
// after its own handling; no user information.
constexpr const char* kApplicationDidFinishLaunching = "ApplicationDidFinishLaunchingNotification";
constexpr const char* kApplicationDidBecomeActive = "ApplicationDidBecomeActiveNotification";
constexpr const char* kApplicationWillResignActive = "ApplicationWillResignActiveNotification";
constexpr const char* kApplicationDidEnterBackground = "ApplicationDidEnterBackgroundNotification";
constexpr const char* kApplicationWillEnterForeground = "ApplicationWillEnterForegroundNotification";
constexpr const char* kApplicationWillTerminate = "ApplicationWillTerminateNotification";

// Adds the listener as observer of each application notification it responds to. The
// observations stay for the life of the process (the listener must outlive them).
void RegisterLifeCycleListener(LifeCycleListener& listener);

class RenderPluginDelegate : public LifeCycleListener
{
public:
    // Every render message (the base's do nothing); a delegate that implements fewer says so.
    uint32_t RespondsTo() const override { return kRespondsRenderMessages; }
    // Required. The main display's surface, which does not move for the life of the
    // process; the base keeps it and registers the delegate as a life-cycle listener.
    virtual void MainDisplayInited(VexelRenderingSurface* surface);
    virtual void OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceRequest*) {}
    virtual void OnAfterMainDisplaySurfaceRecreate() {}
    // The engine orientation 1-4.
    virtual void OnOrientationChange(int32_t) {}
    virtual void OnFrameResolved() {}
    virtual void DidReceiveMemoryWarning() {}

    VexelRenderingSurface* mainDisplaySurface = nullptr;
};

// Forwards every message to the delegates of its array, in order, each only the messages
// it responds to. Every element must be a render delegate: the first forwarded message
// stops the process on one that is not.
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    uint32_t RespondsTo() const override
    {
        return kRespondsRenderMessages | kRespondsDidReceiveMemoryWarning;
    }
    void MainDisplayInited(VexelRenderingSurface* surface) override;
    void OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceRequest* request) override;
    void OnAfterMainDisplaySurfaceRecreate() override;
    void OnOrientationChange(int32_t orientation) override;
    void OnFrameResolved() override;
    // Forwarded as the life-cycle messages of the same names, with an empty notification.
    void OnDidBecomeActive();
    void OnWillResignActive();
    void OnDidReceiveMemoryWarning();
    void OnWillTerminate();

    // Not owned.
    std::vector<PluginObject*> delegateArray;

private:
    template <typename Call> void CallOnArray(uint32_t message, Call call);
};

// The application controller's delegate; null without a controller or a delegate.
RenderPluginDelegate* GetApplicationRenderDelegate();
// The shell's sends: to the controller's delegate when it responds.
void NotifyRenderDelegateFrameResolved();
