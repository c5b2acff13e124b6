#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Camera/LODGroup.h"
#include "Runtime/Graphics/Camera/LODGroupManager.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Scene/RendererScene.h"

namespace
{
LOD MakeLOD(float height, std::vector<const TestRenderer*> renderers = {})
{
    LOD lod;
    lod.screenRelativeHeight = height;
    for (const TestRenderer* renderer : renderers)
    {
        LODRenderer entry;
        entry.renderer.SetInstanceID(renderer->GetInstanceID());
        lod.renderers.push_back(entry);
    }
    return lod;
}

class LODGroupTest : public testing::Test
{
protected:
    LODGroupTest()
    {
        m_Manager.SetLODBias(1.0f);
        m_Manager.SetMaximumLODLevel(0);
    }
    ~LODGroupTest() override
    {
        m_Manager.SetLODBias(1.0f);
        m_Manager.SetMaximumLODLevel(0);
    }

    LODGroup& AddGroup(const char* name, const Vector3f& position, std::vector<LOD> lods,
                       float transition = 0.0f)
    {
        GameObject& gameObject = scene.CreateGameObject(name);
        gameObject.GetTransform()->SetPosition(position);
        LODGroup& group = scene.AddComponent<LODGroup>(gameObject, ClassID::LODGroup);
        group.SetScreenRelativeTransitionHeight(transition);
        dynamic_array<LOD> array;
        for (const LOD& lod : lods)
            array.push_back(lod);
        group.SetLODArray(array);
        return group;
    }

    // The masks and fades of a perspective camera (fov 60) at the position.
    void Select(const Vector3f& camera, bool orthographic = false, float orthographicSize = 5.0f)
    {
        masks.assign(static_cast<size_t>(m_Manager.GetEntryCount()), 0xEE);
        fades.assign(masks.size(), -1.0f);
        m_Manager.ComputeLODMasks(CameraLODParameters{camera, 60.0f, orthographic, orthographicSize}, masks,
                                  fades);
    }
    uint8_t MaskOf(const LODGroup& group) const
    {
        return masks[static_cast<size_t>(group.GetManagerIndex())];
    }
    float FadeOf(const LODGroup& group) const { return fades[static_cast<size_t>(group.GetManagerIndex())]; }

