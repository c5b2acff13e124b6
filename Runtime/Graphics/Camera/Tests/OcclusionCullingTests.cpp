// Occlusion culling with the test kit: binding a level's data to the renderer scene through the
// portals' installer, the camera's node tests asking the kit, the fall-back to planes on the
// kit's error, directional shadow casters, and the portals' gates. A camera at the origin looks
// along +z; cell A (around the camera) sees objects 0, 2 and 3 (3 only through gate 0) and not
// cell B behind it.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Camera/OcclusionArea.h"
#include "Runtime/Graphics/Camera/OcclusionPortal.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowCulling.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Camera/Tests/LightTestSupport.h"
#include "Runtime/Graphics/Scene/SceneSettings.h"
#include "Runtime/Graphics/Scene/Testing/TestOcclusionKit.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
// Runs occlusion culling from start to finish against a scripted kit with two cells. Tests place
// renderers and portals, then load a level whose tables list their instance IDs; loading binds kit
// objects to static nodes and portals to gates. A camera cull then fills the fixture's results,
// from which visible renderers and shadow casters are read back and compared in order. The fixture
// shares one kit and the renderer scene between these steps, so renderers and portals must exist
// before the level that names them is loaded.
constexpr const char kDeprecatedOcclusion[] =
    "Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data.";

// A unit cube centred on the point: (0, 0, 5) gives z from 4.5 to 5.5.
MinMaxAABB BoxAround(const Vector3f& center)
{
    const Vector3f half(0.5f, 0.5f, 0.5f);
    return MinMaxAABB(center - half, center + half);
}

// The position's index is also the kit object's user ID and its entry in the objects table, so
// reordering these changes what every cell list below means. By z, objects 0 and 2 lie in cell A
// (-10 to 10), and 1 and 3 in cell B (10 to 30).
const Vector3f kStaticPositions[] = {{0, 0, 5}, {0, 0, 20}, {0, 0, -5}, {3, 0, 20}};

// Objects 0-3 at kStaticPositions with user IDs 0-3, one gate per portal entry after them.
TestOcclusionData TwoCells(int32_t gates)
{
    TestOcclusionData data;
    for (uint32_t i = 0; i < 4; ++i)
        data.objects.push_back({i, BoxAround(kStaticPositions[i])});
    // User IDs count through the objects table and on into the portals table. With four objects,
    // ID 4 is portal entry 0 and ID 7 is portal entry 3, so a test using gates has to list exactly
    // four objects.
    for (int32_t gate = 0; gate < gates; ++gate)
        data.gateUserIDs.push_back(4u + static_cast<uint32_t>(gate));
    TestOcclusionData::Cell a;
    a.bounds = MinMaxAABB(Vector3f(-10, -10, -10), Vector3f(10, 10, 10));
    a.visibleObjects = {0, 2, 3};
    // Ties object 3 to gate 0. With no gates the tie is left out, as it would name a gate that
    // does not exist, and object 3 is then seen from A unconditionally.
    if (gates > 0)
        a.dependencies = {{3, 0}};
    TestOcclusionData::Cell b;
    b.bounds = MinMaxAABB(Vector3f(-10, -10, 10), Vector3f(10, 10, 30));
    b.visibleObjects = {0, 1, 2, 3};
    // Sight between the cells is one-way: B sees A, but A lists no visible cell. That is what
    // hides a dynamic renderer standing in B from a camera in A.
    b.visibleCells = {0};
    data.cells = {a, b};
    return data;
}

class OcclusionTest : public testing::Test
{
protected:
    OcclusionTest() { SetOcclusionKit(&kit); }
    ~OcclusionTest() override
    {
        // The order matters. Deleting the settings comes first, so that the rebuild finds no level
        // data, and the kit is detached last because the rebuild may still need it. The members,
        // the kit among them, are destroyed only after this body.
        if (settings != nullptr)
            DeleteObject(settings);
        rendererScene.RebuildOcclusionIfRequested();
        rendererScene.FlushDeferredRemovals();
        SetOcclusionKit(nullptr);
    }

