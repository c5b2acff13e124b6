// A camera rendering the faces of a cube render texture and of a cubemap on the OpenGL ES 2.0 device: a quad
// coloured by its direction on each side of the camera reaches the centre of that face, and
// the camera's projection, target and matrices come back afterwards.

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraOnDemand.h"
#include "Runtime/Graphics/Camera/Tests/Device/ForwardLoopTestSupport.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

namespace
{
// +X, -X, +Y, -Y, +Z, -Z.
constexpr std::array<int, 3> kFaceColors[6] = {{255, 0, 0},   {0, 255, 255}, {0, 255, 0},
                                               {255, 0, 255}, {0, 0, 255},   {255, 255, 0}};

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

    // A flat quad two units out in each cube direction, coloured kFaceColors; the cube
    // renders cull the renderer scene themselves.
    void AddDirectionQuads()
    {
        Shader& flat = MakeShader(FlatShader("Flat", "\"Queue\"=\"Geometry\"", ""));
        const Vector3f directions[] = {Vector3f(1, 0, 0),  Vector3f(-1, 0, 0), Vector3f(0, 1, 0),
                                       Vector3f(0, -1, 0), Vector3f(0, 0, 1),  Vector3f(0, 0, -1)};
        for (int32_t i = 0; i < 6; ++i)
        {
            const std::array<int, 3>& c = kFaceColors[i];
            QuadRenderer& quad =
                AddQuad("Side", directions[i] * 2.0f,
                        MakeMaterial(flat, ColorRGBAf{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1}));
            // Facing the camera: turned about y for the x faces, about x for the y faces.
            const Vector3f euler = i < 2 ? Vector3f(0, 90, 0) : i < 4 ? Vector3f(90, 0, 0) : Vector3f::zero;
            quad.GetGameObject().GetTransform()->SetRotation(EulerToQuaternion(euler * (kPI / 180.0f)));
            quad.UpdateTransformInfo();
            quad.SetSceneHandle(GetRendererScene()->InsertRenderer(quad));
        }
    }

    RenderTexture* m_Cube = nullptr;
    std::vector<RenderTexture*> m_Textures;
};

// Face i of the mask 63 shows the quad that lies in direction i.
TEST_F(CubemapRenderTest, EachFaceShowsWhatLiesInItsDirection)
{
    if (!GetGraphicsCaps().hasRenderToCubemap)
        GTEST_SKIP() << "no cube render targets on this device";
    AddDirectionQuads();
    ASSERT_TRUE(RenderCameraToCubemap(*m_Camera, *m_Cube, 63));
    for (int32_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        RenderTexture::SetActive(m_Cube, 0, i);
        // The device binds a target at its next draw; the read-back goes around it.
        Device().BeforeExternalRendering();
        ExpectColor(Pixel(8, 8), kFaceColors[i]);
    }
}

// A cubemap's faces render through a temporary render texture of its size and are read back
// into its image, which then holds linear data; a missing cubemap or one of another format
// is refused with its message.
TEST_F(CubemapRenderTest, ACubemapTakesEachFaceThroughATemporaryTexture)
{
    // A depth buffer sampled as a texture leaves the OpenGL ES 2.0 device's framebuffer
    // incomplete on this driver: the temporary takes a depth renderbuffer (the fixture
    // restores the caps).
    GetGraphicsCaps().hasSampledDepthBuffer = false;
    CreateRenderTexturePool();
    AddDirectionQuads();
    auto* cubemap =
        static_cast<Cubemap*>(CreateObjectOfClass(ClassID::Cubemap, 0, kMemTexture, kCreateObjectDefault));
    ASSERT_TRUE(cubemap->InitTexture(64, 64, kTexFormatRGB24, 0, 6));
    ASSERT_TRUE(RenderCameraToCubemap(*m_Camera, cubemap, 63));
    EXPECT_EQ(cubemap->GetStoredColorSpace(), 1);
    for (int32_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const uint8_t* texel =
            cubemap->GetRawImageData() + i * cubemap->GetImageDataSize() + (32 * 64 + 32) * 3;
        ExpectColor({texel[0], texel[1], texel[2], 255}, kFaceColors[i]);
    }

    auto* alpha =
        static_cast<Cubemap*>(CreateObjectOfClass(ClassID::Cubemap, 0, kMemTexture, kCreateObjectDefault));
    ASSERT_TRUE(alpha->InitTexture(64, 64, kTexFormatAlpha8, 0, 6));
    const struct
    {
        Cubemap* cubemap;
        const char* message;
    } refusals[] = {{nullptr, "Cubemap is null"},
                    {alpha, "Unsupported cubemap format - needs to be ARGB32 or RGB24"}};
    for (const auto& refusal : refusals)
    {
        LogCapture log;
        EXPECT_FALSE(RenderCameraToCubemap(*m_Camera, refusal.cubemap, 63));
        EXPECT_EQ(log.Texts(), std::vector<std::string>{refusal.message});
    }
    DeleteObject(alpha);
    DeleteObject(cubemap);
    DestroyRenderTexturePool();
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
        EXPECT_TRUE(RenderCameraToCubemap(*m_Camera, *m_Cube, 0));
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
    EXPECT_FALSE(RenderCameraToCubemap(*m_Camera, flat, 63));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Render texture must be a cubemap"});
}
} // namespace
