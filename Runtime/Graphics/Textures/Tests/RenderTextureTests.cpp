// The render texture on the recording null device with injected capabilities: the setters'
// refusals, Create's checks, surfaces and memory, the post-load normalisation and the stored
// form, binding as the target, grabs and the process-wide switch.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
using Strings = std::vector<std::string>;

// Owns the textures the tests make and reads the device's log and statistics. A test sets the
// capabilities it needs, makes a texture, then calls Create or SetActive and compares the calls
// recorded.
class RenderTextureTest : public RenderTextureDeviceTest
{
protected:
    void TearDown() override
    {
        // Textures from Make are destroyed here, before the base fixture goes, so a test must not
        // destroy them itself.
        for (RenderTexture* texture : m_Textures)
            DestroyTexture(texture);
        RenderTextureDeviceTest::TearDown();
    }

    // Destroyed at the end of the test.
    RenderTexture& Make(int32_t width = 64, int32_t height = 64)
    {
        m_Textures.push_back(NewRenderTexture(width, height));
        // The vector holds pointers, so this reference stays good when later calls make the vector
        // grow.
        return *m_Textures.back();
    }

    std::string ID(TextureID id) const { return std::to_string(id); }
    // Reads the fixture's device; bytes counted on a device that a test swaps in have to be read
    // from that one.
    int64_t RenderTextureBytes() { return device.GetFrameStats().renderTextureBytes; }

private:
    std::vector<RenderTexture*> m_Textures;
};

TEST_F(RenderTextureTest, ACreatedTextureRefusesChangesAndKeepsItsDescription)
{
    // The setters are lambdas without captures, which convert to plain function pointers. A null
    // message means that the call must stay silent.
    struct Case
    {
        void (*set)(RenderTexture&);
        const char* message;
    };
    // Size, formats and sRGB refuse even their current value; the others only a new one.
    const Case cases[] = {
        {[](RenderTexture& t) { t.SetWidth(64); },
         "Resizing of render texture that is loaded not supported!"},
        {[](RenderTexture& t) { t.SetHeight(32); },
         "Resizing of render texture that is loaded not supported!"},
        {[](RenderTexture& t) { t.SetDepthFormat(2); },
         "Setting depth of render texture that is loaded not supported!"},
        {[](RenderTexture& t) { t.SetColorFormat(0); },
         "Changing format of render texture that is loaded not supported!"},
        {[](RenderTexture& t) { t.SetSRGBReadWrite(false); },
         "Changing srgb mode of render texture that is loaded not supported!"},
        {[](RenderTexture& t) { t.SetDimension(4); },
         "Setting dimension of already created render texture is not supported!"},
        {[](RenderTexture& t) { t.SetAntiAliasing(2); },
         "Setting anti-aliasing of already created render texture is not supported!"},
        {[](RenderTexture& t) { t.SetGenerateMips(false); },
         "Can't change mipmap generation of already created RenderTexture"},
        {[](RenderTexture& t) { t.SetVolumeDepth(2); },
         "Setting volume depth of already created render texture is not supported!"},
        {[](RenderTexture& t) { t.SetEnableRandomWrite(true); },
         "Can't change random write mode of already created render texture!"},
        {[](RenderTexture& t) { t.SetMipMap(true); },
         "Setting mipmap mode of render texture that is loaded not supported!"},
        {[](RenderTexture& t) { t.SetDimension(2); }, nullptr},
        {[](RenderTexture& t) { t.SetAntiAliasing(1); }, nullptr},
        {[](RenderTexture& t) { t.SetGenerateMips(true); }, nullptr},
        {[](RenderTexture& t) { t.SetVolumeDepth(1); }, nullptr},
        {[](RenderTexture& t) { t.SetEnableRandomWrite(false); }, nullptr},
        {[](RenderTexture& t) { t.SetMipMap(false); }, nullptr},
    };
    caps.hasAutoMipMapGeneration = true;
    RenderTexture& texture = Make();
    ASSERT_TRUE(texture.Create());
    for (const Case& c : cases)
    {
        // A capture for each case, so one setter's message cannot be taken for another's.
        LogCapture log;
        c.set(texture);
        EXPECT_EQ(log.Texts(), c.message != nullptr ? Strings{c.message} : Strings{})
            << (c.message ? c.message : "");
    }
    EXPECT_EQ(texture.GetWidth(), 64);
    // Still 64 after SetHeight(32): a refused setter leaves the old value, not just a message.
    EXPECT_EQ(texture.GetHeight(), 64);
    EXPECT_EQ(texture.GetDimension(), 2);
    EXPECT_EQ(texture.GetAntiAliasing(), 1);
    EXPECT_TRUE(texture.GetGenerateMips());
    EXPECT_FALSE(texture.GetMipMap());
}

