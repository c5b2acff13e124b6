// The cloth renderer over a counting null device and the recording kit: when the buffer is
// rebuilt, the colours of a mesh without them, and the bounds the first transform update
// takes (holding the extreme vertices exactly).

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Physics/Cloth/Tests/ClothTestSupport.h"

namespace
{
// Counts the vertex uploads; reports its data lost when told to.
class CountingVBO final : public NullVBO
{
public:
    void UpdateVertexData(const VertexUploadRecord& data) override
    {
        ++uploads;
        NullVBO::UpdateVertexData(data);
    }
    void UpdateIndexData(const IndexBufferData& data) override
    {
        ++indexUploads;
        NullVBO::UpdateIndexData(data);
    }
    bool IsVertexBufferLost() const override { return lost; }

    int uploads = 0;
    int indexUploads = 0;
    bool lost = false;
};

class CountingDevice final : public NullGfxDevice
{
public:
    VBO* CreateVBO() override
    {
        last = VEXEL_NEW(CountingVBO, kMemGfxDevice);
        RegisterVBO(last);
        return last;
    }
    CountingVBO* last = nullptr;
};

// The device outlives the test's scene, whose renderers delete their buffers through it.
struct CountingDeviceInUse
{
    CountingDeviceInUse() : previous(GetGfxDevice()) { SetGfxDevice(&device); }
    ~CountingDeviceInUse() { SetGfxDevice(previous); }

    CountingDevice device;
    GfxDevice* previous;
};

class ClothRendererTest : public CountingDeviceInUse, public ClothTest
{
protected:
    Vexel::ClothRenderer& AddRenderedCloth(const Vector3f& position)
    {
        Vexel::InteractiveCloth& cloth = AddCloth(&MakeMesh(PlaneSpec(3)), position);
        auto& renderer =
            scene.AddComponent<Vexel::ClothRenderer>(cloth.GetGameObject(), ClassID::ClothRenderer);
        renderer.PostLoad(kPostLoadCreatedFromCode);
        return renderer;
    }
    static VertexChannelMap Channels(uint32_t mask)
    {
        VertexChannelMap map;
        map.channelMask = mask;
        return map;
    }
};

constexpr uint32_t kPositionNormalUV0 = 0x1 | 0x2 | 0x8;

TEST_F(ClothRendererTest, RebuildsOnlyForNewResultsMissingChannelsOrALostBuffer)
{
    Vexel::ClothRenderer& renderer = AddRenderedCloth(Vector3f(2, 3, 4));
    auto& cloth = *renderer.GetGameObject().QueryComponent<Vexel::InteractiveCloth>();
    CountingVBO& vbo = *device.last;

    // The first transform update takes the results: the bounds enclose the cloth.
    renderer.UpdateTransformInfo();
    EXPECT_EQ(0u, cloth.GetKitVertexCount());
    const AABB& bounds = renderer.GetClothBounds();
    EXPECT_FLOAT_EQ(2.5f, bounds.m_Center.x);
    EXPECT_FLOAT_EQ(3.0f, bounds.m_Center.y);
    EXPECT_FLOAT_EQ(4.5f, bounds.m_Center.z);
    EXPECT_FLOAT_EQ(0.5f, bounds.m_Extent.x);
    EXPECT_FLOAT_EQ(bounds.m_Center.x, renderer.GetTransformInfo().worldAABB.m_Center.x);

    renderer.Render(0, Channels(kPositionNormalUV0));
    EXPECT_EQ(1, vbo.uploads);
    EXPECT_EQ(kPositionNormalUV0, renderer.GetBufferChannels());
    renderer.Render(0, Channels(kPositionNormalUV0));
    EXPECT_EQ(1, vbo.uploads);

    // New results from the kit.
    auto& kit = *static_cast<RecordingKit::RecordingCloth*>(cloth.GetKitCloth());
    std::vector<Vector3f> moved(9, Vector3f(2, 1, 4));
    kit.Report(moved, moved, {}, {});
    renderer.Render(0, Channels(kPositionNormalUV0));
    EXPECT_EQ(2, vbo.uploads);
    EXPECT_FLOAT_EQ(1.0f, renderer.GetClothBounds().m_Center.y);

    vbo.lost = true;
    renderer.Render(0, Channels(kPositionNormalUV0));
    EXPECT_EQ(3, vbo.uploads);
    vbo.lost = false;

    // UV1, which the mesh lacks, never enters the buffer: every draw rebuilds.
    renderer.Render(0, Channels(kPositionNormalUV0 | 0x10));
    renderer.Render(0, Channels(kPositionNormalUV0 | 0x10));
    EXPECT_EQ(5, vbo.uploads);
    EXPECT_EQ(kPositionNormalUV0, renderer.GetBufferChannels());
    ASSERT_FALSE(vbo.GetDraws().empty());
    EXPECT_EQ(24u, vbo.GetDraws().back().indexCount);

    // The indices went up once; another mesh of as many indices sends them again.
    EXPECT_EQ(1, vbo.indexUploads);
    ClothMeshSpec turned = PlaneSpec(3);
    std::reverse(turned.indices.begin(), turned.indices.end());
    cloth.SetMesh(PPtr<Mesh>(MakeMesh(turned).GetInstanceID()));
    renderer.Render(0, Channels(kPositionNormalUV0));
    EXPECT_EQ(2, vbo.indexUploads);
    EXPECT_EQ(cloth.GetDrawnIndices()[0], vbo.GetIndices()[0]);

    // Extremes whose centre and extent round inwards: the bounds still hold them.
    std::vector<Vector3f> spread(9, Vector3f(0.0f, 0.0f, 0.0f));
    spread[0].z = -0.33092856407165527f;
    spread[1].z = 0.20000000298023224f;
    // The new mesh made a new kit cloth.
    auto& remade = *static_cast<RecordingKit::RecordingCloth*>(cloth.GetKitCloth());
    remade.Report(spread, spread, {}, {});
    renderer.Render(0, Channels(kPositionNormalUV0));
    for (const Vector3f& p : spread)
        EXPECT_TRUE(renderer.GetClothBounds().IsInside(p)) << p.z;
}

TEST_F(ClothRendererTest, AMeshWithoutColoursDrawsOpaqueWhite)
{
    Vexel::ClothRenderer& renderer = AddRenderedCloth(Vector3f(0, 0, 0));
    renderer.UpdateTransformInfo();
    renderer.Render(0, Channels(0x1 | 0x4));
    CountingVBO& vbo = *device.last;
    ASSERT_EQ(9u, vbo.GetVertexCount());
    const uint8_t* data = vbo.GetVertexData();
    for (uint32_t i = 0; i < 9; ++i)
    {
        uint32_t color = 0;
        std::memcpy(&color, data + i * 16 + 12, 4);
        EXPECT_EQ(0xFFFFFFFFu, color) << i;
    }
}
} // namespace
