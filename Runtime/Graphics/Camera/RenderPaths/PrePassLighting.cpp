// The light pre-pass's lighting stage: every culled light on screen added into the light
// buffer, as a screen quad or as its volume mesh, its shadows collected or sampled, the
// objects' stencil tags deciding which pixels it lights.

#include <algorithm>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderStates.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Camera/RenderPaths/ForwardShadows.h"
#include "Runtime/Graphics/Camera/RenderPaths/Internal/PrePassRenderLoop.h"
#include "Runtime/Graphics/Camera/RenderPaths/LightCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowBlur.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowMapRendering.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowMaps.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Meshes/DrawUtilities.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// Hidden and not saved.
constexpr uint32_t kBuiltinMaterialHideFlags = 13;
// A light covering more of the viewport's height than this is drawn with the finer sphere.
constexpr float kFineSphereScreenHeight = 0.25f;
// The quad of a light lies just beyond the far plane.
constexpr float kQuadDepthScale = 1.001f;

// A material of the built-in shader, made once the shader is found and kept while that
// shader lives (a reloaded resources file gives a new one, and with it a new material). By
// instance ID, so that a material destroyed elsewhere is made again.
Material* BuiltinMaterial(int32_t& cache, const char* shaderName)
{
    // An ID of zero means nothing is cached yet, so no lookup is made for it.
    Object* object = cache != 0 ? InstanceIDToObject(cache) : nullptr;
    // The class is checked before the cast, so an ID that resolves to some other kind of object
    // counts as no material and leads to a new one.
    auto* material = object != nullptr && object->GetClassID() == ClassID::Material
                         ? static_cast<Material*>(object)
                         : nullptr;
    if (material != nullptr && InstanceIDToObject(material->GetShaderReference().GetInstanceID()) != nullptr)
        return material;
    // The material outlived its shader. It is deleted here because the cache is about to be
    // overwritten and nothing in this function would hold it any longer.
    if (material != nullptr)
        DeleteObject(material);
    material = nullptr;
    const ScriptMapper* mapper = GetScriptMapper();
    if (Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr)
        material = Material::CreateMaterial(shader, kBuiltinMaterialHideFlags);
    // A failed lookup stores zero, so the next call searches for the shader again instead of
    // remembering the failure. Callers must therefore expect null and ask again each time they
    // need the material.
    cache = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

int32_t s_LightingMaterial = 0;
int32_t s_CollectShadowsMaterial = 0;
int32_t s_CombineDepthNormalsMaterial = 0;

// The light volumes, by instance ID so that an unloaded mesh is looked up again.
Mesh* BuiltinMesh(PrePassLightShape shape)
{
    // One cached ID for each value of the enum, which serves directly as the index. A new shape
    // needs a larger array.
    static int32_t s_Meshes[4] = {};
    int32_t& id = s_Meshes[static_cast<int32_t>(shape)];
    if (Object* object = id != 0 ? InstanceIDToObject(id) : nullptr)
        return static_cast<Mesh*>(object);
    // Leaves the cached ID alone and returns null, so the mesh is looked up again on a later call,
    // once the tables exist.
    if (!HasBuiltinResourceTables())
        return nullptr;
    Object* mesh = GetBuiltinResourceTable().GetResource(ClassID::Mesh, PrePassLightMeshName(shape));
    id = mesh != nullptr ? mesh->GetInstanceID() : 0;
    return static_cast<Mesh*>(mesh);
}

ShaderKit::PropertySheet& GlobalSheet()
{
    return *ShaderKit::GetGlobalPropertySheet();
}

// Sets everything but blending, which stays as the last pass or MarkLightVolume left it. Call it
// after SetPass, so that these states replace the ones the pass brought along.
void SetStates(GfxDevice& device, int32_t cullMode, int32_t depthFunc, const GfxStencilStateDesc& stencil,
               int32_t stencilReference)
{
    GfxRasterStateDesc raster;
    raster.cullMode = cullMode;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxDepthStateDesc depth;
    // Lights test against the depth of the scene but must not change it, or a light's volume would
    // hide pixels from the lights drawn after it.
    depth.depthWrite = false;
    depth.depthFunc = depthFunc;
    device.SetDepthState(device.CreateDepthState(depth));
    device.SetStencilState(MakeStencilState(device, stencil), stencilReference);
}

void SetStencilOff(GfxDevice& device)
{
    device.SetStencilState(MakeStencilState(device, GfxStencilStateDesc{}), 0);
}

void ReleaseToPool(RenderTexture* texture)
{
    if (RenderTexturePool* pool = GetRenderTexturePool())
        pool->ReleaseTemporary(texture);
}

Texture* ResolveTextureID(int32_t id)
{
    Object* object = id != 0 ? InstanceIDToObject(id) : nullptr;
    // Any class derived from Texture is accepted, so a cookie may be a render texture as well as
    // an imported image.
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Texture)
               ? static_cast<Texture*>(object)
               : nullptr;
}

