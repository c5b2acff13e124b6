// The render texture's script bindings called from scripts: the constructors and their
// colour space, the depth mapping, the temporary pool, the refusals of a created texture, the
// buffers, the active target and the global switch. Each test runs in a process of its own
// on a null device that makes render surfaces.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/GraphicsStateHooks.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"

namespace
{
constexpr const EngineSubsystem* kRenderTextureBindingRows[] = {
    &kPlayerManagersSubsystem, &kTexturesSubsystem, &kShaderAssetsSubsystem, &kScriptingRuntimeSubsystem};

// A test calls a static method of the script class RenderTextures, which runs the bindings and
// returns its findings as one string. The test compares that string with a literal and then
// inspects the native texture directly, so a binding that answers well but leaves the wrong native
// state still fails.
class RenderTextureBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // GetGraphicsCaps returns a reference to shared state, so the copy has to be taken before
        // the lines below write through it. TearDown puts it back, which also undoes later changes
        // such as the stencil switch in the last test.
        m_SavedCaps = GetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = true;
        caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
        caps.maxRenderTextureSize = 4096;
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kRenderTextureBindingRows);
        // The temporary pool is made by hand here; the pool test calls through
        // GetRenderTexturePool without a check of its own.
        CreateRenderTexturePool();
        AddGraphicsScriptBindings();
        AddPlayerScriptBindings();
        // The constructors read the colour space from the player settings.
        m_Settings = static_cast<PlayerSettings*>(
            CreateObjectOfClass(ClassID::PlayerSettings, 0, kMemDefault, kCreateObjectDefault));
        // The settings go into the manager context before the runtime starts, so they are in place
        // when the first script constructor runs. The fixture keeps the pointer so that a test can
        // change the colour space between constructions.
        SetManagerPtrInContext(kPlayerSettingsIndex, m_Settings);
        // A failed assertion here skips the test body, but TearDown still runs. By this point
        // m_Settings is set and the caps are saved, so it has valid values to work with.
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }
    void TearDown() override
    {
        // The context slot is emptied before the object is deleted, so it never holds a dangling
        // pointer.
        SetManagerPtrInContext(kPlayerSettingsIndex, nullptr);
        DeleteObject(m_Settings);
        GetGraphicsCaps() = m_SavedCaps;
    }

    // The arguments follow Mono's invoke convention: a value type is passed as the address of its
    // value, a reference type as the object pointer itself, and nullptr is a null reference. Just
    // the array's address goes on, without a length, so the entries must match the script method's
    // parameters in number, order and type.
    ScriptingObjectPtr CallObject(const char* method, std::vector<void*> arguments)
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "RenderTextures");
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, "RenderTextures", method, arguments.data());
    }
    // The result is cast to a string without a check, so this suits script methods that return a
    // string. Methods that return a texture go through CallObject.
    std::string Call(const char* method, std::vector<void*> arguments)
    {
        return ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(CallObject(method, arguments)))
            .c_str();
    }
    // The addresses of the by-value parameters are passed, and they stay valid until the call
    // returns. Kind selects how the script constructs the texture: the cases below expect kind 0
    // to get the resolved format 7, and kinds 1 and 2 format 0.
    RenderTexture* Make(int32_t kind = 0, int32_t width = 32, int32_t height = 32, int32_t depth = 0,
                        int32_t readWrite = 0)
    {
        return ScriptingObjectToNative<RenderTexture>(
            CallObject("Create", {&kind, &width, &height, &depth, &readWrite}));
    }
    RenderTexture* Temporary(int32_t kind, int32_t width, int32_t height, int32_t depth)
    {
        return ScriptingObjectToNative<RenderTexture>(
            CallObject("Temporary", {&kind, &width, &height, &depth}));
    }
    static ScriptingObjectPtr WrapperOf(Object& object) { return Scripting::GetManagedWrapper(&object); }

    GraphicsCaps m_SavedCaps;
    PlayerSettings* m_Settings = nullptr;
    // SetGfxDevice receives this member's address, so the device lives as long as the fixture,
    // TearDown included.
    NullGfxDevice m_Device;
};

