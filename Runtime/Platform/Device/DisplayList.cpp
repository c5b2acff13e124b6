/*
 * Hands the screen handles to the scripts in an IntPtr array by calling the rebuild method at
 * once, while the event announcing the change only fires in the next deferred pass, after the list
 * has been rebuilt.
 */
#include "Runtime/Platform/Device/DisplayList.h"

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Platform/Device/DeferredScriptEvents.h"

void UpdateDisplayList(std::span<void* const> screens)
{
    // Raised ahead of the early returns, so the event is pending even when the list cannot be
    // passed on.
    RaiseDeferredScriptEvent(DeferredScriptEvent::kDisplaysUpdated);
    const MonoManager* manager = FindMonoManager();
    if (manager == nullptr)
        return;
    ScriptingClassPtr display = manager->FindClass("VexelEngine", "Display");
    ScriptingClassPtr intPtr = GetScriptingManager().GetCommonClasses().intPtr;
    if (display == nullptr || intPtr == nullptr)
        return;
    ScriptingArrayPtr array = NewScriptingArray(intPtr, screens.size());
    // The elements are plain pointer values, not managed references, so they are written directly.
    for (size_t i = 0; i < screens.size(); ++i)
        *ScriptingArrayElementAddress<void*>(array, i) = screens[i];
    ScriptingInvocation invocation(display, "RecreateDisplayList");
    invocation.AddArray(array);
    if (invocation.method != nullptr)
        invocation.InvokeDiscardingException();
}
