// The animation binding of a script behaviour's enabled flag.

#include <gtest/gtest.h>

#include "Runtime/Scripting/ScriptClasses/MonoBehaviourPropertyBinding.h"
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"
#include "Runtime/Serialize/CRC32.h"

using namespace scripttest;

TEST(MonoBehaviourPropertyBinding, CurvesOnEnabledSwitchTheBehaviour)
{
    StartScriptRuntime();
    const IAnimationBinding* binding =
        GetAnimationBindingRegistry().Find(ClassID::MonoBehaviour, kMonoBehaviourBindingType);
    // The binding is used through this pointer from here on, so a failed lookup has to stop the
    // test.
    ASSERT_NE(binding, nullptr);
    GenericBinding generic;
    // A marker value: it must still be 9 after the calls below, so not even the accepted one
    // writes the attribute.
    generic.attribute = 9;
    EXPECT_TRUE(binding->GenerateBinding("m_Enabled", false, generic));
    // The right name is not enough; with the second argument true the same attribute is refused.
    EXPECT_FALSE(binding->GenerateBinding("m_Enabled", true, generic));
    EXPECT_FALSE(binding->GenerateBinding("m_Speed", false, generic));
    EXPECT_EQ(generic.attribute, 9u);

    SceneBuilder scene;
    MonoBehaviour& behaviour = AddScript(scene, scene.CreateGameObject("A"), CreateScript("Recorder"));
    // Filled in by hand with only the target and its ID, so the binding is tested without the
    // registry's path lookup.
    const BoundValue bound{.targetObject = &behaviour, .targetInstanceID = behaviour.GetInstanceID()};
    const struct
    {
        float value;
        bool enabled;
    } kCases[] = {{0.0005f, false}, {0.5f, true}, {0.0f, false}, {-0.5f, true}, {-0.0005f, false}};
    // The sign doesn't matter, only the distance from zero: 0.0005 and -0.0005 switch off, 0.5 and
    // -0.5 switch on. The cases alternate, so each write has to change the state left by the one
    // before.
    for (const auto& test : kCases)
    {
        binding->SetFloatValue(bound, test.value);
        EXPECT_EQ(behaviour.GetEnabled(), test.enabled) << test.value;
        // Reading gives the flag and not the written number: after 0.5 it returns 1.
        EXPECT_EQ(binding->GetFloatValue(bound), test.enabled ? 1.0f : 0.0f) << test.value;
    }
    EXPECT_EQ(binding->GetPPtrValue(bound), 0);
}

TEST(MonoBehaviourPropertyBinding, TheRegistryBindsTheEnabledFlagOfTheScriptsBehaviour)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& child = scene.CreateGameObject("A", scene.CreateGameObject("Root"));
    MonoBehaviour& behaviour = AddScript(scene, child, CreateScript("Recorder"));
    GenericBinding binding;
    // The path is stored as a checksum of the name "A", whose length of 1 is passed along.
    binding.path = FinishCRC32(ComputeCRC32(kCRC32Start, "A", 1));
    binding.classID = ClassID::MonoBehaviour;
    binding.customType = kMonoBehaviourBindingType;
    // The class ID is the same for script behaviours of any kind, so the script reference says
    // which one is meant.
    binding.script = PPtr<Object>(behaviour.GetScriptInstanceID());
    BoundValue bound;
    // The checks below read what this call fills in, so they make sense only if it succeeded.
    ASSERT_EQ(GetAnimationBindingRegistry().BindGeneric(binding, *child.GetTransform(), bound), 100001);
    EXPECT_EQ(bound.targetType, kMonoBehaviourBindingType);
    EXPECT_EQ(bound.targetObject, &behaviour);
    ASSERT_NE(bound.customBinding, nullptr);
    // The behaviour was attached enabled, so the near-zero value has to go through the bound
    // binding to switch it off.
    bound.customBinding->SetFloatValue(bound, 0.0005f);
    EXPECT_FALSE(behaviour.GetEnabled());
}
