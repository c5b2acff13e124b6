// VexelEngine.Handheld and VexelEngine.iPhoneUtils: the player settings read and written in
// memory, vibration counted, the indicator, the shader cache and the movie player reached
// through the player hooks with the colour turned into bytes. VexelEngine.iPhone: the
// generation, the identifiers and the backup exclusion of a file.

#include <sys/xattr.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/SystemServices.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Scripting/CoreBindings/HandheldPlayerHooks.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
// Each test calls a fixture script in the managed runtime and compares the texts it returns, or
// the traces it leaves, with what the native side holds. Tests of the settings, the hooks and the
// movies first place a settings object in the manager context, while the error and device tests
// start the runtime alone. Recording hooks, installed for one scope, append a line to the shared
// g_Events for each call that reaches them. Tests that read that list clear it first, and two of
// them repeat the script outside the scope to see the answers without hooks.
constexpr const EngineSubsystem* kHandheldRows[] = {&kPlayerManagersSubsystem};

using Texts = std::vector<std::string>;

std::vector<std::string> g_Events;

// The runtime comes up before the object is created, and the object is put in the context before
// GetPlayerSettings() looks there. Tests can then change a setting natively and see what the
// script does with it.
PlayerSettings& StartWithPlayerSettings()
{
    StartCoreBindingRuntime(kHandheldRows);
    Object* settings = CreateObjectOfClass(ClassID::PlayerSettings, 0, kMemBaseObject, kCreateObjectDefault);
    SetManagerPtrInContext(kPlayerSettingsIndex, settings);
    return GetPlayerSettings();
}

bool RecordMovie(core::string_view path, MovieColorBytes c, int32_t controlMode, int32_t scalingMode)
{
    g_Events.push_back(std::string(path) + " " + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                       std::to_string(c.b) + "," + std::to_string(c.a) + " " + std::to_string(controlMode) +
                       " " + std::to_string(scalingMode));
    return true;
}

// The lambdas capture nothing because the table holds plain function pointers, so a
// namespace-scope list is what they can write to.
constexpr HandheldPlayerHooks kRecordingHooks{
    .playFullScreenMovie = &RecordMovie,
    .startActivityIndicator = [](int32_t style) { g_Events.push_back("start " + std::to_string(style)); },
    .stopActivityIndicator = [] { g_Events.push_back("stop"); },
    .clearShaderCache = [] { g_Events.push_back("clear"); },
};
} // namespace

TEST(HandheldBindings, DisplayBufferAndIndicatorStyleAreThePlayerSettingsInMemory)
{
    PlayerSettings& settings = StartWithPlayerSettings();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("HandheldCases", "Settings")),
              (Texts{"True", "False", "-1", "2"}));
    // The native object is read as well as the texts, which shows that the script's writes reached
    // it.
    EXPECT_FALSE(settings.use32BitDisplayBuffer);
    EXPECT_EQ(settings.iosShowActivityIndicatorOnLoading, 2);
}

TEST(HandheldBindings, VibrationIsLoggedAndCountedAndTheRestGoesThroughThePlayerHooks)
{
    PlayerSettings& settings = StartWithPlayerSettings();
    // A known style is set natively, and "start 1" below shows that the indicator call passes this
    // setting on.
    settings.iosShowActivityIndicatorOnLoading = 1;
    g_Events.clear();
    // Only the difference is checked, so vibrations counted earlier in the process do not matter.
    const int32_t vibrationsBefore = GetVibrateCount();
    {
        LogCapture log;
        ScopedHookOverride<HandheldPlayerHooks> hooks(kRecordingHooks);
        CallCoreBindingFixture("HandheldCases", "Devices");
        EXPECT_EQ(log.Console(), "Vibrate\nVibrate\n");
    }
    EXPECT_EQ(GetVibrateCount() - vibrationsBefore, 2);
    EXPECT_EQ(g_Events, (Texts{"start 1", "stop", "clear"}));

    // Without hooks nothing is shown or cleared and nothing fails.
    g_Events.clear();
    CallCoreBindingFixture("HandheldCases", "Devices");
    EXPECT_TRUE(g_Events.empty());
}

