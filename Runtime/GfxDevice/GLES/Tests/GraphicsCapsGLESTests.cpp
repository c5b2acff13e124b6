/*
 * Fills GraphicsCaps from a scripted driver and checks the values derived from it. A test sets
 * g_Fake, then calls Fill20 or Fill30, which pass the fixture's function table and FakeLookup to
 * the real fill code; that code reads strings and integers back through the Fake functions. The
 * fixture resets g_Fake before a test, and afterwards restores the global caps and function table
 * and clears the extension string. MesaCapsTest is the exception: it reads the caps of a real
 * context and pins the answers of one driver.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedPhysicalMemory.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestFunctions.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// What the fake driver answers; reset by each test.
struct FakeDriver
{
    std::string renderer = "Fake Renderer";
    std::string version = "OpenGL ES 2.0 Fake";
    std::string extensions;
    bool nullExtensions = false;
    // A name missing here is a query the driver does not answer: the caller's variable keeps its
    // value.
    std::map<GLenum, GLint> integers;
    std::set<std::string> entryPoints;
    // Stand-ins the lookup hands out, one address per name; never called.
    std::map<std::string, char> addresses;
};
FakeDriver g_Fake;

// The result points into g_Fake, so it is valid until that string is changed. With nullExtensions
// set, the extension query falls through to null while the other strings still answer.
const GLubyte* FakeGetString(GLenum name)
{
    const std::string* text = nullptr;
    if (name == GL_RENDERER)
        text = &g_Fake.renderer;
    else if (name == GL_VERSION)
        text = &g_Fake.version;
    else if (name == GL_EXTENSIONS && !g_Fake.nullExtensions)
        text = &g_Fake.extensions;
    else if (name == GL_VENDOR)
        return reinterpret_cast<const GLubyte*>("Fake Vendor");
    return text != nullptr ? reinterpret_cast<const GLubyte*>(text->c_str()) : nullptr;
}

void FakeGetIntegerv(GLenum name, GLint* value)
{
    const auto found = g_Fake.integers.find(name);
    if (found != g_Fake.integers.end())
        *value = found->second;
}

// Map nodes do not move, so a name yields the same address on repeated lookups, and a test can
// compare it with what the fill stored.
void* FakeLookup(const char* name)
{
    return g_Fake.entryPoints.count(name) != 0 ? &g_Fake.addresses[name] : nullptr;
}

class FakeDriverCapsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Fake = FakeDriver{};
        m_Table = MakeStubGLFunctions();
        m_Table.glGetString = &FakeGetString;
        m_Table.glGetIntegerv = &FakeGetIntegerv;
        m_Saved = GetGraphicsCaps();
        m_SavedFunctions = GetCurrentGLFunctions();
    }
    void TearDown() override
    {
        SetCurrentGLFunctions(m_SavedFunctions);
        GetGraphicsCaps() = m_Saved;
        SetGLExtensionString(nullptr);
    }
    // The fill also writes the entry points it finds into m_Table.ext, so a second fill in one
    // test starts from the table the first one left.
    GraphicsCaps Fill20()
    {
        GraphicsCaps caps;
        FillGraphicsCapsGLES20(caps, m_Table, &FakeLookup);
        return caps;
    }
    GraphicsCaps Fill30()
    {
        GraphicsCaps caps;
        FillGraphicsCapsGLES30(caps, m_Table, &FakeLookup);
        return caps;
    }

    GLFunctions m_Table;

private:
    GraphicsCaps m_Saved;
    const GLFunctions* m_SavedFunctions = nullptr;
};

TEST(GraphicsCapsGLES, TheDriverVersionFollowsTheAPIAndItsNumber)
{
    EXPECT_EQ(ParseDriverVersion("OpenGL ES 3.2 Mesa 22.3.6"), "Mesa 22.3.6");
    // In order: nothing after the number, a wrong API word, a number that does not start with a
    // digit, an empty string, and a text that stops before the API number.
    for (const char* version : {"OpenGL ES 2.0", "OpenGL ESX 2.0 foo", "OpenGL ES x2.0 foo", "", "OpenGL"})
        EXPECT_EQ(ParseDriverVersion(version), "n/a") << version;
}

TEST_F(FakeDriverCapsTest, VideoMemoryIsAQuarterOfThePhysicalMemoryRoundedUp)
{
    {
        // The scope ends this override before the next one begins. A quarter of 1000 is 250 and
        // the result is 256, whereas 512 gives exactly 128.
        ScopedPhysicalMemory memory(1000);
        EXPECT_EQ(Fill20().videoMemoryMB, 256.0f);
    }
    ScopedPhysicalMemory memory(512);
    EXPECT_EQ(Fill20().videoMemoryMB, 128.0f);
}

// What the driver cannot report comes from the device record of each API, whatever the
// driver says: deferred lighting and its depth copy only on the OpenGL ES 3.0 device.
TEST_F(FakeDriverCapsTest, EachAPIReportsItsDeviceRecord)
{
    // Set before the array below, whose initialisers already run both fills.
    ScopedPhysicalMemory memory(1000);
    const struct
    {
        const char* api;
        GraphicsCaps caps;
        int32_t rendererKind;
        bool noShadowBlur;
        bool deferred;
    } cases[] = {{"OpenGL ES 2.0", Fill20(), 8, true, false}, {"OpenGL ES 3.0", Fill30(), 11, false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.api);
        GraphicsCaps caps = c.caps;
        EXPECT_EQ(caps.rendererKind, c.rendererKind);
        EXPECT_EQ(caps.shaderLevel, 30);
        EXPECT_FALSE(caps.hasRGBMLightmaps);
        EXPECT_FALSE(caps.hasScreenSpaceShadows);
        EXPECT_FALSE(caps.noNativeSpotShadows);
        EXPECT_FALSE(caps.noFilteredShadowSampling);
        EXPECT_EQ(caps.noShadowBlur, c.noShadowBlur);
        EXPECT_EQ(caps.videoMemoryMB, 256.0f);
        EXPECT_EQ(caps.allowsDeferredLighting, c.deferred);
        EXPECT_EQ(caps.copiesDeferredDepth, c.deferred);
        // supportsDeferredLighting is checked after this call, which brings it up to date. The
        // call changes the caps, hence the copy of the const case.
        caps.UpdateDeferredLightingSupport();
        EXPECT_EQ(caps.supportsDeferredLighting, c.deferred);
    }
}

TEST_F(FakeDriverCapsTest, TextureUnitsAreClampedAndAFailedQueryCountsAsSixteen)
{
    // The pairs are reported and expected: 32 is cut to 16, 0 is raised to 1, and -1 stands for a
    // query without an answer, for which the entry is erased.
    for (const auto& [reported, expected] : {std::pair{32, 16}, std::pair{0, 1}, std::pair{-1, 16}})
    {
        if (reported >= 0)
            g_Fake.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = reported;
        else
            g_Fake.integers.erase(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
        const GraphicsCaps caps = Fill20();
        EXPECT_EQ(caps.maxTexUnits, expected) << reported;
        EXPECT_EQ(caps.maxTexImageUnits, expected) << reported;
        EXPECT_EQ(caps.maxTexCoords, expected) << reported;
    }
}

TEST_F(FakeDriverCapsTest, VendorFlagsComeFromTheRendererButEveryDeviceIsPowerVR)
{
    g_Fake.renderer = "Adreno (TM) 330";
    const GraphicsCaps caps = Fill20();
    // isPowerVR is set even for an Adreno renderer, so on its own it does not identify the vendor.
    EXPECT_TRUE(caps.gles.isPowerVR);
    EXPECT_TRUE(caps.gles.isAdreno);
    EXPECT_FALSE(caps.gles.isMali);
    EXPECT_TRUE(caps.gles.useHighpFragmentPrecision);
    EXPECT_TRUE(caps.gles.useAdrenoUploadPath);
}

TEST_F(FakeDriverCapsTest, WithBothMultisampleExtensionsTheEXTEntryAndQueryWin)
{
    g_Fake.extensions = "GL_APPLE_framebuffer_multisample GL_EXT_multisampled_render_to_texture";
    g_Fake.entryPoints = {"glRenderbufferStorageMultisampleAPPLE", "glResolveMultisampleFramebufferAPPLE",
                          "glRenderbufferStorageMultisampleEXT", "glFramebufferTexture2DMultisampleEXT"};
    // The fake answers this query alone, so a maxSamples of 4 shows which one was asked. The APPLE
    // extension is listed first, so the order in the string does not decide.
    g_Fake.integers[0x8D57] = 4;
    const GraphicsCaps caps = Fill20();
    EXPECT_EQ(caps.gles.maxSamplesQuery, 0x8D57u);
    EXPECT_EQ(caps.gles.maxSamples, 4);
    EXPECT_TRUE(caps.hasMultiSample);
    EXPECT_TRUE(caps.hasMultiSampleAutoResolve);
    EXPECT_EQ(reinterpret_cast<void*>(m_Table.ext.renderbufferStorageMultisample),
              FakeLookup("glRenderbufferStorageMultisampleEXT"));

    g_Fake.extensions = "GL_IMG_multisampled_render_to_texture";
    g_Fake.entryPoints = {"glRenderbufferStorageMultisampleIMG", "glFramebufferTexture2DMultisampleIMG"};
    EXPECT_EQ(Fill20().gles.maxSamplesQuery, 0x9135u);
}

TEST_F(FakeDriverCapsTest, OpenGLES3TakesAtMostElevenAttributes)
{
    g_Fake.version = "OpenGL ES 3.0 Fake";
    g_Fake.integers[GL_MAX_VERTEX_ATTRIBS] = 16;
    EXPECT_EQ(Fill30().gles.maxAttributes, 11);
    EXPECT_EQ(Fill20().gles.maxAttributes, 16);
}

// A device of generation 10 on a system version from 4.3 up to 5.0.
class ColorMaskDevice : public LinuxPlatformServices
{
public:
    int32_t DeviceGenerationFromModel() override { return generation; }
    bool IsSystemVersionInRange(core::string_view minimum, core::string_view maximum) override
    {
        // Half-open range: the minimum counts as inside, the maximum as outside.
        return CompareVersionNumbers(version, minimum) >= 0 && CompareVersionNumbers(version, maximum) < 0;
    }
    int32_t generation = 10;
    const char* version = "4.3.1";
};

TEST_F(FakeDriverCapsTest, TheColorMaskWorkaroundIsForOneGenerationOnSomeSystems)
{
    ColorMaskDevice device;
    SetPlatformServices(&device);
    EXPECT_TRUE(Fill20().gles.needsColorMaskWorkaround);
    device.version = "5.0";
    EXPECT_FALSE(Fill20().gles.needsColorMaskWorkaround);
    // The version goes back into range, so the generation alone turns the workaround off.
    device.version = "4.3";
    device.generation = 9;
    EXPECT_FALSE(Fill20().gles.needsColorMaskWorkaround);
    // device is a local, so the global pointer to it must be cleared before it is destroyed.
    SetPlatformServices(nullptr);
}

TEST_F(FakeDriverCapsTest, ExtensionsAreWholeWords)
{
    g_Fake.extensions = "GL_OES_depth24 GL_OES_depth_texture";
    const GraphicsCaps caps = Fill20();
    EXPECT_TRUE(caps.gles.hasDepth24);
    EXPECT_TRUE(caps.hasNativeDepthTexture);
    // This name begins both listed extensions but is not one of them, so a plain substring search
    // would wrongly find it.
    EXPECT_FALSE(IsGLExtensionSupported("GL_OES_depth"));
}

TEST_F(FakeDriverCapsTest, TheConsoleShowsTheDriverAndItsExtensions)
{
    g_Fake.extensions = "GL_OES_depth24";
    {
        LogCapture log;
        Fill20();
        EXPECT_EQ(log.Console(),
                  "Renderer: Fake Renderer\nVendor:   Fake Vendor\nVersion:  OpenGL ES 2.0 Fake\n"
                  "GL_OES_depth24\n");
    }
    g_Fake.nullExtensions = true;
    // The first capture has ended with its scope, so the count covers the second fill. A null
    // extension string is logged, and the other strings are still read.
    LogCapture log;
    const GraphicsCaps caps = Fill20();
    EXPECT_EQ(log.Count("glGetString(GL_EXTENSIONS) - failure"), 1);
    EXPECT_EQ(caps.driverVersion, "Fake");
}

TEST_F(FakeDriverCapsTest, NullStringsAreUnknown)
{
    // The unary plus turns the lambda into a plain function pointer. SetUp rebuilds the table, so
    // the change ends with this test.
    m_Table.glGetString = +[](GLenum) -> const GLubyte* { return nullptr; };
    const GraphicsCaps caps = Fill20();
    EXPECT_EQ(caps.rendererName, "<unknown>");
    EXPECT_EQ(caps.vendorName, "<unknown>");
    EXPECT_EQ(caps.fullVersionString, "<unknown>");
    EXPECT_EQ(caps.driverVersion, "n/a");
    EXPECT_FALSE(caps.gles.avoidBufferSubData);
}

class MesaCapsTest : public GLESContextTest
{
};

TEST_F(MesaCapsTest, TheOpenGLES2FillPinsThisMachinesAnswers)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_TRUE(caps.hasAnisoFilter);
    EXPECT_EQ(caps.maxAnisoLevel, 16);
    EXPECT_EQ(caps.npotSupport, 2);
    EXPECT_TRUE(caps.hasStencil);
    EXPECT_TRUE(caps.hasNativeDepthTexture);
    EXPECT_FALSE(caps.hasNativeShadowMap);
    EXPECT_FALSE(caps.hasMultiSample);
    for (const int format : {10, 11, 12, 14, 34})
        EXPECT_TRUE(caps.supportsTextureFormat[format]) << format;
    for (const int format : {30, 31, 32, 33, 35, 36})
        EXPECT_FALSE(caps.supportsTextureFormat[format]) << format;
    EXPECT_TRUE(caps.gles.hasDiscardFramebuffer);
    EXPECT_TRUE(caps.gles.hasMapBuffer);
    EXPECT_FALSE(caps.gles.hasDebugMarkers);
    EXPECT_TRUE(caps.gles.hasBinaryShaderCache);
    // One character per format code makes a mismatch readable: the expected string starts with
    // 110, so codes 0 and 1 are supported and 2 is not. Its length pins the number of codes at 21.
    std::string renderFormats;
    for (const bool supported : caps.supportsRenderTextureFormat)
        renderFormats += supported ? '1' : '0';
    // Codes 0 to 20, as first recorded on llvmpipe.
    EXPECT_EQ(renderFormats, "110011110100111110000");
    EXPECT_EQ(caps.driverVersion.rfind("Mesa ", 0), 0u);
    // Mesa's glBufferSubData into a static buffer costs more than re-specifying it.
    EXPECT_TRUE(caps.gles.avoidBufferSubData);
}
} // namespace
