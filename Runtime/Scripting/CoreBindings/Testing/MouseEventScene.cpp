#include "Runtime/Scripting/CoreBindings/Testing/MouseEventScene.h"

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr uint32_t kClearSolidColor = 2;

bool HitsCollider(const FakePickingWorld::Collider& collider, const Ray& ray, int32_t layerMask)
{
    const auto* component = static_cast<Component*>(FindObjectInInstanceIDMap(collider.collider));
    const uint32_t layer = component != nullptr ? component->GetGameObject().GetLayer() : 0;
    return (layerMask & (1 << layer)) != 0 && collider.area.Contains(ray.origin.x, ray.origin.y);
}

void CountQuery(FakePickingWorld::Queries& queries, float distance, int32_t layerMask)
{
    ++queries.count;
    queries.distance = distance;
    queries.mask = layerMask;
}

ScriptingObjectPtr AttachedBody(ScriptingObjectPtr collider)
{
    return Scripting::GetManagedWrapperForInstanceID(
        GetFakePickingWorld().BodyOf(ScriptingObjectGetInstanceID(collider)));
}

ScriptingObjectPtr GUIElementUnder(ScriptingObjectPtr layer, const Vector3f* position)
{
    const int32_t layerID = ScriptingObjectGetInstanceID(layer);
    for (const FakePickingWorld::Element& element : GetFakePickingWorld().elements)
        if (element.layer == layerID && element.area.Contains(position->x, position->y))
            return Scripting::GetManagedWrapperForInstanceID(element.element);
    return nullptr;
}

const ScriptingClassCalls kCollider("VexelEngine.Collider");
const ScriptingClassCalls kCollider2D("VexelEngine.Collider2D");
const ScriptingClassCalls kGUILayer("VexelEngine.GUILayer");

// The script members of the classes this support stands in for.
const ScriptingInternalCall kStandInCalls[] = {
    kCollider.Call("get_attachedRigidbody", &AttachedBody),
    kCollider2D.Call("get_attachedRigidbody", &AttachedBody),
    kGUILayer.Call("INTERNAL_CALL_HitTest", &GUIElementUnder),
};

template <class T> T CallQuietReceiver(const char* method)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass(kQuietReceiverNamespace, kQuietReceiverClass);
    return *static_cast<T*>(
        ScriptingObjectUnbox(CallStaticMethod(klass, kQuietReceiverClass, method, nullptr)));
}

constexpr const EngineSubsystem* kMouseEventRows[] = {&kGraphicsSceneSubsystem,    &kCameraSubsystem,
                                                      &kRenderPathsSubsystem,      &kPlayerManagersSubsystem,
                                                      &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem};

void InstallMouseEventClasses()
{
    InstallTestComponentClass<ClassID::BoxCollider>(false);
    InstallTestComponentClass<ClassID::Rigidbody>(false);
    InstallEmptyBehaviourClass<ClassID::BoxCollider2D>();
    InstallTestComponentClass<ClassID::Rigidbody2D>(false);
    InstallEmptyBehaviourClass<ClassID::GUILayer>();
    InstallEmptyBehaviourClass<ClassID::GUIText>();
}
} // namespace

bool FakePickingWorld::Raycast(const Ray& ray, float maxDistance, int32_t layerMask, RaycastHitRecord& hit)
{
    CountQuery(queries3D, maxDistance, layerMask);
    for (const Collider& collider : colliders3D)
    {
        if (!HitsCollider(collider, ray, layerMask))
            continue;
        hit.point = Vector3f(ray.origin.x, ray.origin.y, 0.0f);
        hit.normal = Vector3f(0.0f, 0.0f, -1.0f);
        hit.distance = Magnitude(hit.point - ray.origin);
        hit.colliderInstanceID = collider.collider;
        hit.bodyInstanceID = collider.body != 0 ? collider.body : collider.collider;
        return true;
    }
    return false;
}

int32_t FakePickingWorld::GetRayIntersection(const Ray& ray, float distance, int32_t layerMask,
                                             RaycastHit2DRecord* hits, int32_t capacity)
{
    CountQuery(queries2D, distance, layerMask);
    int32_t written = 0;
    for (const Collider& collider : colliders2D)
    {
        if (written == capacity || !HitsCollider(collider, ray, layerMask))
            continue;
        RaycastHit2DRecord& hit = hits[written++];
        hit.point = Vector2f(ray.origin.x, ray.origin.y);
        hit.centroid = hit.point;
        hit.distance = static_cast<float>(written);
        hit.colliderInstanceID = collider.collider;
    }
    return written;
}

Object* FakePickingWorld::OverlapPoint(const Vector2f& point, int32_t layerMask, float, float)
{
    const Ray ray{Vector3f(point.x, point.y, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)};
    for (const Collider& collider : colliders2D)
    {
        Object* object = FindObjectInInstanceIDMap(collider.collider);
        if (object != nullptr && HitsCollider(collider, ray, layerMask))
            return object;
    }
    return nullptr;
}

int32_t FakePickingWorld::OverlapPointAll(const Vector2f& point, int32_t layerMask, float, float,
                                          dynamic_array<Object*>& colliders)
{
    colliders.resize_uninitialized(0);
    const Ray ray{Vector3f(point.x, point.y, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)};
    for (const Collider& collider : colliders2D)
    {
        Object* object = FindObjectInInstanceIDMap(collider.collider);
        if (object != nullptr && HitsCollider(collider, ray, layerMask))
            colliders.push_back(object);
    }
    return static_cast<int32_t>(colliders.size());
}

