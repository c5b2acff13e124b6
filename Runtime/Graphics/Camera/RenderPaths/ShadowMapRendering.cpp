/*
 * Draws a light's shadow casters into a temporary depth texture and, for spot and directional
 * lights, gives back the matrices that look it up. RenderLightShadowMap settles cascades, size and
 * format, takes the texture from the pool, collects the casters and picks the path for the light's
 * type. That path sets view and projection on the device before calling RenderShadowCasterParts,
 * which sorts and batches the parts of casters with the wanted cascadeMask bit. Splits and spheres
 * travel in ShadowCullData, and the masks must be set before the draw that tests them.
 */
#include "Runtime/Graphics/Camera/RenderPaths/ShadowMapRendering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Geometry/FrustumGeometry.h"
#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/LightCulling.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/GLTextureSettings.h"
#include "Runtime/Graphics/Textures/Image/RenderTextureFormat.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// The sort keys of a cascade stay on the stack up to this many bytes.
constexpr size_t kStackKeyBytes = 2000;
// One key fewer than fits. A cascade that needs more keys gets a buffer in temporary memory, so
// this bounds stack use and not the number of parts drawn.
constexpr size_t kStackKeyCount = kStackKeyBytes / sizeof(ShadowCasterSortKey) - 1;
constexpr int32_t kReservedCasters = 64;
constexpr float kMinimumSliceScale = 1e-5f;
const ColorRGBAf kShadowClearColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr uint32_t kClearAll = kGfxClearColor | kGfxClearDepth | kGfxClearStencil;

struct ShadowPropertyNames
{
    int32_t lightShadowBias;
    int32_t lightPositionRange;
    FastPropertyName projectionParams;
};

const ShadowPropertyNames& ShadowNames()
{
    // Built on the first call and then kept, so the name lookups run once.
    static const ShadowPropertyNames s_Names = []
    {
        ShadowPropertyNames names{};
        FastPropertyName name;
        name.Init("vexel_LightShadowBias");
        names.lightShadowBias = name.GetBuiltinIndex();
        name.Init("_LightPositionRange");
        names.lightPositionRange = name.GetBuiltinIndex();
        names.projectionParams.Init("_ShadowProjectionParams");
        return names;
    }();
    return s_Names;
}

void SetShadowProjectionParams(float nearClip, float farClip)
{
    // Without a global sheet the values are silently dropped. Near goes in y and far in z.
    if (ShaderKit::PropertySheet* sheet = ShaderKit::GetGlobalPropertySheet())
        sheet->SetVector(ShadowNames().projectionParams, Vector4f(0.0f, nearClip, farClip, 0.0f));
}

void SetBuiltinVector(int32_t index, const Vector4f& value)
{
    GetBuiltinParamValues().vectors[index] = value;
}

void GetBoxCorners(const MinMaxAABB& box, Vector3f corners[8])
{
    // A set bit in i picks the maximum: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5, binary
    // 101, is (max x, min y, max z).
    for (int32_t i = 0; i < 8; ++i)
        corners[i] = Vector3f((i & 1) ? box.m_Max.x : box.m_Min.x, (i & 2) ? box.m_Max.y : box.m_Min.y,
                              (i & 4) ? box.m_Max.z : box.m_Min.z);
}

// The camera's projection from its field of view or size between the given distances.
Matrix4x4f StandardProjectionBetween(const Camera& camera, float nearDistance, float farDistance)
{
    Matrix4x4f projection;
    const float size = camera.GetOrthographicSize();
    const float aspect = camera.GetAspect();
    if (camera.GetOrthographic())
        projection.SetOrtho(-size * aspect, size * aspect, -size, size, nearDistance, farDistance);
    else
        projection.SetPerspective(camera.GetFieldOfView(), aspect, nearDistance, farDistance);
    return projection;
}