// The light's cookie, or a spot light's default one.
Texture* LightTexture(const Light& light)
{
    if (Texture* cookie = ResolveTextureID(light.GetCookie()))
        return cookie;
    // Point and directional lights without a cookie have no texture, and RenderLight then leaves
    // the global light texture as it was.
    if (light.GetType() != Light::kSpot)
        return nullptr;
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? ResolveTextureID(settings->SpotCookieOrDefault()) : nullptr;
}

Vector3f LightPosition(const Light& light)
{
    return light.GetGameObject().GetTransform()->GetPosition();
}
} // namespace

Material* GetPrePassLightingMaterial()
{
    return BuiltinMaterial(s_LightingMaterial, "Hidden/Internal-PrePassLighting");
}

Material* GetPrePassCollectShadowsMaterial()
{
    return BuiltinMaterial(s_CollectShadowsMaterial, "Hidden/Internal-PrePassCollectShadows");
}

Material* GetPrePassCombineDepthNormalsMaterial()
{
    return BuiltinMaterial(s_CombineDepthNormalsMaterial, "Hidden/Internal-CombineDepthNormals");
}

PrePassLightShape ChoosePrePassLightShape(const CulledLight& light)
{
    // A volume is usable as long as one set of its faces is whole: the front faces, or the back
    // faces when the near plane cuts it. With both planes cutting, neither set is reliable, so the
    // light's screen rectangle is drawn instead.
    if (light.type == Light::kDirectional || (light.nearClipped && light.farClipped))
        return PrePassLightShape::kQuad;
    // The height is a fraction of the viewport: a light 0.3 high gets the icosphere, one of
    // exactly 0.25 still gets the coarser icosahedron.
    if (light.type == Light::kPoint)
        return light.screenRect.height > kFineSphereScreenHeight ? PrePassLightShape::kIcosphere
                                                                 : PrePassLightShape::kIcosahedron;
    if (light.type == Light::kSpot)
        return PrePassLightShape::kPyramid;
    return PrePassLightShape::kQuad;
}

const char* PrePassLightMeshName(PrePassLightShape shape)
{
    switch (shape)
    {
    case PrePassLightShape::kIcosphere:
        return "icosphere.fbx";
    case PrePassLightShape::kIcosahedron:
        return "icosahedron.fbx";
    case PrePassLightShape::kPyramid:
        return "pyramid.fbx";
    default:
        return "";
    }
}

// Called before each light and again after its shadows, since rendering those switches the target.
// The first call creates and clears the buffer; later ones only bind it, keeping the light
// gathered so far. On failure m_LightBuffer stays null, which callers must check.
void PrePassRenderLoop::MakeLightBufferCurrent()
{
    GfxDevice& device = *GetGfxDevice();
    // The value of an unlit pixel depends on the format: black for HDR, white otherwise. The small
    // fallback buffer in RenderLighting has to be cleared to the same values.
    const ColorRGBAf clear = m_HDR ? ColorRGBAf{0, 0, 0, 0} : ColorRGBAf{1, 1, 1, 1};
    if (m_LightBuffer != nullptr)
    {
        RenderSurfaceHandle color = m_LightBuffer->GetColorSurface();
        RenderTexture::SetActiveSurfaces(1, &color, m_TargetDepth, m_LightBuffer, 0, -1, 0);
        return;
    }
    RenderTexturePool* pool = GetRenderTexturePool();
    m_LightBuffer = pool != nullptr ? pool->GetTemporary(-1, -1, kRTDepthNone,
                                                         m_HDR ? kPrePassHDRColorFormat : kPrePassColorFormat,
                                                         0, kReadWriteLinear, 1)
                                    : nullptr;
    if (m_LightBuffer == nullptr)
        return;
    m_LightBuffer->SetFilterMode(kPrePassPointFilter);
    if (!m_LightBuffer->IsCreated())
        m_LightBuffer->Create();
    RenderSurfaceHandle color = m_LightBuffer->GetColorSurface();
    // The buffer is paired with the depth surface of the scene, because the lights are tested
    // against its depth and its stencil tags.
    RenderTexture::SetActiveSurfaces(1, &color, m_TargetDepth, m_LightBuffer, 0, -1, 0);
    // Only colour is cleared. Clearing depth or stencil here would wipe out what the base pass
    // wrote and the lights depend on.
    device.Clear(kGfxClearColor, clear, 1.0f, 0);
}

