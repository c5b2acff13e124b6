// The camera texture's script API over the fake capture back-end on the recording null device:
// the requests and flags, the camera list, the refused and the real pixel reads, the device
// name's change at the next Play, and destroyed textures. Each test starts the object model
// with the audio module and the managed runtime in a process of its own.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Platform/Testing/FakeVideoCapture.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/AudioBindings/AudioBindings.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace webcam_binding_tests
{
constexpr const EngineSubsystem* kWebCamRows[] = {&kAudioSubsystem, &kPlayerManagersSubsystem,
                                                  &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem};
constexpr void (*const kWebCamBindings[])() = {&AddCoreScriptBindings, &AddAudioScriptBindings};

constexpr const char* kNotRunning = "Cannot get pixels when webcam is not running";
constexpr const char* kNonReadable = "Cannot get pixels when webcam is non-readable";

class WebCamBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartScriptHost({.rows = kWebCamRows,
                                     .frameManagers = false,
                                     .bindings = kWebCamBindings,
                                     .dataFolder = VEXEL_BINDING_TEST_DATA}));
        SetGfxDevice(&device);
        capture.backend.cameras = {FakeCamera::Named("Back"), FakeCamera::Named("Front", true),
                                   FakeCamera::Named("Front", true)};
    }
    void TearDown() override { SetGfxDevice(nullptr); }

    static ScriptingObjectPtr Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("AudioBindingTests", "WebCamFixtures");
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, "WebCamFixtures", method,
                                arguments.empty() ? nullptr : arguments.data());
    }
    static ScriptingArrayPtr Results(const char* method, std::vector<void*> arguments = {})
    {
        return reinterpret_cast<ScriptingArrayPtr>(Call(method, std::move(arguments)));
    }
    static WebCamTexture& Native(ScriptingObjectPtr texture)
    {
        return *static_cast<WebCamTexture*>(ScriptingObjectToNative<Object>(texture));
    }
    // A frame to the running camera, taken by the texture's update.
    void Deliver(ScriptingObjectPtr texture, const CaptureFramePtr& frame)
    {
        ASSERT_TRUE(capture.backend.PushFrame(frame));
        Native(texture).WaitForDeliveredFrames();
        GetIAudio()->UpdateVideoTextures();
    }

    ScopedFakeVideoCapture capture;
    NullGfxDevice device;
};

TEST_F(WebCamBindingTest, RequestsAndFlagsReachTheNativeTexture)
{
    const FixtureCase cases[] = {
        {"requestedWidth", 320},
        {"requestedHeight", 240},
        {"requestedFPS", 15},
        {"= 1280", 1280},
        {"= 720", 720},
        {"= 29.5", 29.5},
        {"(64, 32)", 64},
        {"(\"Front\")", 0},
        {"isPlaying", 0},
        {"isReadable", 1},
        {"MarkNonReadable", 0},
        {"videoRotationAngle (no screen)", 0},
        {"videoVerticallyMirrored", 0},
        {"didUpdateThisFrame", 0},
        {"Play", 1},
        {"Pause", 0},
    };
    ExpectFixtureCases(cases, Results("Settings"));
}

TEST_F(WebCamBindingTest, DevicesGiveNameAndFacing)
{
    const FixtureCase cases[] = {{"Length", 3},   {"[0].name", 1},          {"[0].isFrontFacing", 0},
                                 {"[1].name", 1}, {"[1].isFrontFacing", 1}, {"[2].name", 1}};
    ExpectFixtureCases(cases, Results("Devices"));
}

TEST_F(WebCamBindingTest, ReadsBeforePlayAndOfANonReadableTextureLogAndGiveZeros)
{
    ScriptingObjectPtr texture = Call("Create");
    const FixtureCase cases[] = {{"GetPixel.r", 0}, {"g", 0}, {"b", 0}, {"a", 0}, {"GetPixels.Length", 2},
                                 {"[1].r", 0},      {"g", 0}, {"b", 0}, {"a", 0}};
    {
        LogCapture log;
        ExpectFixtureCases(cases, Results("RefusedReads", {texture}));
        EXPECT_EQ(log.Count(kNotRunning), 3);
    }
    ScriptingObjectPtr hidden = Call("Create");
    Call("MarkNonReadable", {hidden});
    Call("Play", {hidden});
    LogCapture log;
    ExpectFixtureCases(cases, Results("RefusedReads", {hidden}));
    EXPECT_EQ(log.Count(kNonReadable), 3);
}

