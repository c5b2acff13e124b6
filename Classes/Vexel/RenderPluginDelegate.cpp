/*
 * Carries life-cycle and render messages to plug-in delegates. One table ties each life-cycle bit
 * to its notification name and listener method, and both the observer registration and the array
 * delegate's direct sends look messages up there. The array delegate passes its messages through
 * one template, which checks an element's type and its RespondsTo bits before calling it.
 * MainDisplayInited has to come first for a delegate, since it stores the surface and adds the
 * life-cycle observers.
 */
#include "Classes/Vexel/RenderPluginDelegate.h"

#include "Classes/Vexel/NotificationCenter.h"
#include "Classes/Vexel/ShellAssert.h"

namespace
{
struct LifeCycleMessage
{
    uint32_t bit;
    const char* notification;
    // A pointer to a virtual member, so a call through it reaches the derived class's override.
    void (LifeCycleListener::*method)(const Notification&);
};

// The six rows cover bits 0 to 5, the whole of kRespondsLifeCycleMessages (0x3f). A life-cycle bit
// without a row would be neither registered nor sent.
constexpr LifeCycleMessage kLifeCycleMessages[] = {
    {kRespondsDidFinishLaunching, kApplicationDidFinishLaunching, &LifeCycleListener::DidFinishLaunching},
    {kRespondsDidBecomeActive, kApplicationDidBecomeActive, &LifeCycleListener::DidBecomeActive},
    {kRespondsWillResignActive, kApplicationWillResignActive, &LifeCycleListener::WillResignActive},
    {kRespondsDidEnterBackground, kApplicationDidEnterBackground, &LifeCycleListener::DidEnterBackground},
    {kRespondsWillEnterForeground, kApplicationWillEnterForeground, &LifeCycleListener::WillEnterForeground},
    {kRespondsWillTerminate, kApplicationWillTerminate, &LifeCycleListener::WillTerminate},
};

// Calls the listener directly and bypasses the notification center, so no other observer hears of
// it.
void SendLifeCycle(LifeCycleListener& listener, uint32_t bit, const char* name)
{
    if ((listener.RespondsTo() & bit) == 0)
        return;
    // Only the name is filled in; a listener reached this way must cope with null in the other two
    // fields.
    const Notification notification{name, nullptr, nullptr};
    for (const LifeCycleMessage& message : kLifeCycleMessages)
        if (message.bit == bit)
            (listener.*message.method)(notification);
}
} // namespace

void RegisterLifeCycleListener(LifeCycleListener& listener)
{
    // Read once: a listener whose answer changes later gains or loses no observers. An answer of
    // 0x3 adds two, for launch and activation.
    const uint32_t responds = listener.RespondsTo();
    for (const LifeCycleMessage& message : kLifeCycleMessages)
    {
        if ((responds & message.bit) == 0)
            continue;
        // The lambda keeps this raw pointer, which is why the listener may not be destroyed while
        // observers remain.
        LifeCycleListener* target = &listener;
        const auto method = message.method;
        NotificationCenter::Default().AddObserver(message.notification,
                                                  [target, method](const Notification& posted)
                                                  { (target->*method)(posted); });
    }
}

// The default RespondsTo (0xf00) shares no bit with the life-cycle messages, so the registration
// adds nothing until a derived class overrides it with some of bits 0 to 5.
void RenderPluginDelegate::MainDisplayInited(VexelRenderingSurface* surface)
{
    mainDisplaySurface = surface;
    RegisterLifeCycleListener(*this);
}

// A message of 0 marks the required one and skips the bit test. The callee must not add to or
// remove from delegateArray, as that would invalidate the running loop.
template <typename Call> void RenderPluginArrayDelegate::CallOnArray(uint32_t message, Call call)
{
    for (PluginObject* element : delegateArray)
    {
        // PluginObject is a virtual base, from which static_cast cannot go down. A null element
        // also yields null and meets the assertion.
        RenderPluginDelegate* renderDelegate = dynamic_cast<RenderPluginDelegate*>(element);
        ShellAssert(renderDelegate != nullptr,
                    "only render delegates can be added to RenderPluginArrayDelegate");
        // The required message goes to every element.
        if (message == 0 || (renderDelegate->RespondsTo() & message) != 0)
            call(*renderDelegate);
    }
}

void RenderPluginArrayDelegate::MainDisplayInited(VexelRenderingSurface* surface)
{
    // The array's own surface is set before any element hears of it.
    RenderPluginDelegate::MainDisplayInited(surface);
    CallOnArray(0, [surface](RenderPluginDelegate& element) { element.MainDisplayInited(surface); });
}

void RenderPluginArrayDelegate::OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceRequest* request)
{
    CallOnArray(kRespondsBeforeMainDisplaySurfaceRecreate, [request](RenderPluginDelegate& element)
                { element.OnBeforeMainDisplaySurfaceRecreate(request); });
}

void RenderPluginArrayDelegate::OnAfterMainDisplaySurfaceRecreate()
{
    CallOnArray(kRespondsAfterMainDisplaySurfaceRecreate,
                [](RenderPluginDelegate& element) { element.OnAfterMainDisplaySurfaceRecreate(); });
}

void RenderPluginArrayDelegate::OnOrientationChange(int32_t orientation)
{
    CallOnArray(kRespondsOrientationChange,
                [orientation](RenderPluginDelegate& element) { element.OnOrientationChange(orientation); });
}

void RenderPluginArrayDelegate::OnFrameResolved()
{
    CallOnArray(kRespondsFrameResolved, [](RenderPluginDelegate& element) { element.OnFrameResolved(); });
}

void RenderPluginArrayDelegate::OnDidBecomeActive()
{
    CallOnArray(kRespondsDidBecomeActive, [](RenderPluginDelegate& element)
                { SendLifeCycle(element, kRespondsDidBecomeActive, kApplicationDidBecomeActive); });
}

void RenderPluginArrayDelegate::OnWillResignActive()
{
    CallOnArray(kRespondsWillResignActive, [](RenderPluginDelegate& element)
                { SendLifeCycle(element, kRespondsWillResignActive, kApplicationWillResignActive); });
}

void RenderPluginArrayDelegate::OnDidReceiveMemoryWarning()
{
    // A memory warning has no row in the life-cycle table, so the element's method is called
    // directly.
    CallOnArray(kRespondsDidReceiveMemoryWarning,
                [](RenderPluginDelegate& element) { element.DidReceiveMemoryWarning(); });
}

void RenderPluginArrayDelegate::OnWillTerminate()
{
    CallOnArray(kRespondsWillTerminate, [](RenderPluginDelegate& element)
                { SendLifeCycle(element, kRespondsWillTerminate, kApplicationWillTerminate); });
}

void NotifyRenderDelegateFrameResolved()
{
    RenderPluginDelegate* renderDelegate = GetApplicationRenderDelegate();
    // When the delegate is an array, it passes this test for itself and then tests each element
    // again.
    if (renderDelegate != nullptr && (renderDelegate->RespondsTo() & kRespondsFrameResolved) != 0)
        renderDelegate->OnFrameResolved();
}
