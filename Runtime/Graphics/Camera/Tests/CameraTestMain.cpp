/*
 * Runs the camera tests and supplies the helpers they share. Main puts up the null device, the
 * scene runtime with the test classes, the screen and the window, runs the tests and takes
 * everything down again. During the tests, messages to a listener component are written to one
 * shared list and then passed to the test's callback, while the scene builder makes the cameras
 * and renderers and destroys the cameras at its end.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"

namespace
{
// Receives the messages registered for the listener's class, which is what makes the cast valid.
// The message is recorded before the callback runs, so messages of a render started in the
// callback come after it in the list.
void RecordMessage(Object* receiver, int32_t messageID, MessageData&)
{
    CameraListener& listener = *static_cast<CameraListener*>(receiver);
    const char* message = GetMessageHandler().GetMessageName(messageID);
    CameraMessages().push_back(std::string(message) + " " + listener.GetGameObject().GetName());
    // A listener without a callback only records; calling an empty std::function would throw.
    if (listener.onMessage)
        listener.onMessage(message);
}

void RegisterListenerMessages()
{
    for (const MessageIdentifier* message :
         {&kOnPreCull, &kOnPreRender, &kOnPostRender, &kOnWillRenderObject})
        RegisterMessageCallback(kCameraListenerClassID, *message, &RecordMessage, 0);
}
} // namespace

// One list for the whole process, made on first use. Tests clear it through the reference.
std::vector<std::string>& CameraMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

void InstallCameraTestClasses()
{
    ClassImplementation listener = LabelConstructedClass<CameraListener>();
    // Runs as the class's start-up callback, so the messages are registered along with the class.
    listener.init = &RegisterListenerMessages;
    InstallClassImplementation(kCameraListenerClassID, listener);
    InstallClassImplementation(ClassID::MeshRenderer, LabelConstructedClass<TestRenderer>());
}

// The world box takes only the position from the transform: rotation and scale go into the matrix
// but leave the box at its extent.
void TestRenderer::UpdateTransformInfo()
{
    const Transform* transform = GetGameObject().QueryComponent<Transform>();
    TransformInfo& info = GetTransformInfoForUpdate();
    info.worldMatrix = transform->GetLocalToWorldMatrix();
    info.localAABB = AABB(Vector3f::zero, extent);
    info.worldAABB = AABB(transform->GetPosition(), extent);
}

void TestRenderer::Register()
{
    SetSceneHandle(GetRendererScene()->InsertRenderer(*this));
}

SceneNode& TestRenderer::Node()
{
    // Valid only after Register, which stores the handle.
    return GetRendererScene()->GetNode(GetSceneHandle());
}

CameraSceneBuilder::~CameraSceneBuilder()
{
    // Cameras are kept by instance ID, so one that a test has already destroyed is not found and
    // is skipped.
    for (const int32_t id : m_Cameras)
        if (Object* camera = FindObjectInInstanceIDMap(id))
            DestroyObjectChecked(camera);
}

Camera& CameraSceneBuilder::AddCamera(const char* name, float depth)
{
    GameObject& gameObject = CreateGameObject(name);
    AddComponent(gameObject, kCameraListenerClassID);
    Camera& camera = AddComponent<Camera>(gameObject, ClassID::Camera);
    m_Cameras.push_back(camera.GetInstanceID());
    // Depth is set before enabling, so the camera is registered with its final depth.
    camera.SetDepth(depth);
    camera.SetEnabled(true);
    return camera;
}

TestRenderer& CameraSceneBuilder::AddRenderer(const char* name, const Vector3f& position)
{
    GameObject& gameObject = CreateGameObject(name);
    // Placed before Register, so the renderer enters the scene at its position.
    gameObject.GetTransform()->SetPosition(position);
    AddComponent(gameObject, kCameraListenerClassID);
    TestRenderer& renderer = AddComponent<TestRenderer>(gameObject, ClassID::MeshRenderer);
    renderer.Register();
    return renderer;
}

// The camera has to share its game object with a listener, as AddCamera arranges; the lookup
// result is used unchecked.
CameraListener& GetListener(Camera& camera)
{
    return *static_cast<CameraListener*>(
        camera.GetGameObject().QueryComponentExactClassID(kCameraListenerClassID));
}

// The class callbacks run once per process: start-up before the tests, shutdown after, and
// the render manager must be gone then. The cameras render on a null device and a
// 1024 x 768 screen.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    NullGfxDevice* device = VEXEL_NEW(NullGfxDevice, kMemGfxDevice);
    SetGfxDevice(device);
    StartSceneRuntime(CameraDrawingRows(), &InstallCameraTestClasses);
    if (GetRenderManager() == nullptr)
        return 1;
    CreateScreenManager();
    GetScreenManager()->SetWidthAndHeight(1024.0f, 768.0f);
    // Kept equal to the screen size above, since the tests' expected pixels rely on both.
    GetRenderManager()->SetWindowRect(Rectf{0.0f, 0.0f, 1024.0f, 768.0f});
    // Held until the shutdown is done, so that the check after it can still turn a passing run
    // into a failure.
    const int result = RUN_ALL_TESTS();
    // A test may have made the built-in textures (the render settings' load makes them).
    CleanupBuiltinTextures();
    DestroyScreenManager();
    StopSceneRuntime();
    // The device outlives the scene runtime and is unset before it is deleted, so the global
    // pointer never refers to freed memory.
    SetGfxDevice(nullptr);
    VEXEL_DELETE(device, kMemGfxDevice);
    if (GetRenderManager() != nullptr)
    {
        fprintf(stderr, "the render manager outlived the graphics settings' class cleanup\n");
        return 1;
    }
    return result;
}
