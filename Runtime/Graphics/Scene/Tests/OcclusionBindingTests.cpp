/*
 * Checks how the renderer scene ties its nodes to the objects and gates of baked occlusion data. A
 * test fills kit.next, and LoadLevel reads a scene settings from hand-built bytes and makes it
 * current; RebuildOcclusionIfRequested then puts the static nodes first, in the order of the kit's
 * objects. During that binding a hook turns referenced objects into the scene handles of the fake
 * renderers. The scene comes from GetRendererScene and outlives each fixture, so the fixture has
 * to empty it again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Scene/OcclusionKit.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Scene/SceneSettings.h"
#include "Runtime/Graphics/Scene/Tests/FakeRenderer.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

// An object's position in the list is its occlusion index; the user ID stored there is its row in
// the settings' table of object references.
struct OcclusionData
{
    std::vector<uint32_t> objectUserIDs;
    std::vector<uint32_t> gateUserIDs;
};

struct OcclusionQuery
{
    // Points at the words given to SetGateStates without copying them, so it is valid only as long
    // as the caller keeps them.
    const uint32_t* gateStates = nullptr;
};

namespace
{
constexpr const char kDeprecatedOcclusion[] =
    "Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data.";

// Loads the data the test prepared for the next block of bytes.
class FakeOcclusionKit final : public IOcclusionKit
{
public:
    // Each load makes a separate copy, so a later change to next does not reach data already
    // loaded. The copy lives until ReleaseData deletes it.
    OcclusionData* LoadData(const uint8_t*, size_t) override { return new OcclusionData(next); }
    int32_t GetStatus(const OcclusionData&) const override { return 0; }
    size_t GetByteSize(const OcclusionData&) const override { return 1; }
    // Must write exactly as many bytes as GetByteSize reports, here one.
    void GetBytes(const OcclusionData&, uint8_t* destination) const override { *destination = 7; }
    void ReleaseData(OcclusionData* data) override { delete data; }
    int32_t GetObjectCount(const OcclusionData& data) const override
    {
        return static_cast<int32_t>(data.objectUserIDs.size());
    }
    uint32_t GetObjectUserID(const OcclusionData& data, int32_t i) const override
    {
        return data.objectUserIDs[i];
    }
    int32_t GetGateCount(const OcclusionData& data) const override
    {
        return static_cast<int32_t>(data.gateUserIDs.size());
    }
    uint32_t GetGateUserID(const OcclusionData& data, int32_t i) const override
    {
        return data.gateUserIDs[i];
    }
    size_t GetGateStateSize(const OcclusionData& data) const override
    {
        // One bit per gate, rounded up to whole 32-bit words and given in bytes: no gates need 0,
        // 2 gates need 4 and 33 need 8.
        return (data.gateUserIDs.size() + 31) / 32 * 4;
    }
    OcclusionQuery* CreateQuery(const OcclusionData&, void* block, size_t) override
    {
        // The query is built inside the caller's block, so DestroyQuery runs the destructor but
        // frees nothing.
        return new (block) OcclusionQuery();
    }
    void DestroyQuery(OcclusionQuery* query) override { query->~OcclusionQuery(); }
    void SetGateStates(OcclusionQuery& query, const uint32_t* states) override { query.gateStates = states; }

    OcclusionData next;
};

// The stored form of a scene settings: the data bytes, then the two tables of references
// (instance IDs, since the bytes are read without a file).
dynamic_array<uint8_t> SettingsBytes(size_t dataBytes, const std::vector<int32_t>& objects,
                                     const std::vector<int32_t>& portals)
{
    std::vector<int32_t> words = {static_cast<int32_t>(dataBytes)};
    // The first word keeps the exact byte count while the data is padded to whole words: 5 bytes
    // take (5 + 3) / 4 = 2 words, and 0 bytes take none. The fill value does not matter to the
    // fake kit, which ignores the bytes.
    words.resize(1 + (dataBytes + 3) / 4, 0x01010101);
    for (const std::vector<int32_t>* table : {&objects, &portals})
    {
        words.push_back(static_cast<int32_t>(table->size()));
        for (const int32_t id : *table)
        {
            // A reference takes two words, the ID and a zero, so a table with one entry is three
            // words long with its count.
            words.push_back(id);
            words.push_back(0);
        }
    }
    dynamic_array<uint8_t> bytes;
    bytes.resize_uninitialized(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

// The scene settings of a level, read from its stored form, and renderers that are
// objects of their own (the test components stand in for renderer components).
class OcclusionBindingTest : public testing::Test
{
protected:
    OcclusionBindingTest() { SetOcclusionKit(&kit); }
    ~OcclusionBindingTest() override
    {
        // The settings go while this kit is still installed, because their data came from its
        // LoadData and has to return to its ReleaseData.
        if (settings != nullptr)
            DeleteObject(settings);
        for (Object* object : objects)
            DeleteObject(object);
        // This has to come before the loop below. Removing a static node only empties its slot, so
        // with static nodes left the count would never reach 0.
        scene.RebuildOcclusionIfRequested();
        // The nodes point at renderers this fixture owns, so they must be gone before the members
        // are destroyed. Taking the last one each time means no other node has to move.
        while (scene.GetNodeCount() > 0)
            scene.RemoveNode(scene.GetNodeCount() - 1);
        SetOcclusionKit(nullptr);
    }

    // Renderer i is registered at node i and stands for the object with instance ID ids[i].
    void AddRenderers(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            renderers.push_back(std::make_unique<FakeRenderer>());
            renderers.back()->SetSceneHandle(scene.InsertRenderer(*renderers.back()));
            Object* object =
                CreateObjectOfClass(ClassID::OcclusionArea, 0, kMemBaseObject, kCreateObjectDefault);
            objects.push_back(object);
            handleOf[object->GetInstanceID()] = renderers.back().get();
        }
    }
    int32_t ObjectID(int renderer) const { return objects[renderer]->GetInstanceID(); }
    void LoadLevel(const dynamic_array<uint8_t>& bytes)
    {
        if (settings != nullptr)
            DeleteObject(settings);
        settings = static_cast<SceneSettings*>(
            CreateObjectOfClass(ClassID::SceneSettings, 0, kMemBaseObject, kCreateObjectDefault));
        ReadObjectFromMemory(*settings, bytes, kNoTransferInstructionFlags);
        SetManagerPtrInContext(kSceneSettingsIndex, settings);
        // Comes last, once the settings hold the stored values and are the current ones. Tests
        // that load data then call RebuildOcclusionIfRequested themselves to have it bound.
        settings->PostLoad(kPostLoadLoadedOnDemand);
    }
    void ExpectHandlesMatch()
    {
        for (int32_t i = 0; i < scene.GetNodeCount(); ++i)
        {
            // A static node keeps its slot even without a renderer, so empty slots are skipped.
            if (scene.GetNode(i).renderer != nullptr)
            {
                EXPECT_EQ(scene.GetNode(i).renderer->GetSceneHandle(), i);
            }
        }
    }

    static OcclusionBindingHooks Hooks()
    {
        OcclusionBindingHooks hooks;
        hooks.rendererSceneHandle = [](Object& object)
        {
            // The lambda captures nothing and reaches the running fixture's map through the static
            // pointer. An object that is not in the map gives -1, the handle of no node.
            auto it = s_HandleOf->find(object.GetInstanceID());
            return it == s_HandleOf->end() ? -1 : it->second->GetSceneHandle();
        };
        return hooks;
    }

    FakeOcclusionKit kit;
    RendererScene& scene = *GetRendererScene();
    std::vector<std::unique_ptr<FakeRenderer>> renderers;
    std::vector<Object*> objects;
    std::map<int32_t, FakeRenderer*> handleOf;
    static inline std::map<int32_t, FakeRenderer*>* s_HandleOf = nullptr;
    // The comma expression sets s_HandleOf before the hooks are installed. Members are destroyed
    // in reverse order, so keep this one below handleOf: the override then ends before the map is
    // gone.
    ScopedHookOverride<OcclusionBindingHooks> hooks{(s_HandleOf = &handleOf, Hooks())};
    SceneSettings* settings = nullptr;
};

TEST_F(OcclusionBindingTest, TheNullKitRefusesStoredDataWithAWarning)
{
    SetOcclusionKit(nullptr);
    LogCapture log;
    LoadLevel(SettingsBytes(5, {}, {}));
    EXPECT_EQ(log.Count(kDeprecatedOcclusion), 1);
    EXPECT_EQ(settings->GetOcclusionData(), nullptr);
    dynamic_array<uint8_t> written;
    WriteObjectToMemory(*settings, written, kNoTransferInstructionFlags);
    // The refused 5 bytes are not written back. What remains is three zero words: the data size
    // and the counts of the two tables.
    EXPECT_EQ(written.size(), 12u);
}

TEST_F(OcclusionBindingTest, BindsStaticNodesToTheKitsObjects)
{
    AddRenderers(4);
    // Object 0 is renderer 2, object 1 a renderer listed twice, object 2 an object that is no
    // renderer, object 3 renderer 3 again.
    kit.next.objectUserIDs = {0, 1, 2, 3};
    LoadLevel(SettingsBytes(4, {ObjectID(2), ObjectID(3), ObjectID(1) + 100000, ObjectID(3)}, {}));
    ASSERT_NE(settings->GetOcclusionData(), nullptr);
    scene.RebuildOcclusionIfRequested();

    EXPECT_EQ(scene.StaticNodeCount(), 4);
    ASSERT_GE(scene.GetNodeCount(), 4);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(scene.GetNode(k).occlusionIndex, k);
    EXPECT_EQ(scene.GetNode(0).renderer, renderers[2].get());
    EXPECT_EQ(scene.GetNode(1).renderer, renderers[3].get());
    EXPECT_EQ(scene.GetNode(2).renderer, nullptr);
    // Renderer 3 has only one handle, so the first object that names it keeps it and the later one
    // gets an empty slot.
    EXPECT_EQ(scene.GetNode(3).renderer, nullptr);
    // Renderers 0 and 1 are not in the table and follow the four static nodes, which makes six
    // nodes in all.
    EXPECT_EQ(scene.DynamicNodeCount(), 2);
    ExpectHandlesMatch();

    // A static node's renderer going away empties its slot; nothing moves.
    scene.RemoveNode(renderers[2]->GetSceneHandle());
    EXPECT_EQ(scene.GetNode(0).renderer, nullptr);
    EXPECT_EQ(scene.GetNode(1).renderer, renderers[3].get());
}

TEST_F(OcclusionBindingTest, ALevelWithoutDataMakesEveryNodeDynamic)
{
    AddRenderers(3);
    kit.next.objectUserIDs = {0, 1};
    LoadLevel(SettingsBytes(4, {ObjectID(1), ObjectID(0) + 100000}, {}));
    scene.RebuildOcclusionIfRequested();
    ASSERT_EQ(scene.StaticNodeCount(), 2);
    // Two static slots, one of them empty, plus the unlisted renderers 0 and 2.
    ASSERT_EQ(scene.GetNodeCount(), 4);

    LoadLevel(SettingsBytes(0, {}, {}));
    // The static nodes are already gone without a rebuild call. The empty slot disappears with
    // them, which leaves one node for each of the three renderers.
    EXPECT_EQ(scene.StaticNodeCount(), 0);
    EXPECT_EQ(scene.GetNodeCount(), 3);
    for (int32_t i = 0; i < scene.GetNodeCount(); ++i)
        EXPECT_EQ(scene.GetNode(i).occlusionIndex, -1);
    ExpectHandlesMatch();
}

TEST_F(OcclusionBindingTest, ObjectsOutsideTheTableLeaveTheLevelWithoutOcclusion)
{
    AddRenderers(1);
    // User ID 5 is beyond the one-entry table. That refuses the data as a whole, so object 0 is
    // not bound either, although its reference is valid.
    kit.next.objectUserIDs = {0, 5};
    LoadLevel(SettingsBytes(4, {ObjectID(0)}, {}));
    scene.RebuildOcclusionIfRequested();
    EXPECT_EQ(scene.StaticNodeCount(), 0);
    EXPECT_EQ(scene.GetOcclusionQuery(), nullptr);
    EXPECT_EQ(scene.GetNodeCount(), 1);
}

TEST_F(OcclusionBindingTest, GatesOutsideTheDataAreRefused)
{
    AddRenderers(1);
    kit.next.objectUserIDs = {0};
    kit.next.gateUserIDs = {1, 2};
    Object* portal = CreateObjectOfClass(ClassID::OcclusionArea, 0, kMemBaseObject, kCreateObjectDefault);
    // Added after the renderers, because ObjectID uses a renderer's number as an index into this
    // list. The destructor deletes the portal with the rest.
    objects.push_back(portal);
    LoadLevel(SettingsBytes(4, {ObjectID(0)}, {portal->GetInstanceID()}));
    scene.RebuildOcclusionIfRequested();
    ASSERT_NE(scene.GetOcclusionQuery(), nullptr);
    scene.SetGateOpen(1, true);
    EXPECT_TRUE(scene.IsGateOpen(1));
    EXPECT_FALSE(scene.IsGateOpen(0));
    LogCapture log;
    // Gates are addressed by their position in the data, not by user ID. With two gates the
    // positions are 0 and 1, so 2 is refused even though a gate has that user ID.
    scene.SetGateOpen(2, true);
    EXPECT_EQ(log.Count("Invalid portal index"), 1);
}
} // namespace
