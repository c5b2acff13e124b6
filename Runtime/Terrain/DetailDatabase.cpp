/*
 * Keeps a terrain's detail counts in a square grid of patches and copies rectangular regions of
 * one layer in and out. A patch stores only the layers that occur in it: entry k of layerIndices
 * names the layer whose counts fill block k of numberOfObjects, one byte per cell, row by row.
 * Region calls find the patches with RegionPatches, cut the region to each patch with Local and
 * look the layer up with FindLocalLayer. They rely on a grid whose sizes agree, which
 * SetDetailResolution sets up and CheckStoredPatches enforces on stored data.
 */
#include "Runtime/Terrain/DetailDatabase.h"

#include <algorithm>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
// Counts per side, so the largest grid has 10000 by 10000 patches.
constexpr int32_t kMaxPatchCount = 10000;
constexpr int32_t kMinPatchSamples = 8;
constexpr int32_t kMaxPatchSamples = 1000;
constexpr const char* kZeroResolution = "Terrain has zero detail resolution";

// Local cells of patch p (of S cells) that the region [base, base + length) covers.
struct LocalRange
{
    int32_t begin, end;
};

// With 16 cells per patch, a region from 10 of length 12 covers cells 10 to 15 of patch 0 and 0 to
// 5 of patch 1. Patch 2 gets end -10, raised to begin, which makes the range empty. The sums are
// 64-bit so that a large base plus length cannot overflow.
LocalRange Local(int32_t base, int32_t length, int32_t patch, int32_t samples)
{
    const int64_t origin = int64_t(patch) * samples;
    const int64_t begin = std::max<int64_t>(int64_t(base) - origin, 0);
    const int64_t end = std::min<int64_t>(int64_t(base) + length - origin, samples);
    return {int32_t(begin), int32_t(std::max(begin, end))};
}

// The local layer holding `layer`, or -1.
int32_t FindLocalLayer(const DetailPatch& patch, int32_t layer)
{
    // Stored indices are bytes, so a negative layer or one above 255 matches nothing and gives -1.
    for (size_t k = 0; k < patch.layerIndices.size(); ++k)
        if (patch.layerIndices[k] == layer)
            return int32_t(k);
    return -1;
}
} // namespace

DetailDatabase::~DetailDatabase()
{
    if (m_Atlas != nullptr)
        DeleteObject(m_Atlas);
    m_Atlas = nullptr;
}

int32_t DetailDatabase::ContextID() const
{
    return m_TerrainData.GetInstanceID();
}

void DetailDatabase::SetDetailResolution(int32_t detailResolution, int32_t resolutionPerPatch)
{
    // A non-positive cell count per patch would divide by zero: the smallest patch is meant.
    if (resolutionPerPatch <= 0)
        resolutionPerPatch = kMinPatchSamples;
    // 1000 cells at 16 per patch make 62 patches per side; the remaining 8 cells are dropped.
    // Details held so far are discarded, not resampled.
    m_PatchCount = std::clamp(detailResolution / resolutionPerPatch, 0, kMaxPatchCount);
    m_PatchSamples = std::clamp(resolutionPerPatch, kMinPatchSamples, kMaxPatchSamples);
    m_Patches.clear();
    const size_t count = size_t(m_PatchCount) * size_t(m_PatchCount);
    // The grid may be large: its block is asked for first so that a refusal is reported
    // instead of taking the process down.
    void* probe = VEXEL_MALLOC_NULL(kMemTerrain, count * sizeof(DetailPatch));
    // A count of 0 asks for nothing, so a null answer is then no refusal. After a real one the
    // patch count drops to 0, which matches the emptied array and makes the region calls report
    // zero resolution.
    if (count != 0 && probe == nullptr)
    {
        ErrorStringObject(Format("Unable to allocate %d x %d detail patches", m_PatchCount, m_PatchCount),
                          ContextID());
        m_PatchCount = 0;
        return;
    }
    VEXEL_FREE(kMemTerrain, probe);
    m_Patches.resize_initialized(count);
}

void DetailDatabase::ResetDirtyDetails()
{
    for (DetailPatch& patch : m_Patches)
        patch.dirty = false;
}

// Inclusive patch bounds, clamped to the grid. The upper bound uses the cell just past the region:
// with 16 cells per patch, base 0 and width 16 give patches 0 to 1, though patch 1 holds nothing
// of it, so callers must skip empty local ranges. They must also check for at least one patch
// first, or the clamp's upper limit would be -1.
DetailDatabase::PatchRange DetailDatabase::RegionPatches(int32_t xBase, int32_t yBase, int32_t totalWidth,
                                                         int32_t totalHeight) const
{
    const int32_t S = m_PatchSamples, last = m_PatchCount - 1;
    auto patchOf = [S, last](int64_t cell) { return int32_t(std::clamp<int64_t>(cell / S, 0, last)); };
    return {patchOf(xBase), patchOf(int64_t(xBase) + totalWidth), patchOf(yBase),
            patchOf(int64_t(yBase) + totalHeight)};
}

