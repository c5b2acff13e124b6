// The texture's and the 2D texture's script bindings called from scripts: the size, the
// constructors, single pixels and Apply. Each test starts the object model with the texture
// classes and the managed runtime in a process of its own, on a null device.

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/GLTextureSettings.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Platform/ScreenReadAllowed.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"

namespace
{
// Runs methods of a script class against native textures and compares the text the script answers,
// the messages the engine logs, and often the native texture's own bytes and settings. A typical
// test makes a texture with MakeTexture, hands its wrapper to Call and then reads the texture
// directly, so that a wrong value does not hide behind a script getter. Refusals come in two forms
// that the tests keep apart: a raised exception shows in the answer text, an engine error in the
// LogCapture. Tests that change engine-wide settings put them back before they end.
constexpr const EngineSubsystem* kTextureBindingRows[] = {&kTexturesSubsystem, &kShaderAssetsSubsystem,
                                                          &kScriptingRuntimeSubsystem};

class TextureBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kTextureBindingRows);
        AddGraphicsScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    // An object is passed as its wrapper pointer, a value type as the address of a variable. That
    // is why the tests copy their const table entries into local variables before a call.
    ScriptingObjectPtr CallObject(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "Textures");
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, "Textures", method, arguments.data());
    }
    std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        return ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(CallObject(method, arguments)))
            .c_str();
    }
    // The texture the script's last Create made, null when it made none.
    Texture2D* LastCreated()
    {
        MonoClass* klass = GetMonoManager().FindClass("BindingTests", "Textures");
        MonoObject* last = nullptr;
        // The script keeps its latest texture in a static field, so the answer means something
        // only after a Create call.
        GetScriptingStaticFieldByName(klass, "last", &last);
        return last != nullptr ? ScriptingObjectToNative<Texture2D>(last) : nullptr;
    }
    // The defaults give 4 x 2 pixels of 4 bytes, 32 bytes in all. A failed InitTexture is recorded
    // but does not stop the test. Nothing here deletes the texture, so those made earlier in a
    // test still count in LiveTextures.
    static Texture2D& MakeTexture(const char* name, int32_t width = 4, int32_t height = 2,
                                  TextureFormat format = kTexFormatRGBA32, int32_t flags = 0)
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->SetName(name);
        EXPECT_TRUE(texture->InitTexture(width, height, format, flags, 1));
        texture->PostLoad(kPostLoadCreatedAtRunTime);
        return *texture;
    }
    static ScriptingObjectPtr WrapperOf(Object& object) { return Scripting::GetManagedWrapper(&object); }
    static int32_t LiveTextures() { return FindAllDerivedObjects(ClassID::Texture2D, nullptr, false); }

    NullGfxDevice m_Device;
};

TEST_F(TextureBindingTest, EveryInternalCallOfTheTextureClassesIsRegistered)
{
    for (const char* className : {"Texture", "Texture2D"})
    {
        MonoClass* klass = GetMonoManager().FindClass("VexelEngine", className);
        ASSERT_NE(klass, nullptr) << className;
        EXPECT_GT(CountRegisteredInternalCalls(klass), 0) << className;
    }
}

