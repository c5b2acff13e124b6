// Lens flares drawn over a camera with a flare layer by the flare manager, with the built-in
// flare shader on the OpenGL ES 2.0 device.

#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Graphics/Camera/Flare.h"
#include "Runtime/Graphics/Camera/FlareManager.h"
#include "Runtime/Graphics/Camera/Tests/Device/EffectsTestSupport.h"

namespace
{
// Every ray hits something.
class BlockingRaycast final : public IRaycast
{
public:
    int32_t IntersectSegments(const dynamic_array<RaycastSegment>&, RaycastSegmentHit*, int32_t,
                              bool) override
    {
        return 0;
    }
    bool Raycast(const Ray&, float, int32_t, RaycastHitRecord&) override { return true; }
};

// A lens flare half a unit right of the view centre (48, 32), one white cell of half size
// 0.5 tinted by its colour, added over black where it is; the other side stays black. A
// camera without a flare layer draws none, nor one whose view of the flare is blocked.
TEST_F(EffectsTest, ALensFlareAddsItsColourOverTheCameraWithAFlareLayer)
{
    ASSERT_NE(UseBuiltinShader("Internal-Flare.shader", "Hidden/Internal-Flare"), nullptr);
    ASSERT_NE(GetFlareManager(), nullptr);
    ASSERT_NE(GetBuiltinWhiteTexture(), nullptr);
    auto* flare =
        static_cast<Flare*>(CreateObjectOfClass(ClassID::Flare, 0, kMemBaseObject, kCreateObjectDefault));
    flare->Reset();
    flare->SetTexture(GetBuiltinWhiteTexture()->GetInstanceID());
    flare->SetTextureLayout(2);
    flare->GetElements()[0].size = 5.0f;
    flare->GetElements()[0].color = ColorRGBAf{1, 1, 1, 1};

    GameObject& flareObject = m_Scene.CreateGameObject("Flare");
    flareObject.GetTransform()->SetPosition(Vector3f(0.5f, 0, 0));
    LensFlare& lensFlare = m_Scene.AddComponent<LensFlare>(flareObject, ClassID::LensFlare);
    lensFlare.SetEnabled(true);
    lensFlare.SetFlare(flare->GetInstanceID());
    lensFlare.SetColor(ColorRGBAf{0.8f, 0.4f, 0.2f, 1});
    // Fully visible after one fade step.
    lensFlare.SetFadeSpeed(1000.0f);

    Render();
    ExpectColor(Pixel(48, 32), {0, 0, 0});

    FlareLayer& layer = m_Scene.AddComponent<FlareLayer>(m_Camera->GetGameObject(), ClassID::FlareLayer);
    layer.SetEnabled(true);
    Render();
    ExpectColor(Pixel(48, 32), {204, 102, 51});
    ExpectColor(Pixel(16, 32), {0, 0, 0});

    // Occluded: it fades out at once at this speed.
    BlockingRaycast blocking;
    SetIRaycast(&blocking);
    Render();
    SetIRaycast(nullptr);
    ExpectColor(Pixel(48, 32), {0, 0, 0});

    DestroyObjectChecked(&layer);
    DestroyObjectChecked(&lensFlare);
    DeleteObject(flare);
}
} // namespace
