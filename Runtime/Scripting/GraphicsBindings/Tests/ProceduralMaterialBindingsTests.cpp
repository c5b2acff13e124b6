// The procedural material's and procedural texture's script bindings called from scripts, over
// the engine's procedural system and its stand-in kit. Each test starts the object model with
// the procedural classes (whose set-up makes the system) and the managed runtime in a process
// of its own, on a null device. The tests' material with inputs is never linked, so values
// set from scripts are stored at once.

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceClasses.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceSystem.h"
#include "Runtime/Graphics/Textures/Substance/Testing/ProceduralTestObjects.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"

namespace
{
// One solid orange output of 16 x 16.
constexpr const char kRockPackage[] = "graph Rock\noutput 00000010 diffuse 0 solid 1,0.5,0.25,1\n";

// Each test builds its material with MakeRock or NewTestMaterial, hands its managed wrapper to a
// static method of the script class Procedurals and compares the string that comes back, often
// checking the native object as well.
class ProceduralBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The device is set before the scene runtime starts, and the bindings are added before the
        // managed runtime does. A fatal failure in here keeps the test's body from running.
        SetGfxDevice(&m_Device);
        static constexpr const EngineSubsystem* kRows[] = {&kSubstanceSubsystem, &kScriptingRuntimeSubsystem};
        StartSceneRuntime(kRows);
        // Materials ask for the default shader, which is a built-in resource.
        CreateBuiltinResourceTables();
        AddGraphicsScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
        ASSERT_NE(GetSubstanceSystem(), nullptr);
    }

    // Inputs "f" (float 0.25), "b" (boolean, false), "v" (float4 (1, 2, 3, 4) within 0..10),
    // "e" (enumeration of 2 and 5, at 5) and "img" (image); one RAW output.
    ProceduralMaterial& MakeRock(int32_t loadingBehavior = kProceduralGenerateAfterLoad, uint32_t flags = 0)
    {
        // The output's identifier 0x10 is the 00000010 of kRockPackage; the 1 beside it makes the
        // output RAW, where the Pixels32 test uses 0 for a compressed one. The fields set below
        // complete what this list leaves out.
        ProceduralMaterial& material = *NewTestMaterial(NewTestArchive(kRockPackage), "Rock", {{0x10, 1}},
                                                        {{"f", kSubstanceInputFloat, 0x20, {0.25f}},
                                                         {"b", kSubstanceInputInt, 0x21},
                                                         {"v", kSubstanceInputFloat4, 0x22, {1, 2, 3, 4}},
                                                         {"e", kSubstanceInputInt, 0x23, {5}},
                                                         {"img", kSubstanceInputImage, 0x24}},
                                                        loadingBehavior, flags);
        // FindInput's result is dereferenced unchecked here and below, so these names must match
        // the list above.
        SubstanceInput& f = *material.FindInput("f");
        f.type = 1;
        SubstanceInput& v = *material.FindInput("v");
        v.type = 4;
        v.label = "Offset";
        v.group = "Shape";
        v.componentLabels = {"X", "Y", "Z", "W"};
        // The flag goes with the bounds: the description of v prints True 0 10 0.5, while inputs
        // without it print False 0 0 0.
        v.flags |= kSubstanceInputClamp;
        v.minimum = 0;
        v.maximum = 10;
        v.step = 0.5f;
        SubstanceInput& e = *material.FindInput("e");
        e.type = kSubstanceScriptTypeEnum;
        e.label = "Kind";
        // Each entry pairs the stored value with its label. Scripts work with the position: index
        // 0 stands for 2 and index 1 for 5, so the initial 5 reads as index 1.
        e.enumValues = {{2, core::string("two")}, {5, core::string("five")}};
        OutputTextureOf(material)->SetName("Rock_diffuse");
        return material;
    }

    // Runs a method of Procedurals that returns a managed string; the result is cast without a
    // check, so a method with another return type needs CallStaticMethod directly, as in the lock
    // test. Objects go in as their wrappers and value types as the address of a local.
    static std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "Procedurals");
        // EXPECT is used because ASSERT needs a function returning void.
        EXPECT_NE(klass, nullptr);
        auto* text = reinterpret_cast<ScriptingStringPtr>(
            CallStaticMethod(klass, "Procedurals", method, arguments.data()));
        return ScriptingStringToStd(text).c_str();
    }

    // Makes a managed string that can stand in an argument list beside object wrappers.
    static ScriptingObjectPtr Script(const char* text)
    {
        return reinterpret_cast<ScriptingObjectPtr>(NewScriptingString(text));
    }

    // Handed to SetGfxDevice by address, so it is a member that lasts through the whole test body.
    NullGfxDevice m_Device;
};

