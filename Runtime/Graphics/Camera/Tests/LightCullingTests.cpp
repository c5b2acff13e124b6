// The per-camera light culling: which lights are culled in, the main light, the off-screen
// band and its fade, the fixed order of the set, the clipping flags, and the lights each
// visible object takes. A camera at the origin looks along +z (near 0.3, far 1000).

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Core/Geometry/Clipping.h"
#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/LightCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/PerObjectLighting.h"
#include "Runtime/Graphics/Camera/Testing/StillRenderer.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Camera/Tests/LightTestSupport.h"

namespace
{
// Exercises light culling end to end: a scene with one camera is filled with lights, culled into a
// fresh result, and the culled set is compared light by light with what was added. The lights are
// made first, then the cull runs, and the helpers read the result of the last cull, so nothing may
// be read before one has run. The derived fixture takes the same result one step further and asks
// which lights reach a hand-made object. The last tests check the per-object lists of a whole cull
// and that a repeated frame allocates nothing.
class LightCullingTest : public testing::Test
{
protected:
    // Each call replaces the previous CullResults, so a set reference kept from an earlier call
    // dangles. A test that culls twice must use the newly returned reference or CulledLights().
    const CulledLightSet& Cull()
    {
        results = std::make_unique<CullResults>();
        CullCamera(camera, *results);
        return results->lights;
    }
    // The default place is 10 units ahead of the camera, so a light of the default range 10 has
    // its centre in view.
    Light& Add(int32_t type, const Vector3f& position = Vector3f(0.0f, 0.0f, 10.0f))
    {
        return AddLight(scene, type, position);
    }
    // Returns the lights by address in stored order, so one comparison checks which lights are in
    // the set, their order and that none is listed twice. Dereferences results, so Cull() must
    // have run.
    std::vector<Light*> CulledLights() const
    {
        std::vector<Light*> lights;
        for (const CulledLight& culled : results->lights.lights)
            lights.push_back(culled.light);
        return lights;
    }

