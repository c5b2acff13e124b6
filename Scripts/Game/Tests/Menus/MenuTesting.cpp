// The home menus' test driver: the engine's C# test host with the graphics classes (the kit's
// panels and widgets), the game's scripts and the fixtures (namespace "GameMenuTests",
// Scripts/). Frames run at a fixed rate a fixture sets. The resource lookup answers the prefabs
// a fixture registered by path, or null; whether any key is held is what a fixture set.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Graphics/Camera/Testing/GraphicsScriptHost.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Scripts/Game/Tests/Menus/MenuTesting.h"

namespace
{
bool& AnyKeyHeld()
{
    static bool held = false;
    return held;
}

std::map<std::string, int32_t>& Prefabs()
{
    static std::map<std::string, int32_t> prefabs;
    return prefabs;
}

const ScriptingClassCalls kNative("GameMenuTests.Native");
const ScriptingClassCalls kResources("VexelEngine.Resources");
const ScriptingClassCalls kInput("VexelEngine.Input");

// Added after the core bindings, so that these bodies are the ones registered.
const ScriptingInternalCall kStandInCalls[] = {
    kNative.Call("StepFrame", [] { PumpScriptFrame(); }),
    kNative.Call("SetFrameRate", [](int32_t framesPerSecond) { SetScriptFrameRate(framesPerSecond); }),
    kNative.Call("SetScreenSize", [](int32_t width, int32_t height)
                 { GetScreenManager()->SetWidthAndHeight(float(width), float(height)); }),
    kNative.Call("AddPrefab", [](ScriptingStringPtr path, int32_t instanceID)
                 { Prefabs()[std::string(ScriptingStringToStd(path).c_str())] = instanceID; }),
    kNative.Call("SetAnyKey", [](bool held) { AnyKeyHeld() = held; }),
    kInput.Call("get_anyKey", []() -> bool { return AnyKeyHeld(); }),
    kResources.Call("Load",
                    [](ScriptingStringPtr path, ScriptingObjectPtr) -> ScriptingObjectPtr
                    {
                        auto found = Prefabs().find(std::string(ScriptingStringToStd(path).c_str()));
                        if (found == Prefabs().end())
                            return nullptr;
                        return Scripting::GetManagedWrapperForInstanceID(found->second);
                    }),
};

void (*const kBindings[])() = {&AddCoreScriptBindings, &AddGraphicsScriptBindings};

void StartMenuRuntime()
{
    ASSERT_TRUE(StartGraphicsScriptHost(
        {.bindings = kBindings, .standIns = kStandInCalls, .dataFolder = VEXEL_GAME_MENU_TEST_DATA}));
    SetScriptFrameRate(10);
    PumpScriptFrame();
    PumpScriptFrame();
}
} // namespace

void ExpectMenuFixtureCases(const char* className, const char* methodName, std::span<const FixtureCase> cases)
{
    ASSERT_NO_FATAL_FAILURE(StartMenuRuntime());
    ScriptingClassPtr klass = GetMonoManager().FindClass("GameMenuTests", className);
    ASSERT_NE(klass, nullptr) << className;
    ExpectFixtureCases(
        cases, reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(klass, className, methodName, nullptr)));
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