// The defaults of each constructor, and the refusals that leave neither a native texture nor
// a bound wrapper behind.
TEST_F(TextureBindingTest, ConstructorsChooseFormatMipMapsAndColourSpaceOrRaiseAndLeaveNothing)
{
    const std::string refused = "VexelException 'Failed to create texture because of invalid parameters.'";
    const struct
    {
        // kind picks the constructor. Kind 0 does not use the later columns: its first row passes
        // format 0 and mipmap 0 and still expects ARGB32 with mip maps.
        int32_t kind, width, height, format;
        MonoBoolean mipmap, linear;
        // Null marks a row that must be refused; the three expected columns are then not read, and
        // the logged text is.
        const char* outcome;
        TextureFormat expectedFormat;
        bool expectedMipMap;
        int32_t expectedColorSpace;
        const char* logged;
    } cases[] = {
        {0, 64, 32, 0, 0, 0, "ok", kTexFormatARGB32, true, 1, nullptr},
        {1, 16, 8, kTexFormatRGB24, 0, 0, "ok", kTexFormatRGB24, false, 1, nullptr},
        {2, 8, 4, kTexFormatRGBA32, 1, 1, "ok", kTexFormatRGBA32, true, 0, nullptr},
        {0, -1, 4, 0, 0, 0, nullptr, kTexFormatARGB32, false, 0, "Texture has out of range width / height"},
        {1, 4, 4, 99, 0, 0, nullptr, kTexFormatARGB32, false, 0, "TextureFormat is invalid!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " kind " +
                     std::to_string(c.kind));
        // Counted afresh for each row, since textures made by earlier rows are still alive.
        const int32_t before = LiveTextures();
        LogCapture log;
        int32_t kind = c.kind, width = c.width, height = c.height, format = c.format;
        MonoBoolean mipmap = c.mipmap, linear = c.linear;
        const std::string outcome = Call("Create", {&kind, &width, &height, &format, &mipmap, &linear});
        Texture2D* texture = LastCreated();
        if (c.outcome == nullptr)
        {
            EXPECT_EQ(outcome, refused);
            EXPECT_EQ(log.Texts(), std::vector<std::string>{c.logged});
            // Earlier rows did create textures, so null here also shows that the script's field
            // does not hold on to one of those.
            EXPECT_EQ(texture, nullptr);
            EXPECT_EQ(LiveTextures(), before);
            continue;
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_TRUE(log.Texts().empty());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetTextureFormat(), c.expectedFormat);
        EXPECT_EQ(texture->HasMipMap(), c.expectedMipMap);
        // Asking for linear stores colour space 0; the accepted rows that do not ask for it store
        // 1.
        EXPECT_EQ(texture->GetStoredColorSpace(), c.expectedColorSpace);
        EXPECT_TRUE(texture->GetIsReadable());
        EXPECT_EQ(Call("Size", {WrapperOf(*texture)}),
                  std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(LiveTextures(), before + 1);
    }
}

TEST_F(TextureBindingTest, APlainTexturesSizeCannotBeSet)
{
    Texture2D& texture = MakeTexture("Fixed");
    const std::string raised = "NotImplementedException 'The size of this texture can not be set.'";
    EXPECT_EQ(Call("SetWidth", {WrapperOf(texture)}), raised + "|" + raised);
    EXPECT_EQ(Call("Size", {WrapperOf(texture)}), "4x2");
}

// A mode set from a script is the native texture's; a code that is no mode is refused with an
// error and changes nothing.
TEST_F(TextureBindingTest, TheFilterModeIsSetOnTheNativeTextureAndUnknownModesAreRefused)
{
    Texture2D& texture = MakeTexture("Filtered");
    LogCapture log;
    EXPECT_EQ(Call("FilterModes", {WrapperOf(texture)}),
              "Bilinear,Point,Trilinear,Bilinear,Bilinear,Bilinear");
    EXPECT_EQ(texture.GetFilterMode(), kTexFilterBilinear);
    // The log is compared whole, so the valid modes must log nothing and the two refused codes
    // must be reported in this order.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Filter mode 7 is not one of Point, Bilinear or Trilinear.",
                                        "Filter mode -1 is not one of Point, Bilinear or Trilinear."}));
}

TEST_F(TextureBindingTest, APixelSetAndAppliedReadsBackAndWrapsAsTheWrapModeSays)
{
    Texture2D& texture = MakeTexture("Caret");
    ScriptingObjectPtr wrapper = WrapperOf(texture);
    int32_t x = 1, y = 1;
    EXPECT_EQ(Call("SetApplyGet", {wrapper, &x, &y}), "ok|ok 0.2,0.4,1,0.6");
    // Row 1 of a texture 4 pixels wide, column 1, 4 bytes per pixel: the texel starts at byte (1 *
    // 4 + 1) * 4 = 20.
    const uint8_t* texel = texture.GetRawImageData() + (1 * 4 + 1) * 4;
    // Each byte is the channel times 255: 0.2 gives 51, 0.4 gives 102, 1 gives 255 and 0.6 gives
    // 153.
    EXPECT_EQ(std::vector<uint8_t>(texel, texel + 4), (std::vector<uint8_t>{51, 102, 255, 153}));
    // Repeat wrapping: (5, 3) is (1, 1) again.
    x = 5;
    y = 3;
    EXPECT_EQ(Call("SetApplyGet", {wrapper, &x, &y}), "ok|ok 0.2,0.4,1,0.6");
}