    // Declared before the camera, which is created from it during construction. Members are
    // destroyed in reverse, so the results, which point at lights, go before the scene that holds
    // them.
    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
    // Null until the first Cull().
    std::unique_ptr<CullResults> results;
};

TEST_F(LightCullingTest, WithoutLightsTheSetIsEmpty)
{
    const CulledLightSet& set = Cull();
    EXPECT_TRUE(set.lights.empty());
    EXPECT_FALSE(set.hasMainLight);
    EXPECT_EQ(set.directionalCount + set.visibleSpotCount + set.visiblePointCount + set.offScreenSpotCount +
                  set.offScreenPointCount,
              0);
}

TEST_F(LightCullingTest, TheFirstOfEqualDirectionalLightsIsTheMainLight)
{
    Light& first = Add(Light::kDirectional);
    Light& second = Add(Light::kDirectional);
    const CulledLightSet& set = Cull();
    EXPECT_TRUE(set.hasMainLight);
    EXPECT_EQ(set.directionalCount, 2);
    // With equal lights the order in which they were added is kept, which makes the choice of main
    // light repeatable.
    EXPECT_EQ(CulledLights(), (std::vector<Light*>{&first, &second}));
    const CulledLight& main = set.lights[0];
    EXPECT_TRUE(main.onScreen && main.inShadowRange && !main.offScreen);
    EXPECT_EQ(main.fade, 1.0f);
    // Rectangles are in fractions of the view, so a width of 1 spans all of it: a directional
    // light has no bounds to project.
    EXPECT_EQ(main.screenRect.width, 1.0f);
}

TEST_F(LightCullingTest, NotImportantDirectionalLightsAreNeverTheMainLight)
{
    Light& first = Add(Light::kDirectional);
    Light& second = Add(Light::kDirectional);
    first.SetRenderMode(Light::kRenderNotImportant);
    second.SetRenderMode(Light::kRenderNotImportant);
    // Four times as bright as the first, yet the expected order stays the one of adding, so
    // brightness does not reorder lights marked not important.
    second.SetIntensity(4.0f);
    const CulledLightSet& set = Cull();
    EXPECT_FALSE(set.hasMainLight);
    EXPECT_EQ(CulledLights(), (std::vector<Light*>{&first, &second}));

    // A brighter automatic light after them is the main light, stored first.
    Light& third = Add(Light::kDirectional);
    // Destroys the results that set refers to, which is why only CulledLights() is used from here
    // on. The third light has the default intensity of 1 against the second's 4, so its automatic
    // render mode puts it first, not its brightness.
    Cull();
    EXPECT_EQ(CulledLights(), (std::vector<Light*>{&third, &first, &second}));
}

TEST_F(LightCullingTest, ShadowsMakeADirectionalLightSixteenTimesAsImportant)
{
    Light& bright = Add(Light::kDirectional);
    bright.SetIntensity(2.0f);
    Light& shadowed = Add(Light::kDirectional);
    // 0.2 x 16 = 3.2 beats the other light's 2.0, although that one is ten times as bright and was
    // added first.
    shadowed.SetIntensity(0.2f);
    shadowed.SetShadows(1);
    Cull();
    EXPECT_EQ(CulledLights(), (std::vector<Light*>{&shadowed, &bright}));
}

TEST_F(LightCullingTest, LightsThatCannotLightAnythingHereAreSkipped)
{
    Light& dim = Add(Light::kPoint);
    // The two dim lights bracket the intensity cut-off: 0.005 is dropped and 0.01 is still kept.
    dim.SetIntensity(0.005f);
    Light& faint = Add(Light::kPoint);
    faint.SetIntensity(0.01f);
    Add(Light::kArea);
    Light& baked = Add(Light::kPoint);
    // The light is dropped with both settings together: it has really been baked and it is set to
    // baked only. An automatic baked light stays in the set and is sorted out per object instead.
    baked.SetActuallyLightmapped(true);
    baked.SetLightmapping(Light::kLightmappingBakedOnly);
    Light& otherLayer = Add(Light::kPoint);
    // The light reaches layer 5 alone and the camera draws all layers but 5, so the two masks
    // share no bit.
    otherLayer.SetCullingMask(1u << 5);
    camera.SetCullingMask(~(1u << 5));
    Light& unknown = Add(Light::kPoint);
    unknown.SetType(7);
    // Started after the unknown type is set, so the one expected message comes from the cull. It
    // also shows that the other skipped lights, the area light among them, are dropped silently.
    LogCapture log;
    Cull();
    EXPECT_EQ(CulledLights(), (std::vector<Light*>{&faint}));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Unsupported light type"});
}

TEST_F(LightCullingTest, LightsJustBeyondTheFrustumFadeAcrossTheOffScreenBand)
{
    // Range 10 beyond the far plane at 1000: 1.5 ranges fade to 0.5, 2 ranges are dropped.
    Light& near = Add(Light::kPoint, Vector3f(0.0f, 0.0f, 1015.0f));
    Add(Light::kPoint, Vector3f(0.0f, 0.0f, 1020.0f));
    const CulledLightSet& set = Cull();
    EXPECT_EQ(CulledLights(), (std::vector<Light*>{&near}));
    EXPECT_EQ(set.offScreenPointCount, 1);
    const CulledLight& culled = set.lights[0];
    EXPECT_TRUE(culled.offScreen);
    EXPECT_FALSE(culled.onScreen);
    // (1015 - 1000) / 10 = 1.5 ranges beyond the plane, and 2 - 1.5 = 0.5. The light at 1020 would
    // come to 2 - 2 = 0. The tolerance allows for rounding in distances near 1000.
    EXPECT_NEAR(culled.fade, 0.5f, 1e-5f);
    // A light in the band covers nothing on screen, so its rectangle is empty.
    EXPECT_EQ(culled.screenRect.width, 0.0f);
}

TEST_F(LightCullingTest, ASpotConeWhollyBehindTheNearPlaneGoesToTheBandUnfaded)
{
    GameObject& gameObject = scene.CreateGameObject("Backwards");
    // Half a turn about y makes the light look along -z. With its tip at the origin and a range of
    // 1 the cone ends at z = -1, wholly behind the near plane at 0.3.
    gameObject.GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), kPI));
    Light& spot = scene.AddComponent<Light>(gameObject, ClassID::Light);
    spot.SetEnabled(true);
    spot.SetType(Light::kSpot);
    spot.SetRange(1.0f);
    const CulledLightSet& set = Cull();
    ASSERT_EQ(CulledLights(), (std::vector<Light*>{&spot}));
    EXPECT_EQ(set.visibleSpotCount, 0);
    EXPECT_EQ(set.offScreenSpotCount, 1);
    // The light itself is only 0.3 from the near plane, well within one range, so the fade has not
    // begun even though the cone is out of view.
    EXPECT_EQ(set.lights[0].fade, 1.0f);
    EXPECT_TRUE(set.lights[0].offScreen);
}