// The share of the projection's depth range the stable-fit slices reach: the shadow distance
// measured along the frustum's corner rays, which the sphere around the view must hold.
float StableDepthScale(const ShadowCullData& data)
{
    const Camera& camera = *data.camera;
    Matrix4x4f inverse;
    // Inverting the projection alone gives corners in view space with the eye at the origin, so g
    // below is the length of a corner ray per unit of depth.
    Matrix4x4f::Invert(StandardProjectionBetween(camera, data.projectionNear, data.projectionFar), inverse);
    Vector3f corners[8];
    GetFrustumPoints(inverse, corners);
    // The far face's (+x, +y) corner.
    const Vector3f& corner = corners[6];
    const float g = data.projectionFar != 0.0f ? Magnitude(corner) / data.projectionFar : 0.0f;
    // A zero far distance ends here, before the division by g * g; a scale of 1 leaves the shadow
    // distance as it is.
    if (g <= 0.0f)
        return 1.0f;
    const float k = GetShadowSphereCenterFraction(camera);
    // The larger root s of g*g*s*s - 2*k*s + k*k = (1-k)*(1-k): the depth, in shadow distances, at
    // which a corner ray leaves a sphere of radius 1 - k centred k ahead on the view axis. For g =
    // 1.25, k = 0.5 gives 1 / 1.5625 = 0.64 and k = 0 gives 1 / 1.25 = 0.8.
    return (k + std::sqrt(k * k + g * g * ((1.0f - k) * (1.0f - k) - k * k))) / (g * g);
}

// The part of the slice where receivers may lie, as an extent across the light: the slice's
// own extent narrowed to the receiver box's. False when they do not meet.
bool ClipSliceAgainstBox(const Vector3f slice[8], const MinMaxAABB& receivers, const Vector3f& right,
                         const Vector3f& up, Vector2f& minimum, Vector2f& maximum)
{
    MinMaxAABB sliceBox;
    for (int32_t i = 0; i < 8; ++i)
        sliceBox.Encapsulate(slice[i]);
    // The world-space test also rejects a slice that misses the receivers along the light, which
    // the extents across the light cannot show. This early false leaves minimum and maximum
    // unwritten.
    const MinMaxAABB overlap(Max(sliceBox.m_Min, receivers.m_Min), Min(sliceBox.m_Max, receivers.m_Max));
    if (overlap.m_Min.x > overlap.m_Max.x || overlap.m_Min.y > overlap.m_Max.y ||
        overlap.m_Min.z > overlap.m_Max.z)
        return false;
    Vector3f corners[8];
    GetBoxCorners(overlap, corners);
    Vector2f boxMin(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
    Vector2f boxMax = -boxMin;
    minimum = boxMin;
    maximum = boxMax;
    for (int32_t i = 0; i < 8; ++i)
    {
        const Vector2f box(Dot(corners[i], right), Dot(corners[i], up));
        boxMin = Vector2f(std::min(boxMin.x, box.x), std::min(boxMin.y, box.y));
        boxMax = Vector2f(std::max(boxMax.x, box.x), std::max(boxMax.y, box.y));
        const Vector2f point(Dot(slice[i], right), Dot(slice[i], up));
        minimum = Vector2f(std::min(minimum.x, point.x), std::min(minimum.y, point.y));
        maximum = Vector2f(std::max(maximum.x, point.x), std::max(maximum.y, point.y));
    }
    // Either extent can be the tighter one: a slice over 0..10 and a box over 4..14 give 4..10.
    // They can even miss each other here, because the slice's box is larger than the slice itself.
    minimum = Vector2f(std::max(minimum.x, boxMin.x), std::max(minimum.y, boxMin.y));
    maximum = Vector2f(std::min(maximum.x, boxMax.x), std::min(maximum.y, boxMax.y));
    return minimum.x <= maximum.x && minimum.y <= maximum.y;
}

// Moves a coordinate down to a whole number of texels.
float SnapToTexel(float coordinate, float texel)
{
    // Also catches NaN. A texel of zero would make fmod return NaN and spoil the view built from
    // the coordinate.
    if (!(texel > 0.0f))
        return coordinate;
    // fmod keeps the coordinate's sign, so the result moves towards zero: with a texel of 0.5, 7.3
    // becomes 7.0 and -7.3 becomes -7.0. Double keeps the subtraction precise far from the origin.
    return static_cast<float>(static_cast<double>(coordinate) -
                              std::fmod(static_cast<double>(coordinate), static_cast<double>(texel)));
}

// What one shadow map draws with.
struct ShadowMapTarget
{
    // Borrowed from the pool; RenderLightShadowMap either gives it back or hands it to its own
    // caller.
    RenderTexture* texture = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    bool cube = false;
};

bool TakeShadowMapTexture(const Light& light, ShadowMapSize size, int32_t format, ShadowMapTarget& target)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    RenderTexturePool* pool = GetRenderTexturePool();
    if (pool == nullptr)
        return false;
    const bool cube = light.GetType() == Light::kPoint;
    RenderTexture* texture = pool->GetTemporary(size.width, size.height, kRTDepth16, format,
                                                cube ? kTemporaryCube : 0u, kReadWriteLinear, 1);
    if (texture == nullptr)
        return false;
    // Bilinear reads need the shadow-map format and support for filtered sampling, and on top of
    // that screen-space shadows or a light whose shadow setting is 2. Other cases read the nearest
    // texel.
    const bool filtered = format == kRTFormatShadowMap && !caps.noFilteredShadowSampling &&
                          (caps.hasScreenSpaceShadows || light.GetShadows() == 2);
    texture->SetFilterMode(filtered ? kTexFilterBilinear : kTexFilterNearest);
    texture->ApplySettings();
    // When creation fails the texture has to go back to the pool here, because target stays
    // unfilled and the caller would have nothing to release.
    if (!texture->IsCreated() && !texture->Create())
    {
        pool->ReleaseTemporary(texture);
        return false;
    }
    target = ShadowMapTarget{texture, size.width, size.height, cube};
    return true;
}

