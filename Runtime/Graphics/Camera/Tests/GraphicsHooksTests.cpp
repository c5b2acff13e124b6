// What the camera and graphics-scene classes answer the layers below them once installed:
// the shaders' view of the scene (its fog and the camera a grab pass copies from) and the
// reload of the GPU resources after a lost rendering context.

#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/GfxDevice/ReloadGraphicsResources.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderSceneHooks.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/ShaderSystem.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

namespace
{
// The cast is unchecked, so classID must name the class T. The new object is handed to the scene
// builder through Adopt, and the tests do not delete it themselves.
template <class T> T& Make(SceneBuilder& scene, int32_t classID)
{
    T& object = *static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    scene.Adopt(object);
    return object;
}

TEST(ShaderSceneAnswers, FogFollowsTheRenderSettings)
{
    CameraSceneBuilder scene;
    RenderSettings& settings = Make<RenderSettings>(scene, ClassID::RenderSettings);
    // The answer is fetched through the hook slot, the way a lower layer reaches it, and checked
    // for null before it is called.
    const auto getSceneFogMode = HookSlot<ShaderSceneHooks>::Get().getSceneFogMode;
    ASSERT_NE(getSceneFogMode, nullptr);
    settings.SetFogMode(3);
    settings.SetUseFog(true);
    EXPECT_EQ(getSceneFogMode(), 3);
    // The settings still hold mode 3; switching fog off makes the hook answer 0 without clearing
    // the stored mode.
    settings.SetUseFog(false);
    EXPECT_EQ(getSceneFogMode(), 0);
}

TEST(ShaderSceneAnswers, AGrabPassSeesTheCurrentCamera)
{
    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Grabbing");
    camera.SetNormalizedViewportRect(Rectf{0.5f, 0.0f, 0.5f, 0.5f});
    RenderManager& manager = *GetRenderManager();
    // The current camera is global state in the manager, so it is saved here and put back at the
    // end for later tests.
    const int32_t saved = manager.GetCurrentCamera();
    const auto getCurrentCamera = HookSlot<ShaderSceneHooks>::Get().getCurrentCamera;
    ASSERT_NE(getCurrentCamera, nullptr);

    GrabCamera grab;
    // Instance ID 0 stands for no current camera, and the hook reports that by returning false.
    manager.SetCurrentCamera(0);
    EXPECT_FALSE(getCurrentCamera(grab));

    manager.SetCurrentCamera(camera.GetInstanceID());
    ASSERT_TRUE(getCurrentCamera(grab));
    // The right half of the 1024 x 768 window's lower half.
    EXPECT_EQ(grab.viewportWidth, 512.0f);
    // From the normalized rectangle: x is 0.5 * 1024 = 512, the width is the same, and the height
    // is 0.5 * 768 = 384.
    EXPECT_EQ(grab.viewportHeight, 384.0f);
    EXPECT_EQ(grab.renderingRect.x, 512);
    EXPECT_EQ(grab.renderingRect.y, 0);
    EXPECT_EQ(grab.renderingRect.width, 512);
    EXPECT_EQ(grab.renderingRect.height, 384);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(grab.projection[i], camera.GetProjectionMatrix()[i]) << "element " << i;
    EXPECT_FALSE(grab.hdr);
    manager.SetCurrentCamera(saved);
}

TEST(GraphicsResourceReload, ReleasesTheRenderTexturesWithTheBackBufferAsTarget)
{
    CameraSceneBuilder scene;
    RenderTexture& texture = Make<RenderTexture>(scene, ClassID::RenderTexture);
    texture.SetWidth(32);
    texture.SetHeight(32);
    texture.PostLoad(kPostLoadCreatedFromCode);
    GraphicsCaps& caps = GetGraphicsCaps();
    // caps refers to the global capabilities, so the changes below reach the code under test. This
    // copy by value restores them at the end, after the last Create call has run with the same
    // overrides.
    const GraphicsCaps savedCaps = caps;
    caps.hasRenderToTexture = true;
    caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
    // Leaves the texture both created and active, so the release below has two things to undo: the
    // active target and the GPU resource.
    ASSERT_TRUE(RenderTexture::SetActive(&texture));
    ASSERT_TRUE(texture.IsCreated());
    ASSERT_EQ(RenderTexture::GetActive(), &texture);

    ReloadGraphicsResources(kReleaseRenderTextures);
    // A null active texture means drawing goes to the back buffer. The texture object itself
    // survives the release and keeps its settings, which is why it can be created again.
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_FALSE(texture.IsCreated());
    // Made again at its next use.
    EXPECT_TRUE(texture.Create());
    caps = savedCaps;
}
} // namespace