    // A level whose scene settings hold `data` and the tables, bound before the next camera.
    void LoadLevel(const std::vector<uint8_t>& data, const std::vector<int32_t>& objects,
                   const std::vector<int32_t>& portals = {})
    {
        // The fixture holds one settings object at a time, so a second load replaces the first
        // level instead of adding to it.
        if (settings != nullptr)
            DeleteObject(settings);
        settings = static_cast<SceneSettings*>(
            CreateObjectOfClass(ClassID::SceneSettings, 0, kMemBaseObject, kCreateObjectDefault));
        ReadObjectFromMemory(*settings, SceneSettingsBytes(data, objects, portals),
                             kNoTransferInstructionFlags);
        // The settings are filled and registered as the context's manager before PostLoad runs on
        // them.
        SetManagerPtrInContext(kSceneSettingsIndex, settings);
        settings->PostLoad(kPostLoadLoadedOnDemand);
        // Rebuilding here, and not at the next camera, lets a test check static nodes and gates
        // straight after loading.
        rendererScene.RebuildOcclusionIfRequested();
    }

    // Renderers at kStaticPositions, listed in that order in the objects table.
    std::vector<int32_t> AddStaticRenderers()
    {
        // Entry i is the instance ID of statics[i], which lets tests use one index for the
        // renderer, its table entry and its user ID.
        std::vector<int32_t> table;
        for (const Vector3f& position : kStaticPositions)
        {
            statics.push_back(&scene.AddRenderer("Static", position));
            table.push_back(statics.back()->GetInstanceID());
        }
        return table;
    }

    std::vector<BaseRenderer*> Visible()
    {
        // Each call replaces the previous results, so a reference taken into them is valid only
        // until the next call.
        results = std::make_unique<CullResults>();
        CullCamera(camera, *results);
        std::vector<BaseRenderer*> renderers;
        for (const VisibleNode& node : results->visibleNodes)
            renderers.push_back(node.renderer);
        return renderers;
    }

    void ExpectHandlesMatchNodes() const
    {
        for (int32_t i = 0; i < rendererScene.GetNodeCount(); ++i)
        {
            // Static slots whose table entry gave no renderer hold null and are skipped.
            if (const BaseRenderer* renderer = rendererScene.GetNode(i).renderer)
            {
                EXPECT_EQ(renderer->GetSceneHandle(), i);
            }
        }
    }

    OcclusionPortal& AddPortal(bool active)
    {
        // The flag sets the state of the portal's game object, not whether the portal is open.
        GameObject& door = scene.CreateGameObject("Door", nullptr, active);
        return scene.AddComponent<OcclusionPortal>(door, ClassID::OcclusionPortal);
    }

    TestOcclusionKit kit;
    RendererScene& rendererScene = *GetRendererScene();
    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
    std::vector<TestRenderer*> statics;
    std::unique_ptr<CullResults> results;
    // Owned by the fixture: LoadLevel and the destructor delete it.
    SceneSettings* settings = nullptr;
};