TEST_F(RenderTextureTest, AntiAliasingIsOneTwoFourOrEight)
{
    RenderTexture& texture = Make();
    for (const int32_t samples : {3, 16, 0})
    {
        LogCapture log;
        texture.SetAntiAliasing(samples);
        EXPECT_EQ(log.Texts(), Strings{"Invalid antiAliasing value (must be 1, 2, 4 or 8)"}) << samples;
        // The refused value is dropped and the initial 1 stays, for 0 as well as for the counts
        // that are too high or between the steps.
        EXPECT_EQ(texture.GetAntiAliasing(), 1);
    }
    LogCapture log;
    // Before creation a change is accepted, and setting the same value again is silent too.
    texture.SetAntiAliasing(4);
    texture.SetAntiAliasing(4);
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(texture.GetAntiAliasing(), 4);
}

TEST_F(RenderTextureTest, CreateChecksTheDescriptionAgainstTheCapabilities)
{
    // Each setup breaks one rule and grants the capabilities that would otherwise fail first. The
    // width and height are those expected afterwards, so a refused creation must leave the size as
    // it was set. A null message stands for a failure without a log entry.
    struct Case
    {
        const char* what;
        void (*setup)(GraphicsCaps&, RenderTexture&);
        const char* message;
        int32_t width, height;
    };
    const Case cases[] = {
        {"disabled", [](GraphicsCaps& c, RenderTexture&) { c.hasRenderToTexture = false; }, nullptr, 64, 64},
        {"empty",
         [](GraphicsCaps&, RenderTexture& t)
         {
             // The setter takes a zero; it is Create that refuses it.
             t.SetWidth(0);
             t.SetHeight(10);
         },
         "RenderTexture.Create failed: width & height must be larger than 0", 0, 10},
        {"cube of 48",
         [](GraphicsCaps& c, RenderTexture& t)
         {
             // Cube targets are allowed here, so the size is what fails: 48 x 48 is square but no
             // power of two.
             c.hasRenderToCubemap = true;
             t.SetDimension(4);
             t.SetWidth(48);
             t.SetHeight(48);
         },
         "RenderTexture.Create failed: cube maps must be power of two and width must match height", 48, 48},
        {"300 x 200 over 256",
         [](GraphicsCaps& c, RenderTexture& t)
         {
             // 300 x 200 is not a power of two and is refused as it stands, where 512 x 1024 under
             // the same limit is halved until it fits.
             c.maxRenderTextureSize = 256;
             t.SetWidth(300);
             t.SetHeight(200);
         },
         "RenderTexture.Create failed: requested size is too large.", 300, 200},
        {"512 over 2",
         [](GraphicsCaps& c, RenderTexture& t)
         {
             // The limit is below the smallest size that halving goes down to, which is 4. The
             // size stays 512 x 512 here, unlike the device that refuses every size and leaves 4 x
             // 4.
             c.maxRenderTextureSize = 2;
             t.SetWidth(512);
             t.SetHeight(512);
         },
         "RenderTexture.Create failed: maxRenderTextureSize is too small", 512, 512},
        {"half format", [](GraphicsCaps&, RenderTexture& t) { t.SetColorFormat(2); },
         "RenderTexture.Create failed: format unsupported.", 64, 64},
        {"colour code past the table", [](GraphicsCaps&, RenderTexture& t) { t.SetColorFormat(25); },
         "RenderTexture.Create failed: format unsupported.", 64, 64},
        {"depth code past the table", [](GraphicsCaps&, RenderTexture& t) { t.SetDepthFormat(7); },
         "RenderTexture.Create failed: format unsupported.", 64, 64},
        {"100 without npot", [](GraphicsCaps&, RenderTexture& t) { t.SetWidth(100); },
         "RenderTexture.Create failed: non-power-of-two sizes not supported.", 100, 64},
        {"cube without cube targets", [](GraphicsCaps&, RenderTexture& t) { t.SetDimension(4); },
         "RenderTexture.Create failed: cubemap not supported.", 64, 64},
        {"depth cube",
         [](GraphicsCaps& c, RenderTexture& t)
         {
             // Both the cube target and the depth format are supported on their own; it is their
             // combination that is refused.
             c.hasRenderToCubemap = true;
             c.supportsRenderTextureFormat[kRTFormatDepth] = true;
             t.SetDimension(4);
             t.SetColorFormat(1);
         },
         "RenderTexture.Create failed: cubemap not supported.", 64, 64},
        {"volume",
         [](GraphicsCaps& c, RenderTexture& t)
         {
             // Volume textures as such are available, yet a render texture of that dimension is
             // still refused.
             c.has3DTextures = true;
             t.SetDimension(3);
         },
         "RenderTexture.Create failed: volume texture not supported.", 64, 64},
    };
    for (const Case& c : cases)
    {
        // The setups change the shared capabilities, so they are copied before each case and put
        // back after it; otherwise a limit of 256 would carry over into the next cases.
        const GraphicsCaps saved = caps;
        RenderTexture& texture = Make();
        c.setup(caps, texture);
        LogCapture log;
        EXPECT_FALSE(texture.Create()) << c.what;
        EXPECT_EQ(log.Texts(), c.message != nullptr ? Strings{c.message} : Strings{}) << c.what;
        EXPECT_FALSE(texture.IsCreated()) << c.what;
        EXPECT_EQ(texture.GetWidth(), c.width) << c.what;
        EXPECT_EQ(texture.GetHeight(), c.height) << c.what;
        caps = saved;
    }
}

