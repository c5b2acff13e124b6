/*
 * Draws a camera's deferred opaque list by light pre-pass, with DoPrePassRenderLoop running the
 * stages in a fixed order on one PrePassRenderLoop. Sorting comes first, because the base pass
 * then stores a sub-shader, stencil value and probe flag for each object at its index in the
 * sorted list, and the depth redraw and final pass read them back by that index. Records the base
 * pass cannot draw collect in a forward list in the loop's storage. The normals buffer has no
 * depth of its own, so it is paired with the camera's depth and stencil surface.
 */
#include "Runtime/Graphics/Camera/RenderPaths/PrePassRenderLoop.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderStates.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/LightManager.h"
#include "Runtime/Graphics/Camera/LightProbes.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/ObjectLightmaps.h"
#include "Runtime/Graphics/Camera/RenderPaths/Blit.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraDepthTextures.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRenderSetup.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/Internal/PrePassRenderLoop.h"
#include "Runtime/Graphics/Camera/RenderPaths/LightCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/PerObjectLighting.h"
#include "Runtime/Graphics/Camera/RenderPaths/ReplacementShaders.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowCulling.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Image/RenderTextureFormat.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// The render-path slot of the first sub-shader with pre-pass passes.
constexpr int32_t kPrePassSlot = 3;
// Lightmap indices from this one up draw without a lightmap.
constexpr uint16_t kFirstUnmappedIndex = 0xFE;
// Depth texture mode bits.
constexpr int32_t kDepthTextureBit = 1;
constexpr int32_t kDepthNormalsTextureBit = 2;

// Bit 4 belongs to the light volumes: the base pass never writes it.
constexpr uint8_t kBaseStencilWriteMask = 0xEF;

// Inverse scales closer than this count as equal when BatchContinues compares two records.
constexpr float kScaleEpsilon = 0.000001f;
constexpr float kLODFadeEpsilon = 0.0625f;

// Gives -1, 0 or 1 using only operator<. A nonzero result settles the order in DrawsBefore, and
// zero lets the next key decide.
template <class T> int Ascending(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Must stay a strict ordering, as std::sort requires: two records equal in every key return false
// both ways round. Keys that break batches are compared before distance, so nearest-first only
// orders records that tie on all the others.
bool DrawsBefore(const RenderObjectData& a, const RenderObjectData& b)
{
    // The key packs two signed 16-bit halves, and the low one is compared first. The casts keep
    // negative values below zero: a key of 0x0001FFFF has a low half of -1 and so sorts before a
    // key of 0.
    if (int c = Ascending(static_cast<int16_t>(a.sortingKey & 0xFFFF),
                          static_cast<int16_t>(b.sortingKey & 0xFFFF)))
        return c < 0;
    if (int c = Ascending(static_cast<int16_t>(a.sortingKey >> 16), static_cast<int16_t>(b.sortingKey >> 16)))
        return c < 0;
    if (int c = Ascending(a.queue, b.queue))
        return c < 0;
    if (int c = Ascending(a.lightmapIndex, b.lightmapIndex))
        return c < 0;
    // The swapped arguments put larger keys first. Records with equal keys end up near each other,
    // which matters because BatchContinues only looks at the record drawn just before.
    if (int c = Ascending(b.staticBatchKey, a.staticBatchKey))
        return c < 0;
    // A missing material sorts as id 0, so the comparison never dereferences null.
    const int32_t materialA = a.material != nullptr ? a.material->GetInstanceID() : 0;
    const int32_t materialB = b.material != nullptr ? b.material->GetInstanceID() : 0;
    if (int c = Ascending(materialA, materialB))
        return c < 0;
    // Nearest first; a NaN distance counts as the farthest, so the order stays strict.
    const float distanceA = std::isnan(a.sortDistance) ? -INFINITY : a.sortDistance;
    const float distanceB = std::isnan(b.sortDistance) ? -INFINITY : b.sortDistance;
    // The larger value is the nearer one: -2 draws before -10. Drawing near objects first lets the
    // depth test reject more of what lies behind them.
    return distanceA > distanceB;
}

// Returns null when there is no pool or the pool gives nothing, so callers check before use. The
// caller also has to hand the texture to the render loop with AddTemporaryTexture.
RenderTexture* Temporary(int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat)
{
    RenderTexturePool* pool = GetRenderTexturePool();
    RenderTexture* texture =
        pool != nullptr ? pool->GetTemporary(width, height, depthFormat, colorFormat, 0, kReadWriteLinear, 1)
                        : nullptr;
    // Point filtering makes later passes read the exact texel of a pixel, without blending in
    // normals or depths from its neighbours.
    if (texture != nullptr)
        texture->SetFilterMode(kPrePassPointFilter);
    return texture;
}

// The camera's target: its current texture, else the buffers it renders into.
RenderSurfaceHandle CameraTargetDepth(const Camera& camera)
{
    if (RenderTexture* target = ResolveRenderTexture(camera.GetCurrentTargetTexture()))
    {
        // The texture is created first, so that its depth surface exists when it is fetched.
        if (!target->IsCreated())
            target->Create();
        return target->GetDepthSurface();
    }
    // With no target texture, an explicitly set depth buffer wins over the back buffer. The result
    // is null only when there is no device or the chosen surface is itself null.
    if (camera.GetTargetDepthBuffer() != nullptr)
        return camera.GetTargetDepthBuffer();
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
}

// Without a target texture the answer is the 24-bit depth and stencil format, whichever surface
// CameraTargetDepth picks.
int32_t CameraTargetDepthFormat(const Camera& camera)
{
    const RenderTexture* target = ResolveRenderTexture(camera.GetCurrentTargetTexture());
    return target != nullptr ? target->GetDepthFormat() : kRTDepth24Stencil;
}

// The texture's colour with another depth surface.
void SetActiveWithDepth(RenderTexture& texture, RenderSurfaceHandle depth)
{
    if (!texture.IsCreated())
        texture.Create();
    RenderSurfaceHandle color = texture.GetColorSurface();
    RenderTexture::SetActiveSurfaces(1, &color, depth, &texture, 0, -1, 0);
}

// With dual lightmaps no object counts as probe-lit. The base pass stores the answer in the
// object, and the final pass relies on it to use the renderer's probes without a null check.
bool IsLightProbeLit(BaseRenderer& renderer, bool dualLightmaps)
{
    return !dualLightmaps && LightProbesForRenderer(renderer) != nullptr;
}

// Replaces the stencil wherever a fragment passes, so a pixel ends up with the value of the last
// object drawn there that passed the depth test. The write mask leaves bit 4 as it was.
void ApplyStencil(GfxDevice& device, uint8_t value)
{
    GfxStencilStateDesc desc;
    desc.stencilEnable = true;
    desc.readMask = 0xFF;
    desc.writeMask = kBaseStencilWriteMask;
    desc.stencilFuncFront = desc.stencilFuncBack = kCompareAlways;
    desc.stencilPassOpFront = desc.stencilPassOpBack = kStencilReplace;
    device.SetStencilState(MakeStencilState(device, desc), value);
}
} // namespace

