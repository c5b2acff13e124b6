#pragma once

// The native side of one terrain component: its drawing settings, its TerrainData, up to four
// neighbouring instances and one record of renderers per camera that has culled it. The
// neighbour links are kept both ways, so an instance going away clears the links that point
// at it. Records hold the camera's instance ID: a camera that no longer resolves counts as
// none and its record is collected. A flush or a heightmap reload asked for while a camera
// renders (from a script it calls) waits for the next cull, so the patches that camera queued
// keep their renderers. Main thread, inside the camera's cull and script calls.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"

class GameObject;
class Material;
class TerrainData;
class TerrainRenderer;
struct TerrainLODView;
struct TreeInstance;
class IntermediateRenderers;

// Bits of editorRenderFlags.
enum TerrainRenderFlags : int32_t
{
    kTerrainRenderHeightmap = 1,
    kTerrainRenderTrees = 2,
    kTerrainRenderDetails = 4,
};

struct CameraRenderers
{
    int32_t cameraInstanceID = 0;
    std::unique_ptr<TerrainRenderer> terrainRenderer;
    std::unique_ptr<TreeRenderer> treeRenderer;
    std::unique_ptr<DetailRenderer> detailRenderer;
    int32_t lastUsedFrame = 0;
};

class TerrainInstance
{
public:
    static constexpr int32_t kUnusedFramesKept = 100;

    explicit TerrainInstance(GameObject* gameObject) : m_GameObject(gameObject) {}
    ~TerrainInstance();
    TerrainInstance(const TerrainInstance&) = delete;
    TerrainInstance& operator=(const TerrainInstance&) = delete;

    void OnEnable();
    void OnDisable();
    void Flush();
    Vector3f GetPosition() const;
    GameObject* GetGameObject() const { return m_GameObject; }
    uint32_t GetLayer() const;

    void SetNeighbors(TerrainInstance* left, TerrainInstance* top, TerrainInstance* right,
                      TerrainInstance* bottom);
    TerrainInstance* GetLeftNeighbor() const { return m_LeftNeighbor; }
    TerrainInstance* GetTopNeighbor() const { return m_TopNeighbor; }
    TerrainInstance* GetRightNeighbor() const { return m_RightNeighbor; }
    TerrainInstance* GetBottomNeighbor() const { return m_BottomNeighbor; }

    void OnTerrainChanged(int32_t flags);
    void ApplyDelayedHeightmapModification();
    // The local height (the terrain's own y not added); 0 without data.
    float SampleHeight(const Vector3f& worldPosition) const;
    // Into the data's tree database (no tree renderer draws them yet); false without data or
    // when the database refuses the tree.
    bool AddTreeInstance(const TreeInstance& tree);
    // The number of trees removed; 0 without data.
    int32_t RemoveTrees(const Vector2f& position, float radius, int32_t prototypeIndex);

    // The steps of a cull, in the order the terrain manager runs them.
    // A moved transform flushes every record; answers whether it moved.
    bool UpdatePosition();
    void GarbageCollectRenderers(int32_t frame);
    void ApplyDirtyFlags();
    // Finds or makes the camera's record; none when the camera does not see the layer or the
    // data does not resolve.
    CameraRenderers* GetRenderers(int32_t cameraInstanceID, uint32_t cullingMask, int32_t frame);
    TerrainRenderer* GetTerrainRendererForCamera(int32_t cameraInstanceID, uint32_t cullingMask);
    const std::vector<CameraRenderers>& GetRecords() const { return m_Renderers; }