TEST_F(RenderTextureTest, ASizeTheDeviceCannotMakeIsHalvedUntilItCan)
{
    // Both sides are halved together, which keeps the proportions: 512 x 1024 becomes 256 x 512
    // and then 128 x 256, the first size with both sides within 256.
    caps.maxRenderTextureSize = 256;
    RenderTexture& texture = Make(512, 1024);
    LogCapture log;
    EXPECT_TRUE(texture.Create());
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(texture.GetWidth(), 128);
    EXPECT_EQ(texture.GetHeight(), 256);
    // The surface is made with the reduced size, not with the one asked for.
    EXPECT_EQ(texture.GetColorSurface()->width, 128);
    EXPECT_EQ(texture.GetColorSurface()->height, 256);
}

TEST_F(RenderTextureTest, NoSurfaceFromTheDeviceFailsTheCreation)
{
    // Gives null for both kinds of surface, so the description passes the checks and the failure
    // comes from the device.
    class RefusingDevice : public NullGfxDevice
    {
    public:
        RenderSurfaceHandle CreateRenderColorSurface(TextureID, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                     int32_t, uint32_t) override
        {
            return nullptr;
        }
        RenderSurfaceHandle CreateRenderDepthSurface(TextureID, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                     uint32_t) override
        {
            return nullptr;
        }
    } refusing;
    RenderTexture& texture = Make();
    SetGfxDevice(&refusing);
    LogCapture log;
    EXPECT_FALSE(texture.Create());
    EXPECT_EQ(log.Texts(), Strings{"RenderTexture.Create failed"});
    EXPECT_FALSE(texture.IsCreated());
    // A failed creation must not leave its estimate in the memory count.
    EXPECT_EQ(refusing.GetFrameStats().renderTextureBytes, 0);
    // The local device is destroyed when the test body ends, while the texture is destroyed later
    // in TearDown, so the fixture's device has to be current again by then.
    SetGfxDevice(&device);
}

TEST_F(RenderTextureTest, HalvingEndsAtTheSmallestSizeWhenTheDeviceRefusesEverySize)
{
    class NoSizeDevice : public NullGfxDevice
    {
    public:
        // Refuses every size, so nothing but the lower limit can end the halving.
        bool IsRenderTargetSizeSupported(int32_t, int32_t, int32_t, int32_t) override { return false; }
    } noSize;
    RenderTexture& texture = Make(512, 64);
    SetGfxDevice(&noSize);
    LogCapture log;
    EXPECT_FALSE(texture.Create());
    EXPECT_EQ(log.Texts(), Strings{"RenderTexture.Create failed: maxRenderTextureSize is too small"});
    // Neither side goes below 4. From 512 x 64 the height gets there after four halvings and is
    // held while the width goes on to 4.
    EXPECT_EQ(texture.GetWidth(), 4);
    EXPECT_EQ(texture.GetHeight(), 4);
    // Put back before the local device goes out of scope, as TearDown still destroys the texture.
    SetGfxDevice(&device);
}

