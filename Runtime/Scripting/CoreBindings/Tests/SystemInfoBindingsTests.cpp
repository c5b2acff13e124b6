// VexelEngine.SystemInfo, VexelEngine.Profiler and VexelEngineInternal.Reproduction: the
// device's answers come from the platform layer, the graphics answers from the capability
// record as the device filled it (those that need render textures while they are off, too),
// the profiler is absent and the screenshot refused.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Platform/DeviceIdentifiers.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/SystemServices.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
using Texts = std::vector<std::string>;

// A device of its own, unlike the record's defaults in every answer.
void FillCaps(bool renderTextures)
{
    // A reference to the shared record, so these writes outlive the call. A second fill in the
    // same test overwrites the same fields, and only the render-texture flag can differ between
    // the two.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.rendererName = "Test Renderer";
    caps.vendorName = "Test Vendor";
    caps.fullVersionString = "OpenGL ES 3.0 Test";
    // The scripts see both identifiers as decimal integers: 0x1234 is answered as 4660 and 0x10de
    // as 4318.
    caps.rendererID = 0x1234;
    caps.vendorID = 0x10de;
    caps.shaderLevel = 30;
    // The fraction shows how the size becomes an integer: the answer is 255, so it is cut off and
    // not rounded to 256.
    caps.videoMemoryMB = 255.9f;
    caps.hasRenderToTexture = renderTextures;
    caps.hasRenderToCubemap = true;
    // A refused format next to two supported ones, so that an answer read from a neighbouring
    // index would show. Entries not named here keep whatever they held before.
    caps.supportsRenderTextureFormat[0] = false;
    caps.supportsRenderTextureFormat[1] = true;
    caps.supportsRenderTextureFormat[20] = true;
    caps.npotSupport = 2;
    caps.npotRenderTextureSupport = 1;
    caps.has3DTextures = true;
    caps.hasComputeShaders = false;
    caps.hasInstancing = false;
    caps.hasSparseTextures = false;
    caps.maxMRTs = 4;
    caps.hasStencil = true;
    caps.maxTextureSize = 4096;
}

// The answers that do not depend on the graphics record, around the graphics ones.
Texts ExpectedAnswers(const Texts& graphics)
{
    // The identifier may be null. It is turned into an empty string below, because building a
    // std::string from a null pointer is undefined.
    const char* identifier = GetDeviceUniqueIdentifier();
    // The expected values are asked from the same platform functions on the machine running the
    // test, so nothing here is tied to one host. The strings behind `c_str()` are temporaries, but
    // they live until the end of the statement, by which time their text has been copied.
    Texts answers{GetOperatingSystem().c_str(), GetProcessorType().c_str(),
                  std::to_string(GetProcessorCount()), std::to_string(GetPhysicalMemoryMB())};
    // Order matters, as the whole list is compared by position: four platform answers, then the
    // caller's twenty graphics answers, then nine more about the device, 33 in all.
    answers.insert(answers.end(), graphics.begin(), graphics.end());
    const Texts device{identifier != nullptr ? identifier : "",
                       GetDeviceName().c_str(),
                       GetHardwareModel().c_str(),
                       "True",
                       "False",
                       "True",
                       "False",
                       "Handheld",
                       "4096"};
    answers.insert(answers.end(), device.begin(), device.end());
    return answers;
}
} // namespace

TEST(SystemInfoBindings, AnswersComeFromThePlatformAndTheGraphicsRecord)
{
    StartCoreBindingRuntime();
    FillCaps(true);
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("SystemInfoCases", "Answers")),
              ExpectedAnswers({"255",         "Test Renderer",
                               "Test Vendor", "4660",
                               "4318",        "OpenGL ES 3.0 Test",
                               "30",          "-1",
                               "True",        "True",
                               "True",        "True",
                               "True",        "False",
                               "False",       "False",
                               "4",           "1",
                               "True",        "Full"}));
    // Without render textures there are no shadows, cube-map targets, image effects or
    // targets to count.
    FillCaps(false);
    // One flag of the record changed, yet five answers differ: four go from True to False and the
    // target count from 4 to 0. The record still holds `hasRenderToCubemap` true and `maxMRTs` 4,
    // so the raw fields must not be answered while render textures are off.
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("SystemInfoCases", "Answers")),
              ExpectedAnswers({"255",         "Test Renderer",
                               "Test Vendor", "4660",
                               "4318",        "OpenGL ES 3.0 Test",
                               "30",          "-1",
                               "False",       "False",
                               "False",       "False",
                               "True",        "False",
                               "False",       "False",
                               "0",           "1",
                               "True",        "Full"}));
}

// The fixture turns a raised exception into text, class name first, so refusals and plain answers
// can share one list. The first two queries are the ones outside the enumeration.
TEST(SystemInfoBindings, RenderTextureFormatsOutsideTheEnumerationRaise)
{
    StartCoreBindingRuntime();
    const std::string refused =
        "ArgumentException: Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat";
    FillCaps(true);
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("SystemInfoCases", "Formats")),
              (Texts{refused, refused, "True", "True", "False"}));
    FillCaps(false);
    // The format table still marks entries 1 and 20 as supported, but without render textures each
    // valid format is answered False. Invalid ones still raise, so being off does not hide a bad
    // argument.
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("SystemInfoCases", "Formats")),
              (Texts{refused, refused, "False", "False", "False"}));
}

TEST(ProfilerBindings, TheProfilerIsAbsentAndItsSettersOnlyLog)
{
    StartCoreBindingRuntime();
    // Created after the runtime has started and before the fixture runs: the comparison below is
    // exact, so a message logged during the start would break it.
    LogCapture log;
    const Texts answers = FixtureTexts(CallCoreBindingFixture("ProfilerCases", "Answers"));
    const std::string refused = "Profiler is not supported in this build";
    EXPECT_EQ(log.Texts(), (Texts{refused, refused, refused}));
    // The reserved total is the one figure here checked against a native reading; the four numbers
    // before it must be zero.
    EXPECT_EQ(answers, (Texts{"False True False False", "0 0 0 0", std::to_string(GetTotalReservedMemory()),
                              "True", "True"}));
}

// The answer is the bare message, without the class name that the format refusals carry in front.
TEST(ProfilerBindings, TheReproductionScreenshotIsRefused)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("ProfilerCases", "Screenshot")),
              (Texts{"This method only works with internal development builds."}));
}