const PrePassProperties& GetPrePassProperties()
{
    // The names are looked up once, on the first call. Entries that go through GetBuiltinIndex are
    // kept as positions in the device's built-in value arrays, so SetGlobalValues can write them
    // by index without a lookup.
    static const PrePassProperties s_Properties = []
    {
        PrePassProperties p;
        p.cameraDepthTexture = InternPropertyName("_CameraDepthTexture");
        p.cameraNormalsTexture = InternPropertyName("_CameraNormalsTexture");
        p.cameraDepthNormalsTexture = InternPropertyName("_CameraDepthNormalsTexture");
        p.lightPosition = InternPropertyName("_LightPos");
        p.lightDirection = InternPropertyName("_LightDir");
        p.lightColor = InternPropertyName("_LightColor");
        p.lightTexture = InternPropertyName("_LightTexture0");
        p.lightAttenuationTexture = InternPropertyName("_LightTextureB0");
        p.lightBuffer = InternPropertyName("_LightBuffer");
        p.lightAsQuad = InternPropertyName("_LightAsQuad");
        p.shadowMapTexture = InternPropertyName("_ShadowMapTexture");
        p.hdrLightPrePass = GetOrCreateShaderKeyword("HDR_LIGHT_PREPASS_ON");
        p.lightmapFade = InternPropertyName("vexel_LightmapFade").GetBuiltinIndex();
        p.shadowFadeCenterAndType = InternPropertyName("vexel_ShadowFadeCenterAndType").GetBuiltinIndex();
        p.ambient = InternPropertyName("vexel_Ambient").GetBuiltinIndex();
        p.lightMatrix = InternPropertyName("_LightMatrix0").GetBuiltinIndex();
        return p;
    }();
    return s_Properties;
}

const DeviceStencilState* MakeStencilState(GfxDevice& device, const GfxStencilStateDesc& desc)
{
    return device.CreateStencilState(desc);
}

