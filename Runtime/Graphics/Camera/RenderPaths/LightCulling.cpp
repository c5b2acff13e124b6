#include "Runtime/Graphics/Camera/RenderPaths/LightCulling.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <immintrin.h>
#include <limits>

#include "Runtime/Core/Geometry/Clipping.h"
#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/LightManager.h"
#include "Runtime/Graphics/Camera/LightProbes.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/Internal/CameraLightCulling.h"
#include "Runtime/Graphics/Meshes/ProcessorFeatures.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
constexpr float kMinimumIntensity = 0.01f;
constexpr float kMinimumRectSize = 1e-5f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Below this size the sums of products of a coordinate and a matrix entry stay far from
// overflowing, and so do their quotients by a w beyond the projection's threshold.
constexpr float kProjectableCoordinate = 1e15f;

// What every local light's fields are computed from.
struct LocalLightContext
{
    Plane eyePlane;
    // The near plane moved a little forward: what the screen rectangles are clipped to.
    Plane clipPlane;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    float shadowDistance = 0.0f;
    bool shadowsPossible = false;
    const Matrix4x4f* worldToClip = nullptr;
    // Every entry of worldToClip is below kProjectableCoordinate in size.
    bool projectable = false;
};

int32_t LightmappingKindOf(const Light& light)
{
    if (light.GetType() == Light::kArea)
        return 2;
    return light.GetActuallyLightmapped() ? light.GetLightmapping() : 0;
}

CulledLight MakeCulledLight(Light& light)
{
    CulledLight culled;
    culled.light = &light;
    culled.lightmappingKind = LightmappingKindOf(light);
    culled.cullingMask = light.GetCullingMask();
    culled.hasCookie = light.HasCookie();
    culled.renderMode = light.GetRenderMode();
    culled.type = light.GetType();
    return culled;
}

// Intensity x grey value, x 16 for a directional light with shadows.
float ImportanceBeforeDistance(const Light& light)
{
    const float importance = light.GetBaseImportance();
    return light.GetType() == Light::kDirectional && light.GetShadows() != 0 ? importance * 16.0f
                                                                             : importance;
}

// The importance that picks the main light; 0 keeps a light from being chosen.
float MainLightImportance(const Light& light)
{
    if (light.GetRenderMode() == Light::kRenderNotImportant || light.IsBakedOnly())
        return 0.0f;
    return ImportanceBeforeDistance(light);
}

float RenderModeBias(int32_t renderMode)
{
    constexpr float kImportantBias = 1000.0f;
    switch (renderMode)
    {
    case Light::kRenderImportant:
        return kImportantBias;
    case Light::kRenderNotImportant:
        return -kImportantBias;
    default:
        return 0.0f;
    }
}

void FillTerms(CulledLightSet& set)
{
    set.terms.resize_uninitialized(set.lights.size());
    set.choiceFlags.resize_uninitialized(set.lights.size());
    for (size_t i = 0; i < set.lights.size(); ++i)
    {
        const CulledLight& culled = set.lights[i];
        const Light& light = *culled.light;
        CulledLightTerms& terms = set.terms[i];
        terms.position = light.GetCachedPosition();
        terms.squaredRange = light.GetRange() * light.GetRange();
        terms.importance = ImportanceBeforeDistance(light);
        terms.bias = RenderModeBias(culled.renderMode);
        terms.cullingMask = culled.cullingMask;
        terms.lightmappingKind = culled.lightmappingKind;
        terms.type = culled.type;
        terms.offScreen = culled.offScreen ? 1 : 0;
        set.choiceFlags[i] = LightChoiceFlags(culled);
    }
    set.automaticLocalLights = set.directionalCount <= 1;
    for (size_t i = static_cast<size_t>(set.directionalCount); i < set.lights.size(); ++i)
        set.automaticLocalLights &= (set.choiceFlags[i] & kChoiceAutomatic) != 0;
}

void FillLocalLightOctets(CulledLightSet& set)
{
    const size_t first = static_cast<size_t>(set.directionalCount);
    const size_t local = set.lights.size() - first;
    set.localOctets.resize_uninitialized((local + 7) / 8);
    for (LocalLightOctet& octet : set.localOctets)
        octet = LocalLightOctet();
    for (size_t i = 0; i < local; ++i)
    {
        const CulledLight& culled = set.lights[first + i];
        LocalLightOctet& octet = set.localOctets[i / 8];
        const size_t lane = i % 8;
        const Vector3f& position = culled.light->GetCachedPosition();
        for (int axis = 0; axis < 3; ++axis)
        {
            octet.boundsCentre[axis][lane] = culled.bounds.m_Center[axis];
            octet.boundsExtent[axis][lane] = culled.bounds.m_Extent[axis];
            octet.position[axis][lane] = position[axis];
        }
        octet.range[lane] = culled.light->GetRange();
        octet.cullingMask[lane] = culled.cullingMask;
        octet.automaticBaked[lane] = culled.lightmappingKind == Light::kLightmappingAuto ? ~0u : 0u;
        if (culled.type == Light::kSpot)
            octet.spotLanes |= 1 << lane;
    }
}

