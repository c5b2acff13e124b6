/*
 * Steps the kit's main scene, moves the results into transforms, answers spatial queries and holds
 * the global physics settings. FixedUpdate records the poses that interpolation needs, simulates,
 * writes the new poses back from the shallowest depth down and then sends the reports.
 * UpdateInterpolation shows poses between or beyond steps, and RestoreInterpolatedPoses puts the
 * kit's own poses back. Some settings are members and others live in the kit, with shadow values
 * for the time without an SDK object. Queries that return a list reuse a member buffer, so a
 * result holds only until the next call of the same query.
 */
#include "Runtime/Physics/PhysicsManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Named/TagsAndLayers.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Internal/PhysicsScenes.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace
{
const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);
constexpr int32_t kMinimumSolverIterations = 1;
constexpr int32_t kMaximumSolverIterations = 100;
constexpr int32_t kDefaultSolverIterations = 6;
constexpr float kDefaultSkinWidth = 0.01f;
// Without an SDK object the minimum penetration reads as this.
constexpr float kMinPenetrationWithoutKit = 1.0f;
// Wakes a body for one unit less than 0.4 s of simulation.
constexpr float kGravityWakeCounter = 0.39999998f;
// Below this angular speed an extrapolated body does not turn.
constexpr float kMinimumExtrapolatedSpin = 1e-5f;
// One word per layer, where bit j stands for a collision with layer j.
constexpr uint32_t kAllLayersCollide = 0xFFFFFFFFu;

// Nearest first, equal distances in the scene's order: an insertion sort, since the hits are
// few and std::stable_sort asks the heap for a buffer on every call.
void SortNearestFirst(dynamic_array<PhysKit::RayHit>& hits)
{
    for (size_t i = 1; i < hits.size(); ++i)
    {
        // The hit is held aside while farther ones move up a place. The strict comparison stops at
        // an equal distance, which keeps ties in order: 5, 2a, 2b becomes 2a, 2b, 5.
        const PhysKit::RayHit hit = hits[i];
        size_t j = i;
        for (; j > 0 && hit.distance < hits[j - 1].distance; --j)
            hits[j] = hits[j - 1];
        hits[j] = hit;
    }
}

bool IsValidLayer(int32_t layer)
{
    return layer >= 0 && layer < PhysicsManager::kLayerCount;
}

void LogInvalidLayers()
{
    ErrorString(Format("layer numbers must be between 0 and %d", PhysicsManager::kLayerCount - 1));
}

// Sets the class's bit of "OnTransformChanged"; on again only where the class handles it.
void SetTransformChangedSupport(int32_t classID, bool enabled)
{
    if (g_MessageHandler != nullptr)
        g_MessageHandler->SetMessageSupported(classID, kOnTransformChanged.messageID, enabled);
}

// The step rotation of an extrapolated body spinning at w for elapsed seconds.
Quaternionf ExtrapolatedRotation(const Vector3f& w, float elapsed)
{
    const float speed = Magnitude(w);
    // The negated comparison also catches NaN, which would otherwise spread into the rotation.
    if (!(speed > kMinimumExtrapolatedSpin))
        return Quaternionf::identity;
    // A quaternion takes half the angle: a spin of 2 radians per second about Y for 0.01 s turns
    // by 0.02, giving (0, sin 0.01, 0, cos 0.01).
    const float half = speed * elapsed * 0.5f;
    const Vector3f axis = (w / speed) * std::sin(half);
    const Quaternionf step(axis.x, axis.y, axis.z, std::cos(half));
    const float length = Magnitude(step);
    return length >= kMinimumExtrapolatedSpin ? step / length : Quaternionf::identity;
}
} // namespace

namespace
{
// A direction this short has none.
constexpr float kShortestDirection = 1e-5f;

// The unit direction of a ray; false when it is too short to have one.
bool UnitDirection(const Ray& ray, Vector3f& direction)
{
    const float length = Magnitude(ray.direction);
    // Written so that a NaN length fails as well. An infinite length is refused because dividing
    // by it would give zeros or NaN instead of a direction.
    if (!(length > kShortestDirection) || !std::isfinite(length))
        return false;
    direction = ray.direction / length;
    return true;
}
} // namespace

