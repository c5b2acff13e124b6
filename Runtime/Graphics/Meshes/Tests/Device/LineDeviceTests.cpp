// Lines and trails drawn through the OpenGL ES 2.0 device onto the 64 x 64 test surface, on
// game objects of their own (this executable installs the real line renderer), seen by a
// camera above the surface's centre: a local-space line follows its object, and a trail
// recorded on a scripted clock shows its colours, drops its expired points and destroys its
// object once it has faded.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <utility>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/Graphics/Meshes/LineRenderer.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/TrailRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/CameraTargetHooks.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/DelayedDestruction.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
using Rgba = std::array<uint8_t, 4>;

constexpr const EngineSubsystem* kLineTestRows[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem,
                                                    &kShaderAssetsSubsystem, &kMeshesSubsystem};

class LineTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kLineTestRows); }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new LineTestEnvironment);

// The camera sits above the surface's centre looking down -z: camera space is pixel space
// moved by (-32, -32), and the device's view stays the identity of pixel space.
bool CentreCamera(Matrix4x4f& worldToCamera)
{
    worldToCamera = Matrix4x4f::identity;
    worldToCamera[12] = -32.0f;
    worldToCamera[13] = -32.0f;
    return true;
}

constexpr float kDepth = -50.0f;
constexpr Rgba kBackground{0, 0, 0, 255};

class LineDeviceTest : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        if (IsSkipped())
            return;
        SetFlatDrawing();
        SetOpaqueBlending();
        m_Camera =
            std::make_unique<ScopedHookOverride<CameraTargetHooks>>(HookSlot<CameraTargetHooks>::Get());
        m_Camera->Entries().getCurrentCameraWorldToCamera = &CentreCamera;
        for (const auto& [classID, index] : {std::pair{ClassID::TimeManager, kTimeManagerIndex},
                                            std::pair{ClassID::DelayedCallManager, kDelayedCallManagerIndex}})
        {
            if (GetManagerPtrFromContext(index) != nullptr)
                continue;
            Object* manager = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
            manager->Reset();
            SetManagerPtrInContext(index, manager);
        }
        GetTimeManager().SetTime(0.0);
    }
    void TearDown() override
    {
        if (!IsSkipped())
            SetPlayerRunning(false);
        m_Camera.reset();
        GLES20DeviceTest::TearDown();
    }

    template <class T> T& Add(GameObject& object, int32_t classID)
    {
        auto& renderer = static_cast<T&>(builder.AddComponent(object, classID));
        renderer.Reset();
        renderer.SetMaterialCount(1);
        return renderer;
    }

    // Clears, draws the renderer as the camera sees it and returns nothing: read with Pixel.
    void Draw(Renderer& renderer)
    {
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        renderer.Render(0, PositionColorChannels());
    }

    static void ExpectColor(Rgba actual, Rgba expected, const char* where)
    {
        for (int c = 0; c < 4; ++c)
            EXPECT_LE(std::abs(int(actual[c]) - int(expected[c])), 2)
                << where << ", channel " << c << ": " << int(actual[c]);
    }

    SceneBuilder builder;
    std::unique_ptr<ScopedHookOverride<CameraTargetHooks>> m_Camera;
};

// Points kept in the object's space move with it; world-space points stay where they are.
TEST_F(LineDeviceTest, ALocalSpaceLineFollowsItsObjectAndAWorldSpaceOneStays)
{
    for (const bool world : {false, true})
    {
        GameObject& object = builder.CreateGameObject("line");
        auto& line = Add<LineRenderer>(object, ClassID::LineRenderer);
        line.SetUseWorldSpace(world);
        line.SetVertexCount(2);
        const Vector3f origin = world ? Vector3f(32, 32, kDepth) : Vector3f::zero;
        line.SetPosition(0, origin + Vector3f(-20, 0, 0));
        line.SetPosition(1, origin + Vector3f(20, 0, 0));
        line.SetWidth(4, 4);
        line.SetColors(ColorRGBAf{0, 1, 0, 1}, ColorRGBAf{0, 1, 0, 1});
        object.GetTransform()->SetPosition(Vector3f(32, 32, kDepth));
        Draw(line);
        ExpectColor(Pixel(32, 32), {0, 255, 0, 255}, "before the move, on the line");
        ExpectColor(Pixel(32, 16), kBackground, "before the move, below it");

        object.GetTransform()->SetPosition(Vector3f(32, 16, kDepth));
        Draw(line);
        ExpectColor(Pixel(32, 16), world ? kBackground : Rgba{0, 255, 0, 255}, "after the move, below");
        ExpectColor(Pixel(32, 32), world ? Rgba{0, 255, 0, 255} : kBackground, "after the move, centre");
    }
}

TEST_F(LineDeviceTest, WithoutACurrentCameraALineDrawsNothing)
{
    GameObject& object = builder.CreateGameObject("line");
    auto& line = Add<LineRenderer>(object, ClassID::LineRenderer);
    line.SetPosition(0, Vector3f(12, 32, kDepth));
    line.SetPosition(1, Vector3f(52, 32, kDepth));
    line.SetWidth(4, 4);
    Draw(line);
    ExpectColor(Pixel(32, 32), {255, 255, 255, 255}, "with the camera");
    m_Camera->Entries().getCurrentCameraWorldToCamera = nullptr;
    Draw(line);
    ExpectColor(Pixel(32, 32), kBackground, "without a camera");
}

// The camera at the origin looking down +z (camera space looks down -z).
bool OriginCamera(Matrix4x4f& worldToCamera)
{
    worldToCamera = Matrix4x4f::identity;
    worldToCamera[10] = -1.0f;
    return true;
}

