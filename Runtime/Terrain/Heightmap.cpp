/*
 * Stores and edits the terrain's height samples, answers height, normal and slope queries, and
 * keeps a physics height field in step with them. Queries go through GetRawHeight, which clamps to
 * the grid, so neighbours past the border repeat the edge. Changes follow a fixed order: samples
 * or scale first, then the physics field, then the colliders that read it, and the owner's users
 * last where they are told. The physics field is created on demand, and updates to it do nothing
 * until it exists.
 */
#include "Runtime/Terrain/Heightmap.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Physics/PhysKit.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainMath.h"

namespace
{
// Turns a raw sample into a fraction of full height: 16383 becomes 0.5.
constexpr float kInverseFullHeight = 1.0f / 32766.0f;

// The levels a requested resolution gives: the smallest power of two at least requested / 17,
// its log2, at least 1.
int32_t LevelsForResolution(int32_t requested)
{
    // The division truncates, so the resulting grid can be smaller than the request. A request of
    // 100 gives 5, then 3 levels and 129 samples; 550 gives 32, then 5 levels and 513 samples.
    const int32_t n = std::max(requested, 0) / 17;
    int32_t levels = 0;
    while ((int64_t(1) << levels) < n)
        ++levels;
    return std::max(levels, 1);
}
} // namespace

Heightmap::~Heightmap()
{
    // The colliders' shapes read the height field's samples: they go first.
    std::vector<TerrainCollider*> colliders;
    // Pointers are gathered before the first Cleanup, so the walk does not depend on nodes that a
    // cleanup might unlink.
    for (auto* node = m_Colliders.begin(); node != m_Colliders.end(); node = node->GetNext())
        colliders.push_back(node->GetOwner());
    for (TerrainCollider* collider : colliders)
        collider->Cleanup();
    m_Colliders.clear();
    if (m_PhysicsHeightField != nullptr && GetIPhysics() != nullptr)
        GetIPhysics()->ReleaseHeightField(m_PhysicsHeightField);
}

int16_t Heightmap::GetRawHeight(int32_t x, int32_t z) const
{
    if (IsEmpty())
        return 0;
    x = std::clamp(x, 0, m_Width - 1);
    z = std::clamp(z, 0, m_Height - 1);
    // z runs fastest: on a 33 by 33 grid, sample (2, 5) is at 2 * 33 + 5 = 71.
    return m_Heights[size_t(x) * size_t(m_Height) + size_t(z)];
}

float Heightmap::GetHeight(int32_t x, int32_t z) const
{
    // Raw 16383 with a vertical scale of 600 is a height of 300. The inline GetInterpolatedHeight
    // repeats this multiply-then-divide order, so change both together.
    return static_cast<float>(GetRawHeight(x, z)) * m_Scale.y / static_cast<float>(kFullHeight);
}

float Heightmap::GetInterpolatedHeightClamped(float fx, float fz) const
{
    // Also serves u = 1, which the inline path leaves out: ix is then the last sample, its
    // neighbour clamps to it and the weight is 0. With ix at -1 or m_Width both corners on that
    // axis are the same edge sample, so a large weight multiplies a zero difference.
    const int32_t ix = FloorToIntClamped(std::trunc(fx), -1, m_Width);
    const int32_t iz = FloorToIntClamped(std::trunc(fz), -1, m_Height);
    const auto h = [this](int32_t x, int32_t z) { return GetHeight(x, z); };
    return InterpolateCell(h, ix, iz, fx - static_cast<float>(ix), fz - static_cast<float>(iz));
}

// The 1, 2, 1 weights across two cells add up to eight times the slope, which is why the vertical
// part is 8 and its square 64. A slope of 1 along x gives dx = 8, length 11.31 and normal (-0.707,
// 0.707, 0). The length is at least 8, so the division is well defined.
Vector3f Heightmap::CalculateNormalSobel(int32_t x, int32_t z) const
{
    const auto h = [this](int32_t i, int32_t j) { return GetHeight(i, j); };
    const float dx = (h(x + 1, z - 1) + 2.0f * h(x + 1, z) + h(x + 1, z + 1) - h(x - 1, z - 1) -
                      2.0f * h(x - 1, z) - h(x - 1, z + 1)) /
                     m_Scale.x;
    const float dz = (h(x - 1, z + 1) + 2.0f * h(x, z + 1) + h(x + 1, z + 1) - h(x - 1, z - 1) -
                      2.0f * h(x, z - 1) - h(x + 1, z - 1)) /
                     m_Scale.z;
    const float length = std::sqrt(dx * dx + 64.0f + dz * dz);
    return Vector3f(-dx / length, 8.0f / length, -dz / length);
}

