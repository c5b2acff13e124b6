/*
 * Renders one light's shadow map for the forward path and sets the shader values through which
 * receivers sample it. RenderShadowMapForLight draws the map and stores it with the first
 * cascade's matrix in the light's entry; for a directional light on a device with screen-space
 * shadows it passes the map on to CollectScreenSpaceShadows. That sorts the receivers by collector
 * key, draws them with their collector passes into a pooled texture, gives the map back and
 * returns the new texture in its place. SetupShadowMapShaderParams writes to the global builtin
 * parameter values, so one light's values replace those of the light before.
 */
#include "Runtime/Graphics/Camera/RenderPaths/ForwardShadows.h"

#include <algorithm>

#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRenderSetup.h"
#include "Runtime/Graphics/Camera/RenderPaths/LightCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowBlur.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowMapRendering.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/RenderTextureFormat.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"

namespace
{
int32_t ShadowParamIndex(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property.GetBuiltinIndex();
}

// Slots in the builtin value arrays: worldToShadow indexes the matrices, the others index the
// vectors.
struct ShadowParamIndices
{
    int32_t worldToShadow;
    int32_t lightPositionRange;
    int32_t lightmapFade;
    int32_t lightShadowData;
    int32_t fadeCenterAndType;
    int32_t offsets[4];
};

const ShadowParamIndices& ShadowParams()
{
    // The names are looked up once, on the first call; later calls only read the stored indices.
    static const ShadowParamIndices s_Indices{
        ShadowParamIndex("_World2Shadow"),
        ShadowParamIndex("_LightPositionRange"),
        ShadowParamIndex("vexel_LightmapFade"),
        ShadowParamIndex("_LightShadowData"),
        ShadowParamIndex("vexel_ShadowFadeCenterAndType"),
        {ShadowParamIndex("_ShadowOffsets0"), ShadowParamIndex("_ShadowOffsets1"),
         ShadowParamIndex("_ShadowOffsets2"), ShadowParamIndex("_ShadowOffsets3")}};
    return s_Indices;
}

FastPropertyName ShadowMapTextureProperty()
{
    static const FastPropertyName s_Name = []
    {
        FastPropertyName name;
        name.Init("_ShadowMapTexture");
        return name;
    }();
    return s_Name;
}

// The collector keys of up to this many receivers stay on the stack.
constexpr size_t kStackCollectorKeys = 1984 / sizeof(ShadowCollectorKey);
const ColorRGBAf kCollectorClearColor{1.0f, 1.0f, 1.0f, 0.0f};

// Word 1 decides first, so receivers with the same material collector key become neighbours and
// can share one pass setup. objectIndex is not compared, so records with equal keys may come out
// in either order.
bool CollectorKeyLess(const ShadowCollectorKey& a, const ShadowCollectorKey& b)
{
    if (a.word1 != b.word1)
        return a.word1 < b.word1;
    return a.word0 < b.word0;
}

// The camera's own target, when its depth can hold the collection's depth test.
RenderTexture* ReusableCameraTarget(const Camera& camera)
{
    RenderTexture* target = ResolveRenderTexture(camera.GetCurrentTargetTexture());
    // The collection texture has one sample, and colour and depth surfaces bound together must
    // agree in sample count, so a multisampled target is turned down like one without depth. The
    // caller then takes a texture with a depth buffer of its own.
    if (target == nullptr || target->GetDepthFormat() == kRTDepthNone || target->GetAntiAliasing() > 1)
        return nullptr;
    if (!target->IsCreated() && !target->Create())
        return nullptr;
    return target;
}

void DrawCollectors(const ShadowReceiverList& run, const ShadowCollectorKey* keys, size_t count, bool direct)
{
    DrawBatcher batcher;
    const VertexChannelMap* channels = nullptr;
    uint32_t previousWord0 = 0;
    uint32_t previousWord1 = 0;
    uint32_t previousProperties = 0;
    bool first = true;
    for (size_t k = 0; k < count; ++k)
    {
        const ShadowCollectorKey& key = keys[k];
        const RenderObjectData& record = run.objects[key.objectIndex];
        const VisibleNode& node = *record.node;
        BaseRenderer& renderer = *node.renderer;
        // The depth bits only order the records. They are masked out here so that two receivers
        // differing in nothing but depth still join in one batch.
        const uint32_t word0 = key.word0 & ~kShadowDepthBits;
        const uint32_t properties = renderer.GetCustomPropertiesHash();
        const int32_t subShader = record.subShaderIndex;
        // A record is drawn by itself when direct is set, when it is the first, or when its custom
        // properties differ from its predecessor's. The flush sends out the gathered draws while
        // their own pass is still set. With direct off, equal properties and materials A, A, B,
        // the first A is drawn at once, the second goes to the batcher, and B flushes it and sets
        // its own pass.
        if (direct || first || properties != previousProperties)
        {
            batcher.Flush();
            channels = record.material->SetShadowCollectorPassWithShader(record.shader, subShader);
            if (channels != nullptr)
            {
                ApplyObjectMatrix(node.worldMatrix, node.transformType);
                renderer.Render(record.subsetIndex, *channels);
            }
        }
        else
        {
            if (word0 != previousWord0 || key.word1 != previousWord1)
            {
                batcher.Flush();
                channels = record.material->SetShadowCollectorPassWithShader(record.shader, subShader);
            }
            // Null channels mean that no pass was set, so the record is skipped. Following records
            // with the same words and properties reuse the null and are skipped too, without
            // another try.
            if (channels != nullptr)
                AddShadowPassDraw(batcher, renderer, record.subsetIndex, *channels, node.worldMatrix,
                                  node.transformType);
        }
        previousWord0 = word0;
        previousWord1 = key.word1;
        previousProperties = properties;
        first = false;
    }
    batcher.Flush();
}
} // namespace

