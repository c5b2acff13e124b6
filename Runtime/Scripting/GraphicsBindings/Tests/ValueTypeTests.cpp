// The graphics value types and the text asset's string conversion, run in scripts. Each test
// starts the object model and the managed runtime in a process of its own.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/ScriptClasses/TextAsset.h"

namespace
{
void InstallTextClasses()
{
    InstallClassImplementation(ClassID::TextAsset, LabelConstructedClass<TextAsset>());
    InstallMonoManagerClass();
}

class ValueTypeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime(&InstallTextClasses);
        AddTextAssetInternalCalls();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "ValueTypes");
        EXPECT_NE(klass, nullptr);
        auto* text = reinterpret_cast<ScriptingStringPtr>(
            CallStaticMethod(klass, "ValueTypes", method, arguments.data()));
        return ScriptingStringToStd(text).c_str();
    }
};

TEST_F(ValueTypeTest, BoneWeightsCompareTolerantlyWithEqualsExactlyAndHashWithArithmeticShifts)
{
    // The hash of weights (0.5, 0, -1, 0) on bones (1, 2, 0, 8): -1.0's sign bit spreads into
    // the top four bits of its shifted pattern, which a logical shift would leave clear.
    EXPECT_EQ(Call("BoneWeights"), "True False False False True False 469237773");
}

TEST_F(ValueTypeTest, ATextAssetConvertsToItsText)
{
    auto* asset = static_cast<TextAsset*>(
        CreateObjectOfClass(ClassID::TextAsset, 0, kMemDefault, kCreateObjectDefault));
    asset->SetScript("hello");
    EXPECT_EQ(Call("Text", {Scripting::GetManagedWrapper(asset)}), "hello|hello");
    DeleteObject(asset);
}
} // namespace
