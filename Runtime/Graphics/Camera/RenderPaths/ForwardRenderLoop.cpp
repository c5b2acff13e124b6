/*
 * Draws one list of objects in the forward path: it picks passes, sorts them, renders the shadow
 * maps they need and issues the draws. DoForwardShaderRenderLoop runs a short-lived
 * ForwardRenderLoop through Gather, Sort and PerformRendering, in that order, since each step
 * reads what the one before left in the shared ForwardLoopStorage. Gather writes a lighting block
 * per drawable object, an entry per suitable pass and the shadow receivers; Sort reorders the
 * entries alone. Drawing then walks the entries, merging neighbours with equal state through the
 * batcher, while additive passes draw once per light outside it.
 */
#include "Runtime/Graphics/Camera/RenderPaths/ForwardRenderLoop.h"

#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/ObjectLightmaps.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRenderSetup.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/ForwardBatchState.h"
#include "Runtime/Graphics/Camera/RenderPaths/ForwardPasses.h"
#include "Runtime/Graphics/Camera/RenderPaths/ForwardShadows.h"
#include "Runtime/Graphics/Camera/RenderPaths/Internal/RenderableWalk.h"
#include "Runtime/Graphics/Camera/RenderPaths/PerObjectLighting.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowBlur.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowMaps.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// Lightmap indices from this one up draw without a lightmap.
constexpr uint16_t kFirstUnmappedIndex = 0xFE;
} // namespace

// What the gather keeps of one object for the draw.
struct ForwardObject
{
    float inverseScale = 1.0f;
    float lodFade = 0.0f;
    // Byte offset of the object's lighting block in `lightBlocks`. An offset stays good when that
    // buffer grows and moves during the gather, where a pointer would not.
    size_t lightingOffset = 0;
    // -1: the object has no passes.
    int32_t subShader = -1;
};

// Scratch memory of one RenderLoop, reused by its runs so that their lists need not be allocated
// again. Two runs on the same loop share it, so they must not overlap.
struct ForwardLoopStorage
{
    // Parallel to the object list: an entry's `objectIndex` indexes both.
    dynamic_array<ForwardObject> perObject{kMemRenderer};
    // Lighting blocks of varying length, packed one after another; each is a PerObjectLighting
    // followed by its light indices.
    dynamic_array<uint8_t> lightBlocks{kMemRenderer};
    dynamic_array<ForwardPassEntry> passes{kMemRenderer};
    dynamic_array<ForwardSortItem> sortItems{kMemRenderer};
    dynamic_array<ForwardGroupItem> groupItems{kMemRenderer};
    // The records in the shadow range, and the local lights whose maps they need.
    dynamic_array<int32_t> shadowReceivers{kMemRenderer};
    dynamic_array<ShadowLightEntry> localShadows{kMemRenderer};
    DrawBatcher batcher{kMemRenderer};
};

namespace
{
// One run over one object list. It holds references to the loop, the objects and the lights, so
// all three must outlive it and stay unchanged while it works: light addresses and object indices
// are kept across its steps.
class ForwardRenderLoop
{
public:
    // The storage's lists start empty and keep their storage.
    ForwardRenderLoop(RenderLoop& loop, const RenderObjectDataList& objects, const CulledLightSet& lights)
        : m_Loop(loop), m_Objects(objects), m_Lights(lights), m_Storage(loop.GetForwardStorage()),
          m_PerObject(m_Storage.perObject), m_LightBlocks(m_Storage.lightBlocks), m_Passes(m_Storage.passes),
          m_Receivers(m_Storage.shadowReceivers), m_LocalShadows(m_Storage.localShadows),
          m_Batcher(m_Storage.batcher)
    {
        // Emptying the list here means that the later resize in Gather builds every element anew,
        // so no sub-shader index survives from the previous run.
        m_PerObject.resize_uninitialized(0);
        m_LightBlocks.resize_uninitialized(0);
        m_Passes.resize_uninitialized(0);
        m_Receivers.resize_uninitialized(0);
        m_LocalShadows.resize_uninitialized(0);
    }

