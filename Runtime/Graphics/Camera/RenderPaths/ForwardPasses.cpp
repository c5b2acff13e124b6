#include "Runtime/Graphics/Camera/RenderPaths/ForwardPasses.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Graphics/Camera/RenderPaths/VertexLitRenderLoop.h"
#include "Runtime/Graphics/Camera/VisibleNode.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"

bool IsForwardPassSuitable(uint32_t softVegetationMask, uint32_t requiredOptions, int32_t lightMode,
                           bool lightmapped, bool rgbmLightmaps, bool vertexLitFallback,
                           bool hasAdditiveLights)
{
    if ((requiredOptions & ~softVegetationMask) != 0)
        return false;
    if (vertexLitFallback)
        return IsVertexLitPassSuitable(softVegetationMask, requiredOptions, lightMode, lightmapped,
                                       rgbmLightmaps);
    switch (lightMode)
    {
    case ShaderKit::kLightModeAlways:
    case ShaderKit::kLightModeForwardBase:
        return true;
    case ShaderKit::kLightModeForwardAdd:
        return hasAdditiveLights;
    default:
        return false;
    }
}

namespace
{
// One entry with its sort keys gathered once, so a comparison reads no record. The integer keys
// are packed most significant first, each biased so that unsigned order is the key's order:
// layers holds layer, order and queue (opaque entries add the inverted first-pass bit below
// them); batch the lightmap, static batch and material slot (transparent entries add the
// inverted first-pass bit above them); ids the shader and material instance ids. The pass
// index and the object index come from the entry; distances stay floats, so equal distances
// tie as a float comparison makes them.
using SortItem = ForwardSortItem;

uint64_t Biased16(int16_t value)
{
    return static_cast<uint16_t>(value) ^ 0x8000u;
}

uint64_t Biased32(int32_t value)
{
    return static_cast<uint32_t>(value) ^ 0x80000000u;
}

uint64_t PackedLayers(const RenderObjectData& object)
{
    const auto layer = static_cast<int16_t>(object.sortingKey & 0xFFFF);
    const auto order = static_cast<int16_t>(object.sortingKey >> 16);
    return (Biased16(layer) << 32) | (Biased16(order) << 16) | Biased16(object.queue);
}

// Static batches descending; only two unbatched objects compare material slots, so the slots
// take the 65,536 places of batch key 0 and every other batch key one place: 33 bits.
uint64_t PackedBatch(const RenderObjectData& object)
{
    constexpr uint64_t kUnbatched = 0x7FFFFFFFu; // the place of batch key 0, descending
    const uint64_t descending = 0xFFFFFFFFu - Biased32(object.staticBatchKey);
    uint64_t batch = descending;
    if (descending == kUnbatched)
        batch += static_cast<uint16_t>(object.materialIndex);
    else if (descending > kUnbatched)
        batch += 0xFFFF;
    return (static_cast<uint64_t>(object.lightmapIndex) << 33) | batch;
}

uint64_t PackedIds(const RenderObjectData& object)
{
    const int32_t shader = object.shader != nullptr ? object.shader->GetInstanceID() : 0;
    const int32_t material = object.material != nullptr ? object.material->GetInstanceID() : 0;
    return (Biased32(shader) << 32) | Biased32(material);
}

uint64_t NotFirst(const ForwardPassEntry& entry)
{
    return (entry.passWord & kForwardFirstPass) != 0 ? 0 : 1;
}

// Each compares one key: negative when a goes first, positive when b does, 0 on a tie.
template <class T> int Ascending(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareBatchKeys(const SortItem& a, const SortItem& b)
{
    if (int c = Ascending(a.batch, b.batch))
        return c;
    if (int c = Ascending(a.ids, b.ids))
        return c;
    return Ascending(GetForwardPassIndex(a.entry.passWord), GetForwardPassIndex(b.entry.passWord));
}

// Layer, order, queue, first pass, batching keys, then larger sort distances (nearer) first.
bool OpaqueBefore(const SortItem& a, const SortItem& b)
{
    if (int c = Ascending(a.layers, b.layers))
        return c < 0;
    if (int c = CompareBatchKeys(a, b))
        return c < 0;
    if (int c = Ascending(b.distance, a.distance))
        return c < 0;
    return a.entry.objectIndex < b.entry.objectIndex;
}

// Layer, order, queue, farthest first, then first pass and batching keys.
bool TransparentBefore(const SortItem& a, const SortItem& b)
{
    if (int c = Ascending(a.layers, b.layers))
        return c < 0;
    if (int c = Ascending(a.distance, b.distance))
        return c < 0;
    if (int c = CompareBatchKeys(a, b))
        return c < 0;
    return a.entry.objectIndex < b.entry.objectIndex;
}
} // namespace

void SortForwardPasses(std::span<ForwardPassEntry> entries, const RenderObjectDataList& objects, bool opaque)
{
    dynamic_array<ForwardSortItem> items(kMemTempAlloc);
    SortForwardPasses(entries, objects, opaque, items);
}

void SortForwardPasses(std::span<ForwardPassEntry> entries, const RenderObjectDataList& objects, bool opaque,
                       dynamic_array<ForwardSortItem>& items)
{
    items.resize_uninitialized(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const ForwardPassEntry& entry = entries[i];
        const RenderObjectData& object = objects[entry.objectIndex];
        SortItem& item = items[i];
        item.layers = PackedLayers(object);
        item.batch = PackedBatch(object);
        if (opaque)
            item.layers = (item.layers << 1) | NotFirst(entry);
        else
            item.batch |= NotFirst(entry) << 49;
        item.ids = PackedIds(object);
        // A NaN distance (an object at a NaN position) would make the order inconsistent, which
        // the sort does not survive: it counts as the farthest.
        item.distance =
            std::isnan(object.sortDistance) ? -std::numeric_limits<float>::infinity() : object.sortDistance;
        item.entry = entry;
    }
    // Both orders are total (the object index breaks the last tie), so a list already in
    // order is the sort's outcome: scenes of like objects at one depth often come so.
    const auto before = opaque ? OpaqueBefore : TransparentBefore;
    if (!std::is_sorted(items.begin(), items.end(), before))
        std::sort(items.begin(), items.end(), before);
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = items[i].entry;
}

namespace
{
// How far ahead an entry looks for entries of its draw state: the grouping costs at most this
// many box tests per passed entry.
constexpr size_t kGroupLookAhead = 32;

void ScreenBox(const AABB& box, const Matrix4x4f& worldToClip, ForwardGroupItem& item)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    item.minX = item.minY = kInfinity;
    item.maxX = item.maxY = -kInfinity;
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3f p(box.m_Center.x + ((corner & 1) != 0 ? box.m_Extent.x : -box.m_Extent.x),
                         box.m_Center.y + ((corner & 2) != 0 ? box.m_Extent.y : -box.m_Extent.y),
                         box.m_Center.z + ((corner & 4) != 0 ? box.m_Extent.z : -box.m_Extent.z));
        float clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = worldToClip.Get(row, 0) * p.x + worldToClip.Get(row, 1) * p.y +
                        worldToClip.Get(row, 2) * p.z + worldToClip.Get(row, 3);
        // Behind the camera (or a NaN): the box may cover any of the screen.
        if (!(clip[3] > 1e-6f))
        {
            item.minX = item.minY = -kInfinity;
            item.maxX = item.maxY = kInfinity;
            return;
        }
        const float x = clip[0] / clip[3];
        const float y = clip[1] / clip[3];
        item.minX = std::min(item.minX, x);
        item.maxX = std::max(item.maxX, x);
        item.minY = std::min(item.minY, y);
        item.maxY = std::max(item.maxY, y);
    }
}