TEST_F(LightCullingTest, TheSetIsOrderedByKindWithCountsAtTheBoundaries)
{
    // The lights are added in a mixed order, with each band light before the visible one of its
    // kind and the dimmer directional light before the brighter, so the expected order cannot come
    // from adding alone.
    Light& bandPoint = Add(Light::kPoint, Vector3f(0.0f, 0.0f, 1015.0f));
    Light& visiblePoint = Add(Light::kPoint);
    Light& dimDirectional = Add(Light::kDirectional);
    dimDirectional.SetIntensity(0.5f);
    Light& bandSpot = Add(Light::kSpot, Vector3f(0.0f, 0.0f, 1015.0f));
    Light& visibleSpot = Add(Light::kSpot);
    Light& mainDirectional = Add(Light::kDirectional);
    const CulledLightSet& set = Cull();
    EXPECT_EQ(CulledLights(), (std::vector<Light*>{&mainDirectional, &dimDirectional, &visibleSpot,
                                                   &visiblePoint, &bandSpot, &bandPoint}));
    // The counts are also the offsets of the groups: with 2, 1, 1, 1 and 1 the visible spots start
    // at 2, the visible points at 3, the off-screen spots at 4 and the off-screen points at 5.
    EXPECT_EQ(set.directionalCount, 2);
    EXPECT_EQ(set.visibleSpotCount, 1);
    EXPECT_EQ(set.visiblePointCount, 1);
    EXPECT_EQ(set.offScreenSpotCount, 1);
    EXPECT_EQ(set.offScreenPointCount, 1);
    const CulledLight& point = set.lights[3];
    EXPECT_TRUE(point.onScreen);
    EXPECT_GT(point.screenRect.width, 0.0f);
    // The bounds of a point light are the cube around its sphere, so each half size equals the
    // default range of 10.
    EXPECT_EQ(point.bounds.m_Extent, Vector3f(10.0f, 10.0f, 10.0f));
}

TEST_F(LightCullingTest, ACameraInsideAPointLightIsNearClippedAndFarClippedOnlyWithinReach)
{
    // Centre depth 0: far clipped when 0 + 1.27 x 5 = 6.35 reaches 0.999 x far.
    const struct
    {
        float far;
        // 6.356 x 0.999 = 6.3496 lies just under 6.35 and 6.357 x 0.999 = 6.3506 just over it, so
        // these two cases pin the threshold to within a thousandth.
        bool farClipped;
    } cases[] = {{10.0f, false}, {6.356f, true}, {6.357f, false}, {6.0f, true}};
    Light& light = Add(Light::kPoint, Vector3f::zero);
    light.SetRange(5.0f);
    for (const auto& c : cases)
    {
        // Only the far plane moves between cases. The light sits on the camera, so it has to stay
        // visible and near clipped each time.
        camera.SetFar(c.far);
        const CulledLightSet& set = Cull();
        ASSERT_EQ(set.visiblePointCount, 1) << c.far;
        EXPECT_TRUE(set.lights[0].nearClipped);
        EXPECT_EQ(set.lights[0].farClipped, c.farClipped) << c.far;
    }
}