// Draws the other lights first and the main light last, then puts back the state it changed. The
// normals texture must not be null. The light buffer is returned, and mainShadows receives the
// main light's shadow texture, or null if it has none.
RenderTexture* PrePassRenderLoop::RenderLighting(RenderTexture* normals, RenderTexture* depthTexture,
                                                 RenderTexture*& mainShadows)
{
    GfxDevice& device = *GetGfxDevice();
    const PrePassProperties& properties = GetPrePassProperties();
    GetPrePassLightingMaterial();
    GetPrePassCollectShadowsMaterial();
    if (m_ShadowData != nullptr)
    {
        // From here on the shadow code works on a private copy, so whatever it writes does not
        // reach the caller's data. RenderLight then uses the pointer only to see whether there is
        // shadow data at all.
        m_ShadowDataCopy = *m_ShadowData;
        m_ShadowData = &m_ShadowDataCopy;
    }
    // Gives flat receivers some thickness: a floor with its minimum and maximum both at height 0
    // ends up spanning -0.01 to 0.01. Empty bounds are left alone, because RenderLight relies on
    // IsEmpty to skip shadows.
    if (!m_ReceiverBounds.IsEmpty())
    {
        const Vector3f grow(0.01f, 0.01f, 0.01f);
        m_ReceiverBounds.m_Min -= grow;
        m_ReceiverBounds.m_Max += grow;
    }
    if (GetGraphicsCaps().hasNativeDepthTexture && depthTexture != nullptr)
        depthTexture->SetGlobalShaderProperty(properties.cameraDepthTexture);
    normals->SetGlobalShaderProperty(properties.cameraNormalsTexture);

    const bool wireframe = device.GetWireframe();
    // Light shapes have to be filled to cover their pixels, so wireframe is switched off for the
    // whole stage and restored at the end.
    device.SetWireframe(false);
    // Kept because shadow maps and full-screen quads replace the device's projection. The volumes
    // and the end of this method set it again from here.
    m_CameraProjection = m_Loop.GetCamera().GetProjectionMatrix();
    device.SetWorldMatrix(Matrix4x4f::identity);

    // Without a main light the index is one past the end, so the loop skips no light for it and
    // the main light's branch below is not entered.
    const size_t mainIndex = m_Lights.hasMainLight ? 0 : m_Lights.lights.size();
    for (size_t i = 0; i < m_Lights.lights.size(); ++i)
        if (i != mainIndex && m_Lights.lights[i].onScreen && m_Lights.lights[i].light != nullptr)
            RenderLight(m_Lights.lights[i], false);
    mainShadows = nullptr;
    if (mainIndex < m_Lights.lights.size() && m_Lights.lights[mainIndex].light != nullptr)
    {
        mainShadows = RenderLight(m_Lights.lights[mainIndex], true);
        // The main light's shadows outlive this method, so the texture is handed to the loop's
        // list of temporaries instead of going back to the pool in RenderLight.
        if (mainShadows != nullptr)
            m_Loop.AddTemporaryTexture(mainShadows);
    }

    SetShadowsOffKeywords();
    Vector4f fade = m_LightmapFade;
    if (!m_DualLightmaps)
        fade.z = fade.w = 1.0f;
    device.GetBuiltinParamValues().vectors[properties.lightmapFade] = fade;
    SetStencilOff(device);
    // No light created the buffer. A uniformly unlit texture reads the same at any size, so 16 by
    // 16 is enough to stand for a screen without lights. The result can still be null if the pool
    // gives nothing.
    if (m_LightBuffer == nullptr)
    {
        RenderTexturePool* pool = GetRenderTexturePool();
        m_LightBuffer = pool != nullptr
                            ? pool->GetTemporary(16, 16, kRTDepthNone,
                                                 m_HDR ? kPrePassHDRColorFormat : kPrePassColorFormat, 0,
                                                 kReadWriteLinear, 1)
                            : nullptr;
        if (m_LightBuffer != nullptr)
        {
            m_LightBuffer->SetFilterMode(kPrePassPointFilter);
            RenderTexture::SetActive(m_LightBuffer);
            device.Clear(kGfxClearColor, m_HDR ? ColorRGBAf{0, 0, 0, 0} : ColorRGBAf{1, 1, 1, 1}, 1.0f, 0);
        }
    }
    device.SetProjectionMatrix(m_CameraProjection);
    device.SetViewMatrix(m_Loop.GetWorldToCamera());
    device.SetWireframe(wireframe);
    return m_LightBuffer;
}

