/*
 * Sends three warnings and counts how many reach a recording forwarder: none before the hook is
 * installed, one while it is, and none after the callback is switched off with the hook still in
 * place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/ScriptLogCallback.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"

namespace
{
std::vector<std::pair<std::string, int>> g_Forwarded;

void RecordingForwarder(const char* message, const char*, int logType)
{
    g_Forwarded.emplace_back(message, logType);
}

TEST(ScriptLogCallback, InertUntilTheScriptingRuntimeForwardsAndRemovable)
{
    LogCapture capture;
    // The list is global, so entries from an earlier run in the same process would upset the
    // counts below.
    g_Forwarded.clear();
    SetLogCallbackDefined(true, false);
    WarningString("before the runtime");
    EXPECT_TRUE(g_Forwarded.empty());

    ScopedHookOverride runtime(ScriptLogHooks{.forwardToScripts = &RecordingForwarder});
    WarningString("with the runtime");
    ASSERT_EQ(g_Forwarded.size(), 1u);
    EXPECT_EQ(g_Forwarded[0].first, "with the runtime");
    EXPECT_EQ(g_Forwarded[0].second, LogType_Warning);

    SetLogCallbackDefined(false, false);
    WarningString("after removal");
    EXPECT_EQ(g_Forwarded.size(), 1u);
    // The console still printed every message.
    EXPECT_EQ(capture.ConsoleTexts().size(), 3u);
}
} // namespace