TEST_F(RenderTextureTest, TheSurfacesGetTheirTexturesAndFlagsFromTheDescription)
{
    // A surface made with texture ID 0 cannot be sampled through the texture; the expected calls
    // show which surface gets the ID in each setup.
    struct Case
    {
        const char* what;
        void (*setup)(GraphicsCaps&, RenderTexture&);
        // "T" stands for the texture's ID, "S" for its second ID.
        Strings surfaces;
    };
    const Case cases[] = {
        {"plain",
         [](GraphicsCaps&, RenderTexture&) {},
         {"CreateRenderColorSurface(T, 64, 64, 1, 1, 2, 0, 128)",
          "CreateRenderDepthSurface(0, 64, 64, 1, 2, 2, 0)"}},
        {"mip-mapped, sRGB never (gamma project), random write",
         [](GraphicsCaps& c, RenderTexture& t)
         {
             // The last argument becomes 146 = 128 + 16 + 2: two bits more than in the plain case
             // for three settings turned on, as the sRGB request adds none.
             c.hasAutoMipMapGeneration = true;
             t.SetMipMap(true);
             t.SetSRGBReadWrite(true);
             t.SetEnableRandomWrite(true);
         },
         {"CreateRenderColorSurface(T, 64, 64, 1, 1, 2, 0, 146)",
          "CreateRenderDepthSurface(0, 64, 64, 1, 2, 2, 0)"}},
        {"depth texture",
         [](GraphicsCaps& c, RenderTexture& t)
         {
             // For a depth format the texture's ID moves to the depth surface, and the colour
             // surface is made with 0.
             c.hasNativeDepthTexture = true;
             c.supportsRenderTextureFormat[kRTFormatDepth] = true;
             t.SetColorFormat(1);
         },
         {"CreateRenderColorSurface(0, 64, 64, 1, 1, 2, 1, 192)",
          "CreateRenderDepthSurface(T, 64, 64, 1, 2, 2, 0)"}},
        {"shadow map",
         [](GraphicsCaps& c, RenderTexture& t)
         {
             c.hasNativeShadowMap = true;
             c.supportsRenderTextureFormat[kRTFormatShadowMap] = true;
             t.SetColorFormat(3);
             // This flag shows in the depth surface's last argument, which is 0 for the depth
             // texture above and 40 here.
             t.SetDepthCreateFlag(true);
         },
         {"CreateRenderColorSurface(0, 64, 64, 1, 1, 2, 3, 192)",
          "CreateRenderDepthSurface(T, 64, 64, 1, 2, 2, 40)"}},
        {"sampled depth buffer",
         [](GraphicsCaps& c, RenderTexture&) { c.hasSampledDepthBuffer = true; },
         {"CreateRenderColorSurface(T, 64, 64, 1, 1, 2, 0, 128)",
          "CreateRenderDepthSurface(S, 64, 64, 1, 2, 2, 0)"}},
        {"4 samples, resolved apart",
         [](GraphicsCaps& c, RenderTexture& t)
         {
             // Three surfaces: a colour surface of 4 samples without an ID, one of a single sample
             // that carries the texture's ID, and a depth surface of 4 samples. The depth surface
             // gets 0 and not the second ID, although sampled depth is available. In the case
             // after this one the device has no multisampling, and the same request falls back to
             // a single sample.
             c.hasMultiSample = true;
             c.hasSampledDepthBuffer = true;
             t.SetAntiAliasing(4);
         },
         {"CreateRenderColorSurface(0, 64, 64, 4, 1, 2, 0, 128)",
          "CreateRenderColorSurface(T, 64, 64, 1, 1, 2, 0, 128)",
          "CreateRenderDepthSurface(0, 64, 64, 4, 2, 2, 0)"}},
        {"4 samples without multisampling",
         [](GraphicsCaps&, RenderTexture& t) { t.SetAntiAliasing(4); },
         {"CreateRenderColorSurface(T, 64, 64, 1, 1, 2, 0, 128)",
          "CreateRenderDepthSurface(0, 64, 64, 1, 2, 2, 0)"}},
    };
    for (const Case& c : cases)
    {
        const GraphicsCaps saved = caps;
        RenderTexture& texture = Make();
        c.setup(caps, texture);
        // Cleared after the setup, so the log holds the calls made by Create.
        device.ClearRecordedCalls();
        ASSERT_TRUE(texture.Create()) << c.what;
        Strings expected;
        // Taken by value because the letters are replaced in it while the case stays const.
        for (std::string call : c.surfaces)
        {
            // The letter is searched together with the opening bracket, since a bare S would be
            // found in "Surface". The replacement starts one character later, which keeps the
            // bracket.
            for (const auto& [letter, id] :
                 {std::pair{'T', texture.GetTextureID()}, {'S', texture.GetSecondaryTextureID()}})
                if (const size_t at = call.find(std::string("(") + letter); at != std::string::npos)
                    call.replace(at + 1, 1, ID(id));
            expected.push_back(call);
        }
        // The colour calls are gathered before the depth calls, so the order between the two kinds
        // is not checked, just the order within each.
        Strings surfaces = Calls("CreateRenderColorSurface");
        for (const std::string& depth : Calls("CreateRenderDepthSurface"))
            surfaces.push_back(depth);
        EXPECT_EQ(surfaces, expected) << c.what;
        caps = saved;
    }
}

