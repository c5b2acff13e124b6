// A camera rendering the faces of a cube render texture on the OpenGL ES 2.0 device: a quad
// coloured by its direction on each side of the camera reaches the centre of that face, and
// the camera's projection, target and matrices come back afterwards.

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Graphics/Camera/Tests/Device/ForwardLoopTestSupport.h"
#include "Runtime/Graphics/Scene/RendererScene.h"

namespace
{
class CubemapRenderTest : public ForwardLoopTest
{
protected:
    void SetUp() override
    {
        ForwardLoopTest::SetUp();
        if (IsSkipped())
            return;
        m_Camera->SetOrthographic(false);
        m_Camera->GetGameObject().GetTransform()->SetPosition(Vector3f::zero);
        m_Cube = MakeRenderTexture(kTexDimCube);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            RenderTexture::SetActive(nullptr);
            for (RenderTexture* texture : m_Textures)
                DeleteObject(texture);
        }
        ForwardLoopTest::TearDown();
    }
    RenderTexture* MakeRenderTexture(int32_t dimension)
    {
        auto* texture = static_cast<RenderTexture*>(
            CreateObjectOfClass(ClassID::RenderTexture, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(16);
        texture->SetHeight(16);
        texture->SetDimension(dimension);
        texture->PostLoad(kPostLoadCreatedAtRunTime);
        m_Textures.push_back(texture);
        return texture;
    }

    RenderTexture* m_Cube = nullptr;
    std::vector<RenderTexture*> m_Textures;
};

// Face i of the mask 63 shows the quad that lies in direction i.
TEST_F(CubemapRenderTest, EachFaceShowsWhatLiesInItsDirection)
{
    if (!GetGraphicsCaps().hasRenderToCubemap)
        GTEST_SKIP() << "no cube render targets on this device";
    Shader& flat = MakeShader(FlatShader("Flat", "\"Queue\"=\"Geometry\"", ""));
    const struct
    {
        Vector3f direction;
        Vector3f euler;
        std::array<int, 3> color;
    } faces[] = {{Vector3f(1, 0, 0), Vector3f(0, 90, 0), {255, 0, 0}},
                 {Vector3f(-1, 0, 0), Vector3f(0, 90, 0), {0, 255, 255}},
                 {Vector3f(0, 1, 0), Vector3f(90, 0, 0), {0, 255, 0}},
                 {Vector3f(0, -1, 0), Vector3f(90, 0, 0), {255, 0, 255}},
                 {Vector3f(0, 0, 1), Vector3f(0, 0, 0), {0, 0, 255}},
                 {Vector3f(0, 0, -1), Vector3f(0, 0, 0), {255, 255, 0}}};
    for (const auto& face : faces)
    {
        const ColorRGBAf color{face.color[0] / 255.0f, face.color[1] / 255.0f, face.color[2] / 255.0f, 1};
        QuadRenderer& quad = AddQuad("Side", face.direction * 2.0f, MakeMaterial(flat, color));
        quad.GetGameObject().GetTransform()->SetRotation(EulerToQuaternion(face.euler * (kPI / 180.0f)));
        // The cube render culls the renderer scene itself.
        quad.UpdateTransformInfo();
        quad.SetSceneHandle(GetRendererScene()->InsertRenderer(quad));
    }
    ASSERT_TRUE(m_Camera->RenderToCubemap(*m_Cube, 63));
    for (int32_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        RenderTexture::SetActive(m_Cube, 0, i);
        // The device binds a target at its next draw; the read-back goes around it.
        Device().BeforeExternalRendering();
        ExpectColor(Pixel(8, 8), faces[i].color);
    }
}

// The mask 0 renders nothing and still restores the camera; a texture that is not a cube is
// refused with the message.
TEST_F(CubemapRenderTest, TheCameraComesBackAndATwoDimensionalTextureIsRefused)
{
    m_Camera->SetFieldOfView(60.0f);
    const float aspect = m_Camera->GetAspect();
    const Matrix4x4f worldToCamera = m_Camera->GetWorldToCameraMatrix();
    if (GetGraphicsCaps().hasRenderToCubemap)
    {
        EXPECT_TRUE(m_Camera->RenderToCubemap(*m_Cube, 0));
    }
    EXPECT_EQ(m_Camera->GetFieldOfView(), 60.0f);
    EXPECT_EQ(m_Camera->GetAspect(), aspect);
    EXPECT_TRUE(m_Camera->IsAspectImplicit());
    EXPECT_EQ(m_Camera->GetTargetTexture(), 0);
    EXPECT_TRUE(CompareApproximately(m_Camera->GetWorldToCameraMatrix(), worldToCamera));
    EXPECT_EQ(m_Camera->GetRenderingPath(), Camera::kRenderPathUsePlayerSettings);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);

    RenderTexture& flat = *MakeRenderTexture(kTexDim2D);
    LogCapture log;
    EXPECT_FALSE(m_Camera->RenderToCubemap(flat, 63));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Render texture must be a cubemap"});
}
} // namespace