    // Shadows are rendered for the opaque list only.
    void Gather(bool linear, bool opaque);
    // Grouping comes after sorting because it starts from the farthest-first order. Opaque entries
    // skip it, as their sort keys already bring equal draw state together.
    void Sort(bool opaque)
    {
        SortForwardPasses(m_Passes, m_Objects, opaque, m_Storage.sortItems);
        if (!opaque)
            GroupTransparentPasses(m_Passes, m_Objects, m_Loop.GetCamera().GetWorldToClipMatrix(),
                                   m_Storage.groupItems);
    }
    void PerformRendering(bool inDeferred, RenderTexture* prePassShadows, bool sRGBWrite, bool clear);

private:
    // The reference points into `m_LightBlocks` and holds only until that list next grows. Once
    // Gather is done nothing is appended, so the draw can keep such pointers in its batch state.
    const PerObjectLighting& LightingOf(const ForwardObject& object) const
    {
        return *reinterpret_cast<const PerObjectLighting*>(m_LightBlocks.data() + object.lightingOffset);
    }
    void DrawAdditive(const RenderObjectData& record, const ForwardObject& object, int32_t pass,
                      bool receives, GfxDevice& device);
    void SetUpBaseLights(int32_t lightMode, const RenderObjectData& record, const ForwardObject& object,
                         bool receives, GfxDevice& device);
    // The receiver's box goes to the main shadowed light's and to its local shadow lights'.
    void GatherShadowReceiver(const RenderObjectData& record, const ShaderKit::SubShader& subShader,
                              const PerObjectLighting& lighting, bool additiveShadows);
    // The result points into `m_LocalShadows`, so adding another entry may invalidate it.
    ShadowLightEntry* FindLocalShadow(int32_t light);
    bool ReceivesShadows(const RenderObjectData& record) const;
    void RenderShadowMaps(RenderTexture* prePassShadows, bool clear);
    void ReturnShadowMaps();

