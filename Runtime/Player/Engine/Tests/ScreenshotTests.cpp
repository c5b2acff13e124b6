// Screenshots on the null device: the request's clamping and replacement, the upright RGB
// file of a plain capture, the interleave of a super-size capture and the settings it puts
// back, and the failures. The files are decoded and compared pixel by pixel.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Textures/GLTextureSettings.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Player/Engine/PlayerLoop.h"
#include "Runtime/Player/Engine/PlayerLoopServices.h"
#include "Runtime/Player/Engine/Screenshot.h"

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

namespace
{
void InstallCameraClass()
{
    InstallClassImplementation(ClassID::Camera, LabelConstructedClass<Camera>());
}

constexpr const EngineSubsystem* kScreenshotRows[] = {&kTexturesSubsystem};

class Environment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartSceneRuntime(kScreenshotRows, &InstallCameraClass);
        InitializeRenderManager();
    }
    void TearDown() override
    {
        CleanupRenderManager();
        StopSceneRuntime();
    }
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new Environment);

struct DecodedImage
{
    int width = 0;
    int height = 0;
    // RGB, top row first.
    std::vector<uint8_t> pixels;

    std::vector<int> At(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

DecodedImage Decode(const std::string& path)
{
    DecodedImage decoded;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0)
        return decoded;
    // The file itself is RGB without alpha.
    EXPECT_EQ(PNG_FORMAT_RGB, png.format);
    png.format = PNG_FORMAT_RGB;
    decoded.pixels.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, decoded.pixels.data(), 0, nullptr) == 0)
        return DecodedImage{};
    decoded.width = static_cast<int>(png.width);
    decoded.height = static_cast<int>(png.height);
    return decoded;
}

class ScreenshotTest : public testing::Test
{
protected:
    ScreenshotTest()
    {
        SetGfxDevice(&device);
        GetRenderManager()->SetWindowRect(Rectf{0.0f, 0.0f, 100.0f, 50.0f});
        fs::create_directories(documents);
    }
    ~ScreenshotTest() override
    {
        WaitForScreenshotThread();
        SetGfxDevice(nullptr);
        fs::remove_all(documents);
    }

    // Captures the pending request and waits for its file.
    void Capture()
    {
        CaptureScreenshotIfPending();
        WaitForScreenshotThread();
    }

    NullGfxDevice device;
    const std::string documents = std::string(GetDocumentsFolderPath().c_str());
};

TEST_F(ScreenshotTest, SuperSizeIsClampedToZeroToSixteen)
{
    GetRenderManager()->SetWindowRect(Rectf{0.0f, 0.0f, 10.0f, 5.0f});
    const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {16, 16}, {17, 16}};
    for (const auto& [superSize, scale] : cases)
    {
        SCOPED_TRACE(superSize);
        RequestScreenshot("clamped.png", superSize);
        ASSERT_TRUE(IsScreenshotPending());
        Capture();
        EXPECT_FALSE(IsScreenshotPending());
        const DecodedImage image = Decode(documents + "/clamped.png");
        EXPECT_EQ(10 * scale, image.width);
        EXPECT_EQ(5 * scale, image.height);
    }
}

// Rows go into the file from the top of the screen down: the buffer's last row first.
TEST_F(ScreenshotTest, APlainCaptureIsWrittenUprightAsRGB)
{
    GetRenderManager()->SetWindowRect(Rectf{3.7f, 2.2f, 100.0f, 50.0f});
    RequestScreenshot("first.png", 1);
    RequestScreenshot("shot.png", 0);
    Capture();

    EXPECT_FALSE(fs::exists(documents + "/first.png"));
    const DecodedImage image = Decode(documents + "/shot.png");
    ASSERT_EQ(100, image.width);
    ASSERT_EQ(50, image.height);
    for (int y = 0; y < 50; ++y)
    {
        for (int x = 0; x < 100; ++x)
        {
            // The rectangle starts at (3, 2): the window's corner truncated.
            const std::vector<int> expected{3 + x, 2 + (49 - y), 1};
            ASSERT_EQ(expected, image.At(x, y)) << x << ", " << y;
        }
    }
}

