/*
 * Decides which scene nodes can throw a shadow into a camera's view and gathers what is needed to
 * draw them. PrepareShadowCullData runs once per camera and records the shadowed range, its planes
 * and an optional bounding sphere. For a light, CullShadowCastersForLight builds planes around the
 * volume that holds possible casters, culls the node sets with them and filters the survivors by
 * layer, distance and light shape. CollectShadowCasters then turns the remaining indices into
 * casters with material parts. The camera and scene parameters are kept by pointer in
 * ShadowCullData, so both must outlive it.
 */
#include "Runtime/Graphics/Camera/RenderPaths/ShadowCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Geometry/FrustumGeometry.h"
#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/ReplacementShaders.h"
#include "Runtime/Graphics/Camera/RenderPaths/SceneCulling.h"
#include "Runtime/Graphics/Scene/BaseRenderer.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// Below this length the camera's axis counts as degenerate and is not normalized.
constexpr float kShadowMinimumAxisLength = 1e-5f;
// A light closer than this to a frustum plane lies on it: the plane is kept but its edges
// make no silhouette.
constexpr float kOnPlaneDistance = 0.01f;
// For unit vectors the cross product's length is the sine of the angle between them, so this is an
// angle of about 0.06 degrees.
constexpr float kMinimumCrossLength = 0.001f;
// A clip point with a smaller w lies practically at infinity and has no usable world position.
constexpr float kShadowMinimumW = 1e-7f;
// The order in which the side planes meet: left, bottom, right, top.
constexpr int32_t kSideCycle[4] = {kPlaneLeft, kPlaneBottom, kPlaneRight, kPlaneTop};

const QualitySetting* CurrentQuality()
{
    const QualitySettings* quality = TryGetQualitySettings();
    return quality != nullptr ? &quality->GetCurrent() : nullptr;
}

// Without quality settings the distance is 0, which carries through CameraShadowDistance to the
// shadow planes and the fade.
float QualityShadowDistance()
{
    const QualitySetting* quality = CurrentQuality();
    return quality != nullptr ? quality->shadowDistance : 0.0f;
}

// Shadows never reach past the far clip: a quality distance of 150 with a far clip of 100 gives
// 100.
float CameraShadowDistance(const Camera& camera)
{
    return std::min(QualityShadowDistance(), camera.GetFar());
}

// The camera looks down its negative z axis, hence the minus sign. The division also takes out any
// scale in the matrix.
Vector3f ViewDirection(const Camera& camera)
{
    const Vector3f axis = camera.GetCameraToWorldMatrix().GetAxisZ();
    const float length = Magnitude(axis);
    return length > kShadowMinimumAxisLength ? -(axis / length) : Vector3f::zero;
}

// The camera's projection built from its field of view or size, as if none was set by hand.
Matrix4x4f StandardProjection(const Camera& camera)
{
    Matrix4x4f projection;
    // The orthographic size is half the view's height: size 5 with aspect 1.6 spans -8 to 8 across
    // and -5 to 5 upwards.
    const float size = camera.GetOrthographicSize();
    const float aspect = camera.GetAspect();
    if (camera.GetOrthographic())
        projection.SetOrtho(-size * aspect, size * aspect, -size, size, camera.GetNear(), camera.GetFar());
    else
        projection.SetPerspective(camera.GetFieldOfView(), aspect, camera.GetNear(), camera.GetFar());
    return projection;
}

// Whether the far corners lie where the near corners, seen from the eye, put them.
bool FarCornersMatch(const Matrix4x4f& clipToWorld, const Vector3f& eye, float nearDistance,
                     float farDistance)
{
    // A near distance of 0 leaves nothing to scale from, so it counts as a mismatch and the caller
    // turns to the standard projection.
    if (nearDistance == 0.0f)
        return false;
    Vector3f corners[8];
    GetFrustumPoints(clipToWorld, corners);
    const float scale = farDistance / nearDistance;
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3f& nearCorner = corners[i];
        const Vector3f& farCorner = corners[i + 4];
        const Vector3f expected = eye + (nearCorner - eye) * scale;
        // The squared tolerance of 0.01 allows an error of a tenth of the near-to-far edge: 10
        // units on an edge 100 long. The comparison is negated so that a NaN from a broken matrix
        // fails as well.
        if (!(SqrMagnitude(expected - farCorner) <= 0.01f * SqrMagnitude(farCorner - nearCorner)))
            return false;
    }
    return true;
}

