// The multi-tap blit on the recording device: each tap's texture coordinates at the quad's
// corners, moved by its offset in source texels (the vertical one mirrored for a source stored
// upside down), the first offset in "_BlurOffsets", every pass drawn and the destination bound.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/RenderPaths/Blit.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
// The cast is unchecked: the test program must have installed a NullGfxDevice as the current
// device.
NullGfxDevice& TapDevice()
{
    return static_cast<NullGfxDevice&>(*GetGfxDevice());
}

FastPropertyName PropertyName(const char* text)
{
    FastPropertyName name;
    name.Init(text);
    return name;
}

// Holds a two-pass material and a 64 x 32 source for the tests, and puts the global graphics state
// back afterwards.
class MultiTapBlitTest : public testing::Test
{
protected:
    MultiTapBlitTest()
    {
        // A new material looks up the default shader among the built-in resources.
        CreateBuiltinResourceTables();
        m_Shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        // Two empty passes, which is why the tests expect two quads per blit.
        m_Shader->SetScript(
            core::string("Shader \"Taps\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } "
                         "SubShader { Pass { } Pass { } } }"));
        m_Material = Material::CreateMaterial(m_Shader, 0);
        m_Source = &MakeTexture(64, 32);
    }
    ~MultiTapBlitTest() override
    {
        // Unbound first, because a test may leave one of its own textures active and the scene
        // builder destroys those after this body has run. The material then goes before the shader
        // it was made from.
        RenderTexture::SetActive(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        DeleteObject(m_Material);
        DeleteObject(m_Shader);
        DestroyBuiltinResourceTables();
    }

    RenderTexture& MakeTexture(int32_t width, int32_t height)
    {
        auto& texture = *static_cast<RenderTexture*>(
            CreateObjectOfClass(ClassID::RenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
        scene.Adopt(texture);
        // Reset comes before the setters, so that it cannot undo the size, and PostLoad comes
        // after them to take the finished settings.
        texture.Reset();
        texture.SetWidth(width);
        texture.SetHeight(height);
        texture.SetDepthFormat(0);
        texture.PostLoad(kPostLoadCreatedAtRunTime);
        return texture;
    }

    // Matches by prefix. A name ending in "(" counts that one call and leaves out longer names
    // that begin the same way.
    int32_t CountCalls(const std::string& name) const
    {
        int32_t count = 0;
        for (const core::string& call : TapDevice().GetRecordedCalls())
            count += std::string(call.c_str()).starts_with(name) ? 1 : 0;
        return count;
    }

    // Draws to the back buffer with recording on for the blit alone, so setup calls do not enter
    // the counts. An empty list is passed as a null pointer with count 0.
    void Blit(Texture* source, const std::vector<Vector2f>& offsets)
    {
        TapDevice().ClearRecordedCalls();
        TapDevice().SetRecordingCalls(true);
        DrawBlitMultiTap(source, nullptr, *m_Material, static_cast<int32_t>(offsets.size()),
                         offsets.empty() ? nullptr : offsets.data());
        TapDevice().SetRecordingCalls(false);
    }

    // A copy taken before the constructor body runs, so it holds the caps as they were before a
    // test changed them.
    const GraphicsCaps m_SavedCaps = GetGraphicsCaps();
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    RenderTexture* m_Source = nullptr;
    CameraSceneBuilder scene;
};

// Corners in the order drawn: (0, 0), (0, 1), (1, 1), (1, 0). The source is 64 x 32 texels.
TEST_F(MultiTapBlitTest, EachTapIsTheCornerMovedByItsOffsetInSourceTexels)
{
    // In a 64 x 32 source, (2, 4) texels are 2/64 = 0.03125 and 4/32 = 0.125; (-1, 0.5) are
    // -0.015625 and 0.015625. Upside down, the moved v is mirrored as a whole: corner v = 1
    // becomes 1 - 1.125 = -0.125. Without a source there is no texel size, and the corners are
    // expected unmoved.
    const std::vector<Vector2f> offsets{{2.0f, 4.0f}, {-1.0f, 0.5f}};
    struct Tap
    {
        float u, v;
    };
    const struct
    {
        const char* name;
        bool withSource;
        bool flipped;
        Tap first[4];
        Tap second[4];
        float blurW;
    } cases[] = {
        {"upright",
         true,
         false,
         {{0.03125f, 0.125f}, {0.03125f, 1.125f}, {1.03125f, 1.125f}, {1.03125f, 0.125f}},
         {{-0.015625f, 0.015625f}, {-0.015625f, 1.015625f}, {0.984375f, 1.015625f}, {0.984375f, 0.015625f}},
         0.0f},
        {"upside down",
         true,
         true,
         {{0.03125f, 0.875f}, {0.03125f, -0.125f}, {1.03125f, -0.125f}, {1.03125f, 0.875f}},
         {{-0.015625f, 0.984375f}, {-0.015625f, -0.015625f}, {0.984375f, -0.015625f}, {0.984375f, 0.984375f}},
         1.0f},
        {"no source",
         false,
         false,
         {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}},
         {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}},
         0.0f},
    };
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The flag is true for an upright source, hence the negation.
        m_Source->CorrectVerticalTexelSize(!c.flipped);
        Blit(c.withSource ? m_Source : nullptr, offsets);
        // Both passes drew their quad; the last one's vertices are kept.
        EXPECT_EQ(CountCalls("ImmediateBegin"), 2);
        const auto& vertices = TapDevice().GetImmediateMode().GetVertices();
        ASSERT_EQ(vertices.size(), 4u);
        for (size_t corner = 0; corner < 4; ++corner)
        {
            const ImmediateVertex& vertex = vertices[corner];
            EXPECT_EQ(vertex.vertex, Vector3f(corners[corner][0], corners[corner][1], 0.1f)) << corner;
            EXPECT_FLOAT_EQ(vertex.texCoords[0].x, c.first[corner].u) << corner;
            EXPECT_FLOAT_EQ(vertex.texCoords[0].y, c.first[corner].v) << corner;
            EXPECT_FLOAT_EQ(vertex.texCoords[1].x, c.second[corner].u) << corner;
            EXPECT_FLOAT_EQ(vertex.texCoords[1].y, c.second[corner].v) << corner;
        }
        // Holds the first offset in texels, not scaled to the source, so r and g are 2 and 4 in
        // the case without a source too. The last component is 1 for an upside-down source.
        const ColorRGBAf blur = m_Material->GetColor(PropertyName("_BlurOffsets"));
        EXPECT_EQ(blur.r, 2.0f);
        EXPECT_EQ(blur.g, 4.0f);
        EXPECT_EQ(blur.b, 0.0f);
        EXPECT_EQ(blur.a, c.blurW);
        // The cases share one material, so without a source its texture is left unchecked.
        if (c.withSource)
        {
            EXPECT_EQ(m_Material->GetTexture(PropertyName("_MainTex")), m_Source);
        }
    }
}

