#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Graphics/Camera/Halo.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Camera/Tests/LightTestSupport.h"
#include "Runtime/Graphics/Camera/Tests/SceneLighting/SceneLightingTestSupport.h"

namespace
{
HaloEntry EntryAt(float z, float size, uint32_t rgba = 0xFFFFFFFFu, uint32_t layerMask = 1)
{
    HaloEntry entry;
    entry.position = Vector3f(0.0f, 0.0f, z);
    entry.size = size;
    entry.color.rgba = rgba;
    entry.layerMask = layerMask;
    return entry;
}

uint8_t Red(ColorRGBA32 color)
{
    uint8_t bytes[4];
    std::memcpy(bytes, &color.rgba, sizeof(bytes));
    return bytes[0];
}

class HaloTest : public testing::Test
{
protected:
    HaloManager& Manager() { return *m_Manager; }

    // The halo manager made from code, outside any level.
    HaloManager* m_Manager = static_cast<HaloManager*>(
        CreateObjectOfClass(ClassID::HaloManager, 0, kMemDefault, kCreateObjectDefault));
    ~HaloTest() override { DeleteObject(m_Manager); }
};

TEST_F(HaloTest, DepthFadesTheColourOverTheLastSizeAndSkipsHalosTooNearOrOffLayer)
{
    struct Case
    {
        float viewZ;
        uint32_t layerMask;
        int32_t drawn;
        uint8_t red;
    };
    // The identity view: view depth is the entry's z.
    const Case cases[] = {
        {-2.0f, 1, 1, 255}, {-5.0f, 1, 1, 255}, {-1.5f, 1, 1, 128}, {-1.0f, 1, 1, 0},
        {-0.9f, 1, 0, 0},   {3.0f, 1, 0, 0},    {-3.0f, 2, 0, 0},
    };
    std::vector<HaloVertex> vertices(HaloManager::kVerticesPerHalo);
    for (const Case& c : cases)
    {
        const HaloEntry entry = EntryAt(c.viewZ, 1.0f, 0xFFFFFFFFu, c.layerMask);
        EXPECT_EQ(FillHaloVertices({&entry, 1}, Matrix4x4f::identity, 1u, vertices.data()), c.drawn)
            << c.viewZ;
        if (c.drawn == 1)
        {
            for (const HaloVertex& vertex : vertices)
                EXPECT_EQ(Red(vertex.color), c.red) << c.viewZ;
        }
    }
}

TEST_F(HaloTest, TheStripFansAroundTheCentreAndOnlyTheFirst3120Count)
{
    const HaloEntry entry = EntryAt(-4.0f, 2.0f);
    std::vector<HaloVertex> v(HaloManager::kVerticesPerHalo);
    ASSERT_EQ(FillHaloVertices({&entry, 1}, Matrix4x4f::identity, 1u, v.data()), 1);
    for (const int centre : {0, 1, 3, 5, 17, 19, 20})
    {
        EXPECT_EQ(v[centre].position, Vector3f(0.0f, 0.0f, -4.0f + 2.0f * 0.333f)) << centre;
        EXPECT_EQ(v[centre].uv, Vector2f(0.5f, 0.5f));
    }
    EXPECT_EQ(v[2].position, Vector3f(-2.0f, 0.0f, -4.0f));
    EXPECT_EQ(v[4].uv, Vector2f(0.0f, 0.0f));
    EXPECT_EQ(v[12].position, Vector3f(2.0f, 2.0f, -4.0f));
    EXPECT_EQ(v[18].position, v[2].position);

    const std::vector<HaloEntry> many(3121, EntryAt(-10.0f, 1.0f));
    std::vector<HaloVertex> out(static_cast<size_t>(HaloManager::kMaxHalos) * HaloManager::kVerticesPerHalo);
    EXPECT_EQ(FillHaloVertices(many, Matrix4x4f::identity, 1u, out.data()), 3120);
    EXPECT_EQ(out.size(), 65520u);
}

TEST_F(HaloTest, HandlesFollowTheLastEntryAndDeletingKeepsTheOrder)
{
    HaloManager& manager = Manager();
    EXPECT_EQ(manager.AddHalo(), 1);
    EXPECT_EQ(manager.AddHalo(), 2);
    EXPECT_EQ(manager.AddHalo(), 3);
    manager.UpdateHalo(2, Vector3f(1, 2, 3), ColorRGBA32{0x11223344u}, 4.0f, 8u);
    manager.UpdateHalo(9, Vector3f(9, 9, 9), ColorRGBA32{}, 9.0f, 9u);
    manager.DeleteHalo(2);
    ASSERT_EQ(manager.GetEntries().size(), 2u);
    EXPECT_EQ(manager.GetEntries()[0].handle, 1);
    EXPECT_EQ(manager.GetEntries()[1].handle, 3);
    EXPECT_EQ(manager.AddHalo(), 4);
    manager.DeleteHalo(4);
    EXPECT_EQ(manager.AddHalo(), 4);
    const HaloEntry& fresh = manager.GetEntries().back();
    EXPECT_EQ(fresh.color.rgba, 0xFF000000u);
    EXPECT_EQ(fresh.size, 1.0f);
    EXPECT_EQ(fresh.layerMask, 1u);
}

TEST(HaloOwnerTest, HalosOfAnEarlierLevelsManagerAreMadeAgainInTheNewOne)
{
    SceneBuilder scene;
    ScopedLightingObject<RenderSettings> settings(ClassID::RenderSettings, kRenderSettingsIndex);
    auto first = std::make_unique<ScopedLightingObject<HaloManager>>(ClassID::HaloManager, kHaloManagerIndex);
    HaloManager& old = **first;
    Light& light = AddLight(scene, Light::kPoint, Vector3f(2.0f, 0.0f, 0.0f));
    light.SetDrawHalo(true);
    GameObject& owner = scene.CreateGameObject("Halo");
    owner.GetTransform()->SetPosition(Vector3f(0.0f, 4.0f, 0.0f));
    Halo& halo = scene.AddComponent<Halo>(owner, ClassID::Halo);
    ASSERT_EQ(old.GetEntries().size(), 2u);
    EXPECT_EQ(light.GetHaloSlot(), 1);
    EXPECT_EQ(halo.GetHandle(), 2);
    EXPECT_EQ(old.GetEntries()[1].position, Vector3f(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(old.GetEntries()[1].size, 5.0f);

    // A level load brings a new manager; the old one is still alive meanwhile.
    ScopedLightingObject<HaloManager> next(ClassID::HaloManager, kHaloManagerIndex);
    owner.GetTransform()->SetPosition(Vector3f(0.0f, 6.0f, 0.0f));
    light.UpdateHalo();
    ASSERT_EQ(next->GetEntries().size(), 2u);
    EXPECT_EQ(next->GetEntries()[0].position, Vector3f(0.0f, 6.0f, 0.0f));
    EXPECT_EQ(next->GetEntries()[1].position, Vector3f(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(old.GetEntries()[1].position, Vector3f(0.0f, 4.0f, 0.0f));

    // Removal leaves the old manager's entries alone.
    halo.SetEnabled(false);
    light.SetDrawHalo(false);
    EXPECT_TRUE(next->GetEntries().empty());
    EXPECT_EQ(old.GetEntries().size(), 2u);
    SetManagerPtrInContext(kHaloManagerIndex, nullptr);
}
} // namespace
