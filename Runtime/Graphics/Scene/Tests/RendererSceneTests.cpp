#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Scene/Tests/FakeRenderer.h"

namespace
{
// A scene of its own with `count` renderers registered, renderer i at node i.
class RendererSceneTest : public testing::Test
{
protected:
    void Populate(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            renderers.push_back(
                std::make_unique<FakeRenderer>(AABB(Vector3f(float(i), 0, 0), Vector3f::one)));
            Insert(*renderers.back());
        }
    }
    void Insert(FakeRenderer& renderer) { renderer.SetSceneHandle(scene.InsertRenderer(renderer)); }
    void Remove(FakeRenderer& renderer)
    {
        scene.RemoveNode(renderer.GetSceneHandle());
        if (!scene.IsLocked())
            renderer.SetSceneHandle(-1);
    }
    // Every node names the renderer that holds its handle.
    void ExpectHandlesMatch()
    {
        for (int32_t i = 0; i < scene.GetNodeCount(); ++i)
            EXPECT_EQ(scene.GetNode(i).renderer->GetSceneHandle(), i);
    }
    void SeeDynamic(std::vector<int32_t> visible) { scene.MarkVisibleAndNotify({}, visible); }

    RendererScene scene;
    std::vector<std::unique_ptr<FakeRenderer>> renderers;
};

TEST_F(RendererSceneTest, InsertsWithTheBoxAndLayerOfTheRenderer)
{
    FakeRenderer renderer(AABB(Vector3f(4, 5, 6), Vector3f::one), 9);
    Insert(renderer);
    ASSERT_EQ(renderer.GetSceneHandle(), 0);
    EXPECT_EQ(scene.GetNode(0).layer, 9);
    EXPECT_EQ(scene.GetNode(0).occlusionIndex, -1);
    EXPECT_EQ(scene.GetWorldBounds(0).m_Center.z, 6.0f);
    EXPECT_EQ(scene.GetVisibilityFlags(0), 0);
    EXPECT_EQ(scene.StaticNodeCount(), 0);
    EXPECT_EQ(scene.DynamicNodeCount(), 1);
}

TEST_F(RendererSceneTest, RemovalMovesTheLastNodeWithItsStaleMark)
{
    Populate(5);
    scene.SetBoundsDirty(4);
    renderers[4]->box = AABB(Vector3f(40, 0, 0), Vector3f::one);
    renderers[4]->SetBoundsDirty();
    EXPECT_EQ(scene.RemoveNode(2), renderers[2].get());
    ASSERT_EQ(scene.GetNodeCount(), 4);
    EXPECT_EQ(scene.GetNode(2).renderer, renderers[4].get());
    EXPECT_EQ(renderers[4]->GetSceneHandle(), 2);
    EXPECT_EQ(scene.GetNode(2).boundsDirty, 1);
    scene.RefreshDirtyBounds();
    EXPECT_EQ(scene.GetNode(2).boundsDirty, 0);
    EXPECT_EQ(scene.GetWorldBounds(2).m_Center.x, 40.0f);

    // The last and the only node just shrink the arrays.
    scene.RemoveNode(3);
    scene.RemoveNode(2);
    scene.RemoveNode(1);
    scene.RemoveNode(0);
    EXPECT_EQ(scene.GetNodeCount(), 0);
}

TEST_F(RendererSceneTest, RefusesInvalidHandlesAndInsertionsWhileLocked)
{
    Populate(3);
    {
        LogCapture log;
        EXPECT_EQ(scene.RemoveNode(-1), nullptr);
        EXPECT_EQ(scene.RemoveNode(3), nullptr);
        EXPECT_EQ(log.Count("Invalid SceneHandle"), 2);
    }
    EXPECT_EQ(scene.GetNodeCount(), 3);
    FakeRenderer late;
    scene.LockNodes(true);
    EXPECT_EQ(scene.InsertRenderer(late), -1);
    scene.LockNodes(false);
    EXPECT_EQ(scene.GetNodeCount(), 3);
}

std::vector<FakeRenderer*> NodeRenderers(const RendererScene& scene)
{
    std::vector<FakeRenderer*> result;
    for (int32_t i = 0; i < scene.GetNodeCount(); ++i)
        result.push_back(static_cast<FakeRenderer*>(scene.GetNode(i).renderer));
    return result;
}