TEST_F(ProceduralBindingTest, EveryInternalCallIsRegisteredAndProceduralMaterialsAreSupported)
{
    // The counts are exact: adding or removing an internal call of either class means changing its
    // number here.
    EXPECT_EQ(CountRegisteredInternalCalls(GetMonoManager().FindClass("VexelEngine", "ProceduralMaterial")),
              38);
    EXPECT_EQ(CountRegisteredInternalCalls(GetMonoManager().FindClass("VexelEngine", "ProceduralTexture")),
              6);
    EXPECT_EQ(Call("Supported"), "True");
}

TEST_F(ProceduralBindingTest, InputsAreReadAndSetByNameAndAnUnknownNameAnswersTheDefault)
{
    ProceduralMaterial& material = MakeRock();
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(&material);
    // Before the bar f still has MakeRock's 0.25; after it f reads 0.75 and b reads True.
    EXPECT_EQ(Call("Scalars", {wrapper}), "True False 0.25 0 False | 0.75 True False");
    // A boolean is kept as a float in the first component, so true is stored as 1.
    EXPECT_EQ(material.FindInput("b")->value.scalar[0], 1.0f);
    // The new vector (4,3,2,1) lies within v's range of 0 to 10, so clamping leaves it as it was
    // given.
    EXPECT_EQ(Call("Vectors", {wrapper}),
              "(1,2,3,4) (1,2,3,4) (0,0,0,0) (0,0,0,0) | (4,3,2,1) (0.5,0.25,0,1)");

    Texture2D& texture = *static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    texture.Reset();
    EXPECT_EQ(Call("ImageInput", {wrapper, Scripting::GetManagedWrapper(&texture)}), "True True | True True");
    // An image input holds the texture's instance ID, not a pointer. The float input f must still
    // have none, which is ID 0.
    EXPECT_EQ(material.FindInput("img")->value.texture, texture.GetInstanceID());
    EXPECT_EQ(material.FindInput("f")->value.texture, 0);
}

TEST_F(ProceduralBindingTest, AnEnumerationIsSetByOptionIndexAndReadAsTheIndexOfItsValue)
{
    ProceduralMaterial& material = MakeRock();
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(&material);
    // The cases share one material, so their order counts: 2 and -1 leave the initial 5 at index
    // 1, 0 then stores the value 2, and 1 brings 5 back. Each expected text is the index followed
    // by the stored value.
    const struct
    {
        int32_t index;
        const char* expected;
    } cases[] = {
        // The option count and beyond, or below 0, change nothing.
        {2, "1 5"},
        {-1, "1 5"},
        {0, "0 2"},
        {1, "1 5"},
    };
    for (const auto& c : cases)
    {
        int32_t index = c.index;
        EXPECT_EQ(Call("Enum", {wrapper, &index}), c.expected) << c.index;
    }
    // Written past the bindings, because no index can store a 3. Index 7 is out of range and
    // changes nothing, so the read finds 3 among neither 2 nor 5 and answers -1.
    material.FindInput("e")->value.scalar[0] = 3.0f;
    int32_t unchanged = 7;
    EXPECT_EQ(Call("Enum", {wrapper, &unchanged}), "-1 3") << "a value matching no option";
}

TEST_F(ProceduralBindingTest, CachingMarksAnInputUntilTheCacheIsCleared)
{
    ProceduralMaterial& material = MakeRock();
    EXPECT_EQ(Call("Caching", {Scripting::GetManagedWrapper(&material)}), "False False | True False | False");
}

