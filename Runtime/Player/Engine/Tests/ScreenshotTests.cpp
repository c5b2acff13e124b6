// Screenshots on the null device: the request's clamping and replacement, the upright RGB
// file of a plain capture, the interleave of a super-size capture and the settings it puts
// back, and the failures. The files are decoded and compared pixel by pixel.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/ScreenshotCaptureHooks.h"
#include "Runtime/Player/Engine/PlayerLoop.h"
#include "Runtime/Player/Engine/PlayerLoopServices.h"
#include "Runtime/Player/Engine/Screenshot.h"

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

namespace
{
void InstallTestClasses()
{
    InstallTestComponentClass<ClassID::Texture2D>(false);
    InstallClassImplementation(ClassID::Camera, LabelConstructedClass<Camera>());
}

class Environment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartSceneRuntime(&InstallTestClasses);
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

// A camera, textures and anisotropy limits behind fake hooks: the render pass records what
// it sees, the hooks record every change.
struct FakeGraphics
{
    struct Camera
    {
        bool exists = true;
        bool orthographic = false;
        Rectf normalized{0.25f, 0.0f, 0.5f, 1.0f};
        Matrix4x4f projection;
        int resets = 0;
    };
    std::map<int32_t, Camera> cameras;
    std::map<int32_t, float> mipBiases;
    std::set<int32_t> withMipMaps;
    int32_t minAniso = 1;
    int32_t maxAniso = 9;
};

FakeGraphics* g_Fake = nullptr;

FakeGraphics::Camera* FindCamera(int32_t id)
{
    auto it = g_Fake->cameras.find(id);
    return it == g_Fake->cameras.end() || !it->second.exists ? nullptr : &it->second;
}

ScreenshotCaptureHooks FakeCaptureHooks()
{
    ScreenshotCaptureHooks hooks;
    hooks.getNormalizedViewportRect = [](int32_t id, Rectf& rect)
    {
        FakeGraphics::Camera* camera = FindCamera(id);
        if (camera != nullptr)
            rect = camera->normalized;
        return camera != nullptr;
    };
    hooks.setNormalizedViewportRect = [](int32_t id, const Rectf& rect)
    {
        FakeGraphics::Camera* camera = FindCamera(id);
        if (camera != nullptr)
            camera->normalized = rect;
        return camera != nullptr;
    };
    hooks.resetProjectionAndAspect = [](int32_t id)
    {
        FakeGraphics::Camera* camera = FindCamera(id);
        if (camera == nullptr)
            return false;
        ++camera->resets;
        camera->projection = Matrix4x4f();
        return true;
    };
    hooks.getScreenViewportRect = [](int32_t id, Rectf& rect)
    {
        rect = Rectf{0.0f, 0.0f, 100.0f, 50.0f};
        return FindCamera(id) != nullptr;
    };
    hooks.isOrthographic = [](int32_t id) { return FindCamera(id)->orthographic; };
    hooks.getProjectionMatrix = [](int32_t id, Matrix4x4f& matrix)
    {
        matrix = FindCamera(id)->projection;
        return true;
    };
    hooks.setProjectionMatrix = [](int32_t id, const Matrix4x4f& matrix)
    {
        FindCamera(id)->projection = matrix;
        return true;
    };
    hooks.getAnisoLimits = [](int32_t& minimum, int32_t& maximum)
    {
        minimum = g_Fake->minAniso;
        maximum = g_Fake->maxAniso;
    };
    hooks.setAnisoLimits = [](int32_t minimum, int32_t maximum)
    {
        g_Fake->minAniso = minimum;
        g_Fake->maxAniso = maximum;
    };
    hooks.getMipBias = [](Object& texture) { return g_Fake->mipBiases[texture.GetInstanceID()]; };
    hooks.hasMipMap = [](Object& texture) { return g_Fake->withMipMaps.count(texture.GetInstanceID()) != 0; };
    hooks.setMipBias = [](Object& texture, float bias) { g_Fake->mipBiases[texture.GetInstanceID()] = bias; };
    return hooks;
}

class SuperSizeTest : public ScreenshotTest
{
protected:
    SuperSizeTest()
    {
        g_Fake = &fake;
        g_SubFrames = &subFrames;
        g_SubFrames->clear();
        for (int i = 0; i < 2; ++i)
        {
            Object* texture =
                CreateObjectOfClass(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault);
            scene.Adopt(*texture);
            fake.mipBiases[texture->GetInstanceID()] = 0.5f;
            textureIDs.push_back(texture->GetInstanceID());
        }
        // The first texture has mip maps, the second none.
        fake.withMipMaps.insert(textureIDs[0]);
        std::sort(textureIDs.begin(), textureIDs.end());
        // Two registered cameras; what the capture does to them goes to the fake.
        for (int32_t* id : {&s_Perspective, &s_Orthographic})
        {
            Camera* camera = static_cast<Camera*>(
                CreateObjectOfClass(ClassID::Camera, 0, kMemBaseObject, kCreateObjectDefault));
            scene.Adopt(*camera);
            GetRenderManager()->AddCamera(*camera);
            *id = camera->GetInstanceID();
            fake.cameras[*id] = FakeGraphics::Camera{};
        }
        fake.cameras[s_Orthographic].orthographic = true;
        services.renderScreenCameras = []
        {
            const FakeGraphics::Camera& perspective = g_Fake->cameras[s_Perspective];
            const FakeGraphics::Camera& orthographic = g_Fake->cameras[s_Orthographic];
            SubFrame frame{perspective.projection.Get(0, 2),
                           perspective.projection.Get(1, 2),
                           orthographic.projection.Get(0, 3),
                           orthographic.projection.Get(1, 3),
                           g_Fake->minAniso,
                           g_Fake->maxAniso,
                           {}};
            for (const auto& [id, bias] : g_Fake->mipBiases)
                frame.mipBiases.push_back(bias);
            g_SubFrames->push_back(frame);
        };
        services.repaintGUI = [] { g_SubFrames->back().repainted = true; };
        saved = GetPlayerLoopServices();
        GetPlayerLoopServices() = services;
    }
    ~SuperSizeTest() override
    {
        GetPlayerLoopServices() = saved;
        // A fresh registry without the fake cameras.
        CleanupRenderManager();
        InitializeRenderManager();
    }

