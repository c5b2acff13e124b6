/*
 * Keeps one terrain component's renderers in step with its asset, its transform and the cameras
 * that draw it. Edits and setting changes either reach the existing records at once or gather in
 * m_DirtyFlags, which the next cull applies. That cull runs UpdatePosition,
 * GarbageCollectRenderers, ApplyDirtyFlags and GetRenderers in turn, so a record is made with the
 * current position after older ones have been flushed, collected or reloaded. Flush drops the
 * records, or parks them in m_RetiredRenderers while a camera renders. Neighbour links are
 * separate state, with each link mirrored by an entry in the target's m_LinkedFrom.
 */
#include "Runtime/Terrain/TerrainInstance.h"

#include <algorithm>
#include <vector>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"

namespace
{
// A heightmap edit applied while a camera rendered: its errors and bounds reload at the next
// cull. Above every change flag of the asset.
constexpr int32_t kPendingHeightsReload = 1 << 30;

// While a camera renders, its queued patches still draw from the renderers: their destruction
// and reloads wait for the next cull.
bool IsCameraRendering()
{
    // With no render manager, nothing counts as rendering and flushes take effect at once.
    RenderManager* manager = GetRenderManager();
    return manager != nullptr && manager->IsInsideCameraRendering();
}
} // namespace

TerrainInstance::~TerrainInstance()
{
    Flush();
    // Drops this instance's own links first, so no neighbour keeps it in its m_LinkedFrom.
    SetNeighbors(nullptr, nullptr, nullptr, nullptr);
    // Whoever still links here loses the link rather than keep a dangling pointer.
    while (!m_LinkedFrom.empty())
    {
        // Each matching link goes through UnlinkNeighbour, which removes one entry from
        // m_LinkedFrom, and that is what ends the loop. The pointer is copied out first because
        // the vector shrinks while the links are walked.
        TerrainInstance* from = m_LinkedFrom.back();
        for (TerrainInstance** link :
             {&from->m_LeftNeighbor, &from->m_TopNeighbor, &from->m_RightNeighbor, &from->m_BottomNeighbor})
            if (*link == this)
                from->UnlinkNeighbour(*link);
    }
}

TerrainData* TerrainInstance::ResolveData() const
{
    // Looked up by instance ID on each call rather than cached, so an asset that has gone, or an
    // object of another type, gives null. Callers have to test the result.
    return dynamic_cast<TerrainData*>(InstanceIDToObject(m_TerrainData.GetInstanceID()));
}

void TerrainInstance::OnEnable()
{
    if (TerrainData* data = ResolveData())
        data->AddUser(m_GameObject);
}

void TerrainInstance::OnDisable()
{
    // The records are dropped below even when the data no longer resolves.
    if (TerrainData* data = ResolveData())
        data->RemoveUser(m_GameObject);
    Flush();
}

void TerrainInstance::Flush()
{
    // Moving a record moves its unique_ptrs, so the renderer objects stay at the same addresses
    // for the patches already queued. GarbageCollectRenderers destroys them later.
    if (IsCameraRendering())
        for (CameraRenderers& record : m_Renderers)
            m_RetiredRenderers.push_back(std::move(record));
    m_Renderers.clear();
    m_Renderers.shrink_to_fit();
}

