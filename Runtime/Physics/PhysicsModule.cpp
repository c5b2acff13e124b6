/*
 * Brings up, serves and tears down the engine's 3D physics on top of the physics kit. Start-up
 * adds a module record, the record's callback registers the classes, and PhysicsManager's init
 * callback then makes the SDK object and its scenes; its cleanup callback takes them down again.
 * One global holds the allocator, the log stream, the two interface objects and the kit pointers,
 * and the getters answer null from it while there is no kit. The player-loop entries forward to
 * PhysicsManager. Once a level's objects are destroyed, an empty main scene is exchanged for a new
 * one and the materials are rebuilt in it.
 */
#include "Runtime/Physics/PhysicsModule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/EngineModules.h"
#include "Runtime/Core/Objects/GlobalCallbacks.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Threads/CountingLock.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/Internal/PhysicsClasses.h"
#include "Runtime/Physics/Internal/PhysicsScenes.h"
#include "Runtime/Physics/Joints/CharacterJoint.h"
#include "Runtime/Physics/Joints/ConfigurableJoint.h"
#include "Runtime/Physics/Joints/FixedJoint.h"
#include "Runtime/Physics/Joints/HingeJoint.h"
#include "Runtime/Physics/Joints/SpringJoint.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/TerrainCollider.h"
#include "Runtime/Player/PlayerClasses.h"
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
    // Same block as malloc gives, but booked under the file and line the kit passes in instead of
    // this one, so a block of either kind can go to realloc and free.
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
        // This return keeps warnings out of the error log; any other code is logged as an error
        // under the kit's own file and line.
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
        // The kit passes no place with a plain message, so the log names this line as its source.
        DebugStringToFile(message, 0, __FILE__, __LINE__, kLogLog, 0, 0);
    }
};

// A box as centre and half extents.
struct CentredBox
{
    // Extents are half sizes, so a box reaches from centre - extents to centre + extents on each
    // axis.
    Vector3f centre;
    Vector3f extents;
};

// Touching counts.
bool BoxesTouch(const CentredBox& a, const CentredBox& b)
{
    // Two boxes overlap when, on every axis, their centres are no further apart than the sum of
    // their half extents. With centres at x = 5 and x = 11 and half extents 5 and 1 the distance 6
    // equals the sum 6, which passes; with the second centre at x = 12 the distance 7 fails and
    // the other axes are not looked at.
    return std::fabs(a.centre.x - b.centre.x) <= a.extents.x + b.extents.x &&
           std::fabs(a.centre.y - b.centre.y) <= a.extents.y + b.extents.y &&
           std::fabs(a.centre.z - b.centre.z) <= a.extents.z + b.extents.z;
}

// The engine's ray query: the manager's nearest hit as a record of instance IDs. A hit
// shape whose collider is gone counts as none.
class PhysicsRaycast final : public IRaycast
{
public:
    // A batch looks at this many shapes at most.
    static constexpr uint32_t kMaxSegmentCandidates = 256;
    // Widens the boxes on each side. A segment along an axis, or a flat shape, has a box with no
    // thickness, and rounding could otherwise make it miss a box it just touches.
    static constexpr float kBoundsMargin = 1e-5f;
    // A segment of this length or less is skipped, which also keeps the division by the length
    // away from zero.
    static constexpr float kShortestSegment = 1e-6f;

