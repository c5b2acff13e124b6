/*
 * Runs the terrain part of a camera's cull and answers height, collider and tree queries on
 * terrain assets. CullAllTerrains packs the current camera into a view, and CullTerrains takes the
 * terrains on visible layers through successive passes that prepare, link, constrain and draw
 * them. Drawing trees also fills m_TreeNodes and m_TreeBounds, which CollectCameraTreeData hands
 * out until the next cull. AddTerrain and RemoveTerrain maintain the list that the cull, the
 * device calls and the lightmap setter walk; the manager does not own those instances.
 */
#include "Runtime/Terrain/TerrainManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"

PhysKit::HeightField* TerrainManager::GetPhysicsHeightField(Heightmap& heightmap)
{
    return heightmap.GetPhysicsHeightField();
}

int32_t TerrainManager::GetPhysicMaterialIndex(const Heightmap& heightmap)
{
    return heightmap.GetMaterialIndex();
}

Vector3f TerrainManager::GetTerrainSize(const Heightmap& heightmap)
{
    return heightmap.GetSize();
}

Heightmap* TerrainManager::GetHeightmap(Object* object)
{
    // A null object or one of another type gives null instead of a heightmap.
    auto* terrainData = dynamic_cast<TerrainData*>(object);
    return terrainData != nullptr ? &terrainData->GetHeightmap() : nullptr;
}

void TerrainManager::AddTerrainCollider(Heightmap& heightmap, ListNode<TerrainCollider>& node)
{
    heightmap.AddCollider(node);
}

// Appends to the caller's list without clearing it, and adds nothing when the object is not
// terrain data.
void TerrainManager::GetTreePlacements(Object* object, std::vector<TerrainTreePlacement>& trees)
{
    auto* terrainData = dynamic_cast<TerrainData*>(object);
    if (terrainData == nullptr)
        return;
    TreeDatabase& database = terrainData->GetTreeDatabase();
    const dynamic_array<TreePrototype>& prototypes = database.GetTreePrototypes();
    for (const TreeInstance& instance : database.GetInstances())
    {
        TerrainTreePlacement tree;
        if (instance.index >= 0 && size_t(instance.index) < prototypes.size())
            tree.prefabInstanceID = prototypes[size_t(instance.index)].prefab.GetInstanceID();
        // Copied as the database stores it; neither the terrain's position nor its size is applied
        // here.
        tree.position = instance.position;
        tree.widthScale = instance.widthScale;
        tree.heightScale = instance.heightScale;
        trees.push_back(tree);
    }
}

