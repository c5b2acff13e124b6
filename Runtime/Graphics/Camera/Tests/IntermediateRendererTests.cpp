#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/GfxDevice/NullVertexBuffers.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Meshes/Mesh.h"

namespace
{
Matrix4x4f At(const Vector3f& position)
{
    Matrix4x4f matrix = Matrix4x4f::identity;
    matrix.SetTranslate(position);
    return matrix;
}

class IntermediateRendererTest : public testing::Test
{
protected:
    void TearDown() override
    {
        GetRendererScene()->ClearFrameIntermediates();
        for (Mesh* mesh : meshes)
            if (mesh != nullptr)
                DeleteObject(mesh);
    }

    // The draws of the queued meshes' own buffers on the null device since the last call.
    int DrawCalls()
    {
        int draws = 0;
        for (Mesh* mesh : meshes)
        {
            if (mesh == nullptr)
                continue;
            const auto* buffer = static_cast<const NullVBO*>(mesh->GetVertexBuffer(0));
            const size_t now = buffer != nullptr ? buffer->GetDraws().size() : 0;
            size_t& counted = m_CountedDraws[mesh];
            draws += static_cast<int>(now - std::min(now, counted));
            counted = now;
        }
        return draws;
    }

    // A unit quad's corners with one triangle per sub-mesh.
    Mesh* MakeMesh(uint32_t subMeshes)
    {
        Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
        meshes.push_back(mesh);
        const Vector3f corners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        mesh->SetVertices(corners, 4);
        mesh->SetSubMeshCount(subMeshes);
        const uint16_t triangle[3] = {0, 1, 2};
        for (uint32_t s = 0; s < subMeshes; ++s)
            mesh->ReplaceSubMeshIndices(s, 3, triangle, kPrimitiveTriangles, kIndicesFrom16Bit);
        mesh->RecalculateBounds();
        return mesh;
    }

    MeshIntermediateRenderer* Queue(Mesh* mesh, const Vector3f& position, int32_t subMesh = 0,
                                    int32_t layer = 0, Camera* camera = nullptr)
    {
        return DrawMeshIntermediate(At(position), mesh, 0, layer, true, true, subMesh, camera);
    }

    static size_t VisibleIntermediates(Camera& camera, CullNodeSet set)
    {
        CullResults results;
        CullCamera(camera, results);
        return results.visibleLists[set].size();
    }

    CameraSceneBuilder scene;
    std::vector<Mesh*> meshes;

private:
    std::map<const Mesh*, size_t> m_CountedDraws;
};

TEST_F(IntermediateRendererTest, CreationClampsSubMeshAndLayerAndANullMeshHasAZeroBoxAtTheMatrix)
{
    Mesh* mesh = MakeMesh(2);
    struct Case
    {
        bool nullMesh;
        int32_t subMesh;
        int32_t layer;
        int32_t expectedSubMesh;
        int32_t expectedLayer;
    };
    const Case cases[] = {
        {false, 1, 5, 1, 5},  {false, 2, 0, 0, 0},  {false, -1, 31, 0, 31},
        {false, 0, 40, 0, 0}, {false, 0, -3, 0, 0}, {true, 7, 0, 7, 0},
    };
    for (const Case& c : cases)
    {
        MeshIntermediateRenderer* renderer =
            Queue(c.nullMesh ? nullptr : mesh, {1, 2, 3}, c.subMesh, c.layer);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->GetSubMeshIndex(), c.expectedSubMesh) << c.subMesh;
        EXPECT_EQ(renderer->GetLayer(), c.expectedLayer) << c.layer;
        EXPECT_EQ(renderer->GetLayerMask(), 1u << c.expectedLayer);
        EXPECT_TRUE(renderer->IsVisibleInScene());
        EXPECT_FALSE(renderer->IsTransformDirty() || renderer->IsBoundsDirty());
        const AABB& box = renderer->GetTransformInfo().worldAABB;
        EXPECT_EQ(box.m_Center,
                  Vector3f(1, 2, 3) + (c.nullMesh ? Vector3f::zero : mesh->GetLocalAABB().m_Center));
        EXPECT_EQ(box.m_Extent, c.nullMesh ? Vector3f::zero : mesh->GetLocalAABB().m_Extent);
    }
    EXPECT_EQ(GetFrameIntermediateRenderers()->Size(), std::size(cases));
}