    // The scene is narrowed once per batch outside the lock; each shape's own raycast is
    // taken under it, so that batches of several threads interleave.
    int32_t IntersectSegments(const dynamic_array<RaycastSegment>& segments, RaycastSegmentHit* results,
                              int32_t layerMask, bool staticOnly) override
    {
        // Without a main scene there is nothing to hit, so the batch answers 0 and leaves results
        // untouched. The caller provides room for as many results as there are segments, since
        // each segment can write one.
        PhysKit::Scene* scene = GetMainScene();
        if (scene == nullptr || results == nullptr || segments.empty())
            return 0;
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        // The bounds start inside out, low at plus and high at minus infinity, so that the first
        // segment replaces both and no special case is needed for it.
        Vector3f low(kInfinity, kInfinity, kInfinity);
        Vector3f high(-kInfinity, -kInfinity, -kInfinity);
        for (const RaycastSegment& segment : segments)
        {
            low = Min(low, Min(segment.start, segment.end));
            high = Max(high, Max(segment.start, segment.end));
        }
        const Vector3f margin(kBoundsMargin, kBoundsMargin, kBoundsMargin);
        PhysKit::Shape* candidates[kMaxSegmentCandidates];
        CentredBox candidateBoxes[kMaxSegmentCandidates];
        // One query over the box around the whole batch replaces a scene query per segment.
        // Segments far apart make this box large and let more shapes into it, and the candidate
        // array is shared by all of them.
        const uint32_t candidateCount =
            scene->overlapBoundsShapes(low - margin, high + margin, static_cast<uint32_t>(layerMask),
                                       staticOnly, candidates, kMaxSegmentCandidates);
        for (uint32_t c = 0; c < candidateCount; ++c)
        {
            Vector3f minimum, maximum;
            candidates[c]->getWorldBounds(minimum, maximum);
            // Index c stands for the same shape in both arrays. The box is computed once here,
            // because the loop below tests it again for each segment.
            candidateBoxes[c] = {(minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f + margin};
        }

        int32_t written = 0;
        for (size_t i = 0; i < segments.size(); ++i)
        {
            const RaycastSegment& segment = segments[i];
            const Vector3f delta = segment.end - segment.start;
            const float length = Magnitude(delta);
            // Written as a negation so that a NaN length is skipped too; an infinite one is caught
            // by the second test. A skipped segment writes no result.
            if (!(length > kShortestSegment) || !std::isfinite(length))
                continue;
            const Vector3f direction = delta / length;
            const Vector3f half = delta * 0.5f;
            // The box around the segment itself. From (0, 0, 0) to (10, 0, 0) half is (5, 0, 0),
            // which gives centre (5, 0, 0) and extents (5, 0, 0) plus the margin. The absolute
            // values are needed because a segment running in a negative direction would give
            // negative extents.
            const CentredBox rayBox{segment.start + half,
                                    Vector3f(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)) +
                                        margin};
            // Infinity stands for no hit yet, and is tested as such after the loop over the
            // candidates.
            float bestSquared = kInfinity;
            RaycastHitRecord best;
            for (uint32_t c = 0; c < candidateCount; ++c)
            {
                // The cheap box test comes before the lock, so shapes that cannot be hit cost no
                // locking.
                if (!BoxesTouch(rayBox, candidateBoxes[c]))
                    continue;
                // Held for one candidate only and let go at the end of each pass, including the
                // passes that leave through continue.
                CountingLock::AutoLock lock(m_Lock);
                PhysKit::RayHit hit;
                if (!candidates[c]->raycast(segment.start, direction, length, hit))
                    continue;
                // Squared distances order the hits just as distances do and spare a square root
                // per hit.
                const float squared = SqrMagnitude(hit.point - segment.start);
                const auto* collider = static_cast<const Collider*>(candidates[c]->getUserData());
                // A rejected hit must not reach the assignment of bestSquared: a trigger in front
                // of a wall would otherwise hide the wall. The negated comparison also rejects a
                // NaN distance, and of two hits at equal distance the first one found stays.
                if (!(squared < bestSquared) || collider == nullptr || collider->GetIsTrigger())
                    continue;
                bestSquared = squared;
                const Object* body = collider->GetAttachedRigidbody();
                best.point = hit.point;
                best.normal = hit.normal;
                best.colliderInstanceID = collider->GetInstanceID();
                // A collider without a rigidbody stands in as its own body, so the body ID of a
                // hit refers to an object either way.
                best.bodyInstanceID = body != nullptr ? body->GetInstanceID() : best.colliderInstanceID;
            }
            if (bestSquared < kInfinity)
                results[written++] = {static_cast<int32_t>(i), best};
        }
        return written;
    }