// A point light wholly in front of the camera has, to the bit, the rectangle of its box's
// six faces projected: small and large boxes, near and far, in the middle of the view and
// reaching past its edges, seen by a turned camera (so that no two corners project alike).
TEST_F(LightCullingTest, APointLightInFrontHasTheRectangleOfItsProjectedFaces)
{
    const Quaternionf turn = AxisAngleToQuaternion(Normalize(Vector3f(1.0f, 2.0f, 0.5f)), 0.4f);
    camera.GetGameObject().GetTransform()->SetRotation(turn);
    // A fixed seed makes a failure repeat with the same lights on the next run.
    std::mt19937 random(17);
    const auto uniform = [&random](float low, float high)
    { return std::uniform_real_distribution<float>(low, high)(random); };
    for (int i = 0; i < 60; ++i)
    {
        // The box reaches at most range x the square root of 3 towards the camera.
        const float range = uniform(0.05f, 20.0f);
        // The factor 1.8 exceeds the square root of 3 (about 1.732) and 0.5 exceeds the near
        // distance of 0.3, so each box stays wholly in front of the near plane. For range 20 the
        // depth is at least 36.5 and the box reaches 34.7 towards the camera. Without this margin
        // the cull could clip a face and the rectangles would differ.
        const float depth = uniform(range * 1.8f + 0.5f, range * 1.8f + 200.0f);
        const float side = depth * 0.7f;
        const Vector3f inView(uniform(-side, side), uniform(-side, side), depth);
        // The offset is chosen in the camera's own axes and then turned into the world. The camera
        // stands at the origin, so a rotation is enough.
        Add(Light::kPoint, RotateVectorByQuat(turn, inView)).SetRange(range);
    }
    const CulledLightSet& set = Cull();
    // Nothing of these boxes lies behind the camera's own plane: every face is kept whole.
    const Plane keepAll(RotateVectorByQuat(turn, Vector3f(0.0f, 0.0f, 1.0f)), 0.0f);
    static constexpr uint8_t kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    static constexpr uint8_t kCounts[6] = {4, 4, 4, 4, 4, 4};
    int checked = 0;
    for (const CulledLight& culled : set.lights)
    {
        // Lights placed too far to the side have no rectangle to compare. The count after the loop
        // makes sure that enough of them are left.
        if (!culled.onScreen)
            continue;
        Vector3f corners[8];
        culled.bounds.GetVertices(corners);
        Vector3f faces[24];
        for (int face = 0; face < 6; ++face)
            for (int i = 0; i < 4; ++i)
                faces[face * 4 + i] = corners[kFaces[face][i]];
        MinMaxAABB bounds;
        // Projects with the very matrix the cull used. A matrix worked out again here could differ
        // in the last bit and break the exact comparisons.
        ProjectClippedPolygonsToRect(faces, kCounts, 6, keepAll, results->sceneCullParameters.worldToClip,
                                     bounds);
        const Rectf& rect = culled.screenRect;
        // Maps clip space, -1 to 1, to the view's 0 to 1: an edge at -0.5 lands at 0.25. Sizes are
        // only halved, since the offset cancels out: -0.5 to 0.5 is a width of 0.5. The comparison
        // is exact on purpose, not within a tolerance.
        EXPECT_EQ(rect.x, (bounds.m_Min.x + 1.0f) * 0.5f);
        EXPECT_EQ(rect.y, (bounds.m_Min.y + 1.0f) * 0.5f);
        EXPECT_EQ(rect.width, (bounds.m_Max.x - bounds.m_Min.x) * 0.5f);
        EXPECT_EQ(rect.height, (bounds.m_Max.y - bounds.m_Min.y) * 0.5f);
        ++checked;
    }
    // Without this the loop could skip every light and the test would pass having compared
    // nothing.
    EXPECT_GT(checked, 40);
}

