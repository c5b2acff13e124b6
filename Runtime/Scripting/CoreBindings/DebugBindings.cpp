// VexelEngine.Debug and VexelEngine.VexelLogWriter: script messages and the class library's
// console output into the log sink. The debug drawing, break and developer-console calls
// have nothing to act on on this platform and do nothing.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
// The line reported with every script message; the file is this binding's own.
constexpr int kScriptLogLine = 49;

// Mode flags by the script's level: 0 log, 1 warning, anything else error.
int ModeForScriptLogLevel(int32_t level)
{
    switch (level)
    {
    case 0:
        return kLogScriptMessage;
    case 1:
        return kLogScriptWarning;
    default:
        return kLogScriptError;
    }
}

void InternalLog(int32_t level, ScriptingStringPtr message, ScriptingObjectPtr context)
{
    const core::string text = ScriptingStringToStd(message);
    DebugStringToFile(text, 0, __FILE__, kScriptLogLine, ModeForScriptLogLevel(level),
                      ScriptingObjectGetInstanceID(context), 0);
}

void InternalLogException(ScriptingExceptionPtr exception, ScriptingObjectPtr context)
{
    LogScriptingException(exception, ScriptingObjectGetInstanceID(context), nullptr);
}

void WriteStringToLog(ScriptingStringPtr text)
{
    if (text == nullptr)
        return;
    LogPrintf("%s", ScriptingStringToStd(text).c_str());
}

bool IsDebugBuild()
{
    const BuildSettings* settings = TryGetBuildSettings();
    return settings != nullptr && settings->isDebugBuild;
}

const ScriptingClassCalls kDebug("VexelEngine.Debug");
const ScriptingClassCalls kLogWriter("VexelEngine.VexelLogWriter");

const ScriptingInternalCall kDebugCalls[] = {
    kDebug.Call("INTERNAL_CALL_DrawLine",
                [](const Vector3f&, const Vector3f&, const ColorRGBAf&, float, bool) {}),
    kDebug.Call("Break", [] {}),
    kDebug.Call("DebugBreak", [] {}),
    kDebug.Call("Internal_Log", &InternalLog),
    kDebug.Call("Internal_LogException", &InternalLogException),
    kDebug.Call("ClearDeveloperConsole", [] {}),
    kDebug.Call("get_developerConsoleVisible", [] { return false; }),
    kDebug.Call("set_developerConsoleVisible", [](bool) {}),
    kDebug.Call("get_isDebugBuild", &IsDebugBuild),
    kDebug.Call("OpenConsoleFile",
                [] { ErrorString("Opening Console File is not supported on this platform."); }),
    kLogWriter.Call("WriteStringToVexelLog", &WriteStringToLog),
};
} // namespace

void AddDebugInternalCalls()
{
    AddScriptingInternalCalls(kDebugCalls);
}