TEST_F(RenderTextureTest, ASampledDepthSurfaceGetsTheSettingsToo)
{
    caps.hasSampledDepthBuffer = true;
    RenderTexture& texture = Make();
    // Creation does not keep this level: it reads 0 afterwards.
    texture.SetAnisoLevel(4);
    device.ClearRecordedCalls();
    ASSERT_TRUE(texture.Create());
    EXPECT_EQ(texture.GetAnisoLevel(), 0);
    EXPECT_EQ(CallsFor("SetTextureParams", texture.GetTextureID()).size(), 1u);
    // The depth surface is sampled through the second ID, so the settings have to be sent for that
    // one as well, once for each ID.
    EXPECT_EQ(CallsFor("SetTextureParams", texture.GetSecondaryTextureID()).size(), 1u);
}

TEST_F(RenderTextureTest, TheMemoryEstimateIsCountedWhileCreatedInSixtyFourBits)
{
    RenderTexture& texture = Make(256, 256);
    ASSERT_TRUE(texture.Create());
    // 256 x 256 pixels at 8 bytes each, colour and depth together: 65536 x 8 = 524288.
    EXPECT_EQ(RenderTextureBytes(), 524288);
    texture.Release();
    EXPECT_EQ(RenderTextureBytes(), 0);
    ASSERT_TRUE(texture.Create());
    // Creating it again replaces the surfaces, so the estimate must be counted once and not
    // doubled.
    ASSERT_TRUE(texture.Create());
    EXPECT_EQ(RenderTextureBytes(), 524288);
    texture.Release();

    // A 16384-pixel float cube: 16384 x 16384 x (16 x 6 + 4) bytes.
    caps.maxRenderTextureSize = 16384;
    caps.hasRenderToCubemap = true;
    caps.supportsRenderTextureFormat[kRTFormatARGBFloat] = true;
    RenderTexture& cube = Make(16384, 16384);
    cube.SetDimension(4);
    cube.SetColorFormat(kRTFormatARGBFloat);
    ASSERT_TRUE(cube.Create());
    // 268435456 pixels x 100 bytes = 26843545600, far more than 32 bits hold. The LL suffix makes
    // the whole product 64 bits wide.
    EXPECT_EQ(RenderTextureBytes(), 16384LL * 16384 * (16 * 6 + 4));
    // This getter returns 32 bits, so it stops at the largest int, while the device's count keeps
    // the full amount.
    EXPECT_EQ(cube.GetExtraMemoryBytes(), std::numeric_limits<int32_t>::max());
    cube.Release();
    // Release has to take off the full amount; taking off the limited 32-bit value would leave a
    // remainder.
    EXPECT_EQ(RenderTextureBytes(), 0);
}

// The stored form of a 64 x 64 texture: the empty name takes 4 bytes, then the fields.
constexpr size_t kStoredWidth = 4;
constexpr size_t kStoredHeight = 8;
constexpr size_t kStoredAntiAliasing = 12;
// The depth format lies between, at 16.
constexpr size_t kStoredColorFormat = 20;
// Three bools start at 24 and are padded to a multiple of four, so the texture settings begin at
// 28.
constexpr size_t kStoredFilterMode = 28;
// The last field: 40 + 4 gives the 44 bytes that the test checks before it patches.
constexpr size_t kStoredWrapMode = 40;

