#include "Runtime/Physics/PhysicsModule.h"

#include <algorithm>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/EngineModules.h"
#include "Runtime/Core/Objects/GlobalCallbacks.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Internal/PhysicsClasses.h"
#include "Runtime/Physics/Internal/PhysicsScenes.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Serialize/TransferNameConversions.h"

namespace
{
constexpr int32_t kPhysicsAlignment = 16;

// Every block of the kit comes from the Physics label, 16-byte aligned.
class PhysicsAllocator final : public PhysKit::Allocator
{
public:
    void* malloc(size_t size) override
    {
        return AllocateWithLabelOptions(size, kPhysicsAlignment, kMemPhysics, 0, __FILE__, __LINE__);
    }
    void* mallocDEBUG(size_t size, const char* file, int32_t line) override
    {
        return AllocateWithLabelOptions(size, kPhysicsAlignment, kMemPhysics, 0, file, line);
    }
    void* realloc(void* block, size_t size) override
    {
        return ReallocateWithLabel(block, size, kPhysicsAlignment, kMemPhysics, 0, __FILE__, __LINE__);
    }
    void free(void* block) override { FreeWithLabel(block, kMemPhysics); }
    void check() override {}
};

// The kit's reports in the engine log; its warnings are dropped.
class ErrorStream final : public PhysKit::OutputStream
{
public:
    void reportError(int32_t code, const char* message, const char* file, int32_t line) override
    {
        if (code == kWarningCode)
            return;
        DebugStringToFile(message, 0, file, line, kLogError, 0, 0);
    }
    int32_t reportAssertViolation(const char* message, const char* file, int32_t line) override
    {
        DebugStringToFile(message, 0, file, line, kLogAssert, 0, 0);
        return 0;
    }
    void print(const char* message) override
    {
        DebugStringToFile(message, 0, __FILE__, __LINE__, kLogLog, 0, 0);
    }
};

// The engine's ray query: the manager's nearest hit as a record of instance IDs. A hit
// shape whose collider is gone counts as none.
class PhysicsRaycast final : public IRaycast
{
public:
    bool Raycast(const Ray& ray, float maxDistance, int32_t layerMask, RaycastHitRecord& record) override
    {
        PhysicsManager* manager = GetPhysicsManager();
        PhysKit::RayHit hit;
        if (manager == nullptr || !manager->Raycast(ray, maxDistance, layerMask, hit) || hit.shape == nullptr)
            return false;
        const auto* collider = static_cast<const Collider*>(hit.shape->getUserData());
        if (collider == nullptr)
            return false;
        const Object* body = collider->GetAttachedRigidbody();
        record.point = hit.point;
        record.normal = hit.normal;
        record.colliderInstanceID = collider->GetInstanceID();
        record.bodyInstanceID = body != nullptr ? body->GetInstanceID() : record.colliderInstanceID;
        record.faceIndex = hit.faceID;
        record.distance = hit.distance;
        record.uv = Vector2f(hit.u, hit.v);
        return true;
    }
};

// Mesh cooking and the script collision records come with the colliders and the reports.
class PhysicsModule final : public IPhysics
{
public:
    PhysicsShape* CookShape(Mesh&, PhysicsMeshShapeKind, const Matrix4x4f&, int) override { return nullptr; }
    CookedShapeStream* CookShapeStream(Mesh&, PhysicsMeshShapeKind) override { return nullptr; }
    PhysicsShape* CreateShapeFromStream(PhysicsMeshShapeKind, CookedShapeStream*) override { return nullptr; }
    void DeleteCookedStream(CookedShapeStream*) override {}
    void ReleaseTriangleShape(PhysicsShape*) override {}
    void ReleaseConvexShape(PhysicsShape*) override {}
    ScriptingObject* ConvertCollisionToScripting(void*) override { return nullptr; }
};

// The module's state; main thread, from InitializePhysics to CleanupPhysics.
struct PhysicsGlobals
{
    PhysicsAllocator allocator;
    ErrorStream errorStream;
    PhysicsRaycast raycast;
    PhysicsModule module;
    PhysKit::CreateSDKFunction factory = &PhysKit::CreateBulletSDK;
    PhysKit::SDK* sdk = nullptr;
    PhysKit::Scene* mainScene = nullptr;
    PhysKit::Scene* inactiveBodyScene = nullptr;
    dynamic_array<PhysKit::Scene*> clothScenes{kMemPhysics};
};

PhysicsGlobals g_Physics;

const Vector3f kSceneGravity(0.0f, -9.81f, 0.0f);

// Contact notification of actor groups 0 (none), 1 (touch start and end) and 2 (also
// continued touch): kit flags 2 touch start, 4 touch end, 8 continued touch.
constexpr uint32_t kActorGroupFlags[] = {0, 6, 14};

// The material every main scene gets at index 1, and at index 2 without friction (the
// wheels' material).
PhysKit::MaterialDesc FrictionlessMaterial(uint32_t flags)
{
    PhysKit::MaterialDesc desc;
    desc.dirOfAnisotropy = Vector3f(1.0f, 0.0f, 0.0f);
    desc.flags = flags;
    return desc;
}

void CreateScenes()
{
    PhysKit::SDK& sdk = *g_Physics.sdk;
    const PhysKit::SceneDesc desc;
    if (g_Physics.inactiveBodyScene == nullptr)
        g_Physics.inactiveBodyScene = sdk.createScene(desc);
    g_Physics.mainScene = CreateTimedScene(sdk);
    PhysKit::Scene& scene = *g_Physics.mainScene;

    g_Physics.clothScenes.clear();
    g_Physics.clothScenes.resize_initialized(ClothScenePoolSize(GetProcessorCount()), nullptr);

    for (uint16_t i = 0; i < 3; ++i)
    {
        for (uint16_t j = 0; j < 3; ++j)
            scene.setActorGroupPairFlags(i, j, kActorGroupFlags[i] | kActorGroupFlags[j]);
    }
    scene.setGroupCollisionFlag(3, 3, false);
    scene.createMaterial(FrictionlessMaterial(0));
    scene.createMaterial(FrictionlessMaterial(PhysKit::kMaterialDisableFriction));
}

void ReleaseClothScenes()
{
    for (PhysKit::Scene*& scene : g_Physics.clothScenes)
    {
        if (scene != nullptr)
            g_Physics.sdk->releaseScene(*scene);
        scene = nullptr;
    }
}

// Every live material's kit material, kept and released before its scene goes.
struct SavedMaterials
{
    dynamic_array<Object*> materials{kMemTempAlloc};
    dynamic_array<PhysKit::MaterialDesc> descs{kMemTempAlloc};