bool PhysicsManager::Raycast(const Ray& ray, float maxDistance, int32_t layerMask, PhysKit::RayHit& hit)
{
    PhysKit::Scene* scene = ::GetMainScene();
    Vector3f direction;
    // NaN needs its own test, since NaN <= 0 is false. Infinity passes and is handed to the scene
    // as it is, unlike in the sweeps.
    if (scene == nullptr || !UnitDirection(ray, direction) || std::isnan(maxDistance) || maxDistance <= 0.0f)
        return false;
    // The cast keeps the bits of the mask, so -1 becomes 0xFFFFFFFF and selects every layer bit.
    return scene->raycastClosestShape(ray.origin, direction, maxDistance, static_cast<uint32_t>(layerMask),
                                      hit);
}

const dynamic_array<PhysKit::RayHit>& PhysicsManager::RaycastAll(const Ray& ray, float maxDistance,
                                                                 int32_t layerMask)
{
    // Emptied, not freed: the storage serves every call.
    m_RaycastHits.resize_uninitialized(0);
    PhysKit::Scene* scene = ::GetMainScene();
    Vector3f direction;
    // A refused ray returns the list emptied above, not the hits of the previous call.
    if (scene == nullptr || !UnitDirection(ray, direction) || std::isnan(maxDistance) || maxDistance <= 0.0f)
        return m_RaycastHits;
    // Grown to full capacity so that the scene writes straight into the buffer, then cut to the
    // number written. The sort can order only the hits that fitted, at most kMaxRaycastHits.
    m_RaycastHits.resize_uninitialized(kMaxRaycastHits);
    const uint32_t count =
        scene->raycastAllShapes(ray.origin, direction, maxDistance, static_cast<uint32_t>(layerMask),
                                m_RaycastHits.data(), kMaxRaycastHits);
    m_RaycastHits.resize_uninitialized(count);
    SortNearestFirst(m_RaycastHits);
    return m_RaycastHits;
}

bool PhysicsManager::RaycastTest(const Ray& ray, float maxDistance, int32_t layerMask)
{
    PhysKit::RayHit hit;
    return Raycast(ray, maxDistance, layerMask, hit);
}

namespace
{
// The unit direction and the length of a sweep; false when there is none.
bool SweepMotion(const Vector3f& direction, float maxDistance, Vector3f& unit, float& length)
{
    // The origin plays no part here: UnitDirection reads only the ray's direction.
    if (!UnitDirection(Ray{Vector3f(0.0f, 0.0f, 0.0f), direction}, unit) || std::isnan(maxDistance) ||
        maxDistance <= 0.0f)
        return false;
    // An unbounded sweep gets the finite kInfiniteSweep in place of infinity.
    length = std::isinf(maxDistance) ? PhysicsManager::kInfiniteSweep : maxDistance;
    return true;
}
} // namespace

bool PhysicsManager::CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius,
                                 const Vector3f& direction, float maxDistance, PhysKit::RayHit& hit,
                                 int32_t layerMask)
{
    PhysKit::Scene* scene = ::GetMainScene();
    Vector3f unit;
    float length = 0.0f;
    if (scene == nullptr || !SweepMotion(direction, maxDistance, unit, length))
        return false;
    // The sweep fills a local, so the caller's hit is untouched when nothing is struck.
    PhysKit::RayHit found;
    if (scene->sweepCapsule(point1, point2, radius, unit, length, static_cast<uint32_t>(layerMask), false,
                            &found, 1) == 0)
        return false;
    hit = found;
    return true;
}

const dynamic_array<PhysKit::RayHit>& PhysicsManager::CapsuleCastAll(const Vector3f& point1,
                                                                     const Vector3f& point2, float radius,
                                                                     const Vector3f& direction,
                                                                     float maxDistance, int32_t layerMask)
{
    // This buffer is separate from the one of RaycastAll, so a raycast result stays valid across a
    // capsule cast and the reverse.
    m_SweepHits.resize_uninitialized(0);
    PhysKit::Scene* scene = ::GetMainScene();
    Vector3f unit;
    float length = 0.0f;
    if (scene == nullptr || !SweepMotion(direction, maxDistance, unit, length))
        return m_SweepHits;
    m_SweepHits.resize_uninitialized(kMaxRaycastHits);
    const uint32_t count =
        scene->sweepCapsule(point1, point2, radius, unit, length, static_cast<uint32_t>(layerMask), true,
                            m_SweepHits.data(), kMaxRaycastHits);
    m_SweepHits.resize_uninitialized(count);
    SortNearestFirst(m_SweepHits);
    return m_SweepHits;
}

