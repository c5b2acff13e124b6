// Skinned mesh renderers skinned by the per-frame pass into their OpenGL ES 3.0 device
// buffers, read back: the GPU's transform-feedback skinning gives what the CPU gives for the
// same arm, a 2 x 0.2 box of 20 vertices whose outer half hangs from an elbow bent 90 degrees.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/opengles30/GLES3VBO.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshUpdate.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
constexpr const EngineSubsystem* kSkinnedTestRows[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem,
                                                       &kShaderAssetsSubsystem, &kMeshesSubsystem};

class SkinnedTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kSkinnedTestRows); }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new SkinnedTestEnvironment);

constexpr uint32_t kArmVertices = 20;

class SkinnedDeviceTest : public GLES30DeviceTest
{
protected:
    void SetUp() override
    {
        GLES30DeviceTest::SetUp();
        if (IsSkipped())
            return;
        if (TryGetPlayerSettings() == nullptr)
        {
            Object* settings =
                CreateObjectOfClass(ClassID::PlayerSettings, 0, kMemBaseObject, kCreateObjectDefault);
            settings->Reset();
            SetManagerPtrInContext(kPlayerSettingsIndex, settings);
        }
    }

    // Ten columns from x 0 to 2, at y -0.1 and 0.1; the inner five on the upper arm (bone 0 at
    // the origin), the outer five on the forearm (bone 1 at the elbow, x 1).
    SkinnedMeshRenderer& MakeArm(float elbowDegrees)
    {
        Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
        m_Scene->Adopt(*mesh);
        m_LastMesh = mesh;
        std::vector<Vector3f> positions, normals;
        std::vector<BoneInfluence> skin;
        for (uint32_t column = 0; column < kArmVertices / 2; ++column)
            for (const float y : {-0.1f, 0.1f})
            {
                const float x = 2.0f * float(column) / float(kArmVertices / 2 - 1);
                positions.emplace_back(x, y, 0.0f);
                normals.emplace_back(0.0f, y > 0 ? 1.0f : -1.0f, 0.0f);
                skin.push_back(BoneInfluence{{1, 0, 0, 0}, {x < 1.0f ? 0 : 1, 0, 0, 0}});
            }
        mesh->SetVertices(positions.data(), kArmVertices);
        mesh->SetNormals(normals.data(), kArmVertices);
        const std::vector<ColorRGBA32> white(kArmVertices, ColorRGBA32{0xFFFFFFFFu});
        mesh->SetColors32(white.data(), kArmVertices);
        std::vector<uint32_t> indices;
        for (uint32_t column = 0; column + 1 < kArmVertices / 2; ++column)
        {
            const uint32_t a = 2 * column;
            for (uint32_t index : {a, a + 1, a + 2, a + 2, a + 1, a + 3})
                indices.push_back(index);
        }
        EXPECT_TRUE(
            mesh->SetSubMeshIndices(0, indices.data(), uint32_t(indices.size()), kPrimitiveTriangles, 0));
        EXPECT_TRUE(mesh->SetBoneWeights(skin.data(), kArmVertices));
        Matrix4x4f poses[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
        poses[1][12] = -1.0f;
        mesh->SetBindposes(poses, 2);
        mesh->RefreshVertexLayout();

        GameObject& object = m_Scene->CreateGameObject("arm");
        auto& renderer =
            static_cast<SkinnedMeshRenderer&>(m_Scene->AddComponent(object, ClassID::SkinnedMeshRenderer));
        renderer.SetMesh(mesh->GetInstanceID());
        renderer.PostLoad(0);
        Transform& upper = *m_Scene->CreateGameObject("upper").GetTransform();
        Transform& fore = *m_Scene->CreateGameObject("fore").GetTransform();
        fore.SetParent(&upper);
        fore.SetLocalPosition(Vector3f(1, 0, 0));
        const float half = elbowDegrees * 3.14159265f / 360.0f;
        fore.SetLocalRotation(Quaternionf(0, 0, std::sin(half), std::cos(half)));
        dynamic_array<PPtr<Transform>> bones(kMemDefault);
        bones.push_back(PPtr<Transform>(upper.GetInstanceID()));
        bones.push_back(PPtr<Transform>(fore.GetInstanceID()));
        renderer.SetBones(bones);
        renderer.OnBecameVisible();
        return renderer;
    }

    // Skins the frame's renderers and reads the renderer's skinned stream back: x, y, z of
    // each vertex's position.
    std::vector<Vector3f> SkinAndReadPositions(SkinnedMeshRenderer& renderer)
    {
        UpdateAllSkinnedMeshes(kSkinnedMeshPlayerLoop);
        auto* vbo = static_cast<GLES3VBO*>(renderer.GetOutputBuffer());
        EXPECT_NE(vbo, nullptr);
        std::vector<Vector3f> positions;
        if (vbo == nullptr)
            return positions;
        const DataBufferGLES30* buffer = vbo->GetCurrentStreamBuffer(0);
        EXPECT_NE(buffer, nullptr);
        if (buffer == nullptr)
            return positions;
        const GLFunctions& gl = GL();
        gl.glFinish();
        // Positions then normals: 24 bytes a vertex.
        constexpr uint32_t kStride = 24;
        std::vector<uint8_t> bytes(size_t(kArmVertices) * kStride);
        gl.glBindBuffer(GL_ARRAY_BUFFER, buffer->GetBuffer());
        const void* mapped =
            gl.ext.mapBufferRange(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes.size()), GL_MAP_READ_BIT);
        EXPECT_NE(mapped, nullptr);
        if (mapped != nullptr)
            std::memcpy(bytes.data(), mapped, bytes.size());
        gl.ext.unmapBuffer(GL_ARRAY_BUFFER);
        gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
        for (uint32_t v = 0; v < kArmVertices; ++v)
        {
            Vector3f p;
            std::memcpy(&p, bytes.data() + size_t(v) * kStride, sizeof(p));
            positions.push_back(p);
        }
        return positions;
    }

