// Shadow culling: the per-camera shadow data (projection check, planes, stable-fit sphere),
// the shadow-range test and fade values, the caster planes of a light and the caster filter
// and cull. A camera at the origin looks along +z (fov 60, near 0.3, far 1000).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/ShadowCulling.h"
#include "Runtime/Graphics/Camera/Testing/StillRenderer.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Camera/Tests/LightTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance = 1e-5f)
{
    for (int32_t i = 0; i < 16; ++i)
        if (std::fabs(a.m_Data[i] - b.m_Data[i]) > tolerance)
            return false;
    return true;
}

void ExpectNear(const Plane& actual, const Plane& expected)
{
    ExpectNear(actual.normal, expected.normal, 1e-4f);
    EXPECT_NEAR(actual.distance, expected.distance, 1e-3f);
}

class ShadowCullingTest : public testing::Test
{
protected:
    ShadowCullingTest()
    {
        quality->SetShadowDistance(50.0f);
        quality->SetShadowProjection(0);
    }

    const ShadowCullData& Cull()
    {
        results = std::make_unique<CullResults>();
        CullCamera(camera, *results);
        return *results->GetShadowCullData();
    }

    // The nodes of every set that cast for the light, as renderers.
    std::vector<BaseRenderer*> Casters(const Light& light, bool excludeLightmapped = false)
    {
        const ShadowCullData& data = Cull();
        CullResults lists;
        lists.AllocateVisibleLists(results->sceneCullParameters.nodeSets);
        CullShadowCastersForLight(light, data, excludeLightmapped, lists.visibleLists);
        std::vector<BaseRenderer*> casters;
        for (int32_t set = 0; set < kNodeSetCount; ++set)
            for (const int32_t index : lists.visibleLists[set])
                casters.push_back(results->sceneCullParameters.nodeSets[set].nodes[index].renderer);
        return casters;
    }

    ScopedLightingObject<QualitySettings> quality{ClassID::QualitySettings, kQualitySettingsIndex};
    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
    std::unique_ptr<CullResults> results;
};