const dynamic_array<Collider*>& PhysicsManager::OverlapSphere(const Vector3f& centre, float radius,
                                                              int32_t layerMask)
{
    m_OverlapColliders.resize_uninitialized(0);
    PhysKit::Scene* scene = ::GetMainScene();
    if (scene == nullptr)
        return m_OverlapColliders;
    // The shape pointers are needed only during this call, so they sit on the stack; no more than
    // kMaxOverlapShapes are asked for.
    PhysKit::Shape* shapes[kMaxOverlapShapes];
    const uint32_t count = scene->overlapSphereShapes(centre, radius, static_cast<uint32_t>(layerMask),
                                                      shapes, kMaxOverlapShapes);
    for (uint32_t i = 0; i < count; ++i)
    {
        // The kit shape's user data leads back to its collider. A shape without one is left out,
        // so the list can be shorter than count.
        if (auto* collider = static_cast<Collider*>(shapes[i]->getUserData()))
            m_OverlapColliders.push_back(collider);
    }
    return m_OverlapColliders;
}

bool PhysicsManager::CheckSphere(const Vector3f& centre, float radius, int32_t layerMask)
{
    PhysKit::Scene* scene = ::GetMainScene();
    PhysKit::Shape* shape = nullptr;
    // Room for one shape is enough, as only a non-zero count matters.
    return scene != nullptr &&
           scene->overlapSphereShapes(centre, radius, static_cast<uint32_t>(layerMask), &shape, 1) != 0;
}

bool PhysicsManager::CheckCapsule(const Vector3f& start, const Vector3f& end, float radius, int32_t layerMask)
{
    // The capsule is tested in two parts: the sphere at its start, then that same sphere swept to
    // its end.
    if (CheckSphere(start, radius, layerMask))
        return true;
    const Vector3f segment = end - start;
    const float length = Magnitude(segment);
    PhysKit::RayHit hit;
    // Both capsule ends are start, which makes the swept body a sphere. From (0, 0, 0) to (0, 2,
    // 0) it moves 2 along (0, 1, 0), with SweepMotion doing the normalising. When start and end
    // coincide, the sphere test alone decides.
    return length > 0.0f && CapsuleCast(start, start, radius, segment, length, hit, layerMask);
}

// The cast gives null when the object at the index is no PhysicsManager, so callers test the
// result.
PhysicsManager* GetPhysicsManager()
{
    // A test may put a stand-in of its own at the index.
    return dynamic_cast<PhysicsManager*>(GetManagerPtrFromContext(kPhysicsManagerIndex));
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)

template <class TransferFunction> void PhysicsManager::Transfer(TransferFunction& transfer)
{
    constexpr bool kReading = TransferFunction::IsReading();
    transfer.Transfer(m_Gravity, "m_Gravity", kMetaSimpleEditor | kMetaCompactStyle);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", kMetaSimpleEditor);

    // The kit holds these: they are read from it and written to it.
    float bounceThreshold = GetBounceThreshold();
    float sleepVelocity = GetSleepVelocity();
    float sleepAngularVelocity = GetSleepAngularVelocity();
    float maxAngularVelocity = GetMaxAngularVelocity();
    float minPenetration = GetMinPenetrationForPenalty();
    // Stored in the getters' units: plain velocities, not the kit's squares, and a bounce
    // threshold with the kit's sign turned.
    transfer.Transfer(bounceThreshold, "m_BounceThreshold");
    transfer.Transfer(sleepVelocity, "m_SleepVelocity");
    transfer.Transfer(sleepAngularVelocity, "m_SleepAngularVelocity");
    transfer.Transfer(maxAngularVelocity, "m_MaxAngularVelocity");
    transfer.Transfer(minPenetration, "m_MinPenetrationForPenalty");
    if constexpr (kReading)
    {
        // The setters also fill the shadow values, so settings read without an SDK object are
        // still kept.
        SetBounceThreshold(bounceThreshold);
        SetSleepVelocity(sleepVelocity);
        SetSleepAngularVelocity(sleepAngularVelocity);
        SetMaxAngularVelocity(maxAngularVelocity);
        SetMinPenetrationForPenalty(minPenetration);
    }

    transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
    // Clamped directly because SetSolverIterationCount ignores calls made without an SDK object.
    if constexpr (kReading)
        m_SolverIterationCount =
            std::clamp(m_SolverIterationCount, kMinimumSolverIterations, kMaximumSolverIterations);
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    // The single bool can leave the stream unaligned ahead of the matrix's words.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", kMetaReferencePart);
    // Older data may hold fewer words; the missing layers collide with every layer.
    if constexpr (kReading)
    {
        // Words that were read stay as they are and only the tail is filled.
        // ApplyLayerCollisionMatrix indexes kLayerCount words without checking the size, so the
        // matrix must not stay shorter.
        if (m_LayerCollisionMatrix.size() < kLayerCount)
            m_LayerCollisionMatrix.resize_initialized(kLayerCount, kAllLayersCollide);
    }
}