TEST_F(RenderTextureBindingTest, EveryInternalCallIsRegistered)
{
    MonoClass* klass = GetMonoManager().FindClass("VexelEngine", "RenderTexture");
    ASSERT_NE(klass, nullptr);
    // The count is exact, so adding or dropping an internal call of the class means changing this
    // number too.
    EXPECT_EQ(CountRegisteredInternalCalls(klass), 44);
}

// The constructor's sRGB choice by read/write mode in either colour space; the texture starts
// uncreated with the script flag its depth surface is made with.
TEST_F(RenderTextureBindingTest, ConstructorsChooseSRGBFromTheModeAndTheColourSpace)
{
    ScopedHookOverride<GraphicsStateHooks> hooks;
    // With this answer colour space 1 counts as linear. The override ends with the test's scope.
    hooks.Entries().supportsLinearRendering = [] { return true; };
    // The engine keeps an sRGB request only in a linear project, so in gamma every mode
    // reads false; in linear the default mode follows the colour space.
    const struct
    {
        int32_t kind, readWrite, colorSpace;
        bool sRGB;
    } cases[] = {
        {2, 0, 0, false}, {2, 0, 1, true},  {2, 1, 0, false}, {2, 1, 1, false}, {2, 2, 0, false},
        {2, 2, 1, true},  {1, 0, 0, false}, {1, 0, 1, true},  {0, 0, 0, false}, {0, 0, 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " readWrite " + std::to_string(c.readWrite) +
                     " space " + std::to_string(c.colorSpace));
        // The colour space has to be set before Make, because the constructor reads it while it
        // runs.
        m_Settings->m_ActiveColorSpace = c.colorSpace;
        LogCapture log;
        RenderTexture* texture = Make(c.kind, 64, 16, 24, c.readWrite);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetSRGBReadWrite(), c.sRGB);
        EXPECT_EQ(texture->GetWidth(), 64);
        EXPECT_EQ(texture->GetHeight(), 16);
        EXPECT_EQ(texture->GetDepthFormat(), kRTDepth24Stencil);
        EXPECT_EQ(texture->GetColorFormat(), c.kind == 0 ? ResolveRenderTextureFormat(7) : 0);
        EXPECT_TRUE(texture->GetDepthCreateFlag());
        EXPECT_FALSE(texture->IsCreated());
        EXPECT_TRUE(log.Texts().empty());
    }
}

TEST_F(RenderTextureBindingTest, DepthBitsMapToCodesAndBack)
{
    const struct
    {
        int32_t bits, code;
        // Odd bit counts are rounded to a supported depth: 8 becomes 16, 17 becomes 24 with
        // stencil, and -3 becomes none. The property then reads back the rounded number, not the
        // one that was set.
        const char* reads;
    } cases[] = {{8, kRTDepth16, "16"},
                 {17, kRTDepth24Stencil, "24"},
                 {-3, kRTDepthNone, "0"},
                 {16, kRTDepth16, "16"},
                 {0, kRTDepthNone, "0"}};
    RenderTexture* texture = Make();
    ASSERT_NE(texture, nullptr);
    for (const auto& c : cases)
    {
        // The case is const and the argument array takes void*, so the value is copied into a
        // local.
        int32_t bits = c.bits;
        EXPECT_EQ(Call("SetDepth", {WrapperOf(*texture), &bits}), c.reads) << c.bits;
        EXPECT_EQ(texture->GetDepthFormat(), c.code) << c.bits;
    }
}

TEST_F(RenderTextureBindingTest, ThePowerOfTwoAnswerFollowsTheSizeAndItsSetterIsInert)
{
    const struct
    {
        int32_t width, height;
        const char* expected;
    } cases[] = {
        {0, 64, "True,True"}, {48, 64, "False,False"}, {128, 1, "True,True"}, {64, 3, "False,False"}};
    // One texture serves all the cases, which works because it is never created; a created one
    // refuses to be resized.
    RenderTexture* texture = Make();
    ASSERT_NE(texture, nullptr);
    for (const auto& c : cases)
    {
        int32_t width = c.width, height = c.height;
        EXPECT_EQ(Call("PowerOfTwo", {WrapperOf(*texture), &width, &height}), c.expected) << c.width;
    }
}

