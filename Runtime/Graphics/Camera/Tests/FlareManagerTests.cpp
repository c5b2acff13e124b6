/*
 * Checks how a flare manager fades each slot's brightness per camera and recycles slots, and how
 * the flare atlas helpers compute cells and directions. The fixture puts a fake raycast behind the
 * global interface, so a test decides whether the view to a flare is blocked. Tests register the
 * camera first, add flares, step UpdateVisibility with a chosen frame time, then read the
 * brightness by camera instance ID and slot. The atlas tests call free functions and need no
 * fixture.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Graphics/Camera/FlareManager.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"

namespace
{
// Answers every ray with a hit while `blocked`, and counts the rays.
class FakeRaycast final : public IRaycast
{
public:
    int32_t IntersectSegments(const dynamic_array<RaycastSegment>&, RaycastSegmentHit*, int32_t, bool) override
    {
        return 0;
    }
    // The hit record is left unfilled, so a blocked ray reports only that something was hit.
    bool Raycast(const Ray&, float, int32_t, RaycastHitRecord&) override
    {
        ++rays;
        return blocked;
    }
    bool blocked = false;
    int rays = 0;
};

class FlareManagerTest : public testing::Test
{
protected:
    FlareManagerTest() { SetIRaycast(&raycast); }
    // Runs before the members are destroyed, so the camera and the raycast are withdrawn while
    // both still exist. A test may have removed the camera already, which makes this a second
    // removal.
    ~FlareManagerTest() override
    {
        manager.RemoveCamera(&camera);
        SetIRaycast(nullptr);
    }
    // A slot in front of the camera (looking along +z from the origin), on layer 0.
    int32_t AddVisibleFlare(uint32_t ignoreLayers = 0)
    {
        // The flare has fade speed 3 and layer mask 1, the bit of layer 0. Passing 1 as
        // ignoreLayers therefore makes it ignore its own layer.
        const int32_t slot = manager.AddFlare();
        manager.UpdateFlare(slot, 1, Vector3f(0.0f, 0.0f, 10.0f), false, 1.0f, ColorRGBAf{1, 1, 1, 1}, 3.0f,
                            1u, ignoreLayers);
        return slot;
    }

    FlareManager manager;
    FakeRaycast raycast;
    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Camera");
};

// At 30 frames a second a visible flare gains 3 x 1/30 = 0.1 a frame, reaching 1 on the tenth.
// Blocked, it takes twice as long, about 0.05 a frame.
TEST_F(FlareManagerTest, AFlareFadesInOverTenFramesAndOutOverTwentyAtFadeSpeedThree)
{
    manager.AddCamera(&camera);
    const int32_t slot = AddVisibleFlare();
    const float frame = 1.0f / 30.0f;
    for (int i = 0; i < 9; ++i)
        manager.UpdateVisibility(camera, frame);
    EXPECT_LT(manager.GetCameraBrightness(camera.GetInstanceID(), slot), 1.0f);
    manager.UpdateVisibility(camera, frame);
    EXPECT_FLOAT_EQ(manager.GetCameraBrightness(camera.GetInstanceID(), slot), 1.0f);

    raycast.blocked = true;
    for (int i = 0; i < 19; ++i)
        manager.UpdateVisibility(camera, frame);
    EXPECT_GT(manager.GetCameraBrightness(camera.GetInstanceID(), slot), 0.0f);
    manager.UpdateVisibility(camera, frame);
    // Twenty float steps need not land exactly on 0, and a relative comparison would allow almost
    // nothing there, hence the absolute tolerance.
    EXPECT_NEAR(manager.GetCameraBrightness(camera.GetInstanceID(), slot), 0.0f, 1e-5f);
}

TEST_F(FlareManagerTest, AFlareOnItsOwnIgnoredLayerOrOutsideTheViewKeepsOrLosesItsBrightness)
{
    manager.AddCamera(&camera);
    const int32_t ignored = AddVisibleFlare(1u);
    const int32_t behind = manager.AddFlare();
    manager.UpdateFlare(behind, 1, Vector3f(0.0f, 0.0f, -10.0f), false, 1.0f, ColorRGBAf{1, 1, 1, 1}, 3.0f,
                        1u, 0u);
    // One second at speed 3 would bring a visible flare to full brightness, so the zeros below
    // show that neither flare faded in. The ray count shows that both were settled without a
    // raycast.
    manager.UpdateVisibility(camera, 1.0f);
    EXPECT_EQ(manager.GetCameraBrightness(camera.GetInstanceID(), ignored), 0.0f);
    EXPECT_EQ(manager.GetCameraBrightness(camera.GetInstanceID(), behind), 0.0f);
    EXPECT_EQ(raycast.rays, 0);
}

TEST_F(FlareManagerTest, FreedSlotsAreReusedAndCamerasAreKeyedByInstanceIDIgnoringNull)
{
    manager.AddCamera(nullptr);
    manager.AddCamera(&camera);
    const int32_t a = AddVisibleFlare();
    const int32_t b = AddVisibleFlare();
    manager.UpdateVisibility(camera, 1.0f);
    EXPECT_EQ(manager.GetCameraBrightness(camera.GetInstanceID(), a), 1.0f);
    manager.DeleteFlare(a);
    EXPECT_EQ(manager.AddFlare(), a);
    // A reused slot starts dark again instead of inheriting the 1.0 of the deleted flare, while
    // its neighbour keeps its own value.
    EXPECT_EQ(manager.GetCameraBrightness(camera.GetInstanceID(), a), 0.0f);
    EXPECT_EQ(manager.GetCameraBrightness(camera.GetInstanceID(), b), 1.0f);
    EXPECT_EQ(manager.GetEntries().size(), 2u);
    manager.RemoveCamera(nullptr);
    manager.RemoveCamera(&camera);
    // -1 means the camera has no brightness list, as distinct from 0 for a dark flare.
    EXPECT_EQ(manager.GetCameraBrightness(camera.GetInstanceID(), b), -1.0f);
}

TEST(FlareAtlas, CellsOfEachLayoutAreInsetByTheHalfTexel)
{
    const float h = 1.0f / 512.0f;
    struct Case
    {
        int32_t layout;
        uint32_t image;
        FlareAtlasCell expected;
    };
    // With h as half a texel of a 256-texel side, layout 0, image 1 spans 0 + h to 0.5 - h and 0.5
    // + h to 0.75 - h. In layout 1, images 0 to 2 are inset at their upper edges only; image 3 is
    // inset on all sides.
    const Case cases[] = {
        {0, 0, {h, 1 - h, h, 0.5f - h}},
        {0, 1, {h, 0.5f - h, 0.5f + h, 0.75f - h}},
        {0, 4, {0.5f + h, 1 - h, 0.75f + h, 1 - h}},
        {1, 0, {0, 1 - h, 0, 0.5f - h}},
        {1, 1, {0, 0.5f - h, 0.5f, 0.75f - h}},
        {1, 2, {0, 0.5f - h, 0.75f, 1 - h}},
        {1, 3, {0.5f + h, 0.75f - h, 0.5f + h, 0.625f - h}},
        {3, 3, {0.5f + h, 1 - h, 0.5f + h, 1 - h}},
        {2, 0, {h, 1 - h, h, 1 - h}},
    };
    for (const Case& c : cases)
    {
        const FlareAtlasCell cell = GetFlareAtlasCell(c.layout, c.image, h, h);
        EXPECT_FLOAT_EQ(cell.uA, c.expected.uA) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(cell.uB, c.expected.uB) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(cell.vA, c.expected.vA) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(cell.vB, c.expected.vB) << c.layout << " " << c.image;
    }
}

// Offsets as small as (0.002, 0.002) count as the centre and give (1, 0), not the diagonal.
// Farther out the result has unit length: (0, -3) gives (0, -1).
TEST(FlareAtlas, TheDirectionAtTheViewCentreIsAlongX)
{
    EXPECT_EQ(FlareDirectionToCentre(0.0f, 0.0f), Vector2f(1.0f, 0.0f));
    EXPECT_EQ(FlareDirectionToCentre(0.002f, 0.002f), Vector2f(1.0f, 0.0f));
    EXPECT_EQ(FlareDirectionToCentre(0.0f, -3.0f), Vector2f(0.0f, -1.0f));
}
} // namespace
