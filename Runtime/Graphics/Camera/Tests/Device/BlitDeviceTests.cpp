// Blits on the OpenGL ES 2.0 device: every pass of a material or one of them over the target,
// a bad pass number refused, and a render texture copied to the back buffer with the built-in
// copy shader loaded from the built-in resources file the data builder made for these tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Camera/RenderPaths/Blit.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Testing/ShaderPixelTestSupport.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
int32_t InstanceIDInResourceFile(const core::string& path, int32_t localID)
{
    return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
}

// `passes` flat passes drawing half-transparent white, blended additively.
std::string PassesShader(int passes)
{
    std::string text = "Shader \"Passes\" { SubShader { ";
    for (int i = 0; i < passes; ++i)
        text += "Pass { Cull Off ZTest Always Blend One One\n"
                "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
                "uniform highp mat4 glstate_matrix_mvp;\nattribute highp vec4 _glesVertex;\n"
                "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef FRAGMENT\n"
                "void main() { gl_FragColor = vec4(0.25, 0.25, 0.25, 1.0); }\n#endif\" } }\n"
                "Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } }\n";
    return text + "} Fallback Off }";
}

// Two taps: the colour is the second tap's coordinates less the first's, doubled, in red and
// green around a green of 0.5.
constexpr const char* kTapDifferenceShader =
    "Shader \"TapDifference\" { SubShader { Pass { Cull Off ZTest Always\n"
    "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
    "uniform highp mat4 glstate_matrix_mvp;\nattribute highp vec4 _glesVertex;\n"
    "attribute highp vec4 _glesMultiTexCoord0;\nattribute highp vec4 _glesMultiTexCoord1;\n"
    "varying highp vec2 shift;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "    shift = _glesMultiTexCoord1.xy - _glesMultiTexCoord0.xy; }\n#endif\n#ifdef FRAGMENT\n"
    "varying highp vec2 shift;\n"
    "void main() { gl_FragColor = vec4(shift.x * 2.0, 0.5 + shift.y * 2.0, 0.0, 1.0); }\n#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } } Fallback Off }";

class BlitTest : public ShaderPixelTest
{
protected:
    void SetUp() override
    {
        ShaderPixelTest::SetUp();
        if (IsSkipped())
            return;
        CreatePathNamePersistentManager();
        GetPersistentManager().SetPathRemap("library/vexel default resources",
                                            VEXEL_BUILTIN_RESOURCES_FOLDER "/vexel default resources");
        CreateBuiltinResourceTables();
        GetBuiltinResourceTable().RegisterResources(&InstanceIDInResourceFile);
        // The fixture's clears and the blits draw into the back buffer.
        RenderTexture::SetActive(nullptr);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            RenderTexture::SetActive(nullptr);
            if (m_Material != nullptr)
                DeleteObject(m_Material);
            if (m_Shader != nullptr)
                DeleteObject(m_Shader);
            if (m_Texture != nullptr)
                DeleteObject(m_Texture);
            DestroyBuiltinResourceTables();
            DestroyPersistentManager();
        }
        ShaderPixelTest::TearDown();
    }

    // A 64 x 64 render texture without depth, kept for the test.
    RenderTexture& MakeTexture()
    {
        m_Texture = static_cast<RenderTexture*>(
            CreateObjectOfClass(ClassID::RenderTexture, 0, kMemTexture, kCreateObjectDefault));
        m_Texture->Reset();
        m_Texture->SetWidth(64);
        m_Texture->SetHeight(64);
        m_Texture->SetDepthFormat(0);
        m_Texture->PostLoad(kPostLoadCreatedAtRunTime);
        return *m_Texture;
    }

    Material& MakePassesMaterial(int passes) { return MakeMaterial(PassesShader(passes)); }
    Material& MakeMaterial(const std::string& text)
    {
        m_Shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        m_Shader->SetScript(core::string(text.c_str()));
        EXPECT_TRUE(m_Shader->IsSupported());
        m_Material = Material::CreateMaterial(m_Shader, 0);
        return *m_Material;
    }

    Material* m_Material = nullptr;
    Shader* m_Shader = nullptr;
    RenderTexture* m_Texture = nullptr;
};

