// The player's script bindings called from scripts: gradients, quality settings and the
// light count, colour spaces, the cursor. Each test starts the object model with the
// player's managers and the managed runtime in a process of its own.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Platform/PreferenceStore.h"
#include "Runtime/Player/CursorManager.h"
#include "Runtime/Player/GraphicsStateHooks.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"

namespace
{
constexpr const EngineSubsystem* kPlayerBindingsTestsRows[] = {&kPlayerManagersSubsystem,
                                                               &kScriptingRuntimeSubsystem};

constexpr void (*const kPlayerBindings[])() = {&AddPlayerScriptBindings};

// Returns void because ASSERT_TRUE needs that; a failed start ends this function, not the test
// that called it.
void StartRuntime()
{
    ASSERT_TRUE(StartScriptHost({.rows = kPlayerBindingsTestsRows,
                                 .frameManagers = false,
                                 .bindings = kPlayerBindings,
                                 .dataFolder = VEXEL_BINDING_TEST_DATA}));
}

// The arguments are pointers to the values, in the manner of Mono's invoke, so the values must
// outlive the call. The class check is an EXPECT because this function returns a value.
ScriptingObjectPtr CallStatic(const char* className, const char* methodName, void** arguments = nullptr)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", className);
    EXPECT_NE(klass, nullptr) << className;
    return CallStaticMethod(klass, className, methodName, arguments);
}

// The script methods put what they saw into one string, so a test can compare a whole sequence of
// calls with one literal.
std::string CallForText(const char* className, const char* methodName, void** arguments = nullptr)
{
    ScriptingObjectPtr result = CallStatic(className, methodName, arguments);
    return ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(result)).c_str();
}

// The int comes back boxed; unboxing gives a pointer into the managed object, which is read at
// once and not kept.
int CallForInt(const char* className, const char* methodName, void** arguments = nullptr)
{
    return *static_cast<int*>(ScriptingObjectUnbox(CallStatic(className, methodName, arguments)));
}

// The manager goes into its context slot so that the bindings reach it through their global
// accessors. Default values are not set here: callers that need them call Reset.
template <class T> T* MakeManager(int32_t classID, int32_t contextIndex)
{
    T* manager = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(contextIndex, manager);
    return manager;
}

// What the quality settings pushed into the graphics layers, in order.
std::vector<std::string> g_Calls;

// Each hook adds one text to g_Calls, a global because the lambdas capture nothing. std::to_string
// writes a float with six decimals, so a bias of 1.5 is recorded as "bias 1.500000"; a test has to
// build its expected text the same way.
GraphicsStateHooks RecordingHooks()
{
    GraphicsStateHooks hooks;
    hooks.setAnisotropicFiltering = [](int32_t mode) { g_Calls.push_back("aniso " + std::to_string(mode)); };
    hooks.setMasterTextureLimit = [](int32_t limit) { g_Calls.push_back("limit " + std::to_string(limit)); };
    hooks.setLODBias = [](float bias) { g_Calls.push_back("bias " + std::to_string(bias)); };
    hooks.setMaximumLODLevel = [](int32_t level) { g_Calls.push_back("maxlod " + std::to_string(level)); };
    hooks.reapplyScreenResolution = [] { g_Calls.push_back("screen"); };
    return hooks;
}

// Counts whole-text matches, so "limit 1" does not count "limit 10".
int CountCalls(const std::string& call)
{
    int count = 0;
    for (const std::string& recorded : g_Calls)
        count += recorded == call ? 1 : 0;
    return count;
}

// The six default levels at "Good", a preference store of the test's own and recording
// graphics hooks.
class QualityBindingTest : public testing::Test
{
protected:
    // The store and the hooks are in place before the manager exists, so nothing it reads or
    // pushes goes past them. Clearing the record comes last: a test then sees only the calls that
    // it caused itself.
    void SetUp() override
    {
        StartRuntime();
        SetPreferenceStore(&m_Store);
        m_Graphics.Entries() = RecordingHooks();
        m_Settings = MakeManager<QualitySettings>(ClassID::QualitySettings, kQualitySettingsIndex);
        m_Settings->Reset();
        g_Calls.clear();
    }
    // The store is a member and dies with the fixture, so the global pointer to it is taken back
    // first.
    void TearDown() override { SetPreferenceStore(nullptr); }

    // Starts from -100, which is no level's index, so a preference that was not written can't be
    // taken for a stored level.
    int32_t StoredPreference() const
    {
        int32_t value = -100;
        m_Store.GetInt(QualitySettings::kPreferenceKey, value);
        return value;
    }

