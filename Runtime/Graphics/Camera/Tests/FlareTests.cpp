// The flare asset's quads, its fog, and the lens flare and flare layer components with the
// process's flare manager.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/Flare.h"
#include "Runtime/Graphics/Camera/FlareManager.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Camera/Tests/LightTestSupport.h"

namespace
{
Flare& MakeFlare()
{
    auto* flare =
        static_cast<Flare*>(CreateObjectOfClass(ClassID::Flare, 0, kMemBaseObject, kCreateObjectDefault));
    flare->Reset();
    flare->PostLoad(0);
    return *flare;
}

struct ScopedFlare
{
    Flare& flare = MakeFlare();
    ~ScopedFlare() { DeleteObject(&flare); }
};

void ExpectVertex(const FlareVertex& v, float x, float y, float u, float w, const ColorRGBAf& color)
{
    EXPECT_NEAR(v.position.x, x, 1e-5f);
    EXPECT_NEAR(v.position.y, y, 1e-5f);
    EXPECT_FLOAT_EQ(v.position.z, 50.0f);
    EXPECT_FLOAT_EQ(v.uv.x, u);
    EXPECT_FLOAT_EQ(v.uv.y, w);
    EXPECT_EQ(v.color.rgba, ToColorRGBA32(color).rgba);
}

// A flare at view (3, 4, 50) of brightness 0.5: a rotated, zoomed, light-coloured element
// half-way to the centre, and a plain one at the centre whose colour fades with brightness
// although it asks for no fade (only light-coloured elements may opt out).
TEST(FlareTest, ElementsAreQuadsAlongTheLineToTheCentre)
{
    ScopedFlare scoped;
    Flare& flare = scoped.flare;
    flare.SetUseFog(false);
    flare.SetTextureLayout(2);
    FlareElement rotated;
    rotated.position = 0.5f;
    rotated.size = 2.0f;
    rotated.rotate = true;
    rotated.color = ColorRGBAf{1, 1, 1, 1};
    FlareElement plain;
    plain.position = 1.0f;
    plain.size = 1.0f;
    plain.useLightColor = false;
    plain.fade = false;
    plain.zoom = false;
    plain.color = ColorRGBAf{0.2f, 0.4f, 0.6f, 0.8f};
    flare.GetElements() = {rotated, plain};

    FlareVertex vertices[8];
    flare.FillVertices(Vector3f(3, 4, 50), 0.5f, ColorRGBAf{1, 0.5f, 0.25f, 1}, vertices);
    // Without a texture the half texel is 0.
    EXPECT_EQ(flare.GetHalfTexel(), Vector2f(0, 0));
    // Half size 2 x 50 x 0.01 x 0.5 = 0.5, turned by 1.4 along (0.6, 0.8): a 0.42, b 0.56.
    const ColorRGBAf tinted{0.5f, 0.25f, 0.125f, 0.5f};
    ExpectVertex(vertices[0], 1.08f, 1.44f, 1, 1, tinted);
    ExpectVertex(vertices[1], 2.06f, 1.58f, 0, 1, tinted);
    ExpectVertex(vertices[2], 1.92f, 2.56f, 0, 0, tinted);
    ExpectVertex(vertices[3], 0.94f, 2.42f, 1, 0, tinted);
    // Half size 0.5 unzoomed, at the centre.
    const ColorRGBAf faded{0.1f, 0.2f, 0.3f, 0.4f};
    ExpectVertex(vertices[4], -0.5f, -0.5f, 1, 1, faded);
    ExpectVertex(vertices[5], 0.5f, -0.5f, 0, 1, faded);
    ExpectVertex(vertices[6], 0.5f, 0.5f, 0, 0, faded);
    ExpectVertex(vertices[7], -0.5f, 0.5f, 1, 0, faded);
}

TEST(FlareTest, HalfTexelComesFromTheTextureAndResetsWithIt)
{
    ScopedFlare scoped;
    ScopedTexture<> texture(256, 64);
    scoped.flare.SetTexture(texture.GetInstanceID());
    EXPECT_EQ(scoped.flare.GetHalfTexel(), Vector2f(-1, -1));
    FlareVertex vertices[4];
    scoped.flare.FillVertices(Vector3f(0, 0, 10), 1.0f, ColorRGBAf{1, 1, 1, 1}, vertices);
    EXPECT_EQ(scoped.flare.GetHalfTexel(), Vector2f(1.0f / 512, 1.0f / 128));
}

// Density 0.01 at depth 100: e^-1 of the light gets through; a flare that ignores fog keeps
// it all.
TEST(FlareTest, FogDimsAFlareThatUsesIt)
{
    ScopedFlare scoped;
    ScopedLightingObject<RenderSettings> settings(ClassID::RenderSettings, kRenderSettingsIndex);
    settings->SetUseFog(true);
    settings->SetFogDensity(0.01f);
    EXPECT_NEAR(scoped.flare.FoggedBrightness(1.0f, 100.0f), 0.3678794f, 1e-6f);
    scoped.flare.SetUseFog(false);
    EXPECT_EQ(scoped.flare.FoggedBrightness(1.0f, 100.0f), 1.0f);
}

TEST(FlareTest, ResetLeavesOneElementAndTheDefaultLayout)
{
    ScopedFlare scoped;
    ASSERT_EQ(scoped.flare.GetElements().size(), 1u);
    const FlareElement& element = scoped.flare.GetElements()[0];
    EXPECT_EQ(element.size, 0.5f);
    EXPECT_TRUE(element.useLightColor && element.zoom && element.fade && !element.rotate);
    EXPECT_EQ(scoped.flare.GetTextureLayout(), 0);
    EXPECT_TRUE(scoped.flare.GetUseFog());
}

// A directional slot sits at twice the near plane, opposite its direction in view space.
TEST(FlareTest, DirectionalSlotsSitAtTwiceTheNearPlane)
{
    FlareEntry entry;
    entry.directional = true;
    entry.position = Vector3f(0, 0, -1);
    EXPECT_EQ(FlareViewPosition(entry, Matrix4x4f::identity, 0.3f), Vector3f(0, 0, 0.6f));
    entry.directional = false;
    entry.position = Vector3f(1, 2, 3);
    EXPECT_EQ(FlareViewPosition(entry, Matrix4x4f::identity, 0.3f), Vector3f(1, 2, 3));
}

class LensFlareTest : public testing::Test
{
protected:
    void SetUp() override
    {
        manager = GetFlareManager();
        if (manager == nullptr)
            GTEST_SKIP() << "no flare manager in this process";
    }
    LensFlare& AddLensFlare(uint32_t layer, const Vector3f& position)
    {
        GameObject& gameObject = scene.CreateGameObject("Flare");
        gameObject.SetLayer(layer);
        gameObject.GetTransform()->SetPosition(position);
        LensFlare& lensFlare = scene.AddComponent<LensFlare>(gameObject, ClassID::LensFlare);
        lensFlare.SetEnabled(true);
        return lensFlare;
    }