// Returns the texture the lighting pass samples: the shadow map itself, or for a directional light
// a screen-space texture collected from its cascades. The caller owns the result and must release
// it. Null means no shadows, with the shadow keywords already off.
RenderTexture* PrePassRenderLoop::RenderLightShadows(const CulledLight& culled, int32_t shadowType)
{
    GfxDevice& device = *GetGfxDevice();
    const Light& light = *culled.light;
    Camera& camera = m_Loop.GetCamera();
    const int32_t type = light.GetType();
    // The third argument is false while the map is rendered and sampled directly. It turns true
    // only once a directional light's shadows have been collected into screen space.
    SetShadowKeywords(type, shadowType, false, true);
    device.SetViewMatrix(m_Loop.GetWorldToCamera());
    SetStencilOff(device);
    Matrix4x4f matrices[kMaxShadowCascades];
    RenderTexture* map = RenderLightShadowMap(m_ShadowDataCopy, culled, m_ReceiverBounds, matrices);
    if (map == nullptr)
    {
        SetShadowsOffKeywords();
        return nullptr;
    }
    RenderTexture* shadows = map;
    if (type == Light::kDirectional)
    {
        // Has to follow RenderLightShadowMap, which receives the matrices and the shadow data, and
        // precede the collect pass that picks a cascade for each pixel.
        SetCascadeShaderParams(matrices, m_ShadowDataCopy.splitDistances, m_ShadowDataCopy.cascadeSpheres);
        Material* collect = GetPrePassCollectShadowsMaterial();
        RenderTexturePool* pool = GetRenderTexturePool();
        RenderTexture* collected =
            collect != nullptr && pool != nullptr
                ? pool->GetTemporary(-1, -1, kRTDepthNone, kRTFormatARGB32, 0, kReadWriteLinear, 1)
                : nullptr;
        if (collected == nullptr)
        {
            // The map goes back here because the caller gets null and would have nothing to
            // release.
            ReleaseToPool(map);
            SetShadowsOffKeywords();
            return nullptr;
        }
        RenderTexture::SetActive(collected);
        device.Clear(kGfxClearColor, ColorRGBAf{1, 0, 1, 0}, 1.0f, 0);
        SetupShadowMapShaderParams(camera, light, map, matrices[0], m_DualLightmaps);
        collect->SetTexture(GetPrePassProperties().shadowMapTexture, map);
        if (collect->SetPass(0) != nullptr)
        {
            // The quad's normals carry the camera-space rays to the far plane's corners.
            LoadFullScreenOrtho(-1.0f, 100.0f, false, device);
            const float far = camera.GetProjectionFar();
            const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            device.ImmediateBegin(kPrimitiveQuads);
            for (const auto& corner : corners)
            {
                // The rays are interpolated over the quad, so each pixel gets its own: the one in
                // the middle of the screen receives the mean of the corner rays.
                const Vector3f ray = camera.ViewportToCameraPoint(corner[0], corner[1], far);
                device.ImmediateNormal(ray.x, ray.y, ray.z);
                device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
                device.ImmediateVertex(corner[0], corner[1], 0.1f);
            }
            device.ImmediateEnd();
        }
        // The map is needed only up to the collect draw above. From here on the screen-space
        // texture takes its place.
        ReleaseToPool(map);
        SetShadowKeywords(type, shadowType, true, true);
        shadows = collected;
        // Only shadow type 2 is blurred, and only if blurring is allowed; otherwise the collected
        // texture is used as it is.
        if (shadowType == 2 && SoftShadowBlurAllowed())
            shadows = BlurScreenSpaceShadows(collected, 2, camera.GetProjectionFar(),
                                             light.GetShadowSoftness(), light.GetShadowSoftnessFade());
        // Set a second time so that the shadow parameters describe the screen-space texture and no
        // longer the map that was just released.
        SetupShadowMapShaderParams(camera, light, shadows, matrices[0], m_DualLightmaps);
    }
    else
        SetupShadowMapShaderParams(camera, light, shadows, matrices[0], false);
    // The shadow work changed the target and the matrices. All are set back, so that RenderLight
    // can go on drawing into the light buffer from the camera.
    MakeLightBufferCurrent();
    device.SetProjectionMatrix(m_CameraProjection);
    device.SetViewMatrix(m_Loop.GetWorldToCamera());
    return shadows;
}