// `this` that names no live 2D texture, and an unreadable one, whose pixels stay as they were.
TEST_F(TextureBindingTest, DeadForeignOrUnreadableTexturesRaiseAndKeepTheirPixels)
{
    Texture2D& destroyed = MakeTexture("Gone");
    // The wrapper has to be fetched while the texture is alive; the deletion then leaves a wrapper
    // whose native object is gone.
    ScriptingObjectPtr destroyedWrapper = WrapperOf(destroyed);
    DeleteObject(&destroyed);
    CreateBuiltinResourceTables();
    Material* material = Material::CreateMaterial(nullptr, 0);
    ASSERT_NE(material, nullptr);
    Texture2D& locked = MakeTexture("Locked");
    locked.SetIsReadable(false);
    const size_t bytes = 4 * 2 * 4;
    // A copy, not a pointer: comparing the buffer with itself later would prove nothing.
    const std::vector<uint8_t> pixels(locked.GetRawImageData(), locked.GetRawImageData() + bytes);

    const std::string null = "NullReferenceException ''";
    const std::string unreadable =
        "VexelException 'Texture 'Locked' is not readable, the texture memory can not be "
        "accessed from scripts. You can make the texture readable in the Texture Import "
        "Settings.'";
    MonoClass* textureClass = GetMonoManager().FindClass("VexelEngine", "Texture2D");
    const struct
    {
        const char* what;
        ScriptingObjectPtr texture;
        const std::string& expected;
        bool sizeRaises;
    } cases[] = {
        {"unbound", NewScriptingObject(textureClass), null, true},
        {"destroyed", destroyedWrapper, null, true},
        // The virtual size getters would dispatch through another class's table: not called.
        {"other class", WrapperOf(*material), null, false},
        {"unreadable", WrapperOf(locked), unreadable, false},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        // TouchPixels answers four outcomes joined by bars, and each must be the same exception.
        EXPECT_EQ(Call("TouchPixels", {c.texture}),
                  c.expected + "|" + c.expected + "|" + c.expected + "|" + c.expected)
            << c.what;
        if (c.sizeRaises)
        {
            EXPECT_EQ(Call("Size", {c.texture}), null) << c.what;
        }
        EXPECT_TRUE(log.Texts().empty()) << c.what;
    }
    EXPECT_EQ(std::vector<uint8_t>(locked.GetRawImageData(), locked.GetRawImageData() + bytes), pixels);
    EXPECT_FALSE(locked.GetIsReadable());
    EXPECT_EQ(Call("Size", {WrapperOf(locked)}), "4x2");
}

TEST_F(TextureBindingTest, WholeLevelsOf32BitColoursAreSizedPerLevelAndBadLevelsAreRefused)
{
    // Both sides halve per level but do not go below 1: level 5 is 8 x 2, level 6 is 4 x 1 and
    // level 7 is 2 x 1, which gives the counts 16, 4 and 2.
    Texture2D& texture = MakeTexture("Levels", 256, 64, kTexFormatARGB32, kTextureInitMipMaps);
    LogCapture log;
    // Levels -1, 0..8 (256 x 64 down to 1 x 1), 9; SetPixels32 at -1 is refused, one colour
    // short of level 0 is silently ignored.
    EXPECT_EQ(Call("Pixels32Levels", {WrapperOf(texture)}), "null,16384,4096,1024,256,64,16,4,2,1,null,9,5");
    // The 9 in the message is the number of levels, not the last valid index: level 9 is itself
    // refused, which gives the second of the two equal messages.
    const std::string get = "GetPixels32 failed: invalid miplevel, must be between 0 and 9";
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               get, get, "SetPixels32 failed: invalid miplevel, must be between 0 and 9"}));
}