void ActivateAndClear(RenderTexture* texture, int32_t face, GfxDevice& device)
{
    // A face of -1 stands for a flat texture. Depth and colour both clear to 1, so a texel that no
    // caster covers holds the far value.
    RenderTexture::SetActive(texture, 0, face);
    device.Clear(kClearAll, kShadowClearColor, 1.0f, 0);
}

// The casters of the light with their parts, in temporary memory; empty when none remains.
struct CasterLists
{
    // A caster names its parts as the index range from firstPart up to, but not including,
    // lastPart, so reordering parts would break the casters.
    dynamic_array<ShadowCaster> casters{kMemTempAlloc};
    dynamic_array<ShadowCasterPart> parts{kMemTempAlloc};
};

void CollectLightCasters(const Light& light, const ShadowCullData& data, MinMaxAABB& casterBounds,
                         CasterLists& out)
{
    // The views the camera's cull took may be stale: scripts ran since ("OnPreRender", a
    // renderer's visibility messages) and may have added or destroyed renderers.
    SceneCullingParameters scene = *data.sceneCullParameters;
    // Refreshes the node sets in the local copy and leaves the caller's parameters alone. The copy
    // of data below points at this local, so it must not be kept after the return.
    data.camera->GetSceneNodeSets(scene.nodeSets);
    ShadowCullData current = data;
    current.sceneCullParameters = &scene;

    // One initialiser for each node set; a further set needs its own line here to get temporary
    // memory.
    dynamic_array<int32_t> lists[kNodeSetCount] = {
        dynamic_array<int32_t>(kMemTempAlloc), dynamic_array<int32_t>(kMemTempAlloc),
        dynamic_array<int32_t>(kMemTempAlloc), dynamic_array<int32_t>(kMemTempAlloc),
        dynamic_array<int32_t>(kMemTempAlloc)};
    // The cull relies on this room for the whole set. A negative count is taken as 0, since the
    // cast to size_t would turn it into a huge size.
    for (int32_t set = 0; set < kNodeSetCount; ++set)
        lists[set].reserve(static_cast<size_t>(std::max(scene.nodeSets[set].count, 0)));
    CullShadowCastersForLight(light, current, scene.lightsForLightmappedObjects, lists);
    // Works on the culled lists, so a renderer outside the camera's view that can cast a shadow
    // into it is reported as visible too.
    if (RendererScene* rendererScene = GetRendererScene())
        rendererScene->MarkVisibleAndNotify(lists[kStaticNodes], lists[kDynamicNodes]);
    out.casters.reserve(kReservedCasters);
    out.parts.reserve(kReservedCasters);
    CollectShadowCasters(light, current, lists, casterBounds, out.casters, out.parts);
}

void RenderSpotShadow(const Light& light, const ShadowMapTarget& target,
                      std::span<const ShadowCaster> casters, std::span<const ShadowCasterPart> parts,
                      const ShadowCullData& data, Matrix4x4f matrices[kMaxShadowCascades], GfxDevice& device)
{
    const Transform& transform = *light.GetGameObject().GetTransform();
    ActivateAndClear(target.texture, -1, device);
    Matrix4x4f worldToLocal;
    // Position and rotation alone are used, so scaling the light's object does not stretch its
    // shadow. The flip is needed because the light shines along its +z while the view looks along
    // -z.
    worldToLocal.SetTRInverse(transform.GetPosition(), transform.GetRotation());
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    const Matrix4x4f view = flip * worldToLocal;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    GetSpotShadowClip(light.GetRange(), nearClip, farClip);
    Matrix4x4f projection;
    projection.SetPerspectiveCotan(light.GetSpotCotangent(), nearClip, farClip);
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    SetCameraWorldClipPlanes(device);
    SetBuiltinVector(ShadowNames().lightShadowBias, Vector4f(light.GetShadowBias(), 0.0f, 0.0f, 0.0f));
    // Read from right to left: world to view, view to clip, then the bias matrix. The other
    // entries keep the zeros from RenderLightShadowMap.
    matrices[0] = GetShadowBiasMatrix() * projection * view;
    SetShadowProjectionParams(nearClip, farClip);
    // A spot light has a single view, drawn as cascade 0; this matches the mask of 1 that a
    // ShadowCaster starts with.
    RenderShadowCasterParts(0, casters, parts, data);
}

