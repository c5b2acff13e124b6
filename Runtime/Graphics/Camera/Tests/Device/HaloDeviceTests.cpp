// Halos drawn by the level's halo manager at the transparent queue of a camera's forward
// loop, with the built-in halo shader and falloff texture on the OpenGL ES 2.0 device.

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Graphics/Camera/Halo.h"
#include "Runtime/Graphics/Camera/Tests/Device/EffectsTestSupport.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"

namespace
{
// An additive halo of size 0.25 at the view centre (32 pixels a world unit): the centre takes
// its colour over black, a pixel two sizes away stays black; the same halo on a layer the
// camera does not render leaves the centre black too.
TEST_F(EffectsTest, AnAdditiveHaloBrightensTheCentreOnly)
{
    ASSERT_NE(UseBuiltinShader("Internal-Halo.shader", "Hidden/Internal-Halo"), nullptr);
    ASSERT_NE(GetBuiltinHaloTexture(), nullptr);
    FastPropertyName falloff;
    falloff.Init("_HaloFalloff");
    ShaderKit::GetGlobalPropertySheet()->SetTextureWithPlacement(falloff, GetBuiltinHaloTexture(), 1, 1, 0,
                                                                 0);
    auto* manager = static_cast<HaloManager*>(
        CreateObjectOfClass(ClassID::HaloManager, 0, kMemRenderer, kCreateObjectDefault));
    SetManagerPtrInContext(kHaloManagerIndex, manager);
    manager->PostLoad(0);
    const int32_t handle = manager->AddHalo();
    ColorRGBA32 color;
    color.rgba = 0xFF3264C8u; // r 200, g 100, b 50
    manager->UpdateHalo(handle, Vector3f::zero, color, 0.25f, 1u);

    ExpectColor(Render(), {200, 100, 50});
    ExpectColor(Pixel(48, 32), {0, 0, 0});
    ExpectColor(Pixel(32, 16), {0, 0, 0});

    manager->UpdateHalo(handle, Vector3f::zero, color, 0.25f, 0u);
    ExpectColor(Render(), {0, 0, 0});

    SetManagerPtrInContext(kHaloManagerIndex, nullptr);
    DeleteObject(manager);
}
} // namespace