// Blocks of float colours: the level overload's block, and short arrays and bad sizes that are
// refused before any memory is touched.
TEST_F(TextureBindingTest, ColourBlocksFollowTheLevelSizeAndRefuseShortArraysAndBadSizes)
{
    // Two of the block sizes test the arithmetic. -4 x -4 has the positive product 16, so the
    // signs must be tested on their own. 65536 x 65536 is 4294967296, which wraps to 0 in 32 bits
    // and would make any array look long enough, so the count needs a wider type.
    const struct
    {
        int32_t mipLevel, blockWidth, blockHeight, colors;
        const char* outcome;
        std::vector<std::string> logged;
        // Pixels of level 0 whose red byte is 255 after the call. The bad block sizes still expect
        // 64, because 64 colours fill the whole of level 0 through the level overload, while 63
        // are too few for either overload and leave 0.
        int32_t redPixels;
    } cases[] = {
        // 16 x 4 at level 3 is a 2 x 1 block; the 1 x 1 block after it is level 0's.
        {3, 1, 1, 2, "ok|ok 1|ok", {}, 1},
        {0, 16, 4, 64, "ok|ok 64|ok", {}, 64},
        {0,
         16,
         4,
         63,
         "ok|ok 64|ok",
         {"SetPixels called with too few colors (63, needs 64)",
          "SetPixels called with too few colors (63, needs 64)"},
         0},
        {0,
         -4,
         -4,
         64,
         "ok|ok 0|ok",
         {"GetPixels called with an invalid block size (-4 x -4)", "Width and height must be positive"},
         64},
        {0,
         65536,
         65536,
         64,
         "ok|ok 0|ok",
         {"GetPixels called with an invalid block size (65536 x 65536)",
          "SetPixels called with too few colors (64, needs 4294967296)"},
         64},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.blockWidth) + "x" + std::to_string(c.blockHeight));
        Texture2D& texture = MakeTexture("Blocks", 16, 4, kTexFormatRGBA32, kTextureInitMipMaps);
        // The data starts at zero, so a byte of 255 can only come from the script's colours.
        std::memset(texture.GetRawImageData(), 0, texture.GetImageDataSize());
        LogCapture log;
        int32_t mipLevel = c.mipLevel, w = c.blockWidth, h = c.blockHeight, colors = c.colors;
        EXPECT_EQ(Call("Blocks", {WrapperOf(texture), &mipLevel, &w, &h, &colors}), c.outcome);
        EXPECT_EQ(log.Texts(), c.logged);
        const uint8_t* level0 = texture.GetRawImageData();
        int32_t red = 0;
        for (int32_t i = 0; i < 16 * 4; ++i)
            red += level0[i * 4] == 255 ? 1 : 0;
        EXPECT_EQ(red, c.redPixels);
        if (c.mipLevel == 3)
        {
            // Levels lie one after another: 64 + 16 + 4 = 84 pixels come before level 3, so it
            // starts at byte 336. Its two pixels have their red bytes at 0 and 4.
            const uint8_t* level3 = level0 + (16 * 4 + 8 * 2 + 4 * 1) * 4;
            EXPECT_EQ(level3[0], 255);
            EXPECT_EQ(level3[4], 255);
        }
    }
}

TEST_F(TextureBindingTest, RawDataMustCoverTheWholeBlockAndIsCopiedToItsSize)
{
    Texture2D& texture = MakeTexture("Raw", 4, 2, kTexFormatRGBA32, kTextureInitMipMaps);
    const int32_t size = texture.GetImageDataSize();
    // The byte after the block is cleared too, so that the last check can tell whether the copy
    // ran past the end.
    std::memset(texture.GetRawImageData(), 0, size + 1);
    int32_t shorter = size - 1;
    EXPECT_EQ(Call("LoadRaw", {WrapperOf(texture), &shorter}),
              "VexelException 'LoadRawTextureData: not enough data provided (will result in overread).'");
    // Still zero: the length has to be checked before anything is copied.
    EXPECT_EQ(texture.GetRawImageData()[0], 0);
    int32_t longer = size + 10;
    EXPECT_EQ(Call("LoadRaw", {WrapperOf(texture), &longer}), "ok");
    const uint8_t* data = texture.GetRawImageData();
    EXPECT_EQ(data[0], 1);
    // The script's bytes count up from 1, so the last one copied equals the size, cut to the 8
    // bits a byte holds.
    EXPECT_EQ(data[size - 1], static_cast<uint8_t>(size));
    // The slack byte after the block is not written.
    EXPECT_EQ(data[size], 0);
}