    RenderLoop& m_Loop;
    const RenderObjectDataList& m_Objects;
    const CulledLightSet& m_Lights;
    ForwardLoopStorage& m_Storage;
    dynamic_array<ForwardObject>& m_PerObject;
    dynamic_array<uint8_t>& m_LightBlocks;
    dynamic_array<ForwardPassEntry>& m_Passes;
    dynamic_array<int32_t>& m_Receivers;
    dynamic_array<ShadowLightEntry>& m_LocalShadows;
    DrawBatcher& m_Batcher;
    // The camera's shadow data (the maps draw from a copy); null while shadows are off.
    const ShadowCullData* m_ShadowData = nullptr;
    bool m_DualLightmaps = false;
    bool m_SoftShadows = false;
    // Index of the main shadowed light in the culled set, -1 for none.
    int32_t m_MainShadowLight = -1;
    // Gather fills in the light and the receiver box; rendering the map, or taking over the
    // pre-pass texture, supplies the rest.
    ShadowLightEntry m_MainShadow;
    // A shadow map was asked for in this run.
    bool m_ShadowsAttempted = false;
    // The main light's shadows are the pre-pass's screen-space texture, which that path keeps.
    bool m_MainShadowFromPrePass = false;
};

bool HasShadows(const CulledLight& light)
{
    return light.light != nullptr && light.light->GetShadows() != 0;
}

// The quality level casts shadows within a distance, and the device can draw them.
bool ShadowsEnabled()
{
    const QualitySettings* quality = TryGetQualitySettings();
    return quality != nullptr && quality->GetCurrent().shadows != 0 &&
           quality->GetCurrent().shadowDistance > 0.0f && DeviceSupportsShadows();
}

// Takes in both extreme corners, which is enough for an axis-aligned box to contain the other one.
void GrowBox(MinMaxAABB& box, const AABB& bounds)
{
    box.Encapsulate(bounds.GetMin());
    box.Encapsulate(bounds.GetMax());
}

// Grows the box on both sides of each axis: with an amount of 0.01, an extent of 0 to 2 becomes
// -0.01 to 2.01.
void Expand(MinMaxAABB& box, float amount)
{
    const Vector3f grow(amount, amount, amount);
    box.m_Min -= grow;
    box.m_Max += grow;
}

// Matches by the light's address in the culled set, which does not change during a run. Null means
// that no map was requested for the light, and DrawAdditive then draws it unshadowed.
ShadowLightEntry* ForwardRenderLoop::FindLocalShadow(int32_t light)
{
    const CulledLight* culled = &m_Lights.lights[static_cast<size_t>(light)];
    for (ShadowLightEntry& entry : m_LocalShadows)
        if (entry.light == culled)
            return &entry;
    return nullptr;
}

// Enlarges the receiver boxes of the lights that shadow this object, creating a light's entry at
// its first receiver. Gather calls it only for objects within the shadow distance, since
// `m_ShadowData` is read here without a null check.
void ForwardRenderLoop::GatherShadowReceiver(const RenderObjectData& record,
                                             const ShaderKit::SubShader& subShader,
                                             const PerObjectLighting& lighting, bool additiveShadows)
{
    const VisibleNode& node = *record.node;
    if (!node.renderer->GetReceiveShadows())
        return;
    if (lighting.mainLight >= 0 && HasShadows(m_Lights.lights[static_cast<size_t>(lighting.mainLight)]))
    {
        // The first receiver whose main light casts shadows decides the main shadowed light for
        // the whole run. Receivers with a different main light add nothing to its box, and their
        // base pass gets no shadow map.
        if (m_MainShadowLight < 0)
        {
            m_MainShadowLight = lighting.mainLight;
            m_MainShadow.light = &m_Lights.lights[static_cast<size_t>(lighting.mainLight)];
        }
        if (lighting.mainLight == m_MainShadowLight)
            GrowBox(m_MainShadow.receiverBounds, node.worldAABB);
    }
    if (!additiveShadows || !subShader.ForwardAddWantsShadows())
        return;
    const int32_t* lights = lighting.GetLights();
    // The additive lights come first in the index array, so the first `pixelLightCount` indices
    // are the ones that may need a map.
    for (int32_t j = 0; j < lighting.pixelLightCount; ++j)
    {
        const CulledLight& light = m_Lights.lights[static_cast<size_t>(lights[j])];
        if (!HasShadows(light))
            continue;
        ShadowLightEntry* entry = FindLocalShadow(lights[j]);
        if (entry == nullptr)
        {
            if (light.type != Light::kDirectional)
            {
                // A light whose nearest reach lies beyond the shadow distance shadows nothing here.
                const Vector3f position = light.light->GetGameObject().GetTransform()->GetPosition();
                // View space looks down negative z, so -viewZ is the light's depth. With a shadow
                // distance of 40, a light at depth 55 with range 10 reaches no nearer than 45 and
                // is skipped; with range 20 it reaches 35 and gets an entry.
                const float viewZ = m_Loop.GetWorldToCamera().MultiplyPoint3(position).z;
                if (m_ShadowData->shadowDistance < -viewZ - light.light->GetRange())
                    continue;
            }
            entry = &m_LocalShadows.emplace_back();
            entry->light = &light;
        }
        GrowBox(entry->receiverBounds, node.worldAABB);
    }
}

// False for every object until RenderShadowMaps has set `m_ShadowsAttempted`. That flag is set
// only when shadow data exists, so testing it first also guards the dereference of `m_ShadowData`.
bool ForwardRenderLoop::ReceivesShadows(const RenderObjectData& record) const
{
    return m_ShadowsAttempted && record.node->renderer->GetReceiveShadows() &&
           IsWithinShadowDistance(*m_ShadowData, record.node->worldAABB);
}

// Runs before any object is drawn, because it fills in the textures and matrices that the base and
// additive passes look up later.
void ForwardRenderLoop::RenderShadowMaps(RenderTexture* prePassShadows, bool clear)
{
    if (m_ShadowData == nullptr)
        return;
    ShadowCullData data = *m_ShadowData;
    const ShadowReceiverList run{m_Loop, m_Objects,
                                 std::span<const int32_t>(m_Receivers.data(), m_Receivers.size())};
    // The pre-pass has already resolved the main light's shadows to screen space, so no map is
    // rendered for it. The local lights below still need their own.
    if (m_MainShadowLight >= 0 && prePassShadows != nullptr && GetGraphicsCaps().hasScreenSpaceShadows)
    {
        m_MainShadow.texture = prePassShadows;
        m_MainShadowFromPrePass = true;
        m_ShadowsAttempted = true;
    }
    else if (m_MainShadowLight >= 0)
    {
        // The small margin also gives thickness to a flat box, such as that of a lone ground
        // plane.
        Expand(m_MainShadow.receiverBounds, 0.01f);
        RenderShadowMapForLight(run, m_MainShadow, data, m_SoftShadows, m_DualLightmaps, clear);
        m_ShadowsAttempted = true;
    }
    for (ShadowLightEntry& entry : m_LocalShadows)
    {
        Expand(entry.receiverBounds, 0.01f);
        RenderShadowMapForLight(run, entry, data, m_SoftShadows, false, clear);
        m_ShadowsAttempted = true;
    }
    // Points rendering back at the camera's target after the maps, and clears the shadow keywords
    // so that the first object does not inherit them.
    if (m_ShadowsAttempted)
    {
        SetupCameraRender(m_Loop.GetCamera(), kRenderFlagSetRenderTarget);
        SetShadowsOffKeywords();
    }
}

// Call only after the batcher's last flush, since pending draws may still sample these textures.
// The pre-pass texture belongs to its caller and is dropped without being released.
void ForwardRenderLoop::ReturnShadowMaps()
{
    RenderTexturePool* pool = GetRenderTexturePool();
    if (pool == nullptr)
        return;
    if (!m_MainShadowFromPrePass)
        pool->ReleaseTemporary(m_MainShadow.texture);
    m_MainShadow.texture = nullptr;
    for (ShadowLightEntry& entry : m_LocalShadows)
    {
        pool->ReleaseTemporary(entry.texture);
        entry.texture = nullptr;
    }
}

// Fills the per-object data, the lighting blocks, the pass entries and the shadow requests in one
// walk over the objects. An object without a usable shader or sub-shader gets no entry, so the
// draw can use `record.shader` without testing it.
void ForwardRenderLoop::Gather(bool linear, bool opaque)
{
    const QualitySettings* quality = TryGetQualitySettings();
    const uint32_t softVegetation =
        quality != nullptr && quality->GetCurrent().softVegetation ? kPassOptionSoftVegetation : 0u;
    // Without quality settings the budget is zero.
    const int32_t pixelLightBudget = quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
    const LightmapSettings* lightmaps = TryGetLightmapSettings();
    const bool dualLightmaps = lightmaps != nullptr && lightmaps->UseDualLightmapsInForward();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool rgbmLightmaps = caps.maxTexUnits >= 3 && caps.hasRGBMLightmaps;
    ColorRGBAf ambient = ColorRGBAf{0, 0, 0, 0};
    // Lighting is computed in linear space when `linear` is set, so the ambient colour has to be
    // converted to match.
    if (const RenderSettings* settings = GetRenderSettings())
        ambient = linear ? GammaToLinearSpace(settings->GetAmbientLight()) : settings->GetAmbientLight();

    const CullResults* results = m_Loop.GetCullResults();
    const bool perObjectLights = results != nullptr && !results->perObjectLightOffsets.empty();
    m_DualLightmaps = dualLightmaps;
    m_SoftShadows = SoftShadowBlurAllowed();
    // Additive lights cast shadows under the same switches as the main light.
    const bool shadows =
        opaque && results != nullptr && results->GetShadowCullData() != nullptr && ShadowsEnabled();
    // A null pointer here is what switches shadows off for the rest of the run: RenderShadowMaps
    // returns at once and no object counts as a receiver.
    m_ShadowData = shadows ? results->GetShadowCullData() : nullptr;
    if (shadows)
        m_Receivers.reserve(m_Objects.size());
    m_PerObject.resize_initialized(m_Objects.size());
    // An estimate with room for eight light indices per object, or 32 bytes beside each block.
    // Objects with more lights make the buffer grow.
    m_LightBlocks.reserve(m_Objects.size() * (sizeof(PerObjectLighting) + 8 * sizeof(int32_t)));
    m_Passes.reserve(m_Objects.size());

    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const RenderObjectData& record = m_Objects[i];
        const VisibleNode& node = *record.node;
        // Index 0xFD still selects a lightmap; 0xFE and 0xFF do not.
        const bool lightmapped = record.lightmapIndex < kFirstUnmappedIndex;
        const ShaderKit::RuntimeShader* form =
            record.shader != nullptr ? record.shader->GetParsedForm() : nullptr;
        if (form == nullptr)
            continue;
        int32_t subShaderIndex = record.subShaderIndex;
        bool fallback = false;
        // A sub-shader chosen by the record wins. Otherwise the shader's forward slot is tried,
        // then its vertex-lit slot, and only that last choice sets `fallback`, which limits the
        // object to vertex-lit passes and lights.
        if (subShaderIndex == -1)
        {
            subShaderIndex = form->GetRenderPathSlot(kForwardSlot);
            if (subShaderIndex == -1)
            {
                subShaderIndex = form->GetRenderPathSlot(lightmapped ? kVertexLightmapSlot : kVertexSlot);
                fallback = true;
            }
        }
        if (subShaderIndex < 0 || subShaderIndex >= form->GetSubShaderCount())
            continue;
        const ShaderKit::SubShader& subShader = form->GetSubShader(subShaderIndex);

        const std::span<const int32_t> lights =
            perObjectLights ? results->GetNodeLights(*record.node) : std::span<const int32_t>();
        ForwardObject& object = m_PerObject[i];
        // Must be read before BuildPerObjectLighting appends the block: the current size is where
        // the new block will start.
        object.lightingOffset = m_LightBlocks.size();
        PerObjectLightingOptions options;
        options.lightmapped = lightmapped;
        options.dualLightmaps = dualLightmaps;
        options.vertexLitOnly = fallback;
        options.pixelLightBudget = pixelLightBudget;
        // Tells the light builder that a forward sub-shader could not draw additive lights.
        options.noAdditivePass = !fallback && !subShader.HasForwardAddPass();
        options.ambient = ambient;
        BuildPerObjectLighting(m_LightBlocks, lights.data(), static_cast<int32_t>(lights.size()), m_Lights,
                               node, options);
        object.inverseScale = node.invScale;
        object.lodFade = node.lodFade;
        object.subShader = subShaderIndex;
        // The list holds every object in range, even one that does not receive shadows;
        // GatherShadowReceiver tests that flag itself before growing a light's box.
        if (shadows && IsWithinShadowDistance(*m_ShadowData, node.worldAABB))
        {
            m_Receivers.push_back(static_cast<int32_t>(i));
            GatherShadowReceiver(record, subShader, LightingOf(object), shadows);
        }

        const bool additiveLights = LightingOf(object).pixelLightCount > 0;
        const int32_t passCount = subShader.GetPassCount();
        int32_t suitable = 0;
        // Counts suitable passes ahead of the entries because the multi-pass bit goes on each of
        // them, the first included. Counting stops at two, as only one against several matters.
        for (int32_t j = 0; j < passCount && suitable < 2; ++j)
        {
            // The low 16 bits hold the required options and the next 8 the light mode: 0x00040001
            // means options 1 and light mode 4.
            const uint32_t word = subShader.GetPass(j)->GetLightModeAndOptions();
            suitable += IsForwardPassSuitable(softVegetation, word & 0xFFFF,
                                              static_cast<int32_t>((word >> 16) & 0xFF), lightmapped,
                                              rgbmLightmaps, fallback, additiveLights);
        }
        bool first = true;
        for (int32_t j = 0; j < passCount; ++j)
        {
            const uint32_t word = subShader.GetPass(j)->GetLightModeAndOptions();
            const int32_t lightMode = static_cast<int32_t>((word >> 16) & 0xFF);
            // The arguments must match those of the counting loop, or the multi-pass bit would
            // disagree with the entries written.
            if (!IsForwardPassSuitable(softVegetation, word & 0xFFFF, lightMode, lightmapped, rgbmLightmaps,
                                       fallback, additiveLights))
                continue;
            // For example, pass 2 with light mode 4, as the first of several suitable passes,
            // gives the word 0x03000402.
            m_Passes.push_back(
                {static_cast<uint32_t>(i), MakeForwardPassWord(j, lightMode, first, suitable >= 2)});
            first = false;
        }
    }
}