// Two registered cameras (perspective and orthographic, on the middle half of the window),
// two textures with a mip bias of 0.5 (the first with mip maps) and anisotropy limits of 1
// and 9; the render pass records what it sees of them in each sub-frame.
class SuperSizeTest : public ScreenshotTest
{
protected:
    SuperSizeTest()
    {
        g_SubFrames = &subFrames;
        g_TextureIDs = &textureIDs;
        for (const bool mipMaps : {true, false})
        {
            auto* texture = static_cast<Texture2D*>(
                CreateObjectOfClass(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
            scene.Adopt(*texture);
            texture->Reset();
            texture->InitTexture(4, 4, kTexFormatRGBA32, mipMaps ? kTextureInitMipMaps : 0, 1);
            texture->SetMipMapBias(0.5f);
            textureIDs.push_back(texture->GetInstanceID());
        }
        withMipMaps = textureIDs[0];
        std::sort(textureIDs.begin(), textureIDs.end());
        for (int32_t* id : {&s_Perspective, &s_Orthographic})
        {
            Camera* camera = static_cast<Camera*>(
                CreateObjectOfClass(ClassID::Camera, 0, kMemBaseObject, kCreateObjectDefault));
            scene.Adopt(*camera);
            camera->SetNormalizedViewportRect(Rectf{0.25f, 0.0f, 0.5f, 1.0f});
            GetRenderManager()->AddCamera(*camera);
            *id = camera->GetInstanceID();
        }
        CameraOf(s_Orthographic)->SetOrthographic(true);
        SetGlobalAnisoLimits(1, 9);
        services.renderScreenCameras = []
        {
            const Matrix4x4f& perspective = CameraOf(s_Perspective)->GetProjectionMatrix();
            const Camera* orthographic = CameraOf(s_Orthographic);
            SubFrame frame{perspective.Get(0, 2),
                           perspective.Get(1, 2),
                           orthographic != nullptr ? orthographic->GetProjectionMatrix().Get(0, 3) : 0.0f,
                           orthographic != nullptr ? orthographic->GetProjectionMatrix().Get(1, 3) : 0.0f,
                           0,
                           0,
                           {}};
            GetGlobalAnisoLimits(frame.minAniso, frame.maxAniso);
            for (int32_t id : *g_TextureIDs)
                frame.mipBiases.push_back(MipBias(id));
            g_SubFrames->push_back(frame);
        };
        services.repaintGUI = [] { g_SubFrames->back().repainted = true; };
        saved = GetPlayerLoopServices();
        GetPlayerLoopServices() = services;
    }
    ~SuperSizeTest() override
    {
        GetPlayerLoopServices() = saved;
        SetGlobalAnisoLimits(-1, -1);
        // A fresh registry without the test's cameras.
        CleanupRenderManager();
        InitializeRenderManager();
    }

    static Camera* CameraOf(int32_t id) { return dynamic_cast<Camera*>(FindObjectInInstanceIDMap(id)); }
    static float MipBias(int32_t id)
    {
        return static_cast<Texture*>(FindObjectInInstanceIDMap(id))->GetMipMapBias();
    }
    // The camera derives its projection and aspect again, from a centred frustum.
    static void ExpectProjectionDerived(int32_t id)
    {
        const Camera* camera = CameraOf(id);
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(camera->IsProjectionImplicit());
        EXPECT_TRUE(camera->IsAspectImplicit());
        EXPECT_EQ(0.0f, camera->GetProjectionMatrix().Get(0, 2));
    }

    struct SubFrame
    {
        float perspectiveX, perspectiveY, orthographicX, orthographicY;
        int32_t minAniso, maxAniso;
        std::vector<float> mipBiases;
        bool repainted = false;
    };
    static inline std::vector<SubFrame>* g_SubFrames = nullptr;
    static inline std::vector<int32_t>* g_TextureIDs = nullptr;
    static inline int32_t s_Perspective = 0;
    static inline int32_t s_Orthographic = 0;

    std::vector<SubFrame> subFrames;
    std::vector<int32_t> textureIDs;
    int32_t withMipMaps = 0;
    SceneBuilder scene;
    PlayerLoopServices services;
    PlayerLoopServices saved;
};

TEST_F(SuperSizeTest, FactorTwoInterleavesFourShiftedSubFramesAndRestoresEverything)
{
    RequestScreenshot("large.png", 2);
    Capture();

    const DecodedImage image = Decode(documents + "/large.png");
    ASSERT_EQ(200, image.width);
    ASSERT_EQ(100, image.height);
    // Buffer pixel (x, y) is pixel (x / 2, y / 2) of sub-frame j = x % 2, u = y % 2, read
    // number u * 2 + j + 1; the file holds the buffer's rows upside down.
    for (int fileY = 0; fileY < 100; ++fileY)
    {
        for (int x = 0; x < 200; ++x)
        {
            const int y = 99 - fileY;
            const std::vector<int> expected{x / 2, y / 2, (y % 2) * 2 + x % 2 + 1};
            ASSERT_EQ(expected, image.At(x, fileY)) << x << ", " << y;
        }
    }

    ASSERT_EQ(4u, subFrames.size());
    // (j / n - 0.5) / (width / 2) and (u / n - 0.5) / (height / 2) of the cameras' 50 x 50
    // viewports, in j-then-u order.
    const float offsets[4][2] = {
        {-0.5f / 25, -0.5f / 25}, {0.0f, -0.5f / 25}, {-0.5f / 25, 0.0f}, {0.0f, 0.0f}};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(offsets[i][0], subFrames[i].perspectiveX);
        EXPECT_FLOAT_EQ(offsets[i][1], subFrames[i].perspectiveY);
        EXPECT_FLOAT_EQ(-offsets[i][0], subFrames[i].orthographicX);
        EXPECT_FLOAT_EQ(-offsets[i][1], subFrames[i].orthographicY);
        EXPECT_EQ(16, subFrames[i].minAniso);
        EXPECT_EQ(16, subFrames[i].maxAniso);
        // -1 - log2(2) added to the texture with mip maps only.
        std::vector<float> biases;
        for (int32_t id : textureIDs)
            biases.push_back(id == withMipMaps ? -1.5f : 0.5f);
        EXPECT_EQ(biases, subFrames[i].mipBiases);
        EXPECT_TRUE(subFrames[i].repainted);
    }

    int32_t minAniso = 0;
    int32_t maxAniso = 0;
    GetGlobalAnisoLimits(minAniso, maxAniso);
    EXPECT_EQ(1, minAniso);
    EXPECT_EQ(9, maxAniso);
    for (int32_t id : textureIDs)
        EXPECT_EQ(0.5f, MipBias(id));
    for (int32_t id : {s_Perspective, s_Orthographic})
    {
        SCOPED_TRACE(id);
        const Rectf& normalized = CameraOf(id)->GetNormalizedViewportRect();
        EXPECT_EQ(0.25f, normalized.x);
        EXPECT_EQ(0.5f, normalized.width);
        ExpectProjectionDerived(id);
    }
}

TEST_F(SuperSizeTest, ACameraDestroyedBeforeTheCaptureIsSkipped)
{
    DeleteObject(CameraOf(s_Orthographic));
    RequestScreenshot("large.png", 3);
    Capture();

    EXPECT_EQ(9u, subFrames.size());
    ExpectProjectionDerived(s_Perspective);
    EXPECT_EQ(300, Decode(documents + "/large.png").width);
}

TEST_F(ScreenshotTest, FailuresAreReportedAndClearTheRequest)
{
    {
        // The device cannot read the frame buffer.
        device.SetScreenshotFails(true);
        LogCapture capture;
        RequestScreenshot("failed.png", 0);
        Capture();
        EXPECT_EQ(Strings({"Failed to capture screen shot"}), capture.Texts());
        EXPECT_FALSE(IsScreenshotPending());
        EXPECT_FALSE(fs::exists(documents + "/failed.png"));
        device.SetScreenshotFails(false);
    }
    {
        // 16 x 16 times 3000 x 2000 pixels need about 6 GB: refused before any allocation.
        GetRenderManager()->SetWindowRect(Rectf{0.0f, 0.0f, 3000.0f, 2000.0f});
        LogCapture capture;
        RequestScreenshot("huge.png", 16);
        Capture();
        EXPECT_EQ(Strings({"Failed to capture screen shot"}), capture.Texts());
        EXPECT_FALSE(IsScreenshotPending());
        EXPECT_EQ(0, device.GetScreenshotReadCount());
    }
    {
        // The folder to write into does not exist: the worker reports it.
        GetRenderManager()->SetWindowRect(Rectf{0.0f, 0.0f, 4.0f, 4.0f});
        LogCapture capture;
        RequestScreenshot("missing/shot.png", 0);
        Capture();
        EXPECT_EQ(Strings({"Failed to store screen shot"}), capture.Texts());
    }
}

TEST_F(ScreenshotTest, NamesThatLeaveTheDocumentsFolderAreRefused)
{
    for (const char* name : {"../escape.png", "/tmp/absolute.png", "shots/../../escape.png", ""})
    {
        LogCapture capture;
        RequestScreenshot(name, 0);
        EXPECT_FALSE(IsScreenshotPending()) << name;
        EXPECT_EQ(Strings({std::string("Screen shot file name '") + name +
                           "' must be a relative path inside the documents folder"}),
                  capture.Texts());
    }
    fs::create_directories(documents + "/shots");
    RequestScreenshot("shots/inside.png", 0);
    EXPECT_TRUE(IsScreenshotPending());
    {
        // A documents folder that cannot be made: the request is refused, the pending one kept.
        SetPlatformHomeFolder("/proc/vexel-no-home");
        LogCapture capture;
        RequestScreenshot("nowhere.png", 0);
        SetPlatformHomeFolder("");
        EXPECT_EQ(Strings({"Screen shots cannot be stored: the documents folder is unknown"}),
                  capture.Texts());
    }
    EXPECT_TRUE(IsScreenshotPending());
    Capture();
    EXPECT_TRUE(fs::exists(documents + "/shots/inside.png"));
}

// Until the shell presents, the player's present step captures a pending request first.
TEST_F(ScreenshotTest, PresentingAFrameCapturesThePendingRequest)
{
    RequestScreenshot("presented.png", 0);
    PresentFrame();
    WaitForScreenshotThread();
    EXPECT_FALSE(IsScreenshotPending());
    EXPECT_EQ(1, device.GetPresentCount());
    EXPECT_EQ(1, device.GetScreenshotReadCount());
    EXPECT_EQ(100, Decode(documents + "/presented.png").width);
}
} // namespace