    // Settings.
    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    void SetTerrainData(PPtr<TerrainData> data) { m_TerrainData = data; }
    float GetHeightmapPixelError() const { return m_HeightmapPixelError; }
    void SetHeightmapPixelError(float value) { m_HeightmapPixelError = value; }
    int32_t GetHeightmapMaximumLOD() const { return m_HeightmapMaximumLOD; }
    void SetHeightmapMaximumLOD(int32_t value) { m_HeightmapMaximumLOD = value; }
    float GetBasemapDistance() const { return m_BasemapDistance; }
    void SetBasemapDistance(float value) { m_BasemapDistance = value; }
    int32_t GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int32_t index);
    int32_t GetLightmapSize() const { return m_LightmapSize; }
    // The player keeps the stored size.
    void SetLightmapSize(int32_t) {}
    float GetTreeDistance() const { return m_TreeDistance; }
    void SetTreeDistance(float value) { m_TreeDistance = value; }
    float GetTreeBillboardDistance() const { return m_TreeBillboardDistance; }
    void SetTreeBillboardDistance(float value) { m_TreeBillboardDistance = value; }
    float GetTreeCrossFadeLength() const { return m_TreeCrossFadeLength; }
    void SetTreeCrossFadeLength(float value) { m_TreeCrossFadeLength = value; }
    int32_t GetTreeMaximumFullLODCount() const { return m_TreeMaximumFullLODCount; }
    void SetTreeMaximumFullLODCount(int32_t value) { m_TreeMaximumFullLODCount = value; }
    float GetDetailObjectDistance() const { return m_DetailObjectDistance; }
    void SetDetailObjectDistance(float value) { m_DetailObjectDistance = value; }
    float GetDetailObjectDensity() const { return m_DetailObjectDensity; }
    // Kept within [0, 1]; a change reloads the details.
    void SetDetailObjectDensity(float value);
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool value) { m_CastShadows = value; }
    bool GetDrawTreesAndFoliage() const { return m_DrawTreesAndFoliage; }
    void SetDrawTreesAndFoliage(bool value) { m_DrawTreesAndFoliage = value; }
    bool GetCollectDetailPatches() const { return m_CollectDetailPatches; }
    void SetCollectDetailPatches(bool value) { m_CollectDetailPatches = value; }
    PPtr<Material> GetMaterialTemplate() const { return m_MaterialTemplate; }
    void SetMaterialTemplate(PPtr<Material> material) { m_MaterialTemplate = material; }
    int32_t GetEditorRenderFlags() const { return m_EditorRenderFlags; }
    void SetEditorRenderFlags(int32_t flags) { m_EditorRenderFlags = flags; }
    int32_t GetDirtyFlags() const { return m_DirtyFlags; }

private:
    TerrainData* ResolveData() const;
    void UnlinkNeighbour(TerrainInstance*& link);
    void AddBackLink(TerrainInstance* from);
    void RemoveBackLink(TerrainInstance* from);

    PPtr<TerrainData> m_TerrainData;
    Vector3f m_Position = Vector3f(0.0f, 0.0f, 0.0f);
    GameObject* m_GameObject;
    float m_HeightmapPixelError = 5.0f;
    int32_t m_HeightmapMaximumLOD = 0;
    float m_BasemapDistance = 1000.0f;
    int32_t m_LightmapIndex = -1;
    int32_t m_LightmapSize = 1024;
    float m_TreeDistance = 5000.0f;
    float m_TreeBillboardDistance = 50.0f;
    float m_TreeCrossFadeLength = 5.0f;
    int32_t m_TreeMaximumFullLODCount = 50;
    float m_DetailObjectDistance = 80.0f;
    float m_DetailObjectDensity = 1.0f;
    bool m_CastShadows = true;
    bool m_DrawTreesAndFoliage = true;
    bool m_CollectDetailPatches = true;
    PPtr<Material> m_MaterialTemplate;
    TerrainInstance* m_LeftNeighbor = nullptr;
    TerrainInstance* m_RightNeighbor = nullptr;
    TerrainInstance* m_BottomNeighbor = nullptr;
    TerrainInstance* m_TopNeighbor = nullptr;
    // The instances that hold this one as a neighbour (once per link).
    std::vector<TerrainInstance*> m_LinkedFrom;
    int32_t m_EditorRenderFlags = 7;
    int32_t m_DirtyFlags = 0;
    std::vector<CameraRenderers> m_Renderers;
    // Flushed while a camera rendered; destroyed by the next cull.
    std::vector<CameraRenderers> m_RetiredRenderers;
};