PhysicsManager::PhysicsManager(MemoryLabel label)
    : GlobalGameManager(label), m_Gravity(kDefaultGravity), m_ColliderClassIDs(label),
      m_LayerCollisionMatrix(label), m_RaycastHits(label), m_SweepHits(label), m_OverlapColliders(label)
{
    // Done before the SDK test, so that a manager without an SDK object still has a full matrix
    // and readable parameters.
    m_LayerCollisionMatrix.resize_initialized(kLayerCount, kAllLayersCollide);
    for (const PhysKit::InitialParameter& initial : PhysKit::kInitialParameterValues)
        m_ShadowParameters[initial.parameter] = initial.value;

    PhysKit::SDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return;
    // These go to the SDK alone: the shadow values keep the kit's initial numbers, which
    // GetKitParameter reads only without an SDK object.
    sdk->setParameter(PhysKit::kSkinWidth, kDefaultSkinWidth);
    sdk->setParameter(PhysKit::kContinuousCollisionDetection, 1.0f);
    sdk->setParameter(PhysKit::kContinuousCollisionEpsilon, 0.01f);
    SetupDefaultMaterial();
    // While the class tables are not ready the list stays empty, and SetColliderTransformMessages
    // then changes no class.
    if (AreClassTablesInitialized())
        FindAllDerivedClasses(ClassID::Collider, m_ColliderClassIDs, true);
}

// The lists' destructors unlink the bodies and records still filed in them.
PhysicsManager::~PhysicsManager() = default;

void PhysicsManager::Reset()
{
    GlobalGameManager::Reset();
    // Without an SDK object the manager's own members are left as they were too.
    if (GetPhysicsSDK() == nullptr)
        return;
    m_Gravity = kDefaultGravity;
    if (PhysKit::Scene* scene = GetMainScene())
        scene->setGravity(m_Gravity);
    // Only a short matrix is completed; layer pairs already set to ignore each other survive a
    // reset.
    if (m_LayerCollisionMatrix.size() < kLayerCount)
        m_LayerCollisionMatrix.resize_initialized(kLayerCount, kAllLayersCollide);
    m_SolverIterationCount = kDefaultSolverIterations;
    SetKitParameter(PhysKit::kSkinWidth, kDefaultSkinWidth);
}

void PhysicsManager::PostLoad(int32_t mode)
{
    // By the time the scene is told of the gravity, m_Gravity already holds the loaded value.
    // SetGravity would see no change and return, so the scene is called directly.
    GlobalGameManager::PostLoad(mode);
    PhysKit::Scene* scene = GetMainScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    // Loading settings wakes no body.
    scene->setGravity(m_Gravity);
    ApplyLayerCollisionMatrix();
    if (GetPhysicsManager() != nullptr)
        SetupDefaultMaterial();
}

// Needs a main scene, which PostLoad has checked before calling.
void PhysicsManager::ApplyLayerCollisionMatrix()
{
    PhysKit::Scene* scene = GetMainScene();
    for (int32_t i = 0; i < kLayerCount; ++i)
    {
        // Starts at i because one call covers the pair: for layers 2 and 5, bit 5 of word 2
        // decides, and bit 2 of word 5 is not read.
        for (int32_t j = i; j < kLayerCount; ++j)
            scene->setGroupCollisionFlag(static_cast<uint16_t>(i), static_cast<uint16_t>(j),
                                         ((m_LayerCollisionMatrix[i] >> j) & 1u) != 0);
    }
}