// Outward normals of the clip cube, near at z = -1 and far at z = 1. Adding those of three planes
// on different axes gives the corner where they meet: left, bottom and far give (-1, -1, 1).
Vector3f ClipNormal(int32_t plane)
{
    switch (plane)
    {
    case kPlaneLeft:
        return Vector3f(-1.0f, 0.0f, 0.0f);
    case kPlaneRight:
        return Vector3f(1.0f, 0.0f, 0.0f);
    case kPlaneBottom:
        return Vector3f(0.0f, -1.0f, 0.0f);
    case kPlaneTop:
        return Vector3f(0.0f, 1.0f, 0.0f);
    case kPlaneNear:
        return Vector3f(0.0f, 0.0f, -1.0f);
    default:
        return Vector3f(0.0f, 0.0f, 1.0f);
    }
}

Vector3f ClipToWorldPoint(const Matrix4x4f& clipToWorld, const Vector3f& clip)
{
    const Matrix4x4f& m = clipToWorld;
    // MultiplyPoint3 leaves out the perspective divide, so w is worked out here from the matrix's
    // last row.
    const float w = m.Get(3, 0) * clip.x + m.Get(3, 1) * clip.y + m.Get(3, 2) * clip.z + m.Get(3, 3);
    if (std::fabs(w) <= kShadowMinimumW)
        return Vector3f::zero;
    return m.MultiplyPoint3(clip) / w;
}

// The class is checked before the cast, so an ID that now names an object of another class gives
// null instead of a wrongly typed pointer.
template <class T> T* ResolveShadowObject(int32_t instanceID, int32_t classID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), classID) ? static_cast<T*>(object)
                                                                                    : nullptr;
}

// The result has two meanings: the direction in which a directional light shines, or the position
// of another light. CasterPlaneSource carries the `directional` flag so that its users can tell
// them apart.
Vector3f LightVector(const Light& light)
{
    const Transform& transform = *light.GetGameObject().GetTransform();
    if (light.GetType() == Light::kDirectional)
        return RotateVectorByQuat(transform.GetRotation(), Vector3f(0.0f, 0.0f, 1.0f));
    return transform.GetPosition();
}

// The world box is a cheap first test. Those that pass are tested again with their local box,
// against planes brought into object space by including the world matrix; this is tighter for a
// rotated object, whose world box is larger than the object. The transform info has to be updated
// before it is read.
bool PassesSpotPlanes(const Matrix4x4f& lightWorldToClip, BaseRenderer& renderer, const AABB& worldBounds)
{
    Plane planes[kPlaneCount];
    ExtractProjectionPlanes(lightWorldToClip, planes);
    if (!IntersectAABBFrustum(worldBounds, planes))
        return false;
    renderer.UpdateTransformInfo();
    const TransformInfo& info = renderer.GetTransformInfo();
    ExtractProjectionPlanes(lightWorldToClip * info.worldMatrix, planes);
    return IntersectAABBFrustum(info.localAABB, planes);
}

// The factors apply from right to left: into the light's space without scale, then z mirrored,
// then projected. The mirror is needed because the light shines along positive z while the
// projection looks along negative z. The light's range is the far distance.
Matrix4x4f SpotWorldToClip(const Light& light)
{
    const Transform& transform = *light.GetGameObject().GetTransform();
    Matrix4x4f worldToLocal;
    worldToLocal.SetTRInverse(transform.GetPosition(), transform.GetRotation());
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4f projection;
    projection.SetPerspectiveCotan(light.GetSpotCotangent(), 0.0001f, light.GetRange());
    return projection * flip * worldToLocal;
}
} // namespace