// With a null map the matrix, light and fade values are still set, but the texture property and
// the four offsets keep what they held before.
void SetupShadowMapShaderParams(const Camera& camera, const Light& light, RenderTexture* shadowMap,
                                const Matrix4x4f& worldToShadow, bool zeroFade)
{
    const ShadowParamIndices& indices = ShadowParams();
    BuiltinShaderParamValues& values = GetBuiltinParamValues();
    values.matrices[indices.worldToShadow] = worldToShadow;
    if (shadowMap != nullptr)
        shadowMap->SetGlobalShaderProperty(ShadowMapTextureProperty());
    if (light.GetType() == Light::kPoint)
    {
        const Vector3f position = light.GetGameObject().GetTransform()->GetPosition();
        const float range = light.GetRange();
        // w is the reciprocal of the range, so a distance multiplied by it reaches 1 at the
        // light's edge: range 10 gives 0.1. A zero range gives 0 instead of a division by zero.
        values.vectors[indices.lightPositionRange] =
            Vector4f(position.x, position.y, position.z, range != 0.0f ? 1.0f / range : 0.0f);
    }
    Vector4f fade;
    Vector4f fadeCenterAndType;
    ComputeLightShadowFadeParams(camera, light.GetShadowStrength(), fade, fadeCenterAndType);
    values.vectors[indices.lightmapFade] = fade;
    // With zeroFade only x and y reach _LightShadowData, while vexel_LightmapFade keeps all four
    // components.
    values.vectors[indices.lightShadowData] = zeroFade ? Vector4f(fade.x, fade.y, 0.0f, 0.0f) : fade;
    values.vectors[indices.fadeCenterAndType] = fadeCenterAndType;
    if (shadowMap == nullptr || shadowMap->GetWidth() <= 0 || shadowMap->GetHeight() <= 0)
        return;
    // Half a texel in the map's texture coordinates. A map 1024 wide gives x = 0.5 / 1024, about
    // 0.00049, so the left and right samples lie one whole texel apart, centred on the looked-up
    // point.
    const float x = 0.5f / static_cast<float>(shadowMap->GetWidth());
    const float y = 0.5f / static_cast<float>(shadowMap->GetHeight());
    values.vectors[indices.offsets[0]] = Vector4f(-x, -y, 0.0f, 0.0f);
    values.vectors[indices.offsets[1]] = Vector4f(x, -y, 0.0f, 0.0f);
    values.vectors[indices.offsets[2]] = Vector4f(-x, y, 0.0f, 0.0f);
    values.vectors[indices.offsets[3]] = Vector4f(x, y, 0.0f, 0.0f);
}