TEST_F(TextureBindingTest, ImagesEncodeAndLoadBackAndJunkLeavesTheErrorPicture)
{
    Texture2D& texture = MakeTexture("Picture", 17, 9, kTexFormatARGB32);
    uint8_t* pixels = texture.GetRawImageData();
    // Neighbouring bytes differ, alpha included: the values start 7, 38, 69 and wrap at 256, so
    // byte 9 is 30. A constant fill would not show swapped channels.
    for (int32_t i = 0; i < 17 * 9 * 4; ++i)
        pixels[i] = static_cast<uint8_t>(i * 31 + 7);
    EXPECT_EQ(Call("PngRoundTrip", {WrapperOf(texture)}), "True 17x9 5 True");

    LogCapture log;
    // A failed load does not keep the old picture: the 17 x 9 texture becomes 8 x 8.
    EXPECT_EQ(Call("LoadJunk", {WrapperOf(texture)}), "False 8x8 3");
    EXPECT_FALSE(log.Texts().empty());

    Texture2D& jpeg = MakeTexture("Photo", 8, 8, kTexFormatRGB24);
    // Qualities below 0 and above 100 must still encode without raising.
    for (int32_t quality : {-5, 250, -1000})
    {
        EXPECT_EQ(Call("EncodeJPG", {WrapperOf(jpeg), &quality}), "ok True") << quality;
    }
}

TEST_F(TextureBindingTest, ScreenReadsAreRefusedWhenForbiddenAndForRectsNoPixelHolds)
{
    Texture2D& texture = MakeTexture("Screen", 4, 4, kTexFormatARGB32);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Ordered comparisons with NaN are false, so a bounds test has to accept good values instead
    // of rejecting bad ones. Infinity and 3e9 do not fit a 32-bit int, whose largest value is
    // 2147483647, and C++ leaves such a conversion undefined, so the refusal has to come before
    // it.
    const struct
    {
        float x, y, w, h;
    } rects[] = {{nan, 0, 1, 1}, {0, 0, inf, 1}, {0, 0, 1, 3e9f}, {-3e9f, 0, 1, 1}};
    for (const auto& r : rects)
    {
        LogCapture log;
        float x = r.x, y = r.y, w = r.w, h = r.h;
        // An unusable rectangle is an engine error in the log, so the script call itself still
        // answers ok.
        EXPECT_EQ(Call("ReadScreen", {WrapperOf(texture), &x, &y, &w, &h}), "ok");
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"Trying to read pixels out of bounds"});
    }
    SetScreenReadAllowed(false);
    LogCapture log;
    // An ordinary rectangle of one pixel, so that the permission is what refuses the read.
    float x = 0, y = 0, w = 1, h = 1;
    EXPECT_EQ(Call("ReadScreen", {WrapperOf(texture), &x, &y, &w, &h}),
              "SecurityException 'Reading from the screen is not allowed when you have used a downloaded "
              "texture without proper crossdomain.xml authorization'");
    EXPECT_TRUE(log.Texts().empty());
    // The permission belongs to no texture or fixture, so the test itself has to put it back.
    SetScreenReadAllowed(true);
}

TEST_F(TextureBindingTest, BlockFileAndScreenCallsRaiseOnAnUnreadableTextureButSizeAndFormatDoNot)
{
    Texture2D& locked = MakeTexture("Locked", 4, 4, kTexFormatARGB32);
    locked.SetIsReadable(false);
    const std::vector<uint8_t> pixels(locked.GetRawImageData(), locked.GetRawImageData() + 64);
    const std::string raised =
        "VexelException 'Texture 'Locked' is not readable, the texture memory can not be "
        "accessed from scripts. You can make the texture readable in the Texture Import "
        "Settings.'";
    std::string expected;
    // Nine refusals joined by bars; the last is followed by a hash and ok instead, for the calls
    // that need no pixels.
    for (int i = 0; i < 9; ++i)
        expected += raised + (i < 8 ? "|" : "#ok");
    LogCapture log;
    EXPECT_EQ(Call("TouchBlocks", {WrapperOf(locked)}), expected);
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_EQ(std::vector<uint8_t>(locked.GetRawImageData(), locked.GetRawImageData() + 64), pixels);
}
// A setting set to its current value applies nothing to the device; a new value applies once
// per setting.
TEST_F(TextureBindingTest, SamplerSettingsApplyOnlyWhenTheyChange)
{
    Texture2D& texture = MakeTexture("Sampled", 4, 2);
    // Recording starts after the texture is made, so device calls from its creation are not
    // counted.
    m_Device.SetRecordingCalls(true);
    const auto applied = [&]
    {
        int32_t count = 0;
        // Searching backwards from position 0 can match only at the start, so this counts the
        // calls whose text begins with that name.
        for (const core::string& call : m_Device.GetRecordedCalls())
            count += std::string(call.c_str()).rfind("SetTextureParams(", 0) == 0 ? 1 : 0;
        return count;
    };
    MonoBoolean change = 0;
    Call("SamplerSettings", {WrapperOf(texture), &change});
    EXPECT_EQ(applied(), 0);
    change = 1;
    Call("SamplerSettings", {WrapperOf(texture), &change});
    // The record is not cleared between the two script calls, so 4 is a total; it is also the
    // second call's share, because the first added none.
    EXPECT_EQ(applied(), 4);
    EXPECT_EQ(Call("Sampler", {WrapperOf(texture)}), "Trilinear 2 Clamp 1 0.25,0.5");
}