    ScopedHookOverride<GraphicsStateHooks> m_Graphics;
    // Declared before the store, which is built from its path; members are destroyed in reverse,
    // so the store goes before its folder.
    TemporaryFolder m_Folder{"vexel-quality-bindings"};
    FilePreferenceStore m_Store{m_Folder.Path()};
    // The fixture does not delete it, and one test deletes it and makes another, after which this
    // pointer must not be used.
    QualitySettings* m_Settings = nullptr;
};
} // namespace

// The text lists colours as red,green,blue@time, then alphas as value@time, with times in steps of
// 1/65535: 16384 is about 0.25 and 49151 about 0.75.
TEST(GradientBinding, UnusableKeyArraysLogTheirErrorAndChangeNothing)
{
    StartRuntime();
    LogCapture capture;
    EXPECT_EQ("255,0,0@16384 0,0,255@49151 | 128@0 128@65535", CallForText("Gradients", "SetUnusableArrays"));
    std::vector<std::string> keyErrors;
    for (const std::string& text : capture.Texts())
    {
        // The runtime may log other lines, so only those of the key conversion are compared.
        if (text.starts_with("SetKeys") || text.starts_with("Max number"))
            keyErrors.push_back(text);
    }
    // One line for each unusable array, in the order of the calls; the two counts are above the
    // limit of eight.
    const std::vector<std::string> expected = {
        "SetKeys: Invalid input ColorKey array",   "SetKeys: Invalid input AlphaKey array",
        "SetKeys: Invalid input ColorKey array",   "SetKeys: Invalid input AlphaKey array",
        "Max number of color keys is 8 (given 9)", "Max number of alpha keys is 8 (given 12)",
    };
    EXPECT_EQ(expected, keyErrors);
}

// Times are rounded to the nearest step: 0.1 of 65535 is 6553.5 and reads back as 6554, 0.3 is
// 19660.5 and reads back as 19661.
TEST(GradientBinding, KeysReadBackSortedAndQuantised)
{
    StartRuntime();
    EXPECT_EQ("255,255,255@0 255,255,255@65535 | 255@0 255@65535 / "
              "0,0,255@16384 255,0,0@49151 | 255@6554 128@19661",
              CallForText("Gradients", "KeysReadBack"));
}

TEST(GradientBinding, EvaluateClampsTheTimeAndInterpolatesInEightBitSteps)
{
    StartRuntime();
    ScriptingArrayPtr colors =
        reinterpret_cast<ScriptingArrayPtr>(CallStatic("Gradients", "EvaluateRedToBlue"));
    // Six times with four channels each, in one flat array: blue at the third time is element 2 *
    // 4 + 2 = 10.
    ASSERT_EQ(24u, GetScriptingArrayLength(colors));
    // The middle between 0 and 255 is 127.5, but the blend works in whole bytes and gives 127. The
    // expected value uses the same division as the binding, so the floats can be compared exactly.
    const float half = 127.0f / 255.0f;
    const float expected[6][4] = {{1, 0, 0, 1}, {half, 0, half, 1}, {0, 0, 1, 1},
                                  {0, 0, 1, 1}, {0, 0, 1, 1},       {1, 0, 0, 1}};
    const char* times[6] = {"0.1", "0.5", "0.9", "1", "2", "-1"};
    for (int i = 0; i < 6; ++i)
    {
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_EQ(expected[i][channel], *ScriptingArrayElementAddress<float>(colors, i * 4 + channel))
                << "time " << times[i] << " channel " << channel;
    }
}

// Cleanup sets the record pointer to null: the second call finds nothing to free, and a later call
// raises in GetRef.
TEST(GradientBinding, CleanupTwiceFreesOnceAndLaterCallsRaise)
{
    StartRuntime();
    EXPECT_EQ("NullReferenceException GetRef", CallForText("Gradients", "UseAfterCleanup"));
}

TEST_F(QualityBindingTest, LevelsStepAndSurviveThroughThePreference)
{
    EXPECT_EQ("Fastest,Fast,Simple,Good,Beautiful,Fantastic", CallForText("Quality", "Names"));
    EXPECT_EQ("5 4 5 0 2", CallForText("Quality", "StepThroughLevels"));
    // The last level of the steps above, 2, is also the one that was stored.
    EXPECT_EQ(2, StoredPreference());
    // Good -> Fantastic and Fantastic -> Fastest change anti-aliasing with expensive changes
    // applied; Beautiful -> Fantastic changes neither, the decrease applies none.
    EXPECT_EQ(2, CountCalls("screen"));

    // A manager loaded later restores the level from the preference.
    DeleteObject(m_Settings);
    QualitySettings* loaded = MakeManager<QualitySettings>(ClassID::QualitySettings, kQualitySettingsIndex);
    // Reset sets the defaults and PostLoad follows, so the stored level has the last word; the
    // other way round, the default would replace it.
    loaded->Reset();
    loaded->PostLoad(1);
    EXPECT_EQ(2, CallForInt("Quality", "Level"));
}