    void TearDown() override
    {
        // The renderers give their buffers back to the device that made them.
        m_Scene.reset();
        if (!IsSkipped())
            GetPlayerSettings().gpuSkinning = false;
        GLES30DeviceTest::TearDown();
    }

    std::optional<SceneBuilder> m_Scene{std::in_place};
    Mesh* m_LastMesh = nullptr;
};

TEST_F(SkinnedDeviceTest, TheGPUSkinsTheBentArmAsTheCPUDoes)
{
    GetPlayerSettings().gpuSkinning = false;
    SkinnedMeshRenderer& cpuArm = MakeArm(90.0f);
    const std::vector<Vector3f> cpu = SkinAndReadPositions(cpuArm);
    ASSERT_EQ(cpu.size(), kArmVertices);
    // The upper arm stays; the tip's top corner (2, 0.1) turns about the elbow to (0.9, 1).
    EXPECT_NEAR(cpu[1].x, 0.0f, 1e-5f);
    EXPECT_NEAR(cpu[1].y, 0.1f, 1e-5f);
    EXPECT_NEAR(cpu[kArmVertices - 1].x, 0.9f, 1e-5f);
    EXPECT_NEAR(cpu[kArmVertices - 1].y, 1.0f, 1e-5f);
    cpuArm.OnBecameInvisible();

    GetPlayerSettings().gpuSkinning = true;
    SkinnedMeshRenderer& gpuArm = MakeArm(90.0f);
    // This device skins on the GPU: the pass takes that way, not the CPU's.
    SkinnedMeshRenderer::Prepared probe;
    ASSERT_TRUE(gpuArm.PrepareSkin(gpuArm.GetSkinChannelMask(), kSkinAllowGPU, probe, nullptr));
    EXPECT_TRUE(probe.gpu);
    probe.record.FreeScratch();
    const std::vector<Vector3f> gpu = SkinAndReadPositions(gpuArm);
    ASSERT_EQ(gpu.size(), kArmVertices);
    for (uint32_t v = 0; v < kArmVertices; ++v)
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(gpu[v][a], cpu[v][a], 1e-5f) << "vertex " << v << ", axis " << a;
}

// Drawn after the pass over x -0.5 .. 2.5 and y -1 .. 2: bent, the place the straight forearm
// held is background and the one above the elbow is lit; straight, the other way round, and
// the same pixels as a mesh renderer drawing the mesh.
TEST_F(SkinnedDeviceTest, TheBentArmLightsAboveTheElbowAndLeavesWhereTheStraightOneLay)
{
    GetPlayerSettings().gpuSkinning = false;
    SetFlatDrawing();
    SetOpaqueBlending();
    Matrix4x4f projection;
    projection.SetOrtho(-0.5f, 2.5f, -1.0f, 2.0f, -10.0f, 10.0f);
    Device().SetProjectionMatrix(projection);
    const auto pixelOf = [this](float x, float y)
    { return Pixel(int((x + 0.5f) / 3.0f * 64.0f), int((y + 1.0f) / 3.0f * 64.0f)); };
    const std::array<uint8_t, 4> background{0, 0, 0, 255};
    for (const float degrees : {90.0f, 0.0f})
    {
        SkinnedMeshRenderer& arm = MakeArm(degrees);
        UpdateAllSkinnedMeshes(kSkinnedMeshPlayerLoop);
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        arm.Render(0, PositionColorChannels());
        const bool bent = degrees != 0.0f;
        EXPECT_EQ(pixelOf(1.5f, 0.0f) == background, bent) << degrees << " degrees, along the straight arm";
        EXPECT_EQ(pixelOf(1.0f, 0.6f) == background, !bent) << degrees << " degrees, above the elbow";
        EXPECT_NE(pixelOf(0.5f, 0.0f), background) << degrees << " degrees, the upper arm";
        if (!bent)
        {
            // Straight, the skinned arm is the mesh as a mesh renderer draws it.
            const std::vector<uint8_t> skinned = Pixels();
            GameObject& object = m_Scene->CreateGameObject("plain");
            auto& plain = m_Scene->AddComponent<MeshRenderer>(object, ClassID::MeshRenderer);
            plain.SetMaterialCount(1);
            plain.SetSharedMesh(m_LastMesh->GetInstanceID());
            Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
            plain.Render(0, PositionColorChannels());
            EXPECT_EQ(Pixels(), skinned);
        }
        arm.OnBecameInvisible();
    }
}
} // namespace