// Fills the per-camera part of the data and leaves the cascade and resolution fields alone. The
// order counts: the matrix must be settled before the planes are taken from it, and the shadow
// planes must exist before the camera planes are copied from them.
void PrepareShadowCullData(const Camera& camera, const Vector3f& cameraPosition,
                           const ShadowReplacement& replacement,
                           const SceneCullingParameters& sceneCullParameters, ShadowCullData& data)
{
    const Rectf viewport = camera.GetScreenViewportRect();
    data.camera = &camera;
    data.position = cameraPosition;
    data.viewDirection = ViewDirection(camera);
    data.shadowDistance = CameraShadowDistance(camera);
    data.projectionNear = camera.GetProjectionNear();
    data.projectionFar = camera.GetProjectionFar();
    // The share of the view's depth that is shadowed: a shadow distance of 50 with a projection
    // far of 200 gives 0.25. BuildSilhouettePlane later scales the far corners by it.
    data.shadowFarFraction = data.projectionFar != 0.0f ? data.shadowDistance / data.projectionFar : 0.0f;
    data.viewWidth = viewport.width;
    data.viewHeight = viewport.height;
    data.cameraWorldToClip = camera.GetWorldToClipMatrix();
    data.shadowCullMatrix = data.cameraWorldToClip;
    Matrix4x4f::Invert(data.cameraWorldToClip, data.clipToWorld);
    data.reserved = 0;

    // A hand-set projection may put its far corners where scaling from the eye would miss them.
    // The standard projection then replaces it for shadow culling, and clipToWorld is inverted
    // again so that corners and planes come from the same matrix. cameraWorldToClip keeps the
    // camera's own.
    if (!FarCornersMatch(data.clipToWorld, cameraPosition, data.projectionNear, data.projectionFar))
    {
        data.shadowCullMatrix = StandardProjection(camera) * camera.GetWorldToCameraMatrix();
        Matrix4x4f::Invert(data.shadowCullMatrix, data.clipToWorld);
    }

    float farPlaneOffset = 0.0f;
    camera.CalculateFrustumPlanes(data.shadowFrustumPlanes, data.shadowCullMatrix, data.shadowDistance,
                                  farPlaneOffset, true);
    data.farPlaneOffset = farPlaneOffset;
    // The two plane sets differ only in the far plane, so they are copied and that one distance is
    // replaced. With an offset of 10 and a far clip of 100 its distance term becomes 110.
    std::copy(data.shadowFrustumPlanes, data.shadowFrustumPlanes + kPlaneCount, data.cameraFrustumPlanes);
    data.cameraFrustumPlanes[kPlaneFar].distance = camera.GetFar() + farPlaneOffset;

    data.shadowSphereCenter = Vector3f::zero;
    // ComputeStableShadowSphere leaves its outputs untouched when it returns false, so these
    // starting values remain: a sphere too large to limit anything.
    data.shadowSphereRadius = 1e15f;
    data.useSphere = ComputeStableShadowSphere(camera, data.shadowSphereCenter, data.shadowSphereRadius);
    data.shadowSphereRadiusSqr = data.shadowSphereRadius * data.shadowSphereRadius;

    std::copy(camera.GetLayerCullDistances(), camera.GetLayerCullDistances() + ShadowCullData::kLayerCount,
              data.layerCullDistances);
    data.layerCullSpherical = camera.GetLayerCullSpherical();
    data.replacementShader = replacement.shader;
    data.replacementTag = replacement.tag;
    data.hasTag = replacement.hasTag;
    data.sceneCullParameters = &sceneCullParameters;
}

float GetShadowSphereCenterFraction(const Camera& camera)
{
    // The wider the view, the nearer the centre stays to the camera: 90 degrees gives 0.2, 60
    // degrees about 0.27, and 180 degrees gives 0.
    return 0.4f * std::clamp(1.0f - camera.GetFieldOfView() / 180.0f, 0.0f, 1.0f);
}

