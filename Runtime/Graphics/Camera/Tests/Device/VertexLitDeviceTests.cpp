// Cameras rendering culled quads through the vertex-lit path on the OpenGL ES 2.0 device of
// the test's own context (Mesa's llvmpipe, 64 x 64): which passes draw a lightmapped object,
// batching of objects with several passes, the vertex lights every pass reads, and the shadow
// keywords left alone.

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/Tests/Device/ForwardLoopTestSupport.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

namespace
{
constexpr const char kAdded[] = "ZWrite Off Blend One One";

std::string TaggedPass(const char* lightMode, const char* colour)
{
    return ProgramPass((std::string("Tags { \"LightMode\"=\"") + lightMode + "\" } " + kAdded).c_str(), "",
                       colour);
}

class VertexLitTest : public ForwardLoopTest
{
protected:
    void SetUp() override
    {
        ForwardLoopTest::SetUp();
        if (IsSkipped())
            return;
        m_Camera->SetRenderingPath(Camera::kRenderPathVertex);
        // Two lightmaps with their first map set (no texture behind it is needed to count).
        m_Lightmaps = static_cast<LightmapSettings*>(
            CreateObjectOfClass(ClassID::LightmapSettings, 0, kMemBaseObject, kCreateObjectDefault));
        LightmapSettings::Lightmaps lightmaps(kMemTempAlloc);
        LightmapSettings::LightmapData data;
        data.m_Lightmap = PPtr<Texture2D>(1001);
        lightmaps.push_back(data);
        lightmaps.push_back(data);
        m_Lightmaps->SetLightmaps(lightmaps);
        SetManagerPtrInContext(kLightmapSettingsIndex, m_Lightmaps);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            SetManagerPtrInContext(kLightmapSettingsIndex, nullptr);
            DeleteObject(m_Lightmaps);
        }
        ForwardLoopTest::TearDown();
    }

    // Culls by hand for the vertex-lit path.
    void RenderVertexLit(CullResults& results)
    {
        Cull(results);
        results.sceneCullParameters.renderingPath = Camera::kRenderPathVertex;
        RenderCamera(*m_Camera, results, kRenderFlagSetRenderTarget);
    }

    LightmapSettings* m_Lightmaps = nullptr;
};