TEST_F(QualityBindingTest, SettersApplyTheirRules)
{
    EXPECT_EQ("3->2 0->1 9->4 4->4 distance 0 projection 1", CallForText("Quality", "SetShadowCascades"));
    // Setting the shadow cascades stores values but calls no graphics hook.
    EXPECT_TRUE(g_Calls.empty());

    int samples = 3;
    void* arguments[] = {&samples};
    EXPECT_EQ(2, CallForInt("Quality", "SetAntiAliasing", arguments));
    // The argument array holds the address of samples, so changing the variable is enough for the
    // next call.
    samples = 2;
    EXPECT_EQ(2, CallForInt("Quality", "SetAntiAliasing", arguments));
    // Three samples were stored as two and reapplied the screen once; asking for two again changed
    // nothing, so no second entry appears.
    EXPECT_EQ(std::vector<std::string>{"screen"}, g_Calls);

    g_Calls.clear();
    float bias = 1.0f;
    void* biasArguments[] = {&bias};
    CallStatic("Quality", "SetLodBias", biasArguments);
    EXPECT_TRUE(g_Calls.empty()) << "the level's own bias changes nothing";
    bias = 1.5f;
    CallStatic("Quality", "SetLodBias", biasArguments);
    EXPECT_EQ(1, CountCalls("bias " + std::to_string(1.5f)));
    EXPECT_EQ(1.5f, m_Settings->GetCurrent().lodBias);
}

TEST_F(QualityBindingTest, LightCountIsTheCurrentLevelsAndColourSpacesComeFromPlayerSettings)
{
    // The light count is not limited at zero: -3 reads back as -3.
    EXPECT_EQ("-3 6", CallForText("Quality", "LightCount"));
    EXPECT_EQ(6, m_Settings->GetCurrent().pixelLightCount);

    PlayerSettings* player = MakeManager<PlayerSettings>(ClassID::PlayerSettings, kPlayerSettingsIndex);
    player->m_ActiveColorSpace = 1;
    EXPECT_EQ("Linear Gamma", CallForText("Quality", "ColorSpaces")) << "the device has no linear rendering";
    // The hook alone turns the active space to Linear, with no setting changed, so support is
    // asked for when the script reads it.
    m_Graphics.Entries().supportsLinearRendering = [] { return true; };
    EXPECT_EQ("Linear Linear", CallForText("Quality", "ColorSpaces"));
}

TEST_F(QualityBindingTest, QueuedFramesAreClampedIntoTheDevice)
{
    EXPECT_EQ("-1 -1 -1 -1", CallForText("Quality", "SetMaxQueuedFrames")) << "no device: nothing is stored";
    NullGfxDevice device;
    SetGfxDevice(&device);
    EXPECT_EQ("-1 10 -1 3", CallForText("Quality", "SetMaxQueuedFrames"));
    // Read from the device itself, to show that the last value arrived there and was not just kept
    // by the binding.
    EXPECT_EQ(3, device.GetMaxBufferedFrames());
    // The device is a local variable, so the global pointer is cleared before it goes out of
    // scope.
    SetGfxDevice(nullptr);
}

TEST(CursorBinding, NullTextureReturnsToTheDefaultCursor)
{
    StartRuntime();
    // Any object stands for a texture here: the registry keeps instance IDs only.
    Object* defaultTexture =
        CreateObjectOfClass(ClassID::BuildSettings, 0, kMemManager, kCreateObjectDefault);
    Object* otherTexture = CreateObjectOfClass(ClassID::BuildSettings, 0, kMemManager, kCreateObjectDefault);
    // The default and the current cursor get different textures and hotspots, so the checks below
    // can tell a return to the default from a call that did nothing.
    GetCursorManager().SetDefaultCursor(defaultTexture, 3, 4);
    GetCursorManager().SetCursor(otherTexture, 7, 8, 0);
    ASSERT_EQ(otherTexture->GetInstanceID(), GetCursorManager().GetCurrentCursor().textureInstanceID);

    CallStatic("Cursors", "SetNullCursor");
    const CursorRecord& current = GetCursorManager().GetCurrentCursor();
    EXPECT_EQ(defaultTexture->GetInstanceID(), current.textureInstanceID);
    // The hotspot is the default cursor's (3, 4), so it comes back together with the texture.
    EXPECT_EQ(3.0f, current.hotspotX);
    EXPECT_EQ(4.0f, current.hotspotY);
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Has to be added before the tests run; the framework takes ownership of the environment, so
    // nothing deletes it here.
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