// Draws the object once for each of its additive lights, directly and not through the batcher. The
// caller must have flushed the batcher first, as light, scissor and pass state change here.
void ForwardRenderLoop::DrawAdditive(const RenderObjectData& record, const ForwardObject& object,
                                     int32_t pass, bool receives, GfxDevice& device)
{
    const PerObjectLighting& lighting = LightingOf(object);
    const int32_t* lights = lighting.GetLights();
    const RectInt viewport = RectfToRectInt(m_Loop.GetRenderRectangle());
    const bool scissorWas = device.IsScissorEnabled();
    int32_t scissor[4] = {};
    device.GetScissorRect(scissor);
    const VisibleNode& node = *record.node;
    for (int32_t j = 0; j < lighting.pixelLightCount; ++j)
    {
        const CulledLight& light = m_Lights.lights[static_cast<size_t>(lights[j])];
        // Only the last light is faded: with three lights the factors are 1, 1 and
        // `lastPixelLightFade`.
        ApplyAdditiveLight(light, j + 1 == lighting.pixelLightCount ? lighting.lastPixelLightFade : 1.0f);
        const bool local = light.type != Light::kDirectional;
        // A local light affects only part of the screen, so its draw is clipped to the light's
        // rectangle. Directional lights reach everywhere and keep the current scissor.
        if (local)
            SetLightScissor(light.screenRect, viewport, false, device);
        const bool shadowed = receives && HasShadows(light);
        if (shadowed)
        {
            const ShadowLightEntry* entry = FindLocalShadow(lights[j]);
            if (entry != nullptr && entry->texture != nullptr)
            {
                SetupShadowMapShaderParams(m_Loop.GetCamera(), *light.light, entry->texture,
                                           entry->worldToShadow, false);
                SetShadowKeywords(light.type, light.light->GetShadows(), !local, m_SoftShadows);
            }
        }
        // Set after the light and the shadow keywords, so that the pass is chosen with them in
        // force. A null result skips the draw, but the clean-up below still runs.
        if (const VertexChannelMap* channels =
                record.material->SetPassWithShader(pass, record.shader, object.subShader))
        {
            ApplyObjectMatrix(node.worldMatrix, node.transformType);
            node.renderer->Render(record.subsetIndex, *channels);
        }
        // Undone per light, because the next one may have no shadows.
        if (shadowed)
            SetShadowsOffKeywords();
        if (local)
            SetOrDisableScissor(scissorWas, RectInt{scissor[0], scissor[1], scissor[2], scissor[3]}, device);
    }
}