TEST_F(ShadowCullingTest, ACullThatCullsLightsPreparesTheShadowRange)
{
    const ShadowCullData& data = Cull();
    EXPECT_EQ(data.camera, &camera);
    EXPECT_EQ(data.shadowDistance, 50.0f);
    EXPECT_NEAR(data.shadowFarFraction, 0.05f, 1e-6f);
    ExpectNear(data.viewDirection, Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(data.sceneCullParameters, &results->sceneCullParameters);
    EXPECT_FALSE(data.useSphere);
    // The far planes: at the shadow distance and at the camera's far clip.
    ExpectNear(data.shadowFrustumPlanes[kPlaneFar], Plane(Vector3f(0.0f, 0.0f, -1.0f), 50.0f));
    ExpectNear(data.cameraFrustumPlanes[kPlaneFar], Plane(Vector3f(0.0f, 0.0f, -1.0f), 1000.0f));
    ExpectNear(data.shadowFrustumPlanes[kPlaneNear], Plane(Vector3f(0.0f, 0.0f, 1.0f), -0.3f));
    // The camera's own projection passes the corner check.
    EXPECT_TRUE(SameMatrix(data.shadowCullMatrix, camera.GetWorldToClipMatrix()));

    // A camera's shadow distance never goes beyond its far clip.
    camera.SetFar(20.0f);
    EXPECT_EQ(Cull().shadowDistance, 20.0f);
}

TEST_F(ShadowCullingTest, AnObliqueProjectionIsCulledWithTheStandardOne)
{
    Matrix4x4f projection = camera.GetProjectionMatrix();
    const Matrix4x4f standard = projection;
    // The near plane tilted: the far corners no longer lie on the rays through the near ones.
    projection.Get(2, 0) = 0.6f;
    camera.SetProjectionMatrix(projection);
    const ShadowCullData& data = Cull();
    EXPECT_FALSE(SameMatrix(data.cameraWorldToClip, data.shadowCullMatrix));
    EXPECT_TRUE(SameMatrix(data.shadowCullMatrix, standard * camera.GetWorldToCameraMatrix()));
}

TEST_F(ShadowCullingTest, TheStableFitSphereMovesForwardAsTheViewNarrows)
{
    quality->SetShadowProjection(1);
    struct Case
    {
        float fieldOfView;
        float forward;
        float radius;
    };
    const Case cases[] = {{180.0f, 0.0f, 50.0f}, {0.0f, 20.0f, 30.0f}, {90.0f, 10.0f, 40.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fieldOfView);
        camera.SetFieldOfView(c.fieldOfView);
        Vector3f centre = Vector3f::zero;
        float radius = 0.0f;
        EXPECT_TRUE(ComputeStableShadowSphere(camera, centre, radius));
        ExpectNear(centre, Vector3f(0.0f, 0.0f, c.forward));
        EXPECT_NEAR(radius, c.radius, 1e-3f);
    }

    // Close fit: nothing changes.
    quality->SetShadowProjection(0);
    Vector3f centre(1.0f, 2.0f, 3.0f);
    float radius = 7.0f;
    EXPECT_FALSE(ComputeStableShadowSphere(camera, centre, radius));
    EXPECT_EQ(centre, Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(radius, 7.0f);
}

TEST_F(ShadowCullingTest, FadeValuesFollowTheShadowRange)
{
    camera.GetGameObject().GetTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    Vector4f fade;
    Vector4f centre;
    EXPECT_FALSE(ComputeLightShadowFadeParams(camera, 0.7f, fade, centre));
    EXPECT_NEAR(fade.x, 0.3f, 1e-6f);
    EXPECT_NEAR(fade.y, 20.0f, 1e-5f);
    EXPECT_NEAR(fade.z, 0.1f, 1e-6f);
    EXPECT_NEAR(fade.w, -4.0f, 1e-5f);
    EXPECT_EQ(centre, Vector4f(1.0f, 2.0f, 3.0f, 0.0f));

    // Stable fit (fov 60): the sphere of radius 50 * (1 - 0.4 / 1.5) fades over its last 10.
    quality->SetShadowProjection(1);
    EXPECT_TRUE(ComputeLightShadowFadeParams(camera, 1.0f, fade, centre));
    const float radius = 50.0f * (1.0f - 0.4f * (2.0f / 3.0f));
    EXPECT_NEAR(fade.w, -(radius - 10.0f) / 10.0f, 1e-4f);
    EXPECT_EQ(centre.w, 1.0f);
    ExpectNear(Vector3f(centre.x, centre.y, centre.z), Vector3f(1.0f, 2.0f, 3.0f + 50.0f - radius));

    // No shadow range at all.
    quality->SetShadowDistance(0.0f);
    ComputeLightShadowFadeParams(camera, 0.25f, fade, centre);
    EXPECT_EQ(fade.x, 0.75f);
    EXPECT_TRUE(std::isinf(fade.y));
    EXPECT_EQ(fade.z, 0.0f);
    EXPECT_EQ(fade.w, 1.0f);
}

TEST_F(ShadowCullingTest, ReceiversInTheShadowRange)
{
    struct Case
    {
        int32_t projection;
        Vector3f centre;
        bool within;
    };
    // Close fit tests only the far plane (a box behind the camera passes); stable fit keeps
    // what touches the sphere around (0, 0, 13.33) of radius 36.67.
    const Case cases[] = {
        {0, Vector3f(0.0f, 0.0f, 49.0f), true},   {0, Vector3f(0.0f, 0.0f, 52.0f), false},
        {0, Vector3f(0.0f, 0.0f, -30.0f), true},  {0, Vector3f(200.0f, 0.0f, 10.0f), true},
        {1, Vector3f(0.0f, 0.0f, -20.0f), true},  {1, Vector3f(0.0f, 0.0f, -25.0f), false},
        {1, Vector3f(0.0f, 30.0f, 40.0f), false}, {1, Vector3f(0.0f, 0.0f, 49.0f), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.projection << " " << c.centre.x << " " << c.centre.y << " " << c.centre.z);
        quality->SetShadowProjection(c.projection);
        EXPECT_EQ(IsWithinShadowDistance(Cull(), AABB(c.centre, Vector3f(0.5f, 0.5f, 0.5f))), c.within);
    }

    // Under stable fit a box whose centre is inside the sphere passes whatever its size.
    quality->SetShadowProjection(1);
    ShadowCullData data = Cull();
    data.shadowSphereRadius = 0.0f;
    data.shadowSphereRadiusSqr = 1.0f;
    EXPECT_TRUE(IsWithinShadowDistance(data, AABB(data.shadowSphereCenter, Vector3f(0.1f, 0.1f, 0.1f))));
}

// Six planes of a frustum from z 1 to 10 around +z, with clip space as world space for the
// silhouette corners.
struct BoxFrustum
{
    BoxFrustum()
    {
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 1.0f, 10.0f);
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        worldToClip = projection * flip;
        ExtractProjectionPlanes(worldToClip, planes);
        Matrix4x4f::Invert(worldToClip, clipToWorld);
        source.frustumPlanes = planes;
        source.clipToWorld = &clipToWorld;
        source.eye = Vector3f::zero;
    }
    ShadowCasterPlanes Build(const Vector3f& light, bool directional = false,
                             const bool (&skip)[6] = kNone) const
    {
        CasterPlaneSource s = source;
        s.light = light;
        s.directional = directional;
        ShadowCasterPlanes out;
        BuildCasterCullPlanes(s, skip, out);
        return out;
    }

    static constexpr bool kNone[6] = {};
    Matrix4x4f worldToClip;
    Matrix4x4f clipToWorld;
    Plane planes[6];
    CasterPlaneSource source;
};

TEST(ShadowCasterPlanes, ALightInsideKeepsTheFrustum)
{
    const BoxFrustum frustum;
    const ShadowCasterPlanes out = frustum.Build(Vector3f(0.0f, 0.0f, 5.0f));
    ASSERT_EQ(out.count, 6);
    for (int32_t i = 0; i < 6; ++i)
        ExpectNear(out.planes[i], frustum.planes[i]);
}

TEST(ShadowCasterPlanes, ALightOnTheNearPlaneKeepsItWithoutSilhouettesOnItsEdges)
{
    const BoxFrustum frustum;
    // On the near plane (z 1) but left of the frustum: the left plane goes, its edges with
    // bottom, top and far make silhouettes; the near plane stays and makes none.
    const Vector3f light(-3.0f, 0.0f, 1.0f);
    const ShadowCasterPlanes out = frustum.Build(light);
    ASSERT_EQ(out.count, 5 + 2 + 1);
    ExpectNear(out.planes[0], frustum.planes[kPlaneRight]);
    ExpectNear(out.planes[3], frustum.planes[kPlaneNear]);
    EXPECT_NEAR(out.planes[3].GetDistanceToPoint(light), 0.0f, 1e-4f);
    // Every plane has the light on its inside.
    for (int32_t i = 0; i < out.count; ++i)
        EXPECT_GE(out.planes[i].GetDistanceToPoint(light), -1e-3f) << i;
}

TEST(ShadowCasterPlanes, ALightJustOutsideASidePlaneMovesThePlaneThroughIt)
{
    const BoxFrustum frustum;
    const Plane& right = frustum.planes[kPlaneRight];
    const Vector3f inside(0.0f, 0.0f, 5.0f);
    const Vector3f light = inside - right.normal * (right.GetDistanceToPoint(inside) + 0.005f);
    const ShadowCasterPlanes out = frustum.Build(light);
    ASSERT_EQ(out.count, 6);
    ExpectNear(out.planes[kPlaneRight], Plane(right.normal, right.distance + 0.005f));
    EXPECT_NEAR(out.planes[kPlaneRight].GetDistanceToPoint(light), 0.0f, 1e-4f);

    // 0.01 or more outside, the plane goes.
    const Vector3f farther = inside - right.normal * (right.GetDistanceToPoint(inside) + 0.02f);
    const ShadowCasterPlanes without = frustum.Build(farther);
    for (int32_t i = 0; i < without.count; ++i)
        EXPECT_FALSE(std::fabs(Dot(without.planes[i].normal, right.normal) - 1.0f) < 1e-5f &&
                     std::fabs(without.planes[i].distance - right.distance) < 1e-3f)
            << i;
}

TEST(ShadowCasterPlanes, ADirectionalLightKeepsThePlanesFacingAwayAndTheSilhouette)
{
    const BoxFrustum frustum;
    // Light travelling down (-y): the planes whose normals point against it stay, and the
    // silhouette extends the frustum upwards.
    const Vector3f light(0.0f, -1.0f, 0.0f);
    const ShadowCasterPlanes out = frustum.Build(light, true);
    for (int32_t i = 0; i < out.count; ++i)
    {
        // A caster above the frustum (against the light's travel) is inside every plane.
        EXPECT_GE(out.planes[i].GetDistanceToPoint(Vector3f(0.0f, 40.0f, 5.0f)), 0.0f) << i;
    }
    // One below it is outside at least one.
    bool outside = false;
    for (int32_t i = 0; i < out.count; ++i)
        outside |= out.planes[i].GetDistanceToPoint(Vector3f(0.0f, -40.0f, 5.0f)) < 0.0f;
    EXPECT_TRUE(outside);
    // An edge along the light's direction makes no plane.
    CasterPlaneSource source = frustum.source;
    source.directional = true;
    source.clipToWorld = &Matrix4x4f::identity;
    source.light = Vector3f(0.0f, 0.0f, 1.0f);
    Plane plane;
    EXPECT_FALSE(BuildSilhouettePlane(source, kPlaneLeft, kPlaneBottom, kPlaneFar, plane));
}

TEST(ShadowCasterPlanes, AtMostTenPlanesInOrder)
{
    // Planes that alternate between kept and dropped make eleven candidates.
    const Vector3f light = Normalize(Vector3f(1.0f, 2.0f, 3.0f));
    Plane planes[6];
    // Left, right and near kept; bottom, top and far dropped: four side edges, two near edges
    // and two far edges after three planes.
    const int32_t order[6] = {kPlaneLeft, kPlaneRight, kPlaneBottom, kPlaneTop, kPlaneNear, kPlaneFar};
    const bool alternating[6] = {true, true, false, false, true, false};
    for (int32_t i = 0; i < 6; ++i)
        planes[order[i]] = Plane(alternating[i] ? -light : light, 0.0f);
    CasterPlaneSource source;
    source.frustumPlanes = planes;
    source.clipToWorld = &Matrix4x4f::identity;
    source.directional = true;
    source.light = light;
    ShadowCasterPlanes all;
    const bool none[6] = {};
    BuildCasterCullPlanes(source, none, all);
    ASSERT_EQ(all.count, ShadowCasterPlanes::kMaxPlanes);
    // Without the far plane's edges the first nine are the same.
    ShadowCasterPlanes nine;
    const bool skipFar[6] = {false, false, false, false, false, true};
    BuildCasterCullPlanes(source, skipFar, nine);
    ASSERT_EQ(nine.count, 9);
    for (int32_t i = 0; i < 9; ++i)
        ExpectNear(all.planes[i], nine.planes[i]);
    // The tenth: the far plane's edge with the left plane, first in the side cycle.
    Plane tenth;
    ASSERT_TRUE(BuildSilhouettePlane(source, kPlaneFar, kPlaneLeft, kPlaneBottom, tenth));
    ExpectNear(all.planes[9], tenth);
}

TEST_F(ShadowCullingTest, TheCasterFilter)
{
    const ShadowCullData& data = Cull();
    StillRenderer renderer;
    SceneNode node;
    node.renderer = &renderer;
    struct Case
    {
        const char* name;
        bool castShadows;
        int32_t lightmapIndex;
        bool excludeLightmapped;
        int32_t layer;
        bool accepted;
    };
    const Case cases[] = {
        {"plain", true, 255, true, 0, true},
        {"no shadows", false, 255, false, 0, false},
        {"lightmapped, excluded", true, 0, true, 0, false},
        {"index 254 has an index", true, 254, true, 0, false},
        {"lightmapped, kept", true, 3, false, 0, true},
        {"layer outside the mask", true, 255, false, 4, false},
        {"layer 32", true, 255, false, 32, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        renderer.SetCastShadows(c.castShadows);
        renderer.SetLightmapIndex(c.lightmapIndex);
        node.layer = c.layer;
        const ShadowCasterFilter filter{&data, c.excludeLightmapped, ~(1u << 4)};
        EXPECT_EQ(AcceptShadowCaster(filter, node, AABB(Vector3f(0.0f, 0.0f, 5.0f), Vector3f::one)),
                  c.accepted);
    }
}

TEST_F(ShadowCullingTest, LayerCullDistancesLimitCasters)
{
    StillRenderer renderer;
    SceneNode node;
    node.renderer = &renderer;
    node.layer = 3;
    float distances[32] = {};
    distances[3] = 10.0f;
    struct Case
    {
        bool spherical;
        float distance;
        Vector3f centre;
        bool accepted;
    };
    const Case cases[] = {
        {false, 0.0f, Vector3f(0.0f, 0.0f, 900.0f), true},  {false, 10.0f, Vector3f(0.0f, 0.0f, 9.0f), true},
        {false, 10.0f, Vector3f(0.0f, 0.0f, 12.0f), false}, {true, 10.0f, Vector3f(0.0f, 8.0f, 5.0f), true},
        {true, 10.0f, Vector3f(0.0f, 9.0f, 6.0f), false},   {true, 0.0f, Vector3f(0.0f, 900.0f, 0.0f), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.spherical << " " << c.distance << " " << c.centre.z);
        distances[3] = c.distance;
        camera.SetLayerCullDistances(distances);
        camera.SetLayerCullSpherical(c.spherical);
        const ShadowCasterFilter filter{&Cull(), false, ~0u};
        EXPECT_EQ(AcceptShadowCaster(filter, node, AABB(c.centre, Vector3f(0.5f, 0.5f, 0.5f))), c.accepted);
    }
}

TEST_F(ShadowCullingTest, ADirectionalLightCastsFromOutsideTheView)
{
    // Light travelling straight down.
    Light& light = AddLight(scene, Light::kDirectional);
    light.GetGameObject().GetTransform()->SetRotation(
        AxisAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), kPI * 0.5f));
    TestRenderer& above = scene.AddRenderer("Above", Vector3f(0.0f, 60.0f, 20.0f));
    TestRenderer& inside = scene.AddRenderer("Inside", Vector3f(0.0f, 0.0f, 20.0f));
    scene.AddRenderer("Below", Vector3f(0.0f, -60.0f, 20.0f));
    scene.AddRenderer("Beyond", Vector3f(0.0f, 0.0f, 200.0f));
    TestRenderer& flat = scene.AddRenderer("NoShadows", Vector3f(0.0f, 10.0f, 20.0f));
    flat.SetCastShadows(false);
    EXPECT_EQ(Casters(light), (std::vector<BaseRenderer*>{&above, &inside}));
}