LayerStencilBits BuildLayerStencilBits(const LightManager& lights)
{
    // Starts with every layer lit and keeps only those that all the lights light, so the
    // complement holds the layers at least one light excludes. With no lights it stays all ones
    // and no layer is excluded.
    uint32_t lit = ~0u;
    const LightManager::Lights& list = lights.GetAllLights();
    // A mask of 0 is skipped, since it would otherwise mark all 32 layers as excluded and use up
    // the four bits on layers 0 to 3.
    for (const LightManager::Lights::Node* node = list.begin(); node != list.end(); node = node->GetNext())
        if (const uint32_t mask = node->GetOwner()->GetCullingMask(); mask != 0)
            lit &= mask;
    return MakeLayerStencilBits(~lit);
}

LayerStencilBits MakeLayerStencilBits(uint32_t excludedLayers)
{
    LayerStencilBits layers;
    layers.excludedLayers = excludedLayers;
    int32_t bit = 3;
    // Stops once the four bits are spent. For 0x124, which excludes layers 2, 5 and 8, the layers
    // get 0x08, 0x04 and 0x02; a fifth excluded layer would keep 0.
    for (int32_t layer = 0; layer < 32 && bit >= 0; ++layer)
        if ((excludedLayers & (1u << layer)) != 0)
            layers.bits[layer] = static_cast<uint8_t>(1u << bit--);
    return layers;
}

// The counterpart of the layer bits in PrePassStencilValue: a light that finds one of these bits
// in a pixel knows the object's layer is outside its mask. If layer 5 holds 0x04, a mask without
// layer 5 yields 0x04. Layers without a bit add nothing.
uint8_t ExcludedLayerStencilBits(const LayerStencilBits& layers, uint32_t cullingMask)
{
    uint8_t bits = 0;
    for (int32_t layer = 0; layer < 32; ++layer)
        if ((cullingMask & (1u << layer)) == 0)
            bits |= layers.bits[layer];
    return bits;
}

// Combines fields that do not overlap. A lightmapped object within shadow distance on a layer with
// bit 0x08 gives 0x80 | 0x08 = 0x88; an object without lightmap or probes, beyond the distance, on
// a layer with bit 0x04 gives 0xC0 | 0x20 | 0x04 = 0xE4. Bit 4 is never set, which matches the
// write mask of ApplyStencil.
uint8_t PrePassStencilValue(const LayerStencilBits& layers, const PrePassStencilInput& object)
{
    uint8_t value = object.lightmapped || object.probeLit ? kStencilLightmapped : kStencilUnlightmapped;
    if (object.beyondShadowDistance)
        value |= kStencilBeyondShadows;
    // The range check guards the table index; a layer outside 0 to 31 simply gets no layer bit.
    if (object.layer >= 0 && object.layer < 32)
        value |= layers.bits[object.layer];
    return value;
}

PrePassLightPasses GetPrePassLightPasses(int32_t lightmappingKind, bool dualLightmaps)
{
    PrePassLightPasses passes;
    // The defaults already describe a single pass with no extra bits.
    if (lightmappingKind == 0)
        return passes;
    passes.extraBits[0] = 0x40;
    if (lightmappingKind == 1 && !dualLightmaps)
        return passes;
    // Reached by kind 1 with dual lightmaps and by every kind other than 0 and 1.
    passes.count = 2;
    passes.extraBits[1] = 0;
    return passes;
}

PrePassLoopStorage* CreatePrePassLoopStorage()
{
    // Allocated under the same memory label that DestroyPrePassLoopStorage frees with; the two
    // have to stay matched.
    return VEXEL_NEW(PrePassLoopStorage, kMemRenderer);
}

void DestroyPrePassLoopStorage(PrePassLoopStorage* storage)
{
    if (storage != nullptr)
        VEXEL_DELETE(storage, kMemRenderer);
}

// Passes both functions to the holder, so the storage is made and released by this file's code
// rather than by the render loop's.
PrePassLoopStorage& RenderLoop::GetPrePassStorage()
{
    return m_PrePassStorage.Get(&CreatePrePassLoopStorage, &DestroyPrePassLoopStorage);
}

// Prepares the loop's kept storage for one render. The shadow data may be null, which
// WithinShadowRange treats as everything being in range, and missing lightmap settings count as no
// dual lightmaps.
PrePassRenderLoop::PrePassRenderLoop(RenderLoop& loop, RenderObjectDataList& objects,
                                     const CulledLightSet& lights, bool linear)
    : m_Loop(loop), m_Objects(objects), m_Lights(lights), m_Storage(loop.GetPrePassStorage()),
      m_Linear(linear), m_HDR(loop.GetCamera().CalculateUsingHDR()),
      m_DualLightmaps(TryGetLightmapSettings() != nullptr &&
                      TryGetLightmapSettings()->GetLightmapsMode() == LightmapSettings::kDualLightmaps)
{
    // One entry per record, matched by index. The list must therefore keep its length from here
    // on, and its order once the base pass has filled the entries.
    m_Storage.perObject.resize_initialized(objects.size());
    // These lists still hold the previous render's records and are only appended to later, so they
    // have to be emptied here.
    m_Storage.forward.resize_uninitialized(0);
    m_Storage.depthRecords.resize_uninitialized(0);
    const CullResults* results = loop.GetCullResults();
    m_ShadowData = results != nullptr ? results->GetShadowCullData() : nullptr;
}