TEST(HandheldBindings, MoviesGetTheirColourAsClampedRoundedBytesAndTheDefaultModes)
{
    StartWithPlayerSettings();
    g_Events.clear();
    {
        ScopedHookOverride<HandheldPlayerHooks> hooks(kRecordingHooks);
        EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("HandheldCases", "Movies")),
                  (Texts{"True", "True", "True", "True", "done"}));
    }
    // Six movies are recorded for four answers, so this list covers calls that the texts do not.
    // The bytes 51,102,153,204 differ in every channel and would expose a swapped order.
    EXPECT_EQ(g_Events, (Texts{"intro.mp4 255,0,128,0 2 3", "intro.mp4 0,0,0,255 0 1",
                               "intro.mp4 0,0,0,255 0 1", "http://127.0.0.1/m.mp4 255,255,255,255 1 1",
                               "a.mp4 51,102,153,204 0 1", "http://h/b.mp4 0,0,0,0 3 1"}));
    // With no movie player the call answers false.
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("HandheldCases", "Movies")),
              (Texts{"False", "False", "False", "False", "done"}));
}

TEST(HandheldBindings, ColourComponentsToBytes)
{
    // Scaling by 255 and rounding gives 0.5 -> 127.5 -> 128, 0.001 -> 0.255 -> 0 and 0.002 -> 0.51
    // -> 1. NaN needs its own rule, since it passes no ordered comparison and has no defined
    // conversion to an integer; here it must give 0.
    const struct
    {
        float value;
        int expected;
    } cases[] = {
        {2.0f, 255}, {-1.0f, 0},  {0.5f, 128},   {std::numeric_limits<float>::quiet_NaN(), 0},
        {0.0f, 0},   {1.0f, 255}, {0.001f, 0},   {std::numeric_limits<float>::infinity(), 255},
        {0.002f, 1}, {-0.0f, 0},  {0.999f, 255}, {-std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MovieColorComponentToByte(c.value), c.expected) << c.value;
}

// The indicator without a shell to show it reads no setting, so it does not raise.
TEST(HandheldBindings, WithoutPlayerSettingsTheSettingsRaiseAManagedError)
{
    // The runtime is started directly, because StartWithPlayerSettings() would supply the very
    // object that has to be absent.
    StartCoreBindingRuntime(kHandheldRows);
    const std::string raised =
        "VexelException: There are no player settings: the global managers were never read.";
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("HandheldCases", "WithoutSettings")),
              (Texts{raised, raised, raised, raised, "no error"}));
}

TEST(DeviceBindings, GenerationIdentifiersAndTheBackupExclusionOfAFile)
{
    StartCoreBindingRuntime(kHandheldRows);
    const Texts identifiers = FixtureTexts(CallCoreBindingFixture("DeviceCases", "Identifiers"));
    ASSERT_EQ(identifiers.size(), 3u);
    EXPECT_EQ(identifiers[0], std::to_string(DeviceGenerationFromModel()));
    // The vendor identifier is one stored UUID (36 characters) or, without random bytes, empty.
    EXPECT_TRUE(identifiers[1] == "True 36" || identifiers[1] == "True 0") << identifiers[1];
    EXPECT_EQ(identifiers[2], "[] False");

    TemporaryFolder folder("vexel-device-backup");
    const std::string path = folder.Path() + "/save.dat";
    // The temporary stream is destroyed at the end of the statement, so the file is closed before
    // the script touches it.
    std::ofstream(path) << "x";
    void* arguments[] = {NewScriptingString(path.c_str())};
    CallCoreBindingFixture("DeviceCases", "Backup", arguments);
    char value = 0;
    const ssize_t size = getxattr(path.c_str(), kNoBackupAttribute, &value, 1);
    // Skipping leaves the test, so the value and the removal are checked only where the attribute
    // could be read.
    if (size < 0)
        GTEST_SKIP() << "the file system refuses user attributes";
    EXPECT_EQ(size, 1);
    EXPECT_EQ(value, 1);
    CallCoreBindingFixture("DeviceCases", "Restore", arguments);
    // A negative result now means the attribute is gone, as the read above has shown that this
    // file system keeps it.
    EXPECT_LT(getxattr(path.c_str(), kNoBackupAttribute, &value, 1), 0);
}
