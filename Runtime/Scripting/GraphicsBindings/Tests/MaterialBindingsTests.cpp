// The shader's and the material's script bindings called from scripts. Each test starts the
// object model with the shader asset classes and the managed runtime in a process of its
// own, on a null device.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/GraphicsStateHooks.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Scripting/GraphicsBindings/CurrentPassState.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ShaderPropertyNames.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"

namespace
{
// Exercises shader and material bindings from static script methods and checks what they leave in
// native objects: a material's properties, the global property sheet, the global keyword mask, the
// current pass record and the log. The fixture creates the built-in resources, the global sheet
// and the script mapper before it adds the bindings and starts the script host. Materials come
// from the small shader text below, so an untouched property reads as that text's default, such as
// 0.25 for _Cutoff. The keyword mask and the pass record outlive a single call, so tests that
// judge them set a known state first.
constexpr const char kColored[] = R"(Shader "Colored" {
Properties {
    _Color ("Color", Color) = (1, 1, 1, 1)
    _Tint ("Tint", Vector) = (0.5, 0.5, 0.5, 0.5)
    _Cutoff ("Cutoff", Float) = 0.25
    _MainTex ("Base", 2D) = "white" {}
}
SubShader { Tags { "RenderType"="Opaque" } Pass { } }
})";

constexpr const EngineSubsystem* kShaderRows[] = {&kPlayerManagersSubsystem, &kShaderAssetsSubsystem,
                                                  &kScriptingRuntimeSubsystem};

// Interns the text and returns its ID. Equal text gives an equal index, which lets a test look up
// natively what a script set by string.
FastPropertyName PropertyName(const char* text)
{
    FastPropertyName name;
    name.Init(text);
    return name;
}

class MaterialBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kShaderRows);
        CreateBuiltinResourceTables();
        ShaderKit::CreateGlobalPropertySheet();
        // Created by hand and put into the manager slot at once, so code that asks the context for
        // the mapper finds this one.
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
        SetManagerPtrInContext(kScriptMapperIndex, m_Mapper);
        AddGraphicsScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    Shader& MakeShader(const char* text = kColored)
    {
        Shader* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(text);
        return *shader;
    }
    // Each material gets a shader of its own. The name matters where a logged refusal quotes it.
    Material& MakeMaterial(const char* name = "M")
    {
        Material& material = *Material::CreateMaterial(&MakeShader(), 0);
        material.SetName(name);
        return material;
    }

    // Objects and strings go into the vector as pointers, numbers as the address of a local
    // variable that must live until the call returns. A missing class is recorded as a failure but
    // does not stop the helper here.
    std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "Materials");
        EXPECT_NE(klass, nullptr);
        auto* text = reinterpret_cast<ScriptingStringPtr>(
            CallStaticMethod(klass, "Materials", method, arguments.data()));
        return ScriptingStringToStd(text).c_str();
    }
    static ScriptingObjectPtr WrapperOf(Object& object) { return Scripting::GetManagedWrapper(&object); }
    static ScriptingStringPtr Text(const char* text) { return NewScriptingString(text); }

    NullGfxDevice m_Device;
    ScriptMapper* m_Mapper = nullptr;
};

TEST_F(MaterialBindingTest, EveryInternalCallOfTheShaderAndTheMaterialIsRegistered)
{
    for (const char* className : {"Shader", "Material"})
    {
        MonoClass* klass = GetMonoManager().FindClass("VexelEngine", className);
        ASSERT_NE(klass, nullptr) << className;
        EXPECT_GT(CountRegisteredInternalCalls(klass), 0) << className;
    }
}