TEST_F(ProceduralBindingTest, DescriptionsListEveryInputInOrder)
{
    ProceduralMaterial& material = MakeRock();
    // The fields are name, label, group, type, clamp flag, minimum, maximum, step, option labels
    // and component labels. Empty ones leave their separators behind, so the runs of spaces in the
    // expected text are significant.
    EXPECT_EQ(Call("Descriptions", {Scripting::GetManagedWrapper(&material)}),
              "[f   1 False 0 0 0  ][b   0 False 0 0 0  ][v Offset Shape 4 True 0 10 0.5  X,Y,Z,W]"
              "[e Kind  7 False 0 0 0 two,five ][img   8 False 0 0 0  ]");
}

// The script's flag reads the loading behaviour, or the animated bit of the flags; setting it
// picks "generate after load" or "on request".
TEST_F(ProceduralBindingTest, LoadTimeGenerationFollowsTheLoadingBehaviourAndTheAnimatedFlag)
{
    // The number in the expected text is the loading behaviour. The animated bit turns the answer
    // for both on-request behaviours from False to True and leaves that number alone.
    const struct
    {
        int32_t behavior;
        uint32_t flags;
        const char* expected;
    } cases[] = {
        {kProceduralGenerateOnRequest, 0, "False 0"},
        {kProceduralCachedOnRequest, 0, "False 5"},
        {kProceduralCachedOnRequest, kProceduralAnimated, "True 5"},
        {kProceduralGenerateOnRequest, kProceduralAnimated, "True 0"},
        {kProceduralGenerateAfterLoad, 0, "True 1"},
        {kProceduralBakedOnly, 0, "True 3"},
        {kProceduralCachedAfterLoad, 0, "True 4"},
    };
    for (const auto& c : cases)
    {
        ProceduralMaterial& material = MakeRock(c.behavior, c.flags);
        EXPECT_EQ(Call("LoadTimeGenerated", {Scripting::GetManagedWrapper(&material)}), c.expected)
            << c.behavior << " " << c.flags;
    }
    // Starts from behaviour 5, cached on request. Setting true gives 1 and setting false then
    // gives 0, so the cached variant is not restored.
    ProceduralMaterial& material = MakeRock(kProceduralCachedOnRequest);
    bool generated = true;
    EXPECT_EQ(Call("SetLoadTimeGenerated", {Scripting::GetManagedWrapper(&material), &generated}), "True 1");
    generated = false;
    EXPECT_EQ(Call("SetLoadTimeGenerated", {Scripting::GetManagedWrapper(&material), &generated}), "False 0");
}

TEST_F(ProceduralBindingTest, SettingsAreStoredAndTheCacheSizePicksTheBudgetStep)
{
    // The step is not simply the size plus one: sizes 2 and 3 share step 3, and size 4 goes to
    // step 0.
    const struct
    {
        int32_t cacheSize;
        int32_t budgetStep;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {4, 0}};
    for (const auto& c : cases)
    {
        // A new material for each case, so no budget step is left over from the one before.
        ProceduralMaterial& material = MakeRock();
        int32_t size = c.cacheSize;
        EXPECT_EQ(Call("Settings", {Scripting::GetManagedWrapper(&material), &size}),
                  std::to_string(c.cacheSize) + " 125 True False 3");
        EXPECT_EQ(material.GetBudgetStep(), c.budgetStep) << c.cacheSize;
        EXPECT_EQ(material.GetAnimationUpdateRate(), 125);
        EXPECT_FALSE(material.HasFlag(kProceduralReadable));
    }
    // Processor usage belongs to the system, not to a material, so it is checked once after the
    // loop.
    EXPECT_EQ(GetSubstanceSystem()->GetProcessorUsage(), 3);
}

TEST_F(ProceduralBindingTest, APresetReadBackRestoresTheValues)
{
    ProceduralMaterial& material = MakeRock();
    // 0.25 is the value MakeRock gives f; the 0.125 before it shows that f had changed before the
    // preset brought it back.
    EXPECT_EQ(Call("Preset", {Scripting::GetManagedWrapper(&material)}), "True 0.125 0.25");
}