// The apex and the four base corners of the pyramid around a spot light's cone, along the
// light's axes without scale.
void SpotPyramid(const Light& light, Vector3f points[5])
{
    const Matrix4x4f& toLight = light.GetWorldToLightMatrix();
    // The rows of the world-to-light rotation are the light's axes in world space.
    const Vector3f right(toLight.Get(0, 0), toLight.Get(0, 1), toLight.Get(0, 2));
    const Vector3f up(toLight.Get(1, 0), toLight.Get(1, 1), toLight.Get(1, 2));
    const Vector3f forward(toLight.Get(2, 0), toLight.Get(2, 1), toLight.Get(2, 2));
    const float range = light.GetRange();
    const float side = range / light.GetSpotCotangent();
    const Vector3f apex = light.GetCachedPosition();
    const Vector3f base = apex + forward * range;
    points[0] = apex;
    points[1] = base - right * side - up * side;
    points[2] = base + right * side - up * side;
    points[3] = base + right * side + up * side;
    points[4] = base - right * side + up * side;
}

// Widens `bounds` by the faces of the light's volume (its corners as ComputeScreenRect
// takes them) clipped to the front of the clip plane and projected.
void ProjectClippedFaces(const Vector3f* corners, bool spot, const LocalLightContext& context,
                         MinMaxAABB& bounds)
{
    Vector3f points[24];
    uint8_t counts[6];
    int polygons = 0;
    if (spot)
    {
        Vector3f* out = points;
        for (int i = 1; i <= 4; ++i)
            *out++ = corners[i];
        counts[polygons++] = 4;
        for (int i = 1; i <= 4; ++i)
        {
            *out++ = corners[0];
            *out++ = corners[i];
            *out++ = corners[i % 4 + 1];
            counts[polygons++] = 3;
        }
    }
    else
    {
        static constexpr uint8_t kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                                 {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        for (int face = 0; face < 6; ++face)
        {
            for (int i = 0; i < 4; ++i)
                points[face * 4 + i] = corners[kFaces[face][i]];
            counts[polygons++] = 4;
        }
    }
    ProjectClippedPolygonsToRect(points, counts, polygons, context.clipPlane, *context.worldToClip, bounds);
}

// Whether no point lies behind the plane, and every coordinate is below
// kProjectableCoordinate in size.
bool InFrontAndProjectable(const Vector3f* points, int count, const Plane& plane)
{
    for (int i = 0; i < count; ++i)
    {
        const Vector3f& p = points[i];
        if (!(plane.GetDistanceToPoint(p) >= 0.0f) || !(std::fabs(p.x) < kProjectableCoordinate) ||
            !(std::fabs(p.y) < kProjectableCoordinate) || !(std::fabs(p.z) < kProjectableCoordinate))
            return false;
    }
    return true;
}

// The viewport-relative rectangle of the light's volume clipped to the front of the clip
// plane; false when nothing of it remains.
bool ComputeScreenRect(const Light& light, const LocalLightContext& context, Rectf& rect)
{
    // The volume's corners: the spot light's pyramid, or the point light's box (corner i has
    // +x for bit 0, +y for bit 1, +z for bit 2).
    Vector3f corners[8];
    const bool spot = light.GetType() == Light::kSpot;
    MinMaxAABB bounds;
    if (spot)
    {
        SpotPyramid(light, corners);
        ProjectClippedFaces(corners, true, context, bounds);
    }
    else
    {
        const float range = light.GetRange();
        AABB(light.GetCachedPosition(), Vector3f(range, range, range)).GetVertices(corners);
        // With every corner in front of the plane the clip keeps the faces as they are, and
        // the rectangle is that of the corners: each is projected once, the eight as one
        // polygon, in place of once per face it belongs to. Coordinates and matrix entries
        // below kProjectableCoordinate keep every projection finite, and the minimum and
        // maximum of finite values do not depend on their order but for the sign of a zero,
        // which leaves a kept rectangle the same.
        static constexpr uint8_t kCornerCount = 8;
        if (context.projectable && InFrontAndProjectable(corners, kCornerCount, context.clipPlane))
            ProjectClippedPolygonsToRect(corners, &kCornerCount, 1, context.clipPlane, *context.worldToClip,
                                         bounds);
        else
            ProjectClippedFaces(corners, false, context, bounds);
    }
    if (!(bounds.m_Max.x > bounds.m_Min.x || bounds.m_Max.y > bounds.m_Min.y))
        return false;
    rect = Rectf{(bounds.m_Min.x + 1.0f) * 0.5f, (bounds.m_Min.y + 1.0f) * 0.5f,
                 (bounds.m_Max.x - bounds.m_Min.x) * 0.5f, (bounds.m_Max.y - bounds.m_Min.y) * 0.5f};
    return true;
}

// Bounds, clipping against the near and far planes and the shadow range of a spot or point
// light; answers the light's least depth in front of the camera.
float FillLocalLight(CulledLight& culled, const Vector4f& sphere, const LocalLightContext& context)
{
    const Light& light = *culled.light;
    const Vector3f centre(sphere.x, sphere.y, sphere.z);
    const float centreDepth = context.eyePlane.GetDistanceToPoint(centre);
    float minimumDepth = 0.0f;
    if (light.GetType() == Light::kPoint)
    {
        const float range = light.GetRange();
        culled.bounds = AABB(centre, Vector3f(range, range, range));
        culled.nearClipped = centreDepth - 1.27f * range <= context.nearClip * 1.001f;
        culled.farClipped = centreDepth + 1.27f * range >= context.farClip * 0.999f;
        minimumDepth = centreDepth - range;
    }
    else
    {
        Vector3f pyramid[5];
        SpotPyramid(light, pyramid);
        MinMaxAABB box;
        float nearest = kInfinity;
        float farthest = -kInfinity;
        for (const Vector3f& point : pyramid)
        {
            box.Encapsulate(point);
            const float depth = context.eyePlane.GetDistanceToPoint(point);
            nearest = std::min(nearest, depth);
            farthest = std::max(farthest, depth);
        }
        culled.bounds = AABB(box);
        culled.nearClipped = nearest <= context.nearClip * 1.001f;
        culled.farClipped = farthest >= context.farClip * 0.999f;
        minimumDepth = std::max(nearest, centreDepth - sphere.w);
    }
    // No shadow culling volume exists yet: the shadow range is the distance alone.
    culled.inShadowRange = minimumDepth < context.shadowDistance && context.shadowsPossible;
    return minimumDepth;
}

void AppendOffScreen(CulledLightSet& set, const LocalLightContext& context, int32_t local)
{
    CulledLight culled = MakeCulledLight(*set.localLights[static_cast<size_t>(local)]);
    FillLocalLight(culled, set.spheres[static_cast<size_t>(local)], context);
    culled.offScreen = true;
    culled.fade = set.bandFades[static_cast<size_t>(local)];
    set.lights.push_back(culled);
}

// The visible lights of one type in list order; those whose rectangle is empty join the
// off-screen band with fade 1.
int32_t AppendVisible(CulledLightSet& set, const LocalLightContext& context, int32_t type)
{
    int32_t count = 0;
    for (const int32_t local : set.visible)
    {
        Light& light = *set.localLights[static_cast<size_t>(local)];
        if (light.GetType() != type)
            continue;
        Rectf rect;
        if (!ComputeScreenRect(light, context, rect))
        {
            set.bandFades[static_cast<size_t>(local)] = 1.0f;
            (type == Light::kSpot ? set.offScreenSpots : set.offScreenPoints).push_back(local);
            continue;
        }
        if (rect.width <= kMinimumRectSize || rect.height <= kMinimumRectSize)
            continue;
        CulledLight culled = MakeCulledLight(light);
        const float minimumDepth = FillLocalLight(culled, set.spheres[static_cast<size_t>(local)], context);
        culled.screenRect = rect;
        culled.onScreen = true;
        // Beyond the far plane, or an automatic baked light outside the shadow range (baked
        // there): no per-pixel drawing in this view.
        if ((type == Light::kSpot && minimumDepth > context.farClip) ||
            (culled.lightmappingKind == Light::kLightmappingAuto && !culled.inShadowRange))
        {
            culled.onScreen = false;
            culled.screenRect = Rectf();
        }
        set.lights.push_back(culled);
        ++count;
    }
    return count;
}

void AppendDirectionalLights(CulledLightSet& set)
{
    int32_t main = -1;
    float best = 0.0f;
    for (size_t i = 0; i < set.directionalLights.size(); ++i)
    {
        const float importance = MainLightImportance(*set.directionalLights[i]);
        if (importance > best)
        {
            best = importance;
            main = static_cast<int32_t>(i);
        }
    }
    const auto append = [&set](Light& light)
    {
        CulledLight culled = MakeCulledLight(light);
        // The volume is the whole world: it reaches both planes and every shadow.
        culled.inShadowRange = true;
        culled.onScreen = true;
        culled.nearClipped = true;
        culled.farClipped = true;
        culled.bounds = AABB(Vector3f::zero, Vector3f(kInfinity, kInfinity, kInfinity));
        culled.screenRect = Rectf{0.0f, 0.0f, 1.0f, 1.0f};
        set.lights.push_back(culled);
    };
    if (main >= 0)
    {
        append(*set.directionalLights[static_cast<size_t>(main)]);
        set.hasMainLight = true;
    }
    for (size_t i = 0; i < set.directionalLights.size(); ++i)
        if (static_cast<int32_t>(i) != main)
            append(*set.directionalLights[i]);
    set.directionalCount = static_cast<int32_t>(set.lights.size());
}

// Sorts the list's lights into the directional list and the local lists with their
// bounding spheres; the lights that cannot light anything in this view are left out.
void CollectLights(const SceneCullingParameters& parameters, CulledLightSet& set)
{
    const LightManager::Lights& lights = GetLightManager().GetAllLights();
    for (const LightManager::Lights::Node* node = lights.begin(); node != lights.end();
         node = node->GetNext())
    {
        Light& light = *node->GetOwner();
        const int32_t type = light.GetType();
        if (type == Light::kArea || light.IsBakedOnly() ||
            (parameters.cullingMask & light.GetCullingMask()) == 0 ||
            light.GetIntensity() < kMinimumIntensity || !light.IsRenderable())
            continue;
        if (type == Light::kDirectional)
            set.directionalLights.push_back(&light);
        else if (type == Light::kSpot || type == Light::kPoint)
        {
            const float radius =
                type == Light::kSpot ? light.GetRange() * light.GetSpotSecant() : light.GetRange();
            const Vector3f& centre = light.GetCachedPosition();
            set.spheres.emplace_back(centre.x, centre.y, centre.z, radius);
            set.localLights.push_back(&light);
        }
        else
            ErrorStringObject("Unsupported light type", light.GetInstanceID());
    }
}

// Each local light by how far its centre lies outside the frustum: visible within its
// radius, in the off-screen band within twice the radius (fading out across it), else
// dropped.
void SortByFrustumDistance(const SceneCullingParameters& parameters, CulledLightSet& set)
{
    set.bandFades.resize_uninitialized(set.spheres.size());
    for (size_t i = 0; i < set.spheres.size(); ++i)
    {
        const Vector4f& sphere = set.spheres[i];
        const float distance = DistanceBehindPlanes(Vector3f(sphere.x, sphere.y, sphere.z),
                                                    parameters.cullingPlanes, parameters.planeCount);
        const int32_t local = static_cast<int32_t>(i);
        if (distance < sphere.w)
            set.visible.push_back(local);
        else if (distance < 2.0f * sphere.w)
        {
            set.bandFades[i] = 1.0f - (distance - sphere.w) / sphere.w;
            (set.localLights[i]->GetType() == Light::kSpot ? set.offScreenSpots : set.offScreenPoints)
                .push_back(local);
        }
    }
}

LocalLightContext MakeContext(const SceneCullingParameters& parameters)
{
    LocalLightContext context;
    const Vector3f& view = parameters.viewDirection;
    context.eyePlane = Plane(view, -Dot(view, parameters.position));
    const Vector3f nearPoint = parameters.position + view * parameters.nearClip;
    const float distance = -Dot(view, nearPoint);
    context.clipPlane = Plane(view, distance - 1e-4f * std::fabs(distance));
    context.nearClip = parameters.nearClip;
    context.farClip = parameters.farClip;
    const QualitySettings* quality = TryGetQualitySettings();
    const float qualityDistance = quality != nullptr ? quality->GetCurrent().shadowDistance : 0.0f;
    context.shadowDistance = std::min(qualityDistance, parameters.farClip);
    context.shadowsPossible = context.shadowDistance > parameters.nearClip;
    context.worldToClip = &parameters.worldToClip;
    context.projectable = true;
    for (const float entry : parameters.worldToClip.m_Data)
        context.projectable &= std::fabs(entry) < kProjectableCoordinate;
    return context;
}

// Whether an object lit through light probes counts as lightmapped: outside the dual mode,
// when probes light it and the path is not vertex lit.
bool UsesLightProbesInPlaceOfLightmaps(const SceneCullingParameters& parameters, BaseRenderer& renderer,
                                       const LightmapSettings* settings)
{
    return settings != nullptr && settings->GetLightmapsMode() != LightmapSettings::kDualLightmaps &&
           parameters.renderingPath != 0 && LightProbesForRenderer(renderer) != nullptr;
}

} // namespace

