/*
 * Checks what one registration call leaves behind in the process: the module list, the native
 * symbol table and the gyroscope permission. The state before the call is checked first, so
 * nothing in the same process may have registered earlier. The symbol table is then compared with
 * the executable's own exports, since scripts find these functions by name.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Vexel/ScriptModules.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Platform/MotionSensors.h"

TEST(ScriptModules, RegistersTheModulesAndTheSymbolsTheScriptsBindToByName)
{
    EXPECT_TRUE(GetRegisteredScriptModules().empty());
    EXPECT_TRUE(AreGyroscopeUpdatesAllowed());
    LogCapture log;
    RegisterScriptModulesAndSymbols();
    // rfind from position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(log.Console().rfind("-> registered mono modules ", 0), 0u);
    EXPECT_TRUE(AreScriptModulesRegistered());
    // Registration itself withdraws the permission that was granted above.
    EXPECT_FALSE(AreGyroscopeUpdatesAllowed());

    const std::vector<std::string> modules(GetRegisteredScriptModules().begin(),
                                           GetRegisteredScriptModules().end());
    // The order counts as well as the names.
    EXPECT_EQ(modules, (std::vector<std::string>{"GamePlugins", "GameScripts", "Mono.Security", "System.Core",
                                                 "System", "VexelEngine", "mscorlib"}));

    const std::vector<std::string> expected = {
        "installAdMobIOS_",
        "addTestDeviceIDIOS_",
        "hideAdIOS_",
        "showAdIOS_",
        "refreshAdIOS_",
        "releaseAdMobIOS_",
        "isIpadAdMob_",
        "VexelNSObject_RetainObject",
        "VexelNSObject_ReleaseObject",
        "VexelNSError_Code",
        "VexelNSError_Description",
        "VexelNSError_Reason",
        "VexelNSNotification_Name",
    };
    std::vector<std::string> names;
    for (const NativeSymbol& symbol : GetRegisteredNativeSymbols())
    {
        names.push_back(symbol.name);
        // The executable exports each one under its name.
        EXPECT_EQ(dlsym(RTLD_DEFAULT, symbol.name), symbol.address) << symbol.name;
    }
    EXPECT_EQ(names, expected);
}