// The destination is bound even when it is the back buffer; an empty offset list still draws
// every pass, with nothing read beyond it.
TEST_F(MultiTapBlitTest, TheDestinationIsAlwaysBoundAndNoOffsetsStillDrawEveryPass)
{
    RenderTexture& target = MakeTexture(16, 16);
    // Bound on the null device with render textures allowed.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasRenderToTexture = true;
    caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
    RenderTexture::SetActive(&target);
    // Proves that the target really is bound; otherwise the null expected after the blit would
    // show nothing.
    ASSERT_EQ(RenderTexture::GetActive(), &target);
    // Starts after the setup, so the check for an empty log covers the blit and the reads that
    // follow it.
    LogCapture log;
    Blit(m_Source, {});
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(CountCalls("ImmediateBegin"), 2);
    EXPECT_EQ(CountCalls("ImmediateTexCoord("), 0);
    const ColorRGBAf blur = m_Material->GetColor(PropertyName("_BlurOffsets"));
    EXPECT_EQ(blur.r, 0.0f);
    EXPECT_EQ(blur.g, 0.0f);
    EXPECT_TRUE(log.Texts().empty());

    // Drawn directly, as the helper above always passes a null destination. The first half left
    // the back buffer bound, so finding the target active shows that this blit bound it.
    TapDevice().ClearRecordedCalls();
    TapDevice().SetRecordingCalls(true);
    // The temporary vector lives until the end of the full statement, so its data stays valid
    // throughout the call.
    DrawBlitMultiTap(nullptr, &target, *m_Material, 1, std::vector<Vector2f>{{1.0f, 1.0f}}.data());
    TapDevice().SetRecordingCalls(false);
    EXPECT_EQ(RenderTexture::GetActive(), &target);
}
} // namespace