TEST_F(IntermediateRendererTest, ANullMeshAndADestroyedMeshDrawNothingAndStayUntilTheFrameEnds)
{
    Mesh* mesh = MakeMesh(1);
    MeshIntermediateRenderer* empty = Queue(nullptr, {0, 0, 5});
    MeshIntermediateRenderer* lost = Queue(mesh, {0, 0, 5});
    const VertexChannelMap channels;
    lost->Render(0, channels);
    ASSERT_GT(DrawCalls(), 0);
    DeleteObject(mesh);
    meshes.clear();
    EXPECT_EQ(lost->GetMesh(), nullptr);
    empty->Render(0, channels);
    lost->Render(0, channels);
    EXPECT_EQ(DrawCalls(), 0);
    EXPECT_EQ(GetFrameIntermediateRenderers()->Size(), 2u);
    RendererSceneRemoveIntermediateRenderers();
    EXPECT_TRUE(GetFrameIntermediateRenderers()->Empty());
}

TEST_F(IntermediateRendererTest, AChangedMeshKeepsTheQueuedBoundsAndAShrunkMeshDrawsSubMeshZero)
{
    Mesh* mesh = MakeMesh(3);
    MeshIntermediateRenderer* renderer = Queue(mesh, {0, 0, 5}, 2);
    const AABB before = renderer->GetTransformInfo().worldAABB;
    mesh->SetBounds(AABB(Vector3f(10, 0, 0), Vector3f(4, 4, 4)));
    EXPECT_EQ(renderer->GetTransformInfo().worldAABB.m_Center, before.m_Center);
    EXPECT_EQ(GetFrameIntermediateRenderers()->GetBoundingBoxes()[0].m_Center, before.m_Center);

    mesh->SetSubMeshCount(1);
    const VertexChannelMap channels;
    renderer->Render(0, channels);
    EXPECT_EQ(renderer->GetSubMeshIndex(), 0);
    EXPECT_GT(DrawCalls(), 0);
    mesh->SetSubMeshCount(0);
    renderer->Render(0, channels);
    EXPECT_EQ(DrawCalls(), 0);
}

TEST_F(IntermediateRendererTest, ACameraSeesItsOwnQueueAndTheFramesAndDropsItsOwnAfterRendering)
{
    Camera& a = scene.AddCamera("A");
    Camera& b = scene.AddCamera("B");
    Queue(MakeMesh(1), {0, 0, 5}, 0, 0, &a);
    Queue(MakeMesh(1), {0, 0, 6});
    EXPECT_EQ(VisibleIntermediates(a, kCameraIntermediateNodes), 1u);
    EXPECT_EQ(VisibleIntermediates(b, kCameraIntermediateNodes), 0u);
    EXPECT_EQ(VisibleIntermediates(a, kFrameIntermediateNodes), 1u);
    EXPECT_EQ(VisibleIntermediates(b, kFrameIntermediateNodes), 1u);

    // The first eye of a stereo pair keeps them; a plain render drops them. (Nothing is
    // drawn: the draws need no material.)
    a.SetCullingMask(0);
    const int32_t keep = kRenderFlagSetRenderTarget | kRenderFlagKeepIntermediates;
    for (const int32_t flags : {keep, int32_t{kRenderFlagSetRenderTarget}})
    {
        CullResults results;
        CullCamera(a, results);
        RenderCamera(a, results, flags);
    }
    EXPECT_TRUE(a.GetIntermediateRenderers().Empty());
    // The frame's list stays for the cameras after A.
    EXPECT_EQ(VisibleIntermediates(b, kFrameIntermediateNodes), 1u);
}

