// A camera's depth texture on the OpenGL ES 2.0 device, drawn with the built-in depth shader of
// the resources file before the scene and bound as "_CameraDepthTexture", then blitted to the
// screen to read the depths back.

#include "Runtime/Graphics/Camera/Tests/Device/EffectsTestSupport.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// The red channel of the camera's depth texture over the unit square.
constexpr const char* kShowDepthShader =
    "Shader \"ShowDepth\" { SubShader { Pass { ZTest Always Cull Off ZWrite Off\n"
    "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
    "uniform highp mat4 glstate_matrix_mvp;\nattribute highp vec4 _glesVertex;\n"
    "attribute mediump vec4 _glesMultiTexCoord0;\nvarying mediump vec2 uv;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n"
    "#endif\n#ifdef FRAGMENT\nuniform highp sampler2D _CameraDepthTexture;\nvarying mediump vec2 uv;\n"
    "void main() { gl_FragColor = vec4(texture2D(_CameraDepthTexture, uv).rrr, 1.0); }\n#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } }\nFallback Off }";

// An opaque quad at distance 11 on the left and one at 15 on the right of an orthographic
// camera whose planes are at 0.3 and 19.7: their depths 0.552 and 0.758 show in the blit,
// the nearer darker.
TEST_F(EffectsTest, TheDepthTextureHoldsTheNearObjectsDepthBelowTheFarOnes)
{
    if (!GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth])
        GTEST_SKIP() << "no depth render textures on this device";
    ASSERT_NE(UseBuiltinShader("Camera-DepthTexture.shader", "Hidden/Camera-DepthTexture"), nullptr);
    Shader& opaque = MakeShader(FlatShader("Opaque", "\"Queue\"=\"Geometry\" \"RenderType\"=\"Opaque\"", ""));
    Material& white = MakeMaterial(opaque, ColorRGBAf{1, 1, 1, 1});
    AddQuad("Near", Vector3f(-0.5f, 0, 1), white);
    AddQuad("Far", Vector3f(0.5f, 0, 5), white);
    m_Camera->SetNear(0.3f);
    m_Camera->SetFar(19.7f);
    Material& showDepth = MakeMaterial(MakeShader(kShowDepthShader), ColorRGBAf{1, 1, 1, 1});

    CreateRenderTexturePool();
    m_Camera->SetDepthTextureMode(1);
    Render();
    RenderTexture::SetActive(nullptr);
    DrawBlit(nullptr, nullptr, showDepth, -1, true);
    ExpectColor(Pixel(16, 32), {141, 141, 141});
    ExpectColor(Pixel(48, 32), {193, 193, 193});
    DestroyRenderTexturePool();
}
} // namespace