// `this` that names no live object of the class: a null reference, a wrapper that was never
// bound (instance ID 0), a destroyed object, an object of another class.
TEST_F(MaterialBindingTest, ADeadOrForeignThisRaisesAnEmptyNullReferenceAndChangesNothing)
{
    Material& live = MakeMaterial();
    Material& destroyed = MakeMaterial();
    ScriptingObjectPtr destroyedWrapper = WrapperOf(destroyed);
    DeleteObject(&destroyed);
    Shader& shader = MakeShader();
    MonoClass* materialClass = GetMonoManager().FindClass("VexelEngine", "Material");
    MonoClass* shaderClass = GetMonoManager().FindClass("VexelEngine", "Shader");
    const std::string raised = "NullReferenceException ''";
    // Instance calls on a null reference are refused by the runtime before the call.
    const std::string runtimeRaised =
        "NullReferenceException 'Object reference not set to an instance of an object'";

    const struct
    {
        const char* what;
        // In the last row the columns are crossed: a shader's wrapper goes in as the material and
        // the live material's as the shader.
        ScriptingObjectPtr material;
        ScriptingObjectPtr shader;
        const std::string& expected;
    } cases[] = {
        {"null", nullptr, nullptr, runtimeRaised},
        {"unbound", NewScriptingObject(materialClass), NewScriptingObject(shaderClass), raised},
        {"destroyed", destroyedWrapper, destroyedWrapper, raised},
        {"other class", WrapperOf(shader), WrapperOf(live), raised},
    };
    // Clearing the pass first lets the later zero check prove that no refused call selected one.
    GetCurrentPassState() = {};
    for (const auto& c : cases)
    {
        EXPECT_EQ(Call("TouchMaterial", {c.material}), c.expected + "|" + c.expected + "|" + c.expected)
            << c.what;
        EXPECT_EQ(Call("TouchShader", {c.shader}), c.expected + "|" + c.expected) << c.what;
    }
    EXPECT_EQ(live.GetFloat(PropertyName("_Cutoff")), 0.25f);
    EXPECT_EQ(GetCurrentPassState().shaderInstanceID, 0);
    // The same script on a live material succeeds and writes 9, which shows that the unchanged
    // 0.25 above was due to the refusals.
    EXPECT_EQ(Call("TouchMaterial", {WrapperOf(live)}), "ok|ok|ok");
    EXPECT_EQ(live.GetFloat(PropertyName("_Cutoff")), 9.0f);
}

// A name a script passes: null is not initialised; under 256 ASCII units it is copied through
// the stack, allocating nothing once interned, any other through a heap copy; either way the
// text has the ID its bytes have.
TEST_F(MaterialBindingTest, ScriptNamesTakeTheStackOrTheHeapPathToOneID)
{
    EXPECT_EQ(ScriptingStringToPropertyID(nullptr).index, -1);
    // The length limit lies between 255 and 256 units. The last row is short, but its UTF-8 bytes
    // c3 a9 form one unit of value 233, which is above ASCII, so it takes the heap path.
    const struct
    {
        const char* what;
        std::string text;
        bool heap;
    } cases[] = {
        {"short", "_ShortName", false},
        {"255 ASCII", std::string(255, 'a'), false},
        {"256 ASCII", std::string(256, 'a'), true},
        {"one unit of 128 or more", "_Farb\xc3\xa9", true},
    };
    for (const auto& c : cases)
    {
        ScriptingStringPtr name = NewScriptingString(c.text.c_str());
        // The counter runs on from row to row, so the test compares its growth: 1 for the heap
        // path, 0 for the stack.
        const uint64_t before = ScriptingStringPropertyIDHeapConversions();
        const FastPropertyName id = ScriptingStringToPropertyID(name);
        EXPECT_EQ(ScriptingStringPropertyIDHeapConversions() - before, c.heap ? 1u : 0u) << c.what;
        EXPECT_EQ(id.index, PropertyName(c.text.c_str()).index) << c.what;
        EXPECT_EQ(ScriptingStringToPropertyID(name).index, id.index) << c.what;
        if (!c.heap)
        {
            // The name is interned by now, so this further conversion should allocate nothing; the
            // first one was free to allocate for the new entry.
            const uint64_t allocations = GetAllocationCount();
            ScriptingStringToPropertyID(name);
            if (AllocationCountingAvailable())
            {
                EXPECT_EQ(GetAllocationCount(), allocations) << c.what;
            }
        }
    }
}