void PhysicsManager::SetupDefaultMaterial()
{
    // Resolved before the scene is looked at, since a PhysicMaterial compares itself with this
    // pointer to learn whether it is the default. An object of another class gives null.
    m_ResolvedDefaultMaterial =
        dynamic_cast<PhysicMaterial*>(InstanceIDToObject(m_DefaultMaterial.GetInstanceID()));
    PhysKit::Scene* scene = GetMainScene();
    PhysKit::Material* defaultMaterial = scene != nullptr ? scene->getMaterialFromIndex(0) : nullptr;
    if (defaultMaterial == nullptr)
        return;
    // An asset that has not been post-loaded may have no kit material yet. The values below then
    // serve until its PostLoad, which copies it into index 0 through RefreshDefaultMaterial.
    if (m_ResolvedDefaultMaterial != nullptr && m_ResolvedDefaultMaterial->GetKitMaterial() != nullptr)
    {
        m_ResolvedDefaultMaterial->ApplyToDefaultMaterial();
        return;
    }
    PhysKit::MaterialDesc desc;
    desc.dynamicFriction = 0.6f;
    desc.staticFriction = 0.6f;
    desc.restitution = 0.0f;
    desc.dirOfAnisotropy = Vector3f(1.0f, 0.0f, 0.0f);
    defaultMaterial->loadFromDesc(desc);
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    // Without this test, setting the same gravity every frame would wake the dynamic bodies each
    // time and keep them from sleeping.
    if (gravity.x == m_Gravity.x && gravity.y == m_Gravity.y && gravity.z == m_Gravity.z)
        return;
    m_Gravity = gravity;
    PhysKit::Scene* scene = GetMainScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    scene->setGravity(gravity);
    // A sleeping body would go on resting as it did under the old gravity, so the dynamic ones are
    // woken for a short while.
    PhysKit::Actor* const* actors = scene->getActors();
    for (uint32_t i = 0; i < scene->getNbActors(); ++i)
    {
        if (actors[i]->isDynamic())
            actors[i]->wakeUp(kGravityWakeCounter);
    }
}

void PhysicsManager::SetKitParameter(PhysKit::SDKParameter parameter, float value)
{
    // The shadow is written with or without an SDK object, so a value set without one can still be
    // read back.
    m_ShadowParameters[parameter] = value;
    if (PhysKit::SDK* sdk = GetPhysicsSDK())
        sdk->setParameter(parameter, value);
}

float PhysicsManager::GetKitParameter(PhysKit::SDKParameter parameter) const
{
    const PhysKit::SDK* sdk = GetPhysicsSDK();
    return sdk != nullptr ? sdk->getParameter(parameter) : m_ShadowParameters[parameter];
}

float PhysicsManager::GetBounceThreshold() const
{
    // The kit holds the threshold negated: 2 is kept as -2, and this turns it back.
    return -GetKitParameter(PhysKit::kBounceThreshold);
}

void PhysicsManager::SetBounceThreshold(float threshold)
{
    SetKitParameter(PhysKit::kBounceThreshold, -threshold);
}

float PhysicsManager::GetSleepVelocity() const
{
    // The kit holds the square of the speed: 0.2 is kept as 0.04, and the root gives 0.2 again.
    return std::sqrt(GetKitParameter(PhysKit::kDefaultSleepLinearVelocitySquared));
}

void PhysicsManager::SetSleepVelocity(float velocity)
{
    SetKitParameter(PhysKit::kDefaultSleepLinearVelocitySquared, velocity * velocity);
}

float PhysicsManager::GetSleepAngularVelocity() const
{
    return std::sqrt(GetKitParameter(PhysKit::kDefaultSleepAngularVelocitySquared));
}

void PhysicsManager::SetSleepAngularVelocity(float velocity)
{
    SetKitParameter(PhysKit::kDefaultSleepAngularVelocitySquared, velocity * velocity);
}