// Adds a query for a single object to the culling fixture. Tests cull first, then probe the same
// result with boxes at chosen places; the numbers they get back are positions in the culled set.
class LightsForObjectTest : public LightCullingTest
{
protected:
    // The lights a box at `centre` of half size `extent` takes from the last cull.
    std::vector<int32_t> LightsFor(const Vector3f& centre, float extent, RendererType type = kRendererMesh,
                                   bool lightmapped = false, bool dual = false)
    {
        // The object keeps a pointer to this local, so both are used only within the call. It is
        // moved but neither turned nor scaled, so its local and world half sizes are the same.
        TransformInfo transform;
        transform.worldMatrix.SetTranslate(centre);
        transform.localAABB = AABB(Vector3f::zero, Vector3f(extent, extent, extent));
        transform.worldAABB = AABB(centre, transform.localAABB.m_Extent);
        LitObject object;
        object.transform = &transform;
        object.rendererType = type;
        // The object sits on the lowest layer, so a light needs bit 0 in its culling mask to be
        // listed.
        object.layerMask = 1;
        object.lightmapped = lightmapped;
        dynamic_array<int32_t> indices(kMemTempAlloc);
        FindLightsForObject(results->lights, object, dual, indices);
        return std::vector<int32_t>(indices.begin(), indices.end());
    }
};

TEST_F(LightsForObjectTest, APointLightsBoxReachesSpritesWhereItsSphereMissesOthers)
{
    Light& point = Add(Light::kPoint);
    point.SetRange(1.0f);
    Cull();
    // In the corner of the light's box, beyond its sphere.
    const Vector3f corner(0.9f, 0.9f, 10.9f);
    // The object's nearest corner is 0.8 from the light on each axis, a distance of 0.8 x 1.732 =
    // 1.39 that exceeds the range of 1, while on each axis alone 0.8 is still inside the light's
    // box.
    EXPECT_EQ(LightsFor(corner, 0.1f), std::vector<int32_t>{});
    EXPECT_EQ(LightsFor(corner, 0.1f, kRendererSprite), std::vector<int32_t>{0});
    // Here the nearest point is 0.4 away, inside the sphere, so an ordinary mesh takes the light
    // too.
    EXPECT_EQ(LightsFor(Vector3f(0.5f, 0.0f, 10.0f), 0.1f), std::vector<int32_t>{0});
    // Boxes that only touch do not overlap.
    EXPECT_EQ(LightsFor(Vector3f(1.5f, 0.0f, 10.0f), 0.5f, kRendererSprite), std::vector<int32_t>{});
}

TEST_F(LightsForObjectTest, ASpotLightReachesOnlyWhatItsConeMeets)
{
    Light& spot = Add(Light::kSpot, Vector3f(0.0f, 0.0f, 10.0f));
    // The half angle is 15 degrees, so the cone is 10 x 0.268 = 2.68 wide to each side at its end
    // but only 0.54 at depth 2. A box at (2, 2) there is inside the bounds of the whole volume and
    // outside the cone, which a test of bounds alone would miss.
    spot.SetRange(10.0f);
    Cull();
    ASSERT_EQ(results->lights.visibleSpotCount, 1);
    EXPECT_EQ(LightsFor(Vector3f(0.0f, 0.0f, 15.0f), 0.5f), std::vector<int32_t>{0});
    // Inside the pyramid's box, outside the 30 degree cone.
    EXPECT_EQ(LightsFor(Vector3f(2.0f, 2.0f, 12.0f), 0.2f), std::vector<int32_t>{});
    // Behind the light.
    EXPECT_EQ(LightsFor(Vector3f(0.0f, 0.0f, 9.0f), 0.2f), std::vector<int32_t>{});
}

