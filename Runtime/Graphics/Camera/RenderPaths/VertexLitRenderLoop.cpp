/*
 * Draws a list of objects in three steps that share one storage kept by the render loop. Gathering
 * picks each object's sub-shader, appends its vertex-light list and emits an entry for each pass
 * that suits it; sorting reorders those entries alone; drawing walks them and looks everything
 * else up by object index. The per-object records therefore stay parallel to the object list, and
 * neither may change between gathering and the end of drawing. The sort keys follow the batch
 * state closely, so entries that can share a pass setup tend to end up next to each other.
 */
#include "Runtime/Graphics/Camera/RenderPaths/VertexLitRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/ObjectLightmaps.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/ForwardBatchState.h"
#include "Runtime/Graphics/Camera/RenderPaths/ForwardPasses.h"
#include "Runtime/Graphics/Camera/RenderPaths/Internal/RenderableWalk.h"
#include "Runtime/Graphics/Camera/RenderPaths/PerObjectLighting.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Player/QualitySettings.h"

bool IsVertexLitPassSuitable(uint32_t softVegetationMask, uint32_t requiredOptions, int32_t lightMode,
                             bool lightmapped, bool rgbmLightmaps)
{
    // A single required option outside the mask rejects the pass, whatever its light mode. With
    // soft vegetation off the mask is 0, so only passes that require no option get through.
    if ((requiredOptions & ~softVegetationMask) != 0)
        return false;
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

namespace
{
constexpr float kScaleEpsilon = 0.000001f;
constexpr float kLODFadeEpsilon = 0.0625f;

// Each compares one key: negative when a goes first, positive when b does, 0 on a tie.
template <class T> int Ascending(T a, T b)
{
    // A NaN is neither less nor greater, so it would tie with every number; the distances are
    // therefore filtered before they reach this.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The queue counts only within one layer and order: an object of queue 3000 in layer 0 goes before
// one of queue 2000 in layer 1.
int CompareLayers(const VertexLitSortItem& a, const VertexLitSortItem& b)
{
    if (int c = Ascending(a.layer, b.layer))
        return c;
    if (int c = Ascending(a.order, b.order))
        return c;
    return Ascending(a.queue, b.queue);
}

// Lightmap, static batch, the material slot between two unbatched objects, material, pass.
int CompareBatchKeys(const VertexLitSortItem& a, const VertexLitSortItem& b)
{
    if (int c = Ascending(a.lightmapIndex, b.lightmapIndex))
        return c;
    if (int c = Ascending(a.staticBatchKey, b.staticBatchKey))
        return c;
    // The keys tied just above, so either both are 0 or both name the same batch. The slot is thus
    // compared for a whole group of ties or for none of it, which keeps the order consistent.
    if (a.staticBatchKey == 0 && b.staticBatchKey == 0)
        if (int c = Ascending(a.materialIndex, b.materialIndex))
            return c;
    if (int c = Ascending(a.materialID, b.materialID))
        return c;
    return Ascending(a.passIndex, b.passIndex);
}

bool OpaqueBefore(const VertexLitSortItem& a, const VertexLitSortItem& b)
{
    if (int c = CompareLayers(a, b))
        return c < 0;
    // First passes of all objects in a queue go before any later pass. Two objects A and B with
    // the same two-pass material come out as A0, B0, A1, B1.
    if (int c = Ascending(a.notFirst, b.notFirst))
        return c < 0;
    if (int c = CompareBatchKeys(a, b))
        return c < 0;
    // Sort distances grow towards the viewer, with minus infinity as the farthest, so the swapped
    // arguments put the nearer object first: -3 goes before -10.
    if (int c = Ascending(b.distance, a.distance))
        return c < 0;
    return a.entry.objectIndex < b.entry.objectIndex;
}

bool TransparentBefore(const VertexLitSortItem& a, const VertexLitSortItem& b)
{
    if (int c = CompareLayers(a, b))
        return c < 0;
    // Unswapped, unlike the opaque order: -10 goes before -3, so farther objects are drawn first.
    // Distance also outranks the pass, so a far object finishes all its passes before a nearer one
    // starts.
    if (int c = Ascending(a.distance, b.distance))
        return c < 0;
    if (int c = Ascending(a.notFirst, b.notFirst))
        return c < 0;
    if (int c = CompareBatchKeys(a, b))
        return c < 0;
    return a.entry.objectIndex < b.entry.objectIndex;
}

bool VertexLightListsEqual(const int32_t* a, const int32_t* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    // The counts are compared first, so the element comparison can't run past the shorter list.
    // Order matters: {2, 4, 7} equals neither {2, 4, 9} nor {2, 7, 4}, while two empty lists {0}
    // are equal.
    return a[0] == b[0] && std::equal(a + 1, a + 1 + a[0], b + 1);
}
} // namespace

// Copies each entry's keys out of its object into one compact item, sorts the items and writes
// only the entries back, so comparisons never go through the object list.
void SortVertexLitPasses(std::span<VertexLitPassEntry> entries, const RenderObjectDataList& objects,
                         bool opaque, dynamic_array<VertexLitSortItem>& items)
{
    items.resize_uninitialized(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const VertexLitPassEntry& entry = entries[i];
        const RenderObjectData& object = objects[entry.objectIndex];
        VertexLitSortItem& item = items[i];
        // The key packs two signed halves, the layer in the low 16 bits and the order in the high
        // 16: 0xFFFF0002 gives layer 2 and order -1.
        item.layer = static_cast<int16_t>(object.sortingKey & 0xFFFF);
        item.order = static_cast<int16_t>(object.sortingKey >> 16);
        item.queue = object.queue;
        item.notFirst = (entry.passWord & kVertexLitFirstPass) == 0;
        item.lightmapIndex = object.lightmapIndex;
        item.staticBatchKey = object.staticBatchKey;
        item.materialIndex = static_cast<uint16_t>(object.materialIndex);
        item.materialID = object.material != nullptr ? object.material->GetInstanceID() : 0;
        item.passIndex = static_cast<uint8_t>(entry.passWord & 0xFF);
        // A NaN distance would make the order inconsistent, which the sort does not survive:
        // it counts as the farthest.
        item.distance =
            std::isnan(object.sortDistance) ? -std::numeric_limits<float>::infinity() : object.sortDistance;
        item.entry = entry;
    }
    const auto before = opaque ? OpaqueBefore : TransparentBefore;
    // An already ordered list costs one linear pass. The sort isn't stable, but it needn't be:
    // entries of one object differ in pass index and entries of different objects in object index,
    // so no two tie.
    if (!std::is_sorted(items.begin(), items.end(), before))
        std::sort(items.begin(), items.end(), before);
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = items[i].entry;
}

bool operator==(const VertexLitBatchState& a, const VertexLitBatchState& b)
{
    // The checks stop at the first difference, with the deep property comparison last; the hash
    // rejects most unequal blocks before it, but equal hashes alone prove nothing. The tiling is
    // compared as bytes, so 0.0 and -0.0 count as different. Because of the tolerances equality
    // doesn't chain: fades 0.00 and 0.05 match, 0.05 and 0.10 match, but 0.00 and 0.10 don't.
    return a.rendererType == b.rendererType && a.transformType == b.transformType &&
           a.material == b.material && a.shader == b.shader && a.subShaderIndex == b.subShaderIndex &&
           a.passIndex == b.passIndex && a.lightmapIndex == b.lightmapIndex &&
           std::memcmp(&a.lightmapTilingOffset, &b.lightmapTilingOffset, sizeof(Vector4f)) == 0 &&
           a.customPropertiesHash == b.customPropertiesHash &&
           std::fabs(a.inverseScale - b.inverseScale) < kScaleEpsilon &&
           std::fabs(a.lodFade - b.lodFade) < kLODFadeEpsilon &&
           VertexLightListsEqual(a.vertexLights, b.vertexLights) &&
           PropertyBlocksEqual(a.customProperties, b.customProperties);
}

// What the gather keeps of one object for the draw.
struct VertexLitObject
{
    float inverseScale = 1.0f;
    float lodFade = 0.0f;
    // Where the object's vertex-light list starts in the light lists.
    size_t lightsOffset = 0;
    // -1: the object has no passes.
    int32_t subShader = -1;
    bool lightmapped = false;
};

// Defined only in this source file, so code that sees just the forward declaration has to create
// and destroy it through the two functions below. perObject has one record per object,
// vertexLights holds all the objects' light lists end to end, and the batcher lives on from run to
// run.
struct VertexLitLoopStorage
{
    dynamic_array<VertexLitObject> perObject{kMemRenderer};
    dynamic_array<int32_t> vertexLights{kMemRenderer};
    dynamic_array<VertexLitPassEntry> passes{kMemRenderer};
    dynamic_array<VertexLitSortItem> sortItems{kMemRenderer};
    DrawBatcher batcher{kMemRenderer};
};

VertexLitLoopStorage* CreateVertexLitLoopStorage()
{
    return VEXEL_NEW(VertexLitLoopStorage, kMemRenderer);
}

void DestroyVertexLitLoopStorage(VertexLitLoopStorage* storage)
{
    if (storage != nullptr)
        VEXEL_DELETE(storage, kMemRenderer);
}

VertexLitLoopStorage& RenderLoop::GetVertexLitStorage()
{
    // The holder is given both functions, as it can't construct or delete the incomplete type
    // itself.
    return m_VertexLitStorage.Get(&CreateVertexLitLoopStorage, &DestroyVertexLitLoopStorage);
}

namespace
{
// One run over one list. Gather, Sort and PerformRendering must be called in that order. The
// object holds only references, and constructing a second one for the same loop empties the lists
// of the first, so runs of one loop must not overlap.
class VertexLitRenderLoop
{
public:
    // The storage's lists start empty and keep their storage.
    VertexLitRenderLoop(RenderLoop& loop, const RenderObjectDataList& objects, const CulledLightSet& lights)
        : m_Loop(loop), m_Objects(objects), m_Lights(lights), m_Storage(loop.GetVertexLitStorage())
    {
        m_Storage.perObject.resize_uninitialized(0);
        m_Storage.vertexLights.resize_uninitialized(0);
        m_Storage.passes.resize_uninitialized(0);
    }

    void Gather();
    void Sort(bool opaque) { SortVertexLitPasses(m_Storage.passes, m_Objects, opaque, m_Storage.sortItems); }
    void PerformRendering(bool sRGBWrite, bool clear);

private:
    const int32_t* VertexLightsOf(const VertexLitObject& object) const
    {
        // The pointer is valid only once gathering is over, since each append may move the list.
        return m_Storage.vertexLights.data() + object.lightsOffset;
    }

    RenderLoop& m_Loop;
    const RenderObjectDataList& m_Objects;
    const CulledLightSet& m_Lights;
    VertexLitLoopStorage& m_Storage;
};

// An object is lightmapped here only when its index names one of the settings' lightmaps and
// that lightmap's texture is set.
bool IsLightmapped(const LightmapSettings* settings, uint16_t lightmapIndex)
{
    // An index at or beyond the number of lightmaps means no lightmap, so marker values above the
    // list's size need no test of their own.
    if (settings == nullptr || lightmapIndex >= settings->GetLightmaps().size())
        return false;
    return settings->GetLightmaps()[lightmapIndex].m_Lightmap.GetInstanceID() != 0;
}

void VertexLitRenderLoop::Gather()
{
    const QualitySettings* quality = TryGetQualitySettings();
    const uint32_t softVegetation =
        quality != nullptr && quality->GetCurrent().softVegetation ? kPassOptionSoftVegetation : 0u;
    const LightmapSettings* lightmaps = TryGetLightmapSettings();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool rgbmLightmaps = caps.maxTexUnits >= 3 && caps.hasRGBMLightmaps;
    const CullResults* results = m_Loop.GetCullResults();
    const bool perObjectLights = results != nullptr && !results->perObjectLightOffsets.empty();

    // The list was emptied by the constructor, so each record starts from its defaults here and
    // nothing of an earlier run survives.
    m_Storage.perObject.resize_initialized(m_Objects.size());
    m_Storage.passes.reserve(m_Objects.size());
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const RenderObjectData& record = m_Objects[i];
        const VisibleNode& node = *record.node;
        const ShaderKit::RuntimeShader* form =
            record.shader != nullptr ? record.shader->GetParsedForm() : nullptr;
        if (form == nullptr)
            continue;
        const bool lightmapped = IsLightmapped(lightmaps, record.lightmapIndex);
        int32_t subShaderIndex = record.subShaderIndex;
        // -1 leaves the choice to the shader, which names one sub-shader for lightmapped and
        // another for other objects. Its answer can be out of range too, so the range check comes
        // after this.
        if (subShaderIndex == -1)
            subShaderIndex = form->GetRenderPathSlot(lightmapped ? kVertexLightmapSlot : kVertexSlot);
        // A skipped object keeps its default record. No entry refers to it, so drawing never reads
        // that record.
        if (subShaderIndex < 0 || subShaderIndex >= form->GetSubShaderCount())
            continue;
        const ShaderKit::SubShader& subShader = form->GetSubShader(subShaderIndex);

        const std::span<const int32_t> lights =
            perObjectLights ? results->GetNodeLights(*record.node) : std::span<const int32_t>();
        VertexLitObject& object = m_Storage.perObject[i];
        // Stored as an offset, not a pointer, because the lists of later objects can make the
        // storage grow and move.
        object.lightsOffset = m_Storage.vertexLights.size();
        // Appends the object's count followed by its light indices. Without per-object lights from
        // culling, it gets a null pointer and a size of 0.
        ChooseVertexLights(m_Storage.vertexLights, lights.data(), static_cast<int32_t>(lights.size()),
                           m_Lights, node);
        object.inverseScale = node.invScale;
        object.lodFade = node.lodFade;
        object.subShader = subShaderIndex;
        object.lightmapped = lightmapped;

        // The word carries the required options in bits 0-15 and the light mode in bits 16-23.
        const auto suits = [&](int32_t pass)
        {
            const uint32_t word = subShader.GetPass(pass)->GetLightModeAndOptions();
            return IsVertexLitPassSuitable(softVegetation, word & 0xFFFF,
                                           static_cast<int32_t>((word >> 16) & 0xFF), lightmapped,
                                           rgbmLightmaps);
        };
        const int32_t passCount = subShader.GetPassCount();
        int32_t suitable = 0;
        // Counting stops at two, as only one pass versus several matters. It has to come before
        // the entries are written, because the first entry already carries the multi-pass bit.
        for (int32_t j = 0; j < passCount && suitable < 2; ++j)
            suitable += suits(j) ? 1 : 0;
        const uint32_t multiPass = suitable >= 2 ? kVertexLitMultiPass : 0u;
        uint32_t first = kVertexLitFirstPass;
        for (int32_t j = 0; j < passCount; ++j)
        {
            if (!suits(j))
                continue;
            // With passes 1 and 3 suitable the words are 0x30001 and 0x20003; with pass 2 alone it
            // is 0x10002. The first-pass bit marks the first suitable pass, not pass 0.
            m_Storage.passes.push_back(
                {static_cast<uint32_t>(i), (static_cast<uint32_t>(j) & 0xFF) | first | multiPass});
            first = 0;
        }
    }
}

void VertexLitRenderLoop::PerformRendering(bool sRGBWrite, bool clear)
{
    GfxDevice& device = *GetGfxDevice();
    device.SetViewMatrix(m_Loop.GetWorldToCamera());
    device.SetSRGBWrite(sRGBWrite);
    // Clearing comes after the sRGB switch, so the clear runs under the same write setting as the
    // draws.
    if (clear)
        m_Loop.GetCamera().Clear(false);

    const RenderSettings* settings = GetRenderSettings();
    const LightmapSettings* lightmaps = TryGetLightmapSettings();
    RenderableWalk renderables(m_Loop);
    const bool runRenderables = !m_Loop.SkipsRenderables();
    DrawBatcher& batcher = m_Storage.batcher;
    int32_t currentQueue = m_Loop.GetQueueStart();
    VertexLitBatchState previous;
    // Draws joining the open batch since its pass was set up.
    int32_t joined = 0;
    const VertexChannelMap* channels = nullptr;
    for (const VertexLitPassEntry& entry : m_Storage.passes)
    {
        const RenderObjectData& record = m_Objects[entry.objectIndex];
        const VertexLitObject& object = m_Storage.perObject[entry.objectIndex];
        BaseRenderer& renderer = *record.node->renderer;
        // Layer and order outrank the queue in the sort, so the queue may fall again from one
        // entry to the next. currentQueue only rises: for queues 2000, 3000, 2000 the last entry
        // triggers nothing. The flush issues the pending draws ahead of the renderables.
        if (record.queue > currentQueue)
        {
            batcher.Flush();
            if (runRenderables)
                renderables.RunUpTo(record.queue);
            currentQueue = record.queue;
        }
        const int32_t pass = static_cast<int32_t>(entry.passWord & 0xFF);

        VertexLitBatchState state;
        state.rendererType = renderer.GetRendererType();
        state.transformType = record.node->transformType;
        state.inverseScale = object.inverseScale;
        state.lodFade = object.lodFade;
        state.material = record.material->GetInstanceID();
        state.shader = record.shader->GetInstanceID();
        state.subShaderIndex = object.subShader;
        state.passIndex = pass;
        state.vertexLights = VertexLightsOf(object);
        state.lightmapIndex = record.lightmapIndex;
        // The fixed tiling lets renderers of one static batch compare equal even when their own
        // tilings differ.
        state.lightmapTilingOffset =
            record.staticBatchKey != 0 ? Vector4f{1, 1, 0, 0} : renderer.GetLightmapTilingOffset();
        state.customPropertiesHash = renderer.GetCustomPropertiesHash();
        state.customProperties = renderer.GetCustomProperties();

        // An unbatched object with several passes never shares a batch with its neighbours.
        if ((record.staticBatchKey == 0 && (entry.passWord & kVertexLitMultiPass) != 0) ||
            !(state == previous))
        {
            batcher.Flush();
            // previous is the state that opened the batch, not that of the last draw, so small
            // differences can't add up: after fades 0.00 and 0.05, a fade of 0.10 is compared with
            // 0.00 and opens a new batch.
            previous = state;
            joined = 0;
        }
        else
            ++joined;

        device.SetWorldMatrix(Matrix4x4f::identity);
        if (settings != nullptr)
            settings->PushAmbientToDevice();
        SetupLODFadeAndScale(device, object.lodFade, object.inverseScale);
        // Only the entry that opened the batch sets up lightmaps, lights and the pass. Three equal
        // entries give joined 0, 1 and 2, so the setup runs once.
        if (joined == 0)
        {
            if (lightmaps != nullptr)
                SetupObjectLightmaps(*lightmaps, object.lightmapped ? record.lightmapIndex : -1,
                                     state.lightmapTilingOffset, true);
            const int32_t* vertexLights = VertexLightsOf(object);
            ApplyVertexLights(vertexLights[0], vertexLights + 1, m_Lights);
            channels = record.material->SetPassWithShader(pass, record.shader, object.subShader);
        }
        // The channel map outlives the iteration, so when the pass setup yields none, the entries
        // that join this batch are skipped as well.
        if (channels == nullptr)
            continue;
        DrawRecord(batcher, record, *channels);
    }
    // The last batch is still pending here and must go out before sRGB writing is switched off.
    batcher.Flush();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(m_Loop.GetWorldToCamera());
    // Runs whatever remains of the queue range, even when the list had no entries at all.
    if (runRenderables)
        renderables.RunUpTo(m_Loop.GetQueueEnd());
}
} // namespace

void DoVertexLitRenderLoop(RenderLoop& loop, const RenderObjectDataList& objects, bool opaque,
                           const CulledLightSet& lights, bool linear, bool clear)
{
    if (GetGfxDevice() == nullptr)
        return;
    VertexLitRenderLoop run(loop, objects, lights);
    run.Gather();
    run.Sort(opaque);
    RenderTexture* target = ResolveRenderTexture(loop.GetCamera().GetCurrentTargetTexture());
    // With no target texture there is nothing to ask about sRGB, so the project's colour space
    // alone decides.
    const bool sRGBWrite = linear && (target == nullptr || target->GetSRGBReadWrite());
    run.PerformRendering(sRGBWrite, clear);
}
