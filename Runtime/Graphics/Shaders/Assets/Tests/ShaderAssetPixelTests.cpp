#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Shaders/Assets/GpuProgramVariants.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"
#include "Runtime/Graphics/Shaders/Assets/SubShader.h"
#include "Runtime/Graphics/Shaders/Assets/Testing/ShaderPixelTestSupport.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"

// Shader assets drawn by the OpenGL ES 2.0 device: texts parsed and built on the real driver,
// the error shader loaded from the built-in resources file the data builder made for these
// tests, pixels read back from the 64 x 64 surface.
namespace
{
int32_t InstanceIDInResourceFile(const core::string& path, int32_t localID)
{
    return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
}

// A pass of one GLSL program: the position through the model-view-projection matrix and the
// fragment colour `color` (a GLSL vec4), after the pass state `state`.
std::string FlatShader(const std::string& name, const std::string& state, const std::string& color)
{
    return "Shader \"" + name + "\" { SubShader { Pass { " + state +
           " Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
           "uniform highp mat4 glstate_matrix_mvp;\nattribute highp vec4 _glesVertex;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef FRAGMENT\n"
           "void main() { gl_FragColor = " +
           color +
           "; }\n#endif\" } } Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } } Fallback Off }";
}

class ShaderAssetPixelTest : public ShaderPixelTest
{
protected:
    void SetUp() override
    {
        ShaderPixelTest::SetUp();
        if (IsSkipped())
            return;
        CreatePathNamePersistentManager();
        // As the player start-up maps it for the application's Data folder.
        GetPersistentManager().SetPathRemap("library/vexel default resources",
                                            VEXEL_BUILTIN_RESOURCES_FOLDER "/vexel default resources");
        CreateBuiltinResourceTables();
        GetBuiltinResourceTable().RegisterResources(&InstanceIDInResourceFile);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            for (Shader* shader : m_Shaders)
                DeleteObject(shader);
            // The error shader goes too (when a test loaded it), after its form, so the next
            // test loads it on its own.
            Shader::DestroyErrorShaderForm();
            const int32_t errorID = GetBuiltinResourceTable().GetResourceInstanceID(
                ClassID::Shader, "Internal-ErrorShader.shader");
            if (Object* error = FindObjectInInstanceIDMap(errorID))
                DeleteObject(error);
            DestroyBuiltinResourceTables();
            DestroyPersistentManager();
        }
        ShaderPixelTest::TearDown();
    }

    Shader* Make(const std::string& text)
    {
        Shader* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        m_Shaders.push_back(shader);
        shader->SetScript(text.c_str());
        return shader;
    }

    // Clears to `clear`, then draws a quad over the whole surface with pass 0 of `shader`.
    void DrawQuad(Shader& shader, const ColorRGBAf& clear, float eyeDepth = -1.0f)
    {
        Device().Clear(kGfxClearColor | kGfxClearDepth, clear, 1.0f, 0);
        ShaderKit::PropertySheet* sheet = shader.MakeProperties();
        ASSERT_NE(sheet, nullptr);
        shader.SetPass(0, 0, 0, *sheet);
        sheet->ReleaseWithLabel(kMemShader);
        FullQuad(eyeDepth);
    }

    void ExpectCentre(const std::array<int, 4>& expected)
    {
        const std::array<uint8_t, 4> actual = Pixel(32, 32);
        for (int c = 0; c < 4; ++c)
            EXPECT_LE(std::abs(actual[c] - expected[c]), 1) << "channel " << c << ": " << int(actual[c]);
    }

    std::vector<Shader*> m_Shaders;
};

TEST_F(ShaderAssetPixelTest, AShaderThatFailsToParseDrawsMagentaThroughTheBuiltinErrorShader)
{
    Shader* error = Shader::GetDefault();
    ASSERT_NE(error, nullptr);
    ASSERT_NE(Shader::GetErrorForm(), nullptr);
    // Both of its vertex programs were offered; the one of this device's language compiled.
    const ShaderKit::Program* program =
        Shader::GetErrorForm()->GetSubShader(0).GetPass(0)->GetState().GetProgram(
            ShaderKit::kProgramKindVertex);
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(program->GetSubProgramCount(), 1);
    ASSERT_NE(program->GetSubProgram(0)->GetGpuProgram(), nullptr);
    EXPECT_TRUE(program->GetSubProgram(0)->GetGpuProgram()->IsSupported());

    LogCapture log;
    Shader* broken = Make("Shader \"Broken\" { SubShader { Pass { Bogus } } }");
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_EQ(broken->GetParsedForm(), Shader::GetErrorForm());
    DrawQuad(*broken, ColorRGBAf{0, 0, 1, 1});
    ExpectCentre({255, 0, 255, 255});
}