// Has to run before RenderBasePass: sorting later would pair records with other objects' stored
// sub-shaders and stencil values.
void PrePassRenderLoop::Sort()
{
    std::sort(m_Objects.begin(), m_Objects.end(), DrawsBefore);
}

// Has to run before the base pass, which needs the layer bits built at the end. It uses the device
// without a check, so the caller makes sure there is one.
void PrePassRenderLoop::SetGlobalValues()
{
    const PrePassProperties& properties = GetPrePassProperties();
    Vector4f* vectors = GetGfxDevice()->GetBuiltinParamValues().vectors;
    Vector4f fadeCenterAndType;
    ComputeLightShadowFadeParams(m_Loop.GetCamera(), 1.0f, m_LightmapFade, fadeCenterAndType);
    vectors[properties.lightmapFade] = m_LightmapFade;
    vectors[properties.shadowFadeCenterAndType] = fadeCenterAndType;
    // Without render settings the ambient light stays black. In linear rendering the stored colour
    // is converted before upload.
    ColorRGBAf ambient{0, 0, 0, 0};
    if (const RenderSettings* settings = GetRenderSettings())
        ambient = m_Linear ? GammaToLinearSpace(settings->GetAmbientLight()) : settings->GetAmbientLight();
    vectors[properties.ambient] = Vector4f(ambient.r, ambient.g, ambient.b, ambient.a);

    m_Layers = BuildLayerStencilBits(GetLightManager());
}

// True when any part of the object's box may lie within the shadow distance. The first test
// answers for most near objects from the stored view depth alone, without touching the matrix.
bool PrePassRenderLoop::WithinShadowRange(const RenderObjectData& record) const
{
    if (m_ShadowData == nullptr || record.viewDepth <= m_ShadowData->shadowDistance)
        return true;
    const Matrix4x4f& m = m_Loop.GetWorldToCamera();
    const Vector3f& extent = record.node->worldAABB.m_Extent;
    // The absolute values of the matrix's depth row, weighted by the box's half sizes, give how
    // far the box extends along the view axis. With a shadow distance of 40 and a view depth of
    // 45, a reach of 6 puts the near side at 39, in range, while a reach of 3 puts it at 42, out
    // of range.
    const float reach = std::fabs(m.Get(2, 0)) * extent.x + std::fabs(m.Get(2, 1)) * extent.y +
                        std::fabs(m.Get(2, 2)) * extent.z;
    return record.viewDepth - reach <= m_ShadowData->shadowDistance;
}

// Decides whether a record can join the batch of the last one drawn. Both objects' sub-shaders
// must already be filled in, and previousObject must be valid whenever previous is.
bool PrePassRenderLoop::BatchContinues(const RenderObjectData& record, const RenderObjectData* previous,
                                       const PrePassObject& object, const PrePassObject* previousObject) const
{
    // The first record, and one without a static batch key, always starts anew.
    if (previous == nullptr || record.staticBatchKey == 0)
        return false;
    const VisibleNode& a = *record.node;
    const VisibleNode& b = *previous->node;
    return a.transformType == b.transformType && record.material == previous->material &&
           record.shader == previous->shader && object.subShader == previousObject->subShader &&
           a.renderer->GetCustomPropertiesHash() == b.renderer->GetCustomPropertiesHash() &&
           std::fabs(a.invScale - b.invScale) < kScaleEpsilon &&
           std::fabs(a.lodFade - b.lodFade) < kLODFadeEpsilon;
}

