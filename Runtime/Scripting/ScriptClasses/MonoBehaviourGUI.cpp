// "OnGUI": a script behaviour's run for one GUI event, between the GUI's managed begin and
// end calls and with the behaviour's GUI state current.

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/ScriptGUIHooks.h"

// Runs a script's OnGUI for one event and reports whether the event was used up. DoGUI makes sure
// Start has run, fetches the behaviour's GUI state, which is created on first use and kept in
// m_GUIState, and brackets the script call with the native and managed begin and end calls. An
// exception from the script takes a separate way out, which aborts the bracket instead of ending
// it.
ObjectGUIState* MonoBehaviour::GetOrCreateGUIState()
{
    if (m_GUIState == nullptr)
    {
        if (auto create = HookSlot<ScriptGUIHooks>::Get().createObjectGUIState)
            m_GUIState = create();
    }
    return m_GUIState;
}

bool MonoBehaviour::DoGUI(int32_t layoutType, int32_t guiMode)
{
    const ScriptGUIHooks& gui = HookSlot<ScriptGUIHooks>::Get();
    ScriptingObjectPtr instance = GetInstance();
    ScriptingMethodPtr onGUI = Method(kScriptOnGUI);
    if (instance == nullptr || onGUI == nullptr || gui.beginOnGUI == nullptr)
        return false;
    if (!m_StartCalled)
    {
        RunStart();
        // Start may have destroyed the behaviour.
        if (ScriptingObjectGetCachedPtr(instance) == nullptr)
            return false;
    }
    ObjectGUIState* state = GetOrCreateGUIState();
    if (state == nullptr)
        return false;
    // The script may destroy the behaviour: nothing below touches it after OnGUI.
    const int32_t instanceID = GetInstanceID();
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();

    // From here on every way out must pass through endOnGUI or abortOnGUI, or the GUI state would
    // stay current.
    gui.beginOnGUI(*state);
    if (common.beginGUI != nullptr)
    {
        ScriptingInvocation begin(common.beginGUI);
        begin.AddInt(guiMode);
        begin.AddInt(instanceID);
        begin.AddInt(layoutType);
        begin.logException = false;
        begin.InvokeDiscardingException();
    }

    ScriptingInvocationNoArgs call(onGUI);
    call.object = instance;
    // Not logged by the invocation, because the managed handler below first decides whether the
    // exception is an error.
    call.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    call.Invoke(&exception);
    if (exception != nullptr)
    {
        void* arguments[] = {exception};
        ScriptingExceptionPtr secondary = nullptr;
        ScriptingObjectPtr handled =
            CallScriptingMethodByClassName("GUIUtility", "EndGUIFromException", arguments, &secondary);
        gui.abortOnGUI();
        // True means the managed side has dealt with the exception, so it counts as a normal end
        // of the event and is not logged.
        if (ScriptingBooleanObjectIsTrue(handled))
            return gui.getCurrentEventType() == kGUIEventUsed;
        // Uses the instance ID saved earlier, as the behaviour may be gone by now.
        LogScriptingException(exception, instanceID, nullptr);
        return false;
    }

    if (common.endGUI != nullptr)
    {
        ScriptingInvocation end(common.endGUI);
        end.AddInt(layoutType);
        end.logException = false;
        end.InvokeDiscardingException();
    }
    gui.endOnGUI();
    return gui.getCurrentEventType() == kGUIEventUsed;
}
