// The interface director's test driver: the engine's C# test host with the graphics classes
// (the kit's panels and widgets), the game's scripts and the fixtures (namespace
// "GameDirectorTests", Scripts/). Frames run at a fixed rate a fixture sets. The resource lookup
// is a stand-in that answers the prefabs a fixture registered by path, or null. The platform is
// the build's own (code 8) and the target frame rate a stored value.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Scene/GameObjectQueries.h"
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
#include "Scripts/Game/Tests/Director/DirectorTesting.h"

namespace
{
std::map<std::string, int32_t>& Prefabs()
{
    static std::map<std::string, int32_t> prefabs;
    return prefabs;
}

// The key that goes down in the next frame only, or -1.
int32_t& KeyDown()
{
    static int32_t key = -1;
    return key;
}

// The managed touch record's layout.
struct ManagedTouch
{
    int32_t touchId;
    float position[2];
    float rawPosition[2];
    float positionDelta[2];
    float timeDelta;
    int32_t tapCount;
    int32_t phase;
};

// The one touch of the next frame, if any.
ManagedTouch& NextTouch()
{
    static ManagedTouch touch;
    return touch;
}

bool& HasTouch()
{
    static bool has = false;
    return has;
}

int32_t& TargetFrameRate()
{
    static int32_t rate = -1;
    return rate;
}

void SendToEveryObject(MessageIdentifier& message, bool value)
{
    MessageData data;
    data.type = kMessageParameterBool;
    data.value.boolValue = value;
    SendMessageToEveryActiveGameObject(message, data);
}

const ScriptingClassCalls kNative("GameDirectorTests.Native");
const ScriptingClassCalls kResources("VexelEngine.Resources");
const ScriptingClassCalls kApplication("VexelEngine.Application");
const ScriptingClassCalls kInput("VexelEngine.Input");

// Added after the core bindings, so that these bodies are the ones registered.
const ScriptingInternalCall kStandInCalls[] = {
    kNative.Call("StepFrame",
                 []
                 {
                     PumpScriptFrame();
                     KeyDown() = -1;
                     HasTouch() = false;
                 }),
    kNative.Call("PressKey", [](int32_t key) { KeyDown() = key; }),
    kNative.Call("Touch",
                 [](int32_t phase, float deltaX, float deltaY)
                 {
                     NextTouch() = ManagedTouch{};
                     NextTouch().phase = phase;
                     NextTouch().positionDelta[0] = deltaX;
                     NextTouch().positionDelta[1] = deltaY;
                     HasTouch() = true;
                 }),
    kInput.Call("get_touchCount", [] { return int32_t(HasTouch() ? 1 : 0); }),
    kInput.Call("INTERNAL_CALL_GetTouch", [](int32_t, ManagedTouch* touch) { *touch = NextTouch(); }),
    kInput.Call("GetKeyDownInt", [](int32_t key) -> MonoBoolean { return key == KeyDown(); }),
    kNative.Call("SetFrameRate", [](int32_t framesPerSecond) { SetScriptFrameRate(framesPerSecond); }),
    kNative.Call("SetScreenSize", [](int32_t width, int32_t height)
                 { GetScreenManager()->SetWidthAndHeight(float(width), float(height)); }),
    kNative.Call("AddPrefab", [](ScriptingStringPtr path, int32_t instanceID)
                 { Prefabs()[std::string(ScriptingStringToStd(path).c_str())] = instanceID; }),
    kNative.Call("SendApplicationPause",
                 [](MonoBoolean paused) { SendToEveryObject(kOnApplicationPause, paused != 0); }),
    kNative.Call("SendApplicationQuit", [] { SendToEveryObject(kOnApplicationQuit, false); }),
    kApplication.Call("get_platform", [] { return int32_t(8); }),
    kApplication.Call("get_targetFrameRate", [] { return TargetFrameRate(); }),
    kApplication.Call("set_targetFrameRate", [](int32_t rate) { TargetFrameRate() = rate; }),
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

void StartDirectorRuntime()
{
    ASSERT_TRUE(StartGraphicsScriptHost(
        {.bindings = kBindings, .standIns = kStandInCalls, .dataFolder = VEXEL_GAME_DIRECTOR_TEST_DATA}));
    SetScriptFrameRate(10);
    PumpScriptFrame();
    PumpScriptFrame();
}
} // namespace

void ExpectDirectorFixtureCases(const char* className, const char* methodName,
                                std::span<const FixtureCase> cases)
{
    ASSERT_NO_FATAL_FAILURE(StartDirectorRuntime());
    ScriptingClassPtr klass = GetMonoManager().FindClass("GameDirectorTests", className);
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