float PhysicsManager::GetMaxAngularVelocity() const
{
    return GetKitParameter(PhysKit::kMaxAngularVelocity);
}

void PhysicsManager::SetMaxAngularVelocity(float velocity)
{
    SetKitParameter(PhysKit::kMaxAngularVelocity, velocity);
}

float PhysicsManager::GetMinPenetrationForPenalty() const
{
    // This setting is the kit's skin width, so it shares one parameter with the default that the
    // constructor and Reset write. Without an SDK object the result is a fixed 1, not the shadow
    // value.
    return GetPhysicsSDK() != nullptr ? GetKitParameter(PhysKit::kSkinWidth) : kMinPenetrationWithoutKit;
}

void PhysicsManager::SetMinPenetrationForPenalty(float penetration)
{
    SetKitParameter(PhysKit::kSkinWidth, penetration);
}

void PhysicsManager::SetSolverIterationCount(int32_t count)
{
    // With an SDK object, 0 becomes 1 and 500 becomes 100; without one the call has no effect.
    if (GetPhysicsSDK() != nullptr)
        m_SolverIterationCount = std::clamp(count, kMinimumSolverIterations, kMaximumSolverIterations);
}

void PhysicsManager::IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore)
{
    if (!IsValidLayer(layer1) || !IsValidLayer(layer2))
    {
        LogInvalidLayers();
        return;
    }
    // The scene gets the flag for the running simulation, while the matrix keeps it for storing
    // and for the next ApplyLayerCollisionMatrix. The scene's flag means that the layers collide,
    // hence the negation.
    if (PhysKit::Scene* scene = GetMainScene())
        scene->setGroupCollisionFlag(static_cast<uint16_t>(layer1), static_cast<uint16_t>(layer2), !ignore);
    SetLayerPairIgnored(m_LayerCollisionMatrix.data(), layer1, layer2, ignore);
}

bool PhysicsManager::GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const
{
    if (!IsValidLayer(layer1) || !IsValidLayer(layer2))
    {
        LogInvalidLayers();
        return false;
    }
    const PhysKit::Scene* scene = GetMainScene();
    // The answer comes from the scene and not from the matrix; without a scene no pair counts as
    // ignored.
    return scene != nullptr &&
           !scene->getGroupCollisionFlag(static_cast<uint16_t>(layer1), static_cast<uint16_t>(layer2));
}

void PhysicsManager::IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore)
{
    // The flag is set on a pair of kit shapes, so both colliders must have a shape at this moment.
    PhysKit::Shape* shape1 = collider1 != nullptr ? collider1->GetShape() : nullptr;
    PhysKit::Shape* shape2 = collider2 != nullptr ? collider2->GetShape() : nullptr;
    if (shape1 == nullptr || shape2 == nullptr)
    {
        ErrorString(
            "Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision");
        return;
    }
    // Passing 0 clears the pair's flags and lets the two collide again. The manager keeps no
    // record of the pair; the setting is held by the scene.
    if (PhysKit::Scene* scene = GetMainScene())
        scene->setShapePairFlags(*shape1, *shape2, ignore ? PhysKit::kShapePairIgnore : 0u);
}