TEST_F(WebCamBindingTest, EmptyBlocksLogNothingAndNegativeOnesAreErrors)
{
    ScriptingObjectPtr texture = Call("Create");
    LogCapture log;
    const FixtureCase cases[] = {{"(0, 5)", 0}, {"(-1, 5)", 0}, {"(5, -1)", 0}};
    ExpectFixtureCases(cases, Results("EmptyAndNegativeBlocks", {texture}));
    EXPECT_EQ(log.Count("GetPixels called with an invalid block size (-1 x 5)"), 1);
    EXPECT_EQ(log.Count("GetPixels called with an invalid block size (5 x -1)"), 1);
    EXPECT_EQ(log.Count(kNotRunning), 0);
}

TEST_F(WebCamBindingTest, FrameBytesReadAsColorsInRGBAOrder)
{
    ScriptingObjectPtr texture = Call("Create");
    Call("Play", {texture});
    // Every pixel B, G, R, A = 0x30, 0x20, 0x10, 0xFF.
    auto frame = std::make_shared<CaptureFrame>(*PatternFrame(640, 480));
    for (size_t byte = 0; byte < frame->pixels.size(); byte += 4)
    {
        frame->pixels[byte] = 0x30;
        frame->pixels[byte + 1] = 0x20;
        frame->pixels[byte + 2] = 0x10;
        frame->pixels[byte + 3] = 0xFF;
    }
    Deliver(texture, frame);
    LogCapture log;
    const double r = 0x10 / 255.0f, g = 0x20 / 255.0f, b = 0x30 / 255.0f;
    const FixtureCase cases[] = {
        {"GetPixel.r", r},
        {"g", g},
        {"b", b},
        {"a", 1},
        {"GetPixels[3].r", r},
        {"g", g},
        {"b", b},
        {"a", 1},
        {"GetPixels32().Length", 640 * 480},
        {"[0].r", 0x10},
        {"g", 0x20},
        {"b", 0x30},
        {"a", 0xFF},
        {"given back", 1},
        {"given[5].r", 0x10},
        {"g", 0x20},
        {"b", 0x30},
        {"a", 0xFF},
        {"wrong length: null", 1},
    };
    ExpectFixtureCases(cases, Results("Pixels", {texture}));
    EXPECT_EQ(log.Count("Input color array length needs to match width * height, but 10 != 640 * 480"), 1);
}

TEST_F(WebCamBindingTest, ANonReadableTextureGivesTheArrayBackUnchanged)
{
    ScriptingObjectPtr texture = Call("Create");
    Call("MarkNonReadable", {texture});
    Call("Play", {texture});
    Deliver(texture, PatternFrame(640, 480));
    LogCapture log;
    const FixtureCase cases[] = {{"given back", 1}, {"[7].r", 1}, {"g", 2}, {"b", 3}, {"a", 4}};
    ExpectFixtureCases(cases, Results("NonReadablePixels32", {texture}));
    EXPECT_EQ(log.Count(kNonReadable), 1);
}

TEST_F(WebCamBindingTest, ANewDeviceNameTakesEffectAtStopAndPlay)
{
    ScriptingObjectPtr texture = Call("CreateNamed", {NewScriptingStringCStr("Back")});
    Call("Play", {texture});
    EXPECT_EQ(capture.backend.Record().index, 0);
    Call("SetDeviceName", {texture, NewScriptingStringCStr("Front")});
    EXPECT_EQ(capture.backend.Record().index, 0);
    EXPECT_EQ(ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(Call("DeviceName", {texture}))),
              "Front");
    Call("Stop", {texture});
    Call("Play", {texture});
    EXPECT_EQ(capture.backend.Record().index, 1);
}

TEST_F(WebCamBindingTest, WithoutCamerasTheNameIsNoCameraAvailable)
{
    capture.backend.cameras.clear();
    LogCapture log;
    ScriptingObjectPtr texture = Call("Create");
    EXPECT_EQ(ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(Call("DeviceName", {texture}))),
              "no camera available.");
    Call("Play", {texture});
    EXPECT_EQ(log.Count("Cannot find webcam device no camera available.."), 1);
    EXPECT_TRUE(Native(texture).IsPlaying());
}

TEST_F(WebCamBindingTest, DestroyedTexturesRaiseNullReference)
{
    const FixtureCase cases[] = {{"isPlaying", 1}, {"requestedFPS =", 1}, {"Play", 1}, {"GetPixel", 1}};
    ExpectFixtureCases(cases, Results("Destroyed"));
}
} // namespace webcam_binding_tests
