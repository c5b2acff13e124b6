#pragma once

// The collider of a terrain: a height-field shape over the physics height field of its
// terrain data's heightmap, placed at the transform's position (its rotation and scale are
// ignored), and in a running player one static capsule actor per placed tree whose prefab
// carries a capsule collider. The terrain module is above this one: the collider reaches the
// terrain data only through ITerrainManager, which also lists it with the heightmap, so that
// every change of the grid recreates it. The terrain data's destruction ("OnTerrainChanged"
// 256) releases everything. Tree capsules keep the positions of their creation. Main thread.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/TerrainDataReference.h"

class TerrainCollider final : public Collider
{
public:
    static constexpr int32_t kClassID = ClassID::TerrainCollider;
    // The message flags of a terrain data about to be destroyed.
    static constexpr int32_t kTerrainDataDestroyed = 256;
    static constexpr const char* kTreeActorError =
        "Could not create tree colliders. Maybe there are more Trees then PhysX can handle?";

    explicit TerrainCollider(MemoryLabel label);
    ~TerrainCollider() override;

    // Stored: the collider part without m_Material, m_TerrainData, m_CreateTreeColliders.
    DECLARE_OBJECT_SERIALIZE(TerrainCollider)
    int32_t GetClassID() const override { return kClassID; }
    bool SupportsMaterial() const override { return false; }

    // The "OnTerrainChanged" handler.
    static void InitializeClass();

    // A different reference is stored and the collider built again (when enabled on an
    // active game object); the same one does nothing.
    void SetTerrainData(PPtr<TerrainData> terrainData);
    PPtr<TerrainData> GetTerrainDataReference() const { return m_TerrainData; }
    // The terrain data, loaded when needed; null when it does not resolve.
    Object* GetTerrainData() const;
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    void SetCreateTreeColliders(bool create) { m_CreateTreeColliders = create; }

    // Releases the height-field shape and every tree actor and leaves the heightmap's list.
    void Cleanup() override;
    void TransformChanged(int32_t mask) override;
    // Flags 256 (the terrain data goes) clean up; any other value is ignored.
    void OnTerrainChanged(int32_t flags);

    // The texture coordinate of a hit point on this collider: its offset from the transform's
    // position over the terrain's size, in x and z (0 on an axis of size 0).
    Vector2f GetHitTextureCoordinate(const Vector3f& point) const;
    const std::vector<PhysKit::Shape*>& GetTreeShapes() const { return m_TreeShapes; }
    bool IsListedWithHeightmap() const { return m_HeightmapNode.IsInList(); }

protected:
    void Create() override;
    // The height field follows the position alone: a scale changes nothing.
    void ScaleChanged() override {}
    // The identity rotation at the transform's world position.
    void SyncStaticPose() override;

private:
    void CreateTreeColliders();
    void ReleaseTreeActors();

    PPtr<TerrainData> m_TerrainData;
    bool m_CreateTreeColliders = true;
    ListNode<TerrainCollider> m_HeightmapNode{this};
    std::vector<PhysKit::Shape*> m_TreeShapes;
    // 1 / the terrain's size per axis, refreshed at each creation (0 for a size of 0).
    Vector3f m_InverseTerrainSize = Vector3f(1.0f, 1.0f, 1.0f);
};