void RenderPointShadow(const Light& light, const ShadowMapTarget& target, std::span<ShadowCaster> casters,
                       std::span<const ShadowCasterPart> parts, const ShadowCullData& data, GfxDevice& device)
{
    const Vector3f position = light.GetGameObject().GetTransform()->GetPosition();
    const float range = light.GetRange();
    // The reciprocal lets a distance be scaled to the range by a multiplication: a range of 20
    // gives 0.05. A zero range gives 0 instead of infinity.
    SetBuiltinVector(ShadowNames().lightPositionRange,
                     Vector4f(position.x, position.y, position.z, range != 0.0f ? 1.0f / range : 0.0f));
    float nearClip = 0.0f;
    float farClip = 0.0f;
    GetPointShadowClip(range, nearClip, farClip);
    Matrix4x4f projection;
    // A square view of 90 degrees covers exactly one side of a cube around the light, so
    // neighbouring faces meet without a gap.
    projection.SetPerspective(90.0f, 1.0f, nearClip, farClip);
    for (int32_t face = 0; face < kPointShadowFaceCount; ++face)
    {
        ActivateAndClear(target.texture, face, device);
        const Matrix4x4f view = GetPointShadowFaceView(face, position);
        device.SetViewMatrix(view);
        device.SetProjectionMatrix(projection);
        SetCameraWorldClipPlanes(device);
        SetShadowProjectionParams(nearClip, farClip);
        // The call gets no face number and the draw tests bit 0, so the masks hold for the current
        // face alone and must be marked again before the next one is drawn.
        MarkCastersForCubeFace(casters, projection * view);
        RenderShadowCasterParts(0, casters, parts, data);
    }
}

void RenderDirectionalShadow(const Light& light, const ShadowMapTarget& target,
                             std::span<ShadowCaster> casters, std::span<const ShadowCasterPart> parts,
                             ShadowCullData& data, const MinMaxAABB& casterBounds,
                             const MinMaxAABB& receiverBounds, const QualitySetting& quality,
                             Matrix4x4f matrices[kMaxShadowCascades], GfxDevice& device)
{
    // The cascades share one texture, so it is cleared once; a clear inside the loop could wipe
    // tiles already drawn.
    ActivateAndClear(target.texture, -1, device);
    int32_t columns = 1;
    int32_t rows = 1;
    GetCascadeGrid(data.cascadeCount, columns, rows);
    const int32_t tileWidth = target.width / columns;
    const int32_t tileHeight = target.height / rows;
    const Quaternionf rotation = light.GetGameObject().GetTransform()->GetRotation();
    const bool stableFit = quality.shadowProjection == 1;
    ShadowCascade cascades[kMaxShadowCascades];
    // Fitting is a pass of its own because the casters are assigned against the whole set of
    // cascades before the first tile is drawn.
    for (int32_t c = 0; c < data.cascadeCount; ++c)
        cascades[c] = FitShadowCascade(data, c, rotation, casterBounds, receiverBounds, tileWidth, tileHeight,
                                       stableFit);
    const std::span<const ShadowCascade> fitted(cascades, static_cast<size_t>(data.cascadeCount));
    AssignCastersToCascades(casters, fitted, rotation, quality, data);
    for (int32_t c = 0; c < data.cascadeCount; ++c)
    {
        const ShadowCascade& cascade = cascades[c];
        // Nothing is drawn for this cascade. Its tile keeps the cleared value and its sphere the
        // negative infinity set by RenderLightShadowMap.
        if (!cascade.valid)
        {
            matrices[c] = Matrix4x4f::identity;
            continue;
        }
        device.SetProjectionMatrix(cascade.projection);
        device.SetViewMatrix(cascade.view);
        SetCameraWorldClipPlanes(device);
        // Read back from the device, whose matrix is the one drawn with. The entry turns a length
        // along the light into clip depth: a range of 100 in a -1..1 clip space gives -0.02, so a
        // bias of 0.05 becomes 0.001 after the negation.
        const float p22 = device.GetProjectionMatrix().Get(2, 2);
        SetBuiltinVector(ShadowNames().lightShadowBias,
                         Vector4f(-(p22 * light.GetShadowBias()), 1.0f, 0.0f, 0.0f));
        SetShadowProjectionParams(cascade.projectionNear, cascade.projectionFar);
        const RectInt viewport = GetCascadeViewport(c, data.cascadeCount, target.width, target.height);
        device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        matrices[c] = GetCascadeTileMatrix(c, data.cascadeCount) * cascade.shadowMatrix;
        // The radius is stored squared, so a squared distance can be compared with it without a
        // square root.
        data.cascadeSpheres[c] =
            Vector4f(cascade.sphereCenter.x, cascade.sphereCenter.y, cascade.sphereCenter.z,
                     cascade.sphereRadius * cascade.sphereRadius);
        RenderShadowCasterParts(c, casters, parts, data);
    }
}
} // namespace