// Sets the lighting, lightmap and shadow state for a pass that is not additive. It must run before
// the material's pass is set; the caller turns the shadow keywords off again afterwards.
void ForwardRenderLoop::SetUpBaseLights(int32_t lightMode, const RenderObjectData& record,
                                        const ForwardObject& object, bool receives, GfxDevice& device)
{
    const PerObjectLighting& lighting = LightingOf(object);
    const LightmapSettings* lightmaps = TryGetLightmapSettings();
    const BaseRenderer& renderer = *record.node->renderer;
    // Static batches use the identity transform, scale 1 and offset 0, in place of the renderer's
    // own. PerformRendering picks the same value for its batch state, and the two must agree.
    const Vector4f tilingOffset =
        record.staticBatchKey != 0 ? Vector4f{1, 1, 0, 0} : renderer.GetLightmapTilingOffset();
    const int32_t lightmapIndex = record.lightmapIndex < kFirstUnmappedIndex ? record.lightmapIndex : -1;
    switch (lightMode)
    {
    case ShaderKit::kLightModeVertex:
    case ShaderKit::kLightModeVertexLM:
    case ShaderKit::kLightModeVertexLMRGBM:
        device.SetWorldMatrix(Matrix4x4f::identity);
        if (lightmaps != nullptr)
            SetupObjectLightmaps(*lightmaps, lightmapIndex, tilingOffset, true);
        // Vertex lights follow the pixel lights in the index array: with two pixel and three
        // vertex lights, they are indices 2 to 4.
        ApplyVertexLights(lighting.vertexLightCount, lighting.GetLights() + lighting.pixelLightCount,
                          m_Lights);
        break;
    case ShaderKit::kLightModeForwardBase:
        device.SetWorldMatrix(Matrix4x4f::identity);
        ApplyBaseLighting(lighting, m_Lights);
        if (lightmaps != nullptr)
            SetupObjectLightmaps(*lightmaps, lightmapIndex, tilingOffset, false);
        // Only one main light has a map, so an object lit by another main light must not sample
        // it.
        if (receives && lighting.mainLight >= 0 && lighting.mainLight == m_MainShadowLight &&
            m_MainShadow.texture != nullptr)
        {
            const Light& light = *m_MainShadow.light->light;
            SetupShadowMapShaderParams(m_Loop.GetCamera(), light, m_MainShadow.texture,
                                       m_MainShadow.worldToShadow, m_DualLightmaps);
            SetShadowKeywords(light.GetType(), light.GetShadows(), true, m_SoftShadows);
        }
        break;
    default:
    {
        // Other passes are lit by no light, so the vertex lights and the ambient harmonics left by
        // an earlier object are replaced with empty ones.
        ApplyVertexLights(0, nullptr, m_Lights);
        const PerObjectLighting none;
        UploadSHConstants(none.sh, device);
        if (lightmaps != nullptr)
            SetupObjectLightmaps(*lightmaps, lightmapIndex, tilingOffset, false);
        break;
    }
    }
}