int32_t FakePickingWorld::BodyOf(int32_t collider) const
{
    for (const auto* colliders : {&colliders3D, &colliders2D})
        for (const Collider& entry : *colliders)
            if (entry.collider == collider)
                return entry.body;
    return 0;
}

FakePickingWorld& GetFakePickingWorld()
{
    static FakePickingWorld world;
    return world;
}

bool StartMouseEventRuntime(const char* dataFolder, const char* scriptsAssembly)
{
    static NullGfxDevice device;
    SetGfxDevice(&device);
    void (*const bindings[])() = {&AddCoreScriptBindings, &AddGraphicsScriptBindings};
    if (!StartScriptHost({.rows = kMouseEventRows,
                          .installExtraClasses = &InstallMouseEventClasses,
                          .frameManagers = false,
                          .bindings = bindings,
                          .standIns = kStandInCalls,
                          .dataFolder = dataFolder,
                          .scriptsAssembly = scriptsAssembly}))
        return false;
    SetManagerPtrInContext(kInputManagerIndex, CreateObjectOfClass(ClassID::InputManager, 0, kMemBaseObject,
                                                                   kCreateObjectDefault));
    if (GetRenderManager() == nullptr)
        return false;
    GetRenderManager()->SetWindowRect({0.0f, 0.0f, kMouseEventWindowWidth, kMouseEventWindowHeight});
    SetIRaycast(&GetFakePickingWorld());
    SetIPhysics2D(&GetFakePickingWorld());
    return true;
}

Camera& MouseEventScene::AddCamera(const char* name, float x, float depth)
{
    GameObject& gameObject = m_Scene.CreateGameObject(name);
    gameObject.GetTransform()->SetPosition(Vector3f(x, 0.0f, -10.0f));
    Camera& camera = m_Scene.AddComponent<Camera>(gameObject, ClassID::Camera);
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(kMouseEventWindowHeight / 2.0f);
    camera.SetClearFlags(kClearSolidColor);
    camera.SetDepth(depth);
    camera.SetEnabled(true);
    return camera;
}

GameObject& MouseEventScene::AddTarget(const char* name, const char* receiverNamespace,
                                       const char* receiverClass, GameObject* parent)
{
    GameObject& gameObject =
        parent != nullptr ? m_Scene.CreateGameObject(name, *parent) : m_Scene.CreateGameObject(name);
    MonoScript* script =
        CreateMonoScriptForClass(GetMonoManager().FindClass(receiverNamespace, receiverClass));
    auto& behaviour = static_cast<MonoBehaviour&>(
        *CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    m_Scene.Adopt(behaviour);
    behaviour.Reset();
    behaviour.SetScript(script != nullptr ? script->GetInstanceID() : 0);
    gameObject.AddComponentInternal(behaviour);
    return gameObject;
}

void MouseEventScene::AddCollider(GameObject& gameObject, PickingArea area, GameObject* body, bool twoD)
{
    const int32_t colliderClass = twoD ? ClassID::BoxCollider2D : ClassID::BoxCollider;
    const int32_t bodyClass = twoD ? ClassID::Rigidbody2D : ClassID::Rigidbody;
    const int32_t collider = m_Scene.AddComponent(gameObject, colliderClass).GetInstanceID();
    const int32_t bodyID = body != nullptr ? m_Scene.AddComponent(*body, bodyClass).GetInstanceID() : 0;
    FakePickingWorld& world = GetFakePickingWorld();
    (twoD ? world.colliders2D : world.colliders3D).push_back({collider, bodyID, area});
}

void MouseEventScene::AddGUIElement(Camera& camera, GameObject& gameObject, PickingArea screenArea)
{
    GameObject& cameraObject = camera.GetGameObject();
    Component* layer = cameraObject.QueryComponentExactClassID(ClassID::GUILayer);
    if (layer == nullptr)
        layer = &m_Scene.AddComponent(cameraObject, ClassID::GUILayer);
    const int32_t element = m_Scene.AddComponent(gameObject, ClassID::GUIText).GetInstanceID();
    GetFakePickingWorld().elements.push_back({layer->GetInstanceID(), element, screenArea});
}

void MouseEventScene::AddTwoCamerasOverThreeChannels()
{
    Camera& back = AddCamera("Back");
    AddCamera("Front", 0.0f, 1.0f);
    constexpr PickingArea kArea{-50.0f, -50.0f, 50.0f, 50.0f};
    GameObject& label = AddTarget("Label", kQuietReceiverNamespace, kQuietReceiverClass);
    AddGUIElement(back, label, {300.0f, 200.0f, 340.0f, 280.0f});
    GameObject& box = AddTarget("Box", kQuietReceiverNamespace, kQuietReceiverClass);
    AddCollider(box, kArea, &box);
    GameObject& sprite = AddTarget("Sprite", kQuietReceiverNamespace, kQuietReceiverClass);
    AddCollider(sprite, kArea, nullptr, true);
}

bool RunMouseEventFrame(float x, float y, bool held, int32_t mouseUsed)
{
    InputManager& input = GetInputManager();
    input.SetMousePosition(Vector2f(x, y));
    input.SetKeyState(kMouseButtonKeyBase, held ? 1 : 0);
    ScriptingInvocation invocation(GetMonoManager().GetCommonClasses().doSendMouseEvents);
    invocation.AddInt(mouseUsed);
    invocation.AddInt(1);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    input.ClearFrameState();
    return exception == nullptr;
}

int32_t QuietMouseMessageCount()
{
    return CallQuietReceiver<int32_t>("Count");
}

int64_t ManagedAllocatedBytes()
{
    return CallQuietReceiver<int64_t>("AllocatedBytes");
}
