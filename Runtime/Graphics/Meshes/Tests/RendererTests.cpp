#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Graphics/Scene/RendererScene.h"

namespace
{
void RecordEvent(void* userData, Object*, int32_t eventCode)
{
    static_cast<std::vector<int32_t>*>(userData)->push_back(eventCode);
}

class RendererTest : public testing::Test
{
protected:
    RendererTest()
    {
        if (GetRendererScene() == nullptr)
        {
            CreateRendererScene();
            m_OwnsScene = true;
        }
    }
    ~RendererTest() override
    {
        if (m_OwnsScene)
            DestroyRendererScene();
    }

    BoxRenderer& AddRenderer(GameObject& gameObject)
    {
        return builder.AddComponent<BoxRenderer>(gameObject, ClassID::MeshRenderer);
    }

    RendererScene& Scene() { return *GetRendererScene(); }

    SceneBuilder builder;

private:
    bool m_OwnsScene = false;
};

TEST_F(RendererTest, AnInactiveObjectsRendererEntersTheSceneAfterActivationAndTheNextUpdate)
{
    GameObject& gameObject = builder.CreateGameObject("inactive", nullptr, false);
    BoxRenderer& renderer = AddRenderer(gameObject);
    Renderer::ProcessPendingSceneUpdates();
    EXPECT_EQ(renderer.GetSceneHandle(), -1);

    gameObject.Activate();
    EXPECT_EQ(renderer.GetSceneHandle(), -1);
    EXPECT_TRUE(renderer.IsPendingSceneUpdate());
    Renderer::ProcessPendingSceneUpdates();

    ASSERT_NE(renderer.GetSceneHandle(), -1);
    EXPECT_FALSE(renderer.IsPendingSceneUpdate());
    EXPECT_EQ(Scene().GetNode(renderer.GetSceneHandle()).renderer, &renderer);
}

TEST_F(RendererTest, DisablingAVisibleRendererRemovesItsNodeAtOnceAndFiresInvisibleTwice)
{
    BoxRenderer& renderer = AddRenderer(builder.CreateGameObject("visible"));
    Renderer::ProcessPendingSceneUpdates();
    ASSERT_NE(renderer.GetSceneHandle(), -1);
    std::vector<int32_t> events;
    renderer.AddEventCallback(&RecordEvent, &events);
    renderer.RendererBecameVisible();
    const int32_t nodesBefore = Scene().GetNodeCount();

    renderer.SetEnabled(false);

    EXPECT_EQ(renderer.GetSceneHandle(), -1);
    EXPECT_EQ(Scene().GetNodeCount(), nodesBefore - 1);
    EXPECT_FALSE(renderer.IsVisibleInScene());
    EXPECT_EQ(events, (std::vector<int32_t>{kEventRendererBecameVisible, kEventRendererBecameInvisible,
                                            kEventRendererBecameInvisible}));
    renderer.RemoveEventCallback(&RecordEvent, &events);
}

TEST_F(RendererTest, ALockedSceneLeavesTheHandleAtMinusOneUntilTheNextUpdate)
{
    BoxRenderer& renderer = AddRenderer(builder.CreateGameObject("refused"));
    Scene().LockNodes(true);
    Renderer::ProcessPendingSceneUpdates();
    Scene().LockNodes(false);
    EXPECT_EQ(renderer.GetSceneHandle(), -1);

    renderer.UpdateSceneMembership();
    EXPECT_NE(renderer.GetSceneHandle(), -1);
}

TEST_F(RendererTest, ADirtyNodeIsListedOnce)
{
    BoxRenderer& renderer = AddRenderer(builder.CreateGameObject("dirty"));
    Renderer::ProcessPendingSceneUpdates();
    Scene().RefreshDirtyBounds();

    renderer.MarkSceneNodeDirty();
    renderer.MarkTransformDirty();

    EXPECT_EQ(std::vector<int32_t>(Scene().GetDirtyNodes().begin(), Scene().GetDirtyNodes().end()),
              std::vector<int32_t>{renderer.GetSceneHandle()});
}

TEST_F(RendererTest, DeletingARendererThatStillHasANodeRemovesIt)
{
    auto* renderer = static_cast<BoxRenderer*>(
        CreateObjectOfClass(ClassID::MeshRenderer, 0, kMemDefault, kCreateObjectDefault));
    renderer->SetSceneHandle(Scene().InsertRenderer(*renderer));
    const int32_t nodesBefore = Scene().GetNodeCount();

    DeleteObject(renderer);

    EXPECT_EQ(Scene().GetNodeCount(), nodesBefore - 1);
}

TEST_F(RendererTest, SubsetIndicesFollowTheMaterials)
{
    BoxRenderer& renderer = AddRenderer(builder.CreateGameObject("materials"));
    renderer.SetMaterialCount(3);
    renderer.SetSubsetIndex(5, 2);
    EXPECT_EQ(std::vector<uint32_t>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end()),
              (std::vector<uint32_t>{0, 1, 2}));

    struct Case
    {
        int32_t count;
        std::vector<uint32_t> expected;
    };
    renderer.SetMaterialCount(2);
    renderer.ClearSubsetIndices();
    renderer.SetSubsetIndex(0, 7);
    renderer.SetSubsetIndex(1, 8);
    for (const Case& c : {Case{4, {7, 8, 2, 3}}, Case{1, {7}}})
    {
        renderer.SetMaterialCount(c.count);
        EXPECT_EQ(
            std::vector<uint32_t>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end()),
            c.expected)
            << c.count;
        EXPECT_EQ(renderer.GetMaterialCount(), c.count);
    }
}

TEST_F(RendererTest, SortingKeyAndDefaultLayer)
{
    BoxRenderer& renderer = AddRenderer(builder.CreateGameObject("sorted"));
    renderer.SetSortingOrder(-1);
    EXPECT_EQ(renderer.GetSortingKey(), 0xFFFF0000u);
    renderer.SetSortingOrder(-1);
    EXPECT_EQ(renderer.GetSortingKey(), 0xFFFF0000u);
    EXPECT_STREQ(renderer.GetSortingLayerName(), "");
    EXPECT_EQ(renderer.GetSortingLayerUserID(), 0);
}

TEST_F(RendererTest, NonUniformScaleScalesTheWorldBox)
{
    GameObject& gameObject = builder.CreateGameObject("scaled");
    gameObject.GetTransform()->SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
    BoxRenderer& renderer = AddRenderer(gameObject);

    const AABB& box = renderer.GetWorldAABB();

    EXPECT_FLOAT_EQ(box.m_Extent.x, 1.0f);
    EXPECT_FLOAT_EQ(box.m_Extent.y, 0.5f);
    EXPECT_FLOAT_EQ(box.m_Extent.z, 0.5f);
}
} // namespace