// Finds the pixels inside a volume by parity. Both faces are drawn, and each one that fails the
// depth test flips the mark. A surface in front of the volume fails both faces, two flips,
// unmarked. One behind it passes both, no flip. One inside fails only the back face and stays
// marked. This needs a closed, convex volume that no clip plane cuts.
bool PrePassRenderLoop::MarkLightVolume(const CulledLight& light, PrePassLightShape shape,
                                        uint8_t excludedBits)
{
    GfxDevice& device = *GetGfxDevice();
    // Any working pass will do, since no colour is written; it is needed only for its vertex
    // channels.
    Material* material = Material::GetDefaultDiffuseMaterial();
    const VertexChannelMap* channels = material != nullptr ? material->SetPass(0) : nullptr;
    if (channels == nullptr)
        return false;
    GfxBlendStateDesc blend;
    // Hides the volume from the light buffer. SetStates does not touch blending, so RenderLight
    // has to set the lighting pass again after this before it draws.
    blend.renderTargetWriteMask = 0;
    device.SetBlendState(device.CreateBlendState(blend), 0.0f);
    GfxStencilStateDesc stencil;
    stencil.stencilEnable = true;
    stencil.readMask = 0xFF;
    // Inverting flips every bit of the stencil value, but the write mask lets only the mark bit
    // through, so the tags of the objects survive.
    stencil.writeMask = kStencilVolumeMark;
    // With excluded layers, a pixel whose whole stencil value equals the reference fails the test,
    // and the fail operation keeps it unmarked. Without them every pixel takes part.
    stencil.stencilFuncFront = stencil.stencilFuncBack =
        excludedBits != 0 ? kCompareNotEqual : kCompareAlways;
    stencil.stencilPassOpFront = stencil.stencilPassOpBack = kStencilKeep;
    stencil.stencilFailOpFront = stencil.stencilFailOpBack = kStencilKeep;
    stencil.stencilZFailOpFront = stencil.stencilZFailOpBack = kStencilInvert;
    SetStates(device, kCullOff, kCompareLessEqual, stencil, excludedBits | kStencilLightingClass);
    return DrawLightShape(light, shape, *channels);
}

// Draws with whatever pass and states the caller has set; the channels must come from that pass.
// Returns false when the mesh cannot be found, which MarkLightVolume passes on so that the light
// is drawn unmarked.
bool PrePassRenderLoop::DrawLightShape(const CulledLight& culled, PrePassLightShape shape,
                                       const VertexChannelMap& channels)
{
    GfxDevice& device = *GetGfxDevice();
    const Light& light = *culled.light;
    Camera& camera = m_Loop.GetCamera();
    if (shape == PrePassLightShape::kQuad)
    {
        // The rectangle is in viewport units, the same space as the full-screen projection below.
        // With x at 0.25 and a width of 0.5 the quad runs from 0.25 to 0.75.
        const Rectf& r = culled.screenRect;
        const float depth = camera.GetProjectionFar() * kQuadDepthScale;
        const float corners[4][2] = {
            {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
        // Puts the previous matrices back when this block is left, so the full-screen projection
        // does not leak into later draws.
        const DeviceMVPMatricesState restore(device);
        LoadFullScreenOrtho(-1.0f, 100.0f, false, device);
        device.ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : corners)
        {
            const Vector3f world = camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], depth));
            // The normal carries a world position instead of a direction. RenderLight sets the
            // lightAsQuad value to 1 for this shape so that the shader can tell the two kinds of
            // geometry apart.
            device.ImmediateNormal(world.x, world.y, world.z);
            device.ImmediateVertex(corner[0], corner[1], 0.0f);
        }
        device.ImmediateEnd();
        return true;
    }
    Mesh* mesh = BuiltinMesh(shape);
    if (mesh == nullptr)
        return false;
    const float range = light.GetRange();
    Matrix4x4f matrix;
    if (shape == PrePassLightShape::kPyramid)
    {
        Matrix4x4f scale;
        // The pyramid is as long as the range and widens with the angle: a range of 10 and a
        // cotangent of 2 give a scale of 5, 5, 10.
        const float side = range / light.GetSpotCotangent();
        scale.SetScale(Vector3f(side, side, range));
        // The range is already a world distance, so the object's own scale is left out; with it,
        // the volume would no longer match the area the light reaches.
        matrix = light.GetGameObject().GetTransform()->GetLocalToWorldMatrixNoScale() * scale;
    }
    else
    {
        Matrix4x4f scale;
        scale.SetScale(Vector3f(range, range, range));
        // A point light shines equally in all directions, so position and range are enough and its
        // rotation is ignored.
        matrix.SetTranslate(LightPosition(light));
        matrix = matrix * scale;
    }
    // Set for each volume, as the shadow code or a quad may have left other matrices on the
    // device.
    device.SetProjectionMatrix(m_CameraProjection);
    device.SetViewMatrix(m_Loop.GetWorldToCamera());
    ApplyObjectMatrix(matrix, 0);
    DrawMeshSubset(channels, *mesh, 0);
    device.SetWorldMatrix(Matrix4x4f::identity);
    return true;
}