    bool Raycast(const Ray& ray, float maxDistance, int32_t layerMask, RaycastHitRecord& record) override
    {
        PhysicsManager* manager = GetPhysicsManager();
        PhysKit::RayHit hit;
        // The record is written only once a collider is known, so a false answer leaves the
        // caller's record as it was.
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

private:
    // Guards the shape raycasts of IntersectSegments; Raycast does not take it.
    CountingLock m_Lock;
};

// The module's interface: bodies, gravity, the mesh cooking and the collider getters.
class PhysicsModule final : public IPhysics
{
public:
    void SetRigidbodyState(Component& rigidbody, const RigidbodyState& state) override
    {
        // The cast is unchecked: the caller must pass a component that really is a Rigidbody. The
        // same holds for the other methods here that take a Component, each with its own collider
        // or body class.
        auto& body = static_cast<Rigidbody&>(rigidbody);
        body.SetPosition(state.position);
        body.SetRotation(state.rotation);
        body.SetVelocity(state.velocity);
        body.SetAngularVelocity(state.angularVelocity);
    }
    void GetRigidbodyState(Component& rigidbody, RigidbodyState& state) override
    {
        const auto& body = static_cast<const Rigidbody&>(rigidbody);
        state.position = body.GetPosition();
        state.rotation = body.GetRotation();
        state.velocity = body.GetVelocity();
        state.angularVelocity = body.GetAngularVelocity();
    }
    Vector3f GetRigidbodyVelocity(Component& rigidbody) override
    {
        return static_cast<const Rigidbody&>(rigidbody).GetVelocity();
    }
    Vector3f GetGravity() override
    {
        const PhysicsManager* manager = GetPhysicsManager();
        // Zero gravity is the answer while no PhysicsManager exists.
        return manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, 0.0f, 0.0f);
    }
    bool CookMesh(Mesh& mesh, PhysicsMeshShapeKind kind, const Matrix4x4f& transform, int flags,
                  CookedShapeStream& stream) override
    {
        return CookMeshIntoStream(mesh, kind, transform, flags, stream);
    }
    PhysicsShape* CookShape(Mesh& mesh, PhysicsMeshShapeKind kind, const Matrix4x4f& transform,
                            int flags) override
    {
        return CookNativeMesh(mesh, kind, transform, flags);
    }
    // The stream comes back even when cooking failed: it then makes no shape.
    CookedShapeStream* CookShapeStream(Mesh& mesh, PhysicsMeshShapeKind kind) override
    {
        // The caller owns the stream and gives it back through DeleteCookedStream, which deletes
        // it under the same memory label. Null comes back only when the allocation itself gave
        // none.
        auto* stream = VEXEL_NEW(CookedShapeStream, kMemPhysics);
        if (stream != nullptr)
        {
            // Cooked without a transform and with no flags, so the mesh keeps its own coordinates
            // and scale.
            Matrix4x4f identity;
            identity.SetIdentity();
            CookMeshIntoStream(mesh, kind, identity, 0, *stream);
        }
        return stream;
    }
    PhysicsShape* CreateShapeFromStream(PhysicsMeshShapeKind kind, CookedShapeStream* stream) override
    {
        return stream != nullptr ? CreateKitMesh(kind, *stream) : nullptr;
    }
    void DeleteCookedStream(CookedShapeStream* stream) override { VEXEL_DELETE(stream, kMemPhysics); }
    void ReleaseTriangleShape(PhysicsShape* shape) override
    {
        // The kind is fixed by the method called, not read from the shape, so a triangle mesh must
        // come here and a convex one go to ReleaseConvexShape.
        ReleaseKitMesh(kPhysicsTriangleMeshShape, shape);
    }
    void ReleaseConvexShape(PhysicsShape* shape) override { ReleaseKitMesh(kPhysicsConvexShape, shape); }
    ScriptingObject* ConvertCollisionToScripting(void* collision) override
    {
        // The untyped pointer must be a ContactRecord, as DispatchContact puts into a collision
        // message. Such a record lasts only until its dispatch is over, so the conversion has to
        // happen while the message is handled.
        return collision != nullptr ? CreateScriptCollision(*static_cast<ContactRecord*>(collision))
                                    : nullptr;
    }
    void SetCapsuleHeight(Component& capsule, float height) override
    {
        static_cast<CapsuleCollider&>(capsule).SetHeight(height);
    }
    int32_t GetColliderMaterial(Component& collider) override
    {
        // Answers the instance ID the reference holds, so the caller gets a number and no pointer
        // to keep.
        return static_cast<const Collider&>(collider).GetMaterial().GetInstanceID();
    }
    int32_t GetMeshColliderMesh(Component& meshCollider) override
    {
        return static_cast<const MeshCollider&>(meshCollider).GetSharedMesh().GetInstanceID();
    }
    PhysKit::HeightField* CreateHeightField(const PhysKit::HeightFieldDesc& desc) override;
    void ReleaseHeightField(PhysKit::HeightField* heightField) override;
};

