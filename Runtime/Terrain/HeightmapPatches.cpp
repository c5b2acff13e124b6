// The per-patch data of the heightmap: the precomputed error and the normalised height range,
// ordered by level (finest first) and within a level row by row.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
constexpr float kInvalidError = std::numeric_limits<float>::infinity();
}

int32_t Heightmap::GetPatchCount(int32_t levels)
{
    int32_t count = 0;
    for (int32_t l = 0; l <= levels; ++l)
        count += 1 << (2 * (levels - l));
    return count;
}

int32_t Heightmap::GetPatchIndex(int32_t x, int32_t z, int32_t level) const
{
    int32_t index = x + z * (1 << (m_Levels - level));
    for (int32_t k = 0; k < level; ++k)
        index += 1 << (2 * (m_Levels - k));
    return index;
}

float Heightmap::ComputePatchError(int32_t x, int32_t z, int32_t level) const
{
    if (level == 0)
        return 0.0f;
    const int32_t step = 1 << level;
    const int32_t x0 = kPatchCells * step * x, z0 = kPatchCells * step * z;
    float grid[17][17];
    for (int32_t i = 0; i <= kPatchCells; ++i)
        for (int32_t j = 0; j <= kPatchCells; ++j)
            grid[i][j] = GetHeight(x0 + i * step, z0 + j * step);
    const float inverseStep = 1.0f / static_cast<float>(step);
    // A patch lies inside the grid, so its samples are read directly, a row along z at a time.
    const size_t stride = size_t(m_Height);
    float error = 0.0f;
    for (int32_t i = 0; i <= kPatchCells * step; ++i)
    {
        const float gx = static_cast<float>(i) * inverseStep;
        // The step is a power of two: shifts, not divisions, in the sweep.
        const int32_t ix = std::min(i >> level, kPatchCells - 1);
        const float tx = gx - static_cast<float>(ix);
        const int16_t* row = m_Heights.data() + size_t(x0 + i) * stride + size_t(z0);
        for (int32_t j = 0; j <= kPatchCells * step; ++j)
        {
            const float gz = static_cast<float>(j) * inverseStep;
            const int32_t iz = std::min(j >> level, kPatchCells - 1);
            const float tz = gz - static_cast<float>(iz);
            const float bottom = grid[ix][iz] + tx * (grid[ix + 1][iz] - grid[ix][iz]);
            const float top = grid[ix][iz + 1] + tx * (grid[ix + 1][iz + 1] - grid[ix][iz + 1]);
            const float interpolated = bottom + tz * (top - bottom);
            const float fine = static_cast<float>(row[j]) * m_Scale.y / static_cast<float>(kFullHeight);
            error = std::max(error, std::fabs(fine - interpolated));
        }
    }
    return error;
}

void Heightmap::ComputePatchMinMax(int32_t x, int32_t z, int32_t level)
{
    const int32_t step = 1 << level;
    const int32_t x0 = kPatchCells * step * x, z0 = kPatchCells * step * z;
    float minimum = std::numeric_limits<float>::infinity(), maximum = -minimum;
    for (int32_t i = 0; i <= kPatchCells; ++i)
        for (int32_t j = 0; j <= kPatchCells; ++j)
        {
            const float h = GetHeight(x0 + i * step, z0 + j * step);
            minimum = std::min(minimum, h);
            maximum = std::max(maximum, h);
        }
    const int32_t index = GetPatchIndex(x, z, level);
    const float inverseScale = m_Scale.y != 0.0f ? 1.0f / m_Scale.y : 0.0f;
    m_MinMaxPatchHeights[size_t(index) * 2] = minimum * inverseScale;
    m_MinMaxPatchHeights[size_t(index) * 2 + 1] = maximum * inverseScale;
}

void Heightmap::PrecomputeError(int32_t xBase, int32_t zBase, int32_t width, int32_t height, bool delayed)
{
    if (IsEmpty())
        return;
    for (int32_t l = 0; l <= m_Levels; ++l)
    {
        const int32_t span = kPatchCells << l;
        const int32_t perSide = 1 << (m_Levels - l);
        for (int32_t pz = 0; pz < perSide; ++pz)
            for (int32_t px = 0; px < perSide; ++px)
            {
                const int64_t sx = int64_t(span) * px, sz = int64_t(span) * pz;
                const int64_t wider = int64_t(17) << l;
                if (sx > int64_t(xBase) + width || sx + wider < xBase || sz > int64_t(zBase) + height ||
                    sz + wider < zBase)
                    continue;
                const int32_t index = GetPatchIndex(px, pz, l);
                m_PrecomputedError[size_t(index)] = delayed ? kInvalidError : ComputePatchError(px, pz, l);
                ComputePatchMinMax(px, pz, l);
            }
    }
}