TEST_F(ShaderAssetPixelTest, TheTextsBlendStateBlendsHalfRedOverBlue)
{
    // The two-factor form blends alpha with the same factors: 0.5 * 0.5 + 1 * 0.5.
    const struct
    {
        const char* state;
        std::array<int, 4> pixel;
    } cases[] = {
        {"Blend SrcAlpha OneMinusSrcAlpha", {128, 0, 127, 191}},
        {"Blend SrcAlpha OneMinusSrcAlpha, Zero One", {128, 0, 127, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        Shader* blended = Make(FlatShader("Blended", c.state, "vec4(1.0, 0.0, 0.0, 0.5)"));
        ASSERT_TRUE(blended->IsSupported());
        DrawQuad(*blended, ColorRGBAf{0, 0, 1, 1});
        ExpectCentre(c.pixel);
    }
}

TEST_F(ShaderAssetPixelTest, ALinearFogPassMixesTheScenesFogColourByDepth)
{
    // The scene's fog of the fog patch's check, in the device's built-in values as the render
    // settings put it there: linear from clip depth 0 to 1, blue.
    const auto fogValue = [this](const char* name, const Vector4f& value)
    {
        FastPropertyName property;
        property.Init(name);
        Device().GetBuiltinParamValues().vectors[property.GetBuiltinIndex()] = value;
    };
    fogValue("vexel_FogStart", Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    fogValue("vexel_FogEnd", Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    fogValue("vexel_FogDensity", Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    fogValue("vexel_FogColor", Vector4f(0.0f, 0.0f, 1.0f, 1.0f));
    Shader* fogged = Make(FlatShader("Fogged", "Fog { Mode Linear }", "vec4(1.0, 0.0, 0.0, 1.0)"));
    ASSERT_TRUE(fogged->IsSupported());

    // Eye depth -75.025 is clip depth 0.5: half fog.
    DrawQuad(*fogged, ColorRGBAf{0, 0, 0, 1}, -75.025f);
    ExpectCentre({128, 0, 128, 255});
}

TEST_F(ShaderAssetPixelTest, AVariantTheDriverRefusesIsDroppedWhenItsKeywordSetHasAnother)
{
    const std::string good = "\"!!GLES\n#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n"
                             "void main() { gl_Position = _glesVertex; }\n#endif\n"
                             "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\"";
    const std::string refused = "\"!!GLES\n#ifdef VERTEX\nvoid main() { gl_Position = undeclared; }\n#endif\n"
                                "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\"";
    LogCapture log;
    Shader* shader =
        Make("Shader \"V\" { SubShader { Pass { Program \"vp\" { SubProgram { Keywords { \"A\" } " + refused +
             " } SubProgram { Keywords { \"B\" } " + good + " } SubProgram { Keywords { \"A\" } " + good +
             " } SubProgram { Keywords { \"SHADOWS_NATIVE\" } " + good +
             " } } Program \"fp\" { SubProgram { \"!!GLES\" } } } } Fallback Off }");
    ASSERT_NE(shader->GetParsedForm(), nullptr);
    // Without native shadow maps here, the native-shadow variant is skipped too.
    ASSERT_FALSE(GetGraphicsCaps().hasNativeShadowMap);
    const ShaderKit::Program* program =
        shader->GetParsedForm()->GetSubShader(0).GetPass(0)->GetState().GetProgram(
            ShaderKit::kProgramKindVertex);
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(program->GetSubProgramCount(), 2);
    for (int32_t index = 0; index < 2; ++index)
    {
        const GpuProgram* gpu = program->GetSubProgram(index)->GetGpuProgram();
        ASSERT_NE(gpu, nullptr);
        EXPECT_TRUE(gpu->IsSupported()) << index;
    }
}

TEST_F(ShaderAssetPixelTest, ABindingOfAnUnknownSourceFeedsNoInput)
{
    // The fragment program has no vertex inputs of its own, so its written bindings make its map.
    Shader* shader =
        Make("Shader \"C\" { SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLES\n#ifdef VERTEX\n"
             "attribute highp vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
             "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\" } } "
             "Program \"fp\" { SubProgram { Bind \"vertex\" Vertex Bind \"bogus\" TexCoord0 "
             "Bind \"color\" Color \"!!GLES\" } } } } Fallback Off }");
    ASSERT_NE(shader->GetParsedForm(), nullptr);
    const ShaderKit::Program* program =
        shader->GetParsedForm()->GetSubShader(0).GetPass(0)->GetState().GetProgram(
            ShaderKit::kProgramKindFragment);
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(program->GetSubProgramCount(), 1);
    const VertexChannelMap& channels = program->GetSubProgram(0)->GetChannels();
    EXPECT_EQ(channels.targetMask, (1u << 1) | (1u << 2));
    EXPECT_EQ(channels.channelOfTarget[1], kShaderChannelVertex);
    EXPECT_EQ(channels.channelOfTarget[2], kShaderChannelColor);
    EXPECT_EQ(channels.channelOfTarget[5], kNoVertexChannel);
}
} // namespace