TEST_F(ShadowCullingTest, PointAndSpotCastersLieInTheLightsReach)
{
    Light& point = AddLight(scene, Light::kPoint, Vector3f(0.0f, 0.0f, 10.0f));
    point.SetRange(5.0f);
    TestRenderer& near = scene.AddRenderer("Near", Vector3f(0.0f, 0.0f, 12.0f));
    TestRenderer& behind = scene.AddRenderer("BehindTheLight", Vector3f(0.0f, 0.0f, 6.0f));
    scene.AddRenderer("OutOfRange", Vector3f(0.0f, 0.0f, 20.0f));
    scene.AddRenderer("Aside", Vector3f(8.0f, 0.0f, 10.0f));
    EXPECT_EQ(Casters(point), (std::vector<BaseRenderer*>{&near, &behind}));

    // A spot at the same place looking along +z reaches only what is in front of it.
    point.SetType(Light::kSpot);
    point.SetSpotAngle(60.0f);
    EXPECT_EQ(Casters(point), (std::vector<BaseRenderer*>{&near}));
}

TEST_F(ShadowCullingTest, LightmappedCastersAreDroppedWhenExcluded)
{
    Light& light = AddLight(scene, Light::kDirectional);
    TestRenderer& plain = scene.AddRenderer("Plain", Vector3f(0.0f, 0.0f, 20.0f));
    TestRenderer& baked = scene.AddRenderer("Baked", Vector3f(0.0f, 1.0f, 20.0f));
    baked.SetLightmapIndex(2);
    EXPECT_EQ(Casters(light, true), (std::vector<BaseRenderer*>{&plain}));
    EXPECT_EQ(Casters(light, false), (std::vector<BaseRenderer*>{&plain, &baked}));
}

