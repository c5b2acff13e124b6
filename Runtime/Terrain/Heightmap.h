#pragma once

// The height grid of a TerrainData: 16-bit samples (32766 is full height), sample (x, z) at
// x * m_Height + z, a world scale, and per patch a precomputed error and a normalised height
// range that level selection reads. Resolutions are 16 * 2^levels + 1 with levels >= 1; a new
// heightmap has no samples until a resolution is set or it is read. Blocks that run past the
// grid are clipped per axis when written and repeat the edge when read. Main thread (its
// arrays may be filled on the loading thread before the object is handed over).

#include <cstdint>
#include <vector>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/Serialize/PPtr.h"

class TerrainData;
class TerrainCollider;
class PhysicMaterial;
class VBO;
namespace PhysKit
{
class HeightField;
struct HeightFieldDesc;
} // namespace PhysKit

class Heightmap
{
public:
    static constexpr int32_t kFullHeight = 32766;
    static constexpr int32_t kPatchCells = 16;
    // Larger grids are refused: the arrays would pass a quarter of a gigabyte.
    static constexpr int32_t kMaximumResolution = 4097;

    explicit Heightmap(TerrainData* owner) : m_Owner(owner) {}
    // Cleans the listed colliders, then releases the physics height field their shapes read.
    virtual ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetLevels() const { return m_Levels; }
    const Vector3f& GetScale() const { return m_Scale; }
    bool IsEmpty() const { return m_Width <= 0 || m_Height <= 0 || m_Heights.empty(); }

    // World height of a sample (clamped to the grid); 0 on an empty grid.
    float GetHeight(int32_t x, int32_t z) const;
    int16_t GetRawHeight(int32_t x, int32_t z) const;
    // Inline: navigation and the tree and detail placement sample it in bulk.
    float GetInterpolatedHeight(float u, float v) const;
    Vector3f GetInterpolatedNormal(float u, float v) const;
    float GetSteepness(float u, float v) const;
    Vector3f CalculateNormalSobel(int32_t x, int32_t z) const;

    // Normalised heights of a block, out[j * width + i].
    void GetHeights(int32_t xBase, int32_t zBase, int32_t width, int32_t height, float* out) const;
    void SetHeights(int32_t xBase, int32_t zBase, int32_t width, int32_t height, const float* values,
                    bool delayed);

    // False (grid kept, nobody notified) when the request is too large or cannot be allocated.
    bool SetResolution(int32_t requested);
    static int32_t GetAdjustedSize(int32_t requested);
    Vector3f GetSize() const;
    void SetSize(const Vector3f& size);

    PPtr<PhysicMaterial> GetDefaultPhysicMaterial() const { return m_DefaultPhysicMaterial; }
    void SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material);
    // The physics material index of the default physic material, 0 when there is none.
    int32_t GetMaterialIndex() const;
    // One word per sample: the raw height in bits 0-15, the low 7 bits of the material index
    // in bits 16-22 and 24-30, bit 23 set.
    static uint32_t MakePhysicsSample(int16_t raw, int32_t materialIndex);

    // Patches.
    static int32_t GetPatchCount(int32_t levels);
    int32_t GetPatchIndex(int32_t x, int32_t z, int32_t level) const;
    void PrecomputeError(int32_t xBase, int32_t zBase, int32_t width, int32_t height, bool delayed);
    float GetPatchError(int32_t x, int32_t z, int32_t level) const;
    // Min then max, normalised.
    void GetPatchMinMax(int32_t x, int32_t z, int32_t level, float& minimum, float& maximum) const;
    AABB GetPatchBounds(int32_t x, int32_t z, int32_t level) const;
    void RecomputeInvalidPatches(std::vector<int32_t>& recomputed);
    // A drawn patch's buffer (TerrainPatchMesh.cpp): its 17 x 17 vertices (vertex 17 X + Z;
    // position relative to the terrain, normal, uv over the whole terrain, uv2 the same) with
    // their bounds, and the edge mask's strip.
    void UpdatePatchMesh(VBO& vbo, int32_t x, int32_t z, int32_t level, AABB& bounds,
                         int32_t& vertexCount) const;
    static void UpdatePatchIndices(VBO& vbo, int32_t edgeMask, int32_t& indexCount);

    // The physics kit's height field of the grid, made on first use; null on an empty grid or
    // without the physics module.
    PhysKit::HeightField* GetPhysicsHeightField();
    // After reading: makes or reloads the physics height field and recreates the colliders.
    void PostLoad();

    // The colliders built on this grid: each one is recreated after a change of the heights,
    // the size, the resolution or the material, and after post-load.
    void AddCollider(ListNode<TerrainCollider>& node) { m_Colliders.push_back(node); }
    int32_t GetColliderCount() const;

    // After reading: brings arrays of the wrong length back to the grid's (logged once).
    void CheckStoredArrays();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "Heightmap"; }

    const dynamic_array<int16_t>& GetRawHeights() const { return m_Heights; }