// Lists, in ascending order, the layers stored in the patches that the region touches. A layer
// counts even if its cells inside the region are zero, since only layerIndices is consulted. With
// layers null it just counts, so a caller can size the buffer and call again.
int32_t DetailDatabase::GetSupportedLayers(int32_t xBase, int32_t yBase, int32_t totalWidth,
                                           int32_t totalHeight, int32_t* layers) const
{
    if (m_PatchCount < 1)
    {
        ErrorStringObject(kZeroResolution, ContextID());
        return 0;
    }
    const int32_t S = m_PatchSamples;
    const PatchRange range = RegionPatches(xBase, yBase, totalWidth, totalHeight);
    std::vector<bool> used(m_DetailPrototypes.size(), false);
    for (int32_t py = range.y0; py <= range.y1; ++py)
        for (int32_t px = range.x0; px <= range.x1; ++px)
        {
            const LocalRange xs = Local(xBase, totalWidth, px, S), ys = Local(yBase, totalHeight, py, S);
            if (xs.begin >= xs.end || ys.begin >= ys.end)
                continue;
            // A local layer naming a removed prototype is not listed.
            for (uint8_t layer : m_Patches[size_t(px) + size_t(py) * size_t(m_PatchCount)].layerIndices)
                if (layer < used.size())
                    used[layer] = true;
        }
    int32_t count = 0;
    for (size_t layer = 0; layer < used.size(); ++layer)
    {
        if (!used[layer])
            continue;
        if (layers != nullptr)
            layers[count] = int32_t(layer);
        ++count;
    }
    return count;
}

// Writes only the cells whose patch stores the layer. Cells of other patches, or outside the grid,
// keep what the caller put in map, so it must be filled beforehand if they are to read as zero.
void DetailDatabase::GetLayer(int32_t xBase, int32_t yBase, int32_t totalWidth, int32_t totalHeight,
                              int32_t layer, int32_t* map) const
{
    if (m_PatchCount < 1)
    {
        ErrorStringObject(kZeroResolution, ContextID());
        return;
    }
    const int32_t S = m_PatchSamples;
    const PatchRange range = RegionPatches(xBase, yBase, totalWidth, totalHeight);
    for (int32_t py = range.y0; py <= range.y1; ++py)
        for (int32_t px = range.x0; px <= range.x1; ++px)
        {
            const DetailPatch& patch = m_Patches[size_t(px) + size_t(py) * size_t(m_PatchCount)];
            const int32_t local = FindLocalLayer(patch, layer);
            const LocalRange xs = Local(xBase, totalWidth, px, S), ys = Local(yBase, totalHeight, py, S);
            if (local < 0 || xs.begin >= xs.end || ys.begin >= ys.end)
                continue;
            const uint8_t* block = patch.numberOfObjects.data() + size_t(local) * size_t(S) * size_t(S);
            for (int32_t y = ys.begin; y < ys.end; ++y)
                for (int32_t x = xs.begin; x < xs.end; ++x)
                {
                    // Turns a patch cell back into a region cell: with 16 cells per patch and
                    // xBase 10, cell 0 of patch 1 lands in column 6 of map. The local ranges keep
                    // both results within the region.
                    const int64_t rx = int64_t(x) + int64_t(px) * S - xBase;
                    const int64_t ry = int64_t(y) + int64_t(py) * S - yBase;
                    map[ry * totalWidth + rx] = block[size_t(y) * size_t(S) + size_t(x)];
                }
        }
}

