/*
 * Decides which shader passes take part in forward rendering and in what order the chosen ones are
 * drawn. The sort works on small entries that refer to their object by index, and each comparison
 * walks a chain of keys until one differs. Opaque and transparent entries share the same key
 * groups but place distance and first pass differently. The object index closes both chains, so
 * entries of different objects never tie.
 */
#include "Runtime/Graphics/Camera/ForwardPasses.h"

#include <algorithm>

#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"

bool IsForwardPassSuitable(uint32_t softVegetationMask, uint32_t requiredOptions, int32_t lightMode,
                           bool lightmapped, bool rgbmLightmaps, bool vertexLitFallback,
                           bool hasAdditiveLights)
{
    // Each required bit must be present in the mask: requiring 3 with a mask of 1 leaves bit 2 and
    // rejects the pass, while requiring 0 passes with any mask.
    if ((requiredOptions & ~softVegetationMask) != 0)
        return false;
    // The fallback and the forward modes exclude each other; only Always passes are accepted in
    // both. For a lightmapped object the encoding picks exactly one of the two lightmap modes.
    if (vertexLitFallback)
    {
        switch (lightMode)
        {
        case ShaderKit::kLightModeAlways:
            return true;
        case ShaderKit::kLightModeVertex:
            return !lightmapped;
        case ShaderKit::kLightModeVertexLM:
            return lightmapped && !rgbmLightmaps;
        case ShaderKit::kLightModeVertexLMRGBM:
            return lightmapped && rgbmLightmaps;
        default:
            return false;
        }
    }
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
// The sort keys of one entry, read once per comparison through the object index.
struct PassKeys
{
    // Holds a reference into the object list, so it must not outlive the comparison, and the
    // entry's index must be in range.
    explicit PassKeys(const ForwardPassEntry& entry, const RenderObjectDataList& objects)
        : object(objects[entry.objectIndex]), word(entry.passWord), index(entry.objectIndex)
    {
    }
    // The sorting key packs two signed 16-bit numbers, layer low and order high. For 0x0002FFFF
    // the layer is -1 and the order 2; without the signed cast, -1 would sort as 65535, behind
    // layer 0.
    int16_t Layer() const { return static_cast<int16_t>(object.sortingKey & 0xFFFF); }
    int16_t Order() const { return static_cast<int16_t>(object.sortingKey >> 16); }
    bool First() const { return (word & kForwardFirstPass) != 0; }
    // A missing shader or material counts as ID 0, so such entries group together.
    int32_t ShaderID() const { return object.shader != nullptr ? object.shader->GetInstanceID() : 0; }
    int32_t MaterialID() const { return object.material != nullptr ? object.material->GetInstanceID() : 0; }

    const RenderObjectData& object;
    uint32_t word;
    uint32_t index;
};

// Each compares one key: negative when a goes first, positive when b does, 0 on a tie.
template <class T> int Ascending(T a, T b)
{
    // Comparing instead of subtracting avoids overflow and works for floats as well.
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareLayers(const PassKeys& a, const PassKeys& b)
{
    if (int c = Ascending(a.Layer(), b.Layer()))
        return c;
    if (int c = Ascending(a.Order(), b.Order()))
        return c;
    return Ascending(a.object.queue, b.object.queue);
}

// The keys that keep draws of one state together: lightmap, static batch, material slot,
// shader, material, pass.
int CompareBatchKeys(const PassKeys& a, const PassKeys& b)
{
    if (int c = Ascending(a.object.lightmapIndex, b.object.lightmapIndex))
        return c;
    // The arguments are swapped, so larger batch keys go first.
    if (int c = Ascending(b.object.staticBatchKey, a.object.staticBatchKey))
        return c;
    // The material slot counts only for objects outside a static batch; inside one, shader and
    // material decide next.
    if (a.object.staticBatchKey == 0 && b.object.staticBatchKey == 0)
        if (int c = Ascending(static_cast<uint16_t>(a.object.materialIndex),
                              static_cast<uint16_t>(b.object.materialIndex)))
            return c;
    if (int c = Ascending(a.ShaderID(), b.ShaderID()))
        return c;
    if (int c = Ascending(a.MaterialID(), b.MaterialID()))
        return c;
    return Ascending(GetForwardPassIndex(a.word), GetForwardPassIndex(b.word));
}

bool OpaqueBefore(const PassKeys& a, const PassKeys& b)
{
    if (int c = CompareLayers(a, b))
        return c < 0;
    // Within one layer, order and queue, all first passes come before the remaining passes, even
    // across different objects.
    if (a.First() != b.First())
        return a.First();
    if (int c = CompareBatchKeys(a, b))
        return c < 0;
    // Larger sort distances are nearer: nearest first.
    if (int c = Ascending(b.object.sortDistance, a.object.sortDistance))
        return c < 0;
    return a.index < b.index;
}

bool TransparentBefore(const PassKeys& a, const PassKeys& b)
{
    if (int c = CompareLayers(a, b))
        return c < 0;
    // Farthest first.
    if (int c = Ascending(a.object.sortDistance, b.object.sortDistance))
        return c < 0;
    // Distance has already been compared, so this only orders passes at equal distance. An
    // object's additional passes thus follow its own first pass before anything nearer is drawn,
    // which blending back to front relies on.
    if (a.First() != b.First())
        return a.First();
    if (int c = CompareBatchKeys(a, b))
        return c < 0;
    return a.index < b.index;
}
} // namespace

void SortForwardPasses(std::span<ForwardPassEntry> entries, const RenderObjectDataList& objects, bool opaque)
{
    // Sorts the entries in place and leaves the objects untouched. std::sort does not keep the
    // order of equal elements, so a repeatable result depends on the index comparison that ends
    // both chains.
    if (opaque)
        std::sort(entries.begin(), entries.end(),
                  [&](const ForwardPassEntry& a, const ForwardPassEntry& b)
                  { return OpaqueBefore(PassKeys(a, objects), PassKeys(b, objects)); });
    else
        std::sort(entries.begin(), entries.end(),
                  [&](const ForwardPassEntry& a, const ForwardPassEntry& b)
                  { return TransparentBefore(PassKeys(a, objects), PassKeys(b, objects)); });
}