// Fills the per-object entries that the later stages depend on, and returns null before filling
// any when no texture is available. Objects without a usable sub-shader are moved to the forward
// list in sorted order.
RenderTexture* PrePassRenderLoop::RenderBasePass()
{
    GfxDevice& device = *GetGfxDevice();
    Camera& camera = m_Loop.GetCamera();
    RenderTexture* normals = Temporary(-1, -1, kRTDepthNone, kPrePassColorFormat);
    if (normals == nullptr)
        return nullptr;
    m_Loop.AddTemporaryTexture(normals);
    m_TargetDepth = CameraTargetDepth(camera);
    SetActiveWithDepth(*normals, m_TargetDepth);
    // The colour buffer is new and is cleared in either case. The depth and stencil belong to the
    // camera's target, so a camera that does not clear keeps what was drawn there before.
    const uint32_t clearFlags = camera.GetClearFlags() == Camera::kDontClear
                                    ? kGfxClearColor
                                    : kGfxClearColor | kGfxClearDepth | kGfxClearStencil;
    device.Clear(clearFlags, ColorRGBAf{0, 0, 0, 0}, 1.0f, 0);
    device.SetViewMatrix(m_Loop.GetWorldToCamera());

    DrawBatcher& batcher = m_Storage.batcher;
    const RenderObjectData* previous = nullptr;
    const PrePassObject* previousObject = nullptr;
    int32_t lastPass = -1;
    int32_t lastStencil = -1;
    const VertexChannelMap* channels = nullptr;
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const RenderObjectData& record = m_Objects[i];
        PrePassObject& object = m_Storage.perObject[i];
        BaseRenderer& renderer = *record.node->renderer;
        const bool inShadowRange = WithinShadowRange(record);
        const bool receiver = inShadowRange && renderer.GetReceiveShadows();
        const ShaderKit::RuntimeShader* form =
            record.shader != nullptr ? record.shader->GetParsedForm() : nullptr;
        // An index chosen for the record takes precedence over the shader's pre-pass slot. Either
        // can be out of range for this shader, hence the check that follows.
        object.subShader = record.subShaderIndex >= 0
                               ? record.subShaderIndex
                               : (form != nullptr ? form->GetRenderPathSlot(kPrePassSlot) : -1);
        if (form == nullptr || object.subShader < 0 || object.subShader >= form->GetSubShaderCount())
        {
            // -1 marks the record as not drawn here, and the depth redraw and the final pass skip
            // it.
            object.subShader = -1;
            m_Storage.forward.push_back(record);
            // Objects left to the forward path still receive shadows, so they widen the receiver
            // bounds too.
            if (receiver)
                m_ReceiverBounds = CombineMinMaxAABB(m_ReceiverBounds, MinMaxAABB(record.node->worldAABB));
            continue;
        }
        const ShaderKit::SubShader& subShader = form->GetSubShader(object.subShader);
        if (!BatchContinues(record, previous, object, previousObject))
        {
            batcher.Flush();
            // Forces the next pass to be set up again, since a new batch may have another material
            // or shader even when the pass number is the same.
            lastPass = -1;
        }
        previous = &record;
        previousObject = &object;
        SetupLODFadeAndScale(device, record.node->lodFade, record.node->invScale);

        object.probeLit = IsLightProbeLit(renderer, m_DualLightmaps);
        PrePassStencilInput input;
        input.lightmapped = record.lightmapIndex < kFirstUnmappedIndex;
        input.probeLit = object.probeLit;
        input.beyondShadowDistance = !inShadowRange;
        input.layer = renderer.GetLayer();
        object.stencil = PrePassStencilValue(m_Layers, input);

        for (int32_t pass = 0; pass < subShader.GetPassCount(); ++pass)
        {
            const uint32_t word = subShader.GetPass(pass)->GetLightModeAndOptions();
            // The pass's light mode sits in bits 16 to 23 of the word; passes made for other
            // stages are skipped.
            if (static_cast<int32_t>((word >> 16) & 0xFF) != ShaderKit::kLightModePrepassBase)
                continue;
            if (pass != lastPass || object.stencil != lastStencil || batcher.GetCount() <= 1)
            {
                // Records already collected must be drawn under the old pass and stencil value
                // before either changes. A change of stencil alone, such as an object on another
                // layer, therefore splits a static batch.
                if (pass != lastPass || object.stencil != lastStencil)
                    batcher.Flush();
                // The pass sets its own stencil state; the object's value goes over it.
                channels = record.material->SetPassWithShader(pass, record.shader, object.subShader);
                ApplyStencil(device, object.stencil);
                lastPass = pass;
                lastStencil = object.stencil;
            }
            if (receiver)
                m_ReceiverBounds = CombineMinMaxAABB(m_ReceiverBounds, MinMaxAABB(record.node->worldAABB));
            if (channels != nullptr)
                DrawRecord(batcher, record, *channels);
        }
    }
    // Draws the last batch while the normals buffer is still the target.
    batcher.Flush();
    return normals;
}