TEST_F(TextureBindingTest, GlobalTextureSettingsReachTheEngineAndMinusOneMeansTheDefaults)
{
    // The two limits fall back separately: {3, -1} keeps the minimum of 3 and takes the default
    // maximum of 16, while -1 for both gives 9 and 16.
    const struct
    {
        int32_t forcedMin, globalMax, expectedMin, expectedMax;
    } cases[] = {{2, 4, 2, 4}, {-1, -1, 9, 16}, {3, -1, 3, 16}};
    for (const auto& c : cases)
    {
        int32_t forcedMin = c.forcedMin, globalMax = c.globalMax;
        EXPECT_EQ(Call("AnisoLimits", {&forcedMin, &globalMax}), "ForceEnable");
        int32_t minimum = 0, maximum = 0;
        GetGlobalAnisoLimits(minimum, maximum);
        EXPECT_EQ(minimum, c.expectedMin) << c.forcedMin;
        EXPECT_EQ(maximum, c.expectedMax) << c.globalMax;
    }
    int32_t limit = 1;
    EXPECT_EQ(Call("MasterLimit", {&limit}), "1");
    EXPECT_EQ(Texture::GetMasterTextureLimit(), 1);
    // From here on the test undoes what it set, since these settings are static and shared by all
    // textures.
    limit = 0;
    Call("MasterLimit", {&limit});
    Texture::SetAnisotropicFilteringMode(kAnisoPerTexture);
    Texture::SetGlobalAnisotropicFilteringLimits(-1, -1);
}

