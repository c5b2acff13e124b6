#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/NullVertexBuffers.h"
#include "Runtime/Graphics/Camera/MaterialPassHooks.h"
#include "Runtime/Graphics/Camera/Skybox.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"

namespace
{
constexpr int32_t kMaterial = 42;

// Each pass set, with the first corner of the quad the dynamic buffer holds at that moment.
std::vector<std::string> g_Passes;
int32_t g_PassCount = 0;

NullGfxDevice& Device()
{
    return static_cast<NullGfxDevice&>(*GetGfxDevice());
}

class SkyboxTest : public testing::Test
{
protected:
    SkyboxTest()
    {
        g_Passes.clear();
        m_Hooks.Entries().passCount = [](int32_t material)
        { return material == kMaterial ? g_PassCount : 0; };
        m_Hooks.Entries().setPass = [](int32_t, int32_t pass)
        {
            const auto& buffer = static_cast<const NullDynamicVBO&>(Device().GetDynamicVBO());
            const float* corner = reinterpret_cast<const float*>(buffer.GetVertices());
            g_Passes.push_back(std::to_string(pass) + " " + std::to_string(static_cast<int>(corner[0])) +
                               "," + std::to_string(static_cast<int>(corner[1])) + "," +
                               std::to_string(static_cast<int>(corner[2])));
        };
    }
    int32_t CountCalls(const std::string& name) const
    {
        int32_t count = 0;
        for (const core::string& call : Device().GetRecordedCalls())
            count += std::string(call.c_str()).starts_with(name) ? 1 : 0;
        return count;
    }
    bool Render()
    {
        Device().ClearRecordedCalls();
        Device().SetRecordingCalls(true);
        const bool drawn = Skybox::RenderSkybox(kMaterial, camera);
        Device().SetRecordingCalls(false);
        return drawn;
    }

    ScopedHookOverride<MaterialPassHooks> m_Hooks;
    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
};

TEST_F(SkyboxTest, SixPassesDrawOneFacePerPass)
{
    g_PassCount = 6;
    const auto& buffer = static_cast<const NullDynamicVBO&>(Device().GetDynamicVBO());
    const int32_t draws = buffer.GetDrawCount();
    EXPECT_TRUE(Render());
    EXPECT_EQ(g_Passes, (std::vector<std::string>{"0 -1,1,1", "1 1,1,-1", "2 1,1,1", "3 -1,1,-1", "4 -1,1,-1",
                                                  "5 -1,-1,1"}));
    EXPECT_EQ(buffer.GetDrawCount() - draws, 6);
    EXPECT_EQ(CountCalls("ImmediateBegin"), 0);
}

TEST_F(SkyboxTest, OnePassDrawsTheCubeOnceAndNoPassesNothing)
{
    g_PassCount = 1;
    EXPECT_TRUE(Render());
    EXPECT_EQ(g_Passes.size(), 1u);
    EXPECT_EQ(CountCalls("ImmediateBegin"), 1);
    EXPECT_EQ(Device().GetImmediateMode().GetVertices().size(), 24u);
    g_Passes.clear();
    g_PassCount = 0;
    EXPECT_TRUE(Render());
    EXPECT_TRUE(g_Passes.empty());
    EXPECT_EQ(CountCalls("ImmediateBegin"), 0);
    EXPECT_FALSE(Skybox::RenderSkybox(0, camera));
}

TEST_F(SkyboxTest, TheDeviceMatricesArePutBack)
{
    g_PassCount = 1;
    Matrix4x4f projection = Matrix4x4f::identity;
    projection.Get(0, 3) = 3.0f;
    Device().SetProjectionMatrix(projection);
    Device().SetWorldMatrix(projection);
    EXPECT_TRUE(Render());
    EXPECT_EQ(Device().GetProjectionMatrix().Get(0, 3), 3.0f);
    EXPECT_EQ(Device().GetWorldMatrix().Get(0, 3), 3.0f);
}
} // namespace
