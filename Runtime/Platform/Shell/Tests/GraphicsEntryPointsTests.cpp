#include <gtest/gtest.h>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/Shell/GraphicsEntryPoints.h"
#include "Runtime/Platform/Shell/MainContextProvider.h"

namespace
{
class RecordingContextProvider : public MainContextProvider
{
public:
    int CreateMainContext() override { return api; }
    GfxDevice* CreateGfxDeviceGLES30() override { return &device30; }
    GfxDevice* CreateGfxDeviceGLES20() override { return &device20; }

    int api = 0;
    NullGfxDevice device30;
    NullGfxDevice device20;
};
} // namespace

TEST(CreateScreenGfxDevice, MakesTheDeviceOfTheContextsApiAndSizesTheRenderWindow)
{
    EXPECT_EQ(CreateScreenGfxDevice(), nullptr);

    RecordingContextProvider provider;
    SetMainContextProvider(&provider);
    InitializeRenderManager();
    UpdateSurfaceSize(640, 1136, 1);
    struct Case
    {
        int api;
        GfxDevice* device;
    };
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
    SetMainContextProvider(nullptr);
}

TEST(IsGLExtensionAvailable, WithoutACurrentContextNoExtensionIsAvailable)
{
    EXPECT_FALSE(IsGLExtensionAvailable("GL_EXT_discard_framebuffer"));
}