TEST_F(IntermediateRendererTest, AKeepFlagRenderLeavesTheQueueAndACameraDestroyedFreesIt)
{
    Camera& a = scene.AddCamera("A");
    Mesh* mesh = MakeMesh(1);
    Queue(mesh, {0, 0, 5}, 0, 0, &a);
    a.SetCullingMask(0);
    CullResults results;
    CullCamera(a, results);
    RenderCamera(a, results, kRenderFlagSetRenderTarget | kRenderFlagKeepIntermediates);
    EXPECT_EQ(a.GetIntermediateRenderers().Size(), 1u);
    EXPECT_FALSE(mesh->GetIntermediateUsers().Empty());
    DestroyObjectChecked(&a);
    // The renderer left the mesh's users when it was freed: the mesh's deletion tells nobody.
    EXPECT_TRUE(mesh->GetIntermediateUsers().Empty());
}

TEST_F(IntermediateRendererTest, APropertyBlockIsCopiedAndClearingAnEmptyFrameAllocatesNothing)
{
    MeshIntermediateRenderer* renderer = Queue(MakeMesh(1), {0, 0, 5});
    {
        MaterialPropertyBlock block;
        FastPropertyName name;
        name.index = 3;
        block.AddFloat(name, 0.5f);
        renderer->SetPropertyBlock(block);
    }
    ASSERT_NE(renderer->GetCustomProperties(), nullptr);
    EXPECT_EQ(renderer->GetCustomProperties()->GetValues()[0], 0.5f);
    EXPECT_NE(renderer->GetCustomPropertiesHash(), 0u);
    renderer->SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_EQ(renderer->GetCustomProperties(), nullptr);

    RendererSceneRemoveIntermediateRenderers();
    const uint64_t before = GetLabelledAllocationCount();
    RendererSceneRemoveIntermediateRenderers();
    EXPECT_EQ(GetLabelledAllocationCount(), before);
}
TEST_F(IntermediateRendererTest, DrawsQueuedFromScriptCallbacksDuringACullOrRenderAreSafe)
{
    Camera& camera = scene.AddCamera("A");
    Mesh* mesh = MakeMesh(1);
    Queue(mesh, {0, 0, 5});
    Queue(mesh, {0, 0, 6}, 0, 0, &camera);
    TestRenderer& renderer = scene.AddRenderer("R", Vector3f(0.0f, 0.0f, 10.0f));
    renderer.Node().wantsWillRender = 1;
    // Enough draws to move both lists' storage while the cull still walks them.
    static_cast<CameraListener*>(renderer.GetGameObject().QueryComponentExactClassID(kCameraListenerClassID))
        ->onMessage = [&](const char* message)
    {
        if (std::string(message) != "OnWillRenderObject")
            return;
        for (int i = 0; i < 16; ++i)
        {
            Queue(mesh, {0, 0, 7});
            Queue(mesh, {0, 0, 7}, 0, 0, &camera);
        }
    };
    CullResults results;
    CullCamera(camera, results);
    EXPECT_EQ(results.visibleLists[kFrameIntermediateNodes].size(), 1u);
    EXPECT_EQ(results.visibleLists[kCameraIntermediateNodes].size(), 1u);
    EXPECT_EQ(GetFrameIntermediateRenderers()->Size(), 17u);

    // Queued from "OnPostRender" for the camera itself: freed with the camera's list at the
    // end of this render.
    GetListener(camera).onMessage = [&](const char* message)
    {
        if (std::string(message) == "OnPostRender")
            Queue(mesh, {0, 0, 8}, 0, 0, &camera);
    };
    camera.SetCullingMask(0);
    CullResults again;
    CullCamera(camera, again);
    RenderCamera(camera, again, kRenderFlagSetRenderTarget);
    EXPECT_TRUE(camera.GetIntermediateRenderers().Empty());
    GetListener(camera).onMessage = nullptr;
}
} // namespace