void CullLightsForCamera(const SceneCullingParameters& parameters, CullResults& results)
{
    CullLights(parameters, results.lights);
    results.shadowedLights.resize_uninitialized(0);
    const QualitySettings* quality = TryGetQualitySettings();
    if (quality == nullptr || quality->GetCurrent().shadows == 0)
        return;
    CulledLightSet& set = results.lights;
    const int32_t shadowCandidates = set.directionalCount + set.visibleSpotCount + set.visiblePointCount;
    for (int32_t i = 0; i < shadowCandidates; ++i)
    {
        CulledLight& culled = set.lights[static_cast<size_t>(i)];
        if (!culled.onScreen || !culled.inShadowRange || culled.light->GetShadows() == 0)
            continue;
        culled.shadowedLight = static_cast<int32_t>(results.shadowedLights.size());
        results.shadowedLights.push_back(i);
    }
}

void FindLightsForVisibleNode(const CullResults& results, const VisibleNode& node,
                              dynamic_array<int32_t>& lightIndices)
{
    // No light reaches anything: the renderer's lightmap and probe state need not be asked.
    if (results.lights.directionalCount == 0 && results.lights.localOctets.empty())
        return;
    const SceneCullingParameters& parameters = results.sceneCullParameters;
    BaseRenderer& renderer = *node.renderer;
    const LightmapSettings* settings = TryGetLightmapSettings();
    LitObject object;
    object.transform = &node;
    object.rendererType = renderer.GetRendererType();
    object.layerMask = 1u << (renderer.GetLayer() & 31);
    object.lightmapped = renderer.IsLightmappedForRendering() ||
                         UsesLightProbesInPlaceOfLightmaps(parameters, renderer, settings);
    const bool dual = settings != nullptr && settings->GetLightmapsMode() == LightmapSettings::kDualLightmaps;
    FindLightsForObject(results.lights, object, dual, lightIndices);
}

