// A projector redrawing the grey quads inside its frustum with its additive material on the
// OpenGL ES 2.0 device: red inside, grey outside, and grey everywhere for a quad on a layer
// it ignores or whose shader asks to be left alone by projectors.

#include "Runtime/Graphics/Camera/Projector.h"
#include "Runtime/Graphics/Camera/Tests/Device/ForwardLoopTestSupport.h"

namespace
{
// Red where the vertex falls inside the projector's frustum (texture space 0..1), added.
constexpr const char kRedProjectorShader[] =
    "Shader \"RedProjector\" {\nSubShader { Tags { \"Queue\"=\"Transparent\" }\n"
    "Pass { Cull Off ZWrite Off ZTest LEqual Blend One One\n"
    "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
    "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Projector;\n"
    "attribute highp vec4 _glesVertex;\nvarying highp vec4 uv;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _Projector * _glesVertex; }\n"
    "#endif\n#ifdef FRAGMENT\nvarying highp vec4 uv;\n"
    "void main() { highp vec2 t = uv.xy / uv.w;\n"
    "  lowp float inside = step(0.0, t.x) * step(t.x, 1.0) * step(0.0, t.y) * step(t.y, 1.0);\n"
    "  gl_FragColor = vec4(0.5 * inside, 0.0, 0.0, 1.0); }\n#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } }\nFallback Off }";

TEST_F(ForwardLoopTest, ARedProjectorTintsTheGreyPlaneInsideItsFrustumOnly)
{
    Shader& plain = MakeShader(FlatShader("Grey", "\"Queue\"=\"Geometry\"", ""));
    Shader& leftAlone =
        MakeShader(FlatShader("GreyIgnored", "\"Queue\"=\"Geometry\" \"IgnoreProjector\"=\"True\"", ""));
    Material& red = MakeMaterial(MakeShader(kRedProjectorShader), ColorRGBAf{1, 1, 1, 1});
    const struct
    {
        const char* name;
        bool ignoredLayer;
        bool ignoringShader;
        int insideRed;
    } cases[] = {{"projected", false, false, 191},
                 {"ignored layer", true, false, 64},
                 {"IgnoreProjector", false, true, 64}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Material& grey =
            MakeMaterial(c.ignoringShader ? leftAlone : plain, ColorRGBAf{0.25f, 0.25f, 0.25f, 1});
        // Two unit quads side by side fill the middle band of the view.
        QuadRenderer& left = AddQuad("Left", Vector3f(-0.5f, 0, 1), grey);
        QuadRenderer& right = AddQuad("Right", Vector3f(0.5f, 0, 1), grey);

        GameObject& gameObject = m_Scene.CreateGameObject("Projector");
        gameObject.GetTransform()->SetPosition(Vector3f(0, 0, -5));
        Projector& projector = m_Scene.AddComponent<Projector>(gameObject, ClassID::Projector);
        projector.SetOrthographic(true);
        projector.SetOrthographicSize(0.25f);
        projector.SetNearClipPlane(0.1f);
        projector.SetFarClipPlane(20.0f);
        projector.SetMaterial(red.GetInstanceID());
        projector.SetIgnoreLayers(c.ignoredLayer ? 1u : 0u);
        projector.SetEnabled(true);

        // 32 pixels a unit: the frustum spans pixels 24 to 40 across the centre.
        const std::array<uint8_t, 4> centre = Render();
        EXPECT_LE(std::abs(int(centre[0]) - c.insideRed), 1) << int(centre[0]);
        ExpectColor(Pixel(10, 32), {64, 64, 64});
        ExpectColor(Pixel(52, 32), {64, 64, 64});

        DestroyObjectChecked(&projector);
        DestroyObjectChecked(&left);
        DestroyObjectChecked(&right);
        m_Quads.clear();
    }
}
} // namespace