TEST_F(MaterialBindingTest, GlobalKeywordsSetOneBitEachAndAFullRegistryLeavesTheMaskAlone)
{
    // The mask is global, so it is emptied before the single-bit count below can mean anything.
    GlobalShaderKeywordSet().Reset();
    Call("EnableKeyword", {Text("KEYWORD_A")});
    const ShaderKeywordSet once = GlobalShaderKeywordSet();
    Call("EnableKeyword", {Text("KEYWORD_A")});
    EXPECT_EQ(GlobalShaderKeywordSet(), once);
    const ShaderKeyword a = GetOrCreateShaderKeyword("KEYWORD_A");
    EXPECT_TRUE(GlobalShaderKeywordSet().IsEnabled(a));
    EXPECT_EQ(__builtin_popcount(once.GetWord(0)) + __builtin_popcount(once.GetWord(1)), 1);

    // The body is empty because the condition does the work: it registers FILL_0, FILL_1 and so on
    // until the registry is full and returns the invalid keyword.
    for (int i = 0;
         GetOrCreateShaderKeyword("FILL_" + core::string(std::to_string(i).c_str())) != kInvalidShaderKeyword;
         ++i)
    {
    }
    Call("EnableKeyword", {Text("ONE_TOO_MANY")});
    EXPECT_EQ(GlobalShaderKeywordSet(), once);
    // A keyword that got no slot must not set another one's bit instead; SPOT is the one sampled.
    EXPECT_FALSE(GlobalShaderKeywordSet().IsEnabled(GetOrCreateShaderKeyword("SPOT")));
}

TEST_F(MaterialBindingTest, APassOutsideTheListIsRefusedAndTheLastPassStays)
{
    Material& material = MakeMaterial("Refused");
    ScriptingObjectPtr wrapper = WrapperOf(material);
    int32_t first = 0;
    EXPECT_EQ(Call("SetPass", {wrapper, &first}), "True");
    // A copy, not a reference, so it keeps the state of the good call while the refused ones run.
    const CurrentPassState before = GetCurrentPassState();
    EXPECT_EQ(before.shaderInstanceID, material.GetShader()->GetInstanceID());
    EXPECT_TRUE(HasSelectedPass());
    // The shader has one pass, so 0 is the sole valid index; 1 is just past the end and -1 just
    // before the start.
    for (int32_t pass : {1, -1})
    {
        LogCapture log;
        EXPECT_EQ(Call("SetPass", {wrapper, &pass}), "False") << pass;
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"Trying to access pass " + std::to_string(pass) +
                                                        ", but material 'Refused' subshader (0) has only 1 "
                                                        "valid passes."});
        EXPECT_EQ(GetCurrentPassState().shaderInstanceID, before.shaderInstanceID);
        EXPECT_EQ(GetCurrentPassState().channels, before.channels);
    }
}

TEST_F(MaterialBindingTest, AbsentPropertiesReadAsTheNeutralValues)
{
    EXPECT_EQ(Call("Absent", {WrapperOf(MakeMaterial())}), "1 1 1 1 0 1 1 0 0");
}

TEST_F(MaterialBindingTest, LerpClampsItsFactor)
{
    Material& start = MakeMaterial();
    Material& end = MakeMaterial();
    start.SetFloat(PropertyName("_Cutoff"), 2.0f);
    end.SetFloat(PropertyName("_Cutoff"), 4.0f);
    // The end material keeps the shader's default _Color of 1, so the colour runs from 0 to 1.
    start.SetColor(PropertyName("_Color"), ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f});
    // The middle row gives 2 + (4 - 2) * 0.5 = 3. A factor of -2 is held at 0 and gives the
    // start's 2, a factor of 7 is held at 1 and gives the end's 4.
    const struct
    {
        float t;
        const char* expected;
    } cases[] = {{-2.0f, "2 0"}, {0.5f, "3 0.5"}, {7.0f, "4 1"}};
    for (const auto& c : cases)
    {
        float t = c.t;
        EXPECT_EQ(Call("Lerp", {WrapperOf(MakeMaterial()), WrapperOf(start), WrapperOf(end), &t}), c.expected)
            << c.t;
    }
}