namespace
{

// The object's local box meets the spot light's cone, taken as the frustum of its
// perspective.
bool TouchesSpotCone(const CulledLight& culled, const TransformInfo& transform)
{
    const Light& light = *culled.light;
    const float range = light.GetRange();
    Matrix4x4f perspective;
    perspective.SetPerspectiveCotan(light.GetSpotCotangent(), std::max(range * 1e-5f, 1e-4f), range);
    Matrix4x4f flipZ;
    flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    const Matrix4x4f objectToCone =
        perspective * flipZ * light.GetWorldToLightMatrix() * transform.worldMatrix;
    Plane planes[kPlaneCount];
    ExtractProjectionPlanes(objectToCone, planes);
    return IntersectAABBFrustum(transform.localAABB, planes);
}

// One object against the lights of a LocalLightOctet four at a time, both halves in one call
// or the first alone. Each lane does the operations of the one-light tests in their order,
// so the outcomes are those of IntersectAABBAABB for the boxes and of IntersectAABBSphere in
// the object's unscaled local space (the light's centre brought in through the transposed
// rotation part and the squared inverse scale, the range through the inverse scale) bit for
// bit. The object's values are spread across lanes where they are used, for both halves at
// once: held for the whole loop over the octets they would not fit the registers.
class QuadReach
{
public:
    QuadReach(const LitObject& object, bool skipAutomaticBaked)
        : m_Transform(*object.transform), m_LayerMask(static_cast<int32_t>(object.layerMask)),
          m_SkipAutomaticBaked(skipAutomaticBaked ? -1 : 0), m_Sprite(object.rendererType == kRendererSprite)
    {
    }