// Resize by size keeps the readability rule; Resize with a format and Compress leave the
// refusal to the engine, which logs it.
TEST_F(TextureBindingTest, ResizeAndCompressFollowTheirReadabilityRules)
{
    const std::string raised =
        "VexelException 'Texture 'T' is not readable, the texture memory can not be "
        "accessed from scripts. You can make the texture readable in the Texture Import "
        "Settings.'";
    const struct
    {
        bool readable;
        // 0 resizes by size, 1 resizes with a format and 2 compresses.
        int32_t kind;
        // Null stands for the raised exception, which of all the rows only the unreadable resize
        // by size expects.
        const char* expected;
        const char* logged;
    } cases[] = {
        {true, 0, "ok True 8x6", nullptr},
        {true, 1, "ok True 8x6", nullptr},
        {true, 2, "ok False 4x2", nullptr},
        {false, 0, nullptr, nullptr},
        {false, 1, "ok False 4x2", "Texture is not readable."},
        {false, 2, "ok False 4x2",
         "Texture 'T' is not readable, Compress will not work. You can make the texture readable in the "
         "Texture Import Settings."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + (c.readable ? " readable" : " unreadable"));
        // Each row gets a fresh 4 x 2 texture, as a successful resize changes it. The name is part
        // of the expected messages.
        Texture2D& texture = MakeTexture("T", 4, 2);
        texture.SetIsReadable(c.readable);
        LogCapture log;
        int32_t kind = c.kind, width = 8, height = 6;
        const std::string outcome = Call("Reshape", {WrapperOf(texture), &kind, &width, &height});
        EXPECT_EQ(outcome, c.expected != nullptr ? std::string(c.expected) : raised + " False 4x2");
        // A row without a message requires an empty log.
        EXPECT_EQ(log.Texts(),
                  c.logged != nullptr ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
    }
}

// An unreadable input is reported once and packed as empty, as is the null entry; the others
// get disjoint rectangles inside 0..1. The short overload packs into at most 2048 per side.
TEST_F(TextureBindingTest, PackingSkipsUnreadableTexturesAndKeepsToTheAtlasLimit)
{
    Texture2D& atlas = MakeTexture("Atlas", 4, 4);
    Texture2D& a = MakeTexture("A", 16, 8);
    Texture2D& b = MakeTexture("B", 8, 8);
    b.SetIsReadable(false);
    Texture2D& c = MakeTexture("C", 8, 16);
    LogCapture log;
    // Both Pack calls pass zero, and the second one expects the 2048 limit to hold then.
    int32_t maximum = 0;
    const std::string packed =
        Call("Pack", {WrapperOf(atlas), WrapperOf(a), WrapperOf(b), WrapperOf(c), &maximum});
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Texture atlas needs textures to have Readable flag set!"});
    std::vector<std::vector<float>> rects;
    std::string size;
    {
        // The answer is the atlas size followed by one rectangle per input, parted by semicolons;
        // a rectangle is four numbers parted by commas.
        std::string rest = packed;
        size = rest.substr(0, rest.find(';'));
        rest = rest.substr(rest.find(';') + 1);
        while (!rest.empty())
        {
            const size_t end = rest.find(';');
            std::string item = rest.substr(0, end);
            std::vector<float> values;
            // The last number has no comma after it: npos - at is then more than what is left, and
            // substr stops at the end of the text.
            for (size_t at = 0; at != std::string::npos;)
            {
                const size_t comma = item.find(',', at);
                values.push_back(std::stof(item.substr(at, comma - at)));
                at = comma == std::string::npos ? comma : comma + 1;
            }
            rects.push_back(values);
            // The last item needs its own case: npos + 1 is 0, so substr would return the same
            // text again and the loop would not end.
            rest = end == std::string::npos ? "" : rest.substr(end + 1);
        }
    }
    // Three textures are passed and four rectangles come back, as the null entry is added on the
    // script's side. The check is fatal because the lines below index up to 3.
    ASSERT_EQ(rects.size(), 4u) << packed;
    EXPECT_EQ(rects[1], (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(rects[2], (std::vector<float>{0, 0, 0, 0}));
    for (int i : {0, 3})
    {
        // A width above zero tells a packed texture from one packed as empty.
        EXPECT_GT(rects[i][2], 0.0f);
        EXPECT_GE(rects[i][0], 0.0f);
        EXPECT_GE(rects[i][1], 0.0f);
        EXPECT_LE(rects[i][0] + rects[i][2], 1.0f);
        EXPECT_LE(rects[i][1] + rects[i][3], 1.0f);
    }
    // Two rectangles are apart when, on either axis, one ends before the other begins. Equal edges
    // count as apart, since neighbours in an atlas may touch.
    const bool apart = rects[0][0] + rects[0][2] <= rects[3][0] || rects[3][0] + rects[3][2] <= rects[0][0] ||
                       rects[0][1] + rects[0][3] <= rects[3][1] || rects[3][1] + rects[3][3] <= rects[0][1];
    EXPECT_TRUE(apart) << packed;

    // Two textures of 2048 x 2048 can not share an atlas of 2048 at full size.
    Texture2D& big = MakeTexture("Big", 2048, 2048);
    Texture2D& big2 = MakeTexture("Big2", 2048, 2048);
    const std::string large =
        Call("Pack", {WrapperOf(atlas), WrapperOf(big), WrapperOf(big2), WrapperOf(a), &maximum});
    // Fatal, because std::stoi below throws on text that does not start with a number.
    ASSERT_NE(large, "null");
    const std::string side = large.substr(0, large.find(';'));
    EXPECT_LE(std::stoi(side.substr(0, side.find('x'))), 2048) << side;
    EXPECT_LE(std::stoi(side.substr(side.find('x') + 1)), 2048) << side;
}
} // namespace