// What each overload asks the pool for, and the refusal of a texture the pool did not hand out.
TEST_F(RenderTextureBindingTest, TemporaryTexturesComeFromThePoolWithTheOverloadsDefaults)
{
    // The depth of 99 is there to be ignored: this overload has no depth to give, so the texture
    // must come back with none.
    RenderTexture* plain = Temporary(0, 256, 256, 99);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetWidth(), 256);
    EXPECT_EQ(plain->GetDepthFormat(), kRTDepthNone);
    EXPECT_EQ(plain->GetColorFormat(), ResolveRenderTextureFormat(7));
    EXPECT_EQ(plain->GetAntiAliasing(), 1);
    EXPECT_TRUE(plain->GetDepthCreateFlag());
    RenderTexture* deep = Temporary(1, 64, 32, 24);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->GetDepthFormat(), kRTDepth24Stencil);
    RenderTexture* full = Temporary(2, 64, 32, 16);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetDepthFormat(), kRTDepth16);
    EXPECT_EQ(full->GetAntiAliasing(), 2);
    EXPECT_FALSE(full->GetSRGBReadWrite());
    EXPECT_EQ(GetRenderTexturePool()->GetBorrowed().size(), 3u);

    LogCapture log;
    // Returning a borrowed texture takes the count from three to two without a message.
    Call("ReleaseTemporary", {WrapperOf(*deep)});
    EXPECT_EQ(GetRenderTexturePool()->GetBorrowed().size(), 2u);
    RenderTexture* own = Make();
    Call("ReleaseTemporary", {WrapperOf(*own)});
    Call("ReleaseTemporary", {nullptr});
    // One message for two calls: the texture made by a constructor is refused with a log, while
    // null is passed over silently. Neither changes the borrowed count.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "Attempting to release RenderTexture that were not gotten as a temp buffer"});
    EXPECT_EQ(GetRenderTexturePool()->GetBorrowed().size(), 2u);
}

TEST_F(RenderTextureBindingTest, ACreatedTextureRefusesDescriptionChangesWithTheEnginesMessages)
{
    RenderTexture* texture = Make(1, 32, 32, 0);
    ASSERT_NE(texture, nullptr);
    LogCapture log;
    // The anti-aliasing of 1 and the width of 32 are the values from before the refused changes.
    // The messages are compared in order, so the script's sequence of attempts matters.
    EXPECT_EQ(Call("ChangeCreated", {WrapperOf(*texture)}), "True aa 1 w 32");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Invalid antiAliasing value (must be 1, 2, 4 or 8)",
                               "Setting anti-aliasing of already created render texture is not supported!",
                               "Resizing of render texture that is loaded not supported!"}));
}

TEST_F(RenderTextureBindingTest, DimensionsFollowTheVolumeAndCubeSwitches)
{
    RenderTexture* texture = Make();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Call("Dimensions", {WrapperOf(*texture)}), "True,False|False,False");
    // The last pair of answers has both switches off, and the native dimension is then back at 2.
    EXPECT_EQ(texture->GetDimension(), 2);
}