// Blends the four corner normals bilinearly, unlike heights, which follow the cell's diagonal
// split. A blend of unit vectors is shorter than one, so it is normalised again.
Vector3f Heightmap::GetInterpolatedNormal(float u, float v) const
{
    const float fx = u * static_cast<float>(m_Width - 1);
    const float fz = v * static_cast<float>(m_Height - 1);
    const int32_t ix = FloorToIntClamped(std::trunc(fx), -1, m_Width);
    const int32_t iz = FloorToIntClamped(std::trunc(fz), -1, m_Height);
    const float tx = fx - static_cast<float>(ix);
    const float tz = fz - static_cast<float>(iz);
    const Vector3f a = CalculateNormalSobel(ix, iz);
    const Vector3f b = CalculateNormalSobel(ix + 1, iz);
    const Vector3f c = CalculateNormalSobel(ix, iz + 1);
    const Vector3f d = CalculateNormalSobel(ix + 1, iz + 1);
    const Vector3f blended = (1.0f - tz) * ((1.0f - tx) * a + tx * b) + tz * ((1.0f - tx) * c + tx * d);
    const float length = Magnitude(blended);
    return length > 0.0f ? blended / length : blended;
}

float Heightmap::GetSteepness(float u, float v) const
{
    // Rounding can push y slightly past 1, where acos would return NaN. A y of 0.7071 gives 45
    // degrees.
    const float y = std::clamp(GetInterpolatedNormal(u, v).y, -1.0f, 1.0f);
    return std::acos(y) * 0.5f / 3.1415927f * 360.0f;
}

// The output runs along x first while the stored grid runs along z first, so a plain memory copy
// would transpose the block. The caller provides room for width * height floats.
void Heightmap::GetHeights(int32_t xBase, int32_t zBase, int32_t width, int32_t height, float* out) const
{
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i)
            out[size_t(j) * size_t(width) + size_t(i)] =
                static_cast<float>(GetRawHeight(xBase + i, zBase + j)) * kInverseFullHeight;
}

void Heightmap::SetHeights(int32_t xBase, int32_t zBase, int32_t width, int32_t height, const float* values,
                           bool delayed)
{
    if (IsEmpty())
        return;
    // Clipped per axis: a block that runs past the grid writes only what lies on it.
    const int32_t x0 = std::clamp(xBase, 0, m_Width),
                  x1 = std::clamp(int64_t(xBase) + width, int64_t(0), int64_t(m_Width));
    // The sum is taken in 64 bits so that a large base plus size cannot overflow before it is
    // clamped.
    const int32_t z0 = std::clamp(zBase, 0, m_Height),
                  z1 = std::clamp(int64_t(zBase) + height, int64_t(0), int64_t(m_Height));
    if (x0 >= x1 || z0 >= z1)
        return;
    for (int32_t x = x0; x < x1; ++x)
        for (int32_t z = z0; z < z1; ++z)
        {
            // Indexed from the unclipped base, so clipping does not shift the data: with xBase =
            // -2, grid column 0 reads source column 2.
            const float f = values[size_t(z - zBase) * size_t(width) + size_t(x - xBase)];
            // Adding 0.5 before the floor rounds to the nearest step, and the clamp keeps samples
            // within 0 to 32766. An input of 0.5 is stored as 16383.
            const int32_t raw = FloorToIntClamped(f * static_cast<float>(kFullHeight) + 0.5f, 0, kFullHeight);
            m_Heights[size_t(x) * size_t(m_Height) + size_t(z)] = static_cast<int16_t>(raw);
        }
    if (m_PhysicsHeightField != nullptr)
    {
        // Only the written block is sent. It is read back from the grid, so this must follow the
        // loop above.
        const std::vector<uint32_t> block = PhysicsSamples(x0, z0, x1 - x0, z1 - z0);
        m_PhysicsHeightField->modifySamples(uint32_t(x0), uint32_t(z0), uint32_t(x1 - x0), uint32_t(z1 - z0),
                                            uint32_t(z1 - z0) * 4u, block.data());
        RecreateColliders();
    }
    // Patch errors are handled before users are notified, and the same delayed flag selects which
    // change they hear of.
    PrecomputeError(x0, z0, x1 - x0, z1 - z0, delayed);
    NotifyUsers(delayed ? kTerrainChangedDelayedHeightmap : kTerrainChangedHeightmap);
}