size_t BuildShadowCollectorKeys(const ShadowReceiverList& run, ShadowCollectorKey* keys)
{
    const Matrix4x4f& worldToClip = run.loop.GetCamera().GetWorldToClipMatrix();
    size_t count = 0;
    for (const int32_t index : run.receivers)
    {
        const RenderObjectData& record = run.objects[static_cast<size_t>(index)];
        // A receiver without a collector pass gets no key and is not drawn into the collection, so
        // the count can be smaller than the receiver list and only that many keys are filled.
        if (record.shader == nullptr || record.material == nullptr ||
            record.shader->GetShadowCollectorPass(record.subShaderIndex) == nullptr)
            continue;
        const VisibleNode& node = *record.node;
        record.material->EnsurePropertySheet();
        // The stored index points into run.objects, not into run.receivers, so the record can
        // still be found after the sort.
        keys[count++] =
            ShadowCollectorKey{MakeShadowKeyWord0(GetShadowBatchingIdentifier(*node.renderer),
                                                  static_cast<uint32_t>(node.transformType),
                                                  QuantizeClipDepth(worldToClip, node.worldAABB.m_Center)),
                               record.material->GetShadowCollectorHash(), static_cast<uint32_t>(index)};
    }
    std::sort(keys, keys + count, CollectorKeyLess);
    return count;
}

