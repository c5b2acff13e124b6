/*
 * Raising an event only sets a flag, indexed by the enum's value; the per-frame pass walks the
 * flags in table order, clears each one and looks up the class and method by name for those that
 * were set. The enum and the table must therefore list the same events in the same order.
 */
#include "Runtime/Platform/Device/DeferredScriptEvents.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"

namespace
{
struct EventMethod
{
    const char* className;
    const char* methodName;
};

// In the order of DeferredScriptEvent, which is the order they fire in.
constexpr EventMethod kEventMethods[] = {
    {"Display", "FireDisplaysUpdated"},
    {"ADBannerView", "FireBannerWasClicked"},
    {"ADBannerView", "FireBannerWasLoaded"},
    {"ADInterstitialAd", "FireInterstitialWasLoaded"},
};
// Sizes the flag array and bounds the loop, so a new enum value needs its table row too.
constexpr int kEventCount = static_cast<int>(sizeof(kEventMethods) / sizeof(kEventMethods[0]));

// Main thread.
bool g_Raised[kEventCount] = {};

void Fire(const EventMethod& event)
{
    const MonoManager* manager = FindMonoManager();
    if (manager == nullptr)
        return;
    ScriptingClassPtr klass = manager->FindClass("VexelEngine", event.className);
    if (klass == nullptr)
        return;
    ScriptingInvocation invocation(klass, event.methodName);
    if (invocation.method != nullptr)
        invocation.InvokeDiscardingException();
}
} // namespace

void RaiseDeferredScriptEvent(DeferredScriptEvent event)
{
    g_Raised[static_cast<int>(event)] = true;
}

bool IsDeferredScriptEventRaised(DeferredScriptEvent event)
{
    return g_Raised[static_cast<int>(event)];
}

void FireDeferredScriptEvents()
{
    for (int i = 0; i < kEventCount; ++i)
    {
        const bool raised = g_Raised[i];
        // Cleared before the call, so a handler that raises its own event again gets it next
        // frame. Raising a later entry, such as index 3 from index 2, still fires in this pass.
        g_Raised[i] = false;
        if (raised)
            Fire(kEventMethods[i]);
    }
}