ShadowCascade FitShadowCascade(const ShadowCullData& data, int32_t index, const Quaternionf& lightRotation,
                               const MinMaxAABB& casterBounds, const MinMaxAABB& receiverBounds,
                               int32_t tileWidth, int32_t tileHeight, bool stableFit)
{
    ShadowCascade cascade;
    const Camera& camera = *data.camera;
    const float depthRange = data.projectionFar - data.projectionNear;
    const float scale = stableFit ? StableDepthScale(data) : 1.0f;
    // The shadow distance as a share of near..far: near 1, far 101 and distance 51 at scale 1 give
    // 0.5. A split fraction of 0.2 then gives from = 0.1 and sliceNear = 11.
    const float share =
        depthRange != 0.0f ? (scale * data.shadowDistance - data.projectionNear) / depthRange : 0.0f;
    // The negated comparison refuses NaN as well as slices with next to no depth. Callers have to
    // test valid before using the result.
    if (!(share > kMinimumSliceScale))
        return cascade;
    const float from = data.splitFractions[index] * share;
    const float to = data.splitFractions[index + 1] * share;
    cascade.sliceNear = data.projectionNear + from * depthRange;
    cascade.sliceFar = data.projectionNear + to * depthRange;

    Vector3f frustum[8];
    if (stableFit)
    {
        // In view space the slice keeps its shape wherever the camera moves or turns, so the
        // sphere's radius, and with it the texel size, stays the same from frame to frame.
        Matrix4x4f inverse;
        Matrix4x4f::Invert(StandardProjectionBetween(camera, data.projectionNear, data.projectionFar),
                           inverse);
        GetFrustumPoints(inverse, frustum);
    }
    else
    {
        GetFrustumPoints(data.clipToWorld, frustum);
    }
    Vector3f slice[8];
    GetFrustumSlice(frustum, from, to, slice);

    const Vector3f right = RotateVectorByQuat(lightRotation, Vector3f(1.0f, 0.0f, 0.0f));
    const Vector3f up = RotateVectorByQuat(lightRotation, Vector3f(0.0f, 1.0f, 0.0f));
    const Vector3f forward = RotateVectorByQuat(lightRotation, Vector3f(0.0f, 0.0f, 1.0f));

    Vector2f minimum;
    Vector2f maximum;
    if (stableFit)
    {
        Vector3f center;
        float radius = 0.0f;
        CalculateBoundingSphereOfFourPoints(slice, center, radius);
        // View space looks along -z, hence fabs. The sphere bulges past its slice, so the far
        // distance moves out to the sphere's end, capped at the shadow distance: a centre at z =
        // -10 with radius 6 gives 16. AssignCastersToCascades builds its far plane from this.
        cascade.sliceFar = std::min(data.shadowDistance, std::fabs(center.z) + radius);
        const Vector3f world = camera.GetCameraToWorldMatrix().MultiplyPoint3(center);
        cascade.sphereCenter = world;
        cascade.sphereRadius = radius;
        const Vector2f across(Dot(world, right), Dot(world, up));
        minimum = Vector2f(across.x - radius, across.y - radius);
        maximum = Vector2f(across.x + radius, across.y + radius);
    }
    else if (!ClipSliceAgainstBox(slice, receiverBounds, right, up, minimum, maximum))
    {
        // No receiver lies in the slice. The projection gets a volume that can be inverted, but
        // the cascade stays invalid.
        cascade.projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
        return cascade;
    }

    // The depth range along the light that holds every caster and every receiver.
    MinMaxAABB both = casterBounds;
    both.Encapsulate(receiverBounds.m_Min);
    both.Encapsulate(receiverBounds.m_Max);
    Vector3f corners[8];
    GetBoxCorners(both, corners);
    float zMin = std::numeric_limits<float>::infinity();
    float zMax = -zMin;
    for (const Vector3f& corner : corners)
    {
        const float z = Dot(corner, forward);
        zMin = std::min(zMin, z);
        zMax = std::max(zMax, z);
    }
    // A flat box still needs a depth range to draw into.
    const float halfDepth = std::max((zMax - zMin) * 0.5f, 1e-3f);

    const float width = maximum.x - minimum.x;
    const float height = maximum.y - minimum.y;
    // One texel is the width divided by the tile's pixels: 20 units over 1024 pixels is about
    // 0.02. Moving the centre in whole texels keeps the grid fixed in the world while the width
    // stays the same, so shadow edges do not crawl as the camera moves.
    const float centerX =
        SnapToTexel((minimum.x + maximum.x) * 0.5f, width / static_cast<float>(std::max(tileWidth, 1)));
    const float centerY =
        SnapToTexel((minimum.y + maximum.y) * 0.5f, height / static_cast<float>(std::max(tileHeight, 1)));
    const Vector3f center = right * centerX + up * centerY + forward * ((zMin + zMax) * 0.5f);
    // The eye lies 1.1 half depths before the centre, so the box spans 0.1 to 2.1 of them and the
    // far plane at 2.2 leaves a margin. A half depth of 50 puts the eye 55 back, near at 5, the
    // box's end at 105 and far at 110.
    cascade.view = GetShadowViewFromBasis(center - forward * (1.1f * halfDepth), right, up, forward);
    cascade.projectionNear = 0.1f * halfDepth;
    cascade.projectionFar = 2.2f * halfDepth;
    cascade.projection.SetOrtho(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f,
                                cascade.projectionNear, cascade.projectionFar);
    cascade.shadowMatrix = GetShadowBiasMatrix() * cascade.projection * cascade.view;
    cascade.valid = true;
    return cascade;
}