    struct SubFrame
    {
        float perspectiveX, perspectiveY, orthographicX, orthographicY;
        int32_t minAniso, maxAniso;
        std::vector<float> mipBiases;
        bool repainted = false;
    };
    static inline std::vector<SubFrame>* g_SubFrames = nullptr;
    static inline int32_t s_Perspective = 0;
    static inline int32_t s_Orthographic = 0;

    FakeGraphics fake;
    std::vector<SubFrame> subFrames;
    std::vector<int32_t> textureIDs;
    SceneBuilder scene;
    ScopedHookOverride<ScreenshotCaptureHooks> hooks{FakeCaptureHooks()};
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
    // (j / n - 0.5) / (width / 2) and (u / n - 0.5) / (height / 2), in j-then-u order.
    const float offsets[4][2] = {
        {-0.5f / 50, -0.5f / 25}, {0.0f, -0.5f / 25}, {-0.5f / 50, 0.0f}, {0.0f, 0.0f}};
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
            biases.push_back(fake.withMipMaps.count(id) != 0 ? -1.5f : 0.5f);
        EXPECT_EQ(biases, subFrames[i].mipBiases);
        EXPECT_TRUE(subFrames[i].repainted);
    }

    EXPECT_EQ(1, fake.minAniso);
    EXPECT_EQ(9, fake.maxAniso);
    for (int32_t id : textureIDs)
        EXPECT_EQ(0.5f, fake.mipBiases[id]);
    for (int32_t id : {s_Perspective, s_Orthographic})
    {
        const FakeGraphics::Camera& camera = fake.cameras[id];
        EXPECT_EQ(0.25f, camera.normalized.x);
        EXPECT_EQ(0.5f, camera.normalized.width);
        // Once per sub-frame and once at the end.
        EXPECT_EQ(5, camera.resets);
        EXPECT_EQ(0.0f, camera.projection.Get(0, 2));
    }
}

TEST_F(SuperSizeTest, ACameraDestroyedBeforeTheCaptureIsSkipped)
{
    fake.cameras[s_Orthographic].exists = false;
    RequestScreenshot("large.png", 3);
    Capture();

    EXPECT_EQ(9u, subFrames.size());
    EXPECT_EQ(0, fake.cameras[s_Orthographic].resets);
    EXPECT_EQ(10, fake.cameras[s_Perspective].resets);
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
