// The camera's script bindings called from scripts. Each test starts the object model with
// the camera classes and the managed runtime in a process of its own, on a null device.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"

namespace
{
// The tag value that makes a camera a candidate for the main camera in
// MainIsTheFirstEnabledCameraTaggedMainCamera; AddCamera's default tag, 0, leaves a camera out.
constexpr int32_t kMainCameraTag = 5;

// The rows hold no textures subsystem, so InstallClasses supplies the two texture classes these
// tests rely on.
constexpr const EngineSubsystem* kCameraBindingsTestsRows[] = {
    &kGraphicsSceneSubsystem, &kCameraSubsystem, &kRenderPathsSubsystem, &kScriptingRuntimeSubsystem};

// Handed to StartSceneRuntime as a callback. The cubemap test creates its cubemaps by
// ClassID::Cubemap through CreateObjectOfClass, which relies on the implementation installed here.
void InstallClasses()
{
    InstallClassImplementation(ClassID::RenderTexture, LabelConstructedClass<RenderTexture>());
    InstallClassImplementation(ClassID::Cubemap, LabelConstructedClass<Cubemap>());
}

// Members are destroyed in reverse order, so the scene goes before the device it was started on;
// keep m_Device declared first. A test makes cameras with AddCamera, passes their managed wrappers
// to static methods of the script class through Call, and compares the returned text or value with
// the native camera's state.
class CameraBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The device is set before the subsystems start, and the bindings are added before the
        // managed runtime comes up; keep this order.
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kCameraBindingsTestsRows, &InstallClasses);
        AddGraphicsScriptBindings();
        // A failed assertion here skips the test body, but TearDown still runs and finds m_Cameras
        // empty.
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }
    void TearDown() override
    {
        // Cameras are found again by instance ID because a test may have destroyed one itself; the
        // lookup then gives null and the camera is skipped, where a stored pointer would dangle.
        for (const int32_t id : m_Cameras)
            if (Object* camera = FindObjectInInstanceIDMap(id))
                DestroyObjectChecked(camera);
    }

    // The returned reference is valid until the camera is destroyed, by the test or by TearDown.
    Camera& AddCamera(const char* name, int32_t tag = 0)
    {
        GameObject& gameObject = m_Scene.CreateGameObject(name);
        gameObject.SetTag(tag);
        Camera& camera = m_Scene.AddComponent<Camera>(gameObject, ClassID::Camera);
        camera.SetEnabled(true);
        m_Cameras.push_back(camera.GetInstanceID());
        return camera;
    }

    // Arguments follow Mono's invoke convention: an object is passed as its wrapper pointer, a
    // value type as the address of the value. An int32_t passed as &length must therefore outlive
    // the call, and is read at its current value.
    ScriptingObjectPtr Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "Cameras");
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, "Cameras", method, arguments.data());
    }
    std::string CallForText(const char* method, std::vector<void*> arguments = {})
    {
        // The temporary string lives to the end of this statement, so its characters are copied
        // into the returned std::string before it goes.
        return ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(Call(method, std::move(arguments))))
            .c_str();
    }
    // The unboxing cast is unchecked: T must be the exact type the managed method returns, for
    // example bool for MainIs and float for ObliqueError. The value is copied out of the box.
    template <class T> T CallFor(const char* method, std::vector<void*> arguments = {})
    {
        return *static_cast<T*>(ScriptingObjectUnbox(Call(method, std::move(arguments))));
    }

    NullGfxDevice m_Device;
    SceneBuilder m_Scene;
    std::vector<int32_t> m_Cameras;
};

TEST_F(CameraBindingTest, NinetyInternalCallsAreRegistered)
{
    MonoClass* camera = GetScriptingManager().GetCommonClasses().camera;
    ASSERT_NE(camera, nullptr);
    // The count is pinned, so adding or removing a registered internal call of the camera class
    // means changing the 90 as well.
    const int internalCalls = CountRegisteredInternalCalls(camera);
    EXPECT_EQ(internalCalls, 90);
}