TEST_F(ProceduralBindingTest, GeneratedTexturesAreTheOutputsInListOrderWithTheirMaterial)
{
    // The package declares output 0x10 alone, but the material lists 0x11 too and both must be
    // returned, in this order. Their second numbers, 1 and 2, give the formats 4 and 32 in the
    // last check.
    ProceduralMaterial& material = *NewTestMaterial(NewTestArchive(kRockPackage), "Rock",
                                                    {{0x10, 1}, {0x11, 2}}, {}, kProceduralBakedOnly);
    OutputTextureOf(material, 0)->SetName("Rock_diffuse");
    OutputTextureOf(material, 0)->SetUsageType(1);
    OutputTextureOf(material, 1)->SetName("Rock_normal");
    OutputTextureOf(material, 1)->SetUsageType(2);
    TextureParameters baked;
    baked.width = 1;
    baked.height = 1;
    baked.mipLevels = 1;
    baked.textureFormat = kTexFormatARGB32;
    const uint8_t pixel[4] = {1, 2, 3, 4};
    // Only the second output gets stored data, so in the baked state it reports that data's ARGB32
    // (5) while the first has nothing to report.
    OutputTextureOf(material, 1)->SetBakedData(pixel, sizeof(pixel), baked);
    const core::string names[] = {"Rock_diffuse", "Rock_normal"};
    auto* scriptNames = reinterpret_cast<ScriptingObjectPtr>(NewScriptingStringArray(names));
    // A baked material shows the stored data's format: the first output has none (60).
    EXPECT_EQ(Call("Outputs", {Scripting::GetManagedWrapper(&material), scriptNames}),
              "2 [True 1 True True False 60] [True 2 True False False 5] True");
    // The same material is asked again. The stored data is still there, yet the second output now
    // answers 32 instead of 5: outside the baked state the format comes from the output's own
    // setting. The other fields stay the same.
    material.SetLoadingBehavior(kProceduralGenerateAfterLoad);
    EXPECT_EQ(Call("Outputs", {Scripting::GetManagedWrapper(&material), scriptNames}),
              "2 [True 1 True True False 4] [True 2 True False False 32] True");
}