// Stores one layer's counts for a region, adding the layer to patches that lack it and dropping it
// from those where nothing is left, then tells the terrain's users which patches changed.
void DetailDatabase::SetLayers(int32_t xBase, int32_t yBase, int32_t totalWidth, int32_t totalHeight,
                               int32_t layer, const int32_t* map)
{
    if (layer < 0 || size_t(layer) >= m_DetailPrototypes.size())
    {
        ErrorStringObject("Detail index out of bounds in DetailDatabase.SetLayers", ContextID());
        return;
    }
    if (m_PatchCount < 1)
    {
        ErrorStringObject(kZeroResolution, ContextID());
        return;
    }
    const int32_t S = m_PatchSamples;
    const size_t blockSize = size_t(S) * size_t(S);
    const PatchRange range = RegionPatches(xBase, yBase, totalWidth, totalHeight);
    for (int32_t py = range.y0; py <= range.y1; ++py)
        for (int32_t px = range.x0; px <= range.x1; ++px)
        {
            const LocalRange xs = Local(xBase, totalWidth, px, S), ys = Local(yBase, totalHeight, py, S);
            if (xs.begin >= xs.end || ys.begin >= ys.end)
                continue;
            DetailPatch& patch = m_Patches[size_t(px) + size_t(py) * size_t(m_PatchCount)];
            int32_t local = FindLocalLayer(patch, layer);
            if (local < 0)
            {
                // The new block is appended zeroed, at the same position as the new index, so
                // cells outside the region start empty. It is added even when map holds only zeros
                // here; the test after the copy then removes it again.
                local = int32_t(patch.layerIndices.size());
                patch.layerIndices.push_back(uint8_t(layer));
                patch.numberOfObjects.resize_initialized(patch.numberOfObjects.size() + blockSize, 0);
            }
            // Taken only after the resize, which may move the array.
            uint8_t* block = patch.numberOfObjects.data() + size_t(local) * blockSize;
            for (int32_t y = ys.begin; y < ys.end; ++y)
                for (int32_t x = xs.begin; x < xs.end; ++x)
                {
                    const int64_t rx = int64_t(x) + int64_t(px) * S - xBase;
                    const int64_t ry = int64_t(y) + int64_t(py) * S - yBase;
                    // Counts are kept as bytes: 300 is stored as 255 and -3 as 0.
                    const uint8_t value = uint8_t(std::clamp(map[ry * totalWidth + rx], 0, 255));
                    uint8_t& cell = block[size_t(y) * size_t(S) + size_t(x)];
                    // Rewriting the same value leaves the patch undirtied, so users need not
                    // rebuild it.
                    if (cell != value)
                        patch.dirty = true;
                    cell = value;
                }
            // The whole block is tested, not just the region, because cells outside it may still
            // hold counts.
            if (std::all_of(block, block + blockSize, [](uint8_t v) { return v == 0; }))
            {
                // Block and index must go together, or later layers would read their neighbour's
                // counts. With layers 2, 5 and 7 and blocks of 64 bytes, removing 5 erases bytes
                // 64 to 127, and layer 7 moves to position 1 in both arrays.
                patch.numberOfObjects.erase(
                    patch.numberOfObjects.begin() + ptrdiff_t(local) * ptrdiff_t(blockSize),
                    patch.numberOfObjects.begin() + ptrdiff_t(local + 1) * ptrdiff_t(blockSize));
                patch.layerIndices.erase(patch.layerIndices.begin() + local);
            }
        }
    // The flags must still be set while users are notified, as IsPatchDirty reads them; clearing
    // them first would hide what changed.
    m_TerrainData.NotifyUsers(kTerrainChangedRemoveDirtyDetails);
    ResetDirtyDetails();
}

bool DetailDatabase::IsPatchEmpty(int32_t x, int32_t y) const
{
    // Outside the grid there is nothing to draw, so such a patch counts as empty. Inside, an empty
    // array is proof enough, since SetLayers removes blocks that are all zero.
    if (x < 0 || y < 0 || x >= m_PatchCount || y >= m_PatchCount)
        return true;
    return m_Patches[size_t(x) + size_t(y) * size_t(m_PatchCount)].numberOfObjects.empty();
}

bool DetailDatabase::IsPatchDirty(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_PatchCount || y >= m_PatchCount)
        return false;
    return m_Patches[size_t(x) + size_t(y) * size_t(m_PatchCount)].dirty;
}

void DetailDatabase::RemoveDetailPrototype(int32_t index)
{
    (void)index;
    ErrorStringObject("only implemented in editor", ContextID());
}

// Brings stored data back to the sizes that the region calls index by. A grid that disagrees with
// its own numbers is cleared as a whole, whereas a single bad patch loses only its own details.
void DetailDatabase::CheckStoredPatches()
{
    const int32_t count = std::clamp(m_PatchCount, 0, kMaxPatchCount);
    const int32_t samples = std::clamp(m_PatchSamples, kMinPatchSamples, kMaxPatchSamples);
    // The product is formed from the clamped count, so an absurd stored value cannot distort it.
    // An empty array with count 0 and a cell count within the limits passes.
    if (count != m_PatchCount || samples != m_PatchSamples ||
        m_Patches.size() != size_t(count) * size_t(count))
    {
        // The stored grid cannot be trusted, nor its size (which could ask for gigabytes).
        ErrorStringObject(Format("The terrain asset's %d detail patches do not match its detail resolution "
                                 "(%d patches of %d cells): the details are cleared",
                                 int32_t(m_Patches.size()), m_PatchCount, m_PatchSamples),
                          ContextID());
        m_Patches.clear();
        m_PatchCount = 0;
        // The clamped value keeps the cell count within its limits even though no patches remain.
        m_PatchSamples = samples;
        return;
    }
    const size_t blockSize = size_t(m_PatchSamples) * size_t(m_PatchSamples);
    int32_t repaired = 0;
    for (DetailPatch& patch : m_Patches)
    {
        // Two layers of 8 by 8 cells need exactly 128 bytes. With fewer, GetLayer and SetLayers
        // would index past the end of the array.
        if (patch.numberOfObjects.size() == patch.layerIndices.size() * blockSize)
            continue;
        patch.layerIndices.clear();
        patch.numberOfObjects.clear();
        ++repaired;
    }
    // Reported once with the total, so that a badly damaged asset does not log a line per patch.
    if (repaired != 0)
        ErrorStringObject(Format("%d detail patches of the terrain asset hold counts that do not match their "
                                 "layers: they are cleared",
                                 repaired),
                          ContextID());
}