// Gives the world height, with the terrain's y added, and writes the output only when it returns
// true. TerrainInstance::SampleHeight differs in both: it leaves the y out and returns 0 without
// data.
bool TerrainManager::SampleHeight(Object* object, const Vector3f& terrainPosition,
                                  const Vector3f& worldPosition, float& height)
{
    auto* terrainData = dynamic_cast<TerrainData*>(object);
    if (terrainData == nullptr)
        return false;
    const Heightmap& heightmap = terrainData->GetHeightmap();
    if (heightmap.IsEmpty())
        return false;
    const Vector3f size = heightmap.GetSize();
    // Guards the divisions below. Written as a negated comparison so that a NaN size is refused
    // too.
    if (!(size.x > 0.0f) || !(size.z > 0.0f))
        return false;
    // For a terrain at x 100 that is 200 wide, world x 150 gives 0.25. Both edges, 0 and 1, still
    // count as on the terrain.
    const float u = (worldPosition.x - terrainPosition.x) / size.x;
    const float v = (worldPosition.z - terrainPosition.z) / size.z;
    // NaN fails both comparisons and is refused with the positions off the terrain.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    height = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

void TerrainManager::CullAllTerrains(uint32_t cullingMask)
{
    RenderManager* manager = GetRenderManager();
    Camera* camera = manager != nullptr ? ResolveCamera(manager->GetCurrentCamera()) : nullptr;
    if (camera == nullptr)
        return;
    TerrainCullView view;
    view.cameraInstanceID = camera->GetInstanceID();
    view.cullingMask = cullingMask;
    view.lod = MakeTerrainLODView(*camera);
    view.frame = GetTimeManager().GetFrameCount();
    view.list = &camera->GetIntermediateRenderers();
    view.camera = camera;
    CullTerrains(view);
}

void TerrainManager::CullTerrains(const TerrainCullView& view)
{
    // Emptied once per cull, because each terrain's DrawTrees appends to the same two arrays.
    m_TreeNodes.clear();
    m_TreeBounds.clear();
    std::vector<TerrainInstance*> seen;
    // Terrains on hidden layers are skipped entirely, so their pending reloads and stale records
    // wait for a camera that sees them.
    for (TerrainInstance* terrain : m_ActiveTerrains)
        if (view.cullingMask & (1u << terrain->GetLayer()))
            seen.push_back(terrain);
    // Runs parallel to the list of seen terrains; a null entry marks one without a record, and the
    // later passes skip it.
    std::vector<CameraRenderers*> records(seen.size(), nullptr);
    for (size_t i = 0; i < seen.size(); ++i)
    {
        TerrainInstance& terrain = *seen[i];
        // The order matters: a move flushes records before a new one is built, and the dirty flags
        // are applied before GetRenderers so that a fresh record is not reloaded straight away.
        terrain.UpdatePosition();
        terrain.GarbageCollectRenderers(view.frame);
        terrain.ApplyDirtyFlags();
        records[i] = terrain.GetRenderers(view.cameraInstanceID, view.cullingMask, view.frame);
        if (records[i] == nullptr)
            continue;
        if (auto* data =
                dynamic_cast<TerrainData*>(InstanceIDToObject(terrain.GetTerrainData().GetInstanceID())))
            data->GetSplatDatabase().RecalculateBasemapIfDirty();
        if (terrain.GetEditorRenderFlags() & kTerrainRenderHeightmap)
        {
            // When the heightmap is the sole thing drawn (flags exactly 1), the basemap distance
            // becomes the largest float. With the default flags of 7 the terrain's own setting is
            // used.
            const float basemapDistance = terrain.GetEditorRenderFlags() == kTerrainRenderHeightmap
                                              ? std::numeric_limits<float>::max()
                                              : terrain.GetBasemapDistance();
            records[i]->terrainRenderer->SelectLOD(view.lod, terrain.GetHeightmapMaximumLOD(),
                                                   terrain.GetHeightmapPixelError(), basemapDistance);
        }
    }
    // Null for a missing neighbour, and also for one with no record for this camera or on a layer
    // it does not see.
    const auto rendererOf = [&view](TerrainInstance* neighbour) -> TerrainRenderer*
    {
        return neighbour != nullptr
                   ? neighbour->GetTerrainRendererForCamera(view.cameraInstanceID, view.cullingMask)
                   : nullptr;
    };
    // Needs a pass of its own: a neighbour later in the list gets its record only in the pass
    // above, so linking there would miss it.
    for (size_t i = 0; i < seen.size(); ++i)
        if (records[i] != nullptr && (seen[i]->GetEditorRenderFlags() & kTerrainRenderHeightmap))
            records[i]->terrainRenderer->SetNeighbors(
                rendererOf(seen[i]->GetLeftNeighbor()), rendererOf(seen[i]->GetTopNeighbor()),
                rendererOf(seen[i]->GetRightNeighbor()), rendererOf(seen[i]->GetBottomNeighbor()));
    // Waits until every terrain has selected its levels and been linked, as the constraint reaches
    // across seams.
    for (size_t i = 0; i < seen.size(); ++i)
        if (records[i] != nullptr && (seen[i]->GetEditorRenderFlags() & kTerrainRenderHeightmap))
            records[i]->terrainRenderer->EnforceLevelDifference();
    for (size_t i = 0; i < seen.size(); ++i)
    {
        if (records[i] == nullptr)
            continue;
        TerrainInstance& terrain = *seen[i];
        if ((terrain.GetEditorRenderFlags() & kTerrainRenderHeightmap) && view.list != nullptr)
        {
            // Null when no template is set or it does not resolve to a Material; the renderer is
            // then called without one.
            auto* material =
                dynamic_cast<Material*>(InstanceIDToObject(terrain.GetMaterialTemplate().GetInstanceID()));
            records[i]->terrainRenderer->Render(*view.list, int32_t(terrain.GetLayer()),
                                                terrain.GetCastShadows(), material);
        }
        // A detail distance of 0.001 or less switches details off, as do the render flag and the
        // trees-and-foliage setting.
        if ((terrain.GetEditorRenderFlags() & kTerrainRenderDetails) && terrain.GetDrawTreesAndFoliage() &&
            terrain.GetDetailObjectDistance() > 0.001f && records[i]->detailRenderer)
        {
            DetailRenderer& details = *records[i]->detailRenderer;
            const float distance = terrain.GetDetailObjectDistance(),
                        density = terrain.GetDetailObjectDensity();
            const int32_t layer = int32_t(terrain.GetLayer());
            // An explicit detail view takes precedence over the camera; with neither, no details
            // are drawn.
            if (view.details != nullptr)
                details.Render(*view.details, distance, layer, density, terrain.GetCollectDetailPatches());
            else if (view.camera != nullptr)
                details.Render(*view.camera, distance, layer, density, terrain.GetCollectDetailPatches());
        }
        // Trees follow the same pattern of flag, setting and minimum distance, and are drawn after
        // the terrain's details.
        if ((terrain.GetEditorRenderFlags() & kTerrainRenderTrees) && terrain.GetDrawTreesAndFoliage() &&
            terrain.GetTreeDistance() > 0.001f && records[i]->treeRenderer)
            DrawTrees(terrain, *records[i]->treeRenderer, view);
    }
}

// Renders one terrain's trees and then gathers their nodes and bounds for the camera's culling.
void TerrainManager::DrawTrees(TerrainInstance& terrain, TreeRenderer& trees, const TerrainCullView& view)
{
    const int32_t layer = int32_t(terrain.GetLayer());
    if (view.trees != nullptr)
    {
        // Copied because the shared view is const and the layer differs from terrain to terrain.
        TreeFrameView frame = *view.trees;
        frame.layer = layer;
        trees.Render(frame, terrain.GetTreeBillboardDistance(), terrain.GetTreeDistance(),
                     terrain.GetTreeCrossFadeLength());
    }
    else if (view.camera != nullptr)
        trees.Render(*view.camera, terrain.GetTreeBillboardDistance(), terrain.GetTreeDistance(),
                     terrain.GetTreeCrossFadeLength(), layer);
    else
        return;
    // Has to follow Render, and is not reached when there was nothing to render for, so trees left
    // from an earlier view are not gathered.
    trees.CollectTreeRenderers(m_TreeNodes, m_TreeBounds);
}

void TerrainManager::UnloadTerrainsFromGfxDevice()
{
    // Only the vertex buffers go; the records and their renderers stay in place.
    for (TerrainInstance* terrain : m_ActiveTerrains)
        for (const CameraRenderers& record : terrain->GetRecords())
            record.terrainRenderer->UnloadVBOs();
}

void TerrainManager::ReloadTerrainsToGfxDevice()
{
    for (TerrainInstance* terrain : m_ActiveTerrains)
        for (const CameraRenderers& record : terrain->GetRecords())
            record.terrainRenderer->ReloadVBOs();
}

void TerrainManager::SetLightmapIndexOnAllTerrains(int32_t lightmapIndex)
{
    // Reaches just the terrains enabled now; one added later keeps its own index.
    for (TerrainInstance* terrain : m_ActiveTerrains)
        terrain->SetLightmapIndex(lightmapIndex);
}

void TerrainManager::AddTerrain(TerrainInstance* terrain)
{
    // Enabling a terrain twice does not list it twice, which would cull and draw it twice, but it
    // does make it the active one again.
    if (std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), terrain) == m_ActiveTerrains.end())
        m_ActiveTerrains.push_back(terrain);
    m_ActiveTerrain = terrain;
}

