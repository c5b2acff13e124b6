/*
 * Tests how a terrain in a scene keeps renderer records per camera and passes asset changes on to
 * them. GetRenderers finds or makes a record, GarbageCollectRenderers drops stale ones, and a
 * move, a lost asset or certain change flags flush them all. Other flags gather until
 * ApplyDirtyFlags. The fixture owns the scene, the assets and the instances, and the last test
 * swaps in a null graphics device to follow patch buffers through an unload and reload.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Scene/IntermediateRenderer.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"

namespace
{
class TerrainInstanceTest : public testing::Test
{
protected:
    // Instances go before the assets they refer to. The scene is the first member and so is
    // destroyed last, after this body has run, which keeps the game objects alive for the
    // instances.
    ~TerrainInstanceTest() override
    {
        m_List.Truncate(0);
        m_Instances.clear();
        for (TerrainData* data : m_Datas)
            DestroyTerrainData(*data);
    }
    // The fixture destroys the asset at the end, so a test that destroys one itself must also take
    // it out of m_Datas.
    TerrainData& MakeData(int32_t resolution)
    {
        TerrainData& data = CreateTerrainData();
        m_Datas.push_back(&data);
        FillWavyTerrain(data, resolution);
        return data;
    }
    TerrainInstance& MakeTerrain(TerrainData& data, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        GameObject& gameObject = m_Scene.CreateGameObject("Terrain");
        gameObject.GetTransform()->SetPosition(position);
        m_Instances.emplace_back(new TerrainInstance(&gameObject));
        // The asset is referred to by instance ID, which lets a destroyed asset resolve to nothing
        // instead of leaving a stale pointer.
        m_Instances.back()->SetTerrainData(PPtr<TerrainData>(data.GetInstanceID()));
        return *m_Instances.back();
    }
    int32_t CameraID() { return m_Camera.GetInstanceID(); }

    SceneBuilder m_Scene;
    // Initialised from m_Scene, so it must stay declared after it.
    GameObject& m_Camera = m_Scene.CreateGameObject("Camera");
    std::vector<TerrainData*> m_Datas;
    // Holding pointers keeps the references returned by MakeTerrain valid when the vector grows.
    std::vector<std::unique_ptr<TerrainInstance>> m_Instances;
    IntermediateRenderers m_List;
};

TEST_F(TerrainInstanceTest, RecordsComeForCamerasThatSeeTheLayerAndGoWhenUnused)
{
    TerrainInstance& terrain = MakeTerrain(MakeData(33));
    // The mask ~1u has every bit but the lowest, the one this terrain's layer answers to, so no
    // record may be made.
    EXPECT_EQ(terrain.GetRenderers(CameraID(), ~1u, 0), nullptr);
    EXPECT_TRUE(terrain.GetRecords().empty());
    CameraRenderers* record = terrain.GetRenderers(CameraID(), 1u, 10);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(terrain.GetRenderers(CameraID(), 1u, 10), record);
    EXPECT_EQ(terrain.GetTerrainRendererForCamera(CameraID(), 1u), record->terrainRenderer.get());
    EXPECT_EQ(terrain.GetTerrainRendererForCamera(CameraID(), 2u), nullptr);
    // The record was last asked for at 10. At 110 it is 100 old and stays; at 111 it is 101 old
    // and goes.
    terrain.GarbageCollectRenderers(110);
    EXPECT_EQ(terrain.GetRecords().size(), 1u);
    terrain.GarbageCollectRenderers(111);
    EXPECT_TRUE(terrain.GetRecords().empty());

    // A camera that no longer resolves counts as none.
    GameObject& gone = m_Scene.CreateGameObject("Gone");
    const int32_t goneID = gone.GetInstanceID();
    ASSERT_NE(terrain.GetRenderers(goneID, 1u, 0), nullptr);
    DestroyGameObjectHierarchy(gone);
    // Collecting at 0, the same value the record was made with, rules out age as the reason for
    // its removal.
    terrain.GarbageCollectRenderers(0);
    EXPECT_TRUE(terrain.GetRecords().empty());
}

TEST_F(TerrainInstanceTest, AMoveOrALostAssetFlushesTheRecords)
{
    TerrainData& data = MakeData(33);
    TerrainInstance& terrain = MakeTerrain(data, Vector3f(5.0f, 0.0f, 0.0f));
    // The first call reports a change although nothing has moved since creation. It comes before
    // GetRenderers, so it cannot flush the record checked below.
    EXPECT_TRUE(terrain.UpdatePosition());
    terrain.GetRenderers(CameraID(), 1u, 0);
    EXPECT_FALSE(terrain.UpdatePosition());
    EXPECT_EQ(terrain.GetRecords().size(), 1u);
    EXPECT_EQ(terrain.GetRecords()[0].terrainRenderer->GetPosition().x, 5.0f);
    terrain.GetGameObject()->GetTransform()->SetPosition(Vector3f(6.0f, 0.0f, 0.0f));
    // The renderer holds its own copy of the position, as the check for 5 shows, so a move has to
    // drop the record.
    EXPECT_TRUE(terrain.UpdatePosition());
    EXPECT_TRUE(terrain.GetRecords().empty());
    terrain.GetRenderers(CameraID(), 1u, 0);
    DestroyTerrainData(data);
    // The asset is already gone; leaving it listed would make the fixture destroy it twice.
    m_Datas.clear();
    // The request that finds the asset missing also flushes the old record, whose renderer was
    // made for that asset.
    EXPECT_EQ(terrain.GetRenderers(CameraID(), 1u, 0), nullptr);
    EXPECT_TRUE(terrain.GetRecords().empty());
}

TEST_F(TerrainInstanceTest, ChangeFlagsWaitForTheCullOrActAtOnce)
{
    TerrainInstance& terrain = MakeTerrain(MakeData(33));
    TerrainRenderer& renderer = *terrain.GetRenderers(CameraID(), 1u, 0)->terrainRenderer;
    const float error = renderer.GetRoot()->error;
    // 123 is a marker: it survives OnTerrainChanged(4), which shows the work is put off, and
    // ApplyDirtyFlags then replaces it with the original error.
    renderer.GetRoot()->error = 123.0f;
    terrain.OnTerrainChanged(4);
    EXPECT_EQ(renderer.GetRoot()->error, 123.0f);
    EXPECT_EQ(terrain.GetDirtyFlags(), 4);
    terrain.ApplyDirtyFlags();
    EXPECT_EQ(renderer.GetRoot()->error, error);
    EXPECT_EQ(terrain.GetDirtyFlags(), 0);

    // Both states are set to selected, so that finding the previous one covered afterwards can
    // only come from applying flag 1.
    renderer.GetRoot()->state = renderer.GetRoot()->previousState = kNodeSelected;
    terrain.OnTerrainChanged(1);
    terrain.ApplyDirtyFlags();
    EXPECT_EQ(renderer.GetRoot()->previousState, kNodeCovered);

    terrain.OnTerrainChanged(16);
    EXPECT_EQ(terrain.GetDirtyFlags(), 0);
    for (int32_t flags : {8, 256 | 4})
    {
        // A pending 2 is set first to show that an immediate flush also clears what was waiting.
        // In the second round the 4 that arrives with 256 must not stay pending either.
        terrain.OnTerrainChanged(2);
        // There has to be a record beforehand, or the empty list below would prove nothing.
        terrain.GetRenderers(CameraID(), 1u, 0);
        terrain.OnTerrainChanged(flags);
        EXPECT_TRUE(terrain.GetRecords().empty()) << flags;
    }
    EXPECT_EQ(terrain.GetDirtyFlags(), 0);
}

TEST_F(TerrainInstanceTest, SettingsKeepTheirRanges)
{
    TerrainInstance& terrain = MakeTerrain(MakeData(33));
    EXPECT_EQ(terrain.GetDetailObjectDensity(), 1.0f);
    terrain.SetDetailObjectDensity(1.5f);
    EXPECT_EQ(terrain.GetDetailObjectDensity(), 1.0f);
    terrain.SetDetailObjectDensity(-2.0f);
    EXPECT_EQ(terrain.GetDetailObjectDensity(), 0.0f);
    // NaN compares false with both bounds, so a clamp built on plain comparisons can let it
    // through.
    terrain.SetDetailObjectDensity(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(terrain.GetDetailObjectDensity(), 0.0f);
    terrain.SetLightmapSize(512);
    EXPECT_EQ(terrain.GetLightmapSize(), 1024);
    TerrainRenderer& renderer = *terrain.GetRenderers(CameraID(), 1u, 0)->terrainRenderer;
    // The index is set after the renderer exists, so it must reach live records and not just new
    // ones.
    terrain.SetLightmapIndex(7);
    EXPECT_EQ(renderer.GetLightmapIndex(), 7);
}

TEST_F(TerrainInstanceTest, SampleHeightAnswersTheLocalHeight)
{
    TerrainData& data = MakeData(33);
    TerrainInstance& terrain = MakeTerrain(data, Vector3f(10.0f, 100.0f, 20.0f));
    // World (18, 36) less the position (10, 20) is (8, 16), or 0.25 and 0.5 of the 32-unit size.
    // The terrain's own height of 100 is not added.
    EXPECT_FLOAT_EQ(terrain.SampleHeight(Vector3f(18.0f, 0.0f, 36.0f)),
                    data.GetHeightmap().GetInterpolatedHeight(8.0f / 32.0f, 16.0f / 32.0f));
}

TEST_F(TerrainInstanceTest, AGoneNeighbourLeavesNoLinkBehind)
{
    TerrainData& data = MakeData(33);
    TerrainInstance& a = MakeTerrain(data);
    TerrainInstance& b = MakeTerrain(data);
    a.SetNeighbors(nullptr, nullptr, &b, nullptr);
    b.SetNeighbors(&a, &a, nullptr, nullptr);
    // The first instance is a, made before b. Its destruction must clear both links b has to it,
    // left and top; the reference a is not usable from here on.
    m_Instances.erase(m_Instances.begin());
    EXPECT_EQ(b.GetLeftNeighbor(), nullptr);
    EXPECT_EQ(b.GetTopNeighbor(), nullptr);
}

// The graphics scene's reload entries: the unload deletes every patch buffer, the next frame
// makes them again.
TEST_F(TerrainInstanceTest, TheDeviceReloadEntriesDropAndRebuildThePatchBuffers)
{
    NullGfxDevice device;
    GfxDevice* previous = GetGfxDevice();
    // The device is a local, so the inner block ends the terrain and its buffers before the
    // previous device is put back.
    SetGfxDevice(&device);
    {
        auto& manager = static_cast<TerrainManager&>(*GetITerrainManager());
        TerrainInstance& terrain = MakeTerrain(MakeData(33));
        manager.AddTerrain(&terrain);
        TerrainRenderer& renderer = *terrain.GetRenderers(CameraID(), 1u, 0)->terrainRenderer;
        TerrainLODView view;
        view.position = Vector3f(16.0f, 5.0f, 16.0f);
        view.viewportHeight = 1136.0f;
        // Selecting detail and updating patches fill the draw queue, so both must run before the
        // loop prepares each queued node.
        renderer.SelectLOD(view, 0, 5.0f, 0.0f);
        renderer.UpdatePatches();
        for (const TerrainPatchDraw& draw : renderer.GetQueuedDraws())
            renderer.PreparePatch(*draw.node);
        const size_t drawn = renderer.GetQueuedDraws().size();
        ASSERT_EQ(size_t(renderer.GetCreatedVBOCount()), drawn);
        manager.UnloadTerrainsFromGfxDevice();
        manager.ReloadTerrainsToGfxDevice();
        for (const TerrainPatchDraw& draw : renderer.GetQueuedDraws())
        {
            // The nodes themselves outlive the unload. With no buffer and both dirty flags set,
            // the next PreparePatch has to build everything again.
            EXPECT_EQ(draw.node->vbo, nullptr);
            EXPECT_TRUE(draw.node->verticesDirty && draw.node->indicesDirty);
        }
        renderer.UpdatePatches();
        for (const TerrainPatchDraw& draw : renderer.GetQueuedDraws())
            EXPECT_TRUE(renderer.PreparePatch(*draw.node));
        // The counter adds up creations and does not fall on deletion, so rebuilding each patch
        // once doubles it.
        EXPECT_EQ(size_t(renderer.GetCreatedVBOCount()), 2 * drawn);
        // The manager was given a plain pointer, so the terrain leaves its list before the
        // instance is destroyed.
        manager.RemoveTerrain(&terrain);
        m_Instances.clear();
    }
    SetGfxDevice(previous);
}
} // namespace
