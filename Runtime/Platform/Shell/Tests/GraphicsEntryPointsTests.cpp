/*
 * Exercises making the screen's graphics device, asking for GL extensions and sending cameras back
 * to the screen when their surfaces go away. Null devices stand in for GL, so results are told
 * apart by address and by counted calls. The context provider, the render manager and the graphics
 * device are set process-wide; the first test therefore undoes its own set-up before it ends. The
 * camera case also needs the object model, so it runs in a child process that reports success
 * through its exit code.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/ChildCheck.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/Shell/GraphicsEntryPoints.h"
#include "Runtime/Platform/Shell/MainContextProvider.h"
#include "Runtime/Platform/Shell/RenderSurfaceEntryPoints.h"

namespace
{
class RecordingContextProvider : public MainContextProvider
{
public:
    int CreateMainContext() override { return api; }
    GfxDevice* CreateGfxDeviceGLES30() override { return &device30; }
    GfxDevice* CreateGfxDeviceGLES20() override { return &device20; }

    int api = 0;
    // Two devices, so that comparing addresses tells which of the two factory methods was called.
    NullGfxDevice device30;
    NullGfxDevice device20;
};
} // namespace

TEST(CreateScreenGfxDevice, MakesTheDeviceOfTheContextsApiAndSizesTheRenderWindow)
{
    // Has to run before a provider is installed: without one, no device is expected.
    EXPECT_EQ(CreateScreenGfxDevice(), nullptr);

    RecordingContextProvider provider;
    SetMainContextProvider(&provider);
    InitializeRenderManager();
    // The size is given before any device is made. The window is read after the loop, whose last
    // cases yield no device, so it must also survive those calls.
    UpdateSurfaceSize(640, 1136, 1);
    struct Case
    {
        int api;
        GfxDevice* device;
    };
    // API 3 and API 2 each have a device; 1 and 4 are the neighbours just outside, and 0 is the
    // provider's initial value.
    for (const Case& c :
         {Case{3, &provider.device30}, {2, &provider.device20}, {0, nullptr}, {1, nullptr}, {4, nullptr}})
    {
        provider.api = c.api;
        EXPECT_EQ(CreateScreenGfxDevice(), c.device) << c.api;
    }
    const Rectf window = GetRenderManager()->GetWindowRect();
    EXPECT_EQ(window.x, 0.0f);
    EXPECT_EQ(window.y, 0.0f);
    EXPECT_EQ(window.width, 640.0f);
    EXPECT_EQ(window.height, 1136.0f);
    CleanupRenderManager();
    // The provider is a local of this test, so the global pointer to it is cleared before it goes
    // out of scope.
    SetMainContextProvider(nullptr);
}

TEST(IsGLExtensionAvailable, WithoutACurrentContextNoExtensionIsAvailable)
{
    EXPECT_FALSE(IsGLExtensionAvailable("GL_EXT_discard_framebuffer"));
}

namespace
{
class FinishCountingDevice final : public NullGfxDevice
{
public:
    void FinishRendering() override { ++finishes; }
    int finishes = 0;
};

constexpr const EngineSubsystem* kCameraRows[] = {&kGraphicsSceneSubsystem, &kCameraSubsystem};

// Draws into the colour and depth surfaces given (null: the back buffer's).
Camera& AddCameraOn(SceneBuilder& scene, RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    Camera& camera = scene.AddComponent<Camera>(scene.CreateGameObject("Camera"), ClassID::Camera);
    camera.SetEnabled(true);
    const CameraRenderBuffer colorBuffer{0, color};
    camera.SetTargetBuffers(1, &colorBuffer, CameraRenderBuffer{0, depth});
    return camera;
}

void CheckCamerasLeaveTheirSurfaces()
{
    FinishCountingDevice device;
    SetGfxDevice(&device);
    StartSceneRuntime(kCameraRows);
    SceneBuilder scene;
    RenderSurfaceBase goneColor, goneDepth, otherColor, otherDepth;
    // Only one of the two surfaces goes away for this camera, yet both of its targets are expected
    // to return to the back buffer.
    Camera& onColor = AddCameraOn(scene, &goneColor, &otherDepth);
    Camera& onDepth = AddCameraOn(scene, &otherColor, &goneDepth);
    // Its depth is the back buffer's, null on this device: a null handle matches nothing.
    Camera& elsewhere = AddCameraOn(scene, &otherColor, nullptr);
    CHILD_CHECK(elsewhere.GetTargetDepthBuffer() == nullptr);
    CHILD_CHECK(onColor.GetTargetColorBuffer(0) == &goneColor &&
                onDepth.GetTargetDepthBuffer() == &goneDepth);

    // The null depth must not match the camera named elsewhere, whose own depth is null.
    DetachCamerasFromSurface(&goneColor, nullptr);
    CHILD_CHECK(device.finishes == 1);
    CHILD_CHECK(onColor.GetTargetColorBuffer(0) == device.GetBackBufferColorSurface());
    CHILD_CHECK(onColor.GetTargetDepthBuffer() == device.GetBackBufferDepthSurface());
    CHILD_CHECK(onDepth.GetTargetColorBuffer(0) == &otherColor);
    CHILD_CHECK(elsewhere.GetTargetColorBuffer(0) == &otherColor);

    // The reverse case: only the depth matches, and the colour surface must still be replaced. The
    // other camera on that same colour surface keeps it.
    DetachCamerasFromSurface(nullptr, &goneDepth);
    CHILD_CHECK(device.finishes == 2);
    CHILD_CHECK(onDepth.GetTargetColorBuffer(0) == device.GetBackBufferColorSurface());
    CHILD_CHECK(elsewhere.GetTargetColorBuffer(0) == &otherColor);
}
} // namespace

// The object model starts once per process: the case runs in a child.
TEST(DetachCamerasFromSurface, CamerasOnTheGoneSurfacesDrawToTheScreenAgain)
{
    // _Exit skips static destructors and atexit handlers, so code 0 is reached once the checks
    // have run through.
    EXPECT_EXIT(
        {
            CheckCamerasLeaveTheirSurfaces();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}