// Returns null when the device has no depth-format textures or none is available, and the caller
// then uses the normals buffer in its place. Must follow RenderBasePass, since it needs either the
// depth drawn there or the stored sub-shaders.
RenderTexture* PrePassRenderLoop::MakeDepthTexture(RenderTexture* normals)
{
    GfxDevice& device = *GetGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    Camera& camera = m_Loop.GetCamera();
    if (!caps.supportsRenderTextureFormat[kRTFormatDepth])
        return nullptr;
    if (caps.copiesDeferredDepth)
    {
        // The copy takes the depth format of the camera's own target instead of a fixed one.
        RenderTexture* depth = Temporary(-1, -1, CameraTargetDepthFormat(camera), kRTFormatDepth);
        if (depth == nullptr)
            return nullptr;
        m_Loop.AddTemporaryTexture(depth);
        if (!depth->IsCreated())
            depth->Create();
        device.ResolveDepthIntoTexture(depth->GetColorSurface(), depth->GetDepthSurface());
        return depth;
    }
    // The device cannot copy depth: the pre-pass objects draw their base passes again into a
    // depth texture of their own.
    RenderTexture* depth = Temporary(-1, -1, kRTDepth24Stencil, kRTFormatDepth);
    if (depth == nullptr)
        return nullptr;
    m_Loop.AddTemporaryTexture(depth);
    RenderTexture::SetActive(depth);
    device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf{0, 0, 0, 0}, 1.0f, 0);
    device.SetViewMatrix(m_Loop.GetWorldToCamera());
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const RenderObjectData& record = m_Objects[i];
        const PrePassObject& object = m_Storage.perObject[i];
        if (object.subShader < 0)
            continue;
        SetupLODFadeAndScale(device, record.node->lodFade, record.node->invScale);
        const ShaderKit::SubShader& subShader =
            record.shader->GetParsedForm()->GetSubShader(object.subShader);
        for (int32_t pass = 0; pass < subShader.GetPassCount(); ++pass)
        {
            const uint32_t word = subShader.GetPass(pass)->GetLightModeAndOptions();
            if (static_cast<int32_t>((word >> 16) & 0xFF) != ShaderKit::kLightModePrepassBase)
                continue;
            if (const VertexChannelMap* channels =
                    record.material->SetPassWithShader(pass, record.shader, object.subShader))
            {
                ApplyObjectMatrix(record.node->worldMatrix, record.node->transformType);
                record.node->renderer->Render(record.subsetIndex, *channels);
            }
        }
    }
    // The redraw switched targets, so the normals buffer and the camera's depth are made current
    // again.
    SetActiveWithDepth(*normals, CameraTargetDepth(camera));
    return depth;
}

// Adds forward objects to the depth texture before lighting reads it. With the depth mode bit set,
// all of them go in; otherwise only shadow receivers with a forward sub-shader do, and only when
// the main light casts shadows. It leaves the depth texture as the target, so the caller sets the
// target again.
void PrePassRenderLoop::RenderForwardObjectsIntoDepth(RenderTexture* depthTexture)
{
    Camera& camera = m_Loop.GetCamera();
    const bool everything = (camera.GetDepthTextureMode() & kDepthTextureBit) != 0;
    const bool mainShadows = m_Lights.hasMainLight && !m_Lights.lights.empty() &&
                             m_Lights.lights[0].light != nullptr &&
                             m_Lights.lights[0].light->GetShadows() != 0;
    if (depthTexture == nullptr || !GetGraphicsCaps().hasNativeDepthTexture ||
        (!everything && !mainShadows) || m_Storage.forward.empty())
        return;
    Shader* shader = FindDepthTextureShader();
    if (shader == nullptr)
        return;
    RenderObjectDataList& records = m_Storage.depthRecords;
    for (const RenderObjectData& record : m_Storage.forward)
    {
        const ShaderKit::RuntimeShader* form =
            record.shader != nullptr ? record.shader->GetParsedForm() : nullptr;
        if (everything || (record.node->renderer->GetReceiveShadows() && form != nullptr &&
                           form->GetRenderPathSlot(kForwardSlot) >= 0))
            records.push_back(record);
    }
    if (records.empty())
        return;
    RenderTexture::SetActive(depthTexture);
    RenderRecordsWithShaderReplacement(std::span<const RenderObjectData>(records.data(), records.size()),
                                       *shader, "RenderType");
}