    FlareManager* manager = nullptr;
    CameraSceneBuilder scene;
    ScopedFlare asset;
};

TEST_F(LensFlareTest, EnabledLensFlaresFillASlotAndDisabledOnesFreeItForTheNext)
{
    LensFlare& first = AddLensFlare(3, Vector3f(1, 2, 3));
    first.SetFlare(asset.flare.GetInstanceID());
    first.SetBrightness(0.75f);
    ASSERT_NE(first.GetSlot(), -1);
    const FlareEntry& entry = manager->GetEntries()[static_cast<size_t>(first.GetSlot())];
    EXPECT_EQ(entry.flare, asset.flare.GetInstanceID());
    EXPECT_EQ(entry.position, Vector3f(1, 2, 3));
    EXPECT_EQ(entry.brightness, 0.75f);
    EXPECT_EQ(entry.layerMask, 8u);
    EXPECT_EQ(entry.ignoreLayers, 6u);

    first.GetGameObject().GetTransform()->SetPosition(Vector3f(4, 5, 6));
    EXPECT_EQ(manager->GetEntries()[static_cast<size_t>(first.GetSlot())].position, Vector3f(4, 5, 6));

    const int32_t slot = first.GetSlot();
    first.SetEnabled(false);
    EXPECT_EQ(first.GetSlot(), -1);
    EXPECT_FALSE(manager->GetEntries()[static_cast<size_t>(slot)].used);
    EXPECT_EQ(AddLensFlare(0, Vector3f::zero).GetSlot(), slot);
}

// A camera with a flare layer gets a brightness list; a flare on a layer it ignores itself
// keeps its brightness, one on another layer fades in.
TEST_F(LensFlareTest, AFlareOnALayerItIgnoresKeepsItsBrightness)
{
    Camera& camera = scene.AddCamera("Camera");
    FlareLayer& layer = scene.AddComponent<FlareLayer>(camera.GetGameObject(), ClassID::FlareLayer);
    layer.SetEnabled(true);
    LensFlare& ignored = AddLensFlare(1, Vector3f(0, 0, 10));
    LensFlare& seen = AddLensFlare(0, Vector3f(0, 0, 10));
    for (LensFlare* lensFlare : {&ignored, &seen})
        lensFlare->SetFlare(asset.flare.GetInstanceID());
    manager->UpdateVisibility(camera, 0.1f);
    EXPECT_EQ(manager->GetCameraBrightness(camera.GetInstanceID(), ignored.GetSlot()), 0.0f);
    EXPECT_FLOAT_EQ(manager->GetCameraBrightness(camera.GetInstanceID(), seen.GetSlot()), 0.3f);
    camera.GetGameObject().QueryComponent<FlareLayer>()->SetEnabled(false);
    EXPECT_EQ(manager->GetCameraBrightness(camera.GetInstanceID(), seen.GetSlot()), -1.0f);
    DestroyObjectChecked(&layer);
}

// A light with a flare asset takes a slot of the manager, with the render settings' strength.
TEST_F(LensFlareTest, ALightWithAFlareTakesASlot)
{
    ScopedLightingObject<RenderSettings> settings(ClassID::RenderSettings, kRenderSettingsIndex);
    settings->SetFlareStrength(0.5f);
    Light& light = AddLight(scene, Light::kPoint, Vector3f(2, 0, 0));
    light.SetFlare(asset.flare.GetInstanceID());
    ASSERT_NE(light.GetFlareSlot(), -1);
    const FlareEntry& entry = manager->GetEntries()[static_cast<size_t>(light.GetFlareSlot())];
    EXPECT_TRUE(entry.used);
    EXPECT_EQ(entry.flare, asset.flare.GetInstanceID());
    EXPECT_EQ(entry.brightness, 0.5f);
    const int32_t slot = light.GetFlareSlot();
    light.SetEnabled(false);
    EXPECT_FALSE(manager->GetEntries()[static_cast<size_t>(slot)].used);
}
} // namespace
