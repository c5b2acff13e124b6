// The animation binding of a script behaviour's enabled flag.

#include <gtest/gtest.h>

#include "Runtime/Scripting/ScriptClasses/MonoBehaviourPropertyBinding.h"
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"

using namespace scripttest;

TEST(MonoBehaviourPropertyBinding, CurvesOnEnabledSwitchTheBehaviour)
{
    StartScriptRuntime();
    const IAnimationBinding* binding =
        GetAnimationBindingRegistry().Find(ClassID::MonoBehaviour, kMonoBehaviourBindingType);
    ASSERT_NE(binding, nullptr);
    EXPECT_TRUE(binding->GenerateBinding("m_Enabled", false));
    EXPECT_FALSE(binding->GenerateBinding("m_Enabled", true));
    EXPECT_FALSE(binding->GenerateBinding("m_Speed", false));
    EXPECT_EQ(binding->GetValueKind(), 100001);

    SceneBuilder scene;
    MonoBehaviour& behaviour = AddScript(scene, scene.CreateGameObject("A"), CreateScript("Recorder"));
    const BoundCurve bound{.targetObject = &behaviour};
    const struct
    {
        float value;
        bool enabled;
    } kCases[] = {{0.0005f, false}, {0.5f, true}, {0.0f, false}, {-0.5f, true}, {-0.0005f, false}};
    for (const auto& test : kCases)
    {
        binding->SetFloatValue(bound, test.value);
        EXPECT_EQ(behaviour.GetEnabled(), test.enabled) << test.value;
        EXPECT_EQ(binding->GetFloatValue(bound), test.enabled ? 1.0f : 0.0f) << test.value;
    }
    EXPECT_EQ(binding->GetPPtrValue(bound), 0);
}