// The module's state; main thread, from InitializePhysics to CleanupPhysics.
struct PhysicsGlobals
{
    // The allocator and the error stream go to the kit by reference. Living in the global, they
    // stay in place until after CleanupPhysics has released the SDK object that uses them.
    PhysicsAllocator allocator;
    ErrorStream errorStream;
    PhysicsRaycast raycast;
    PhysicsModule module;
    PhysKit::CreateSDKFunction factory = &PhysKit::CreateBulletSDK;
    PhysKit::SDK* sdk = nullptr;
    // Replaced whenever RecreatePhysicsScenesIfEmpty runs through, so a pointer taken from
    // GetMainScene must not be kept across that event; the inactive-body scene stays until
    // shutdown.
    PhysKit::Scene* mainScene = nullptr;
    PhysKit::Scene* inactiveBodyScene = nullptr;
    // One slot per pooled scene. A slot is null while it holds no scene, and ReleaseClothScenes
    // skips such slots.
    dynamic_array<PhysKit::Scene*> clothScenes{kMemPhysics};
};

PhysicsGlobals g_Physics;

// Defined down here because it reads g_Physics, which in turn contains a PhysicsModule and so
// needs the complete class first.
PhysKit::HeightField* PhysicsModule::CreateHeightField(const PhysKit::HeightFieldDesc& desc)
{
    return g_Physics.sdk != nullptr ? g_Physics.sdk->createHeightField(desc) : nullptr;
}

void PhysicsModule::ReleaseHeightField(PhysKit::HeightField* heightField)
{
    if (heightField != nullptr && g_Physics.sdk != nullptr)
        g_Physics.sdk->releaseHeightField(*heightField);
}

// Each scene made by CreateTimedScene starts with this gravity, along negative y.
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

// Called at start-up and again for each renewal of the main scene. The SDK object must exist, and
// the previous main scene must already be released, because its pointer is overwritten here.
void CreateScenes()
{
    PhysKit::SDK& sdk = *g_Physics.sdk;
    const PhysKit::SceneDesc desc;
    // Only the first call makes this scene; a renewal of the main scene leaves it and its contents
    // alone.
    if (g_Physics.inactiveBodyScene == nullptr)
        g_Physics.inactiveBodyScene = sdk.createScene(desc);
    g_Physics.mainScene = CreateTimedScene(sdk);
    PhysKit::Scene& scene = *g_Physics.mainScene;

    g_Physics.clothScenes.clear();
    // The pool gets its length but no scenes: each slot starts as null.
    g_Physics.clothScenes.resize_initialized(ClothScenePoolSize(GetProcessorCount()), nullptr);

    for (uint16_t i = 0; i < 3; ++i)
    {
        // A pair gets the union of what its two groups ask for, so the more demanding one decides.
        // Groups 1 and 2 give 6 | 14 = 14, groups 0 and 1 give 0 | 6 = 6, and two actors of group
        // 0 give 0 and notify nothing. Running over both orders sets the pair either way round.
        for (uint16_t j = 0; j < 3; ++j)
            scene.setActorGroupPairFlags(i, j, kActorGroupFlags[i] | kActorGroupFlags[j]);
    }
    // Shapes of collision group 3 do not collide with each other; their collisions with other
    // groups are not changed here.
    scene.setGroupCollisionFlag(3, 3, false);
    InstallReportObjects(scene);
    // The order of these two calls settles the indices 1 and 2, so no material may be created in
    // the scene before them.
    scene.createMaterial(FrictionlessMaterial(0));
    scene.createMaterial(FrictionlessMaterial(PhysKit::kMaterialDisableFriction));
}

