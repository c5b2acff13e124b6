// Grab passes on the recording null device, with the engine's render-texture pool and the
// render texture class (the textures' row) and a stand-in for the rendering camera: what
// is borrowed, copied and bound as a global texture.

#include "Runtime/Graphics/Shaders/Assets/Tests/ShaderTestSupport.h"

#include <cmath>
#include <limits>
#include <string>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Shaders/Assets/GrabPass.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderSceneHooks.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"

namespace
{
using namespace ShaderKit;

constexpr const EngineSubsystem* kGrabPassRows[] = {&kTexturesSubsystem};

class GrabPassEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kGrabPassRows); }
    void TearDown() override { StopSceneRuntime(); }
};

// Registration happens during static initialisation, before the tests run. googletest takes
// ownership of the environment and deletes it, so nothing here may.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new GrabPassEnvironment);

// The camera hook captures nothing, so it reads the width from here. SetUp puts 64 back for each
// test.
float g_ViewportWidth = 64;

class GrabPassTest : public ShaderTestBase
{
protected:
    void SetUp() override
    {
        ShaderTestBase::SetUp();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = true;
        caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
        caps.maxRenderTextureSize = 4096;
        m_Device.SetRecordingCalls(true);
        CreateRenderTexturePool();
        g_ViewportWidth = 64;
        // Only the viewport width follows the global. The rendering rectangle stays 64 x 32, so
        // the tests with a bad width vary nothing else.
        m_Scene.Entries().getCurrentCamera = [](GrabCamera& camera)
        {
            camera.viewportWidth = g_ViewportWidth;
            camera.viewportHeight = 32;
            camera.renderingRect = RectInt{0, 0, 64, 32};
            return true;
        };
    }
    // The grab textures are reset while the pool still exists, the pool is emptied before it is
    // destroyed, and the base class goes last.
    void TearDown() override
    {
        ResetGrabTextures();
        GetRenderTexturePool()->Cleanup();
        DestroyRenderTexturePool();
        ShaderTestBase::TearDown();
    }

    // The copies of the current target into a texture.
    int Grabs() const
    {
        int grabs = 0;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that ignores the call's arguments.
        for (const core::string& call : m_Device.GetRecordedCalls())
            grabs += call.rfind("GrabIntoRenderTexture(", 0) == 0 ? 1 : 0;
        return grabs;
    }
    static size_t Borrowed() { return GetRenderTexturePool()->GetBorrowed().size(); }
    // The global texture property's environment and its texture.
    static TexEnv* Environment(FastPropertyName name) { return GetGlobalPropertySheet()->GetTexEnv(name); }
    static RenderTexture* Bound(FastPropertyName name)
    {
        // Null covers a property that was never set, one without a texture, and a texture that is
        // not a render texture.
        TexEnv* environment = Environment(name);
        return environment != nullptr ? dynamic_cast<RenderTexture*>(environment->GetTexture()) : nullptr;
    }

    ScopedHookOverride<ShaderSceneHooks> m_Scene;
};

TEST_F(GrabPassTest, ANameIsGrabbedOncePerFrameAndUnnamedGrabsEachTime)
{
    FastPropertyName named;
    named.Init("_Behind");
    ApplyGrabPass(named.index);
    ApplyGrabPass(named.index);
    // The second call with the same name reuses the first copy.
    EXPECT_EQ(Grabs(), 1);
    const RenderTexture* behind = Bound(named);
    ASSERT_NE(behind, nullptr);
    EXPECT_EQ(behind->GetWidth(), 64);
    EXPECT_EQ(behind->GetDepthFormat(), kRTDepth24Stencil);
    EXPECT_EQ(behind->GetColorFormat(), ResolveRenderTextureFormat(7));
    EXPECT_EQ(behind->GetFilterMode(), kTexFilterBilinear);
    EXPECT_EQ(Environment(named)->GetTexGenMode(), 3);

    // An index of -1 is an unnamed grab, bound as _GrabTexture and copied anew on each call: one
    // named copy and two unnamed ones make 3. Two textures stay borrowed, _Behind and the latest
    // unnamed one.
    ApplyGrabPass(-1);
    ApplyGrabPass(-1);
    EXPECT_EQ(Grabs(), 3);
    // The first unnamed texture went back before the second was borrowed.
    EXPECT_EQ(Borrowed(), 2u);
    FastPropertyName grabTexture;
    grabTexture.Init("_GrabTexture");
    EXPECT_NE(Bound(grabTexture), nullptr);
    EXPECT_NE(Bound(grabTexture), behind);

    // Releasing gives both textures back and forgets that the name was grabbed, so the next call
    // copies again and the count goes from 3 to 4.
    ReleaseGrabTextures();
    EXPECT_EQ(Borrowed(), 0u);
    ApplyGrabPass(named.index);
    EXPECT_EQ(Grabs(), 4);
}

TEST_F(GrabPassTest, AnEmptyOrInvalidViewportGrabsNothing)
{
    // NaN is included because every ordered comparison with it is false: a test for width <= 0
    // alone would let it through.
    for (float width : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        g_ViewportWidth = width;
        ApplyGrabPass(-1);
    }
    EXPECT_EQ(Borrowed(), 0u);
    EXPECT_EQ(Grabs(), 0);
    FastPropertyName grabTexture;
    grabTexture.Init("_GrabTexture");
    // This also relies on no binding being left over from an earlier test.
    EXPECT_EQ(Bound(grabTexture), nullptr);
}

TEST_F(GrabPassTest, WithoutAPoolNothingIsGrabbed)
{
    GetRenderTexturePool()->Cleanup();
    DestroyRenderTexturePool();
    ApplyGrabPass(-1);
    EXPECT_EQ(Grabs(), 0);
    // TearDown calls Cleanup on the pool without a null check, so a pool must exist again by then.
    CreateRenderTexturePool();
}
} // namespace