bool ComputeStableShadowSphere(const Camera& camera, Vector3f& position, float& radius)
{
    const QualitySetting* quality = CurrentQuality();
    if (quality == nullptr || quality->shadowProjection == 0)
        return false;
    const float fraction = GetShadowSphereCenterFraction(camera);
    const float distance = CameraShadowDistance(camera);
    // The centre's offset and the radius add up to the shadow distance, so straight ahead the
    // sphere ends exactly there. At 90 degrees and a distance of 100 the centre is 20 ahead and
    // the radius is 80.
    position = camera.GetPosition() + ViewDirection(camera) * (fraction * distance);
    radius = (1.0f - fraction) * distance;
    return true;
}

bool ComputeLightShadowFadeParams(const Camera& camera, float strength, Vector4f& fade,
                                  Vector4f& fadeCenterAndType)
{
    const float distance = CameraShadowDistance(camera);
    Vector3f center = camera.GetPosition();
    float radius = distance;
    const bool useSphere = ComputeStableShadowSphere(camera, center, radius);
    // The fraction is at most 0.4, so a radius above 0 also means a distance above 0 and the
    // divisions below are defined.
    if (radius > 0.0f)
    {
        const float band = 0.2f * distance;
        const float fadeStart = radius - band;
        // The last two terms form a ramp d * z + w across the fade band. For a distance and radius
        // of 100 the band is 20, giving 0.05 and -4: 0 at 80 and 1 at 100. With a sphere of radius
        // 80 the same band runs from 60 to 80.
        fade = Vector4f(1.0f - strength, camera.GetFar() / distance, 1.0f / band, -fadeStart / band);
    }
    else
    {
        // With no shadowed range the ramp is the constant 1, so the shadow is faded out at every
        // distance.
        fade = Vector4f(1.0f - strength, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
    }
    fadeCenterAndType = Vector4f(center.x, center.y, center.z, useSphere ? 1.0f : 0.0f);
    return useSphere;
}

bool IsWithinShadowDistance(const ShadowCullData& data, const AABB& bounds)
{
    if (data.useSphere)
    {
        // A centre inside the sphere settles it cheaply. Only boxes centred outside need the full
        // box test, since a large one may still reach in.
        if (SqrMagnitude(bounds.m_Center - data.shadowSphereCenter) < data.shadowSphereRadiusSqr)
            return true;
        return IntersectAABBSphere(bounds, Sphere{data.shadowSphereCenter, data.shadowSphereRadius});
    }
    return IntersectAABBPlaneArray(bounds, &data.shadowFrustumPlanes[kPlaneFar], 1);
}

// Builds the plane through the edge where planes a and b meet and through the light. The edge runs
// between the clip corners on either side of c's axis, so a, b and c must lie on three different
// axes; normals of opposite planes would cancel out. False means that no plane was made and `out`
// is unchanged.
bool BuildSilhouettePlane(const CasterPlaneSource& source, int32_t a, int32_t b, int32_t c, Plane& out)
{
    const Vector3f sum = ClipNormal(a) + ClipNormal(b);
    const Vector3f clipCorners[2] = {sum - ClipNormal(c), sum + ClipNormal(c)};
    Vector3f corners[2];
    for (int32_t i = 0; i < 2; ++i)
    {
        const Vector3f world = ClipToWorldPoint(*source.clipToWorld, clipCorners[i]);
        // Corners are pulled towards the eye by the fraction of their end. A far fraction of 0.25
        // leaves the far corner a quarter of the way out, where the shadowed range ends.
        const float fraction = clipCorners[i].z < 0.0f ? source.nearFraction : source.farFraction;
        corners[i] = source.eye + (world - source.eye) * fraction;
    }
    const Vector3f edge = corners[1] - corners[0];
    Vector3f normal;
    if (source.directional)
    {
        const float length = Magnitude(edge);
        const Vector3f direction = length > 0.0f ? edge / length : Vector3f::zero;
        normal = Cross(direction, source.light);
        const float crossLength = Magnitude(normal);
        // An edge that runs along the light, or has no length, spans no plane with it.
        if (crossLength < kMinimumCrossLength)
            return false;
        normal = normal / crossLength;
    }
    else
    {
        normal = Normalize(Cross(edge, source.light - corners[0]));
    }
    // The frustum normals point inwards, so their sum tells which side of the new plane is the
    // inside.
    const Vector3f inward = source.frustumPlanes[a].normal + source.frustumPlanes[b].normal;
    if (Dot(normal, inward) < 0.0f)
        normal = -normal;
    // The distance term is chosen so that the plane passes through the first corner.
    out = Plane(normal, -Dot(normal, corners[0]));
    return true;
}

// Bounds the region from which a caster can shadow the frustum. Planes the light leaves through
// are kept, since an object beyond them shades only what lies further out. Planes it enters
// through are dropped, because casters may stand outside them. Where a kept plane meets a dropped
// one the edge is part of the outline seen from the light, and a plane through it closes the
// volume.
void BuildCasterCullPlanes(const CasterPlaneSource& source, const bool skip[6], ShadowCasterPlanes& out)
{
    out.count = 0;
    bool kept[kPlaneCount];
    bool usable[kPlaneCount];
    // Returns false as soon as the array is full, which ends the build. Stopping early only
    // loosens the volume: fewer planes let more casters through.
    auto append = [&out](const Plane& plane)
    {
        if (out.count < ShadowCasterPlanes::kMaxPlanes)
            out.planes[out.count++] = plane;
        return out.count < ShadowCasterPlanes::kMaxPlanes;
    };
    for (int32_t i = 0; i < kPlaneCount; ++i)
    {
        Plane plane = source.frustumPlanes[i];
        if (source.directional)
        {
            // For a light shining straight down, a floor plane with the inward normal (0, 1, 0)
            // gives -1 and is kept, while a ceiling plane with (0, -1, 0) gives 1 and is dropped.
            kept[i] = Dot(plane.normal, source.light) < 0.0f;
            usable[i] = true;
        }
        else
        {
            const float distance = plane.GetDistanceToPoint(source.light);
            kept[i] = distance > -kOnPlaneDistance;
            // A dropped plane can still form outline edges, but a kept one needs the light clearly
            // inside it; otherwise the plane through edge and light would be poorly defined.
            usable[i] = !kept[i] || distance >= kOnPlaneDistance;
            // Through the light: a light just outside the plane is still inside what it bounds.
            if (kept[i] && distance < 0.0f)
                plane.distance -= distance;
        }
        if (kept[i] && !skip[i] && !append(plane))
            return;
    }
    // Neighbours in the cycle are on different axes, and the modulo closes the ring by pairing top
    // with left. These are the four edges running from near to far.
    for (int32_t i = 0; i < 4; ++i)
    {
        const int32_t a = kSideCycle[i];
        const int32_t b = kSideCycle[(i + 1) % 4];
        if (skip[a] || kept[a] == kept[b] || !usable[a] || !usable[b])
            continue;
        Plane plane;
        if (BuildSilhouettePlane(source, a, b, kPlaneFar, plane) && !append(plane))
            return;
    }
    for (const int32_t p : {kPlaneNear, kPlaneFar})
    {
        if (skip[p])
            continue;
        // The edges around the near or far face. Side t is perpendicular to both s and p, so it
        // marks the two ends of the edge.
        for (int32_t i = 0; i < 4; ++i)
        {
            const int32_t s = kSideCycle[i];
            const int32_t t = kSideCycle[(i + 1) % 4];
            if (kept[p] == kept[s] || !usable[p] || !usable[s])
                continue;
            Plane plane;
            if (BuildSilhouettePlane(source, p, s, t, plane) && !append(plane))
                return;
        }
    }
}

void BuildLightCasterCullPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                                const Vector3f& eye, float nearFraction, float farFraction,
                                const Light& light, ShadowCasterPlanes& out)
{
    CasterPlaneSource source;
    source.frustumPlanes = frustumPlanes;
    source.clipToWorld = &clipToWorld;
    source.eye = eye;
    source.nearFraction = nearFraction;
    source.farFraction = farFraction;
    source.directional = light.GetType() == Light::kDirectional;
    source.light = LightVector(light);
    const bool none[kPlaneCount] = {};
    BuildCasterCullPlanes(source, none, out);
}