// Reading a buffer makes the surfaces of an uncreated texture; a destroyed one gives (0, null)
// without raising.
TEST_F(RenderTextureBindingTest, BuffersCreateTheSurfacesAndADestroyedTextureGivesZero)
{
    RenderTexture* texture = Make(1, 32, 32, 24);
    ASSERT_NE(texture, nullptr);
    // MonoBoolean has the size of a script bool, which is read through the pointer. The value
    // selects the buffer: 0 for colour, 1 for depth.
    MonoBoolean color = 0, depth = 1;
    EXPECT_EQ(Call("Buffers", {WrapperOf(*texture), &color}),
              std::to_string(texture->GetInstanceID()) + ",True");
    // This is checked before the depth buffer is read, so it shows that reading the colour buffer
    // alone creates the surfaces.
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(Call("Buffers", {WrapperOf(*texture), &depth}),
              std::to_string(texture->GetInstanceID()) + ",True");

    RenderTexture* gone = Make();
    // The wrapper is fetched while the native object is still alive, since the lookup starts from
    // that object.
    ScriptingObjectPtr goneWrapper = WrapperOf(*gone);
    DeleteObject(gone);
    LogCapture log;
    EXPECT_EQ(Call("Buffers", {goneWrapper, &depth}), "0,False");
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(RenderTextureBindingTest, ReleasingTheActiveTextureLogsAndLeavesTheBackBufferActive)
{
    RenderTexture* texture = Make(1, 32, 32, 0);
    ASSERT_NE(texture, nullptr);
    LogCapture log;
    EXPECT_EQ(Call("ReleaseActive", {WrapperOf(*texture)}), "True,True,False");
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Releasing render texture that is set to be RenderTexture.active!"});
    // A null active texture stands for the back buffer.
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

TEST_F(RenderTextureBindingTest, SwitchingRenderTexturesOffReleasesAllAndActivatesTheBackBuffer)
{
    RenderTexture* active = Make(1, 32, 32, 0);
    RenderTexture* other = Make(1, 16, 16, 0);
    // This texture is created natively and never handed to the script. Its release therefore shows
    // that the switch reaches textures other than the one passed in.
    ASSERT_TRUE(other->Create());
    LogCapture log;
    EXPECT_EQ(Call("Disable", {WrapperOf(*active)}), "True,False,False,True");
    EXPECT_FALSE(other->IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}
// The texture becomes the global property with an identity placement; stencil follows the
// depth code; a device without the half-texel offset answers (0, 0) without looking at `this`,
// so a destroyed texture raises nothing there.
TEST_F(RenderTextureBindingTest, GlobalPropertyStencilAndTexelOffset)
{
    // The fixture does not make the global sheet, so it has to exist before the script sets a
    // global property.
    ShaderKit::CreateGlobalPropertySheet();
    // With stencil support on, the answer depends on the depth code alone: 24 bits carry a
    // stencil, 16 and 0 do not.
    GetGraphicsCaps().hasStencil = true;
    const struct
    {
        int32_t depth;
        const char* stencil;
    } cases[] = {{24, "True"}, {16, "False"}, {0, "False"}};
    for (const auto& c : cases)
    {
        RenderTexture* texture = Make(1, 32, 32, c.depth);
        ASSERT_NE(texture, nullptr);
        // A name of its own for each case keeps the lookup from finding the texture an earlier
        // case stored.
        const std::string name = "_Target" + std::to_string(c.depth);
        ScriptingStringPtr property = NewScriptingString(name.c_str());
        const std::string outcome = Call("Globals", {WrapperOf(*texture), property});
        // The stencil answer is the text before the first comma. Without a comma the whole string
        // is compared, so the failure shows it in full.
        EXPECT_EQ(outcome.substr(0, outcome.find(',')), c.stencil) << c.depth;
        EXPECT_NE(outcome.find("|ok 0,0"), std::string::npos) << outcome;
        FastPropertyName id;
        id.Init(name.c_str());
        ShaderKit::PropertySheet::TextureProperty* global =
            ShaderKit::GetGlobalPropertySheet()->FindTextureProperty(id);
        ASSERT_NE(global, nullptr) << name;
        ASSERT_NE(global->texEnv, nullptr);
        EXPECT_EQ(global->texEnv->GetTexture(), texture);
        ASSERT_NE(global->scaleOffsetValue, nullptr);
        // Scale 1, 1 and offset 0, 0 make the identity placement.
        EXPECT_EQ(*global->scaleOffsetValue, Vector4f(1, 1, 0, 0));
    }
    RenderTexture* gone = Make();
    ScriptingObjectPtr goneWrapper = WrapperOf(*gone);
    DeleteObject(gone);
    EXPECT_EQ(Call("Offset", {goneWrapper}), "ok 0,0");
}
} // namespace