Vector3f TerrainInstance::GetPosition() const
{
    // Reads the live transform, whereas m_Position holds the position the records were built with.
    // Without an object or a transform the terrain sits at the origin.
    Transform* transform = m_GameObject != nullptr ? m_GameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

uint32_t TerrainInstance::GetLayer() const
{
    // Callers use the result as a shift count in 1u << layer, so it has to stay below 32.
    return m_GameObject != nullptr ? m_GameObject->GetLayer() : 0;
}

void TerrainInstance::AddBackLink(TerrainInstance* from)
{
    m_LinkedFrom.push_back(from);
}

void TerrainInstance::RemoveBackLink(TerrainInstance* from)
{
    // Erases a single entry, because an instance linked here through two sides is listed twice and
    // the other link still needs its entry.
    const auto found = std::find(m_LinkedFrom.begin(), m_LinkedFrom.end(), from);
    if (found != m_LinkedFrom.end())
        m_LinkedFrom.erase(found);
}

// Takes the link by reference so that the member itself is cleared. The back link has to go while
// the old target is still known.
void TerrainInstance::UnlinkNeighbour(TerrainInstance*& link)
{
    if (link != nullptr)
        link->RemoveBackLink(this);
    link = nullptr;
}

// Replaces all four links of this instance; the targets' own neighbour links are not touched, so a
// two-way connection takes a call on each side. Passing the same target again is fine: its back
// link is removed and then added anew.
void TerrainInstance::SetNeighbors(TerrainInstance* left, TerrainInstance* top, TerrainInstance* right,
                                   TerrainInstance* bottom)
{
    TerrainInstance** links[4] = {&m_LeftNeighbor, &m_TopNeighbor, &m_RightNeighbor, &m_BottomNeighbor};
    TerrainInstance* targets[4] = {left, top, right, bottom};
    for (int32_t i = 0; i < 4; ++i)
    {
        UnlinkNeighbour(*links[i]);
        *links[i] = targets[i];
        if (targets[i] != nullptr)
            targets[i]->AddBackLink(this);
    }
}

void TerrainInstance::SetLightmapIndex(int32_t index)
{
    // Stored for records made later; the loop updates those that already exist.
    m_LightmapIndex = index;
    for (CameraRenderers& record : m_Renderers)
    {
        record.terrainRenderer->SetLightmapIndex(index);
        if (record.treeRenderer)
            record.treeRenderer->SetLightmapIndex(index);
        if (record.detailRenderer)
            record.detailRenderer->SetLightmapIndex(index);
    }
}

void TerrainInstance::SetDetailObjectDensity(float value)
{
    // NaN stores 0 like any value below the range.
    const float clamped = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
    // Compares the clamped value, so setting 1.5 while the density is 1 clamps to 1 and reloads
    // nothing.
    if (clamped == m_DetailObjectDensity)
        return;
    m_DetailObjectDensity = clamped;
    for (CameraRenderers& record : m_Renderers)
        if (record.detailRenderer)
            record.detailRenderer->ReloadAllDetails();
}

// Detail edits reload at once, a flush or destruction drops the records, and other changes wait in
// m_DirtyFlags for ApplyDirtyFlags.
void TerrainInstance::OnTerrainChanged(int32_t flags)
{
    if (flags & kTerrainChangedRemoveDirtyDetails)
        for (CameraRenderers& record : m_Renderers)
            if (record.detailRenderer)
                record.detailRenderer->ReloadDirtyDetails();
    if (flags & (kTerrainChangedFlushEverything | kTerrainChangedWillBeDestroyed))
    {
        // The asset is going: nothing waits for a cull that would find it gone.
        Flush();
        // Reloads still pending refer to the asset being destroyed. A plain flush leaves them set.
        if (flags & kTerrainChangedWillBeDestroyed)
            m_DirtyFlags = 0;
        return;
    }
    // A call carrying the dirty-details bit was served above and adds nothing here. Other calls
    // accumulate, so several edits between two culls cost one pass of reloads.
    if (!(flags & kTerrainChangedRemoveDirtyDetails))
        m_DirtyFlags |= flags;
}

void TerrainInstance::ApplyDelayedHeightmapModification()
{
    TerrainData* data = ResolveData();
    if (data == nullptr)
        return;
    // Filled with the patches that were recomputed; an empty list means the heights had no pending
    // edit and the renderers are already current.
    std::vector<int32_t> recomputed;
    data->GetHeightmap().RecomputeInvalidPatches(recomputed);
    if (recomputed.empty())
        return;
    // Trees are moved to the new heights even while a camera renders; just the renderer reloads
    // below are put off.
    data->GetTreeDatabase().RecalculateTreePositions();
    if (IsCameraRendering())
    {
        m_DirtyFlags |= kPendingHeightsReload;
        return;
    }
    for (CameraRenderers& record : m_Renderers)
    {
        record.terrainRenderer->ReloadPrecomputedError();
        record.terrainRenderer->ReloadBounds();
        if (record.detailRenderer)
            record.detailRenderer->ReloadAllDetails();
    }
}

float TerrainInstance::SampleHeight(const Vector3f& worldPosition) const
{
    TerrainData* data = ResolveData();
    if (data == nullptr || data->GetHeightmap().IsEmpty())
        return 0.0f;
    const Heightmap& map = data->GetHeightmap();
    const Vector3f position = GetPosition();
    // The span is one less than the sample count times the spacing: 513 samples at a scale of 2
    // cover 1024 units. Dividing by it turns the offset from the terrain's corner into a 0 to 1
    // coordinate, which is not range-checked here.
    const float sizeX = map.GetScale().x * float(map.GetWidth() - 1);
    const float sizeZ = map.GetScale().z * float(map.GetHeight() - 1);
    return map.GetInterpolatedHeight((worldPosition.x - position.x) / sizeX,
                                     (worldPosition.z - position.z) / sizeZ);
}

bool TerrainInstance::AddTreeInstance(const TreeInstance& tree)
{
    TerrainData* data = ResolveData();
    return data != nullptr && data->GetTreeDatabase().AddTree(tree);
}

int32_t TerrainInstance::RemoveTrees(const Vector2f& position, float radius, int32_t prototypeIndex)
{
    TerrainData* data = ResolveData();
    return data != nullptr ? data->GetTreeDatabase().RemoveTrees(position, radius, prototypeIndex) : 0;
}

// Has to run before GetRenderers, which hands m_Position to new renderers. Existing ones were
// built with the old position, so they are dropped rather than moved.
bool TerrainInstance::UpdatePosition()
{
    const Vector3f position = GetPosition();
    if (position.x == m_Position.x && position.y == m_Position.y && position.z == m_Position.z)
        return false;
    m_Position = position;
    Flush();
    return true;
}

void TerrainInstance::GarbageCollectRenderers(int32_t frame)
{
    // Renderers parked by a flush during rendering are released here, at the start of a later
    // cull, when the patches queued from them have been drawn.
    m_RetiredRenderers.clear();
    const auto stale = [frame](const CameraRenderers& record)
    {
        // A record last used at frame 20 survives through frame 120 and goes at 121. One whose
        // camera no longer resolves goes at once.
        return InstanceIDToObject(record.cameraInstanceID) == nullptr ||
               frame - record.lastUsedFrame > kUnusedFramesKept;
    };
    m_Renderers.erase(std::remove_if(m_Renderers.begin(), m_Renderers.end(), stale), m_Renderers.end());
}

// Reloads the records of all cameras, not just the one being culled, because the flags are cleared
// for the whole instance afterwards.
void TerrainInstance::ApplyDirtyFlags()
{
    for (CameraRenderers& record : m_Renderers)
    {
        if (m_DirtyFlags & kTerrainChangedDelayedHeightmap)
            record.terrainRenderer->ReloadPrecomputedError();
        if ((m_DirtyFlags & (kTerrainChangedHeightmap | kTerrainChangedTreeInstances)) && record.treeRenderer)
            record.treeRenderer->ReloadAll();
        if ((m_DirtyFlags & kTerrainChangedHeightmap) && record.detailRenderer)
            record.detailRenderer->ReloadAllDetails();
        if (m_DirtyFlags & kTerrainChangedHeightmap)
            record.terrainRenderer->ReloadAll();
        if (m_DirtyFlags & kPendingHeightsReload)
        {
            record.terrainRenderer->ReloadPrecomputedError();
            record.terrainRenderer->ReloadBounds();
        }
    }
    // Cleared even when there are no records, since the flags concern renderers that already
    // exist.
    m_DirtyFlags = 0;
}

CameraRenderers* TerrainInstance::GetRenderers(int32_t cameraInstanceID, uint32_t cullingMask, int32_t frame)
{
    // A terrain on layer 8 needs bit 0x100 in the camera's mask.
    if (!(cullingMask & (1u << GetLayer())))
        return nullptr;
    for (CameraRenderers& record : m_Renderers)
        if (record.cameraInstanceID == cameraInstanceID)
        {
            if (ResolveData() != nullptr)
            {
                record.lastUsedFrame = frame;
                return &record;
            }
            // The data is gone, so the records of every camera are useless, not just this one. The
            // loop must be left right away because Flush empties the vector it walks.
            Flush();
            break;
        }
    if (ResolveData() == nullptr)
        return nullptr;
    CameraRenderers record;
    record.cameraInstanceID = cameraInstanceID;
    record.terrainRenderer.reset(new TerrainRenderer(m_TerrainData, m_Position, m_LightmapIndex));
    record.treeRenderer.reset(
        new TreeRenderer(ResolveData()->GetTreeDatabase(), m_Position, m_LightmapIndex));
    record.detailRenderer.reset(new DetailRenderer(m_TerrainData, m_Position, m_LightmapIndex));
    record.lastUsedFrame = frame;
    // Asks for room for just one more record, as a terrain has few cameras.
    m_Renderers.reserve(m_Renderers.size() + 1);
    m_Renderers.push_back(std::move(record));
    // Points into m_Renderers, so it holds only until the next flush, collection or new record of
    // this terrain.
    return &m_Renderers.back();
}

// Looks up without creating a record or refreshing lastUsedFrame, so asking for a neighbour's
// renderer does not keep that neighbour's record alive.
TerrainRenderer* TerrainInstance::GetTerrainRendererForCamera(int32_t cameraInstanceID, uint32_t cullingMask)
{
    if (!(cullingMask & (1u << GetLayer())))
        return nullptr;
    for (CameraRenderers& record : m_Renderers)
        if (record.cameraInstanceID == cameraInstanceID)
            return record.terrainRenderer.get();
    return nullptr;
}