// Pass -1 draws every pass, a valid pass itself alone; any other pass draws nothing.
TEST_F(BlitTest, APassNumberPicksThePassesAndABadOneIsRefused)
{
    Material& material = MakePassesMaterial(3);
    const struct
    {
        int32_t pass;
        int draws;
        int grey;
        const char* error;
    } cases[] = {{-1, 3, 191, nullptr},
                 {1, 1, 64, nullptr},
                 {3, 0, 0, "Invalid pass number for Graphics.Blit"},
                 {-2, 0, 0, "Invalid pass number for Graphics.Blit"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pass);
        // Inside a frame, as a script's blits are: ending one presents the back buffer.
        Device().BeginFrame();
        Device().Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        LogCapture log;
        ScopedDrawCapture capture;
        DrawBlit(nullptr, nullptr, material, c.pass, true);
        EXPECT_EQ(ScopedDrawCapture::Captured().draws, c.draws);
        EXPECT_LE(std::abs(Pixel(32, 32)[0] - c.grey), 1) << int(Pixel(32, 32)[0]);
        if (c.error != nullptr)
            EXPECT_EQ(log.Texts(), std::vector<std::string>{c.error});
        else
            EXPECT_TRUE(log.Texts().empty());
        Device().EndFrame();
    }
}

// Each tap's offset arrives in source texels on its own texture-coordinate set: a 64-texel
// source shifted by (16, -8) texels on the second tap only moves it by (0.25, -0.125).
TEST_F(BlitTest, MultiTapOffsetsReachTheirTextureCoordinateSetsInSourceTexels)
{
    Material& material = MakeMaterial(kTapDifferenceShader);
    ASSERT_TRUE(MakeTexture().Create());
    RenderTexture::SetActive(nullptr);
    Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    const Vector2f offsets[] = {{0.0f, 0.0f}, {16.0f, -8.0f}};
    LogCapture log;
    DrawBlitMultiTap(m_Texture, nullptr, material, 2, offsets);
    EXPECT_TRUE(log.Texts().empty());
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{32, 32}, std::pair{62, 62}})
    {
        const std::array<uint8_t, 4> pixel = Pixel(x, y);
        EXPECT_LE(std::abs(pixel[0] - 128), 1) << int(pixel[0]);
        EXPECT_LE(std::abs(pixel[1] - 64), 1) << int(pixel[1]);
    }
}

// The copy shader comes from the built-in resources: a render texture's colour reaches every
// pixel of the back buffer.
TEST_F(BlitTest, TheCopyShaderCopiesARenderTextureToTheBackBuffer)
{
    auto* shader = static_cast<Shader*>(InstanceIDToObject(
        GetBuiltinResourceTable().GetResourceInstanceID(ClassID::Shader, "Internal-BlitCopy.shader")));
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(shader->IsSupported());
    m_Mapper->GetShaders().Add(shader->GetInstanceID(), "Hidden/BlitCopy");

    ASSERT_TRUE(MakeTexture().Create());
    RenderTexture::SetActive(m_Texture);
    Device().Clear(kGfxClearColor, ColorRGBAf{49 / 255.0f, 77 / 255.0f, 121 / 255.0f, 1}, 1.0f, 0);
    RenderTexture::SetActive(nullptr);
    Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);

    ASSERT_TRUE(BlitWithCopyShader(m_Texture, nullptr));
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{32, 32}, std::pair{62, 62}})
    {
        const std::array<uint8_t, 4> pixel = Pixel(x, y);
        EXPECT_LE(std::abs(pixel[0] - 49), 1);
        EXPECT_LE(std::abs(pixel[1] - 77), 1);
        EXPECT_LE(std::abs(pixel[2] - 121), 1);
    }
    DeleteObject(shader);
}
} // namespace