void ReleaseClothScenes()
{
    // The loop variable is a reference to the slot, so setting it to null below clears the pool's
    // own entry and a second call releases nothing twice.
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
    // Both arrays run in step: descs[i] is the kit material of materials[i].
    // RecreatePhysicsScenesIfEmpty relies on this when it puts them back.
    dynamic_array<Object*> materials{kMemTempAlloc};
    dynamic_array<PhysKit::MaterialDesc> descs{kMemTempAlloc};

    void SaveAndRelease()
    {
        FindAllDerivedObjects(ClassID::PhysicMaterial, &materials, false);
        // The descriptions may start out uninitialized because the loop hands each one to its
        // material to be filled in.
        descs.resize_uninitialized(materials.size());
        for (size_t i = 0; i < materials.size(); ++i)
            static_cast<PhysicMaterial*>(materials[i])->SaveAndReleaseKitMaterial(descs[i]);
    }
};

// The step is a template argument, so each player-loop entry names its manager method at compile
// time and shares this one null check.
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
    // For example 0 or 1 processors give 1, 2 give 8, 8 give 32, and 16 would give 64 but are held
    // at 32.
    return processorCount < 2 ? 1 : std::min(4 * processorCount, kMaximumClothScenes);
}

void InstallPhysicsModuleStartup()
{
    InstallEngineModuleStartup(kEngineModulePhysics, &RegisterPhysicsModule);
}

void RegisterPhysicsModule()
{
    // Nothing of the kit is made here: the record only carries the callback that registers the
    // classes.
    AddModuleRecord(ModuleRecord{&RegisterPhysicsClasses, nullptr});
}

void RegisterPhysicsClasses(void*)
{
    ClassImplementation manager = LabelConstructedClass<PhysicsManager>();
    // These two callbacks tie the life of the whole kit to this class: its init makes the SDK
    // object and the scenes, its cleanup releases them.
    manager.init = &InitializePhysics;
    manager.cleanup = &CleanupPhysics;
    InstallClassImplementation(ClassID::PhysicsManager, manager);
    ClassImplementation material = LabelConstructedClass<PhysicMaterial>();
    // Data stored under the old spelling of the field is still read into the present one.
    material.init = [] { RegisterRenamedField("PhysicMaterial", "bouncyness", "bounciness"); };
    InstallClassImplementation(ClassID::PhysicMaterial, material);
    // The abstract base brings its message handlers only; its factory answers null.
    ClassImplementation collider;
    collider.init = &Collider::InitializeClass;
    InstallClassImplementation(ClassID::Collider, collider);
    InstallClassImplementation(ClassID::BoxCollider, LabelConstructedClass<BoxCollider>());
    InstallClassImplementation(ClassID::SphereCollider, LabelConstructedClass<SphereCollider>());
    InstallClassImplementation(ClassID::CapsuleCollider, LabelConstructedClass<CapsuleCollider>());
    ClassImplementation meshCollider = LabelConstructedClass<MeshCollider>();
    meshCollider.init = &MeshCollider::InitializeClass;
    InstallClassImplementation(ClassID::MeshCollider, meshCollider);
    ClassImplementation rigidbody = LabelConstructedClass<Rigidbody>();
    rigidbody.init = &Rigidbody::InitializeClass;
    InstallClassImplementation(ClassID::Rigidbody, rigidbody);
    InstallClassImplementation(ClassID::ConstantForce, LabelConstructedClass<ConstantForce>());
    InstallClassImplementation(ClassID::HingeJoint, LabelConstructedClass<HingeJoint>());
    InstallClassImplementation(ClassID::FixedJoint, LabelConstructedClass<FixedJoint>());
    InstallClassImplementation(ClassID::SpringJoint, LabelConstructedClass<SpringJoint>());
    InstallClassImplementation(ClassID::CharacterJoint, LabelConstructedClass<CharacterJoint>());
    // The class's init and cleanup hooks have nothing to do.
    ClassImplementation configurable = LabelConstructedClass<ConfigurableJoint>();
    configurable.init = [] {};
    configurable.cleanup = [] {};
    InstallClassImplementation(ClassID::ConfigurableJoint, configurable);
    InstallClassImplementation(ClassID::RaycastCollider, LabelConstructedClass<RaycastCollider>());
    InstallClassImplementation(ClassID::WheelCollider, LabelConstructedClass<WheelCollider>());
    ClassImplementation characterController = LabelConstructedClass<CharacterController>();
    characterController.init = &CharacterController::InitializeClass;
    InstallClassImplementation(ClassID::CharacterController, characterController);
    ClassImplementation terrainCollider = LabelConstructedClass<TerrainCollider>();
    terrainCollider.init = &TerrainCollider::InitializeClass;
    InstallClassImplementation(ClassID::TerrainCollider, terrainCollider);
    // Registration runs last, when the implementations above are all installed.
    for (const PhysicsClass& physicsClass : kPhysicsClasses)
        RegisterDescribedModuleClass(physicsClass.classID);
}