    // Bit i of reaches[k] set: the light in lane 4k + i of the octet reaches the object. The
    // spot lights whose box meets the object's are left to the cone test, their bits in
    // `spotCandidates[k]`.
    template <int N>
    void Test(const LocalLightOctet& octet, int (&reaches)[N], int (&spotCandidates)[N]) const
    {
        const AABB& box = m_Transform.worldAABB;
        const Matrix4x4f& matrix = m_Transform.worldMatrix;
        const __m128i layerMask = _mm_set1_epi32(m_LayerMask);
        const __m128i skipAutomaticBaked = _mm_set1_epi32(m_SkipAutomaticBaked);
        __m128 overlap[N];
        __m128 offset[N][3];
        for (int k = 0; k < N; ++k)
        {
            const __m128i masked = _mm_and_si128(LoadInts(octet.cullingMask + 4 * k), layerMask);
            const __m128i unlit =
                _mm_or_si128(_mm_cmpeq_epi32(masked, _mm_setzero_si128()),
                             _mm_and_si128(LoadInts(octet.automaticBaked + 4 * k), skipAutomaticBaked));
            overlap[k] = _mm_castsi128_ps(_mm_cmpeq_epi32(unlit, _mm_setzero_si128()));
        }
        for (int axis = 0; axis < 3; ++axis)
        {
            const __m128 centre = _mm_set1_ps(box.m_Center[axis]);
            const __m128 extent = _mm_set1_ps(box.m_Extent[axis]);
            const __m128 origin = _mm_set1_ps(matrix.m_Data[12 + axis]);
            for (int k = 0; k < N; ++k)
            {
                const __m128 distance =
                    Abs(_mm_sub_ps(centre, _mm_load_ps(octet.boundsCentre[axis] + 4 * k)));
                overlap[k] = _mm_and_ps(
                    overlap[k],
                    _mm_cmplt_ps(distance,
                                 _mm_add_ps(extent, _mm_load_ps(octet.boundsExtent[axis] + 4 * k))));
                offset[k][axis] = _mm_sub_ps(_mm_load_ps(octet.position[axis] + 4 * k), origin);
            }
        }
        int boxes[N];
        for (int k = 0; k < N; ++k)
        {
            const int spotLanes = (octet.spotLanes >> (4 * k)) & 15;
            boxes[k] = _mm_movemask_ps(overlap[k]);
            spotCandidates[k] = boxes[k] & spotLanes;
            reaches[k] = boxes[k] & ~spotLanes;
        }
        if (m_Sprite)
            return;
        const __m128 squaredInverseScale = _mm_set1_ps(m_Transform.invScale * m_Transform.invScale);
        // The first row's squared distance is the sum's first term: 0 + d * d is d * d.
        __m128 squaredDistance[N];
        for (int row = 0; row < 3; ++row)
        {
            const __m128 axisX = _mm_set1_ps(matrix.m_Data[row * 4 + 0]);
            const __m128 axisY = _mm_set1_ps(matrix.m_Data[row * 4 + 1]);
            const __m128 axisZ = _mm_set1_ps(matrix.m_Data[row * 4 + 2]);
            const __m128 localCentre = _mm_set1_ps(m_Transform.localAABB.m_Center[row]);
            const __m128 localExtent = _mm_set1_ps(m_Transform.localAABB.m_Extent[row]);
            for (int k = 0; k < N; ++k)
            {
                const __m128 dot =
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(axisX, offset[k][0]), _mm_mul_ps(axisY, offset[k][1])),
                               _mm_mul_ps(axisZ, offset[k][2]));
                const __m128 local = _mm_mul_ps(dot, squaredInverseScale);
                const __m128 outside = _mm_max_ps(
                    _mm_sub_ps(Abs(_mm_sub_ps(local, localCentre)), localExtent), _mm_setzero_ps());
                const __m128 square = _mm_mul_ps(outside, outside);
                squaredDistance[k] = row == 0 ? square : _mm_add_ps(squaredDistance[k], square);
            }
        }
        const __m128 inverseScale = _mm_set1_ps(m_Transform.invScale);
        for (int k = 0; k < N; ++k)
        {
            const __m128 radius = _mm_mul_ps(_mm_load_ps(octet.range + 4 * k), inverseScale);
            reaches[k] &= _mm_movemask_ps(_mm_cmplt_ps(squaredDistance[k], _mm_mul_ps(radius, radius)));
        }
    }

private:
    static __m128i LoadInts(const uint32_t* lanes)
    {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
    }
    static __m128 Abs(__m128 v) { return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF))); }

    const TransformInfo& m_Transform;
    int32_t m_LayerMask = 0;
    int32_t m_SkipAutomaticBaked = 0;
    bool m_Sprite = false;
};

// QuadReach's tests on all eight lanes of an octet in one register, each lane doing the
// same operations in the same order (no fused multiply-add), so the outcomes are the same
// bit for bit. The object's values are spread from memory where they are used, one
// instruction each.
class OctetReach
{
public:
    OctetReach(const LitObject& object, bool skipAutomaticBaked)
        : m_Transform(*object.transform), m_LayerMask(static_cast<int32_t>(object.layerMask)),
          m_SkipAutomaticBaked(skipAutomaticBaked ? -1 : 0), m_Sprite(object.rendererType == kRendererSprite)
    {
    }

