/*
 * Runs a host's start-up steps in a fixed order, skipping the optional ones the host left unset. A
 * failure of the frame managers or of the runtime is logged and ends the sequence, and the steps
 * already done stay done.
 */
#include "Runtime/Mono/Testing/ScriptHostStartup.h"

#include <string>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"

bool StartScriptHost(const ScriptHostStartup& startup)
{
    StartSceneRuntime(startup.rows, startup.installExtraClasses);
    // With frameManagers false the condition stops there, so withTags has no effect on its own.
    if (startup.frameManagers && !CreateScriptFrameManagers(startup.withTags))
    {
        ErrorString("The script host's frame managers are not installed");
        return false;
    }
    if (startup.createManagers != nullptr)
        startup.createManagers();
    for (void (*addBindings)() : startup.bindings)
        addBindings();
    if (!startup.standIns.empty())
        AddScriptingInternalCalls(startup.standIns.data(), startup.standIns.size());
    if (!StartRuntimeWithScriptHost(startup.dataFolder, startup.scriptsAssembly))
    {
        ErrorString((std::string("The script host's runtime did not start on ") +
                     (startup.dataFolder != nullptr ? startup.dataFolder : "(no folder)"))
                        .c_str());
        return false;
    }
    return true;
}
