// A camera clearing with a six-sided skybox on the OpenGL ES 2.0 device: the face ahead is
// drawn by the first pass, and the skybox stays behind the opaque geometry drawn before it.

#include "Runtime/Graphics/Camera/Skybox.h"
#include "Runtime/Graphics/Camera/Tests/Device/ForwardLoopTestSupport.h"

namespace
{
// A camera down +Z sees the face of pass 0 everywhere; the grey quad to the right of the
// centre keeps its colour over it.
TEST_F(ForwardLoopTest, ASixSidedSkyboxShowsItsFirstPassAheadBehindTheOpaqueQuad)
{
    const char* const passColors[] = {"vec4(1.0, 0.0, 0.0, 1.0)", "vec4(0.0, 1.0, 0.0, 1.0)",
                                      "vec4(0.0, 0.0, 1.0, 1.0)", "vec4(1.0, 1.0, 0.0, 1.0)",
                                      "vec4(0.0, 1.0, 1.0, 1.0)", "vec4(1.0, 0.0, 1.0, 1.0)"};
    std::string passes;
    for (const char* color : passColors)
        passes += ProgramPass("ZWrite Off", "", color);
    Material& sky =
        MakeMaterial(MakeShader(ShaderOf("Sky", "\"Queue\"=\"Background\"", passes)), {1, 1, 1, 1});
    GameObject& cameraObject = m_Camera->GetGameObject();
    Skybox& skybox = m_Scene.AddComponent<Skybox>(cameraObject, ClassID::Skybox);
    skybox.SetMaterial(sky.GetInstanceID());
    skybox.SetEnabled(true);
    m_Camera->SetOrthographic(false);
    m_Camera->SetClearFlags(Camera::kSkybox);
    Shader& flat = MakeShader(FlatShader("Opaque", "\"Queue\"=\"Geometry\"", ""));
    AddQuad("Grey", Vector3f(0.9f, 0, -8), MakeMaterial(flat, ColorRGBAf{0.5f, 0.5f, 0.5f, 1}));

    ExpectColor(Render(), {255, 0, 0});
    ExpectColor(Pixel(4, 32), {255, 0, 0});
    ExpectColor(Pixel(54, 32), {128, 128, 128});
    EXPECT_EQ(DrawLog(), std::vector<std::string>{"Grey"});
}
} // namespace