void AssignCastersToCascades(std::span<ShadowCaster> casters, std::span<const ShadowCascade> cascades,
                             const Quaternionf& lightRotation, const QualitySetting& quality,
                             const ShadowCullData& data)
{
    const int32_t count = static_cast<int32_t>(cascades.size());
    const bool stableFit = quality.shadowProjection == 1;
    // One close-fit cascade has nothing to share out, so the masks stay as they came.
    if (!stableFit && count == 1)
        return;
    const Vector3f right = RotateVectorByQuat(lightRotation, Vector3f(1.0f, 0.0f, 0.0f));
    const Vector3f up = RotateVectorByQuat(lightRotation, Vector3f(0.0f, 1.0f, 0.0f));
    const Vector3f forward = RotateVectorByQuat(lightRotation, Vector3f(0.0f, 0.0f, 1.0f));
    // One bit per cascade: 4 cascades give 15, binary 1111. The plane test further down can clear
    // bits but not set them.
    const uint32_t all = (1u << count) - 1u;
    for (ShadowCaster& caster : casters)
        caster.cascadeMask = all;
    if (stableFit)
    {
        // Here w is the plain radius, unlike the squared one kept in data.cascadeSpheres.
        Vector4f spheres[kMaxShadowCascades];
        for (int32_t c = 0; c < count; ++c)
            spheres[c] = Vector4f(cascades[c].sphereCenter.x, cascades[c].sphereCenter.y,
                                  cascades[c].sphereCenter.z, cascades[c].sphereRadius);
        AssignCastersToCascadeSpheres(casters, count, spheres, right, up);
    }
    // Near and far are divisors below. With either at 0 the masks stay wider than needed, which
    // costs draws but loses no shadow. A single cascade would have both its depth planes skipped
    // anyway.
    if (count < 2 || data.projectionNear == 0.0f || data.projectionFar == 0.0f)
        return;
    for (int32_t c = 0; c < count; ++c)
    {
        if (!cascades[c].valid)
            continue;
        CasterPlaneSource source;
        source.frustumPlanes = data.shadowFrustumPlanes;
        source.clipToWorld = &data.clipToWorld;
        source.eye = data.position;
        // The fractions move the projection's planes to the slice: near 0.5 with sliceNear 10
        // gives 20, and far 1000 with sliceFar 50 gives 0.05.
        source.nearFraction = cascades[c].sliceNear / data.projectionNear;
        source.farFraction = cascades[c].sliceFar / data.projectionFar;
        source.directional = true;
        source.light = forward;
        // The side planes are left out, so this test separates cascades by depth. The first has no
        // near plane and the last no far plane, while cascade 1 of 3 is bounded at both ends.
        const bool skip[kPlaneCount] = {true, true, true, true, c == 0, c == count - 1};
        ShadowCasterPlanes planes;
        BuildCasterCullPlanes(source, skip, planes);
        for (ShadowCaster& caster : casters)
            if (!IntersectAABBPlaneArray(*caster.worldBounds, planes.planes, planes.count))
                caster.cascadeMask &= ~(1u << c);
    }
}