// The light-independent caster rules, cheapest first. A true result also guarantees a renderer,
// which CullShadowCastersForLight relies on when it dereferences it for the spot test.
bool AcceptShadowCaster(const ShadowCasterFilter& filter, const SceneNode& node, const AABB& worldBounds)
{
    const BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || !renderer->GetCastShadows())
        return false;
    if (filter.excludeLightmapped && renderer->HasLightmapIndex())
        return false;
    if (node.layer < 0 || node.layer >= ShadowCullData::kLayerCount ||
        (filter.cullingMask & (1u << node.layer)) == 0)
        return false;
    const ShadowCullData& data = *filter.data;
    const float limit = data.layerCullDistances[node.layer];
    if (limit == 0.0f)
        return true;
    if (data.layerCullSpherical)
        return SqrMagnitude(worldBounds.m_Center - data.position) <= limit * limit;
    // farPlaneOffset is the distance term of a plane at the camera, so adding a limit of 30 places
    // the plane 30 units ahead, parallel to the shadow far plane.
    const Plane farPlane(data.shadowFrustumPlanes[kPlaneFar].normal, limit + data.farPlaneOffset);
    return IntersectAABBPlaneArray(worldBounds, &farPlane, 1);
}

void CullShadowCastersForLight(const Light& light, const ShadowCullData& data, bool excludeLightmapped,
                               dynamic_array<int32_t> (&visibleLists)[kNodeSetCount])
{
    ShadowCasterPlanes planes;
    BuildLightCasterCullPlanes(data.shadowFrustumPlanes, data.clipToWorld, data.position, 1.0f,
                               data.shadowFarFraction, light, planes);
    // A copy, so that this light's planes, direction and any cleared occlusion flags do not leak
    // into the camera's own parameters.
    SceneCullingParameters parameters = *data.sceneCullParameters;
    CalculateCameraCustomCullingParameters(*data.camera, parameters, planes.planes, planes.count);
    const int32_t type = light.GetType();
    if (type == Light::kDirectional && parameters.casterOcclusionVisible)
    {
        // Negative z points back towards the light, the opposite of what LightVector returns for
        // the plane building above.
        parameters.lightDirection = RotateVectorByQuat(light.GetGameObject().GetTransform()->GetRotation(),
                                                       Vector3f(0.0f, 0.0f, -1.0f));
        CullShadowCastersWithOcclusion(parameters, visibleLists);
    }
    else
        CullSceneByPlanes(parameters, visibleLists);

    if (type != Light::kDirectional && type != Light::kPoint && type != Light::kSpot)
        return;
    // A layer must be in both the light's mask and the camera's mask to cast.
    const ShadowCasterFilter filter{&data, excludeLightmapped,
                                    light.GetCullingMask() & data.camera->GetCullingMask()};
    const Transform& transform = *light.GetGameObject().GetTransform();
    const Sphere reach{transform.GetPosition(), light.GetRange()};
    const Matrix4x4f spotWorldToClip = type == Light::kSpot ? SpotWorldToClip(light) : Matrix4x4f::identity;
    for (int32_t set = 0; set < kNodeSetCount; ++set)
    {
        const CullNodeSetView& view = parameters.nodeSets[set];
        dynamic_array<int32_t>& list = visibleLists[set];
        size_t kept = 0;
        for (const int32_t index : list)
        {
            const SceneNode& node = view.nodes[index];
            const AABB& bounds = view.bounds[index];
            // The light's shape is tested only for nodes that pass the general rules. Directional
            // lights need no further test, as their planes have already bounded the volume.
            bool accepted = AcceptShadowCaster(filter, node, bounds);
            if (accepted && type == Light::kPoint)
                accepted = IntersectAABBSphere(bounds, reach);
            else if (accepted && type == Light::kSpot)
                accepted = PassesSpotPlanes(spotWorldToClip, *node.renderer, bounds);
            if (accepted)
                list[kept++] = index;
        }
        list.resize_uninitialized(kept);
    }
}