    // Bit i of `reaches` set: the light in lane i reaches the object. The spot lights whose
    // box meets the object's are left to the cone test, their bits in `spotCandidates`.
    __attribute__((target("avx2"))) void Test(const LocalLightOctet& octet, int& reaches,
                                              int& spotCandidates) const
    {
        const AABB& box = m_Transform.worldAABB;
        const Matrix4x4f& matrix = m_Transform.worldMatrix;
        const __m256i masked = _mm256_and_si256(LoadInts(octet.cullingMask), _mm256_set1_epi32(m_LayerMask));
        const __m256i unlit = _mm256_or_si256(
            _mm256_cmpeq_epi32(masked, _mm256_setzero_si256()),
            _mm256_and_si256(LoadInts(octet.automaticBaked), _mm256_set1_epi32(m_SkipAutomaticBaked)));
        __m256 overlap = _mm256_castsi256_ps(_mm256_cmpeq_epi32(unlit, _mm256_setzero_si256()));
        __m256 offset[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            const __m256 distance = Abs(_mm256_sub_ps(_mm256_broadcast_ss(&box.m_Center[axis]),
                                                      _mm256_load_ps(octet.boundsCentre[axis])));
            const __m256 reach = _mm256_add_ps(_mm256_broadcast_ss(&box.m_Extent[axis]),
                                               _mm256_load_ps(octet.boundsExtent[axis]));
            overlap = _mm256_and_ps(overlap, _mm256_cmp_ps(distance, reach, _CMP_LT_OS));
            offset[axis] = _mm256_sub_ps(_mm256_load_ps(octet.position[axis]),
                                         _mm256_broadcast_ss(&matrix.m_Data[12 + axis]));
        }
        const int boxes = _mm256_movemask_ps(overlap);
        spotCandidates = boxes & octet.spotLanes;
        reaches = boxes & ~octet.spotLanes;
        if (m_Sprite)
            return;
        const float squaredInverseScaleValue = m_Transform.invScale * m_Transform.invScale;
        const __m256 squaredInverseScale = _mm256_set1_ps(squaredInverseScaleValue);
        // The first row's squared distance is the sum's first term: 0 + d * d is d * d.
        __m256 squaredDistance = _mm256_setzero_ps();
        for (int row = 0; row < 3; ++row)
        {
            const __m256 dot = _mm256_add_ps(
                _mm256_add_ps(_mm256_mul_ps(_mm256_broadcast_ss(&matrix.m_Data[row * 4 + 0]), offset[0]),
                              _mm256_mul_ps(_mm256_broadcast_ss(&matrix.m_Data[row * 4 + 1]), offset[1])),
                _mm256_mul_ps(_mm256_broadcast_ss(&matrix.m_Data[row * 4 + 2]), offset[2]));
            const __m256 local = _mm256_mul_ps(dot, squaredInverseScale);
            const __m256 outside = _mm256_max_ps(
                _mm256_sub_ps(
                    Abs(_mm256_sub_ps(local, _mm256_broadcast_ss(&m_Transform.localAABB.m_Center[row]))),
                    _mm256_broadcast_ss(&m_Transform.localAABB.m_Extent[row])),
                _mm256_setzero_ps());
            const __m256 square = _mm256_mul_ps(outside, outside);
            squaredDistance = row == 0 ? square : _mm256_add_ps(squaredDistance, square);
        }
        const __m256 radius =
            _mm256_mul_ps(_mm256_load_ps(octet.range), _mm256_broadcast_ss(&m_Transform.invScale));
        reaches &=
            _mm256_movemask_ps(_mm256_cmp_ps(squaredDistance, _mm256_mul_ps(radius, radius), _CMP_LT_OS));
    }

private:
    __attribute__((target("avx2"))) static __m256i LoadInts(const uint32_t* lanes)
    {
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
    }
    __attribute__((target("avx2"))) static __m256 Abs(__m256 v)
    {
        return _mm256_and_ps(v, _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF)));
    }

    const TransformInfo& m_Transform;
    int32_t m_LayerMask = 0;
    int32_t m_SkipAutomaticBaked = 0;
    bool m_Sprite = false;
};
} // namespace

const LightProbes* LightProbesForRenderer(BaseRenderer& renderer)
{
    // The scene's probes first: most scenes have none, and that answers for every renderer.
    const LightmapSettings* settings = TryGetLightmapSettings();
    const LightProbes* probes = settings != nullptr ? settings->GetLightProbes() : nullptr;
    if (probes == nullptr || probes->GetPositions().empty())
        return nullptr;
    if (renderer.GetRendererType() == kRendererIntermediate)
        return nullptr;
    const Component* component = renderer.GetRendererComponent();
    if (component == nullptr || !IsDerivedFromClassID(component->GetClassID(), ClassID::Renderer) ||
        !static_cast<const Renderer*>(component)->GetUseLightProbes())
        return nullptr;
    return probes;
}

CulledLightSet::CulledLightSet()
    : lights(kMemCulling), terms(kMemCulling), choiceFlags(kMemCulling), localOctets(kMemCulling),
      rankingQuads(kMemCulling), spheres(kMemCulling), localLights(kMemCulling),
      directionalLights(kMemCulling), visible(kMemCulling), offScreenSpots(kMemCulling),
      offScreenPoints(kMemCulling), bandFades(kMemCulling)
{
}

void CulledLightSet::Clear()
{
    // Sizes to 0, keeping the storage for the next cull.
    lights.resize_uninitialized(0);
    terms.resize_uninitialized(0);
    choiceFlags.resize_uninitialized(0);
    automaticLocalLights = false;
    localOctets.resize_uninitialized(0);
    rankingQuads.resize_uninitialized(0);
    rankingQuadTerms = 0;
    anyOffScreen = false;
    hasMainLight = false;
    directionalCount = visibleSpotCount = visiblePointCount = 0;
    offScreenSpotCount = offScreenPointCount = 0;
    spheres.resize_uninitialized(0);
    localLights.resize_uninitialized(0);
    directionalLights.resize_uninitialized(0);
    visible.resize_uninitialized(0);
    offScreenSpots.resize_uninitialized(0);
    offScreenPoints.resize_uninitialized(0);
    bandFades.resize_uninitialized(0);
}