void PhysicsManager::AddRigidbodyToDepthList(int32_t depth, ListNode<PhysicsBody>& node)
{
    // The last list takes in all deeper bodies, and among those only the order of filing remains.
    if (depth >= kDepthListCount - 1)
    {
        ErrorString(
            "Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kDepthListCount - 1;
    }
    depth = std::max(depth, 0);
    m_DepthLists[depth].push_back(node);
    // The bit tells WriteBackPoses which lists to visit. The one must be 64 bits wide, because
    // shifting a 32-bit int by 32 or more is undefined.
    m_FiledDepths |= uint64_t{1} << depth;
}

// Switches the message for whole collider classes, not for single objects. Code that turns it off
// has to turn it on again, or colliders no longer hear that their transforms changed.
void PhysicsManager::SetColliderTransformMessages(bool enabled)
{
    for (const int32_t classID : m_ColliderClassIDs)
        SetTransformChangedSupport(classID, enabled);
    m_ColliderTransformMessages = enabled;
}

void PhysicsManager::FixedUpdate()
{
    PhysKit::Scene* scene = GetMainScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    // The pose before the step is one end of the blend in UpdateInterpolation, so it has to be
    // read before simulate changes it.
    for (auto* node = m_InterpolationList.begin(); node != m_InterpolationList.end(); node = node->GetNext())
    {
        InterpolationRecord& record = *node->GetOwner();
        // Lets UpdateInterpolation move this body again after the step.
        record.skip = 0;
        const PhysicsBody* body = record.body;
        // Mode 1 blends between two poses and needs the old one; mode 2 extrapolates from the
        // current pose alone.
        if (body != nullptr && body->actor != nullptr && body->interpolation == 1)
        {
            record.previousPosition = body->actor->getGlobalPosition();
            record.previousRotation = body->actor->getGlobalOrientation();
        }
    }
    if (PhysKit::Scene* inactive = GetInactiveBodyScene())
        inactive->flushCaches();
    // The results are fetched before poses are read back or reports sent, as both depend on the
    // finished step.
    scene->simulate(GetTimeManager().GetFixedDeltaTime());
    scene->flushStream();
    scene->fetchResults(true);

    // With no body filed nothing is written, and the colliders need not be told to stop
    // listening; static triggers and colliders still report.
    if (m_FiledDepths != 0)
    {
        // The poses about to be written come from the kit itself; with the messages on, colliders
        // would react to them as if something else had moved the objects.
        SetColliderTransformMessages(false);
        WriteBackPoses();
        SetColliderTransformMessages(true);
    }
    // Follows the write-back, so that whoever receives a report sees the transforms where the step
    // left them.
    ProcessReports();
}

void PhysicsManager::ProcessReports()
{
    DispatchPhysicsReports();
}

void PhysicsManager::WriteBackPoses()
{
    // Shallow depths go first: placing a parent moves its children, so a nested body has to be
    // written afterwards to end at its own world pose.
    for (int32_t depth = 0; depth < kDepthListCount; ++depth)
    {
        const uint64_t bit = uint64_t{1} << depth;
        if ((m_FiledDepths & bit) == 0)
            continue;
        const IntrusiveList<PhysicsBody>& list = m_DepthLists[depth];
        // Bodies leave their lists by themselves; a list found empty is forgotten.
        if (list.empty())
            m_FiledDepths &= ~bit;
        for (auto* node = list.begin(); node != list.end(); node = node->GetNext())
        {
            const PhysicsBody& body = *node->GetOwner();
            if (body.actor == nullptr || body.transform == nullptr || body.actor->isSleeping() ||
                body.kinematicPosePushed)
                continue;
            body.transform->SetPositionAndRotation(body.actor->getGlobalPosition(),
                                                   body.actor->getGlobalOrientation());
            GameObject* gameObject = body.transform->GetGameObjectOrNull();
            // Asked first, so that the velocity is read and sent only for objects that listen.
            if (gameObject != nullptr && gameObject->WillHandleMessage(kOnDidVelocityChange))
            {
                Vector3f velocity = body.actor->getLinearVelocity();
                MessageData data;
                data.type = kMessageParameterVector3;
                // Points at a local, so the receiver may use it only while SendMessageAny runs.
                data.value.pointer = &velocity;
                gameObject->SendMessageAny(kOnDidVelocityChange, data);
            }
        }
    }
}

// Runs the scene without letting time pass and sends the reports that come of it. Poses are not
// written back and the interpolation records are left alone.
void PhysicsManager::StepZeroTime()
{
    PhysKit::Scene* scene = GetMainScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    scene->simulate(0.0f);
    scene->flushCaches();
    scene->flushStream();
    scene->fetchResults(true);
    ProcessReports();
}

// Replaces what UpdateInterpolation showed with the poses the kit holds. It writes without
// notification, so that the correction is not taken for a move. Sleeping bodies are passed over,
// as they are there.
void PhysicsManager::RestoreInterpolatedPoses()
{
    if (GetPhysicsSDK() == nullptr)
        return;
    for (auto* node = m_InterpolationList.begin(); node != m_InterpolationList.end(); node = node->GetNext())
    {
        const PhysicsBody* body = node->GetOwner()->body;
        if (body == nullptr || body->actor == nullptr || body->transform == nullptr ||
            body->actor->isSleeping())
            continue;
        body->transform->SetPositionAndRotationWithoutNotification(body->actor->getGlobalPosition(),
                                                                   body->actor->getGlobalOrientation());
    }
}

void PhysicsManager::UpdateInterpolation()
{
    if (GetPhysicsSDK() == nullptr)
        return;
    const TimeManager& time = GetTimeManager();
    const float elapsed = static_cast<float>(time.GetCurTime()) - static_cast<float>(time.GetFixedTime());
    // The share of the step already gone: with steps of 0.02 s and 0.01 s since the last one, t is
    // 0.5. The clamp keeps a blended body between its two poses.
    const float t = std::clamp(elapsed / time.GetFixedDeltaTime(), 0.0f, 1.0f);

    // The poses written below are only for show between steps. With the messages on, colliders and
    // rigidbodies would be told of them as real moves.
    SetColliderTransformMessages(false);
    SetTransformChangedSupport(ClassID::Rigidbody, false);
    for (auto* node = m_InterpolationList.begin(); node != m_InterpolationList.end(); node = node->GetNext())
    {
        const InterpolationRecord& record = *node->GetOwner();
        const PhysicsBody* body = record.body;
        // A non-zero skip holds the body back until the next FixedUpdate clears it and, for mode
        // 1, records a fresh previous pose.
        if (record.skip != 0 || body == nullptr || body->actor == nullptr || body->transform == nullptr ||
            body->actor->isSleeping())
            continue;
        const PhysKit::Actor& actor = *body->actor;
        if (body->interpolation == 2)
        {
            // Uses the elapsed time without the clamp, so the body runs on past its last pose: at
            // 3 units per second and 0.01 s it is shown 0.03 ahead.
            const Vector3f position = actor.getGlobalPosition() + actor.getLinearVelocity() * elapsed;
            // The step rotation stands on the left, so the spin is applied about the world's axes
            // after the body's own orientation.
            const Quaternionf rotation =
                ExtrapolatedRotation(actor.getAngularVelocity(), elapsed) * actor.getGlobalOrientation();
            body->transform->SetPositionAndRotation(position, rotation);
        }
        else if (body->interpolation == 1)
        {
            // A blended body is shown up to one step behind the simulation: heights of 1.0 before
            // and 1.2 after the step give 1.1 at t = 0.5.
            const Vector3f position = record.previousPosition * (1.0f - t) + actor.getGlobalPosition() * t;
            const Quaternionf rotation =
                QuaternionSlerp(record.previousRotation, actor.getGlobalOrientation(), t);
            body->transform->SetPositionAndRotation(position, rotation);
        }
    }
    // The loop above only continues and never returns, so both switches are reached once the
    // messages are off.
    SetColliderTransformMessages(true);
    SetTransformChangedSupport(ClassID::Rigidbody, true);
}

PhysKit::Scene* PhysicsManager::GetClothScene()
{
    PhysKit::SDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    // No cloth component exists yet, so every scene of the pool is without cloths and the
    // first slot, made on the way when empty, is the one.
    for (PhysKit::Scene*& slot : GetClothScenePool())
    {
        // The slot is a reference to the pool's own entry, so a scene made here is found again by
        // the next call. If none could be made, the next slot is tried.
        if (slot == nullptr)
            slot = CreateTimedScene(*sdk);
        if (slot != nullptr)
            return slot;
    }
    return nullptr;
}

// Ends the life of the scenes handed out by GetClothScene, so a pointer from there must not be
// kept beyond this call.
void PhysicsManager::StepCloth()
{
    PhysKit::SDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return;
    const float delta = GetTimeManager().GetDeltaTime();
    // A value of 0 means that no frame has been measured yet, so the first delta is taken whole.
    // Later ones count for one percent: 0.02 so far and a new 0.03 give 0.0201.
    m_SmoothedClothDelta =
        m_SmoothedClothDelta == 0.0f ? delta : 0.01f * delta + 0.99f * m_SmoothedClothDelta;
    // A scene that holds no cloths is released; none holds any until the cloth components
    // exist.
    for (PhysKit::Scene*& slot : GetClothScenePool())
    {
        if (slot != nullptr)
            sdk->releaseScene(*slot);
        // Cleared so that GetClothScene finds an empty slot and makes a new scene instead of
        // returning the released one.
        slot = nullptr;
    }
}