void InitializePhysics()
{
    RegisterRenamedField("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    // The interfaces are set before the kit is made and stay set if that fails. Ray queries then
    // find no main scene or manager hit, and the height field calls test the SDK pointer
    // themselves.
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
        // Comes after CreateScenes, as the controllers' actors live in a scene; CleanupPhysics
        // takes the two down in the opposite order.
        CreateControllerManager();
    }
    // Registered even without a kit, which is harmless because the callback returns at once when
    // the SDK pointer is null. CleanupPhysics can thus unregister it in either case.
    GetGlobalCallbacks().events[kGlobalCallbackLevelObjectsDestroyed].Register(&RecreatePhysicsScenesIfEmpty);
}

void CleanupPhysics()
{
    // First of all the event and the interfaces are cut off, so that neither can lead into scenes
    // that are being released below.
    GetGlobalCallbacks().events[kGlobalCallbackLevelObjectsDestroyed].Unregister(
        &RecreatePhysicsScenesIfEmpty);
    SetIRaycast(nullptr);
    SetIPhysics(nullptr);
    // The controllers' actors go before their scene.
    DestroyControllerManager();
    if (g_Physics.sdk == nullptr)
        return;
    SavedMaterials saved;
    // The saved descriptions are not used again here; the call serves to release the kit materials
    // while their scene still exists.
    saved.SaveAndRelease();
    ReleaseClothScenes();
    g_Physics.clothScenes.clear();
    if (g_Physics.mainScene != nullptr)
    {
        // The report objects are detached first, so the scene no longer refers to them while it is
        // released.
        RemoveReportObjects(*g_Physics.mainScene);
        g_Physics.sdk->releaseScene(*g_Physics.mainScene);
    }
    if (g_Physics.inactiveBodyScene != nullptr)
        g_Physics.sdk->releaseScene(*g_Physics.inactiveBodyScene);
    g_Physics.mainScene = nullptr;
    g_Physics.inactiveBodyScene = nullptr;
    // Cooking was started from this SDK object, so it is closed before the object goes. The
    // pointer is then cleared, which makes the getters answer null and lets a later
    // InitializePhysics start anew.
    g_Physics.sdk->closeCooking();
    g_Physics.sdk->release();
    g_Physics.sdk = nullptr;
}

void RecreatePhysicsScenesIfEmpty()
{
    PhysKit::Scene* scene = g_Physics.mainScene;
    if (g_Physics.sdk == nullptr || scene == nullptr)
        return;
    // Any actor, static shape or joint left, such as one on an object that survives the level
    // change, keeps the present scene, since releasing it would take that object's kit parts
    // along.
    if (scene->getNbActors() != 0 || scene->getNbStaticShapes() != 0 || scene->getNbJoints() != 0)
        return;
    SavedMaterials saved;
    saved.SaveAndRelease();
    ReleaseClothScenes();
    RemoveReportObjects(*scene);
    g_Physics.sdk->releaseScene(*scene);
    // The new scene has its two built-in materials and its report objects once this returns, so
    // the materials restored below come after the fixed indices.
    CreateScenes();
    for (size_t i = 0; i < saved.materials.size(); ++i)
    {
        auto* material = static_cast<PhysicMaterial*>(saved.materials[i]);
        // The kit material has to exist again before PostLoad runs on its owner, hence this order
        // within each pass.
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

namespace
{
constexpr const EngineSubsystem* kPhysicsSubsystemNeeds[] = {&kNamedObjectsSubsystem,
                                                             &kPlayerManagersSubsystem};
} // namespace

// Constant initialization makes the row complete before any dynamic initializer runs, so other
// static objects can refer to it regardless of their order.
constinit const EngineSubsystem kPhysicsSubsystem = {
    .name = "3D physics", .needs = kPhysicsSubsystemNeeds, .startModule = &InstallPhysicsModuleStartup};