TEST_F(LightsForObjectTest, AutomaticBakedLightsSkipLightmappedObjectsOutsideDualLightmaps)
{
    Light& baked = Add(Light::kDirectional);
    // Lightmapping is automatic by default, so this flag alone makes the light an automatic baked
    // one.
    baked.SetActuallyLightmapped(true);
    Light& masked = Add(Light::kDirectional);
    // Mask 2 shares no bit with the object's layer mask of 1, so this light appears in none of the
    // three lists below.
    masked.SetCullingMask(2);
    Cull();
    const Vector3f centre(0.0f, 0.0f, 10.0f);
    EXPECT_EQ(LightsFor(centre, 0.5f), std::vector<int32_t>{0});
    EXPECT_EQ(LightsFor(centre, 0.5f, kRendererMesh, true), std::vector<int32_t>{});
    EXPECT_EQ(LightsFor(centre, 0.5f, kRendererMesh, true, true), std::vector<int32_t>{0});
}

// Both instruction sets list the same lights for random objects (moved, turned, scaled,
// sprites, lightmapped, on several layers) against growing random sets of spot and point
// lights (turned, masked, some automatic baked), 1 to 9 of them and more, so that the last
// octet holds from one to eight lights; and their point and directional lights are those
// of the one-light tests.
TEST_F(LightCullingTest, BothInstructionSetsListTheLightsOfTheOneLightTests)
{
    std::mt19937 random(61);
    const auto uniform = [&random](float low, float high)
    { return std::uniform_real_distribution<float>(low, high)(random); };
    // Picks one of the listed masks with equal chance. The list lives until the call ends, so
    // indexing from begin() is valid.
    const auto pick = [&random](std::initializer_list<uint32_t> values)
    { return values.begin()[std::uniform_int_distribution<size_t>(0, values.size() - 1)(random)]; };
    const auto turn = [&]
    {
        // The z part is at least 0.1, so the axis can never have zero length and Normalize always
        // has a direction to work with.
        const Vector3f axis =
            Normalize(Vector3f(uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(0.1f, 1.0f)));
        return AxisAngleToQuaternion(axis, uniform(-kPI, kPI));
    };
    const auto place = [&]
    { return Vector3f(uniform(-6.0f, 6.0f), uniform(-6.0f, 6.0f), uniform(4.0f, 20.0f)); };
    // Stored ahead of the local lights, so their indices do not start at 0 and a search that
    // forgot that offset would be caught. Only objects with layer mask 2 take it.
    Add(Light::kDirectional).SetCullingMask(2);
    // 15 passes of 250 objects are 3750 objects, so the floor of 3000 at the end asks for a little
    // less than one listed light each.
    int checkedLights = 0;
    // The lights pile up from pass to pass: 1 to 9 added, then 11, 14, 18, 19, 20 and 22.
    for (const int added : {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 1, 1, 2})
    {
        for (int i = 0; i < added; ++i)
        {
            GameObject& gameObject = scene.CreateGameObject("Light");
            gameObject.GetTransform()->SetPosition(place());
            gameObject.GetTransform()->SetRotation(turn());
            Light& light = scene.AddComponent<Light>(gameObject, ClassID::Light);
            light.SetEnabled(true);
            light.SetType(random() % 3 == 0 ? Light::kSpot : Light::kPoint);
            light.SetRange(uniform(1.0f, 8.0f));
            light.SetSpotAngle(uniform(10.0f, 120.0f));
            light.SetCullingMask(pick({~0u, 1u, 2u, 5u, 0x10u}));
            if (random() % 4 == 0)
            {
                light.SetActuallyLightmapped(true);
                light.SetLightmapping(Light::kLightmappingAuto);
            }
        }
        const CulledLightSet& set = Cull();
        const int32_t first = set.directionalCount;
        const int32_t local = static_cast<int32_t>(set.lights.size()) - first;
        ASSERT_GT(local, 0);
        for (int round = 0; round < 250; ++round)
        {
            TransformInfo transform;
            const float scale = uniform(0.3f, 3.0f);
            const Vector3f extent(uniform(0.05f, 2.0f), uniform(0.05f, 2.0f), uniform(0.05f, 2.0f));
            transform.localAABB = AABB(Vector3f(uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), 0.0f), extent);
            // The scale is the same on all axes, because a single invScale has to undo it and a
            // sphere has to stay a sphere in local space.
            transform.worldMatrix.SetTRS(place(), turn(), Vector3f(scale, scale, scale));
            TransformAABBByMatrix(transform.localAABB, transform.worldMatrix, transform.worldAABB);
            transform.invScale = 1.0f / scale;
            LitObject object;
            object.transform = &transform;
            object.rendererType = random() % 4 == 0 ? kRendererSprite : kRendererMesh;
            object.layerMask = pick({1u, 2u, 4u, 0x10u});
            object.lightmapped = random() % 3 == 0;
            const bool dual = random() % 2 == 0;

            // Indices already in the list stay; the new ones follow them.
            const size_t before = random() % 4;
            dynamic_array<int32_t> four(kMemTempAlloc);
            dynamic_array<int32_t> eight(kMemTempAlloc);
            for (size_t i = 0; i < before; ++i)
            {
                // -7 cannot be an index, so an entry that the search overwrites or moves shows up
                // in the comparison below.
                four.push_back(-7);
                eight.push_back(-7);
            }
            // SSE2 handles four floats at a time and AVX2 eight, hence the names of the lists.
            // Both get identical input, so any difference comes from the search.
            FindLightsForObject(set, object, dual, four, LightReachInstructions::kSSE2);
            FindLightsForObject(set, object, dual, eight, LightReachInstructions::kAVX2);
            const std::vector<int32_t> listed(four.begin() + before, four.end());
            ASSERT_EQ(std::vector<int32_t>(eight.begin(), eight.end()),
                      std::vector<int32_t>(four.begin(), four.end()))
                << local << " local lights, object " << round;
            ASSERT_EQ(std::vector<int32_t>(four.begin(), four.begin() + before),
                      std::vector<int32_t>(before, -7));

            std::vector<int32_t> expected;
            std::vector<int32_t> listedWithoutSpots;
            // Spot lights are left out here because the reference below covers only directional
            // and point lights; for spots the test asks just that the two instruction sets agree.
            for (const int32_t index : listed)
                if (set.lights[static_cast<size_t>(index)].type != Light::kSpot)
                    listedWithoutSpots.push_back(index);
            const bool skipAutomaticBaked = object.lightmapped && !dual;
            for (size_t i = 0; i < set.lights.size(); ++i)
            {
                const CulledLight& culled = set.lights[i];
                if (culled.type == Light::kSpot || (culled.cullingMask & object.layerMask) == 0 ||
                    (skipAutomaticBaked && culled.lightmappingKind == Light::kLightmappingAuto))
                    continue;
                bool reaches = culled.type == Light::kDirectional;
                if (culled.type == Light::kPoint && IntersectAABBAABB(transform.worldAABB, culled.bounds))
                {
                    const Matrix4x4f& matrix = transform.worldMatrix;
                    // Takes the light's centre into the object's local space. The matrix axes have
                    // the length of the scale, so each dot product carries the scale twice and
                    // invScale squared removes it. At scale 2 a local x of 1 is an offset of 2
                    // along an axis of length 2: the dot is 4, and 4 x 0.25 = 1.
                    const Vector3f offset = culled.light->GetCachedPosition() - matrix.GetPosition();
                    const Vector3f centre =
                        Vector3f(Dot(matrix.GetAxisX(), offset), Dot(matrix.GetAxisY(), offset),
                                 Dot(matrix.GetAxisZ(), offset)) *
                        (transform.invScale * transform.invScale);
                    // Sprites stop at the test of the two boxes. For others the sphere is tested
                    // in local space, so its radius shrinks with the scale as well: range 6 at
                    // scale 2 becomes 3.
                    reaches =
                        object.rendererType == kRendererSprite ||
                        IntersectAABBSphere(transform.localAABB,
                                            Sphere{centre, culled.light->GetRange() * transform.invScale});
                }
                // Indices are gathered in rising order, so the comparison also requires the search
                // to list lights in the order of the set.
                if (reaches)
                    expected.push_back(static_cast<int32_t>(i));
            }
            ASSERT_EQ(listedWithoutSpots, expected) << local << " local lights, object " << round;
            checkedLights += static_cast<int32_t>(listed.size());
        }
    }
    // The objects meet lights often enough for the lists to say something.
    EXPECT_GT(checkedLights, 3000);
}