TEST_F(OcclusionTest, EachKitObjectSitsAtItsOwnNodeAndEveryHandleStaysRight)
{
    // Dynamic renderers are added on both sides of the static ones, so binding has to move nodes
    // to bring the static ones to the front.
    TestRenderer& before = scene.AddRenderer("Dynamic before", Vector3f(0, 0, 6));
    std::vector<int32_t> table = AddStaticRenderers();
    TestRenderer& after = scene.AddRenderer("Dynamic after", Vector3f(0, 0, 7));
    TestRenderer& deleted = scene.AddRenderer("Deleted", Vector3f(0, 0, 8));
    table.push_back(deleted.GetInstanceID());
    // The renderer goes but its ID stays in the table as entry 4, giving the kit an entry that no
    // longer resolves.
    DestroyGameObjectHierarchy(deleted.GetGameObject());
    rendererScene.FlushDeferredRemovals();
    // Kit objects name table entries 3, 1, 0, 2, 1 again (a second object for one renderer) and
    // the deleted renderer's entry.
    TestOcclusionData data;
    for (const uint32_t userID : {3u, 1u, 0u, 2u, 1u, 4u})
        data.objects.push_back({userID, BoxAround(Vector3f::zero)});
    LoadLevel(data.ToBytes(), table);

    ASSERT_EQ(rendererScene.StaticNodeCount(), 6);
    // Slot k belongs to kit object k. Objects 1 and 4 both name entry 1: the first takes the
    // renderer and slot 4 stays empty, as does slot 5 for the deleted one.
    const BaseRenderer* expected[] = {statics[3], statics[1], statics[0], statics[2], nullptr, nullptr};
    for (int32_t k = 0; k < 6; ++k)
    {
        // Empty slots keep their index too, so node k and kit object k stay in step.
        EXPECT_EQ(rendererScene.GetNode(k).occlusionIndex, k);
        EXPECT_EQ(rendererScene.GetNode(k).renderer, expected[k]) << k;
    }
    EXPECT_EQ(rendererScene.DynamicNodeCount(), 2);
    EXPECT_EQ(before.GetSceneHandle() >= 6 && after.GetSceneHandle() >= 6, true);
    ExpectHandlesMatchNodes();

    // Unbinding drops the empty slots and keeps every renderer's handle.
    LoadLevel({}, {});
    EXPECT_EQ(rendererScene.StaticNodeCount(), 0);
    // The eight nodes lose the two empty slots, leaving four former static renderers and two
    // dynamic ones.
    EXPECT_EQ(rendererScene.GetNodeCount(), 6);
    ExpectHandlesMatchNodes();
}

TEST_F(OcclusionTest, TheCameraKeepsExactlyWhatTheKitSees)
{
    const std::vector<int32_t> table = AddStaticRenderers();
    TestRenderer& near = scene.AddRenderer("In cell A", Vector3f(0, 0, 6));
    scene.AddRenderer("In cell B", Vector3f(0, 0, 22));
    TestRenderer& far = scene.AddRenderer("In no cell", Vector3f(0, 0, 100));
    OcclusionPortal& door = AddPortal(true);
    LoadLevel(TwoCells(1).ToBytes(), table, {door.GetInstanceID()});
    // The gate's user ID 4 comes right after the four objects, so it resolves to the first portal
    // entry.
    ASSERT_EQ(door.GetGateIndex(), 0);

    // Object 2 is seen from A but lies behind the camera; object 1 is in a cell A does not see.
    EXPECT_EQ(Visible(), (std::vector<BaseRenderer*>{statics[0], statics[3], &near, &far}));
    EXPECT_TRUE(results->sceneCullParameters.occlusionVisible);
    EXPECT_TRUE(results->sceneCullParameters.casterOcclusionVisible);

    // Closing gate 0 removes only object 3, the one object that depends on it. The renderer
    // outside every cell is still kept, because the kit has no cell to judge it by.
    door.SetOpen(false);
    EXPECT_EQ(Visible(), (std::vector<BaseRenderer*>{statics[0], &near, &far}));

    // Without occlusion culling the planes decide alone.
    camera.SetOcclusionCulling(false);
    const int32_t queries = kit.GetQueryCount();
    // Seven renderers exist, and the planes drop only object 2, behind the camera.
    EXPECT_EQ(Visible().size(), 6u);
    EXPECT_FALSE(results->sceneCullParameters.useOcclusion);
    EXPECT_EQ(kit.GetQueryCount(), queries);
}

TEST_F(OcclusionTest, TheKitsErrorStopsItBeingAskedAndThePlanesCull)
{
    const std::vector<int32_t> table = AddStaticRenderers();
    TestRenderer& near = scene.AddRenderer("In cell A", Vector3f(0, 0, 6));
    TestRenderer& hidden = scene.AddRenderer("In cell B", Vector3f(0, 0, 22));
    LoadLevel(TwoCells(0).ToBytes(), table);
    // An eye outside every cell: the kit answers with its error.
    camera.GetGameObject().GetTransform()->SetPosition(Vector3f(0, 0, -50));
    // From z = -50 even object 2 at z = -5 is ahead, so the planes keep all six. Object 1 and the
    // renderer in cell B show that no occlusion result is applied.
    EXPECT_EQ(Visible(),
              (std::vector<BaseRenderer*>{statics[0], statics[1], statics[2], statics[3], &near, &hidden}));
    const SceneCullingParameters& parameters = results->sceneCullParameters;
    // The camera still wants occlusion culling; the two flags below turn false because the kit
    // failed to answer.
    EXPECT_TRUE(parameters.useOcclusion);
    EXPECT_FALSE(parameters.occlusionVisible);
    EXPECT_FALSE(parameters.casterOcclusionVisible);
}