// Draws into the camera's own target, so it follows the lighting stage whose result it reads. The
// light buffer may be null.
void PrePassRenderLoop::RenderFinalPass(RenderTexture* lightBuffer)
{
    GfxDevice& device = *GetGfxDevice();
    Camera& camera = m_Loop.GetCamera();
    SetupCameraRender(camera, kRenderFlagSetRenderTarget);
    RenderTexture* target = ResolveRenderTexture(camera.GetCurrentTargetTexture());
    // The hardware converts to sRGB on write only in linear rendering without HDR, and only if the
    // target is the screen or a texture marked for sRGB.
    device.SetSRGBWrite(m_Linear && !m_HDR && (target == nullptr || target->GetSRGBReadWrite()));
    camera.Clear(true);

    const PrePassProperties& properties = GetPrePassProperties();
    if (lightBuffer != nullptr)
        lightBuffer->SetGlobalShaderProperty(properties.lightBuffer);
    else if (Texture2D* fallback = m_HDR ? GetBuiltinBlackTexture() : GetBuiltinWhiteTexture())
        if (ShaderKit::PropertySheet* sheet = ShaderKit::GetGlobalPropertySheet())
            sheet->SetTextureWithPlacement(properties.lightBuffer, fallback, 1.0f, 1.0f, 0.0f, 0.0f);
    if (m_HDR)
        GlobalShaderKeywordSet().Enable(properties.hdrLightPrePass);
    else
        GlobalShaderKeywordSet().Disable(properties.hdrLightPrePass);
    device.SetViewMatrix(m_Loop.GetWorldToCamera());

    const LightmapSettings* lightmaps = TryGetLightmapSettings();
    ColorRGBAf ambient{0, 0, 0, 0};
    if (const RenderSettings* settings = GetRenderSettings())
        ambient = m_Linear ? GammaToLinearSpace(settings->GetAmbientLight()) : settings->GetAmbientLight();
    DrawBatcher& batcher = m_Storage.batcher;
    const RenderObjectData* previous = nullptr;
    const PrePassObject* previousObject = nullptr;
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const RenderObjectData& record = m_Objects[i];
        const PrePassObject& object = m_Storage.perObject[i];
        if (object.subShader < 0)
            continue;
        const bool joins = BatchContinues(record, previous, object, previousObject);
        // Flushes before the per-object values below change, so that the finished batch draws with
        // its own.
        if (!joins)
            batcher.Flush();
        previous = &record;
        previousObject = &object;
        BaseRenderer& renderer = *record.node->renderer;
        SetupLODFadeAndScale(device, record.node->lodFade, record.node->invScale);
        // Starts at zero for every object, so one that is not probe-lit uploads zeros and not its
        // predecessor's coefficients.
        float sh[LightProbeCoefficients::kCount] = {};
        if (object.probeLit)
        {
            int32_t cell = -1;
            Vector4f weights;
            float t = 0.0f;
            LightProbesForRenderer(renderer)->GetInterpolatedLightProbe(record.node->worldAABB.m_Center,
                                                                        &renderer, sh, cell, weights, t);
            // Adds the scaled ambient colour to the first three coefficients, one per channel: an
            // ambient red of 0.2 adds about 0.709 to sh[0].
            sh[0] += ambient.r * 3.5449077f;
            sh[1] += ambient.g * 3.5449077f;
            sh[2] += ambient.b * 3.5449077f;
        }
        if (lightmaps != nullptr)
        {
            // A statically batched record uses identity tiling and offset in place of the
            // renderer's own.
            const Vector4f tilingOffset =
                record.staticBatchKey != 0 ? Vector4f{1, 1, 0, 0} : renderer.GetLightmapTilingOffset();
            // Index 0xFD is still passed as a lightmap, while 0xFE and above become -1, meaning
            // none.
            SetupObjectLightmaps(*lightmaps,
                                 record.lightmapIndex < kFirstUnmappedIndex ? record.lightmapIndex : -1,
                                 tilingOffset, false);
        }
        UploadSHConstants(sh, device);
        const ShaderKit::SubShader& subShader =
            record.shader->GetParsedForm()->GetSubShader(object.subShader);
        for (int32_t pass = 0; pass < subShader.GetPassCount(); ++pass)
        {
            const uint32_t word = subShader.GetPass(pass)->GetLightModeAndOptions();
            if (static_cast<int32_t>((word >> 16) & 0xFF) != ShaderKit::kLightModePrepassFinal)
                continue;
            // For a record that starts a batch, each pass is drawn before the next one replaces
            // its state.
            if (!joins)
                batcher.Flush();
            if (const VertexChannelMap* channels =
                    record.material->SetPassWithShader(pass, record.shader, object.subShader))
                DrawRecord(batcher, record, *channels);
        }
    }
    // The last batch has to be drawn before sRGB writing is turned off, or it would be written
    // without the conversion.
    batcher.Flush();
    device.SetSRGBWrite(false);
}

// Runs only when the camera's depth texture mode asks for it. The early returns come before any
// change of target, so the camera's target is restored only on the path that left it.
RenderTexture* PrePassRenderLoop::RenderDepthNormals()
{
    Camera& camera = m_Loop.GetCamera();
    if ((camera.GetDepthTextureMode() & kDepthNormalsTextureBit) == 0)
        return nullptr;
    Material* combine = GetPrePassCombineDepthNormalsMaterial();
    if (combine == nullptr)
        return nullptr;
    RenderTexture* texture = Temporary(-1, -1, kRTDepthNone, kPrePassColorFormat);
    if (texture == nullptr)
        return nullptr;
    m_Loop.AddTemporaryTexture(texture);
    RenderTexture::SetActive(texture);
    GetGfxDevice()->Clear(kGfxClearColor, ColorRGBAf{0.5f, 0.5f, 1, 1}, 1.0f, 0);
    DrawBlit(nullptr, texture, *combine, 0, false);
    texture->SetGlobalShaderProperty(GetPrePassProperties().cameraDepthNormalsTexture);
    SetupCameraRender(camera, kRenderFlagSetRenderTarget);
    return texture;
}