int32_t Heightmap::GetAdjustedSize(int32_t requested)
{
    // Caps a request that is too large where SetResolution refuses it: 10000 gives 4097 here.
    return kPatchCells * (1 << LevelsForResolution(std::min(requested, kMaximumResolution))) + 1;
}

bool Heightmap::SetResolution(int32_t requested)
{
    requested = std::max(requested, 0);
    if (requested > kMaximumResolution)
    {
        ErrorStringObject(
            Format("Heightmap resolution %d is larger than the largest, %d.", requested, kMaximumResolution),
            m_Owner != nullptr ? m_Owner->GetInstanceID() : 0);
        return false;
    }
    const int32_t levels = LevelsForResolution(requested);
    const int32_t size = kPatchCells * (1 << levels) + 1;
    // New arrays are filled on the side and swapped in only once all of them exist, so a failed
    // allocation leaves the current grid untouched.
    dynamic_array<int16_t> heights(kMemTerrain);
    dynamic_array<float> errors(kMemTerrain), minMax(kMemTerrain);
    try
    {
        // The new grid is flat, so zero patch errors and zero height ranges already fit it and no
        // precompute pass is needed.
        heights.resize_initialized(size_t(size) * size_t(size), 0);
        errors.resize_initialized(size_t(GetPatchCount(levels)), 0.0f);
        minMax.resize_initialized(size_t(GetPatchCount(levels)) * 2, 0.0f);
    }
    catch (const std::bad_alloc&)
    {
        ErrorStringObject("Not enough memory for the heightmap; it keeps its resolution.",
                          m_Owner != nullptr ? m_Owner->GetInstanceID() : 0);
        return false;
    }
    // The scale per cell stays as it was, so the extent follows the grid: going from 33 to 65
    // samples doubles the x and z size.
    m_Width = m_Height = size;
    m_Levels = levels;
    m_Heights.swap(heights);
    m_PrecomputedError.swap(errors);
    m_MinMaxPatchHeights.swap(minMax);
    RefreshPhysicsHeightField();
    RecreateColliders();
    NotifyUsers(kTerrainChangedHeightmap);
    return true;
}

Vector3f Heightmap::GetSize() const
{
    // Counts cells, not samples: 33 samples at a scale of 2 span 64 units. On an empty grid x and
    // z are not positive at the default scale, which ComputeDetailWindow treats as an empty
    // window.
    return Vector3f(m_Scale.x * static_cast<float>(m_Width - 1), m_Scale.y,
                    m_Scale.z * static_cast<float>(m_Height - 1));
}

void Heightmap::SetSize(const Vector3f& size)
{
    // Without samples there are no cells to divide the size by, so the call has no effect.
    if (IsEmpty())
        return;
    m_Scale.x = size.x / static_cast<float>(m_Width - 1);
    m_Scale.y = size.y;
    m_Scale.z = size.z / static_cast<float>(m_Height - 1);
    PrecomputeError(0, 0, m_Width, m_Height, false);
    RefreshPhysicsHeightField();
    RecreateColliders();
    NotifyUsers(kTerrainChangedHeightmap);
}

void Heightmap::SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material)
{
    m_DefaultPhysicMaterial = material;
    // The material index is packed into each sample word, so a new material means reloading the
    // whole field.
    RefreshPhysicsHeightField();
    RecreateColliders();
}

std::vector<uint32_t> Heightmap::PhysicsSamples(int32_t x0, int32_t z0, int32_t width, int32_t height) const
{
    // Looked up once for the block, not per sample.
    const int32_t material = GetMaterialIndex();
    std::vector<uint32_t> samples(size_t(width) * size_t(height));
    for (int32_t x = 0; x < width; ++x)
        for (int32_t z = 0; z < height; ++z)
            samples[size_t(x) * size_t(height) + size_t(z)] =
                MakePhysicsSample(GetRawHeight(x0 + x, z0 + z), material);
    return samples;
}

