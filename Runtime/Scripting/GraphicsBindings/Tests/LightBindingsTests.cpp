// The light's and the light probe group's script bindings called from scripts. Each test
// starts the object model with the lighting classes and the managed runtime in a process of
// its own, on a null device.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/LightProbeGroup.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"
#include "Runtime/Graphics/Camera/SceneLightingClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"

namespace
{
// Builds lights and a probe group natively, hands their script wrappers or plain numbers to static
// methods of BindingTests.Lights, and compares the text these return, and often the native light
// too, with what is expected. The binding tables are added before the managed runtime starts. One
// test calls no script method and instead counts the internal calls that the managed classes
// declare.
constexpr const EngineSubsystem* kLightingRows[] = {&kGraphicsSceneSubsystem, &kCameraSubsystem,
                                                    &kRenderPathsSubsystem, &kSceneLightingSubsystem,
                                                    &kScriptingRuntimeSubsystem};

class LightBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kLightingRows);
        AddGraphicsScriptBindings();
        // The light's pixel light count is bound with the quality settings.
        AddPlayerScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    // Puts each light on a GameObject of its own. The default type matters to the GetLights test,
    // which searches for point lights and so finds those added without a type.
    Light& AddLight(const char* name, int32_t type = Light::kPoint)
    {
        GameObject& gameObject = m_Scene.CreateGameObject(name);
        Light& light = m_Scene.AddComponent<Light>(gameObject, ClassID::Light);
        light.SetEnabled(true);
        light.SetType(type);
        return light;
    }

    // Wrappers are passed as they are and numbers by address. The script method has to return a
    // string, because the result is cast without a check.
    std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "Lights");
        EXPECT_NE(klass, nullptr);
        auto* text =
            reinterpret_cast<ScriptingStringPtr>(CallStaticMethod(klass, "Lights", method, arguments.data()));
        return ScriptingStringToStd(text).c_str();
    }

    // For a class that isn't found the count is 0, so the caller's comparison fails as well and no
    // null class is walked.
    static int RegisteredInternalCalls(const char* className)
    {
        MonoClass* klass = GetMonoManager().FindClass("VexelEngine", className);
        EXPECT_NE(klass, nullptr) << className;
        return klass != nullptr ? CountRegisteredInternalCalls(klass) : 0;
    }

    NullGfxDevice m_Device;
    // Declared after the device and so destroyed before it, as members go in reverse order.
    SceneBuilder m_Scene;
};

TEST_F(LightBindingTest, EveryInternalCallOfTheLightAndTheProbeGroupIsRegistered)
{
    // The numbers are exact, so a call added to or removed from the managed class has to be
    // followed here. A declared call without a body still counts; it fails through the expectation
    // inside the counting helper.
    EXPECT_EQ(RegisteredInternalCalls("Light"), 35);
    EXPECT_EQ(RegisteredInternalCalls("LightProbeGroup"), 2);
}

TEST_F(LightBindingTest, SettersClampWhatTheLightClampsAndTheShadowSettingsAsStored)
{
    Light& light = AddLight("Light", Light::kSpot);
    EXPECT_EQ(Call("SetOutOfRange", {Scripting::GetManagedWrapper(&light)}), "8 0 0 1 0 20");
    // The last number of the text read from the light itself: 20 is stored as given, not only
    // reported so to the script.
    EXPECT_EQ(light.GetShadowSoftness(), 20.0f);
    EXPECT_EQ(Call("ColorAndLegacy", {Scripting::GetManagedWrapper(&light)}), "0.5 0 0 True");
    // 0.75 has an exact binary form, so the comparison needs no tolerance.
    EXPECT_EQ(light.GetColor().b, 0.75f);
}

TEST_F(LightBindingTest, ARenderModeOutsideZeroToTwoRaisesBeforeTheLightIsLookedUp)
{
    Light& light = AddLight("Light");
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(&light);
    // The nearest values on either side of the valid range 0 to 2.
    for (int32_t mode : {-1, 3})
        EXPECT_EQ(Call("SetRenderMode", {wrapper, &mode}),
                  "ArgumentException 'Invalid value for renderMode'");
    // Neither refused call may have changed the mode.
    EXPECT_EQ(light.GetRenderMode(), Light::kRenderAutomatic);
    int32_t important = Light::kRenderImportant;
    EXPECT_EQ(Call("SetRenderMode", {wrapper, &important}), "ok");
    EXPECT_EQ(light.GetRenderMode(), Light::kRenderImportant);

    // From here on only the wrapper is used, as the reference to the light is no longer valid. The
    // two calls show the order of the checks: a bad mode still raises ArgumentException, and only
    // a valid one gets as far as the lookup, which raises NullReferenceException.
    DestroyObjectChecked(&light);
    int32_t bad = -1;
    EXPECT_EQ(Call("SetRenderMode", {wrapper, &bad}), "ArgumentException 'Invalid value for renderMode'");
    EXPECT_EQ(Call("SetRenderMode", {wrapper, &important}), "NullReferenceException ''");
}

TEST_F(LightBindingTest, GetLightsFindsTheLightsOfTheTypeOnTheLayer)
{
    // Told apart by their ranges.
    AddLight("Lit").SetRange(1.0f);
    Light& masked = AddLight("Masked");
    masked.SetRange(2.0f);
    // Clears bit 8 alone, so this light is left out on layer 8 and found on layer 0.
    masked.SetCullingMask(~(1u << 8));
    AddLight("Directional", Light::kDirectional);
    const struct
    {
        // The text is the number of lights, then their ranges: "1 1" is the first light alone, "2
        // 1 2" both point lights. The directional light is in neither. Layers outside 0 to 31 have
        // no bit in the mask and find nothing.
        int32_t layer;
        const char* expected;
    } cases[] = {{8, "1 1"}, {0, "2 1 2"}, {32, "0"}, {-1, "0"}, {1000, "0"}};
    for (const auto& c : cases)
    {
        int32_t type = Light::kPoint;
        int32_t layer = c.layer;
        EXPECT_EQ(Call("Find", {&type, &layer}), c.expected) << c.layer;
    }
}

TEST_F(LightBindingTest, ProbePositionsReadAsANewEmptyArrayAndIgnoreWrites)
{
    GameObject& gameObject = m_Scene.CreateGameObject("Probes");
    // No positions are set natively, so the script reads the group just as it was added.
    LightProbeGroup& group = m_Scene.AddComponent<LightProbeGroup>(gameObject, ClassID::LightProbeGroup);
    EXPECT_EQ(Call("ProbePositions", {Scripting::GetManagedWrapper(&group)}), "0 0 False");
}
} // namespace