TEST_F(RenderTextureTest, PostLoadBringsAStoredDescriptionIntoRange)
{
    // Each case overwrites one stored int at the offset and checks what PostLoad makes of it.
    // Values out of range go to the nearest limit: a width of 0 becomes 1 and 9 samples become 8.
    // For a cube the height follows the width, so 64 x 32 becomes 64 x 64.
    struct Case
    {
        const char* what;
        size_t offset;
        int32_t value;
        bool cube;
        void (*check)(const RenderTexture&);
    };
    const Case cases[] = {
        {"width 0", kStoredWidth, 0, false, [](const RenderTexture& t) { EXPECT_EQ(t.GetWidth(), 1); }},
        {"no samples", kStoredAntiAliasing, 0, false,
         [](const RenderTexture& t) { EXPECT_EQ(t.GetAntiAliasing(), 1); }},
        {"9 samples", kStoredAntiAliasing, 9, false,
         [](const RenderTexture& t) { EXPECT_EQ(t.GetAntiAliasing(), 8); }},
        {"a cube 64 x 32", kStoredHeight, 32, true,
         [](const RenderTexture& t) { EXPECT_EQ(t.GetHeight(), 64); }},
        {"repeat at 100", kStoredWidth, 100, false,
         [](const RenderTexture& t) { EXPECT_EQ(t.GetWrapMode(), kTexWrapClamp); }},
        {"a depth texture", kStoredColorFormat, 1, false,
         [](const RenderTexture& t)
         {
             // The source was stored with repeat and bilinear filtering, so clamp and nearest can
             // come from nothing but the load.
             EXPECT_EQ(t.GetWrapMode(), kTexWrapClamp);
             EXPECT_FALSE(t.GetMipMap());
             EXPECT_EQ(t.GetFilterMode(), kTexFilterNearest);
         }},
        {"half floats", kStoredColorFormat, 2, false,
         [](const RenderTexture& t) { EXPECT_EQ(t.GetFilterMode(), kTexFilterNearest); }},
    };
    RenderTexture& source = Make();
    // Stored as repeat so that the cases which force clamping have something to change.
    source.SetWrapMode(kTexWrapRepeat);
    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteObjectToMemory(source, written, 0);
    // The offsets above hold for this exact layout; a field added or resized has to stop the test
    // here, before the wrong bytes are patched.
    ASSERT_EQ(written.size(), 44u);
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(written.begin(), written.end());
        // Copied as bytes because the buffer holds uint8_t and the field is an int32_t inside it.
        std::memcpy(bytes.data() + c.offset, &c.value, sizeof(int32_t));
        auto& texture = *static_cast<RenderTexture*>(
            CreateObjectOfClass(ClassID::RenderTexture, 0, kMemTexture, kCreateObjectDefault));
        // The dimension is not among the stored fields, so a cube has to be declared on the object
        // itself before it is read.
        if (c.cube)
            texture.SetDimension(4);
        ReadObjectFromMemory(texture, bytes, 0);
        // Reading fills in the raw fields; the values are brought into range by this call, so the
        // checks have to follow it.
        texture.PostLoad(kPostLoadLoadedOnDemand);
        SCOPED_TRACE(c.what);
        c.check(texture);
        // Created without Make, so it is not in the list that TearDown destroys.
        DestroyTexture(&texture);
    }
    // The stored filter and wrap modes are the settings'.
    int32_t filter = 0;
    int32_t wrap = 0;
    // Checks the offsets used above against the unpatched bytes, which still hold the source's
    // modes.
    std::memcpy(&filter, written.data() + kStoredFilterMode, 4);
    std::memcpy(&wrap, written.data() + kStoredWrapMode, 4);
    EXPECT_EQ(filter, kTexFilterBilinear);
    EXPECT_EQ(wrap, kTexWrapRepeat);
}

TEST_F(RenderTextureTest, TheTypeTreeStoresTheDepthFormatBeforeTheColourFormat)
{
    RenderTexture& texture = Make();
    TypeTreeNode tree;
    GenerateTypeTree(texture, tree, 0);
    EXPECT_STREQ(tree.typeName.c_str(), "RenderTexture");
    Strings fields;
    // Each field is written as name:type, with ":align" when padding follows. That mark appears on
    // m_SRGB alone, the last of the three bools. A change in this order changes the stored form
    // and the offsets used by the load test.
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(std::string(child.fieldName.c_str()) + ":" + child.typeName.c_str() +
                         ((child.metaFlags & kMetaAlignAfter) != 0 ? ":align" : ""));
    EXPECT_EQ(fields,
              (Strings{"m_Name:string", "m_Width:int", "m_Height:int", "m_AntiAliasing:int",
                       "m_DepthFormat:int", "m_ColorFormat:int", "m_MipMap:bool", "m_GenerateMips:bool",
                       "m_SRGB:bool:align", "m_TextureSettings:GLTextureSettings"}));
}