TEST_F(CameraBindingTest, HdrIsTheEffectiveDecision)
{
    Camera& camera = AddCamera("Camera");
    camera.SetHDR(true);
    // A reference into the capability table, so the assignments below switch support for the
    // device's default HDR format between the two script calls. The camera's own flag stays true
    // throughout; only the script's answer changes.
    bool& supported = GetGraphicsCaps().supportsRenderTextureFormat[m_Device.GetDefaultHDRRTFormat()];
    supported = false;
    EXPECT_EQ(CallForText("Hdr", {Scripting::GetManagedWrapper(&camera)}), "false");
    EXPECT_TRUE(camera.GetHDR());
    supported = true;
    EXPECT_EQ(CallForText("Hdr", {Scripting::GetManagedWrapper(&camera)}), "true");
}

TEST_F(CameraBindingTest, GetAllCamerasNeedsRoomForEveryCamera)
{
    Camera& first = AddCamera("First");
    Camera& second = AddCamera("Second");
    // The argument is not the array's length: 0 still fits both cameras, while 1 makes the array
    // too small for the two.
    int32_t none = 0;
    EXPECT_EQ(CallForText("FillAll", {&none}), "ok 2 filled");
    int32_t one = 1;
    EXPECT_EQ(CallForText("FillAll", {&one}), "ArgumentException 'Passed in array to fill with cameras is to "
                                              "small to hold the number of cameras. Use "
                                              "Camera.allCamerasCount to get the needed size.' 0 empty");
    // The message prints as (null) here, unlike the empty one that a destroyed camera raises.
    EXPECT_EQ(CallForText("FillNull"), "NullReferenceException '(null)'");
    EXPECT_TRUE(CallFor<bool>("AllCamerasAre",
                              {Scripting::GetManagedWrapper(&first), Scripting::GetManagedWrapper(&second)}));
}

TEST_F(CameraBindingTest, LayerCullDistancesTakeExactly32Floats)
{
    Camera& camera = AddCamera("Camera");
    float distances[Camera::kLayerCount] = {};
    // One non-zero layer makes a refused call visible: layer 4 must still read 7 afterwards, and
    // the sum over the layers is 7 too.
    distances[4] = 7.0f;
    camera.SetLayerCullDistances(distances);
    int32_t length = 31;
    EXPECT_EQ(CallForText("SetDistances", {Scripting::GetManagedWrapper(&camera), &length}),
              "VexelException ' Array needs to contain exactly 32 floats for layerCullDistances.'");
    // A length of -1 makes the script pass a null array, which raises instead of reaching the
    // length check.
    length = -1;
    EXPECT_EQ(CallForText("SetDistances", {Scripting::GetManagedWrapper(&camera), &length}),
              "NullReferenceException '(null)'");
    EXPECT_EQ(camera.GetLayerCullDistances()[4], 7.0f);
    EXPECT_EQ(CallFor<float>("SumOfDistances", {Scripting::GetManagedWrapper(&camera)}), 7.0f);
    length = 32;
    // With the exact length the new distances replace the old ones, so layer 4 drops from 7 to 0.
    EXPECT_EQ(CallForText("SetDistances", {Scripting::GetManagedWrapper(&camera), &length}), "ok");
    EXPECT_EQ(camera.GetLayerCullDistances()[4], 0.0f);
}

TEST_F(CameraBindingTest, ADestroyedCameraRaisesWithAnEmptyMessage)
{
    Camera& camera = AddCamera("Camera");
    // The wrapper is fetched while the camera is alive; it outlives the native object and is what
    // the script then uses.
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(&camera);
    DestroyObjectChecked(&camera);
    LogCapture capture;
    EXPECT_EQ(CallForText("UseDestroyed", {wrapper}), "NullReferenceException ''");
    // The failure is reported by the exception alone, with nothing logged.
    EXPECT_TRUE(capture.Texts().empty());
}

TEST_F(CameraBindingTest, ArgumentErrorsAreLoggedAndChangeNothing)
{
    Camera& camera = AddCamera("Camera");
    // Kept to show that the refused call leaves the colour buffer as it was.
    const RenderSurfaceHandle color = camera.GetTargetColorBuffer(0);
    LogCapture capture;
    // The script sees no exception for too many buffers; the error shows only in the log, which is
    // compared below in call order.
    EXPECT_EQ(CallForText("SetFiveBuffers", {Scripting::GetManagedWrapper(&camera)}), "ok");
    EXPECT_FALSE(CallFor<bool>("RenderToNullCubemap", {Scripting::GetManagedWrapper(&camera)}));
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Invalid color buffer count for SetTargetBuffers",
                                                         "Cubemap must not be null"}));
    EXPECT_EQ(camera.GetTargetColorBufferCount(), 1);
    EXPECT_EQ(camera.GetTargetColorBuffer(0), color);
}

