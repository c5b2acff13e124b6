#pragma once

// An occlusion kit for tests, benchmarks and fuzz targets: baked data of its own small
// format, which TestOcclusionData writes. The data lists the objects (user ID and world box),
// the gates (user ID) and the cells a camera can be in. Per cell it holds the objects seen from
// it, the cells seen from it and gate dependencies: an object listed with a gate is seen only
// while that gate is open. From an eye in a cell the kit reports the seen objects whose box
// lies in the frustum; a box is seen when it is in the frustum and lies in no cell or in a
// cell seen from the eye's; shadow casters are the seen objects and the seen boxes whose
// sweep away from the light (1,000 units) touches the frustum. An eye outside every cell is
// the error result. The reader checks every count against the block and refuses a bad block.
//
// Layout, little-endian 32-bit words: "VXOC", version 1, object count, gate count, cell
// count; per object its user ID and box (minimum x, y, z, maximum x, y, z as floats); per
// gate its user ID; per cell its box, the seen-object bit set and the seen-cell bit set (a
// word per 32), a dependency count and per dependency (object, gate).

#include <cstdint>
#include <vector>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Scene/OcclusionKit.h"

struct TestOcclusionData
{
    struct ObjectEntry
    {
        uint32_t userID = 0;
        MinMaxAABB bounds;
    };
    struct Dependency
    {
        uint32_t object = 0;
        uint32_t gate = 0;
    };
    struct Cell
    {
        MinMaxAABB bounds;
        std::vector<uint32_t> visibleObjects;
        std::vector<uint32_t> visibleCells;
        std::vector<Dependency> dependencies;
    };

    std::vector<ObjectEntry> objects;
    std::vector<uint32_t> gateUserIDs;
    std::vector<Cell> cells;

    std::vector<uint8_t> ToBytes() const;
};

class TestOcclusionKit final : public IOcclusionKit
{
public:
    OcclusionData* LoadData(const uint8_t* bytes, size_t size) override;
    int32_t GetStatus(const OcclusionData& data) const override;
    size_t GetByteSize(const OcclusionData& data) const override;
    void GetBytes(const OcclusionData& data, uint8_t* destination) const override;
    void ReleaseData(OcclusionData* data) override;
    int32_t GetObjectCount(const OcclusionData& data) const override;
    uint32_t GetObjectUserID(const OcclusionData& data, int32_t object) const override;
    int32_t GetGateCount(const OcclusionData& data) const override;
    uint32_t GetGateUserID(const OcclusionData& data, int32_t gate) const override;
    size_t GetGateStateSize(const OcclusionData& data) const override;
    OcclusionQuery* CreateQuery(const OcclusionData& data, void* block, size_t size) override;
    void DestroyQuery(OcclusionQuery* query) override;
    void SetGateStates(OcclusionQuery& query, const uint32_t* states) override;
    int32_t QueryPortalVisibility(const OcclusionQuery& query, uint32_t flags,
                                  const OcclusionQueryFrustum& frustum, float distance,
                                  int32_t* visibleObjects, int32_t& visibleCount) const override;
    bool IsBoxVisible(const OcclusionQuery& query, const OcclusionQueryFrustum& frustum,
                      const MinMaxAABB& box) const override;
    int32_t QueryShadowCasters(const OcclusionQuery& query, const OcclusionQueryFrustum& frustum,
                               const Vector3f& lightDirection, std::span<const MinMaxAABB> boxes,
                               int32_t* staticCasters, int32_t& staticCount, int32_t* dynamicCasters,
                               int32_t& dynamicCount, void* scratch, size_t scratchSize) const override;

    // The queries run so far, portal, box and shadow queries alike.
    int32_t GetQueryCount() const { return m_QueryCount; }

private:
    mutable int32_t m_QueryCount = 0;
};

// The stored form of a scene settings holding `data` as its occlusion bytes, with tables of
// references by instance ID (file 0 is not used: the bytes are read without a file).
dynamic_array<uint8_t> SceneSettingsBytes(const std::vector<uint8_t>& data,
                                          const std::vector<int32_t>& objects,
                                          const std::vector<int32_t>& portals);