TEST_F(RenderTextureTest, BindingTheSameTargetTwiceChangesNothingTheSecondTime)
{
    caps.hasAutoMipMapGeneration = true;
    RenderTexture& texture = Make();
    texture.SetMipMap(true);
    device.ClearRecordedCalls();
    EXPECT_TRUE(RenderTexture::SetActive(&texture));
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), &texture);
    // The projection is inverted while a render texture is the target and set back when the back
    // buffer is bound.
    EXPECT_TRUE(device.GetInvertProjection());
    // False means that nothing changed; the single viewport call below confirms that the second
    // binding did not reach the device.
    EXPECT_FALSE(RenderTexture::SetActive(&texture));
    EXPECT_EQ(Calls("SetViewport"), Strings{"SetViewport(0, 0, 64, 64)"});

    // A mip level is limited by the size's mip count; the viewport is its size.
    device.ClearRecordedCalls();
    EXPECT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_FALSE(device.GetInvertProjection());
    // Level 2 of 64 x 64 has sides of 64 / 4 = 16.
    EXPECT_TRUE(RenderTexture::SetActive(&texture, 2));
    // Unbound in between, so that the next binding goes from the back buffer to the texture again.
    EXPECT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_TRUE(RenderTexture::SetActive(&texture, 40));
    EXPECT_EQ(Calls("SetViewport"), (Strings{"SetViewport(0, 0, 16, 16)", "SetViewport(0, 0, 1, 1)"}));
    // 64 is 2 to the 6th, so the last level is 6, of 1 x 1 pixel; the request for 40 ends there.
    EXPECT_EQ(Calls("SetRenderTargets").back(), "SetRenderTargets(1, ptr, 6, -1)");

    // A negative level is the first; a texture without mip maps binds its first level for any.
    RenderTexture& withoutMips = Make();
    device.ClearRecordedCalls();
    EXPECT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_TRUE(RenderTexture::SetActive(&texture, -3));
    EXPECT_TRUE(RenderTexture::SetActive(&withoutMips, 2));
    EXPECT_EQ(Calls("SetViewport"), (Strings{"SetViewport(0, 0, 64, 64)", "SetViewport(0, 0, 64, 64)"}));
    EXPECT_EQ(Calls("SetRenderTargets").back(), "SetRenderTargets(1, ptr, 0, -1)");
}

TEST_F(RenderTextureTest, SwitchingAwayFromAnAntiAliasedTargetResolvesItOnce)
{
    caps.hasMultiSample = true;
    RenderTexture& antiAliased = Make();
    antiAliased.SetAntiAliasing(4);
    RenderTexture& plain = Make();
    // The first binding also creates the surfaces, so the log is cleared after it.
    RenderTexture::SetActive(&antiAliased);
    device.ClearRecordedCalls();
    RenderTexture::SetActive(&plain);
    // Binding the same target again changes nothing, and leaving the plain one has nothing to
    // resolve, so a single resolve remains: the one made when the anti-aliased target was left.
    RenderTexture::SetActive(&plain);
    RenderTexture::SetActive(&antiAliased);
    EXPECT_EQ(Calls("ResolveColorSurface").size(), 1u);
    // Asked for, it resolves while the target stays bound.
    RenderTexture::SetActive(&antiAliased, 0, -1, kRTActivateForceResolve);
    EXPECT_EQ(Calls("ResolveColorSurface").size(), 2u);
    RenderTexture::SetActive(nullptr);
}

TEST_F(RenderTextureTest, TheActiveTextureIsUnboundBeforeItsSurfacesGo)
{
    RenderTexture& texture = Make();
    RenderTexture::SetActive(&texture);
    {
        // The scope ends this capture before the second half, which expects silence.
        LogCapture log;
        texture.Release();
        EXPECT_EQ(log.Texts(), Strings{"Releasing render texture that is set to be RenderTexture.active!"});
    }
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);

    // Making the active texture again binds the back buffer first, silently.
    RenderTexture::SetActive(&texture);
    LogCapture log;
    // The texture is both created and active here, so its old surfaces have to go; the target is
    // switched first, as the device would otherwise keep rendering into a surface being destroyed.
    EXPECT_TRUE(texture.Create());
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    // Checked on the device as well, because a cleared active texture alone would not show what is
    // bound.
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), device.GetBackBufferColorSurface());
}

