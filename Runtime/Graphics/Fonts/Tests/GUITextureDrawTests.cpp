// DrawGUITexture on the null device: the vertices and indices it writes into the dynamic
// buffer, the material it draws with and the "_MainTex" scale and offset it sets, and what it
// does without a texture or a chunk.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/NullVertexBuffers.h"
#include "Runtime/Graphics/Fonts/GUITexture.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
// Calls DrawGUITexture and reads back what reached the null device's dynamic buffer. The fixture
// installs its own device, makes textures and materials on request and records them in one list,
// whose order decides the order of deletion. Vertices and Indices copy the committed data out of
// the buffer, so a test draws first and reads afterwards. Graphics caps are global state that one
// test changes, so they are saved and put back around each test.
constexpr const char kTextured[] = R"(Shader "Textured" {
Properties { _MainTex ("Base", 2D) = "white" {} }
SubShader { Pass { } }
})";

FastPropertyName MainTex()
{
    FastPropertyName name;
    name.Init("_MainTex");
    return name;
}

class GUITextureDrawTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = GetGraphicsCaps();
        SetGfxDevice(&m_Device);
    }
    // Objects are deleted while the device is still set. The shared GUI material is not in the
    // list, so it is deleted separately when there is one, before the cleanup call.
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DeleteObject(object);
        if (Material* shared = GetGUITextureMaterial())
            DeleteObject(shared);
        CleanupGUITextureMaterial();
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
    }
    // A size of zero skips InitTexture and leaves a texture without pixels. The check is non-fatal
    // because GoogleTest's fatal assertions cannot be used in a function that returns a value.
    Texture2D* MakeTexture(int32_t width, int32_t height)
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        if (width > 0 && height > 0)
        {
            EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1));
        }
        m_Objects.push_back(texture);
        return texture;
    }
    Material* MakeMaterial()
    {
        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(core::string(kTextured));
        m_Objects.push_back(shader);
        Material* material = Material::CreateMaterial(shader, 0);
        // Goes to the front so that TearDown deletes a material before its shader. Two rounds of
        // MakeMaterial and MakeTexture give: material 2, material 1, shader 1, texture 1, shader
        // 2, texture 2.
        m_Objects.insert(m_Objects.begin(), material);
        return material;
    }
    NullDynamicVBO& Buffer() { return m_Device.GetNullDynamicVBO(); }
    // The raw copy relies on the chunk's stride being the size of GUITextureVertex: three position
    // floats, a 4-byte colour and two texture floats make the 24 bytes checked in the first test.
    // The count is that of the latest draw, not a running total.
    std::vector<GUITextureVertex> Vertices()
    {
        std::vector<GUITextureVertex> vertices(Buffer().GetCommittedVertices());
        std::memcpy(vertices.data(), Buffer().GetVertices(), vertices.size() * sizeof(GUITextureVertex));
        return vertices;
    }
    std::vector<uint16_t> Indices()
    {
        return std::vector<uint16_t>(Buffer().GetIndices(),
                                     Buffer().GetIndices() + Buffer().GetCommittedIndices());
    }

    NullGfxDevice m_Device;
    GraphicsCaps m_SavedCaps;
    std::vector<Object*> m_Objects;
};

// The four bytes are equal, so the comparison does not depend on channel order.
const ColorRGBA32 kGrey{0x80808080u};

TEST_F(GUITextureDrawTest, AnUnslicedQuadIsSnappedAndItsUpperEdgeTakesTheLowerV)
{
    Texture2D* texture = MakeTexture(32, 32);
    // Four zero borders give a plain quad of 4 vertices instead of the grid of 16. The edges land
    // on whole pixels: x from 10.4 and 110.4 to 10 and 110, y from 20.6 and 70.6 to 21 and 71. The
    // source rectangle spans u 0.25 to 0.75 and v 0.5 to 0.75, and the row at y = 71 is written
    // first, with v = 0.5.
    DrawGUITexture(Rectf{10.4f, 20.6f, 100, 50}, texture, Rectf{0.25f, 0.5f, 0.5f, 0.25f}, 0, 0, 0, 0, kGrey,
                   nullptr);
    ASSERT_EQ(Buffer().GetRequests().size(), 1u);
    EXPECT_EQ(Buffer().GetRequests()[0].channelMask, 13u);
    EXPECT_EQ(Buffer().GetRequests()[0].renderMode, kDrawIndexedTriangles);
    EXPECT_EQ(Buffer().GetChunkStride(), 24u);
    const std::vector<GUITextureVertex> v = Vertices();
    ASSERT_EQ(v.size(), 4u);
    const float expected[4][4] = {
        {10, 71, 0.25f, 0.5f}, {110, 71, 0.75f, 0.5f}, {10, 21, 0.25f, 0.75f}, {110, 21, 0.75f, 0.75f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_EQ(v[i].z, 0.0f) << i;
        EXPECT_EQ(v[i].u, expected[i][2]) << i;
        EXPECT_EQ(v[i].v, expected[i][3]) << i;
        EXPECT_EQ(v[i].color.rgba, kGrey.rgba) << i;
    }
    EXPECT_EQ(Indices(), (std::vector<uint16_t>{0, 2, 1, 1, 2, 3}));
}

TEST_F(GUITextureDrawTest, BordersMakeTheSixteenVertexGridInTexturePixels)
{
    Texture2D* texture = MakeTexture(32, 32);
    DrawGUITexture(Rectf{0, 0, 100, 50}, texture, 8, 8, 8, 8, kGrey, nullptr);
    const std::vector<GUITextureVertex> v = Vertices();
    ASSERT_EQ(v.size(), 16u);
    // A border of 8 keeps its size on screen, so the inner lines lie at 8 and 100 - 8 = 92, and at
    // 50 - 8 = 42 and 8. In the 32-texel texture it covers 8 / 32 = 0.25 from either side.
    const float xs[4] = {0, 8, 92, 100};
    const float ys[4] = {50, 42, 8, 0};
    const float uvs[4] = {0, 0.25f, 0.75f, 1};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            const GUITextureVertex& vertex = v[4 * row + column];
            EXPECT_EQ(vertex.x, xs[column]) << row << ", " << column;
            EXPECT_EQ(vertex.y, ys[row]) << row << ", " << column;
            EXPECT_EQ(vertex.u, uvs[column]) << row << ", " << column;
            EXPECT_EQ(vertex.v, uvs[row]) << row << ", " << column;
        }
    EXPECT_EQ(Indices(), std::vector<uint16_t>(std::begin(kNineSliceIndices), std::end(kNineSliceIndices)));
    // Each cell: (k, k + 4, k + 1), (k + 1, k + 4, k + 5) for its lowest vertex k.
    for (int cell = 0; cell < 9; ++cell)
    {
        // The last column and the last row start no cell, so k skips 3 and 7. The middle cell, 4,
        // has k = 4 * 1 + 1 = 5 and the triangles (5, 9, 6) and (6, 9, 10).
        const uint16_t k = static_cast<uint16_t>(4 * (cell / 3) + cell % 3);
        const uint16_t* triangles = &kNineSliceIndices[6 * cell];
        EXPECT_EQ(std::vector<uint16_t>(triangles, triangles + 6),
                  (std::vector<uint16_t>{k, uint16_t(k + 4), uint16_t(k + 1), uint16_t(k + 1),
                                         uint16_t(k + 4), uint16_t(k + 5)}))
            << cell;
    }
}