// The per-object reserve is 3 lights a node: one lit by ten takes all ten.
TEST_F(LightCullingTest, AnObjectTouchedByTenLightsListsAllTen)
{
    camera.SetRenderingPath(Camera::kRenderPathForward);
    scene.AddRenderer("Lit", Vector3f(0.0f, 0.0f, 10.0f));
    scene.AddRenderer("Dark", Vector3f(0.0f, 0.0f, 100.0f));
    for (int i = 0; i < 10; ++i)
        Add(Light::kPoint, Vector3f(static_cast<float>(i) * 0.1f, 0.0f, 11.0f)).SetRange(3.0f);
    Cull();
    // A node's lights run from its own offset to the next one, with one extra entry closing the
    // last node. Here 0 to 10 is the lit object and 10 to 10 is the dark one, about 89 units from
    // lights of range 3.
    EXPECT_EQ(
        std::vector<int32_t>(results->perObjectLightOffsets.begin(), results->perObjectLightOffsets.end()),
        (std::vector<int32_t>{0, 10, 10}));
    EXPECT_EQ(
        std::vector<int32_t>(results->perObjectLightIndices.begin(), results->perObjectLightIndices.end()),
        (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A scene that does not change culls and lights its objects again without allocating.
TEST_F(LightCullingTest, ASteadySceneLightsItsObjectsWithoutAllocating)
{
    if (!AllocationCountingAvailable())
        GTEST_SKIP() << "allocation counting is not available";
    Add(Light::kDirectional);
    for (int i = 0; i < 8; ++i)
        Add(Light::kPoint, Vector3f(static_cast<float>(i), 0.0f, 11.0f));
    Add(Light::kSpot, Vector3f(0.0f, 0.0f, 5.0f));
    Add(Light::kPoint, Vector3f(0.0f, 0.0f, 1015.0f));
    Cull();
    // A copy of the parameters of a real cull, so that the light steps can be run again without
    // the rest of the camera culling.
    const SceneCullingParameters parameters = results->sceneCullParameters;
    StillRenderer renderer;
    VisibleNode node;
    node.renderer = &renderer;
    node.worldAABB = AABB(Vector3f(0.0f, 0.0f, 10.0f), Vector3f(1.0f, 1.0f, 1.0f));
    node.localAABB = AABB(Vector3f::zero, Vector3f(1.0f, 1.0f, 1.0f));
    node.worldMatrix.SetTranslate(node.worldAABB.m_Center);
    LitObject object;
    object.transform = &node;
    object.layerMask = 1;
    // The set and both arrays live outside the lambda, so the second frame finds the memory that
    // the first one left. Inside it, they would allocate each time.
    CulledLightSet set;
    dynamic_array<int32_t> indices(kMemCulling);
    dynamic_array<uint8_t> records(kMemCulling);
    PerObjectLightingOptions options;
    options.pixelLightBudget = 2;
    const auto frame = [&]
    {
        CullLights(parameters, set);
        // Emptied by resizing rather than made anew, because the search appends to what the list
        // already holds.
        indices.resize_uninitialized(0);
        FindLightsForObject(set, object, false, indices);
        records.resize_uninitialized(0);
        BuildPerObjectLighting(records, indices.data(), static_cast<int32_t>(indices.size()), set, node,
                               options);
    };
    // This first frame may allocate while the containers grow; only the one after it is measured.
    frame();
    // All but the point light in the off-screen band.
    EXPECT_EQ(indices.size(), 10u);
    const uint64_t before = GetAllocationCount();
    frame();
    EXPECT_EQ(GetAllocationCount(), before);
}
} // namespace