// Draws one light in a fixed order: global light values, then shadows, then the stencil mark, then
// the lighting passes. Shadows come before the mark because they switch the render target. Returns
// a shadow texture only for the main light.
RenderTexture* PrePassRenderLoop::RenderLight(const CulledLight& culled, bool main)
{
    GfxDevice& device = *GetGfxDevice();
    const PrePassProperties& properties = GetPrePassProperties();
    const Light& light = *culled.light;
    Material* material = GetPrePassLightingMaterial();
    if (material == nullptr)
        return nullptr;
    MakeLightBufferCurrent();
    if (m_LightBuffer == nullptr)
        return nullptr;

    const PrePassLightShape shape = ChoosePrePassLightShape(culled);
    const bool quad = shape == PrePassLightShape::kQuad;
    // Keywords choose the shader variant when a pass is set, so this has to come before SetPass
    // below.
    light.ApplyLightKeyword();
    ShaderKit::PropertySheet& sheet = GlobalSheet();
    const ColorRGBAf& color = light.GetEffectiveColor();
    sheet.SetVector(properties.lightColor,
                    Vector4f(color.r * 2.0f, color.g * 2.0f, color.b * 2.0f, color.a * 2.0f));
    const Vector3f position = LightPosition(light);
    const float range = light.GetRange();
    // The last component is one over the squared range, so the squared distance times it reaches 1
    // at the light's edge. A range of 10 gives 0.01, and a point 5 away gets 25 * 0.01 = 0.25. A
    // range of zero gives 0 rather than a division by zero.
    sheet.SetVector(properties.lightPosition, Vector4f(position.x, position.y, position.z,
                                                       range > 0.0f ? 1.0f / (range * range) : 0.0f));
    const Vector3f forward = -light.GetWorldDirectionToLight();
    sheet.SetVector(properties.lightDirection, Vector4f(forward.x, forward.y, forward.z, 0.0f));
    sheet.SetFloat(properties.lightAsQuad, quad ? 1.0f : 0.0f);
    Texture* lightTexture = LightTexture(light);
    if (lightTexture != nullptr)
    {
        // A strongly negative bias keeps sampling on the finest mip levels, even where the
        // coordinates jump between neighbouring pixels, as at the edges of objects.
        lightTexture->SetMipMapBias(-8.0f);
        sheet.SetTextureWithPlacement(properties.lightTexture, lightTexture, 1.0f, 1.0f, 0.0f, 0.0f);
    }
    if (Texture2D* attenuation = GetBuiltinAttenuationTexture())
        sheet.SetTextureWithPlacement(properties.lightAttenuationTexture, attenuation, 1.0f, 1.0f, 0.0f,
                                      0.0f);
    // Written straight into the device's built-in parameters, so it must be done before the
    // light's draws.
    light.ComputeLightMatrix(light.GetWorldToLightMatrix(),
                             device.GetBuiltinParamValues().matrices[properties.lightMatrix]);

    RenderTexture* shadows = nullptr;
    const QualitySettings* quality = TryGetQualitySettings();
    const int32_t qualityShadows = quality != nullptr ? quality->GetCurrent().shadows : 0;
    if (culled.shadowedLight >= 0 && !m_ReceiverBounds.IsEmpty() && qualityShadows != 0 &&
        m_ShadowData != nullptr)
    {
        // Quality level 1 lowers soft shadows to hard: a light with type 2 gets 1. At higher
        // levels the light keeps its own type, and a light with type 0 stays at 0 in either case.
        const int32_t shadowType = qualityShadows == 1 && light.GetShadows() != 0 ? 1 : light.GetShadows();
        shadows = RenderLightShadows(culled, shadowType);
        if (shadows != nullptr)
            sheet.SetTextureWithPlacement(properties.shadowMapTexture, shadows, 1.0f, 1.0f, 0.0f, 0.0f);
    }
    else
        SetShadowsOffKeywords();

    const uint8_t excludedBits = ExcludedLayerStencilBits(m_Layers, light.GetCullingMask());
    // Only a whole volume marks the pixels inside it: a clip plane that cuts faces away leaves
    // pixels inside unmarked. A light whose mark could not be drawn lights unmarked.
    const bool marked = culled.lightmappingKind == 0 && !quad && !culled.nearClipped && !culled.farClipped &&
                        (light.GetType() == Light::kSpot || light.GetType() == Light::kPoint) &&
                        MarkLightVolume(culled, shape, excludedBits);

    const PrePassLightPasses passes = GetPrePassLightPasses(culled.lightmappingKind, m_DualLightmaps);
    // HDR uses the material's second pass if there is one, and the first pass otherwise.
    const int32_t pass = m_HDR && material->GetPassCount() >= 2 ? 1 : 0;
    // When the near plane cuts the volume, its front faces may be missing. The back faces are
    // drawn instead with the depth test reversed, which picks the surfaces lying in front of them.
    const bool insideVolume = !quad && culled.nearClipped;
    for (int32_t p = 0; p < passes.count; ++p)
    {
        // Set anew for every pass, and before SetStates, since the material's own states would
        // otherwise replace the stencil, cull and depth setup made below.
        const VertexChannelMap* channels = material->SetPass(pass);
        if (channels == nullptr)
            break;
        GfxStencilStateDesc stencil;
        stencil.stencilEnable = true;
        uint8_t reference = kStencilLightmapped | passes.extraBits[p];
        // The stencil test compares only the bits in the read mask. Reference bits outside it have
        // no effect, so for kind 0 the extra bits of the pass are ignored unless the mask gains
        // them below.
        uint8_t readMask = culled.lightmappingKind == 0 ? kStencilLightmapped : kStencilLightingClass;
        if (p == 1)
            readMask |= kStencilBeyondShadows;
        // The excluded layers' bits join the mask but are not added to the reference, so a pixel
        // carrying one of them compares unequal and is not lit.
        readMask |= excludedBits;
        stencil.writeMask = 0xFF;
        stencil.stencilFuncFront = stencil.stencilFuncBack = kCompareEqual;
        if (marked)
        {
            // The light clears its own mark, and only that bit, as it draws: the next light
            // finds the other bits as the base pass left them.
            reference |= kStencilVolumeMark;
            readMask |= kStencilVolumeMark;
            stencil.writeMask = kStencilVolumeMark;
            // All three outcomes clear the mark, so it also goes where the light itself fails a
            // test. A mark left behind would be read as the next light's volume.
            stencil.stencilPassOpFront = stencil.stencilPassOpBack = kStencilZero;
            stencil.stencilFailOpFront = stencil.stencilFailOpBack = kStencilZero;
            stencil.stencilZFailOpFront = stencil.stencilZFailOpBack = kStencilZero;
        }
        stencil.readMask = readMask;
        // A quad faces whichever way the full-screen projection of the target turns it.
        const int32_t cull = quad ? kCullOff : (insideVolume ? kCullFront : kCullBack);
        SetStates(device, cull, insideVolume ? kCompareGreater : kCompareLessEqual, stencil, reference);
        DrawLightShape(culled, shape, *channels);
    }
    SetShadowsOffKeywords();
    // Shadows of the other lights are finished with once they are drawn, so their texture returns
    // to the pool for the next light to use.
    if (!main && shadows != nullptr)
    {
        ReleaseToPool(shadows);
        return nullptr;
    }
    return shadows;
}