void CullLights(const SceneCullingParameters& parameters, CulledLightSet& set)
{
    set.Clear();
    CollectLights(parameters, set);
    SortByFrustumDistance(parameters, set);
    AppendDirectionalLights(set);
    const LocalLightContext context = MakeContext(parameters);
    set.visibleSpotCount = AppendVisible(set, context, Light::kSpot);
    set.visiblePointCount = AppendVisible(set, context, Light::kPoint);
    for (const int32_t local : set.offScreenSpots)
        AppendOffScreen(set, context, local);
    for (const int32_t local : set.offScreenPoints)
        AppendOffScreen(set, context, local);
    set.offScreenSpotCount = static_cast<int32_t>(set.offScreenSpots.size());
    set.offScreenPointCount = static_cast<int32_t>(set.offScreenPoints.size());
    FillTerms(set);
    FillRankingQuads(set);
    FillLocalLightOctets(set);
}

uint8_t LightChoiceFlags(const CulledLight& culled)
{
    const bool directional = culled.type == Light::kDirectional;
    uint32_t flags = 0;
    flags |= culled.renderMode == Light::kRenderAutomatic ? kChoiceAutomatic : 0u;
    flags |= culled.renderMode == Light::kRenderImportant ? kChoiceImportant : 0u;
    flags |= directional ? kChoiceDirectional : 0u;
    flags |= directional && culled.renderMode != Light::kRenderNotImportant && !culled.hasCookie
                 ? kChoiceMainCandidate
                 : 0u;
    flags |= culled.lightmappingKind == Light::kLightmappingRealtimeOnly ? kChoiceRealtimeOnly : 0u;
    return static_cast<uint8_t>(flags);
}

void FillRankingQuads(CulledLightSet& set)
{
    // A padding lane: a directional light of importance 0.
    CulledLightTerms padding;
    padding.squaredRange = 1.0f;
    padding.type = Light::kDirectional;
    set.rankingQuads.resize_uninitialized((set.terms.size() + 3) / 4);
    set.anyOffScreen = false;
    for (size_t q = 0; q < set.rankingQuads.size(); ++q)
    {
        RankingQuad& quad = set.rankingQuads[q];
        for (size_t lane = 0; lane < 4; ++lane)
        {
            const size_t i = q * 4 + lane;
            const CulledLightTerms& terms = i < set.terms.size() ? set.terms[i] : padding;
            for (int axis = 0; axis < 3; ++axis)
                quad.position[axis][lane] = terms.position[axis];
            quad.squaredRange[lane] = terms.squaredRange;
            quad.importance[lane] = terms.importance;
            quad.bias[lane] = terms.bias;
            quad.directional[lane] = terms.type == Light::kDirectional ? ~0u : 0u;
            set.anyOffScreen |= terms.offScreen != 0;
        }
    }
    set.rankingQuadTerms = set.terms.size();
}

namespace
{
// For each set of reached lanes (bit i: lane i), those lanes in order, then zeros; and how
// many there are.
alignas(16) constexpr int32_t kReachedLanes[16][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0},
                                                      {2, 0, 0, 0}, {0, 2, 0, 0}, {1, 2, 0, 0}, {0, 1, 2, 0},
                                                      {3, 0, 0, 0}, {0, 3, 0, 0}, {1, 3, 0, 0}, {0, 1, 3, 0},
                                                      {2, 3, 0, 0}, {0, 2, 3, 0}, {1, 2, 3, 0}, {0, 1, 2, 3}};
constexpr int32_t kReachedLaneCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// The same for the eight lanes of an octet, as bytes.
struct ReachedLaneBytes
{
    uint8_t lanes[256][8];
};
constexpr ReachedLaneBytes MakeReachedLaneBytes()
{
    ReachedLaneBytes table{};
    for (int reached = 0; reached < 256; ++reached)
    {
        int count = 0;
        for (int lane = 0; lane < 8; ++lane)
            if ((reached >> lane) & 1)
                table.lanes[reached][count++] = static_cast<uint8_t>(lane);
    }
    return table;
}
alignas(64) constexpr ReachedLaneBytes kReachedLaneBytes = MakeReachedLaneBytes();

// `reaches` with the bits added of the spot lights among `candidates` (bit i: the light at
// index first + i) whose cones meet the object.
int AddSpotCones(const CulledLightSet& set, int32_t first, int reaches, int candidates,
                 const TransformInfo& transform)
{
    for (; candidates != 0; candidates &= candidates - 1)
    {
        const int lane = std::countr_zero(static_cast<unsigned>(candidates));
        if (TouchesSpotCone(set.lights[static_cast<size_t>(first + lane)], transform))
            reaches |= 1 << lane;
    }
    return reaches;
}

// The reached lanes' indices in lane order, four written at once (the room holds the
// quad's four); answers how many there are.
size_t AppendQuad(int32_t* out, int32_t first, int reaches)
{
    const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(kReachedLanes[reaches]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi32(order, _mm_set1_epi32(first)));
    return static_cast<size_t>(kReachedLaneCount[reaches]);
}

