#include "Runtime/Graphics/Shaders/Assets/Tests/ShaderTestSupport.h"

#include <cmath>
#include <limits>

#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Shaders/Assets/GrabPass.h"
#include "Runtime/Graphics/Shaders/Assets/GrabTextureHooks.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderSceneHooks.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"

namespace
{
using namespace ShaderKit;

// The pool, the copies and the bindings, counted.
struct Pool
{
    int temporaries = 0;
    int released = 0;
    int grabs = 0;
    int32_t lastWidth = 0;
    int32_t lastBound = -1;
    float viewportWidth = 64;
    char textures[8] = {};
    PropertySheet* sheet = nullptr;
};
Pool* g_Pool = nullptr;

class GrabPassTest : public ShaderTestBase
{
protected:
    void SetUp() override
    {
        ShaderTestBase::SetUp();
        g_Pool = &m_Pool;
        m_Pool.sheet = VEXEL_NEW(PropertySheet, kMemShader);
        m_Scene.Entries().getCurrentCamera = [](GrabCamera& camera)
        {
            camera.viewportWidth = g_Pool->viewportWidth;
            camera.viewportHeight = 32;
            camera.renderingRect = RectInt{0, 0, 64, 32};
            return true;
        };
        GrabTextureHooks& hooks = m_Textures.Entries();
        hooks.getTemporary =
            [](int32_t width, int32_t, int32_t depth, int32_t format, uint32_t, int32_t, int32_t)
        {
            EXPECT_EQ(depth, 2);
            EXPECT_EQ(format, kGrabTextureFormatDefault);
            g_Pool->lastWidth = width;
            return reinterpret_cast<RenderTexture*>(&g_Pool->textures[g_Pool->temporaries++ % 8]);
        };
        hooks.releaseTemporary = [](RenderTexture*) { ++g_Pool->released; };
        hooks.grabPixels = [](RenderTexture*, int32_t, int32_t, int32_t, int32_t) { ++g_Pool->grabs; };
        hooks.bindGlobalTexture = [](RenderTexture*, int32_t name)
        {
            g_Pool->lastBound = name;
            return g_Pool->sheet->GetOrCreateTexEnv(FastPropertyName{name}).texEnv;
        };
    }
    void TearDown() override
    {
        ResetGrabTextures();
        m_Pool.sheet->ReleaseWithLabel(kMemShader);
        g_Pool = nullptr;
        ShaderTestBase::TearDown();
    }

    Pool m_Pool;
    ScopedHookOverride<ShaderSceneHooks> m_Scene;
    ScopedHookOverride<GrabTextureHooks> m_Textures;
};

TEST_F(GrabPassTest, ANameIsGrabbedOncePerFrameAndUnnamedGrabsEachTime)
{
    FastPropertyName named;
    named.Init("_Behind");
    ApplyGrabPass(named.index);
    ApplyGrabPass(named.index);
    EXPECT_EQ(m_Pool.grabs, 1);
    EXPECT_EQ(m_Pool.lastBound, named.index);
    EXPECT_EQ(m_Pool.lastWidth, 64);
    EXPECT_EQ(m_Pool.sheet->GetTexEnv(named)->GetTexGenMode(), 3);

    ApplyGrabPass(-1);
    ApplyGrabPass(-1);
    EXPECT_EQ(m_Pool.grabs, 3);
    EXPECT_EQ(m_Pool.released, 1);
    FastPropertyName grabTexture;
    EXPECT_EQ(m_Pool.lastBound, grabTexture.Init("_GrabTexture"));

    ReleaseGrabTextures();
    EXPECT_EQ(m_Pool.released, 3);
    ApplyGrabPass(named.index);
    EXPECT_EQ(m_Pool.grabs, 4);
}

TEST_F(GrabPassTest, AnEmptyOrInvalidViewportGrabsNothing)
{
    for (float width : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        m_Pool.viewportWidth = width;
        ApplyGrabPass(-1);
    }
    EXPECT_EQ(m_Pool.temporaries, 0);
    EXPECT_EQ(m_Pool.lastBound, -1);
}
} // namespace