// A texture without pixels gives no border a share of it: the inner lines take the outer
// texture coordinates instead of dividing by zero.
TEST_F(GUITextureDrawTest, AnEmptyTexturesBordersKeepTheOuterCoordinates)
{
    Texture2D* texture = MakeTexture(0, 0);
    DrawGUITexture(Rectf{0, 0, 100, 50}, texture, 8, 8, 8, 8, kGrey, nullptr);
    const std::vector<GUITextureVertex> v = Vertices();
    ASSERT_EQ(v.size(), 16u);
    const float uvs[4] = {0, 0, 1, 1};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            EXPECT_EQ(v[4 * row + column].u, uvs[column]) << row << ", " << column;
            EXPECT_EQ(v[4 * row + column].v, uvs[row]) << row << ", " << column;
        }
}

TEST_F(GUITextureDrawTest, WithoutATextureOrAChunkNothingIsDrawn)
{
    {
        // Lives in its own scope, so that this message is not captured while the second half runs.
        // The missing texture is noticed before a chunk is requested.
        LogCapture log;
        DrawGUITexture(Rectf{0, 0, 10, 10}, nullptr, kGrey, nullptr);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"DrawGUITexture: texture is null"});
        EXPECT_TRUE(Buffer().GetRequests().empty());
    }
    Texture2D* texture = MakeTexture(32, 32);
    // A refused chunk, unlike a missing texture, ends the draw silently. The setting belongs to
    // this fixture's device and goes away with it.
    Buffer().SetRefusesChunks(true);
    LogCapture log;
    DrawGUITexture(Rectf{0, 0, 10, 10}, texture, 1, 1, 1, 1, kGrey, MakeMaterial());
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_EQ(Buffer().GetDrawCount(), 0);
}

// A material passed in draws the texture as its "_MainTex", with the texture's placement in
// its storage: the data's share of a power-of-two storage, or the texture's UV scale.
TEST_F(GUITextureDrawTest, AGivenMaterialDrawsTheTextureWithItsPlacement)
{
    // Set before the textures are made, so that the 100 x 64 one gets power-of-two storage;
    // TearDown restores the caps.
    GetGraphicsCaps().npotSupport = 0;
    struct Case
    {
        int32_t width, height;
        Vector2f uvScale;
        Vector4f expected;
    };
    // Each case isolates one source of the scale. The 100 texels fill 100 / 128 = 0.78125 of the
    // storage width while the UV scale is 1; the 32 x 32 texture fills its storage, so its 0.5
    // comes from the UV scale alone.
    const Case cases[] = {
        {100, 64, Vector2f(1, 1), Vector4f(0.78125f, 1, 0, 0)},
        {32, 32, Vector2f(0.5f, 0.5f), Vector4f(0.5f, 0.5f, 0, 0)},
    };
    for (const Case& c : cases)
    {
        // A new material per case, so the sheet read below cannot hold values from the case
        // before.
        Material* material = MakeMaterial();
        Texture2D* texture = MakeTexture(c.width, c.height);
        texture->SetUVScale(c.uvScale.x, c.uvScale.y);
        DrawGUITexture(Rectf{0, 0, 10, 10}, texture, kGrey, material);
        ShaderKit::PropertySheet* sheet = material->GetPropertySheet();
        ASSERT_NE(sheet, nullptr);
        ShaderKit::PropertySheet::TextureProperty* property = sheet->FindTextureProperty(MainTex());
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->texEnv->GetTextureID(), texture->GetTextureID()) << c.width;
        ASSERT_NE(property->scaleOffsetValue, nullptr);
        EXPECT_EQ(*property->scaleOffsetValue, c.expected) << c.width;
    }
    const std::vector<GUITextureVertex> v = Vertices();
    ASSERT_EQ(v.size(), 4u);
}
} // namespace