// Touching boxes meet: a box without area meets what it lies on.
bool BoxesMeet(const ForwardGroupItem& a, const ForwardGroupItem& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

bool SameDrawState(const ForwardGroupItem& a, const ForwardGroupItem& b)
{
    return a.material == b.material && a.shader == b.shader && a.properties == b.properties &&
           GetForwardPassIndex(a.passWord) == GetForwardPassIndex(b.passWord) &&
           GetForwardLightMode(a.passWord) == GetForwardLightMode(b.passWord) &&
           a.rendererType == b.rendererType && a.transformType == b.transformType;
}
} // namespace

void GroupTransparentPasses(std::span<ForwardPassEntry> entries, const RenderObjectDataList& objects,
                            const Matrix4x4f& worldToClip, dynamic_array<ForwardGroupItem>& items)
{
    const size_t count = entries.size();
    items.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
    {
        const ForwardPassEntry& entry = entries[i];
        const RenderObjectData& object = objects[entry.objectIndex];
        ForwardGroupItem& item = items[i];
        item.layers = PackedLayers(object);
        item.material = object.material;
        item.shader = object.shader;
        item.properties = object.node->renderer->GetCustomPropertiesHash();
        item.passWord = entry.passWord;
        item.rendererType = object.node->renderer->GetRendererType();
        item.transformType = object.node->transformType;
        item.entry = entry;
        ScreenBox(object.node->worldAABB, worldToClip, item);
    }
    size_t i = 0;
    while (i < count)
    {
        // Entries pulled next to entry i go to `next` on.
        size_t next = i + 1;
        const size_t end = std::min(count, next + kGroupLookAhead);
        for (size_t j = next; j < end && items[j].layers == items[i].layers; ++j)
        {
            if (!SameDrawState(items[j], items[i]))
                continue;
            bool passes = true;
            for (size_t k = next; k < j && passes; ++k)
                passes = !BoxesMeet(items[k], items[j]);
            if (!passes)
                continue;
            std::rotate(items.begin() + next, items.begin() + j, items.begin() + j + 1);
            ++next;
        }
        // The last entry pulled looks on from there.
        i = next - 1 > i ? next - 1 : i + 1;
    }
    for (size_t e = 0; e < count; ++e)
        entries[e] = items[e].entry;
}