// The spot and point lights that reach the object, written four lanes at a time from
// `found` on; answers the new count. The last octet's second half is skipped when it holds
// no light.
size_t AppendLocalLightsSSE2(const CulledLightSet& set, const LitObject& object, bool skipAutomaticBaked,
                             int32_t* indices, size_t found)
{
    const TransformInfo& transform = *object.transform;
    const QuadReach reach(object, skipAutomaticBaked);
    const size_t localCount = set.lights.size() - static_cast<size_t>(set.directionalCount);
    for (size_t o = 0; o < set.localOctets.size(); ++o)
    {
        const LocalLightOctet& octet = set.localOctets[o];
        const int32_t first = set.directionalCount + static_cast<int32_t>(o) * 8;
        if (localCount - o * 8 > 4)
        {
            int reaches[2];
            int spotCandidates[2];
            reach.Test(octet, reaches, spotCandidates);
            found += AppendQuad(indices + found, first,
                                AddSpotCones(set, first, reaches[0], spotCandidates[0], transform));
            found += AppendQuad(indices + found, first + 4,
                                AddSpotCones(set, first + 4, reaches[1], spotCandidates[1], transform));
        }
        else
        {
            int reaches[1];
            int spotCandidates[1];
            reach.Test(octet, reaches, spotCandidates);
            found += AppendQuad(indices + found, first,
                                AddSpotCones(set, first, reaches[0], spotCandidates[0], transform));
        }
    }
    return found;
}

// One octet's reached lanes, their indices written eight at once (the room holds the
// octet's eight); answers the new count.
__attribute__((target("avx2,popcnt"))) inline size_t AppendOctet(const CulledLightSet& set,
                                                                 const OctetReach& reach,
                                                                 const TransformInfo& transform, size_t o,
                                                                 int32_t* indices, size_t found)
{
    const int32_t first = set.directionalCount + static_cast<int32_t>(o) * 8;
    int reaches = 0;
    int spotCandidates = 0;
    reach.Test(set.localOctets[o], reaches, spotCandidates);
    if (spotCandidates != 0)
        reaches = AddSpotCones(set, first, reaches, spotCandidates, transform);
    const __m256i order = _mm256_cvtepu8_epi32(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kReachedLaneBytes.lanes[reaches])));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(indices + found),
                        _mm256_add_epi32(order, _mm256_set1_epi32(first)));
    return found + static_cast<size_t>(std::popcount(static_cast<unsigned>(reaches)));
}

// The octets after the first (AppendLocalLightsAVX2).
__attribute__((target("avx2,popcnt"), noinline)) size_t AppendLaterOctetsAVX2(const CulledLightSet& set,
                                                                              const OctetReach& reach,
                                                                              const TransformInfo& transform,
                                                                              int32_t* indices, size_t found)
{
    for (size_t o = 1; o < set.localOctets.size(); ++o)
        found = AppendOctet(set, reach, transform, o, indices, found);
    return found;
}

// AppendLocalLightsSSE2 eight lanes at a time. The octets after the first are left to a
// function of their own, so that what their loop keeps ready for its turns is made only
// for a second octet.
__attribute__((target("avx2,popcnt"))) size_t AppendLocalLightsAVX2(const CulledLightSet& set,
                                                                    const LitObject& object,
                                                                    bool skipAutomaticBaked, int32_t* indices,
                                                                    size_t found)
{
    const size_t octets = set.localOctets.size();
    if (octets == 0)
        return found;
    const TransformInfo& transform = *object.transform;
    const OctetReach reach(object, skipAutomaticBaked);
    found = AppendOctet(set, reach, transform, 0, indices, found);
    return octets == 1 ? found : AppendLaterOctetsAVX2(set, reach, transform, indices, found);
}
} // namespace

void FindLightsForObject(const CulledLightSet& set, const LitObject& object, bool dualLightmaps,
                         dynamic_array<int32_t>& lightIndices)
{
    FindLightsForObject(set, object, dualLightmaps, lightIndices, LightReachInstructions::kAVX2);
}

void FindLightsForObject(const CulledLightSet& set, const LitObject& object, bool dualLightmaps,
                         dynamic_array<int32_t>& lightIndices, LightReachInstructions instructions)
{
    static const bool s_HasAVX2 = ProcessorHasAVX2();
    // Every light is written and kept only when it reaches the object: the tests' outcomes
    // are rarely predictable, so the common ones decide without branching. The room
    // includes the empty lanes of the last octet.
    size_t found = lightIndices.size();
    lightIndices.resize_uninitialized(found + static_cast<size_t>(set.directionalCount) +
                                      8 * set.localOctets.size());
    int32_t* indices = lightIndices.data();
    const bool skipAutomaticBaked = object.lightmapped && !dualLightmaps;
    // The outcomes are combined as ints: & on them does not branch.
    const auto lit = [&](const CulledLightTerms& light) -> int
    {
        const int masked = (light.cullingMask & object.layerMask) != 0;
        const int baked = skipAutomaticBaked && light.lightmappingKind == Light::kLightmappingAuto;
        return masked & (baked ^ 1);
    };
    for (int32_t i = 0; i < set.directionalCount; ++i)
    {
        indices[found] = i;
        found += static_cast<size_t>(lit(set.terms[static_cast<size_t>(i)]));
    }
    found = instructions == LightReachInstructions::kAVX2 && s_HasAVX2
                ? AppendLocalLightsAVX2(set, object, skipAutomaticBaked, indices, found)
                : AppendLocalLightsSSE2(set, object, skipAutomaticBaked, indices, found);
    lightIndices.resize_uninitialized(found);
}