// Renders the shadow maps, then walks the sorted entries. The rule throughout is to flush the
// batcher before changing state that its pending draws depend on.
void ForwardRenderLoop::PerformRendering(bool inDeferred, RenderTexture* prePassShadows, bool sRGBWrite,
                                         bool clear)
{
    GfxDevice& device = *GetGfxDevice();
    SetShadowsOffKeywords();
    const bool scissorWas = device.IsScissorEnabled();
    int32_t scissor[4] = {};
    device.GetScissorRect(scissor);
    // Comes before the view matrix, the sRGB state and the clear, all of which are meant for the
    // camera's target and not for a shadow map.
    RenderShadowMaps(prePassShadows, clear);
    device.SetViewMatrix(m_Loop.GetWorldToCamera());
    device.SetSRGBWrite(sRGBWrite);
    if (clear)
        m_Loop.GetCamera().Clear(false);

    const RenderSettings* settings = GetRenderSettings();
    RenderableWalk renderables(m_Loop);
    const bool runRenderables = !m_Loop.SkipsRenderables();
    int32_t currentQueue = m_Loop.GetQueueStart();
    ForwardBatchState previous;
    const VertexChannelMap* channels = nullptr;
    for (const ForwardPassEntry& entry : m_Passes)
    {
        const RenderObjectData& record = m_Objects[entry.objectIndex];
        const ForwardObject& object = m_PerObject[entry.objectIndex];
        BaseRenderer& renderer = *record.node->renderer;
        // Renderables between two queues run before the first entry of the higher queue, after the
        // pending draws are flushed to keep the order. Since layers sort ahead of queues, the
        // queue may drop again at a new layer: after 2450, an entry at 2000 leaves `currentQueue`
        // alone and runs nothing twice.
        if (record.queue > currentQueue)
        {
            m_Batcher.Flush();
            if (runRenderables)
                renderables.RunUpTo(record.queue);
            currentQueue = record.queue;
        }
        const int32_t lightMode = GetForwardLightMode(entry.passWord);
        const int32_t pass = GetForwardPassIndex(entry.passWord);

        ForwardBatchState state;
        state.rendererType = renderer.GetRendererType();
        state.transformType = record.node->transformType;
        state.inverseScale = object.inverseScale;
        state.lodFade = object.lodFade;
        state.material = record.material->GetInstanceID();
        state.shader = record.shader->GetInstanceID();
        state.subShaderIndex = object.subShader;
        state.lightMode = lightMode;
        state.passIndex = pass;
        // Points into the lighting blocks, which no longer move by this stage.
        state.lighting = &LightingOf(object);
        state.lightmapIndex = record.lightmapIndex;
        state.lightmapTilingOffset =
            record.staticBatchKey != 0 ? Vector4f{1, 1, 0, 0} : renderer.GetLightmapTilingOffset();
        state.customPropertiesHash = renderer.GetCustomPropertiesHash();
        state.customProperties = renderer.GetCustomProperties();
        const bool receives = ReceivesShadows(record);
        state.receivesShadows = receives;

        // Additive entries are excluded because DrawAdditive changes the light for every draw,
        // which leaves no state to share.
        const bool reuse = lightMode != ShaderKit::kLightModeForwardAdd && state == previous;
        if (reuse)
        {
            // In these cases the pass already set is kept, but the geometry is not merged with the
            // previous draws. The multi-pass test, for instance, keeps every object with two or
            // more suitable passes in a draw of its own.
            if ((record.staticBatchKey == 0 && inDeferred) || (entry.passWord & kForwardMultiPass) != 0 ||
                (m_MainShadowLight >= 0 && renderer.GetCastShadows()))
                m_Batcher.Flush();
        }
        else
        {
            // The pending draws belong to the previous pass and must go out before a new one is
            // set.
            m_Batcher.Flush();
            previous = state;
        }
        if (settings != nullptr)
            settings->PushAmbientToDevice();
        // Both values are part of the batch state, so on reuse they equal those already set and do
        // not disturb draws still pending.
        SetupLODFadeAndScale(device, object.lodFade, object.inverseScale);

        if (lightMode == ShaderKit::kLightModeForwardAdd)
        {
            // The additive draws set other passes, so the channels of the last base pass no longer
            // apply.
            channels = nullptr;
            DrawAdditive(record, object, pass, receives, device);
            continue;
        }
        if (!reuse)
        {
            SetUpBaseLights(lightMode, record, object, receives, device);
            channels = record.material->SetPassWithShader(pass, record.shader, object.subShader);
            // The pass has been set with its shadow keywords by now; clearing them keeps them from
            // reaching the next entry.
            if (lightMode == ShaderKit::kLightModeForwardBase)
                SetShadowsOffKeywords();
        }
        // The pass could not be set. Following entries that reuse this state find the same null
        // and are skipped as well.
        if (channels == nullptr)
            continue;
        DrawRecord(m_Batcher, record, *channels);
    }
    // Flushes the last batch while its keywords, scissor and shadow textures are still in place;
    // the lines below take all of them away.
    m_Batcher.Flush();
    SetShadowsOffKeywords();
    SetOrDisableScissor(scissorWas, RectInt{scissor[0], scissor[1], scissor[2], scissor[3]}, device);
    ReturnShadowMaps();
    // Runs the renderables after the last drawn queue, and all of them when the list had no
    // entries.
    if (runRenderables)
        renderables.RunUpTo(m_Loop.GetQueueEnd());
    device.SetSRGBWrite(false);
    device.SetViewMatrix(m_Loop.GetWorldToCamera());
}
} // namespace