    CameraSceneBuilder scene;
    std::vector<uint8_t> masks;
    std::vector<float> fades;

private:
    LODGroupManager& m_Manager = *GetLODGroupManager();
};

TEST_F(LODGroupTest, RenderersGetTheirLevelBitsAndTheGroupsIndex)
{
    TestRenderer& shared = scene.AddRenderer("Shared", Vector3f::zero);
    TestRenderer& middle = scene.AddRenderer("Middle", Vector3f::zero);
    const LODGroup& group =
        AddGroup("Group", Vector3f::zero,
                 {MakeLOD(0.6f, {&shared}), MakeLOD(0.3f, {&middle}), MakeLOD(0.1f, {&shared})});
    ASSERT_GT(group.GetManagerIndex(), 0);
    EXPECT_EQ(shared.Node().lodMask, 5);
    EXPECT_EQ(middle.Node().lodMask, 2);
    EXPECT_EQ(shared.Node().lodGroupIndex, group.GetManagerIndex());
    int32_t index = -1;
    int32_t mask = -1;
    group.QueryRenderer(shared, index, mask);
    EXPECT_EQ(index, group.GetManagerIndex());
    EXPECT_EQ(mask, 5);
}

// fov 60, size 1, heights 0.6 / 0.3 / 0.1, transition 0.1: distances 1.667, 3.333, 10 in
// scaled distance (2 tan 30° times the distance), fade band 1 / 0.5 - 1 / 0.6 = 0.333.
TEST_F(LODGroupTest, SelectionByDistanceWithFadeBands)
{
    const LODGroup& group =
        AddGroup("Group", Vector3f::zero, {MakeLOD(0.6f), MakeLOD(0.3f), MakeLOD(0.1f)}, 0.1f);
    struct Case
    {
        float distance;
        uint8_t mask;
        float fade;
    };
    const Case cases[] = {
        {0.5f, 1, 1.0f}, {1.3f, 3, 0.4966679f},  {2.0f, 2, 1.0f}, {2.8f, 6, 0.3005155f},
        {5.0f, 4, 1.0f}, {8.5f, 12, 0.5551363f}, {9.0f, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        Select(Vector3f(0.0f, 0.0f, c.distance));
        EXPECT_EQ(MaskOf(group), c.mask) << c.distance;
        EXPECT_NEAR(FadeOf(group), c.fade, 1e-4f) << c.distance;
    }
    EXPECT_EQ(masks[0], 0);
    EXPECT_EQ(fades[0], 0.0f);
}

TEST_F(LODGroupTest, BiasMaximumLevelAndForcedMask)
{
    const LODGroup& group = AddGroup("Group", Vector3f::zero, {MakeLOD(0.6f), MakeLOD(0.3f), MakeLOD(0.1f)});
    Select(Vector3f(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(MaskOf(group), 2);
    // Twice the bias: every transition at twice the distance.
    GetLODGroupManager()->SetLODBias(2.0f);
    Select(Vector3f(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(MaskOf(group), 1);
    Select(Vector3f(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(MaskOf(group), 2);
    Select(Vector3f(0.0f, 0.0f, 2.0f * 8.5f));
    EXPECT_EQ(MaskOf(group), 4);
    Select(Vector3f(0.0f, 0.0f, 2.0f * 9.0f));
    EXPECT_EQ(MaskOf(group), 0);
    GetLODGroupManager()->SetLODBias(1.0f);
    GetLODGroupManager()->SetMaximumLODLevel(1);
    Select(Vector3f(0.0f, 0.0f, 0.01f));
    EXPECT_EQ(MaskOf(group), 2);
    GetLODGroupManager()->SetForcedLODMask(group.GetManagerIndex(), 1);
    Select(Vector3f(0.0f, 0.0f, 1000.0f));
    EXPECT_EQ(MaskOf(group), 1);
    EXPECT_EQ(FadeOf(group), 1.0f);
}

TEST_F(LODGroupTest, OrthographicSelectsBySizeAloneAndNeverCullsByDistance)
{
    const LODGroup& group = AddGroup("Group", Vector3f::zero, {MakeLOD(0.6f), MakeLOD(0.3f), MakeLOD(0.1f)});
    // Scale 2 x size 0.5 = 1 < 1.667 wherever the camera is.
    Select(Vector3f(0.0f, 0.0f, 1e6f), true, 0.5f);
    EXPECT_EQ(MaskOf(group), 1);
    Select(Vector3f::zero, true, 1.0f);
    EXPECT_EQ(MaskOf(group), 2);
    Select(Vector3f::zero, true, 6.0f);
    EXPECT_EQ(MaskOf(group), 0);
}

TEST_F(LODGroupTest, NoTransitionHeightNeverGivesTwoLevels)
{
    const LODGroup& group = AddGroup("Group", Vector3f::zero, {MakeLOD(0.6f), MakeLOD(0.3f), MakeLOD(0.1f)});
    for (float distance = 0.05f; distance < 9.0f; distance += 0.05f)
    {
        Select(Vector3f(0.0f, 0.0f, distance));
        const uint8_t mask = MaskOf(group);
        EXPECT_EQ(mask & (mask - 1), 0) << distance;
    }
}

// Heights from a file may be zero, negative or not below the transition height.
TEST_F(LODGroupTest, BadHeightsGiveNoNaNAndNoNegativeFade)
{
    const LODGroup& zero = AddGroup("Zero", Vector3f::zero, {MakeLOD(0.5f), MakeLOD(0.0f)}, 0.2f);
    const LODGroup& negative = AddGroup("Negative", Vector3f::zero, {MakeLOD(-1.0f)}, 0.1f);
    const LODGroup& wide = AddGroup("Wide", Vector3f::zero, {MakeLOD(0.3f), MakeLOD(0.1f)}, 0.4f);
    const LODGroupManager& manager = *GetLODGroupManager();
    EXPECT_EQ(manager.GetEntry(zero.GetManagerIndex()).lodDistances[1],
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(manager.GetEntry(negative.GetManagerIndex()).fadeDistance, 0.0f);
    EXPECT_EQ(manager.GetEntry(wide.GetManagerIndex()).fadeDistance, 0.0f);
    for (const float distance : {0.0f, 1.0f, 100.0f, 1e6f})
    {
        Select(Vector3f(0.0f, 0.0f, distance));
        for (size_t i = 0; i < fades.size(); ++i)
        {
            EXPECT_FALSE(std::isnan(fades[i])) << i << " at " << distance;
            EXPECT_GE(fades[i], 0.0f) << i << " at " << distance;
        }
        // A level of height 0 (or below) is never left.
        EXPECT_NE(MaskOf(negative), 0) << distance;
    }
    Select(Vector3f(0.0f, 0.0f, 1e6f));
    EXPECT_EQ(MaskOf(zero), 2);
}

TEST_F(LODGroupTest, DisablingHidesAndReEnablingRestores)
{
    TestRenderer& renderer = scene.AddRenderer("Renderer", Vector3f::zero);
    LODGroup& group = AddGroup("Group", Vector3f::zero, {MakeLOD(0.6f, {&renderer})});
    const int32_t entries = GetLODGroupManager()->GetEntryCount();
    group.SetEnabled(false);
    EXPECT_EQ(group.GetManagerIndex(), LODGroup::kDisabledEntry);
    EXPECT_EQ(GetLODGroupManager()->GetEntryCount(), entries - 1);
    EXPECT_EQ(renderer.Node().lodGroupIndex, 0);
    EXPECT_EQ(renderer.Node().lodMask, 1);
    Select(Vector3f::zero);
    EXPECT_EQ(masks[0], 0);
    group.SetEnabled(true);
    EXPECT_GT(group.GetManagerIndex(), 0);
    EXPECT_EQ(renderer.Node().lodGroupIndex, group.GetManagerIndex());
    Select(Vector3f::zero);
    EXPECT_EQ(MaskOf(group), 1);
}

TEST_F(LODGroupTest, RemovingAMiddleGroupMovesTheLastEntryAndItsRenderers)
{
    TestRenderer& first = scene.AddRenderer("First", Vector3f::zero);
    TestRenderer& last = scene.AddRenderer("Last", Vector3f::zero);
    AddGroup("A", Vector3f::zero, {MakeLOD(0.6f, {&first})});
    LODGroup& middle = AddGroup("B", Vector3f::zero, {MakeLOD(0.6f)});
    const LODGroup& moved =
        AddGroup("C", Vector3f(0.0f, 0.0f, 100.0f), {MakeLOD(0.9f), MakeLOD(0.005f, {&last})});
    const int32_t middleIndex = middle.GetManagerIndex();
    const int32_t count = GetLODGroupManager()->GetEntryCount();
    ASSERT_EQ(moved.GetManagerIndex(), count - 1);
    middle.SetEnabled(false);
    EXPECT_EQ(GetLODGroupManager()->GetEntryCount(), count - 1);
    EXPECT_EQ(moved.GetManagerIndex(), middleIndex);
    EXPECT_EQ(last.Node().lodGroupIndex, middleIndex);
    EXPECT_EQ(GetLODGroupManager()->GetEntry(middleIndex).group, moved.GetInstanceID());
    Select(Vector3f::zero);
    EXPECT_EQ(MaskOf(moved) & last.Node().lodMask, 2);
}

TEST_F(LODGroupTest, ARendererListedByTwoGroupsStaysWithTheFirst)
{
    TestRenderer& renderer = scene.AddRenderer("Shared", Vector3f::zero);
    const LODGroup& first = AddGroup("First", Vector3f::zero, {MakeLOD(0.6f, {&renderer})});
    LogCapture capture;
    AddGroup("Second", Vector3f::zero, {MakeLOD(0.5f), MakeLOD(0.2f, {&renderer})});
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{
                  "Renderer 'Shared' is registered with more than one LODGroup ('Second' and 'First')."});
    EXPECT_EQ(renderer.GetLODGroup(), first.GetInstanceID());
    EXPECT_EQ(renderer.Node().lodGroupIndex, first.GetManagerIndex());
    EXPECT_EQ(renderer.Node().lodMask, 1);
}

TEST_F(LODGroupTest, AMoveUpdatesThePointAndAScaleChangeTheDistances)
{
    LODGroup& group = AddGroup("Group", Vector3f::zero, {MakeLOD(0.5f)});
    Transform& transform = *group.GetGameObject().GetTransform();
    transform.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    const LODGroupEntry& entry = GetLODGroupManager()->GetEntry(group.GetManagerIndex());
    EXPECT_EQ(entry.worldReferencePoint, Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(entry.lodDistances[0], 2.0f);
    transform.SetLocalScale(Vector3f(1.0f, -3.0f, 2.0f));
    EXPECT_FLOAT_EQ(GetLODGroupManager()->GetEntry(group.GetManagerIndex()).lodDistances[0], 6.0f);
}

TEST_F(LODGroupTest, RegisteredExactlyWhileTheGameObjectIsActive)
{
    TestRenderer& renderer = scene.AddRenderer("Renderer", Vector3f::zero);
    LODGroup& group = AddGroup("Group", Vector3f::zero, {MakeLOD(0.6f, {&renderer})});
    group.GetGameObject().SetActive(false);
    EXPECT_EQ(group.GetManagerIndex(), LODGroup::kNotRegistered);
    EXPECT_EQ(renderer.Node().lodMask, 0);
    EXPECT_EQ(renderer.GetLODGroup(), 0);
    group.GetGameObject().SetActive(true);
    EXPECT_GT(group.GetManagerIndex(), 0);
    EXPECT_EQ(renderer.Node().lodMask, 1);
}
} // namespace

namespace
{
TEST_F(LODGroupTest, RecalculatedBoundsAreMeasuredInTheGroupsSpace)
{
    struct Case
    {
        float scale;
        float size;
    };
    for (const Case& c : {Case{1.0f, 1.0f}, Case{2.0f, 0.5f}})
    {
        SCOPED_TRACE(c.scale);
        LODGroup& group = AddGroup("Bounded", Vector3f(4.0f, 0.0f, 0.0f), {MakeLOD(0.5f)});
        group.GetGameObject().GetTransform()->SetLocalScale(Vector3f(c.scale, c.scale, c.scale));
        GameObject& child = scene.CreateGameObject("Cube", group.GetGameObject());
        const TestRenderer& cube = scene.AddComponent<TestRenderer>(child, ClassID::MeshRenderer);
        dynamic_array<LOD> lods;
        lods.push_back(MakeLOD(0.5f, {&cube}));
        group.SetLODArray(lods);

        group.RecalculateBounds();

        EXPECT_EQ(group.GetLocalReferencePoint(), Vector3f::zero);
        EXPECT_FLOAT_EQ(group.GetSize(), c.size);
    }
}

TEST_F(LODGroupTest, NoContributingRendererGivesTheNeutralBounds)
{
    LODGroup& empty = AddGroup("Empty", Vector3f::zero, {});
    LOD missing = MakeLOD(0.5f);
    LODRenderer dead;
    dead.renderer.SetInstanceID(-987654); // a run-time ID no object holds
    missing.renderers.push_back(dead);
    missing.renderers.push_back(LODRenderer{});
    LODGroup& gone = AddGroup("Gone", Vector3f::zero, {missing});
    for (LODGroup* group : {&empty, &gone})
    {
        group->SetLocalReferencePoint(Vector3f(5.0f, 5.0f, 5.0f));
        group->SetSize(3.0f);
        group->RecalculateBounds();
        EXPECT_EQ(group->GetLocalReferencePoint(), Vector3f::zero);
        EXPECT_EQ(group->GetSize(), 1.0f);
    }
}

TEST_F(LODGroupTest, ForcingALevelSetsItsBitAndRefusesLevelsOutsideTheList)
{
    LODGroup& group =
        AddGroup("Forced", Vector3f::zero, {MakeLOD(0.6f), MakeLOD(0.4f), MakeLOD(0.2f), MakeLOD(0.1f)});
    const auto forcedMask = [&]
    { return GetLODGroupManager()->GetEntry(group.GetManagerIndex()).forcedLODMask; };
    group.ForceLOD(3);
    EXPECT_EQ(forcedMask(), 8);
    {
        LogCapture capture;
        group.ForceLOD(4);
        EXPECT_EQ(
            capture.Texts(),
            std::vector<std::string>{"SetLODs: Attempting to force a LOD outside the number available LODs"});
    }
    EXPECT_EQ(forcedMask(), 8);
    group.ForceLOD(-1);
    EXPECT_EQ(forcedMask(), 0);

    // A list set by a script may hold more levels than the mask has bits: those are refused too.
    dynamic_array<LOD> many;
    for (int level = 0; level < 40; ++level)
        many.push_back(MakeLOD(0.5f - 0.01f * static_cast<float>(level)));
    group.SetLODArray(many);
    group.ForceLOD(2);
    LogCapture capture;
    group.ForceLOD(33);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{
                                   "SetLODs: Attempting to force a LOD outside the number available LODs"});
    EXPECT_EQ(forcedMask(), 4);
}

TEST_F(LODGroupTest, ForcingAGroupWithoutItsOwnEntryChangesNoEntry)
{
    LODGroup& disabled = AddGroup("Disabled", Vector3f::zero, {MakeLOD(0.5f)});
    disabled.SetEnabled(false);
    GameObject& inactive = scene.CreateGameObject("Inactive", nullptr, false);
    LODGroup& unregistered = scene.AddComponent<LODGroup>(inactive, ClassID::LODGroup);
    dynamic_array<LOD> lods;
    lods.push_back(MakeLOD(0.5f));
    unregistered.SetLODArray(lods);
    ASSERT_EQ(unregistered.GetManagerIndex(), LODGroup::kNotRegistered);

    disabled.ForceLOD(0);
    unregistered.ForceLOD(0);

    EXPECT_EQ(GetLODGroupManager()->GetEntry(LODGroup::kDisabledEntry).forcedLODMask, 0);
}
} // namespace