TEST_F(RendererSceneTest, QueuedRemovalsApplyHighestFirst)
{
    Populate(10);
    scene.LockNodes(true);
    for (int index : {3, 7, 5})
        scene.RemoveNode(index);
    EXPECT_EQ(scene.GetNodeCount(), 10);
    EXPECT_EQ(scene.GetNode(7).pendingRemoval, 1);
    scene.LockNodes(false);
    scene.FlushDeferredRemovals();
    // 7 takes node 9, 5 takes node 8, 3 takes node 9 again from 7.
    const std::vector<FakeRenderer*> expected = {renderers[0].get(), renderers[1].get(), renderers[2].get(),
                                                 renderers[9].get(), renderers[4].get(), renderers[8].get(),
                                                 renderers[6].get()};
    EXPECT_EQ(NodeRenderers(scene), expected);
    ExpectHandlesMatch();
}

TEST_F(RendererSceneTest, RemovalsWaitWhileEarlierOnesAreQueued)
{
    Populate(10);
    scene.LockNodes(true);
    for (int index : {3, 9, 5})
        scene.RemoveNode(index);
    scene.LockNodes(false);
    // Applied at once, this would move the queued node 9 onto 2, and the queue would then
    // name a node that no longer exists.
    scene.RemoveNode(2);
    EXPECT_EQ(scene.GetNodeCount(), 10);
    LogCapture log;
    scene.FlushDeferredRemovals();
    EXPECT_TRUE(log.Messages().empty());
    const std::vector<FakeRenderer*> expected = {renderers[0].get(), renderers[1].get(), renderers[6].get(),
                                                 renderers[7].get(), renderers[4].get(), renderers[8].get()};
    EXPECT_EQ(NodeRenderers(scene), expected);
    ExpectHandlesMatch();
}

TEST_F(RendererSceneTest, TellsBecameVisibleOncePerFrameAndInvisibleAFrameLater)
{
    Populate(3);
    // Frame N: node 0 seen by two cameras, node 1 by one.
    SeeDynamic({0});
    SeeDynamic({0, 1});
    EXPECT_EQ(renderers[0]->becameVisible, 1);
    EXPECT_EQ(renderers[1]->becameVisible, 1);
    EXPECT_TRUE(renderers[0]->IsVisibleInScene());
    // Start of frame N+1, node 0 seen again.
    scene.EndFrameVisibility();
    EXPECT_EQ(renderers[1]->becameInvisible, 0);
    SeeDynamic({0});
    // Start of frame N+2: node 1 was seen in N only.
    scene.EndFrameVisibility();
    EXPECT_EQ(renderers[1]->becameInvisible, 1);
    EXPECT_EQ(renderers[0]->becameInvisible, 0);
    EXPECT_EQ(renderers[0]->becameVisible, 1);
    EXPECT_EQ(renderers[2]->becameVisible + renderers[2]->becameInvisible, 0);
}

TEST_F(RendererSceneTest, CallbacksThatAddOrRemoveRenderersDoNotDisturbTheWalk)
{
    Populate(4);
    FakeRenderer added;
    // Node 0 removes node 3 and tries to add a renderer while the walk is locked.
    renderers[0]->onBecameVisible = [&](FakeRenderer&)
    {
        Remove(*renderers[3]);
        Insert(added);
    };
    renderers[1]->onBecameVisible = [&](FakeRenderer& self) { Remove(self); };
    SeeDynamic({0, 1, 2, 3});
    EXPECT_EQ(added.GetSceneHandle(), -1);
    EXPECT_EQ(scene.GetNodeCount(), 4);
    // Queued nodes are not told anything more.
    EXPECT_EQ(renderers[3]->becameVisible, 0);
    EXPECT_EQ(renderers[2]->becameVisible, 1);

    renderers[2]->onBecameInvisible = [&](FakeRenderer& self) { Remove(self); };
    // The queued removals are applied first, then node 2 (now at 1) removes itself inside
    // the walk and waits for the next flush.
    scene.EndFrameVisibility();
    scene.EndFrameVisibility();
    EXPECT_EQ(renderers[2]->becameInvisible, 1);
    scene.FlushDeferredRemovals();
    ASSERT_EQ(scene.GetNodeCount(), 1);
    EXPECT_EQ(scene.GetNode(0).renderer, renderers[0].get());
    ExpectHandlesMatch();
}

TEST_F(RendererSceneTest, TheFrameWalksOfAQuietSceneAllocateNothing)
{
    if (!AllocationCountingAvailable())
        GTEST_SKIP() << "allocation counting is not available";
    Populate(16);
    SeeDynamic({1, 2});
    scene.EndFrameVisibility();
    const uint64_t before = GetAllocationCount();
    scene.RebuildOcclusionIfRequested();
    scene.RefreshDirtyBounds();
    scene.FlushDeferredRemovals();
    scene.EndFrameVisibility();
    EXPECT_EQ(GetAllocationCount(), before);
}
} // namespace
