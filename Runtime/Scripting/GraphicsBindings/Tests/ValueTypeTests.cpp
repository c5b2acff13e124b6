// The graphics value types and the text asset's string conversion, run in scripts. Each test
// starts the object model and the managed runtime in a process of its own.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Named/TextAsset.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/ScriptClasses/TextAssetBindings.h"

namespace
{
constexpr const EngineSubsystem* kTextRows[] = {&kNamedObjectsSubsystem, &kScriptingRuntimeSubsystem};

void InstallTextClasses()
{
    InstallClassImplementation(ClassID::Mesh, LabelConstructedClass<Mesh>());
}

class ValueTypeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime(kTextRows, &InstallTextClasses);
        AddTextAssetInternalCalls();
        // The graphics tables with their value layouts, which the engine assembly must pass.
        AddGraphicsScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    ScriptingObjectPtr CallObject(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "ValueTypes");
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, "ValueTypes", method, arguments.data());
    }

    std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        return ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(CallObject(method, arguments)))
            .c_str();
    }
};

// The 32-bit word at `offset` of a boxed value.
template <class T> T WordOf(ScriptingObjectPtr boxed, size_t offset)
{
    T word;
    memcpy(&word, static_cast<const char*>(ScriptingObjectUnbox(boxed)) + offset, sizeof(word));
    return word;
}

TEST_F(ValueTypeTest, BoneWeightsCompareTolerantlyWithEqualsExactlyAndHashWithArithmeticShifts)
{
    // The hash of weights (0.5, 0, -1, 0) on bones (1, 2, 0, 8): -1.0's sign bit spreads into
    // the top four bits of its shifted pattern, which a logical shift would leave clear.
    EXPECT_EQ(Call("BoneWeights"), "True False False False True False 469237773");
}

TEST_F(ValueTypeTest, ACombineInstanceKeepsItsMeshAsAnInstanceIDThatADestroyedMeshLeavesZero)
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(ClassID::Mesh, 0, kMemDefault, kCreateObjectDefault));
    auto* doomed =
        static_cast<Mesh*>(CreateObjectOfClass(ClassID::Mesh, 0, kMemDefault, kCreateObjectDefault));
    auto* text = static_cast<TextAsset*>(
        CreateObjectOfClass(ClassID::TextAsset, 0, kMemDefault, kCreateObjectDefault));
    ScriptingObjectPtr meshWrapper = Scripting::GetManagedWrapper(mesh);
    ScriptingObjectPtr doomedWrapper = Scripting::GetManagedWrapper(doomed);
    DeleteObject(doomed);

    struct Case
    {
        const char* what;
        ScriptingObjectPtr assigned;
        int32_t storedID;
        ScriptingObjectPtr readBack;
    };
    const Case cases[] = {
        {"a live mesh", meshWrapper, mesh->GetInstanceID(), meshWrapper},
        {"a destroyed mesh", doomedWrapper, 0, nullptr},
        {"null", nullptr, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        ScriptingObjectPtr instance = CallObject("CombineWith", {c.assigned});
        ASSERT_NE(instance, nullptr) << c.what;
        EXPECT_EQ(WordOf<int32_t>(instance, 0), c.storedID) << c.what;
        EXPECT_EQ(CallObject("MeshOf", {ScriptingObjectUnbox(instance)}), c.readBack) << c.what;
    }

    // An instance ID of another class, written by hand, reads as no mesh.
    ScriptingObjectPtr instance = CallObject("CombineWith", {nullptr});
    const int32_t textID = text->GetInstanceID();
    memcpy(ScriptingObjectUnbox(instance), &textID, sizeof(textID));
    EXPECT_EQ(CallObject("MeshOf", {ScriptingObjectUnbox(instance)}), nullptr);
    DeleteObject(text);
    DeleteObject(mesh);
}

TEST_F(ValueTypeTest, AParticleSystemParticleKeepsRadiansShowsDegreesAndItsRandomValueIsTheSeedsBits)
{
    ScriptingObjectPtr particle = CallObject("TurnedParticle");
    ASSERT_NE(particle, nullptr);
    // Rotation at 48, angular velocity at 52, the seed at 64.
    EXPECT_EQ(WordOf<float>(particle, 48), 1.5707964f);
    EXPECT_EQ(WordOf<float>(particle, 52), -3.1415927f);
    EXPECT_EQ(WordOf<uint32_t>(particle, 64), 1065353216u);
    const std::string angles = Call("ParticleAngles", {ScriptingObjectUnbox(particle)});
    char* end = nullptr;
    const float rotation = strtof(angles.c_str(), &end);
    const float angularVelocity = strtof(end, &end);
    EXPECT_NEAR(rotation, 90.0f, 1e-4f) << angles;
    EXPECT_NEAR(angularVelocity, -180.0f, 1e-4f) << angles;
    EXPECT_STREQ(end, " 1") << angles;
}

TEST_F(ValueTypeTest, ATextAssetConvertsToItsText)
{
    auto* asset = static_cast<TextAsset*>(
        CreateObjectOfClass(ClassID::TextAsset, 0, kMemDefault, kCreateObjectDefault));
    asset->SetScript("hello");
    EXPECT_EQ(Call("Text", {Scripting::GetManagedWrapper(asset)}), "hello|hello");
    DeleteObject(asset);
}

// The attribute's text is the rule's name, or the text it was given.
TEST_F(ValueTypeTest, ATypeInferenceRuleReadsAsItsRule)
{
    EXPECT_EQ(Call("InferenceRules", {}), "ArrayOfTypeFromFirstArgument|free text");
}
} // namespace