float Heightmap::GetPatchError(int32_t x, int32_t z, int32_t level) const
{
    if (IsEmpty())
        return 0.0f;
    return m_PrecomputedError[size_t(GetPatchIndex(x, z, level))];
}

void Heightmap::GetPatchMinMax(int32_t x, int32_t z, int32_t level, float& minimum, float& maximum) const
{
    minimum = maximum = 0.0f;
    if (IsEmpty())
        return;
    const size_t index = size_t(GetPatchIndex(x, z, level));
    minimum = m_MinMaxPatchHeights[index * 2];
    maximum = m_MinMaxPatchHeights[index * 2 + 1];
}

AABB Heightmap::GetPatchBounds(int32_t x, int32_t z, int32_t level) const
{
    float minimum = 0.0f, maximum = 0.0f;
    GetPatchMinMax(x, z, level, minimum, maximum);
    const float span = static_cast<float>(kPatchCells << level);
    const Vector3f low(m_Scale.x * span * static_cast<float>(x), m_Scale.y * minimum,
                       m_Scale.z * span * static_cast<float>(z));
    const Vector3f high(m_Scale.x * span * static_cast<float>(x + 1), m_Scale.y * maximum,
                        m_Scale.z * span * static_cast<float>(z + 1));
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

void Heightmap::RecomputeInvalidPatches(std::vector<int32_t>& recomputed)
{
    recomputed.clear();
    if (IsEmpty())
        return;
    for (int32_t l = 0; l <= m_Levels; ++l)
    {
        const int32_t perSide = 1 << (m_Levels - l);
        for (int32_t pz = 0; pz < perSide; ++pz)
            for (int32_t px = 0; px < perSide; ++px)
            {
                const int32_t index = GetPatchIndex(px, pz, l);
                if (m_PrecomputedError[size_t(index)] != kInvalidError)
                    continue;
                m_PrecomputedError[size_t(index)] = ComputePatchError(px, pz, l);
                ComputePatchMinMax(px, pz, l);
                recomputed.push_back(index);
            }
    }
}

void Heightmap::CheckStoredArrays()
{
    const bool validGrid =
        m_Levels >= 1 && m_Levels <= 8 && m_Width == m_Height && m_Width == kPatchCells * (1 << m_Levels) + 1;
    if (!validGrid)
    {
        const bool wasEmpty = m_Width == 0 && m_Height == 0 && m_Heights.empty() &&
                              m_PrecomputedError.empty() && m_MinMaxPatchHeights.empty();
        if (!wasEmpty)
            ErrorStringObject(
                Format("The heightmap's stored size %d x %d with %d levels is not valid; it is empty now.",
                       m_Width, m_Height, m_Levels),
                m_Owner != nullptr ? m_Owner->GetInstanceID() : 0);
        m_Width = m_Height = m_Levels = 0;
        m_Heights.clear();
        m_PrecomputedError.clear();
        m_MinMaxPatchHeights.clear();
        return;
    }
    const size_t samples = size_t(m_Width) * size_t(m_Height);
    const size_t patches = size_t(GetPatchCount(m_Levels));
    if (m_Heights.size() == samples && m_PrecomputedError.size() == patches &&
        m_MinMaxPatchHeights.size() == patches * 2)
        return;
    ErrorStringObject(
        Format("The heightmap's stored arrays do not match its %d x %d grid (%zu heights, %zu errors, "
               "%zu height ranges); they are resized.",
               m_Width, m_Height, size_t(m_Heights.size()), size_t(m_PrecomputedError.size()),
               size_t(m_MinMaxPatchHeights.size())),
        m_Owner != nullptr ? m_Owner->GetInstanceID() : 0);
    m_Heights.resize_initialized(samples, 0);
    // Padded errors are marked for recomputation, padded ranges recomputed here.
    const size_t storedRanges = m_MinMaxPatchHeights.size() / 2;
    m_PrecomputedError.resize_initialized(patches, kInvalidError);
    m_MinMaxPatchHeights.resize_initialized(patches * 2, 0.0f);
    for (int32_t l = 0; l <= m_Levels; ++l)
    {
        const int32_t perSide = 1 << (m_Levels - l);
        for (int32_t pz = 0; pz < perSide; ++pz)
            for (int32_t px = 0; px < perSide; ++px)
                if (size_t(GetPatchIndex(px, pz, l)) >= storedRanges)
                    ComputePatchMinMax(px, pz, l);
    }
}