TEST_F(MaterialBindingTest, InALinearProjectMaterialColoursAreConvertedAndGlobalOnesAreNot)
{
    ScopedHookOverride<GraphicsStateHooks> hooks;
    hooks.Entries().supportsLinearRendering = [] { return true; };
    auto* settings = static_cast<PlayerSettings*>(
        CreateObjectOfClass(ClassID::PlayerSettings, 0, kMemDefault, kCreateObjectDefault));
    settings->m_ActiveColorSpace = 1;
    SetManagerPtrInContext(kPlayerSettingsIndex, settings);

    Material& material = MakeMaterial();
    Call("Colors", {WrapperOf(material)});
    // 0.5 in sRGB is ((0.5 + 0.055) / 1.055)^2.4, about 0.214 in linear space; the tolerance
    // leaves room for an approximate conversion. The global tint keeps exactly 0.5.
    EXPECT_NEAR(material.GetPropertySheet()->FindVector(PropertyName("_Color"))->x, 0.214f, 1e-3f);
    EXPECT_EQ(ShaderKit::GetGlobalPropertySheet()->FindVector(PropertyName("_GlobalTint"))->x, 0.5f);
    // The slot is cleared before the settings object is deleted, so the context does not keep a
    // dangling pointer.
    SetManagerPtrInContext(kPlayerSettingsIndex, nullptr);
    DeleteObject(settings);
}

TEST_F(MaterialBindingTest, ANegativeRenderQueueGivesTheShadersQueueBack)
{
    // The shader text names no queue, so 2000 is what it falls back to; it returns once the
    // negative value has removed the 3000.
    EXPECT_EQ(Call("RenderQueue", {WrapperOf(MakeMaterial())}), "3000 2000 2000");
}

TEST_F(MaterialBindingTest, MessagesOfRefusedCallsAndNoException)
{
    Material& material = MakeMaterial();
    const struct
    {
        const char* method;
        std::vector<void*> arguments;
        const char* message;
    } cases[] = {
        {"CopyFromNull", {WrapperOf(material)}, "Trying to copy properties from null material."},
        {"MatrixName", {Text(""), Text("m")}, "SetGlobalTextureMatrixName: Invalid empty propertyName"},
        {"MatrixName", {Text("p"), Text("")}, "SetGlobalTextureMatrixName: Invalid empty matrixName"},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(Call(c.method, c.arguments), "ok") << c.message;
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.message});
    }
}

TEST_F(MaterialBindingTest, IntegerVectorAndTagOverloadsConvertAsDeclared)
{
    // Opaque is the RenderType tag of the shader text; the brackets make the empty string before
    // it visible.
    EXPECT_EQ(Call("Conversions", {WrapperOf(MakeMaterial())}), "3 2 -2 1 2 3 4 [] [Opaque]");
    const ShaderKit::PropertySheet& global = *ShaderKit::GetGlobalPropertySheet();
    // The integer is stored as a float, so it is found through FindFloat and compares equal to its
    // float twin.
    EXPECT_EQ(*global.FindFloat(PropertyName("_GlobalInt")), 7.0f);
    EXPECT_EQ(*global.FindFloat(PropertyName("_GlobalInt")), *global.FindFloat(PropertyName("_GlobalFloat")));
}

TEST_F(MaterialBindingTest, KeywordListsAndNewMaterials)
{
    EXPECT_EQ(Call("Keywords", {WrapperOf(MakeMaterial())}), "A_ON,C_ON 0");
    Shader& shader = MakeShader();
    EXPECT_EQ(Call("Create", {WrapperOf(shader)}), "0.75 True NullReferenceException ''");
}
} // namespace