class ShadowCasterCollectionTest : public ShadowCullingTest
{
protected:
    // Shaders look their error shader up in the built-in resources (none here).
    ShadowCasterCollectionTest() { CreateBuiltinResourceTables(); }
    ~ShadowCasterCollectionTest() override
    {
        for (Object* object : m_Objects)
            DeleteObject(object);
        Shader::DestroyErrorShaderForm();
        DestroyBuiltinResourceTables();
    }
    int32_t MakeMaterial(const std::string& subShaders)
    {
        Shader* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(core::string(("Shader \"Object\" { " + subShaders + " }").c_str()));
        m_Objects.push_back(shader);
        Material* material = Material::CreateMaterial(shader, 0);
        m_Objects.push_back(material);
        return material->GetInstanceID();
    }
    void Collect(const Light& light)
    {
        const ShadowCullData& data = Cull();
        lists.AllocateVisibleLists(results->sceneCullParameters.nodeSets);
        CullShadowCastersForLight(light, data, false, lists.visibleLists);
        CollectShadowCasters(light, data, lists.visibleLists, bounds, casters, parts);
    }

    std::vector<Object*> m_Objects;
    CullResults lists;
    MinMaxAABB bounds;
    dynamic_array<ShadowCaster> casters{kMemTempAlloc};
    dynamic_array<ShadowCasterPart> parts{kMemTempAlloc};
};