// A managed cubemap reaches the camera's render into a cubemap, which refuses a format it
// cannot read back and, with render textures off on the null device, answers false quietly;
// a missing or destroyed one is refused by the binding.
TEST_F(CameraBindingTest, RenderToCubemapPassesTheCubemapToTheCamera)
{
    Camera& camera = AddCamera("Camera");
    const auto newCubemap = [](TextureFormat format)
    {
        auto* cubemap = static_cast<Cubemap*>(
            CreateObjectOfClass(ClassID::Cubemap, 0, kMemTexture, kCreateObjectDefault));
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a lambda that
        // returns a value.
        EXPECT_TRUE(cubemap->InitTexture(16, 16, format, 0, 6));
        return cubemap;
    };
    Cubemap* destroyed = newCubemap(kTexFormatRGB24);
    ScriptingObjectPtr destroyedWrapper = Scripting::GetManagedWrapper(destroyed);
    DestroyObjectChecked(destroyed);
    Cubemap* rgb = newCubemap(kTexFormatRGB24);
    // Recorded before the calls, to show at the end that the render that answered false left the
    // cubemap's colour space unchanged.
    const int32_t colorSpace = rgb->GetStoredColorSpace();
    const struct
    {
        ScriptingObjectPtr cubemap;
        std::vector<std::string> messages;
    } cases[] = {
        {nullptr, {"Cubemap must not be null"}},
        {destroyedWrapper, {"Cubemap must not be null"}},
        {Scripting::GetManagedWrapper(newCubemap(kTexFormatAlpha8)),
         {"Unsupported cubemap format - needs to be ARGB32 or RGB24"}},
        {Scripting::GetManagedWrapper(rgb), {}},
    };
    for (const auto& test : cases)
    {
        // The RGB24 case is the one without a message, so it needs a label of its own.
        SCOPED_TRACE(test.messages.empty() ? "RGB24" : test.messages[0]);
        // A new capture for each case keeps one case's messages out of the next.
        LogCapture capture;
        EXPECT_FALSE(CallFor<bool>("RenderToCubemap", {Scripting::GetManagedWrapper(&camera), test.cubemap}));
        EXPECT_EQ(capture.Texts(), test.messages);
    }
    EXPECT_EQ(rgb->GetStoredColorSpace(), colorSpace);
}

TEST_F(CameraBindingTest, TheObliqueMatrixOfTheOwnNearPlaneIsTheProjection)
{
    Camera& camera = AddCamera("Camera");
    camera.SetNear(0.5f);
    // Copied before the script call, because that call replaces the camera's projection.
    const Matrix4x4f projection = camera.GetProjectionMatrix();
    EXPECT_LT(CallFor<float>("ObliqueError", {Scripting::GetManagedWrapper(&camera)}), 1e-4f);
    // An explicit projection proves that the script's matrix was assigned; otherwise the loop
    // would compare the computed projection with itself.
    EXPECT_FALSE(camera.IsProjectionImplicit());
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(camera.GetProjectionMatrix()[i], projection[i], 1e-4f) << i;
}

TEST_F(CameraBindingTest, MainIsTheFirstEnabledCameraTaggedMainCamera)
{
    EXPECT_TRUE(CallFor<bool>("MainIs", {nullptr}));
    Camera& untagged = AddCamera("Untagged");
    Camera& disabled = AddCamera("Disabled", kMainCameraTag);
    disabled.SetEnabled(false);
    // Neither condition is enough alone: one camera is enabled but untagged, the other tagged but
    // disabled, so there is still no main camera.
    EXPECT_TRUE(CallFor<bool>("MainIs", {nullptr}));
    Camera& main = AddCamera("Main", kMainCameraTag);
    EXPECT_TRUE(CallFor<bool>("MainIs", {Scripting::GetManagedWrapper(&main)}));
    // The untagged camera was added first and is enabled, so the tag decides here and not the
    // order of creation.
    EXPECT_FALSE(CallFor<bool>("MainIs", {Scripting::GetManagedWrapper(&untagged)}));
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Must be added before RUN_ALL_TESTS; GoogleTest takes ownership of the environment, so it is
    // not deleted here.
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