namespace
{
// The description only points at the sample words, so the vector must outlive the call that uses
// it. Rows are x and columns z, matching the z-first order of PhysicsSamples.
PhysKit::HeightFieldDesc DescribeGrid(int32_t width, int32_t height, const std::vector<uint32_t>& samples)
{
    PhysKit::HeightFieldDesc desc;
    desc.nbRows = uint32_t(width);
    desc.nbColumns = uint32_t(height);
    desc.format = 1;
    desc.sampleStride = 4;
    desc.samples = samples.data();
    desc.convexEdgeThreshold = 4.0f;
    return desc;
}
} // namespace

PhysKit::HeightField* Heightmap::GetPhysicsHeightField()
{
    // Without samples or physics the pointer stays null, and a later call tries again.
    if (m_PhysicsHeightField == nullptr && !IsEmpty() && GetIPhysics() != nullptr)
    {
        const std::vector<uint32_t> samples = PhysicsSamples(0, 0, m_Width, m_Height);
        m_PhysicsHeightField = GetIPhysics()->CreateHeightField(DescribeGrid(m_Width, m_Height, samples));
    }
    return m_PhysicsHeightField;
}

void Heightmap::RefreshPhysicsHeightField()
{
    if (m_PhysicsHeightField == nullptr)
        return;
    if (IsEmpty())
    {
        if (GetIPhysics() != nullptr)
            GetIPhysics()->ReleaseHeightField(m_PhysicsHeightField);
        m_PhysicsHeightField = nullptr;
        return;
    }
    const std::vector<uint32_t> samples = PhysicsSamples(0, 0, m_Width, m_Height);
    // Reloads the existing object, so pointers to the height field stay the same.
    m_PhysicsHeightField->loadFromDesc(DescribeGrid(m_Width, m_Height, samples));
}

void Heightmap::PostLoad()
{
    // GetPhysicsHeightField returns an existing field as it is, so one made before the read has to
    // be reloaded explicitly.
    if (m_PhysicsHeightField != nullptr)
        RefreshPhysicsHeightField();
    else
        GetPhysicsHeightField();
    RecreateColliders();
}

int32_t Heightmap::GetColliderCount() const
{
    int32_t count = 0;
    for (auto* node = m_Colliders.begin(); node != m_Colliders.end(); node = node->GetNext())
        ++count;
    return count;
}

void Heightmap::RecreateColliders()
{
    // By instance ID: recreating one collider may destroy another (a script hearing of it).
    std::vector<int32_t> colliders;
    for (auto* node = m_Colliders.begin(); node != m_Colliders.end(); node = node->GetNext())
        colliders.push_back(node->GetOwner()->GetInstanceID());
    for (int32_t id : colliders)
    {
        // The lookup and cast skip IDs whose collider no longer exists.
        if (auto* collider = dynamic_cast<TerrainCollider*>(FindObjectInInstanceIDMap(id)))
            collider->ForceRecreate();
    }
}

int32_t Heightmap::GetMaterialIndex() const
{
    auto* material =
        dynamic_cast<PhysicMaterial*>(InstanceIDToObject(m_DefaultPhysicMaterial.GetInstanceID()));
    // No material, or a negative index, counts as index 0.
    return material != nullptr ? std::max(material->GetMaterialIndex(), 0) : 0;
}

uint32_t Heightmap::MakePhysicsSample(int16_t raw, int32_t materialIndex)
{
    const uint32_t material = uint32_t(materialIndex) & 0x7fu;
    // Going through uint16_t stops a negative sample from spreading its sign bits into the
    // material fields. Raw 100 with material 3 packs to 0x03830064; a material index of 130 is
    // masked to 2.
    return uint32_t(uint16_t(raw)) | (material << 16) | (1u << 23) | (material << 24);
}

void Heightmap::NotifyUsers(int32_t flags) const
{
    // A heightmap without an owner has nobody to tell.
    if (m_Owner != nullptr)
        m_Owner->NotifyUsers(flags);
}