// Runs the stages in the order their data requires. The results are reset first, so an early
// return leaves no pointers from an earlier render.
void DoPrePassRenderLoop(RenderLoop& loop, RenderObjectDataList& objects, const CulledLightSet& lights,
                         bool linear, PrePassResults& results)
{
    results = PrePassResults{};
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    PrePassRenderLoop run(loop, objects, lights, linear);
    // The list lives in the loop's storage and not in the local object, so the pointer remains
    // usable after this function returns.
    results.forwardObjects = &run.GetForwardObjects();
    run.Sort();
    run.SetGlobalValues();
    RenderTexture* normals = run.RenderBasePass();
    if (normals == nullptr)
    {
        // Without a normals buffer every record goes to the forward path.
        RenderObjectDataList& forward = loop.GetPrePassStorage().forward;
        forward.resize_uninitialized(0);
        for (const RenderObjectData& record : objects)
            forward.push_back(record);
        SetupCameraRender(loop.GetCamera(), kRenderFlagSetRenderTarget);
        return;
    }
    results.depthTexture = run.MakeDepthTexture(normals);
    results.depthTextureIsOwn = results.depthTexture != nullptr;
    // The normals buffer then serves as the depth texture; the flag tells later code that it has
    // no depth surface of its own.
    if (results.depthTexture == nullptr)
        results.depthTexture = normals;
    run.RenderForwardObjectsIntoDepth(results.depthTextureIsOwn ? results.depthTexture : nullptr);
    // Drawing the forward objects may have left the depth texture as the target, so the normals
    // buffer and camera depth are set again for the lighting stage.
    SetActiveWithDepth(*normals, CameraTargetDepth(loop.GetCamera()));
    RenderTexture* lightBuffer =
        run.RenderLighting(normals, results.depthTexture, results.screenSpaceShadows);
    // Comes after lighting because the lights test the stencil values that the base pass wrote.
    if (loop.GetCamera().GetClearStencilAfterLightingPass())
        device->Clear(kGfxClearStencil, ColorRGBAf{0, 0, 0, 0}, 1.0f, 0);
    run.RenderFinalPass(lightBuffer);
    // Hands the buffer to the render loop, which keeps it until the camera finishes.
    if (lightBuffer != nullptr)
        loop.AddTemporaryTexture(lightBuffer);
    results.depthNormalsTexture = run.RenderDepthNormals();
    device->SetViewMatrix(loop.GetWorldToCamera());
}

// Draws each list only where the matching texture was made, and does nothing for an empty list.
void RenderForwardObjectsIntoDepthTextures(Camera& camera, const PrePassResults& results,
                                           const RenderObjectDataList& records, bool transparent)
{
    if (records.empty())
        return;
    const int32_t mode = camera.GetDepthTextureMode();
    const std::span<const RenderObjectData> list(records.data(), records.size());
    bool drew = false;
    // Only transparent records are drawn here; opaque forward ones are added earlier by
    // RenderForwardObjectsIntoDepth when the depth texture is its own.
    if ((mode & kDepthTextureBit) != 0 && GetGraphicsCaps().hasNativeDepthTexture && transparent &&
        results.depthTexture != nullptr)
    {
        if (Shader* shader = FindDepthTextureShader())
        {
            // A depth texture of its own brings its depth surface along; the normals buffer needs
            // the camera's for the depth test.
            if (results.depthTextureIsOwn)
                RenderTexture::SetActive(results.depthTexture);
            else
                SetActiveWithDepth(*results.depthTexture, CameraTargetDepth(camera));
            RenderRecordsWithShaderReplacement(list, *shader, "RenderType");
            drew = true;
        }
    }
    if ((mode & kDepthNormalsTextureBit) != 0 && results.depthNormalsTexture != nullptr)
    {
        if (Shader* shader = FindDepthNormalsTextureShader())
        {
            // This texture was made without depth, so the camera's depth surface hides records
            // behind what is already drawn.
            SetActiveWithDepth(*results.depthNormalsTexture, CameraTargetDepth(camera));
            RenderRecordsWithShaderReplacement(list, *shader, "RenderType");
            drew = true;
        }
    }
    // The target is restored only if a draw above changed it.
    if (drew)
        SetupCameraRender(camera, kRenderFlagSetRenderTarget);
}