TEST_F(RenderTextureTest, TurningRenderTexturesOffReleasesThemAndBindsTheBackBuffer)
{
    RenderTexture& first = Make();
    RenderTexture& second = Make();
    // One texture is created without being bound and the other is created by being bound; turning
    // the switch off has to reach both.
    ASSERT_TRUE(first.Create());
    RenderTexture::SetActive(&second);
    RenderTexture::SetEnabled(false);
    EXPECT_FALSE(RenderTexture::IsEnabled());
    EXPECT_FALSE(first.IsCreated());
    EXPECT_FALSE(second.IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    // While off, activating a texture binds the back buffer and makes nothing.
    EXPECT_TRUE(RenderTexture::SetActive(&first));
    EXPECT_FALSE(first.IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    // The switch holds for the whole process, so it must be on again or the tests that follow
    // could not create anything.
    RenderTexture::SetEnabled(true);
    EXPECT_TRUE(RenderTexture::IsEnabled());
}

TEST_F(RenderTextureTest, AGrabCopiesTheTargetRectangleClippedToTheTexture)
{
    // A negative origin moves to 0 and takes its part off the size: y = -2 with a height of 10
    // leaves 8. Then the size is limited to the texture's 64, so 100 - 10 = 90 becomes 64. A
    // positive origin is kept and does not shorten the copy, so 10, 10 still copies 64 x 64. A
    // rectangle from -100 to -50 has nothing left, and no copy is made.
    struct Case
    {
        int32_t x, y, width, height;
        const char* copied;
    };
    const Case cases[] = {
        {-10, -10, 100, 100, "GrabIntoRenderTexture(ptr, ptr, 0, 0, 64, 64)"},
        {10, 10, 100, 100, "GrabIntoRenderTexture(ptr, ptr, 10, 10, 64, 64)"},
        {5, -2, 20, 10, "GrabIntoRenderTexture(ptr, ptr, 5, 0, 20, 8)"},
        {-100, 0, 50, 50, nullptr},
    };
    RenderTexture& texture = Make();
    for (const Case& c : cases)
    {
        device.ClearRecordedCalls();
        const int32_t changes = device.GetFrameStats().frame.renderTargetChanges;
        texture.GrabPixels(c.x, c.y, c.width, c.height);
        // Nothing calls Create here: the first grab makes the surfaces itself.
        EXPECT_TRUE(texture.IsCreated());
        EXPECT_EQ(Calls("GrabIntoRenderTexture"), c.copied != nullptr ? Strings{c.copied} : Strings{}) << c.x;
        // A copy counts as one change of the render target, and a grab that is clipped away must
        // not count.
        EXPECT_EQ(device.GetFrameStats().frame.renderTargetChanges, changes + (c.copied != nullptr ? 1 : 0));
    }

    // Anti-aliasing the device could not give leaves a colour surface to copy into.
    RenderTexture& antiAliased = Make();
    antiAliased.SetAntiAliasing(2);
    device.ClearRecordedCalls();
    antiAliased.GrabPixels(0, 0, 64, 64);
    EXPECT_EQ(Calls("GrabIntoRenderTexture").size(), 1u);
}

TEST_F(RenderTextureTest, DiscardsStencilAndTheVerticalTexelSize)
{
    RenderTexture& texture = Make();
    texture.DiscardContents();
    // Without surfaces there is nothing to discard, and the device is not called.
    EXPECT_TRUE(Calls("DiscardContents").empty());
    ASSERT_TRUE(texture.Create());
    texture.DiscardContents();
    // One call for the colour surface and one for the depth surface.
    EXPECT_EQ(Calls("DiscardContents").size(), 2u);

    caps.hasStencil = true;
    EXPECT_TRUE(RenderTexture::SupportsStencil(&texture));
    // Null is answered with false even though the device has a stencil.
    EXPECT_FALSE(RenderTexture::SupportsStencil(nullptr));
    RenderTexture& shallow = Make();
    // Here the capability is present but the 16-bit depth format brings no stencil, so both have
    // to agree.
    shallow.SetDepthFormat(kRTDepth16);
    EXPECT_FALSE(RenderTexture::SupportsStencil(&shallow));

    // 1/64 is exact in binary, so the comparisons below need no tolerance.
    const float texel = 1.0f / 64.0f;
    texture.CorrectVerticalTexelSize(false);
    EXPECT_EQ(texture.GetTexelSize().y, -texel);
    // The second call gives the same result: the sign is set from the argument, not flipped at
    // each call.
    texture.CorrectVerticalTexelSize(false);
    EXPECT_EQ(texture.GetTexelSize().y, -texel);
    texture.CorrectVerticalTexelSize(true);
    EXPECT_EQ(texture.GetTexelSize().y, texel);
}
} // namespace
