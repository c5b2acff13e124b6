#include "Scripts/Game/Tests/Actors/ActorTesting.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Named/TextAsset.h"
#include "Runtime/Core/Testing/ManualClock.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Graphics/Camera/Testing/GraphicsScriptHost.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"

namespace
{
const ScriptingClassCalls kNative("GameActorTests.Native");
const ScriptingClassCalls kInput("VexelEngine.Input");
constexpr int kFramesPerSecond = 60;

// The real clock: a frame moves it as far as game time, so the UI kit's real-time tweens
// and clocks advance with the frames.
ManualClock& GetActorClock()
{
    static ManualClock clock;
    return clock;
}

void StepActorFrame()
{
    GetActorClock().Advance(1.0 / kFramesPerSecond);
    PumpScriptFrame();
}

// Added after the core bindings, so that these bodies are the ones registered.
const ScriptingInternalCall kStandInCalls[] = {
    kNative.Call("NewTextAsset",
                 [](ScriptingStringPtr name, ScriptingStringPtr text)
                 {
                     auto* asset = static_cast<TextAsset*>(
                         CreateObjectOfClass(ClassID::TextAsset, 0, kMemDefault, kCreateObjectDefault));
                     asset->SetName(ScriptingStringToStd(name).c_str());
                     asset->SetScript(ScriptingStringToStd(text));
                     return Scripting::GetManagedWrapper(asset);
                 }),
    kNative.Call("StepFrame", [] { StepActorFrame(); }),
    // This host has no input manager: no key ever goes down (the stage director asks every frame).
    kInput.Call("GetKeyDownInt", [](int32_t) -> MonoBoolean { return false; }),
    kNative.Call("SceneryShaderPath", [] { return NewScriptingString(VEXEL_GAME_SCENERY_SHADER); }),
    kNative.Call("SetScreenSize", [](int32_t width, int32_t height)
                 { GetScreenManager()->SetWidthAndHeight(float(width), float(height)); }),
};

// The player bindings bring curves, for the UI kit's tweens.
void (*const kBindings[])() = {&AddCoreScriptBindings, &AddGraphicsScriptBindings, &AddPlayerScriptBindings};
} // namespace

void StartActorRuntime()
{
    GetActorClock();
    ASSERT_TRUE(StartGraphicsScriptHost(
        {.bindings = kBindings, .standIns = kStandInCalls, .dataFolder = VEXEL_GAME_ACTOR_TEST_DATA}));
    // Frames follow the clock, which each step moves by one frame: game and real time alike.
    SetScriptFrameRate(0);
    StepActorFrame();
    StepActorFrame();
}

ScriptingArrayPtr CallActorFixture(const char* className, const char* methodName)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("GameActorTests", className);
    EXPECT_NE(klass, nullptr) << className;
    if (klass == nullptr)
        return nullptr;
    return reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(klass, className, methodName, nullptr));
}

void ExpectActorFixtureCases(const char* className, const char* methodName,
                             std::span<const FixtureCase> cases)
{
    ASSERT_NO_FATAL_FAILURE(StartActorRuntime());
    ExpectFixtureCases(cases, CallActorFixture(className, methodName));
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