TEST_F(ShadowCasterCollectionTest, PartsAreTheSlotsWithAShadowCasterPass)
{
    const int32_t caster =
        MakeMaterial("SubShader { Pass { } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } }");
    const int32_t plain = MakeMaterial("SubShader { Pass { } }");
    Light& light = AddLight(scene, Light::kDirectional);
    TestRenderer& both = scene.AddRenderer("Both", Vector3f(0.0f, 0.0f, 20.0f));
    both.materials = {plain, caster, 0, caster};
    TestRenderer& none = scene.AddRenderer("None", Vector3f(0.0f, 1.0f, 20.0f));
    none.materials = {plain};
    // Behind the camera: casts into the view (light travels along +z) but is not in it.
    TestRenderer& behind = scene.AddRenderer("Behind", Vector3f(0.0f, 0.0f, -20.0f));
    behind.materials = {caster};
    Collect(light);

    ASSERT_EQ(casters.size(), 2u);
    EXPECT_EQ(casters[0].node->renderer, &both);
    EXPECT_EQ(casters[0].firstPart, 0);
    EXPECT_EQ(casters[0].lastPart, 2);
    EXPECT_EQ(casters[0].cascadeMask, 1u);
    EXPECT_EQ(casters[1].node->renderer, &behind);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].subMeshIndex, 1);
    EXPECT_EQ(parts[1].subMeshIndex, 3);
    EXPECT_EQ(parts[0].material->GetInstanceID(), caster);
    // Only the caster in the camera's view grows the bounds.
    ExpectNear(bounds.m_Min, Vector3f(-0.5f, -0.5f, 19.5f));
    ExpectNear(bounds.m_Max, Vector3f(0.5f, 0.5f, 20.5f));
}

TEST_F(ShadowCasterCollectionTest, ALocalLightLeavesTheBoundsEmpty)
{
    const int32_t caster =
        MakeMaterial("SubShader { Pass { } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } }");
    Light& light = AddLight(scene, Light::kPoint, Vector3f(0.0f, 0.0f, 18.0f));
    TestRenderer& near = scene.AddRenderer("Near", Vector3f(0.0f, 0.0f, 20.0f));
    near.materials = {caster};
    Collect(light);
    ASSERT_EQ(casters.size(), 1u);
    EXPECT_TRUE(bounds.IsEmpty());
}
} // namespace