    void SaveAndRelease()
    {
        FindAllDerivedObjects(ClassID::PhysicMaterial, &materials, false);
        descs.resize_uninitialized(materials.size());
        for (size_t i = 0; i < materials.size(); ++i)
            static_cast<PhysicMaterial*>(materials[i])->SaveAndReleaseKitMaterial(descs[i]);
    }
};

template <void (PhysicsManager::*Step)()> void RunManagerStep()
{
    if (PhysicsManager* manager = GetPhysicsManager())
        (manager->*Step)();
}
} // namespace

PhysKit::SDK* GetPhysicsSDK()
{
    return g_Physics.sdk;
}

PhysKit::Scene* GetMainScene()
{
    return g_Physics.mainScene;
}

PhysKit::Scene* GetInactiveBodyScene()
{
    return g_Physics.inactiveBodyScene;
}

dynamic_array<PhysKit::Scene*>& GetClothScenePool()
{
    return g_Physics.clothScenes;
}

PhysKit::Scene* CreateTimedScene(PhysKit::SDK& sdk)
{
    PhysKit::Scene* scene = sdk.createScene(PhysKit::SceneDesc());
    if (scene == nullptr)
        return nullptr;
    scene->setGravity(kSceneGravity);
    scene->setTiming(1.0f, 8, PhysKit::kTimeStepVariable);
    return scene;
}

void SetPhysKitFactory(PhysKit::CreateSDKFunction factory)
{
    g_Physics.factory = factory;
}

int32_t ClothScenePoolSize(int32_t processorCount)
{
    constexpr int32_t kMaximumClothScenes = 32;
    return processorCount < 2 ? 1 : std::min(4 * processorCount, kMaximumClothScenes);
}

void InstallPhysicsModuleStartup()
{
    InstallEngineModuleStartup(kEngineModulePhysics, &RegisterPhysicsModule);
}

void RegisterPhysicsModule()
{
    AddModuleRecord(ModuleRecord{&RegisterPhysicsClasses, nullptr});
}

