/*
 * Exercises the base renderer through a concrete BoxRenderer: how it joins and leaves the renderer
 * scene, how its material, subset, sorting and custom property state behaves, and how it is
 * stored. Membership is deferred: a renderer waits in a pending queue until
 * Renderer::ProcessPendingSceneUpdates gives it a scene node and a handle, and a handle of -1
 * means it has no node. The scene is global, so tests compare node counts taken before and after a
 * step rather than assume an empty scene. Storage is checked from three sides: the type tree, a
 * write and read through memory, and a remap pass over the references.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
// userData must be the std::vector<int32_t> given to AddEventCallback, and it has to stay alive
// until the callback is removed.
void RecordEvent(void* userData, Object*, int32_t eventCode)
{
    static_cast<std::vector<int32_t>*>(userData)->push_back(eventCode);
}

class RendererTest : public testing::Test
{
protected:
    // Remembers whether the scene was created here, so that the destructor leaves a scene made
    // elsewhere in place.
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
        // This body runs before the members are destroyed, so builder outlives a scene that the
        // fixture owns.
        if (m_OwnsScene)
            DestroyRendererScene();
    }

    // BoxRenderer is created through the LineRenderer class ID, which is why the type tree test
    // below expects that name.
    BoxRenderer& AddRenderer(GameObject& gameObject)
    {
        return builder.AddComponent<BoxRenderer>(gameObject, ClassID::LineRenderer);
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
    // The queue is drained while the object is still inactive, so the -1 below comes from the
    // inactive state and not from a missing update.
    Renderer::ProcessPendingSceneUpdates();
    EXPECT_EQ(renderer.GetSceneHandle(), -1);

    // Activation only queues the renderer; the handle stays -1 until the queue is processed again.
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
    // Taken after the renderer has its node, so losing that one node gives nodesBefore - 1.
    const int32_t nodesBefore = Scene().GetNodeCount();

    // No queue processing follows: leaving the scene is immediate, while entering it is deferred.
    renderer.SetEnabled(false);

    EXPECT_EQ(renderer.GetSceneHandle(), -1);
    EXPECT_EQ(Scene().GetNodeCount(), nodesBefore - 1);
    EXPECT_FALSE(renderer.IsVisibleInScene());
    // One visible event is answered by two invisible ones, so a listener must bear the repeat.
    EXPECT_EQ(events, (std::vector<int32_t>{kEventRendererBecameVisible, kEventRendererBecameInvisible,
                                            kEventRendererBecameInvisible}));
    // events is local and dies before the renderer, which builder keeps until the fixture goes;
    // the callback must not be left holding its address.
    renderer.RemoveEventCallback(&RecordEvent, &events);
}

TEST_F(RendererTest, ALockedSceneLeavesTheHandleAtMinusOneUntilTheNextUpdate)
{
    BoxRenderer& renderer = AddRenderer(builder.CreateGameObject("refused"));
    // While nodes are locked the scene refuses the insertion, and processing the queue leaves the
    // renderer without a handle.
    Scene().LockNodes(true);
    Renderer::ProcessPendingSceneUpdates();
    Scene().LockNodes(false);
    EXPECT_EQ(renderer.GetSceneHandle(), -1);

    // The refusal is not final: a direct call on the renderer inserts it once the lock is gone,
    // without the static queue call.
    renderer.UpdateSceneMembership();
    EXPECT_NE(renderer.GetSceneHandle(), -1);
}

// Leaving the queue empties a slot; once most slots are empty they are closed up. Either
// way the scene takes the renderers in the order they were queued, re-queued ones last.
TEST_F(RendererTest, TheQueueDrainsInItsOrderAfterRenderersLeaveAndRejoinIt)
{
    // New nodes are expected to be appended, so the handles from this count upwards belong to this
    // test's renderers.
    const int32_t nodesBefore = Scene().GetNodeCount();
    std::vector<BoxRenderer*> renderers;
    for (int i = 0; i < 100; ++i)
        renderers.push_back(&AddRenderer(builder.CreateGameObject("queued")));
    std::vector<BoxRenderer*> expected;
    for (int i = 0; i < 100; ++i)
    {
        // Three of every five leave: 60 slots become empty and 40 renderers stay, namely 3, 4, 8,
        // 9 and so on up to 98, 99.
        if (i % 5 < 3)
            renderers[i]->SetPendingSceneUpdate(false);
        else
            expected.push_back(renderers[i]);
    }
    // All three left the queue above (10 % 5 = 0, 2 % 5 = 2, 51 % 5 = 1). They rejoin out of
    // creation order, so the expected tail 10, 2, 51 tells queue order from index order.
    for (int i : {10, 2, 51})
    {
        renderers[i]->SetPendingSceneUpdate(true);
        expected.push_back(renderers[i]);
    }

    Renderer::ProcessPendingSceneUpdates();

    std::vector<BaseRenderer*> entered;
    for (int32_t handle = nodesBefore; handle < Scene().GetNodeCount(); ++handle)
        entered.push_back(Scene().GetNode(handle).renderer);
    EXPECT_EQ(entered, std::vector<BaseRenderer*>(expected.begin(), expected.end()));
    for (BoxRenderer* renderer : renderers)
        EXPECT_FALSE(renderer->IsPendingSceneUpdate());
}

TEST_F(RendererTest, ADirtyNodeIsListedOnce)
{
    BoxRenderer& renderer = AddRenderer(builder.CreateGameObject("dirty"));
    Renderer::ProcessPendingSceneUpdates();
    // Settles the bounds after the insertion, so that what is listed afterwards comes from the two
    // marks below.
    Scene().RefreshDirtyBounds();

    // The two calls reach the same node by different routes; the second must notice that it is
    // already listed.
    renderer.MarkSceneNodeDirty();
    renderer.MarkTransformDirty();

    EXPECT_EQ(std::vector<int32_t>(Scene().GetDirtyNodes().begin(), Scene().GetDirtyNodes().end()),
              std::vector<int32_t>{renderer.GetSceneHandle()});
}

TEST_F(RendererTest, DeletingARendererThatStillHasANodeRemovesIt)
{
    // Created directly and not through builder, so the test itself has to delete it. It has no
    // GameObject, and so it is put into the scene by hand.
    auto* renderer = static_cast<BoxRenderer*>(
        CreateObjectOfClass(ClassID::LineRenderer, 0, kMemDefault, kCreateObjectDefault));
    // The renderer must know its handle, because deletion relies on it to find the node to remove.
    renderer->SetSceneHandle(Scene().InsertRenderer(*renderer));
    const int32_t nodesBefore = Scene().GetNodeCount();

    DeleteObject(renderer);

    EXPECT_EQ(Scene().GetNodeCount(), nodesBefore - 1);
}

TEST_F(RendererTest, SubsetIndicesFollowTheMaterials)
{
    BoxRenderer& renderer = AddRenderer(builder.CreateGameObject("materials"));
    renderer.SetMaterialCount(3);
    // Index 5 lies beyond the three materials and changes nothing; each subset index keeps its
    // default, its own position.
    renderer.SetSubsetIndex(5, 2);
    EXPECT_EQ(std::vector<uint32_t>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end()),
              (std::vector<uint32_t>{0, 1, 2}));

    // The cases run in order on one renderer, so each count starts from the indices the previous
    // case left.
    struct Case
    {
        int32_t count;
        std::vector<uint32_t> expected;
    };
    renderer.SetMaterialCount(2);
    renderer.ClearSubsetIndices();
    renderer.SetSubsetIndex(0, 7);
    renderer.SetSubsetIndex(1, 8);
    // Growing from 2 to 4 keeps 7 and 8 and fills the new places with their own positions, 2 and
    // 3. Shrinking to 1 then cuts the list to 7.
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
    // As a 16-bit value -1 is 0xFFFF, which lands in the upper half of the key; the lower half
    // stays 0. Setting the same order again must leave the key as it is.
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
    // The unscaled box has a half size of 0.5 on each axis, so a scale of 2 on x alone gives 1.0,
    // 0.5 and 0.5.
    gameObject.GetTransform()->SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
    BoxRenderer& renderer = AddRenderer(gameObject);

    const AABB& box = renderer.GetWorldAABB();

    EXPECT_FLOAT_EQ(box.m_Extent.x, 1.0f);
    EXPECT_FLOAT_EQ(box.m_Extent.y, 0.5f);
    EXPECT_FLOAT_EQ(box.m_Extent.z, 0.5f);
}

// Every reference a remap pass shows, with the metaflags in force.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    // The offset of 1000 makes a rewritten reference recognisable: 11 comes back as 1011.
    int32_t RemapID(int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        seen.emplace_back(instanceID, metaFlags);
        return instanceID + 1000;
    }
    std::vector<std::pair<int32_t, TransferMetaFlags>> seen;
};

TEST_F(RendererTest, StoredFieldsInOrderWithTheirFlags)
{
    BoxRenderer& renderer = AddRenderer(builder.CreateGameObject("stored"));
    TypeTreeNode tree;
    GenerateTypeTree(renderer, tree, 0);
    EXPECT_STREQ(tree.typeName.c_str(), "LineRenderer");
    std::vector<std::string> fields;
    for (const TypeTreeNode& child : tree.children)
    {
        char flags[16];
        // Alignment bits are masked off, so the comparison covers the other flags only. Sixteen
        // characters hold the eight hex digits of a 32-bit value.
        std::snprintf(flags, sizeof(flags), "%x", child.metaFlags & ~(kMetaAlignAfter | kMetaChildAligns));
        fields.push_back(std::string(child.fieldName.c_str()) + ":" + child.typeName.c_str() + ":" + flags);
    }
    EXPECT_EQ(fields, (std::vector<std::string>{
                          "m_GameObject:PPtr<GameObject>:10041", "m_Enabled:bool:1", "m_CastShadows:bool:0",
                          "m_ReceiveShadows:bool:0", "m_LightmapIndex:UInt8:800001",
                          "m_LightmapTilingOffset:Vector4f:a00001", "m_Materials:vector:0",
                          "m_SubsetIndices:vector:1", "m_StaticBatchRoot:PPtr<Transform>:1",
                          "m_UseLightProbes:bool:0", "m_LightProbeAnchor:PPtr<Transform>:0",
                          "m_SortingLayerID:unsigned int:1", "m_SortingOrder:SInt16:1"}));
    // Index 6 is m_Materials in the list above. A vector's node holds an array node whose last
    // child describes the element.
    const TypeTreeNode& materials = *std::next(tree.children.begin(), 6);
    EXPECT_STREQ(materials.children.front().children.back().typeName.c_str(), "PPtr<Material>");
}

TEST_F(RendererTest, StoredFormRoundTripsAndRemapVisitsEveryReference)
{
    // The fields set here differ from their defaults where a load must prove itself; receive
    // shadows is left alone and is expected to come back as true.
    BoxRenderer& source = AddRenderer(builder.CreateGameObject("source"));
    source.SetEnabled(false);
    source.SetCastShadows(false);
    source.SetLightmapIndex(3);
    source.SetLightmapTilingOffset(Vector4f(0.5f, 0.25f, 0.125f, 2.0f));
    source.SetMaterialCount(2);
    source.SetMaterial(11, 0);
    source.SetMaterial(12, 1);
    source.SetSubsetIndex(1, 4);
    source.SetStaticBatchRoot(21);
    source.SetUseLightProbes(true);
    source.SetLightProbeAnchor(22);
    source.SetSortingOrder(-3);

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(source, bytes, 0);
    BoxRenderer& copy = AddRenderer(builder.CreateGameObject("copy"));
    ReadObjectFromMemory(copy, bytes, 0);
    EXPECT_FALSE(copy.GetEnabled());
    EXPECT_FALSE(copy.GetCastShadows());
    EXPECT_TRUE(copy.GetReceiveShadows());
    EXPECT_EQ(copy.GetLightmapIndex(), 3);
    EXPECT_EQ(copy.GetLightmapTilingOffset(), Vector4f(0.5f, 0.25f, 0.125f, 2.0f));
    ASSERT_EQ(copy.GetMaterialCount(), 2);
    EXPECT_EQ(copy.GetMaterial(1), 12);
    EXPECT_EQ(copy.GetSubsetIndex(1), 4);
    EXPECT_TRUE(copy.GetUseLightProbes());
    EXPECT_EQ(copy.GetSortingOrder(), -3);

    RecordingFunctor functor;
    PPtrRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    copy.VirtualTransferRemapPPtrs(remap);
    // The owning GameObject is visited first, then two materials, the batch root and the probe
    // anchor. The first is left out of the comparison because its ID is handed out at run time.
    ASSERT_EQ(functor.seen.size(), 5u);
    const std::vector<std::pair<int32_t, TransferMetaFlags>> references(functor.seen.begin() + 1,
                                                                        functor.seen.end());
    // The flags match the type tree: the batch root carries 1, the materials and the anchor 0.
    EXPECT_EQ(references,
              (std::vector<std::pair<int32_t, TransferMetaFlags>>{{11, 0}, {12, 0}, {21, 1}, {22, 0}}));
    EXPECT_EQ(copy.GetMaterial(0), 1011);
}

TEST_F(RendererTest, CustomPropertiesAreAPrivateCopyWithTheirHash)
{
    FastPropertyName tint;
    tint.Init("_RendererTestTint");
    FastPropertyName mainTex;
    mainTex.Init("_RendererTestTex");
    MaterialPropertyBlock block;
    block.AddFloat(tint, 0.5f);
    block.AddTexture(mainTex, 2, 9);

    BoxRenderer& renderer = AddRenderer(builder.CreateGameObject("custom"));
    renderer.SetCustomProperties(block);
    // Clearing the source block shows that the renderer holds its own copy.
    block.Clear();
    ASSERT_NE(renderer.GetCustomProperties(), nullptr);
    EXPECT_NE(renderer.GetCustomPropertiesHash(), 0u);
    MaterialPropertyBlock out;
    // Fills out with a stale value first: the getter must replace the whole content, leaving 0.5
    // and exactly two records.
    out.AddFloat(tint, 7.0f);
    renderer.GetCustomProperties(out);
    ASSERT_NE(out.GetFloat(tint), nullptr);
    EXPECT_EQ(*out.GetFloat(tint), 0.5f);
    EXPECT_EQ(out.GetTexture(mainTex), 9);
    EXPECT_EQ(out.GetRecords().size(), 2u);

    renderer.ClearCustomProperties();
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), 0u);
    // With no custom properties the getter empties out instead of leaving the earlier two records
    // in it.
    renderer.GetCustomProperties(out);
    EXPECT_TRUE(out.IsEmpty());
}
} // namespace