// The map goes back to the pool in here, both when no collection texture can be had and after the
// draws, so the caller must drop its pointer to the map and go on with the result.
RenderTexture* CollectScreenSpaceShadows(const ShadowReceiverList& run, RenderTexture* shadowMap,
                                         const Light& light, const Matrix4x4f matrices[kMaxShadowCascades],
                                         const ShadowCullData& cullData, bool softBlurAllowed,
                                         bool dualLightmaps, bool clear)
{
    RenderTexturePool* pool = GetRenderTexturePool();
    GfxDevice* device = GetGfxDevice();
    if (pool == nullptr || device == nullptr)
        return nullptr;
    Camera& camera = run.loop.GetCamera();
    ShadowCollectorKey stackKeys[kStackCollectorKeys];
    dynamic_array<ShadowCollectorKey> heapKeys(kMemTempAlloc);
    ShadowCollectorKey* keys = stackKeys;
    // With keys of 12 bytes the stack array holds 1984 / 12 = 165 of them; a run of 166 receivers
    // moves to the temporary heap array, which frees itself on return.
    if (run.receivers.size() > kStackCollectorKeys)
    {
        heapKeys.resize_uninitialized(run.receivers.size());
        keys = heapKeys.data();
    }
    const size_t count = BuildShadowCollectorKeys(run, keys);

    RenderTexture* cameraTarget = ReusableCameraTarget(camera);
    // A depth buffer is only asked for when the camera's own cannot be shared.
    RenderTexture* texture = pool->GetTemporary(-1, -1, cameraTarget != nullptr ? kRTDepthNone : kRTDepth16,
                                                kRTFormatARGB32, 0, kReadWriteLinear, 1);
    if (texture == nullptr)
    {
        pool->ReleaseTemporary(shadowMap);
        return nullptr;
    }
    if (cameraTarget != nullptr)
    {
        // The surfaces are bound directly below, so the texture has to be created before its
        // colour surface is fetched.
        if (!texture->IsCreated())
            texture->Create();
        RenderSurfaceHandle color = texture->GetColorSurface();
        RenderTexture::SetActiveSurfaces(1, &color, cameraTarget->GetDepthSurface(), texture, 0, -1, 0);
    }
    else
    {
        RenderTexture::SetActive(texture);
    }
    // A shared camera depth is left alone unless the caller asks for a clear, since it may already
    // hold what was drawn before. The texture's own depth comes from the pool with unknown
    // contents and has to be cleared.
    const uint32_t clearFlags = cameraTarget != nullptr && !clear
                                    ? kGfxClearColor
                                    : kGfxClearColor | kGfxClearDepth | kGfxClearStencil;
    device->Clear(clearFlags, kCollectorClearColor, 1.0f, 0);

    SetupCameraRender(camera, 0);
    // The first cascade's matrix goes in as the single world-to-shadow matrix; the next call hands
    // over the matrices of all cascades with their split distances and spheres. dualLightmaps
    // arrives as zeroFade.
    SetupShadowMapShaderParams(camera, light, shadowMap, matrices[0], dualLightmaps);
    SetCascadeShaderParams(matrices, cullData.splitDistances, cullData.cascadeSpheres);
    light.ApplyToShaderProperties(1.0f);
    device->SetViewMatrix(run.loop.GetWorldToCamera());
    device->SetInverseScale(1.0f);
    // Sharing the camera's depth makes every record draw singly; batching is used only with the
    // texture's own depth.
    DrawCollectors(run, keys, count, cameraTarget != nullptr);

    // Only now have the collectors finished sampling the map. From here on the pool may hand it
    // out again.
    pool->ReleaseTemporary(shadowMap);
    // The blur's result replaces the texture, so the one returned need not be the one the
    // collectors drew into.
    if (light.GetShadows() == 2 && softBlurAllowed)
        texture = BlurScreenSpaceShadows(texture, 2, camera.GetProjectionFar(), light.GetShadowSoftness(),
                                         light.GetShadowSoftnessFade());
    return texture;
}

// The entry's light and receiver box must be filled in beforehand; its texture and matrix are
// results.
void RenderShadowMapForLight(const ShadowReceiverList& run, ShadowLightEntry& entry, ShadowCullData& cullData,
                             bool softBlurAllowed, bool dualLightmaps, bool clear)
{
    const Light& light = *entry.light->light;
    const int32_t type = light.GetType();
    SetShadowKeywords(type, light.GetShadows(), false, softBlurAllowed);
    if (GfxDevice* device = GetGfxDevice())
        device->SetViewMatrix(run.loop.GetWorldToCamera());
    Matrix4x4f matrices[kMaxShadowCascades];
    entry.texture = RenderLightShadowMap(cullData, *entry.light, entry.receiverBounds, matrices);
    // Stored even when no map was made, so the texture has to be tested before the matrix is used.
    // For a directional light this is the first cascade's matrix only.
    entry.worldToShadow = matrices[0];
    if (entry.texture != nullptr && type == Light::kDirectional)
    {
        // Needed here for devices that sample the cascaded map directly while drawing the objects;
        // the collection sets the same values again for its own draws.
        SetCascadeShaderParams(matrices, cullData.splitDistances, cullData.cascadeSpheres);
        if (GetGraphicsCaps().hasScreenSpaceShadows)
        {
            // Set once more after the map has been rendered, so that the collectors draw with this
            // light's keywords.
            SetShadowKeywords(type, light.GetShadows(), false, softBlurAllowed);
            // The result overwrites the map's pointer, null included, so the entry does not keep a
            // map that has gone back to the pool.
            entry.texture = CollectScreenSpaceShadows(run, entry.texture, light, matrices, cullData,
                                                      softBlurAllowed, dualLightmaps, clear);
        }
    }
    SetShadowsOffKeywords();
}