// A line 5 units ahead from x -1 to 1, 0.4 wide, red to blue, seen through a 90 degree
// perspective: 0.4 of the 10 units the surface spans there is about 2.6 of its 64 rows at the
// centre column, red on the left and blue on the right.
TEST_F(LineDeviceTest, APerspectiveCameraSeesAThinBandFromRedToBlue)
{
    m_Camera->Entries().getCurrentCameraWorldToCamera = &OriginCamera;
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 0.1f, 100.0f);
    Device().SetProjectionMatrix(projection);
    // The device's view is the camera's, as the camera sets it before its renderers draw.
    Matrix4x4f view;
    OriginCamera(view);
    Device().SetViewMatrix(view);
    GameObject& object = builder.CreateGameObject("line");
    auto& line = Add<LineRenderer>(object, ClassID::LineRenderer);
    line.SetPosition(0, Vector3f(-1, 0, 5));
    line.SetPosition(1, Vector3f(1, 0, 5));
    line.SetWidth(0.4f, 0.4f);
    line.SetColors(ColorRGBAf{1, 0, 0, 1}, ColorRGBAf{0, 0, 1, 1});
    Draw(line);
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        lit += Pixel(32, y) != kBackground ? 1 : 0;
    EXPECT_GE(lit, 2);
    EXPECT_LE(lit, 4);
    const Rgba left = Pixel(27, 32), right = Pixel(37, 32);
    EXPECT_GT(left[0], left[2]) << "left";
    EXPECT_GT(right[2], right[0]) << "right";
    ExpectColor(Pixel(32, 40), kBackground, "above the band");
    ExpectColor(Pixel(16, 32), kBackground, "left of the line's end");
}

// A trail from x 8 (recorded at 0 s) to x 56 (at 1 s, the head on the object): red at the
// head, blue further back. Past its 5 s lifetime the first point goes and one point draws
// nothing; with autodestruct its object is then queued for destruction at once.
TEST_F(LineDeviceTest, ATrailShowsItsColoursDropsExpiredPointsAndDestroysItsObject)
{
    GameObject& object = builder.CreateGameObject("trail");
    auto& trail = Add<TrailRenderer>(object, ClassID::TrailRenderer);
    trail.SetStartWidth(6);
    trail.SetEndWidth(6);
    trail.SetColor(0, {0xFF0000FFu});
    for (int32_t i = 1; i < TrailColors::kCount; ++i)
        trail.SetColor(i, {0xFFFF0000u});
    trail.SetAutodestruct(true);
    SetPlayerRunning(true);

    object.GetTransform()->SetPosition(Vector3f(8, 32, kDepth));
    trail.UpdateSceneMembership();
    GetTimeManager().SetTime(1.0);
    object.GetTransform()->SetPosition(Vector3f(56, 32, kDepth));
    trail.UpdateSceneMembership();
    ASSERT_EQ(trail.GetPoints().size(), 2u);
    Draw(trail);
    const Rgba head = Pixel(54, 32);
    const Rgba tail = Pixel(12, 32);
    EXPECT_GT(head[0], 200) << "head red";
    EXPECT_LT(head[2], 60) << "head blue";
    EXPECT_LT(tail[0], 60) << "tail red";
    EXPECT_GT(tail[2], 200) << "tail blue";
    ExpectColor(Pixel(32, 48), kBackground, "above the band");
    const size_t queuedBefore = GetDelayedCallManager().GetQueuedCallCount();

    // Within the lifetime both points stay.
    GetTimeManager().SetTime(5.0);
    trail.UpdateSceneMembership();
    EXPECT_EQ(trail.GetPoints().size(), 2u);
    // 5.5 s is past 0 s + 5: the first point expires, and the one left draws nothing.
    GetTimeManager().SetTime(5.5);
    trail.UpdateSceneMembership();
    ASSERT_EQ(trail.GetPoints().size(), 1u);
    EXPECT_EQ(GetDelayedCallManager().GetQueuedCallCount(), queuedBefore + 1);
    EXPECT_TRUE(GetDelayedCallManager().HasDelayedCall(object.GetInstanceID(), &DestroyObjectDelayedCallback,
                                                       nullptr, nullptr));
    Draw(trail);
    ExpectColor(Pixel(54, 32), kBackground, "one point left");
    ExpectColor(Pixel(32, 32), kBackground, "one point left");
    GetDelayedCallManager().ClearAll();
}

// Autodestruct waits for a trail that has been drawn out, and for the player to run.
TEST_F(LineDeviceTest, AutodestructNeedsATrailThatHadTwoPointsAndARunningPlayer)
{
    const struct
    {
        bool moved;
        bool running;
        bool destroyed;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases)
    {
        GetDelayedCallManager().ClearAll();
        GetTimeManager().SetTime(0.0);
        GameObject& object = builder.CreateGameObject("trail");
        auto& trail = Add<TrailRenderer>(object, ClassID::TrailRenderer);
        trail.SetAutodestruct(true);
        SetPlayerRunning(c.running);
        object.GetTransform()->SetPosition(Vector3f(8, 32, kDepth));
        trail.UpdateSceneMembership();
        GetTimeManager().SetTime(1.0);
        if (c.moved)
            object.GetTransform()->SetPosition(Vector3f(56, 32, kDepth));
        trail.UpdateSceneMembership();
        GetTimeManager().SetTime(5.5);
        trail.UpdateSceneMembership();
        EXPECT_EQ(GetDelayedCallManager().HasDelayedCall(object.GetInstanceID(),
                                                         &DestroyObjectDelayedCallback, nullptr, nullptr),
                  c.destroyed)
            << "moved " << c.moved << ", running " << c.running;
    }
    GetDelayedCallManager().ClearAll();
}
} // namespace