TEST_F(OcclusionTest, ADirectionalLightsCastersAreThoseTheCameraSeesThrough)
{
    ScopedLightingObject<QualitySettings> quality{ClassID::QualitySettings, kQualitySettingsIndex};
    // Reaches past the farthest renderer, at z = 22, so distance excludes none of them.
    quality->SetShadowDistance(50.0f);
    quality->SetShadowProjection(0);
    const std::vector<int32_t> table = AddStaticRenderers();
    TestRenderer& near = scene.AddRenderer("In cell A", Vector3f(0, 0, 6));
    TestRenderer& hidden = scene.AddRenderer("In cell B", Vector3f(0, 0, 22));
    Light& light = AddLight(scene, Light::kDirectional);
    // A quarter turn about x points the light from +z straight down, along -y.
    light.GetGameObject().GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), kPI * 0.5f));
    const auto casters = [&]
    {
        // Called for its effect: it refills the results that the shadow culling below reads.
        Visible();
        CullResults lists;
        lists.AllocateVisibleLists(results->sceneCullParameters.nodeSets);
        CullShadowCastersForLight(light, *results->GetShadowCullData(), false, lists.visibleLists);
        std::vector<BaseRenderer*> found;
        // The lists hold indices local to their node set, so each must be looked up in the set of
        // the same number.
        for (int32_t set = 0; set < kNodeSetCount; ++set)
            for (const int32_t index : lists.visibleLists[set])
                found.push_back(results->sceneCullParameters.nodeSets[set].nodes[index].renderer);
        return found;
    };
    // Without data the planes alone: everything in the shadow range ahead casts.
    EXPECT_EQ(casters(), (std::vector<BaseRenderer*>{statics[0], statics[1], statics[3], &near, &hidden}));

    LoadLevel(TwoCells(0).ToBytes(), table);
    const int32_t queries = kit.GetQueryCount();
    // Object 1 and the renderer in cell B drop out. Object 3 stays, since data without gates puts
    // no condition on it.
    EXPECT_EQ(casters(), (std::vector<BaseRenderer*>{statics[0], statics[3], &near}));
    EXPECT_GT(kit.GetQueryCount(), queries);
}

TEST_F(OcclusionTest, PortalsPushTheirStateIntoTheirGates)
{
    const std::vector<int32_t> table = AddStaticRenderers();
    OcclusionPortal& inactive = AddPortal(false);
    OcclusionPortal& active = AddPortal(true);
    OcclusionPortal& early = AddPortal(true);
    // A valid object of another class, to stand in the portals table where a portal is expected.
    OcclusionArea& notAPortal =
        scene.AddComponent<OcclusionArea>(scene.CreateGameObject("Area"), ClassID::OcclusionArea);

    // Before the data is bound only the field changes.
    early.SetOpen(false);
    EXPECT_FALSE(early.GetOpen());
    EXPECT_EQ(early.GetGateIndex(), -1);

    LoadLevel(TwoCells(4).ToBytes(), table,
              {inactive.GetInstanceID(), active.GetInstanceID(), early.GetInstanceID(),
               notAPortal.GetInstanceID()});
    // The portal is open but its object is inactive; an inactive object's portal leaves its gate
    // open.
    EXPECT_TRUE(rendererScene.IsGateOpen(0));
    EXPECT_TRUE(rendererScene.IsGateOpen(1));
    EXPECT_FALSE(rendererScene.IsGateOpen(2)) << "the early portal's state reaches its gate at binding";
    EXPECT_FALSE(rendererScene.IsGateOpen(3)) << "an entry that is no portal leaves its gate closed";

    struct Step
    {
        const char* action;
        std::function<void()> act;
        int32_t gate;
        bool open;
    };
    // The steps run in order and build on each other. A gate is closed only while its portal is
    // both closed and on an active object: closing the inactive portal leaves gate 0 open, and
    // activating its object then closes it.
    const Step steps[] = {
        {"close the portal of an inactive object", [&] { inactive.SetOpen(false); }, 0, true},
        {"activate that object", [&] { inactive.GetGameObject().Activate(); }, 0, false},
        {"close the active portal", [&] { active.SetOpen(false); }, 1, false},
        {"deactivate it", [&] { active.GetGameObject().Deactivate(); }, 1, true},
        {"reactivate it", [&] { active.GetGameObject().Activate(); }, 1, false},
        {"open it", [&] { active.SetOpen(true); }, 1, true},
    };
    for (const Step& step : steps)
    {
        step.act();
        EXPECT_EQ(rendererScene.IsGateOpen(step.gate), step.open) << step.action;
    }
}