private:
    // The cell (ix, iz) split along its diagonal from (ix, iz) to (ix + 1, iz + 1).
    template <class HeightAt>
    static float InterpolateCell(HeightAt h, int32_t ix, int32_t iz, float tx, float tz)
    {
        const float h00 = h(ix, iz);
        const float h11 = h(ix + 1, iz + 1);
        if (tx > tz)
        {
            const float h10 = h(ix + 1, iz);
            return h00 + tx * (h10 - h00) + tz * (h11 - h10);
        }
        const float h01 = h(ix, iz + 1);
        return h00 + tx * (h11 - h01) + tz * (h01 - h00);
    }
    // Positions off the grid (and NaN): the samples clamped to the edge.
    float GetInterpolatedHeightClamped(float fx, float fz) const;
    float ComputePatchError(int32_t x, int32_t z, int32_t level) const;
    void ComputePatchMinMax(int32_t x, int32_t z, int32_t level);
    void NotifyUsers(int32_t flags) const;
    // Over a copy of the list: a collider's creation moves it in the list.
    void RecreateColliders();
    // Reloads an existing physics height field from the whole grid.
    void RefreshPhysicsHeightField();
    // The sample words of a block, row (x) by row.
    std::vector<uint32_t> PhysicsSamples(int32_t x0, int32_t z0, int32_t width, int32_t height) const;

    TerrainData* m_Owner;
    dynamic_array<int16_t> m_Heights{kMemTerrain};
    dynamic_array<float> m_PrecomputedError{kMemTerrain};
    dynamic_array<float> m_MinMaxPatchHeights{kMemTerrain};
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Levels = 0;
    Vector3f m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
    PPtr<PhysicMaterial> m_DefaultPhysicMaterial;
    // Owned; made through IPhysics.
    PhysKit::HeightField* m_PhysicsHeightField = nullptr;
    IntrusiveList<TerrainCollider> m_Colliders;
};

inline float Heightmap::GetInterpolatedHeight(float u, float v) const
{
    const float fx = u * static_cast<float>(m_Width - 1);
    const float fz = v * static_cast<float>(m_Height - 1);
    // Inside the grid (NaN is not) the four samples are read directly.
    if (!(fx >= 0.0f && fz >= 0.0f && fx < static_cast<float>(m_Width - 1) &&
          fz < static_cast<float>(m_Height - 1)))
        return GetInterpolatedHeightClamped(fx, fz);
    const int32_t ix = static_cast<int32_t>(fx), iz = static_cast<int32_t>(fz);
    const int16_t* samples = m_Heights.data();
    const size_t stride = size_t(m_Height);
    const float scale = m_Scale.y;
    // The same order of operations as GetHeight, so both paths agree to the bit.
    const auto h = [samples, stride, scale](int32_t x, int32_t z)
    {
        return static_cast<float>(samples[size_t(x) * stride + size_t(z)]) * scale /
               static_cast<float>(kFullHeight);
    };
    return InterpolateCell(h, ix, iz, fx - static_cast<float>(ix), fz - static_cast<float>(iz));
}
