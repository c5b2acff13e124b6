/*
 * Renders a skybox through a null graphics device and checks which passes, draws and matrices
 * result. The fixture installs a recording device as the global one for the length of a test and
 * puts the earlier device back afterwards. UsePasses builds a material with a chosen number of
 * passes and must run before Render, which draws that material with call recording switched on.
 * Passes gather in the shared list g_Passes, while other device calls are counted by name from the
 * device's own record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/NullVertexBuffers.h"
#include "Runtime/Graphics/Camera/Skybox.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
// Each pass set, with the first corner of the quad the dynamic buffer holds at that moment
// (none before the buffer holds any).
std::vector<std::string> g_Passes;

NullGfxDevice& Device()
{
    return static_cast<NullGfxDevice&>(*GetGfxDevice());
}

// Every pass of the skybox's shaders is a fixed-function pass, which sets its texture
// combiners once: each set is the next pass.
class PassRecordingDevice : public NullGfxDevice
{
public:
    void SetTextureCombiners(TextureCombiners* combiners, const ShaderKit::PropertySheet* sheet) override
    {
        // The label opens with the number of passes already recorded, so a first pass whose quad
        // starts at (-1, 1, 1) becomes "0 -1,1,1".
        std::string pass = std::to_string(g_Passes.size());
        const auto& buffer = static_cast<const NullDynamicVBO&>(GetDynamicVBO());
        // Reading three floats from the start of the buffer relies on the position coming first in
        // the vertex layout.
        if (const float* corner = reinterpret_cast<const float*>(buffer.GetVertices()))
            pass += " " + std::to_string(static_cast<int>(corner[0])) + "," +
                    std::to_string(static_cast<int>(corner[1])) + "," +
                    std::to_string(static_cast<int>(corner[2]));
        g_Passes.push_back(pass);
        NullGfxDevice::SetTextureCombiners(combiners, sheet);
    }
};

class SkyboxTest : public testing::Test
{
protected:
    SkyboxTest() : m_Previous(GetGfxDevice())
    {
        g_Passes.clear();
        // A new material looks up the default shader among the built-in resources.
        CreateBuiltinResourceTables();
        // The members, including the scene and its camera, were constructed before this swap,
        // while the previous device was still current.
        SetGfxDevice(&m_Device);
    }
    ~SkyboxTest() override
    {
        // Materials before their shaders.
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DeleteObject(*object);
        // The objects are deleted while the test device is still current. The global pointer must
        // leave m_Device before that member is destroyed.
        SetGfxDevice(m_Previous);
    }
    // A material whose shader has `count` passes; 0 makes one without a shader.
    void UsePasses(int32_t count)
    {
        Shader* shader = nullptr;
        if (count > 0)
        {
            std::string passes;
            for (int32_t pass = 0; pass < count; ++pass)
                passes += "Pass { } ";
            shader = static_cast<Shader*>(
                CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
            // For a count of 2 the script reads: Shader "Sky" { SubShader { Pass { } Pass { } } }.
            shader->SetScript(core::string(("Shader \"Sky\" { SubShader { " + passes + "} }").c_str()));
            // Listed ahead of its material, so the destructor's reverse walk reaches the material
            // first.
            m_Objects.push_back(shader);
        }
        Material* material = Material::CreateMaterial(shader, 0);
        m_Objects.push_back(material);
        m_Material = material->GetInstanceID();
        // A failed assertion leaves only this function; the calling test carries on.
        ASSERT_EQ(GetMaterialPassCount(m_Material), count);
    }
    int32_t CountCalls(const std::string& name) const
    {
        int32_t count = 0;
        // Matching by prefix lets a recorded call carry further text after its name.
        for (const core::string& call : Device().GetRecordedCalls())
            count += std::string(call.c_str()).starts_with(name) ? 1 : 0;
        return count;
    }
    bool Render()
    {
        // Clearing here limits CountCalls to the latest Render. g_Passes is not cleared, so a test
        // that renders twice must do that itself.
        Device().ClearRecordedCalls();
        Device().SetRecordingCalls(true);
        const bool drawn = Skybox::RenderSkybox(m_Material, camera);
        Device().SetRecordingCalls(false);
        return drawn;
    }

    GfxDevice* m_Previous;
    PassRecordingDevice m_Device;
    std::vector<Object*> m_Objects;
    int32_t m_Material = 0;
    CameraSceneBuilder scene;
    // Bound to an object made by scene, so it has to be declared after it.
    Camera& camera = scene.AddCamera("Camera");
};

TEST_F(SkyboxTest, SixPassesDrawOneFacePerPass)
{
    UsePasses(6);
    const auto& buffer = static_cast<const NullDynamicVBO&>(Device().GetDynamicVBO());
    // The draw counter is compared as a difference, so draws made before Render do not matter.
    const int32_t draws = buffer.GetDrawCount();
    EXPECT_TRUE(Render());
    // The corners show that each face is in the buffer before its pass is set. Faces 3 and 4 share
    // the corner (-1, 1, -1), and only the leading number tells them apart.
    EXPECT_EQ(g_Passes, (std::vector<std::string>{"0 -1,1,1", "1 1,1,-1", "2 1,1,1", "3 -1,1,-1", "4 -1,1,-1",
                                                  "5 -1,-1,1"}));
    EXPECT_EQ(buffer.GetDrawCount() - draws, 6);
    EXPECT_EQ(CountCalls("ImmediateBegin"), 0);
}

TEST_F(SkyboxTest, OnePassDrawsTheCubeOnceAndNoPassesNothing)
{
    UsePasses(1);
    EXPECT_TRUE(Render());
    EXPECT_EQ(g_Passes.size(), 1u);
    EXPECT_EQ(CountCalls("ImmediateBegin"), 1);
    // One cube is 6 faces of 4 vertices, 24 in all.
    EXPECT_EQ(Device().GetImmediateMode().GetVertices().size(), 24u);
    UsePasses(0);
    // Drops the pass left by the first Render, which would otherwise fail the emptiness check.
    g_Passes.clear();
    EXPECT_TRUE(Render());
    EXPECT_TRUE(g_Passes.empty());
    EXPECT_EQ(CountCalls("ImmediateBegin"), 0);
    // A material without a shader still counts as drawn, whereas instance ID 0 reports false.
    EXPECT_FALSE(Skybox::RenderSkybox(0, camera));
}

TEST_F(SkyboxTest, TheDeviceMatricesArePutBack)
{
    UsePasses(1);
    Matrix4x4f projection = Matrix4x4f::identity;
    // One entry that differs from the identity is enough to show whether Render left another
    // matrix behind.
    projection.Get(0, 3) = 3.0f;
    Device().SetProjectionMatrix(projection);
    Device().SetWorldMatrix(projection);
    EXPECT_TRUE(Render());
    EXPECT_EQ(Device().GetProjectionMatrix().Get(0, 3), 3.0f);
    EXPECT_EQ(Device().GetWorldMatrix().Get(0, 3), 3.0f);
}
} // namespace