void TerrainManager::RemoveTerrain(TerrainInstance* terrain)
{
    const auto found = std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), terrain);
    if (found != m_ActiveTerrains.end())
        m_ActiveTerrains.erase(found);
    // No other terrain is promoted: the active one stays null until the next AddTerrain, even if
    // others are still listed.
    if (m_ActiveTerrain == terrain)
        m_ActiveTerrain = nullptr;
}

// Lends pointers into the manager's own arrays, valid until the next cull clears them. Empty
// arrays give null pointers and a count of 0. The count comes from the nodes alone, so both arrays
// must grow together.
void TerrainManager::CollectCameraTreeData(const SceneNode*& nodes, const AABB*& bounds, int32_t& count)
{
    nodes = m_TreeNodes.empty() ? nullptr : m_TreeNodes.data();
    bounds = m_TreeBounds.empty() ? nullptr : m_TreeBounds.data();
    count = int32_t(m_TreeNodes.size());
}

void CreateTerrainManager()
{
    // The interface slot holds the sole pointer to the manager, so DestroyTerrainManager has to be
    // the one to release it.
    SetITerrainManager(new TerrainManager());
}

void DestroyTerrainManager()
{
    delete GetITerrainManager();
    // Clears the slot so that later callers find null rather than the deleted manager.
    SetITerrainManager(nullptr);
}