// Appends to `casters` and `parts` without clearing them and grows `casterBounds` from whatever it
// holds, so the caller sets their starting state. A caster points into the scene's node and bounds
// arrays, which must stay in place while it is used.
void CollectShadowCasters(const Light& light, const ShadowCullData& data,
                          const dynamic_array<int32_t> (&visibleLists)[kNodeSetCount],
                          MinMaxAABB& casterBounds, dynamic_array<ShadowCaster>& casters,
                          dynamic_array<ShadowCasterPart>& parts)
{
    const bool directional = light.GetType() == Light::kDirectional;
    Shader* replacement = ResolveShadowObject<Shader>(data.replacementShader, ClassID::Shader);
    const SceneCullingParameters& scene = *data.sceneCullParameters;
    for (int32_t set = 0; set < kNodeSetCount; ++set)
    {
        const CullNodeSetView& view = scene.nodeSets[set];
        for (const int32_t index : visibleLists[set])
        {
            const SceneNode& node = view.nodes[index];
            // A renderer destroyed by a script told of its visibility since the cull.
            if (node.pendingRemoval != 0 || node.renderer == nullptr)
                continue;
            const AABB& bounds = view.bounds[index];
            // Only directional lights gather bounds, and the view is tested up to the camera's far
            // clip, not the shadow distance.
            const bool inView = directional && IntersectAABBFrustum(bounds, data.cameraFrustumPlanes);
            const int32_t firstPart = static_cast<int32_t>(parts.size());
            const BaseRenderer& renderer = *node.renderer;
            for (int32_t slot = 0; slot < renderer.GetMaterialCount(); ++slot)
            {
                Material* material =
                    ResolveShadowObject<Material>(renderer.GetMaterial(slot), ClassID::Material);
                if (material == nullptr)
                    continue;
                Shader* materialShader = material->GetShader();
                Shader* shader = materialShader;
                int32_t subShader = -1;
                if (replacement != nullptr)
                {
                    // With a replacement shader the subshader is chosen by matching against the
                    // material's own shader, but the pass comes from the replacement. A negative
                    // index means no match and the slot is skipped below.
                    subShader = MatchReplacementSubShader(*replacement, data.replacementTag, data.hasTag,
                                                          materialShader);
                    shader = replacement;
                }
                else if (shader != nullptr)
                {
                    subShader = shader->GetActiveSubShaderIndex();
                }
                if (shader == nullptr || subShader < 0 || shader->GetShadowCasterPass(subShader) == nullptr)
                    continue;
                parts.push_back(ShadowCasterPart{renderer.GetSubsetIndex(slot), subShader, shader, material});
            }
            const int32_t lastPart = static_cast<int32_t>(parts.size());
            // Parts are stored in one shared array and a caster owns the half-open range from
            // firstPart to lastPart. With 2 parts already there and 2 of 3 slots accepted, the
            // range is 2 to 4. An empty range makes no caster.
            if (lastPart == firstPart)
                continue;
            casters.push_back(ShadowCaster{&node, &bounds, firstPart, lastPart, 1u});
            if (inView)
            {
                // Centre plus and minus extent are the box's two extreme corners, so adding both
                // covers all of it: centre 5 with extent 2 adds 7 and 3.
                casterBounds.Encapsulate(bounds.m_Center + bounds.m_Extent);
                casterBounds.Encapsulate(bounds.m_Center - bounds.m_Extent);
            }
        }
    }
}