// "VERTEX" adds red, "VERTEXLM" green, "ALWAYS" blue. An object is lightmapped only with an
// index below the lightmap count whose first map is set; lightmapped, it takes the
// sub-shader with lightmapped passes, and a shader without one does not draw it at all.
TEST_F(VertexLitTest, TheLightmapChoosesTheSubShaderAndItsPasses)
{
    Shader& plain = MakeShader(ShaderOf("VertexAndAlways", "\"Queue\"=\"Geometry\"",
                                        TaggedPass("Vertex", "vec4(0.5, 0.0, 0.0, 1.0)") +
                                            TaggedPass("Always", "vec4(0.0, 0.0, 0.5, 1.0)")));
    Shader& mapped = MakeShader(ShaderOf("Lightmapped", "\"Queue\"=\"Geometry\"",
                                         TaggedPass("Vertex", "vec4(0.5, 0.0, 0.0, 1.0)") +
                                             TaggedPass("VertexLM", "vec4(0.0, 0.5, 0.0, 1.0)") +
                                             TaggedPass("Always", "vec4(0.0, 0.0, 0.5, 1.0)")));
    LightmapSettings::Lightmaps lightmaps = m_Lightmaps->GetLightmaps();
    lightmaps.push_back(LightmapSettings::LightmapData{});
    m_Lightmaps->SetLightmaps(lightmaps);
    const struct
    {
        const char* name;
        Shader* shader;
        int32_t lightmapIndex;
        size_t draws;
        std::array<int, 3> colour;
    } cases[] = {
        {"lightmapped, no lightmapped passes", &plain, 1, 0, {0, 0, 0}},
        {"index beyond the lightmaps", &plain, 3, 2, {128, 0, 128}},
        {"lightmap without its map", &plain, 2, 2, {128, 0, 128}},
        {"no lightmap", &plain, -1, 2, {128, 0, 128}},
        {"lightmapped", &mapped, 0, 2, {0, 128, 128}},
        {"not lightmapped, lightmapped passes too", &mapped, 3, 2, {128, 0, 128}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DrawLog().clear();
        QuadRenderer& quad =
            AddQuad("Quad", Vector3f(0, 0, 1), MakeMaterial(*c.shader, ColorRGBAf{1, 1, 1, 1}));
        quad.SetLightmapIndex(c.lightmapIndex);
        CullResults results;
        RenderVertexLit(results);
        EXPECT_EQ(DrawLog().size(), c.draws);
        ExpectColor(Pixel(32, 32), c.colour);
        m_Quads.clear();
        DestroyObjectChecked(&quad.GetGameObject());
    }
}

// Equal objects with two passes each: statically batched they share a batch per pass;
// unbatched each pass of each object draws alone.
TEST_F(VertexLitTest, TwoPassObjectsBatchOnlyWhenStaticallyBatched)
{
    Shader& shader = MakeShader(ShaderOf("TwoPasses", "\"Queue\"=\"Geometry\"",
                                         TaggedPass("Vertex", "vec4(0.25, 0.0, 0.0, 1.0)") +
                                             TaggedPass("Always", "vec4(0.0, 0.0, 0.25, 1.0)")));
    Material& material = MakeMaterial(shader, ColorRGBAf{1, 1, 1, 1});
    QuadRenderer& a = AddQuad("A", Vector3f(-0.5f, 0, 1), material);
    QuadRenderer& b = AddQuad("B", Vector3f(0.5f, 0, 1), material);
    static std::vector<int> batches;
    QuadRenderer::s_LoneDraw = [] { batches.push_back(1); };
    QuadRenderer::s_BatchRender = [](const DrawBatchEntry*, int32_t count, const VertexChannelMap&)
    { batches.push_back(count); };
    struct Restore
    {
        ~Restore()
        {
            QuadRenderer::s_LoneDraw = nullptr;
            QuadRenderer::s_BatchRender = nullptr;
        }
    } restore;
    const struct
    {
        int32_t batchKey;
        std::vector<int> batches;
    } cases[] = {{3, {2, 2}}, {0, {1, 1, 1, 1}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.batchKey);
        a.staticBatchKey = c.batchKey;
        b.staticBatchKey = c.batchKey;
        batches.clear();
        CullResults results;
        RenderVertexLit(results);
        EXPECT_EQ(batches, c.batches);
    }
}

// Every pass reads the object's vertex lights, an "ALWAYS" pass too: here the point light's
// colour in the first light slot.
TEST_F(VertexLitTest, AnAlwaysPassReadsTheObjectsVertexLights)
{
    Shader& shader = MakeShader(
        ShaderOf("Lights", "\"Queue\"=\"Geometry\"",
                 ProgramPass("Tags { \"LightMode\"=\"Always\" }", "uniform lowp vec4 vexel_LightColor0;\n",
                             "vec4(vexel_LightColor0.rgb, 1.0)")));
    AddQuad("Lit", Vector3f(0, 0, 1), MakeMaterial(shader, ColorRGBAf{1, 1, 1, 1}));
    CullResults results;
    CulledLight& culled = results.lights.lights.emplace_back();
    culled.light = &AddPointLight(ColorRGBAf{0.5f, 0.25f, 0, 1});
    culled.type = Light::kPoint;
    culled.onScreen = true;
    culled.fade = 1.0f;
    CulledLightTerms& terms = results.lights.terms.emplace_back();
    terms.squaredRange = 100.0f;
    terms.importance = 1.0f;
    terms.type = Light::kPoint;
    results.perObjectLightIndices.push_back(0);
    results.perObjectLightOffsets.push_back(0);
    results.perObjectLightOffsets.push_back(1);
    RenderVertexLit(results);
    ExpectColor(Pixel(32, 32), {128, 64, 0});
}

// The path renders no shadows and leaves the shadow keywords as they were.
TEST_F(VertexLitTest, TheShadowKeywordsStayAsTheyWere)
{
    Shader& shader = MakeShader(
        ShaderOf("Plain", "\"Queue\"=\"Geometry\"", TaggedPass("Vertex", "vec4(0.5, 0.5, 0.5, 1.0)")));
    AddQuad("Quad", Vector3f(0, 0, 1), MakeMaterial(shader, ColorRGBAf{1, 1, 1, 1}));
    const ShaderKeyword shadowsOff = GetOrCreateShaderKeyword("SHADOWS_OFF");
    for (const bool enabled : {true, false})
    {
        SCOPED_TRACE(enabled);
        if (enabled)
            GlobalShaderKeywordSet().Enable(shadowsOff);
        else
            GlobalShaderKeywordSet().Disable(shadowsOff);
        CullResults results;
        RenderVertexLit(results);
        ExpectColor(Pixel(32, 32), {128, 128, 128});
        EXPECT_EQ(GlobalShaderKeywordSet().IsEnabled(shadowsOff), enabled);
    }
}
} // namespace