TEST_F(OcclusionTest, DataTheKitRefusesIsWarnedAboutAndLeavesNoBinding)
{
    const std::vector<int32_t> table = AddStaticRenderers();
    std::vector<uint8_t> truncated = TwoCells(0).ToBytes();
    // Cutting the last four bytes makes the data shorter than its contents need, so the kit
    // refuses it.
    truncated.resize(truncated.size() - 4);
    // Must exist before the load, which is when the warning is logged.
    LogCapture log;
    LoadLevel(truncated, table);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{kDeprecatedOcclusion}));
    EXPECT_EQ(settings->GetOcclusionData(), nullptr);
    // With no binding the four renderers remain ordinary dynamic nodes.
    EXPECT_EQ(rendererScene.StaticNodeCount(), 0);
}

TEST(OcclusionComponents, StoredLayoutsAndDefaults)
{
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("Occluders");
    auto& area = scene.AddComponent<OcclusionArea>(gameObject, ClassID::OcclusionArea);
    EXPECT_EQ(area.GetSize(), Vector3f(1, 1, 1));
    EXPECT_EQ(area.GetCenter(), Vector3f::zero);
    EXPECT_TRUE(area.GetIsViewVolume());
    auto& portal = scene.AddComponent<OcclusionPortal>(gameObject, ClassID::OcclusionPortal);
    EXPECT_TRUE(portal.GetOpen());
    EXPECT_EQ(portal.GetSize(), Vector3f(1, 1, 1));
    // -1 means that no gate is bound.
    EXPECT_EQ(portal.GetGateIndex(), -1);
    // After the component's 8-byte game object reference: the area's size, centre and flag
    // (aligned); the portal's flag (aligned), centre and size.
    dynamic_array<uint8_t> areaBytes;
    dynamic_array<uint8_t> portalBytes;
    WriteObjectToMemory(area, areaBytes, kNoTransferInstructionFlags);
    WriteObjectToMemory(portal, portalBytes, kNoTransferInstructionFlags);
    // Copies the bytes out, since a byte buffer may not be read through a float pointer.
    const auto floatAt = [](const dynamic_array<uint8_t>& bytes, size_t offset)
    {
        float value = 0.0f;
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    };
    // 8 + 12 + 12 + 4 = 36: size at 8, centre at 20, flag at 32 with three bytes of padding. The
    // assertion stops the test before the reads below could pass the end.
    ASSERT_EQ(areaBytes.size(), 36u);
    EXPECT_EQ(floatAt(areaBytes, 8), 1.0f);
    EXPECT_EQ(floatAt(areaBytes, 20), 0.0f);
    EXPECT_EQ(areaBytes[32], 1);
    // The same total in another order: flag at 8 padded to 12, centre at 12, size at 24. Defaults
    // of 0 for the centre and 1 for the size would reveal a swap.
    ASSERT_EQ(portalBytes.size(), 36u);
    EXPECT_EQ(portalBytes[8], 1);
    EXPECT_EQ(floatAt(portalBytes, 12), 0.0f);
    EXPECT_EQ(floatAt(portalBytes, 24), 1.0f);
}
} // namespace
