/*
 * Runs the culling stages on hand-made nodes and on whole scenes, and checks which renderers
 * survive, in what order, and what is stored beside them. The lower-level tests fill
 * SceneCullingParameters directly; the others call CullCamera, which derives the parameters, sends
 * script messages, tests the nodes and builds the visible nodes and per-object light ranges.
 * Several tests hook those messages to disable the camera, move or destroy renderers, or cull
 * again from inside. Shared state such as the message log, graphics caps and terrain manager is
 * cleared or put back around the tests that use it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/LODGroup.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/SceneCulling.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Camera/Tests/LightTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
// The lookup result is dereferenced unchecked, so the component's object must carry a listener of
// exactly this class. The tests call it on renderers made by the scene builder.
CameraListener& ListenerOf(Component& component)
{
    return *static_cast<CameraListener*>(
        component.GetGameObject().QueryComponentExactClassID(kCameraListenerClassID));
}

// Keeps the order of visibleNodes, so comparing the result checks the drawing list's order as well
// as its members.
std::vector<BaseRenderer*> VisibleRenderers(const CullResults& results)
{
    std::vector<BaseRenderer*> renderers;
    for (const VisibleNode& node : results.visibleNodes)
        renderers.push_back(node.renderer);
    return renderers;
}

// Parameters over one node set of hand-made nodes, every layer in the mask.
struct NodeSetFixture
{
    SceneCullingParameters parameters;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    dynamic_array<int32_t> lists[kNodeSetCount];

    // Nodes and bounds are parallel arrays, and one index refers to both. The box is a unit cube
    // around the centre, so its faces lie 0.5 away.
    void Add(BaseRenderer& renderer, const Vector3f& center, int32_t layer = 0)
    {
        SceneNode node;
        node.renderer = &renderer;
        node.layer = layer;
        nodes.push_back(node);
        bounds.push_back(AABB(center, Vector3f(0.5f, 0.5f, 0.5f)));
    }
    // The array pointers are taken here and not in Add, because a later push_back may move the
    // storage. The returned numbers are positions in the order of the Add calls.
    std::vector<int32_t> Cull()
    {
        parameters.cullingMask = 0xFFFFFFFFu;
        parameters.nodeSets[kDynamicNodes] = {bounds.data(), nodes.data(),
                                              static_cast<int32_t>(nodes.size())};
        CullSceneByPlanes(parameters, lists);
        return std::vector<int32_t>(lists[kDynamicNodes].begin(), lists[kDynamicNodes].end());
    }
};

class CullingTest : public testing::Test
{
protected:
    // The body runs after the scene and camera members are built, so messages sent while adding
    // the camera are cleared too. The destructor's body runs before those members are destroyed,
    // so deferred removals are flushed while the scene still exists.
    CullingTest() { CameraMessages().clear(); }
    ~CullingTest() override { GetRendererScene()->FlushDeferredRemovals(); }

    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
};

TEST_F(CullingTest, APlaneKeepsTouchingBoxesAndDropsBoxesJustOutside)
{
    TestRenderer& renderer = scene.AddRenderer("R", Vector3f::zero);
    NodeSetFixture fixture;
    // The plane keeps x >= 0. A box centred at -0.501 reaches only to -0.001 and is dropped, while
    // one at -0.5 touches 0 and stays, so the comparison includes equality.
    fixture.parameters.cullingPlanes[0] = Plane(Vector3f(1.0f, 0.0f, 0.0f), 0.0f);
    fixture.parameters.planeCount = 1;
    fixture.Add(renderer, Vector3f(-0.501f, 0.0f, 0.0f));
    fixture.Add(renderer, Vector3f(-0.5f, 0.0f, 0.0f));
    fixture.Add(renderer, Vector3f(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(fixture.Cull(), (std::vector<int32_t>{1, 2}));
}

TEST_F(CullingTest, LayerRemovalAndLODTests)
{
    TestRenderer& renderer = scene.AddRenderer("R", Vector3f::zero);
    // Indexed by LOD group: a node passes when its own mask shares a bit with its group's entry.
    // Group 1 with mask 2 gives 1 & 2 = 0, hidden; group 2 gives 3 & 2 = 2, visible.
    const uint8_t lodMasks[] = {0, 1, 3};
    SceneCullingParameters parameters;
    parameters.cullingMask = ~(1u << 3);
    parameters.lodMasks = lodMasks;
    const AABB box(Vector3f::zero, Vector3f(0.5f, 0.5f, 0.5f));
    struct Case
    {
        const char* name;
        int32_t layer;
        uint8_t pendingRemoval;
        int32_t lodGroupIndex;
        int32_t lodMask;
        bool visible;
    };
    // A node with LOD mask 0 skips the LOD test, which is why the plain row is visible although
    // entry 0 is 0. Layer 32 needs its own rejection, since shifting a 32-bit value by 32 is
    // undefined in C++. Group 7 lies past the three entries and counts as hidden.
    const Case cases[] = {
        {"plain", 0, 0, 0, 0, true},           {"layer not in mask", 3, 0, 0, 0, false},
        {"layer 32", 32, 0, 0, 0, false},      {"pending removal", 0, 1, 0, 0, false},
        {"LOD mismatch", 0, 0, 1, 2, false},   {"LOD match", 0, 0, 2, 2, true},
        {"disabled group", 0, 0, 0, 1, false}, {"group out of range", 0, 0, 7, 1, false},
    };
    for (const Case& c : cases)
    {
        SceneNode node;
        node.renderer = &renderer;
        node.layer = c.layer;
        node.pendingRemoval = c.pendingRemoval;
        node.lodGroupIndex = c.lodGroupIndex;
        node.lodMask = c.lodMask;
        EXPECT_EQ(IsNodeVisibleByLayerAndDistance(node, box, parameters), c.visible) << c.name;
    }
    // A node with no renderer is hidden whatever its other fields say.
    SceneNode empty;
    EXPECT_FALSE(IsNodeVisibleByLayerAndDistance(empty, box, parameters));
}

TEST_F(CullingTest, SphericalLayerDistances)
{
    TestRenderer& renderer = scene.AddRenderer("R", Vector3f::zero);
    NodeSetFixture fixture;
    fixture.parameters.layerCullMode = kLayerCullSpherical;
    fixture.parameters.layerCullDistances[1] = 10.0f;
    // Layer 0 keeps distance 0, which means no limit, so even a node a million units away passes.
    fixture.Add(renderer, Vector3f(0.0f, 0.0f, 1e6f), 0);
    fixture.Add(renderer, Vector3f(9.99f, 0.0f, 0.0f), 1);
    // The distance is taken to the box's centre: the near face at 9.51 lies inside the limit of
    // 10, yet the node is dropped.
    fixture.Add(renderer, Vector3f(10.01f, 0.0f, 0.0f), 1);
    EXPECT_EQ(fixture.Cull(), (std::vector<int32_t>{0, 1}));
}

TEST_F(CullingTest, PlanarLayerDistancesAreFarPlanesFromTheCamera)
{
    // The camera looks along +z from z = 5, so a limit of 10 puts the layer's plane at z = 15.
    // With normal (0, 0, -1) that is distance 15, since -15 + 15 = 0. A layer without a limit
    // takes the camera's far plane distance.
    camera.GetGameObject().GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 5.0f));
    float distances[Camera::kLayerCount] = {};
    distances[3] = 10.0f;
    camera.SetLayerCullDistances(distances);
    SceneCullingParameters parameters;
    CalculateCameraCullingParameters(camera, parameters);
    EXPECT_EQ(parameters.layerCullMode, kLayerCullPlanar);
    EXPECT_NEAR(parameters.layerCullDistances[0], parameters.cullingPlanes[kPlaneFar].distance, 1e-3f);
    EXPECT_NEAR(parameters.layerCullDistances[3], 15.0f, 1e-4f);
    EXPECT_EQ(parameters.layerCullPlaneNormal, Vector3f(0.0f, 0.0f, -1.0f));

    TestRenderer& nearer = scene.AddRenderer("Nearer", Vector3f(0.0f, 0.0f, 14.4f));
    TestRenderer& beyond = scene.AddRenderer("Beyond", Vector3f(0.0f, 0.0f, 15.6f));
    // Same place as the renderer before it but on a layer without a limit, so its survival shows
    // that the layer's plane did the dropping and not the camera's frustum.
    TestRenderer& other = scene.AddRenderer("OtherLayer", Vector3f(0.0f, 0.0f, 15.6f));
    nearer.Node().layer = beyond.Node().layer = 3;
    CullResults results;
    CullCamera(camera, results);
    EXPECT_EQ(VisibleRenderers(results), (std::vector<BaseRenderer*>{&nearer, &other}));

    // In this mode the camera's distances go through unchanged, 0 and 10, without being turned
    // into plane offsets.
    camera.SetLayerCullSpherical(true);
    CalculateCameraCullingParameters(camera, parameters);
    EXPECT_EQ(parameters.layerCullMode, kLayerCullSpherical);
    EXPECT_EQ(parameters.layerCullDistances[0], 0.0f);
    EXPECT_EQ(parameters.layerCullDistances[3], 10.0f);
}

TEST_F(CullingTest, ACustomWorldToCameraMatrixKeepsTheExtractedNearAndFarPlanes)
{
    Transform& transform = *camera.GetGameObject().GetTransform();
    // Assigning the matrix its current value leaves the view as it was but makes it custom, so
    // moving the transform to z = 100 no longer affects it.
    camera.SetWorldToCameraMatrix(camera.GetWorldToCameraMatrix());
    transform.SetPosition(Vector3f(0.0f, 0.0f, 100.0f));
    SceneCullingParameters parameters;
    CalculateCameraCullingParameters(camera, parameters);
    Plane extracted[kPlaneCount];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), extracted);
    for (const int plane : {static_cast<int>(kPlaneNear), static_cast<int>(kPlaneFar)})
    {
        // Exact equality is intended: these planes must be the extracted ones themselves, not
        // recomputed from the transform, which now sits elsewhere.
        EXPECT_EQ(parameters.cullingPlanes[plane].normal, extracted[plane].normal) << plane;
        EXPECT_EQ(parameters.cullingPlanes[plane].distance, extracted[plane].distance) << plane;
    }
    // The implicit camera takes exact planes from its transform instead.
    camera.ResetWorldToCameraMatrix();
    CalculateCameraCullingParameters(camera, parameters);
    // The near plane lies at z = 100 + 0.3, and with its normal along +z the distance is -100.3.
    EXPECT_NEAR(parameters.cullingPlanes[kPlaneNear].distance, -100.3f, 1e-3f);
}

TEST_F(CullingTest, DisabledInOnPreCullTheFrameWalkSkipsButCustomCullCulls)
{
    GetListener(camera).onMessage = [this](const char* message)
    {
        if (std::string(message) == "OnPreCull")
            camera.SetEnabled(false);
    };
    scene.AddRenderer("R", Vector3f(0.0f, 0.0f, 10.0f));
    CullResults walk;
    // The callback disables the camera before any node is tested. The walk then gives up and
    // leaves the results unmarked, so callers can tell this from a cull that found nothing.
    CullCamera(camera, walk);
    EXPECT_FALSE(walk.isCulled);
    EXPECT_TRUE(walk.visibleNodes.empty());
    CullResults custom;
    // The camera is still disabled from the walk above, and a custom cull goes ahead regardless.
    CustomCullCamera(camera, 0, "", custom);
    EXPECT_TRUE(custom.isCulled);
    EXPECT_EQ(custom.visibleNodes.size(), 1u);
}

TEST_F(CullingTest, ACullFromOnWillRenderObjectIsRefusedAndTheOuterOneCompletes)
{
    TestRenderer& renderer = scene.AddRenderer("R", Vector3f(0.0f, 0.0f, 10.0f));
    // Only nodes with this flag are sent OnWillRenderObject, so the tests that rely on the
    // callback set it first.
    renderer.Node().wantsWillRender = 1;
    // Starts as true so that the later false can only come from the nested call, not from a
    // callback that never ran.
    bool innerCulled = true;
    ListenerOf(renderer).onMessage = [&](const char* message)
    {
        if (std::string(message) != "OnWillRenderObject")
            return;
        CullResults inner;
        CullCamera(camera, inner);
        innerCulled = inner.isCulled;
    };
    LogCapture capture;
    CullResults results;
    CullCamera(camera, results);
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"Recursive culling with the same camera is not possible."});
    EXPECT_FALSE(innerCulled);
    EXPECT_TRUE(results.isCulled);
    EXPECT_EQ(VisibleRenderers(results), std::vector<BaseRenderer*>{&renderer});
    // The refused inner cull must not clear the outer one's state, and the outer one has to clear
    // it on finishing, or later culls of this camera would be refused.
    EXPECT_FALSE(camera.IsCulling());
}

TEST_F(CullingTest, AnEmptySceneGivesEmptyListsAndOneOffset)
{
    // The forward path is chosen so that the per-object light arrays are built. Offsets number one
    // more than the visible nodes, so no nodes still leave a single 0.
    camera.SetRenderingPath(Camera::kRenderPathForward);
    CullResults results;
    CullCamera(camera, results);
    EXPECT_TRUE(results.isCulled);
    for (const dynamic_array<int32_t>& list : results.visibleLists)
        EXPECT_TRUE(list.empty());
    EXPECT_TRUE(results.visibleNodes.empty());
    EXPECT_TRUE(results.perObjectLightIndices.empty());
    EXPECT_EQ(
        std::vector<int32_t>(results.perObjectLightOffsets.begin(), results.perObjectLightOffsets.end()),
        std::vector<int32_t>{0});
}

TEST_F(CullingTest, ARendererMovedInOnWillRenderObjectIsDrawnWhereItMoved)
{
    TestRenderer& renderer = scene.AddRenderer("R", Vector3f(0.0f, 0.0f, 10.0f));
    renderer.Node().wantsWillRender = 1;
    ListenerOf(renderer).onMessage = [&](const char* message)
    {
        if (std::string(message) != "OnWillRenderObject")
            return;
        renderer.GetGameObject().GetTransform()->SetPosition(Vector3f(1.0f, 2.0f, 20.0f));
        // Marks the moved renderer's transform as changed. Matrix and box must be read after the
        // callbacks; taken at the time of the plane test, they would still show z = 10.
        renderer.SetTransformDirty();
    };
    CullResults results;
    CullCamera(camera, results);
    ASSERT_EQ(results.visibleNodes.size(), 1u);
    EXPECT_EQ(results.visibleNodes[0].worldMatrix.GetPosition(), Vector3f(1.0f, 2.0f, 20.0f));
    EXPECT_EQ(results.visibleNodes[0].worldAABB.m_Center, Vector3f(1.0f, 2.0f, 20.0f));
}

TEST_F(CullingTest, TheDeferredPathNeedsPerObjectLightsOnlyForMaterialsWithoutPrePass)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // A full copy is restored once both culls are done. With the altered caps the pre-pass path is
    // kept, as the rendering path check below confirms.
    const GraphicsCaps saved = caps;
    caps.supportsDeferredLighting = true;
    caps.hasRenderToTexture = true;
    // 3 and 4 name no material, which needs no per-object lights; the forward material's one
    // sub-shader has no pre-pass passes.
    CreateBuiltinResourceTables();
    auto* shader =
        static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
    shader->SetScript(core::string("Shader \"Forward\" { SubShader { Pass { } } }"));
    Material* forward = Material::CreateMaterial(shader, 0);
    camera.SetRenderingPath(Camera::kRenderPathPrePass);
    scene.AddRenderer("PrePass", Vector3f(0.0f, 0.0f, 10.0f)).materials = {3, 4};
    CullResults allPrePass;
    CullCamera(camera, allPrePass);
    EXPECT_EQ(allPrePass.sceneCullParameters.renderingPath, Camera::kRenderPathPrePass);
    EXPECT_FALSE(allPrePass.sceneCullParameters.needsPerObjectLights);
    // Behind the camera, yet it still counts.
    scene.AddRenderer("Forward", Vector3f(0.0f, 0.0f, -10.0f)).materials = {3, forward->GetInstanceID()};
    CullResults oneForward;
    CullCamera(camera, oneForward);
    EXPECT_TRUE(oneForward.sceneCullParameters.needsPerObjectLights);
    caps = saved;
    // The material goes before the shader it was created from.
    DeleteObject(forward);
    DeleteObject(shader);
}

TEST_F(CullingTest, AnInvalidCameraLeavesTheResultsUnmarked)
{
    // Near now lies beyond the default far plane of 1000, which makes the view invalid. The empty
    // log shows that the cull returned before sending any script message.
    camera.SetNear(2000.0f);
    CullResults results;
    CullCamera(camera, results);
    EXPECT_FALSE(results.isCulled);
    EXPECT_TRUE(CameraMessages().empty());
}

// The per-object reserve is 3 indices a node; a node touched by more lights takes them all.
TEST_F(CullingTest, EachVisibleNodeTakesOneIndexPerTouchingLight)
{
    scene.AddRenderer("A", Vector3f(0.0f, 0.0f, 10.0f));
    scene.AddRenderer("B", Vector3f(0.0f, 0.0f, 11.0f));
    scene.AddRenderer("C", Vector3f(0.0f, 0.0f, 12.0f));
    // Ten small point lights inside B's box, reaching neither neighbour.
    for (int32_t i = 0; i < 10; ++i)
        AddLight(scene, Light::kPoint, Vector3f(0.0f, 0.0f, 11.0f)).SetRange(0.4f);
    camera.SetRenderingPath(Camera::kRenderPathForward);
    CullResults results;
    CullCamera(camera, results);
    // Node i owns the indices from offset i up to offset i + 1: A has 0 to 0, B has 0 to 10 and C
    // has 10 to 10. Three nodes reserve 3 x 3 = 9 indices, so B's ten lights also force the array
    // past its reserve.
    EXPECT_EQ(
        std::vector<int32_t>(results.perObjectLightOffsets.begin(), results.perObjectLightOffsets.end()),
        (std::vector<int32_t>{0, 0, 10, 10}));
    EXPECT_EQ(results.perObjectLightIndices.size(), 10u);
}

TEST_F(CullingTest, VisibleNodesCarryTheirGroupsFadeAndOthersZero)
{
    TestRenderer& detailed = scene.AddRenderer("Detailed", Vector3f(0.0f, 0.0f, 10.0f));
    TestRenderer& coarse = scene.AddRenderer("Coarse", Vector3f(0.0f, 0.0f, 10.0f));
    TestRenderer& plain = scene.AddRenderer("Plain", Vector3f(0.0f, 0.0f, 10.0f));
    GameObject& groupObject = scene.CreateGameObject("Group");
    // The LOD is chosen from the group's position at z = 3, not from the renderers at z = 10.
    groupObject.GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 3.0f));
    LODGroup& group = scene.AddComponent<LODGroup>(groupObject, ClassID::LODGroup);
    dynamic_array<LOD> lods;
    for (const auto& [height, renderer] : {std::pair{0.6f, &detailed}, std::pair{0.1f, &coarse}})
    {
        // This reference holds only until the next emplace_back, which may move the array, so each
        // LOD is filled completely before another is added.
        LOD& lod = lods.emplace_back();
        lod.screenRelativeHeight = height;
        lod.renderers.emplace_back().renderer.SetInstanceID(renderer->GetInstanceID());
    }
    group.SetScreenRelativeTransitionHeight(0.1f);
    group.SetLODArray(lods);
    // Scaled distance 1.1547 x 1.3 = 1.501: LOD 0 fading into LOD 1.
    camera.GetGameObject().GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 1.7f));
    CullResults results;
    CullCamera(camera, results);
    EXPECT_EQ(VisibleRenderers(results), (std::vector<BaseRenderer*>{&detailed, &coarse, &plain}));
    ASSERT_EQ(results.visibleNodes.size(), 3u);
    // For a group of unit size LOD 0 ends at 1 / 0.6 = 1.667, and 1.501 falls just short of that,
    // within the fading range. Both levels are then drawn and carry the same fade value; the
    // renderer outside the group keeps 0.
    EXPECT_NEAR(results.visibleNodes[0].lodFade, 0.4966679f, 1e-4f);
    EXPECT_NEAR(results.visibleNodes[1].lodFade, 0.4966679f, 1e-4f);
    EXPECT_EQ(results.visibleNodes[2].lodFade, 0.0f);
    // The distance drops to 0.5, scaled 0.577, well inside LOD 0, so the coarse level is no longer
    // drawn.
    camera.GetGameObject().GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 2.5f));
    CullResults nearby;
    CullCamera(camera, nearby);
    EXPECT_EQ(VisibleRenderers(nearby), (std::vector<BaseRenderer*>{&detailed, &plain}));
}

// Records each mask it is asked to cull with and lends out its own arrays by pointer. Those
// pointers hold only while the vectors stay unchanged, so nodes and bounds are filled in step
// before the manager is registered.
class FakeTerrains : public ITerrainManager
{
public:
    void CullAllTerrains(uint32_t cullingMask) override { culledWithMasks.push_back(cullingMask); }
    void CollectCameraTreeData(const SceneNode*& outNodes, const AABB*& outBounds, int32_t& count) override
    {
        outNodes = nodes.data();
        outBounds = bounds.data();
        count = static_cast<int32_t>(nodes.size());
    }

    std::vector<uint32_t> culledWithMasks;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
};

TEST_F(CullingTest, ATerrainModuleCullsItsTerrainsAndAddsTheFifthNodeSet)
{
    TestRenderer& terrain = scene.AddRenderer("Terrain", Vector3f::zero);
    // Taken out of the renderer scene, with its handle reset to -1, so that it can reach the
    // results only through the terrain node set.
    GetRendererScene()->RemoveNode(terrain.GetSceneHandle());
    terrain.SetSceneHandle(-1);
    FakeTerrains terrains;
    // One box lies in front of the camera and one behind it, so only index 0 should come through.
    for (const float z : {50.0f, -50.0f})
    {
        SceneNode& node = terrains.nodes.emplace_back();
        node.renderer = &terrain;
        terrains.bounds.push_back(AABB(Vector3f(0.0f, 0.0f, z), Vector3f(1.0f, 1.0f, 1.0f)));
    }
    SetITerrainManager(&terrains);
    camera.SetCullingMask(0x5u);
    CullResults results;
    CullCamera(camera, results);
    // With an empty mask the terrains must not be asked to cull at all, which is why just one mask
    // is recorded below.
    camera.SetCullingMask(0);
    CullResults nothing;
    CullCamera(camera, nothing);
    // The registered pointer leads to a local object, so it is cleared before the checks and
    // before that object goes out of scope.
    SetITerrainManager(nullptr);
    EXPECT_EQ(terrains.culledWithMasks, std::vector<uint32_t>{0x5u});
    EXPECT_EQ(std::vector<int32_t>(results.visibleLists[kTerrainNodes].begin(),
                                   results.visibleLists[kTerrainNodes].end()),
              std::vector<int32_t>{0});
    EXPECT_EQ(VisibleRenderers(results), std::vector<BaseRenderer*>{&terrain});
}

// Scripts change the scene from inside the cull.
TEST_F(CullingTest, CallbacksDestroyAndAddRenderersAndDisableTheCamera)
{
    TestRenderer& first = scene.AddRenderer("First", Vector3f(0.0f, 0.0f, 10.0f));
    TestRenderer* doomed = &scene.AddRenderer("Doomed", Vector3f(0.0f, 0.0f, 11.0f));
    TestRenderer& last = scene.AddRenderer("Last", Vector3f(0.0f, 0.0f, 12.0f));
    first.Node().wantsWillRender = 1;
    last.Node().wantsWillRender = 1;
    // The doomed renderer asks for the message too, so its absence from the log proves that a
    // destroyed node is skipped, not merely that it never asked.
    doomed->Node().wantsWillRender = 1;
    TestRenderer* added = nullptr;
    ListenerOf(first).onMessage = [&](const char* message)
    {
        if (std::string(message) != "OnWillRenderObject")
            return;
        // Runs inside the first renderer's callback, before the turn of the other two. The doomed
        // one has already passed the plane test and must still be dropped from the visible list.
        DestroyObjectChecked(doomed);
        doomed = nullptr;
        added = &scene.AddRenderer("Added", Vector3f(0.0f, 0.0f, 13.0f));
        camera.SetEnabled(false);
    };
    CullResults results;
    CullCamera(camera, results);
    // Disabling at this point comes too late to stop the cull, unlike disabling in OnPreCull.
    EXPECT_TRUE(results.isCulled);
    EXPECT_EQ(VisibleRenderers(results), (std::vector<BaseRenderer*>{&first, &last}));
    EXPECT_EQ(std::vector<int32_t>(results.visibleLists[kDynamicNodes].begin(),
                                   results.visibleLists[kDynamicNodes].end()),
              (std::vector<int32_t>{first.GetSceneHandle(), last.GetSceneHandle()}));
    // Two visible nodes plus the closing offset make three, so the light ranges are built after
    // the destroyed node has been dropped.
    EXPECT_EQ(results.perObjectLightOffsets.size(), 3u);
    ASSERT_NE(added, nullptr);
    // Refused while the scene was locked.
    EXPECT_EQ(added->GetSceneHandle(), -1);
    std::vector<std::string> willRender;
    for (const std::string& message : CameraMessages())
        if (message.starts_with("OnWillRenderObject"))
            willRender.push_back(message);
    EXPECT_EQ(willRender, (std::vector<std::string>{"OnWillRenderObject First", "OnWillRenderObject Last"}));

    // One added in "OnPreCull" is culled with the rest; one destroyed there is gone.
    camera.SetEnabled(true);
    ListenerOf(first).onMessage = nullptr;
    TestRenderer* early = nullptr;
    GetListener(camera).onMessage = [&](const char* message)
    {
        // The second condition makes the change happen once, so a repeated message can't destroy
        // the same renderer twice.
        if (std::string(message) != "OnPreCull" || early != nullptr)
            return;
        early = &scene.AddRenderer("Early", Vector3f(0.0f, 0.0f, 14.0f));
        DestroyObjectChecked(&last);
    };
    // Removals put off during the first cull are completed before the scene is culled again.
    // OnPreCull comes before the scene is locked, so the renderer added there gets a real place,
    // while the one refused earlier stays out.
    GetRendererScene()->FlushDeferredRemovals();
    CullResults again;
    CullCamera(camera, again);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(VisibleRenderers(again), (std::vector<BaseRenderer*>{&first, early}));
}
} // namespace
