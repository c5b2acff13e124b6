// Materials drawn by the OpenGL ES 2.0 device on llvmpipe: the colour a material hands its
// program in either colour space, and a renderer's overrides on top of it, read back from the
// 64 x 64 surface.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/Assets/Testing/MaterialTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Testing/ShaderPixelTestSupport.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
// An unlit pass that draws its `_Color` as it is, with no culling and no depth test.
constexpr const char kUnlitColor[] = "Shader \"Unlit Color\" {\n"
                                     "Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) }\n"
                                     "SubShader { Pass { Cull Off ZTest Always ZWrite Off\n"
                                     "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
                                     "uniform highp mat4 glstate_matrix_mvp;\n"
                                     "attribute highp vec4 _glesVertex;\n"
                                     "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                     "#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color;\n"
                                     "void main() { gl_FragColor = _Color; }\n#endif\" } }\n"
                                     "Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } }\n"
                                     "Fallback Off }";

class MaterialPixelTest : public ShaderPixelTest
{
protected:
    void SetUp() override
    {
        ShaderPixelTest::SetUp();
        if (IsSkipped())
            return;
        CreateBuiltinResourceTables();
        m_Shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        m_Shader->SetScript(kUnlitColor);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            for (Material* material : m_Materials)
                DeleteObject(material);
            DeleteObject(m_Shader);
            DestroyBuiltinResourceTables();
        }
        ShaderPixelTest::TearDown();
    }

    // A material of the unlit shader whose colour is set while the project is as it is now.
    Material* GreyMaterial()
    {
        Material* material = Material::CreateMaterial(m_Shader, 0);
        m_Materials.push_back(material);
        material->SetColor(Name("_Color"), ColorRGBAf{0.5f, 0.5f, 0.5f, 1.0f});
        return material;
    }

    // Clears to blue, sets the material's pass, hands the device the block's overrides (when
    // there is one) and draws a quad over the whole surface; returns the centre pixel.
    std::array<uint8_t, 4> Draw(Material& material, const MaterialPropertyBlock* overrides = nullptr)
    {
        Device().Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf{0, 0, 1, 1}, 1.0f, 0);
        EXPECT_NE(material.SetPass(0), nullptr);
        if (overrides != nullptr)
            Device().SetMaterialProperties(overrides->GetRecords().data(), overrides->GetRecords().size(),
                                           overrides->GetValues().data(), overrides->GetValues().size());
        FullQuad();
        return Pixel(32, 32);
    }

    Shader* m_Shader = nullptr;
    std::vector<Material*> m_Materials;
};

TEST_F(MaterialPixelTest, AHalfGreyColourDrawsInTheProjectsColourSpace)
{
    ASSERT_TRUE(m_Shader->IsSupported());
    // Gamma hands the program the colour as set; linear its linear value 0.214 (54.6 of 255).
    const struct
    {
        const char* what;
        int colorSpace;
        int low, high;
    } cases[] = {{"gamma", 0, 127, 128}, {"linear", 1, 54, 56}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        LinearProject project;
        project.Settings().m_ActiveColorSpace = c.colorSpace;
        Material* material = GreyMaterial();
        const std::array<uint8_t, 4> pixel = Draw(*material);
        for (int channel = 0; channel < 3; ++channel)
        {
            EXPECT_GE(pixel[channel], c.low) << "channel " << channel;
            EXPECT_LE(pixel[channel], c.high) << "channel " << channel;
        }
        EXPECT_EQ(pixel[3], 255);
        // The material reports the colour as it was set in both.
        EXPECT_NEAR(material->GetColor(Name("_Color")).r, 0.5f, 1e-5f);
    }
}

TEST_F(MaterialPixelTest, ARenderersColourOverrideDrawsOnceWhileTheMaterialKeepsItsOwn)
{
    ASSERT_TRUE(m_Shader->IsSupported());
    Material* material = GreyMaterial();
    MaterialPropertyBlock overrides;
    overrides.AddColor(Name("_Color"), ColorRGBAf{1, 0, 0, 1});

    EXPECT_EQ(Draw(*material, &overrides), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    const ColorRGBAf reported = material->GetColor(Name("_Color"));
    EXPECT_EQ(reported.r, 0.5f);
    EXPECT_EQ(reported.g, 0.5f);
    // The overrides last one draw: the next one has the material's grey again.
    const std::array<uint8_t, 4> grey = Draw(*material);
    EXPECT_GE(grey[0], 127);
    EXPECT_LE(grey[0], 128);
    EXPECT_EQ(grey[0], grey[1]);
}
} // namespace