void RegisterPhysicsClasses(void*)
{
    ClassImplementation manager = LabelConstructedClass<PhysicsManager>();
    manager.init = &InitializePhysics;
    manager.cleanup = &CleanupPhysics;
    InstallClassImplementation(ClassID::PhysicsManager, manager);
    ClassImplementation material = LabelConstructedClass<PhysicMaterial>();
    material.init = [] { RegisterRenamedField("PhysicMaterial", "bouncyness", "bounciness"); };
    InstallClassImplementation(ClassID::PhysicMaterial, material);
    // The abstract base brings its message handlers only; its factory answers null.
    ClassImplementation collider;
    collider.init = &Collider::InitializeClass;
    InstallClassImplementation(ClassID::Collider, collider);
    InstallClassImplementation(ClassID::BoxCollider, LabelConstructedClass<BoxCollider>());
    InstallClassImplementation(ClassID::SphereCollider, LabelConstructedClass<SphereCollider>());
    InstallClassImplementation(ClassID::CapsuleCollider, LabelConstructedClass<CapsuleCollider>());
    for (const PhysicsClass& physicsClass : kPhysicsClasses)
        RegisterDescribedModuleClass(physicsClass.classID);
}

void InitializePhysics()
{
    RegisterRenamedField("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    SetIRaycast(&g_Physics.raycast);
    SetIPhysics(&g_Physics.module);

    const PhysKit::SDKDesc desc;
    g_Physics.sdk = g_Physics.factory(PhysKit::kSDKVersion, g_Physics.allocator, g_Physics.errorStream, desc);
    if (g_Physics.sdk == nullptr)
        DebugStringToFile("Couldn't load physics", 0, __FILE__, __LINE__, kLogOutOfMemory, 0, 0);
    else if (!g_Physics.sdk->initCooking(g_Physics.errorStream))
        DebugStringToFile("Couldn't load physics ", 0, __FILE__, __LINE__, kLogOutOfMemory, 0, 0);

    if (g_Physics.sdk != nullptr)
    {
        g_Physics.sdk->setParameter(PhysKit::kStoredParameter98, 0.0f);
        CreateScenes();
    }
    GetGlobalCallbacks().events[kGlobalCallbackLevelObjectsDestroyed].Register(&RecreatePhysicsScenesIfEmpty);
}

void CleanupPhysics()
{
    GetGlobalCallbacks().events[kGlobalCallbackLevelObjectsDestroyed].Unregister(
        &RecreatePhysicsScenesIfEmpty);
    SetIRaycast(nullptr);
    SetIPhysics(nullptr);
    if (g_Physics.sdk == nullptr)
        return;
    SavedMaterials saved;
    saved.SaveAndRelease();
    ReleaseClothScenes();
    g_Physics.clothScenes.clear();
    if (g_Physics.mainScene != nullptr)
        g_Physics.sdk->releaseScene(*g_Physics.mainScene);
    if (g_Physics.inactiveBodyScene != nullptr)
        g_Physics.sdk->releaseScene(*g_Physics.inactiveBodyScene);
    g_Physics.mainScene = nullptr;
    g_Physics.inactiveBodyScene = nullptr;
    g_Physics.sdk->closeCooking();
    g_Physics.sdk->release();
    g_Physics.sdk = nullptr;
}

void RecreatePhysicsScenesIfEmpty()
{
    PhysKit::Scene* scene = g_Physics.mainScene;
    if (g_Physics.sdk == nullptr || scene == nullptr)
        return;
    if (scene->getNbActors() != 0 || scene->getNbStaticShapes() != 0 || scene->getNbJoints() != 0)
        return;
    SavedMaterials saved;
    saved.SaveAndRelease();
    ReleaseClothScenes();
    g_Physics.sdk->releaseScene(*scene);
    CreateScenes();
    for (size_t i = 0; i < saved.materials.size(); ++i)
    {
        auto* material = static_cast<PhysicMaterial*>(saved.materials[i]);
        material->RecreateKitMaterial(saved.descs[i]);
        material->PostLoad(kPostLoadCreatedFromCode);
    }
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->PostLoad(kPostLoadCreatedFromCode);
}

void PhysicsStepZeroTime()
{
    RunManagerStep<&PhysicsManager::StepZeroTime>();
}

void PhysicsRestoreInterpolatedPoses()
{
    RunManagerStep<&PhysicsManager::RestoreInterpolatedPoses>();
}

void PhysicsFixedUpdate()
{
    RunManagerStep<&PhysicsManager::FixedUpdate>();
}

void PhysicsUpdateInterpolation()
{
    RunManagerStep<&PhysicsManager::UpdateInterpolation>();
}

void PhysicsStepCloth()
{
    RunManagerStep<&PhysicsManager::StepCloth>();
}