ForwardLoopStorage* CreateForwardLoopStorage()
{
    return VEXEL_NEW(ForwardLoopStorage, kMemRenderer);
}

void DestroyForwardLoopStorage(ForwardLoopStorage* storage)
{
    VEXEL_DELETE(storage, kMemRenderer);
}

// Creates the storage on demand through the two functions above, which pair allocation and
// deletion under the same memory label.
ForwardLoopStorage& RenderLoop::GetForwardStorage()
{
    return m_ForwardStorage.Get(&CreateForwardLoopStorage, &DestroyForwardLoopStorage);
}

// Draws one list, opaque or transparent, from start to finish. Without a graphics device it
// returns before touching the storage.
void DoForwardShaderRenderLoop(RenderLoop& loop, const RenderObjectDataList& objects, bool opaque,
                               bool inDeferred, RenderTexture* prePassShadows, const CulledLightSet& lights,
                               bool linear, bool clear)
{
    if (GetGfxDevice() == nullptr)
        return;
    ForwardRenderLoop run(loop, objects, lights);
    run.Gather(linear, opaque);
    run.Sort(opaque);
    RenderTexture* target = ResolveRenderTexture(loop.GetCamera().GetCurrentTargetTexture());
    // The output is encoded to sRGB only in linear rendering, and then only for the screen (a null
    // target) or a texture marked for sRGB. A linear-format texture gets the values unconverted.
    const bool sRGBWrite = linear && (target == nullptr || target->GetSRGBReadWrite());
    run.PerformRendering(inDeferred, prePassShadows, sRGBWrite, clear);
}