// The array always holds max(1, width) x max(1, height) colours; only a readable RAW output
// whose stored copy fits it fills them.
TEST_F(ProceduralBindingTest, Pixels32AreABlockOfTheRequestedSizeFilledOnlyFromAReadableRawCopy)
{
    // Readable and RAW, with a stored copy of 2 x 1 pixels in RGBA32, which is 8 bytes.
    ProceduralMaterial& raw = MakeRock(kProceduralGenerateAfterLoad, kProceduralReadable);
    TextureParameters baked;
    baked.width = 2;
    baked.height = 1;
    baked.mipLevels = 1;
    baked.textureFormat = kTexFormatRGBA32;
    const uint8_t pixels[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    OutputTextureOf(raw)->SetBakedData(pixels, sizeof(pixels), baked);
    // The 0 makes this output compressed, which is what brings the warning; it keeps MakeRock's
    // package and name, so the warning says Rock.
    ProceduralMaterial& compressed = *NewTestMaterial(NewTestArchive(kRockPackage), "Rock", {{0x10, 0}}, {});

    const std::string kRawWarning =
        "Substance Rock should be set to RAW in order to use GetPixels32 on its texture outputs.";
    // Asking for 3 x 0 gives 3 x max(1, 0) = 3 colours: two come from the copy and the last stays
    // zero. Asking for 0 x -3 gives a single colour. A block too small for the copy stays zero
    // without a warning.
    const struct
    {
        ProceduralTexture* texture;
        int32_t width, height;
        const char* expected;
        std::string warning;
    } cases[] = {
        {OutputTextureOf(raw), 2, 1, "2 10,20,30,40 50,60,70,80", ""},
        {OutputTextureOf(raw), 3, 0, "3 10,20,30,40 50,60,70,80 0,0,0,0", ""},
        // Too small for the copy: nothing is written.
        {OutputTextureOf(raw), 1, 1, "1 0,0,0,0", ""},
        {OutputTextureOf(compressed), 2, 1, "2 0,0,0,0 0,0,0,0", kRawWarning},
        {OutputTextureOf(compressed), 0, -3, "1 0,0,0,0", kRawWarning},
    };
    for (const auto& c : cases)
    {
        // A capture for each case, so a case without a warning also proves that nothing was
        // logged.
        LogCapture log;
        int32_t width = c.width, height = c.height;
        EXPECT_EQ(Call("Pixels", {Scripting::GetManagedWrapper(c.texture), &width, &height}), c.expected)
            << c.width << " x " << c.height;
        EXPECT_EQ(log.Texts(),
                  c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
    }
}

// The engine's system generates the material on its worker; the immediate rebuild returns
// once the output is uploaded.
TEST_F(ProceduralBindingTest, AnImmediateRebuildWaitsForTheGeneratedOutput)
{
    // The package's graph has no inputs, so the material has none either.
    ProceduralMaterial& material =
        *NewTestMaterial(NewTestArchive(kRockPackage), "Rock", {{0x10, 1}}, {}, kProceduralGenerateOnRequest);
    // There is no sleep or polling between this call and the checks below, so they fail if the
    // rebuild returns before the upload.
    EXPECT_EQ(Call("Rebuild", {Scripting::GetManagedWrapper(&material)}), "True False True");
    // The state tells generated data from baked data, and the width of 16 is that of the package's
    // output.
    EXPECT_EQ(OutputTextureOf(material)->GetUploadState(), kProceduralGeneratedData);
    EXPECT_EQ(OutputTextureOf(material)->GetDataWidth(), 16);
}

// While another thread holds the procedural system's inputs lock, each accessor called on a
// script thread waits; it returns once the lock is given up.
TEST_F(ProceduralBindingTest, EveryInputAccessorTakesTheInputsLock)
{
    ProceduralMaterial& material = MakeRock();
    ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "Procedurals");
    // Gives back the raw object, since Call would take every result for a string. The argument
    // vector is a parameter, so its data lives until the method has returned.
    const auto call = [klass](const char* method, std::vector<void*> arguments)
    { return CallStaticMethod(klass, "Procedurals", method, arguments.data()); };
    // Unboxes the managed boolean that the two query methods return.
    const auto returned = [&call](const char* method)
    { return *static_cast<bool*>(ScriptingObjectUnbox(call(method, {}))); };
    // These names go to the script as strings, so nothing ties the list to the bindings at compile
    // time; a new input accessor has to be added by hand.
    const char* const accessors[] = {
        "HasProceduralProperty",   "GetProceduralBoolean",
        "SetProceduralBoolean",    "GetProceduralFloat",
        "SetProceduralFloat",      "GetProceduralVector",
        "SetProceduralVector",     "GetProceduralColor",
        "SetProceduralColor",      "GetProceduralEnum",
        "SetProceduralEnum",       "GetProceduralTexture",
        "SetProceduralTexture",    "IsProceduralPropertyCached",
        "CacheProceduralProperty", "GetProceduralPropertyDescriptions",
    };
    for (const char* accessor : accessors)
    {
        // Taken before the script thread starts, as the accessor could otherwise finish before
        // there was anything to wait for. StartAccessor must return without waiting for that
        // thread, because this one holds the lock it needs.
        GetSubstanceInputsMutex().Lock();
        call("StartAccessor", {Scripting::GetManagedWrapper(&material), Script(accessor)});
        // A correct accessor cannot have returned however long this waits; the wait only gives
        // a wrong one the chance to show.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // A failure here must not leave the test: returning early would keep the mutex locked and
        // the script thread unjoined, so this is an EXPECT.
        EXPECT_FALSE(returned("AccessorReturned")) << accessor;
        // Unlocking comes before the join; the other way round, the join would wait for a thread
        // that is itself waiting for this lock.
        GetSubstanceInputsMutex().Unlock();
        // Joining within the loop ends each accessor's thread before the lock is taken again for
        // the next one.
        EXPECT_TRUE(returned("JoinAccessor")) << accessor;
    }
}
} // namespace