void RenderShadowCasterParts(int32_t cascade, std::span<const ShadowCaster> casters,
                             std::span<const ShadowCasterPart> parts, const ShadowCullData& data)
{
    GfxDevice& device = *GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    device.SetInverseScale(1.0f);

    // Counting first gives the key buffer its final size. The filling loop must apply the same
    // mask test, or it would write past the end.
    size_t count = 0;
    for (const ShadowCaster& caster : casters)
        if ((caster.cascadeMask & (1u << cascade)) != 0)
            count += static_cast<size_t>(caster.lastPart - caster.firstPart);
    ShadowCasterSortKey stackKeys[kStackKeyCount];
    dynamic_array<ShadowCasterSortKey> heapKeys(kMemTempAlloc);
    ShadowCasterSortKey* keys = stackKeys;
    if (count > kStackKeyCount)
    {
        heapKeys.resize_uninitialized(count);
        keys = heapKeys.data();
    }

    size_t used = 0;
    for (size_t i = 0; i < casters.size(); ++i)
    {
        const ShadowCaster& caster = casters[i];
        if ((caster.cascadeMask & (1u << cascade)) == 0)
            continue;
        BaseRenderer& renderer = *caster.node->renderer;
        renderer.GetWorldAABB();
        // The same for each part of a caster. Depth takes part in the sort, but its bits are
        // masked out again when neighbours are compared for batching.
        const uint32_t word0 =
            MakeShadowKeyWord0(GetShadowBatchingIdentifier(renderer),
                               static_cast<uint32_t>(renderer.GetTransformInfo().transformType),
                               QuantizeClipDepth(data.shadowCullMatrix, caster.worldBounds->m_Center));
        for (int32_t p = caster.firstPart; p < caster.lastPart; ++p)
        {
            Material& material = *parts[static_cast<size_t>(p)].material;
            material.EnsurePropertySheet();
            keys[used++] =
                ShadowCasterSortKey{word0, material.GetShadowCasterHash(), static_cast<int32_t>(i), p};
        }
    }
    // Brings parts with equal state together. The loop below changes the pass wherever neighbours
    // differ, so unsorted keys would mean many more batches.
    std::sort(keys, keys + used, ShadowCasterKeyLess);

    DrawBatcher batcher;
    const VertexChannelMap* channels = nullptr;
    uint32_t previousWord0 = 0;
    uint32_t previousWord1 = 0;
    uint32_t previousProperties = 0;
    // Zero is a possible value for the words and the hash, so the zeros above cannot show that no
    // pass has been set yet.
    bool first = true;
    for (size_t k = 0; k < used; ++k)
    {
        const ShadowCasterSortKey& key = keys[k];
        const ShadowCaster& caster = casters[static_cast<size_t>(key.casterIndex)];
        const ShadowCasterPart& part = parts[static_cast<size_t>(key.partIndex)];
        BaseRenderer& renderer = *caster.node->renderer;
        renderer.GetWorldAABB();
        const uint32_t word0 = key.word0 & ~kShadowDepthBits;
        const uint32_t properties = renderer.GetCustomPropertiesHash();
        if (first || key.word1 != previousWord1 || word0 != previousWord0 || properties != previousProperties)
        {
            // Waiting draws belong to the pass still set and must go out before the next one
            // replaces it. The custom properties have no field of their own in the key, hence
            // their separate comparison.
            batcher.Flush();
            channels = part.material->SetShadowCasterPassWithShader(part.shader, part.subShaderIndex);
            previousWord0 = word0;
            previousWord1 = key.word1;
            previousProperties = properties;
            first = false;
        }
        // The pass gave no channels. They stay null until the state changes, so the rest of the
        // group is skipped too.
        if (channels == nullptr)
            continue;
        const TransformInfo& info = renderer.GetTransformInfo();
        AddShadowPassDraw(batcher, renderer, part.subMeshIndex, *channels, info.worldMatrix,
                          info.transformType);
    }
    // The last group is still waiting and has to be drawn before the old matrices return.
    batcher.Flush();
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

RenderTexture* RenderLightShadowMap(ShadowCullData& data, const CulledLight& activeLight,
                                    const MinMaxAABB& receiverBounds, Matrix4x4f matrices[kMaxShadowCascades])
{
    // Up to the quality settings check nothing has been written, so data and matrices are
    // untouched on a null return. Later failures also return null, but with new split values and
    // zeroed matrices.
    if (receiverBounds.IsEmpty() || activeLight.light == nullptr || data.camera == nullptr ||
        data.sceneCullParameters == nullptr)
        return nullptr;
    GfxDevice* device = GetGfxDevice();
    const QualitySettings* qualitySettings = TryGetQualitySettings();
    if (device == nullptr || qualitySettings == nullptr)
        return nullptr;
    const QualitySetting& quality = qualitySettings->GetCurrent();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const Light& light = *activeLight.light;
    const Camera& camera = *data.camera;
    const int32_t type = light.GetType();

    // A higher resolution setting gives a smaller shift: 3 gives 0 and 1 gives 2.
    data.resolutionShift = 3 - light.GetEffectiveShadowResolution();
    data.cascadeCount = GetShadowCascadeCount(type, camera.GetOrthographic(), quality, caps);
    ComputeCascadeSplits(camera.GetNear(), data.shadowDistance, data.cascadeCount, data.splitDistances,
                         data.splitFractions);
    PadCascadeSplits(data.cascadeCount, data.splitDistances, data.splitFractions);
    // No squared distance is below negative infinity, so a cascade left without a sphere cannot
    // contain a point in a less-than test.
    for (Vector4f& sphere : data.cascadeSpheres)
        sphere = Vector4f(0.0f, 0.0f, 0.0f, -std::numeric_limits<float>::infinity());
    for (int32_t c = 0; c < kMaxShadowCascades; ++c)
        matrices[c].SetZero();

    ShadowMapSize size = CalculateShadowMapSize(type, data.viewWidth, data.viewHeight, activeLight.screenRect,
                                                data.resolutionShift, data.cascadeCount, caps);
    const int32_t format = ChooseShadowMapFormat(type, caps);
    if (format < 0)
        return nullptr;
    const GfxDeviceStats& stats = device->GetFrameStats();
    if (!FitShadowMapToMemoryBudget(size, format, type == Light::kPoint, stats.renderTextureBytes, caps))
        return nullptr;
    ShadowMapTarget target;
    if (!TakeShadowMapTexture(light, size, format, target))
        return nullptr;

    MinMaxAABB casterBounds;
    CasterLists lists;
    CollectLightCasters(light, data, casterBounds, lists);
    // The texture is already taken at this point, so leaving without the release would keep it
    // from being reused.
    if (lists.casters.empty())
    {
        GetRenderTexturePool()->ReleaseTemporary(target.texture);
        return nullptr;
    }

    // Wireframe would draw just the triangle edges and leave holes in the shadows. No return lies
    // between here and the restore, so the caller's setting comes back.
    const bool wireframe = device->GetWireframe();
    device->SetWireframe(false);
    // For a directional light the box grows by casters in view and stays empty when they all stand
    // outside it. The receivers' box then gives the cascades a finite depth range.
    if (casterBounds.IsEmpty())
        casterBounds = receiverBounds;
    // The spans point into the lists, which must not grow from here on. Casters are writable
    // because the cascade and cube-face steps change their masks.
    const std::span<ShadowCaster> casters(lists.casters.data(), lists.casters.size());
    const std::span<const ShadowCasterPart> parts(lists.parts.data(), lists.parts.size());
    switch (type)
    {
    case Light::kPoint:
        RenderPointShadow(light, target, casters, parts, data, *device);
        break;
    case Light::kDirectional:
        RenderDirectionalShadow(light, target, casters, parts, data, casterBounds, receiverBounds, quality,
                                matrices, *device);
        break;
    default:
        RenderSpotShadow(light, target, casters, parts, data, matrices, *device);
        break;
    }
    device->SetWireframe(wireframe);
    // Still on loan from the pool, so the caller has to release it after use.
    return target.texture;
}
