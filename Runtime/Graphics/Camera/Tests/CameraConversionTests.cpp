/*
 * Checks how a camera turns world, viewport and screen points into one another, and how rectangles
 * become whole pixels and clip-space matrices. The fixture builds a new scene and camera for each
 * of its tests, while the window rect and the graphics device are shared by the process, so a test
 * that changes the window has to put it back. Expected values follow from the window size, the 60
 * degree field of view and the near and far distances of 0.3 and 1000.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"

namespace
{
// A camera at the origin looking down +Z on the 1024 x 768 window.
class CameraConversionTest : public testing::Test
{
protected:
    // Members are built in the order written and the camera comes out of the scene, so scene has
    // to stay first.
    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
};

// A tolerance of 0 asks for exact equality. A failure is reported at these lines, not at the
// caller's, and the test goes on after it.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraConversionTest, ProjectsWorldPointsToScreenPixels)
{
    bool projected = false;
    ExpectNear(camera.WorldToScreenPoint(Vector3f(0, 0, 10), &projected), Vector3f(512, 384, 10), 1e-3f);
    EXPECT_TRUE(projected);
    // A point behind the camera shows by its negative z.
    EXPECT_LT(camera.WorldToScreenPoint(Vector3f(1, 1, -10)).z, 0.0f);
    // A point in the camera's own plane, at depth 0, has no projection: the result is the zero
    // vector and the flag turns false.
    ExpectNear(camera.WorldToScreenPoint(Vector3f(3, 2, 0), &projected), Vector3f::zero, 0.0f);
    EXPECT_FALSE(projected);
    ExpectNear(camera.WorldToViewportPoint(Vector3f(0, 0, 10)), Vector3f(0.5f, 0.5f, 10), 1e-5f);
}

TEST_F(CameraConversionTest, UnprojectsScreenPointsOnBothKindsOfCamera)
{
    // At distance 0 a perspective camera's pixel has not left the camera yet, so even an
    // off-centre pixel gives the camera position.
    ExpectNear(camera.ScreenToWorldPoint(Vector3f(100, 700, 0)), Vector3f::zero, 1e-4f);
    // The allowed error grows with the distance: (-30, 4, 250) is about 252 long and may be off by
    // 0.025.
    for (const Vector3f world : {Vector3f(1, -2, 10), Vector3f(-30, 4, 250), Vector3f(0.5f, 0.25f, 0.5f)})
        ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)), world,
                   1e-4f * Magnitude(world));

    camera.SetOrthographic(true);
    // An orthographic pixel keeps its own point at distance 0. The view is 10 units high on 768
    // pixels, so 76.8 pixels to the right are one unit.
    const Vector3f onPlane = camera.ScreenToWorldPoint(Vector3f(512 + 76.8f, 384, 0));
    ExpectNear(onPlane, Vector3f(1, 0, 0), 1e-4f);
    const Vector3f world(2, -3, 40);
    ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)), world, 1e-3f);
}

// World points to pixels on a 1024 x 600 window: an orthographic camera of size 300 under a
// root (one world unit a pixel), also after the root moves, and a perspective one.
TEST_F(CameraConversionTest, WorldPointsLandOnTheirPixelsOnBothKindsOfCamera)
{
    struct Case
    {
        const char* what;
        bool orthographic;
        // The camera hangs 100 units behind the root, so a root at z = 90 puts it at z = -10 and a
        // point at z = 0 is 10 away.
        Vector3f rootPosition;
        Vector3f world;
        // Pixels in x and y, distance along the view in z: the corner row has 50 + 100 = 150.
        Vector3f expected;
    };
    // Half the width seen at distance 10: tan(30 degrees) gives a half height of 5.7735, and the
    // aspect 1024 / 600 makes that about 9.853.
    const float edge = 10.0f * std::tan(0.5235987756f) * 1024.0f / 600.0f;
    const Case cases[] = {
        {"orthographic centre", true, Vector3f::zero, Vector3f(0, 0, 0), Vector3f(512, 300, 100)},
        {"orthographic right", true, Vector3f::zero, Vector3f(300, 0, 0), Vector3f(812, 300, 100)},
        {"orthographic corner", true, Vector3f::zero, Vector3f(-512, -300, 50), Vector3f(0, 0, 150)},
        {"orthographic, root moved", true, Vector3f(2000, 0, 0), Vector3f(2300, 100, 0),
         Vector3f(812, 400, 100)},
        {"perspective centre", false, Vector3f(0, 0, 90), Vector3f(0, 0, 0), Vector3f(512, 300, 10)},
        {"perspective right edge", false, Vector3f(0, 0, 90), Vector3f(edge, 0, 0), Vector3f(1024, 300, 10)},
        {"perspective top", false, Vector3f(0, 0, 90), Vector3f(0, 10.0f * std::tan(0.5235987756f), 0),
         Vector3f(512, 600, 10)},
    };
    GetRenderManager()->SetWindowRect(Rectf{0.0f, 0.0f, 1024.0f, 600.0f});
    GameObject& root = scene.CreateGameObject("CameraRoot");
    Transform& cameraTransform = *camera.GetGameObject().GetTransform();
    cameraTransform.SetParent(root.GetTransform(), kNoSetParentOption);
    cameraTransform.SetLocalPosition(Vector3f(0, 0, -100));
    camera.SetOrthographicSize(300.0f);
    camera.SetFieldOfView(60.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        camera.SetOrthographic(c.orthographic);
        // Only the parent moves, so the camera's matrix has to follow it: 2300 - 2000 leaves 300
        // units, which is pixel 512 + 300 = 812.
        root.GetTransform()->SetPosition(c.rootPosition);
        bool projected = false;
        ExpectNear(camera.WorldToScreenPoint(c.world, &projected), c.expected, 1e-2f);
        EXPECT_TRUE(projected);
    }
    // The checks above don't end the test when they fail, so the shared window gets its 768 rows
    // back for the tests that follow.
    GetRenderManager()->SetWindowRect(Rectf{0.0f, 0.0f, 1024.0f, 768.0f});
}

TEST_F(CameraConversionTest, RaysStartOnTheNearPlaneWithAUnitDirection)
{
    const Ray ray = camera.ScreenPointToRay(512, 384);
    ExpectNear(ray.origin, Vector3f(0, 0, 0.3f), 1e-4f);
    ExpectNear(ray.direction, Vector3f(0, 0, 1), 1e-5f);
    const Ray corner = camera.ViewportPointToRay(1, 1);
    EXPECT_NEAR(Magnitude(corner.direction), 1.0f, 1e-5f);
    EXPECT_GT(corner.direction.x, 0.0f);
    EXPECT_NEAR(camera.ViewportToScreenPoint(Vector3f(1, 1, 3)).x, 1024.0f, 0.0f);
}

TEST_F(CameraConversionTest, AnEmptyPixelRectFailsEveryConversion)
{
    camera.SetNormalizedViewportRect(Rectf{0.2f, 0.2f, 0.0f, 0.0f});
    // Away from the origin, the fallback ray's origin (the camera position) can be told from a
    // zero vector.
    camera.GetGameObject().GetTransform()->SetPosition(Vector3f(5, 6, 7));
    // Starts as true so that the failing call has to write false.
    bool projected = true;
    ExpectNear(camera.WorldToScreenPoint(Vector3f(5, 6, 20), &projected), Vector3f::zero, 0.0f);
    EXPECT_FALSE(projected);
    ExpectNear(camera.ScreenToWorldPoint(Vector3f(1, 1, 5)), Vector3f::zero, 0.0f);
    const Ray ray = camera.ScreenPointToRay(1, 1);
    ExpectNear(ray.origin, Vector3f(5, 6, 7), 0.0f);
    ExpectNear(ray.direction, Vector3f(0, 0, 1), 0.0f);
    ExpectNear(camera.ScreenToViewportPoint(Vector3f(3, 4, 9)), Vector3f(0, 0, 9), 0.0f);
}

TEST_F(CameraConversionTest, ProjectionPlanesPointIntoTheFrustum)
{
    Plane planes[kPlaneCount];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    const Vector3f inside(0, 0, 10);
    for (const Plane& plane : planes)
    {
        EXPECT_NEAR(Magnitude(plane.normal), 1.0f, 1e-5f);
        EXPECT_GT(plane.GetDistanceToPoint(inside), 0.0f);
    }
    EXPECT_NEAR(planes[kPlaneNear].GetDistanceToPoint(Vector3f(0, 0, 0.3f)), 0.0f, 1e-4f);
    // One unit beyond the far distance of 1000 is already on the outer side.
    EXPECT_LT(planes[kPlaneFar].GetDistanceToPoint(Vector3f(0, 0, 1001.0f)), 0.0f);
}

// At the far distance, where the light pre-pass places its corner points: the depth goes in as
// clip z = 2 (d - near) / far - 1, so the corner's x and y are those of the unprojected depth
// f / (2 - n / f), about half the far distance, and z is the distance given.
TEST_F(CameraConversionTest, AViewportCornerAtTheFarDistanceKeepsItsClipDepthFormula)
{
    camera.SetAspect(1.5f);
    const float n = camera.GetNear();
    const float f = camera.GetFar();
    // With n = 0.3 and f = 1000 this is 1000 / 1.9997, about 500.08, so the half height is about
    // 288.72 and the corner's x about 433.08.
    const float depth = f / (2.0f - n / f);
    const float halfHeight = depth * std::tan(30.0f * 3.1415927f / 180.0f);
    const Vector3f corner = camera.ViewportToCameraPoint(1.0f, 1.0f, f);
    EXPECT_NEAR(corner.x, halfHeight * 1.5f, 0.05f);
    EXPECT_NEAR(corner.y, halfHeight, 0.05f);
    EXPECT_EQ(corner.z, f);
    const Vector3f centre = camera.ViewportToCameraPoint(0.5f, 0.5f, f);
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
}

TEST(PixelUtilities, RoundsRectEdgesToWholePixels)
{
    struct Case
    {
        Rectf rect;
        RectInt expected;
    };
    // Edges are rounded and the size is their difference: 0.4 + 10.2 = 10.6 goes to 11 and 0.4 to
    // 0, so the width is 11, not the rounded 10.2. A half goes up, 2.5 to 3.
    const Case cases[] = {
        {{0.4f, 0.4f, 10.2f, 10.2f}, {0, 0, 11, 11}},
        {{-0.6f, 0.0f, 1.0f, 1.0f}, {-1, 0, 1, 1}},
        // An edge below zero counts as 0, so the size grows to reach it.
        {{2.5f, -3.0f, 4.0f, 1.0f}, {3, -3, 4, 3}},
    };
    for (const Case& c : cases)
    {
        const RectInt r = RectfToRectInt(c.rect);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

TEST(PixelUtilities, SetsViewportsFlippedWithinTheScreen)
{
    GfxDevice& device = *GetGfxDevice();
    SetGLViewport(Rectf{0.4f, 0.4f, 10.2f, 10.2f});
    int32_t viewport[4] = {};
    device.GetViewport(viewport);
    // The viewport is 10 wide for the rect that RectfToRectInt makes 11 wide. Its row is counted
    // from the other screen edge: 768 - 10 = 758.
    EXPECT_EQ(viewport[2], 10);
    EXPECT_EQ(viewport[3], 10);
    EXPECT_EQ(viewport[1], 758);

    RectInt rect{0, 100, 20, 50};
    FlipScreenRectIfNeeded(device, rect);
    // The flip keeps the height and mirrors the far edge: 768 - (100 + 50) = 618.
    EXPECT_EQ(rect.y, 618);
    EXPECT_EQ(rect.height, 50);
}

TEST(PixelUtilities, PixelMatricesMapTheRectOntoClipSpace)
{
    const Matrix4x4f matrix = GetPixelMatrix(Rectf{10.0f, 20.0f, 100.0f, 50.0f});
    // The rect spans x 10 to 110 and y 20 to 70, so this is its right edge at the lowest y.
    const Vector3f corner = matrix.MultiplyPoint3(Vector3f(110.0f, 20.0f, 0.0f));
    EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.y, -1.0f, 1e-6f);

    GfxDevice& device = *GetGfxDevice();
    LoadFullScreenOrtho(-1.0f, 100.0f, false, device);
    EXPECT_TRUE(CompareApproximately(device.GetViewMatrix(), Matrix4x4f::identity));
    EXPECT_NEAR(device.GetProjectionMatrix().MultiplyPoint3(Vector3f(1, 1, 0)).x, 1.0f, 1e-6f);
}
} // namespace
