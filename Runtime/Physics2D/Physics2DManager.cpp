/*
 * Steps one Box2D world per process and carries its results to the engine's transforms. In a fixed
 * step, the poses of bodies to be smoothed are captured before the solver runs; awake bodies' new
 * poses are then written out by hierarchy depth, and contacts are reported last. In a frame
 * update, the bodies in the interpolation list get a blended or projected pose, while the Box2D
 * bodies keep theirs. The list is rebuilt inside a fixed step once the dirty flag is set, so a
 * change in the depth lists reaches the frame update one step later. World, ground body and
 * manager are created and destroyed together, in an order their pointers to each other require.
 */
#include "Runtime/Physics2D/Physics2DManager.h"

#include <cmath>
#include <functional>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DPendingCalls.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// The module's process-wide state; main thread.
struct Physics2DGlobals
{
    Physics2DManager* manager = nullptr;
    b2World* world = nullptr;
    // Owned by the world: deleting the world frees it.
    b2Body* groundBody = nullptr;
    // Counts the worlds made, so that a body pointer kept across a cleanup is known stale.
    uint32_t worldGeneration = 0;
};
Physics2DGlobals g_Physics2D;

// Counts ancestors, so a root gives 0 and a grandchild 2. The result indexes the depth lists and
// is therefore capped: 70 ancestors give 63, and bodies that deep share the last list in link
// order.
int32_t TransformDepth(const Transform& transform)
{
    int32_t depth = 0;
    for (const Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent())
        ++depth;
    return depth < Physics2DManager::kDepthListCount ? depth : Physics2DManager::kDepthListCount - 1;
}

void SetMessageSupport(int32_t classID, bool on)
{
    if (g_MessageHandler != nullptr)
        g_MessageHandler->SetMessageSupported(classID, kOnTransformChanged.messageID, on);
}
} // namespace

// Unlinking first makes this a move for a node already in a list. An empty list needs no special
// case, since its head points at itself.
void BodyList2D::PushBack(BodyListNode2D& node)
{
    Unlink(node);
    node.previous = head.previous;
    node.next = &head;
    head.previous->next = &node;
    head.previous = &node;
}

// Needs no list argument, because the neighbours hold all that changes. Both links end up null,
// which marks the node as unlinked and makes a second call do nothing.
void BodyList2D::Unlink(BodyListNode2D& node)
{
    if (!node.IsLinked())
        return;
    node.previous->next = node.next;
    node.next->previous = node.previous;
    node.previous = node.next = nullptr;
}

void BodyList2D::Clear()
{
    // Each pass makes the following node the first one, so the loop ends at the head. Nodes are
    // embedded in their bodies and are not freed here.
    while (!IsEmpty())
        Unlink(*head.next);
}

// The mix depends on order: (a, b) and (b, a) are different keys, in the hash as in the
// comparison.
size_t ColliderPair2DHash::operator()(const ColliderPair2D& pair) const
{
    const size_t first = std::hash<const void*>()(pair.first);
    return first ^
           (std::hash<const void*>()(pair.second) + 0x9e3779b97f4a7c15ull + (first << 6) + (first >> 2));
}

Physics2DManager::Physics2DManager()
    : m_Listener(new CollisionListener2D()), m_Filter(new ContactFilter2D()), m_SensorPass(new SensorPass2D())
{
    FindAllDerivedClasses(ClassID::Collider2D, m_ColliderClassIDs, true);
}

// The world holds plain pointers to the listener and filter, so it has to be deleted before the
// manager.
Physics2DManager::~Physics2DManager()
{
    delete m_SensorPass;
    delete m_Filter;
    delete m_Listener;
}

ScriptingObject* Physics2DManager::ConvertCollision2DToScripting(void* collision)
{
    return collision != nullptr ? CreateCollision2D(*static_cast<ContactRecord2D*>(collision)) : nullptr;
}

void Physics2DManager::AddRigidbody(Rigidbody2D& body)
{
    const GameObject* gameObject = body.GetGameObjectOrNull();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // A body without a game object or transform is listed at depth 0.
    const int32_t depth = transform != nullptr ? TransformDepth(*transform) : 0;
    m_DepthLists[depth].PushBack(body.m_DepthNode);
    m_ListsDirty = 1;
}

void Physics2DManager::RemoveRigidbody(Rigidbody2D& body)
{
    // Both links go, so neither the fixed step nor the frame update can reach the body through a
    // list afterwards.
    BodyList2D::Unlink(body.m_DepthNode);
    BodyList2D::Unlink(body.m_InterpolationNode);
    m_ListsDirty = 1;
}

void Physics2DManager::RemoveRigidbodyContacts(Rigidbody2D& body)
{
    m_Listener->RemoveRigidbody(body);
}

void Physics2DManager::SetColliderContactState(Collider2D& collider, int32_t state)
{
    m_Listener->SetColliderState(collider, state);
}

void Physics2DManager::RemoveColliderContacts(Collider2D& collider)
{
    m_Listener->RemoveCollider(collider);
}

void Physics2DManager::ForgetFixture(b2Fixture* fixture)
{
    m_SensorPass->Forget(fixture);
}

// A plain switch without nesting: after two calls with off, a single on restores the messages.
void Physics2DManager::SetColliderTransformMessages(bool on)
{
    for (int32_t classID : m_ColliderClassIDs)
        SetMessageSupport(classID, on);
    m_ColliderTransformMessages = on ? 1 : 0;
}

void Physics2DManager::FixedUpdate()
{
    // Has to run before the step, while the bodies still hold the old pose. A body linked by the
    // rebuild below is first captured here in the following step.
    for (BodyListNode2D* node = m_InterpolationList.First(); node != m_InterpolationList.End();
         node = node->next)
    {
        Rigidbody2D& body = *node->owner;
        if (!body.IsBodyActive())
            continue;
        if (body.m_Interpolate == kBodyInterpolationNone)
            body.m_HasPreviousPose = 0;
        else
            body.CapturePreviousPose();
    }

    const Physics2DSettings* settings = GetPhysics2DSettings();
    g_Physics2D.world->Step(GetTimeManager().GetFixedDeltaTime(),
                            settings ? settings->GetVelocityIterations() : 8,
                            settings ? settings->GetPositionIterations() : 3);
    // The solver writes every island member back, the ground body included: a body that went
    // NaN and is jointed to the ground turns the ground's pose NaN too (0 x NaN), which would
    // corrupt every collider on it. The ground never moves; put it back.
    b2Body* ground = g_Physics2D.groundBody;
    if (!std::isfinite(ground->GetPosition().x) || !std::isfinite(ground->GetPosition().y) ||
        !std::isfinite(ground->GetAngle()))
        ground->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    // Runs on the poses just solved and is handed the listener, so it must come before the
    // contacts are reported.
    m_SensorPass->Run(*g_Physics2D.world, *m_Listener, *m_Filter);

    // The writes below copy poses out of Box2D, so colliders need not be told of them as if the
    // transforms had been moved from outside.
    SetColliderTransformMessages(false);
    const bool rebuild = m_ListsDirty != 0;
    if (rebuild)
        m_InterpolationList.Clear();
    // Shallow lists come first because writing a parent's transform carries its children along; a
    // child written earlier would be dragged off its solved pose.
    for (BodyList2D& list : m_DepthLists)
    {
        for (BodyListNode2D* node = list.First(); node != list.End();)
        {
            // A transform write may re-link this node (a parent change); read on first.
            BodyListNode2D* next = node->next;
            Rigidbody2D& body = *node->owner;
            if (body.IsBodyActive())
            {
                body.FinishMovePosition();
                body.FinishMoveRotation();
                if (rebuild && body.m_Interpolate != kBodyInterpolationNone)
                    m_InterpolationList.PushBack(body.m_InterpolationNode);
                // A sleeping body has not moved, so its transform is left alone. The scripted
                // moves above are finished for it all the same.
                if (body.m_Body->IsAwake())
                    WriteBodyPose(body);
            }
            node = next;
        }
    }
    m_ListsDirty = 0;
    SetColliderTransformMessages(true);
    // Comes last, so code run by a report finds the transforms at their new poses and the collider
    // messages on again.
    m_Listener->ReportContacts();
}

void Physics2DManager::WriteBodyPose(Rigidbody2D& body)
{
    b2Body* b = body.m_Body;
    const b2Vec2 position = b->GetPosition();
    // The pose is read from the body again below, so what gets written is the pose after the
    // reset.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(b->GetAngle()))
        body.ResetBodyAfterInvalidPose();
    Transform& transform = *body.GetGameObject().GetTransform();
    // Box2D has no depth: x and y are replaced and the transform's own z is kept.
    Vector3f worldPosition = transform.GetPosition();
    worldPosition.x = b->GetPosition().x;
    worldPosition.y = b->GetPosition().y;
    // A rotation about z alone (the usual 2D case) is rebuilt from the angle directly: the
    // same quaternion the Euler round trip gives, without its arc tangents and six sines.
    const Quaternionf current = transform.GetRotation();
    Quaternionf rotation;
    if (current.x == 0.0f && current.y == 0.0f)
    {
        // A quaternion holds half the angle: a quarter turn, 1.5708 radians, gives z and w of
        // about 0.7071.
        const float half = b->GetAngle() * 0.5f;
        rotation = Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half));
    }
    else
    {
        Vector3f euler = QuaternionToEuler(current);
        euler.z = b->GetAngle();
        rotation = EulerToQuaternion(euler);
    }
    // The flag is up just for the write, which lets code reached through it tell this write from a
    // move made elsewhere.
    body.m_WritingTransform = 1;
    transform.SetPositionAndRotation(worldPosition, rotation);
    body.m_LastWrittenPosition = worldPosition;
    body.m_WritingTransform = 0;
}

void Physics2DManager::Update()
{
    if (m_InterpolationList.IsEmpty())
        return;
    SetColliderTransformMessages(false);
    // Also silences the bodies, which the fixed step leaves on: the poses written here are for
    // display and must not be taken as moves of the body.
    SetMessageSupport(ClassID::Rigidbody2D, false);

    const TimeManager& time = GetTimeManager();
    // The difference is taken in double: both times grow without bound.
    const float elapsed = static_cast<float>(time.GetCurTime() - time.GetFixedTime());
    // The share of a fixed step gone by: 0.005 s into a step of 0.02 s gives 0.25. The clamped
    // value serves interpolation; extrapolation uses the elapsed seconds themselves.
    const float t = elapsed / time.GetFixedDeltaTime();
    const float f = t < 0.0f ? 0.0f : std::fmin(t, 1.0f);

    for (BodyListNode2D* node = m_InterpolationList.First(); node != m_InterpolationList.End();
         node = node->next)
    {
        Rigidbody2D& body = *node->owner;
        if (!body.IsBodyActive() || !body.m_HasPreviousPose || body.m_Interpolate == kBodyInterpolationNone ||
            !body.m_Body->IsAwake())
            continue;
        const Vector3f current = body.GetBodyPosition();
        const Quaternionf currentRotation = body.GetBodyRotation();
        Vector3f position;
        Quaternionf rotation;
        if (body.m_Interpolate == kBodyInterpolate)
        {
            // Shows a pose up to one step behind the solver: from x = 2 to x = 4 with f = 0.25 it
            // gives 2.5.
            position = body.m_PreviousPosition + f * (current - body.m_PreviousPosition);
            rotation = QuaternionSlerp(body.m_PreviousRotation, currentRotation, f);
        }
        else
        {
            // Projects ahead of the last step: x = 4 at 10 units per second, 0.005 s later, is
            // shown at 4.05.
            const Vector2f velocity = body.GetVelocity();
            position =
                Vector3f(current.x + elapsed * velocity.x, current.y + elapsed * velocity.y, current.z);
            const float w = body.GetAngularVelocity();
            rotation = currentRotation;
            if (std::fabs(w) >= 1e-6f)
            {
                // The angular velocity is in degrees per second, hence the factor pi / 180. The
                // sign goes on the sine alone: -90 over 0.02 s is a turn of -1.8 degrees, with z
                // about -0.0157.
                const float half = elapsed * std::fabs(w) * 0.017453292f * 0.5f;
                const Quaternionf turn(0.0f, 0.0f, std::sin(half) * (w < 0.0f ? -1.0f : 1.0f),
                                       std::cos(half));
                rotation = turn * currentRotation;
            }
        }
        Transform& transform = *body.GetGameObject().GetTransform();
        body.m_WritingTransform = 1;
        transform.SetPositionAndRotation(position, rotation);
        body.m_LastWrittenPosition = position;
        body.m_WritingTransform = 0;
    }

    SetMessageSupport(ClassID::Rigidbody2D, true);
    SetColliderTransformMessages(true);
}

void Physics2DManager::IgnoreCollision(Collider2D* collider1, Collider2D* collider2, bool ignore)
{
    if (collider1 == nullptr || collider2 == nullptr || collider1 == collider2)
        return;
    // The lower instance ID goes first, so both argument orders reach one entry: IDs 12 and 7 are
    // stored as (7, 12).
    ColliderPair2D pair{collider1, collider2};
    if (reinterpret_cast<Object*>(collider2)->GetInstanceID() <
        reinterpret_cast<Object*>(collider1)->GetInstanceID())
        pair = ColliderPair2D{collider2, collider1};
    // Removing a pair that was not ignored changes nothing and returns before the refiltering.
    if (ignore)
        m_IgnoredPairs[pair] = 1;
    else if (m_IgnoredPairs.erase(pair) == 0)
        return;
    // Done after the map has changed, so that filtering started from here sees the new state.
    collider1->RefilterShapes();
    collider2->RefilterShapes();
}

bool Physics2DManager::GetIgnoreCollision(Collider2D* collider1, Collider2D* collider2) const
{
    if (collider1 == nullptr || collider2 == nullptr || collider1 == collider2)
        return false;
    // Looks up both orders instead of comparing instance IDs.
    return m_IgnoredPairs.contains(ColliderPair2D{collider1, collider2}) ||
           m_IgnoredPairs.contains(ColliderPair2D{collider2, collider1});
}

// Scans the whole map, as a collider can stand on either side of a key. Keys are bare addresses,
// so an entry outliving its collider could match a later one at the same address.
void Physics2DManager::RemoveIgnoredPairs(Collider2D* collider)
{
    std::erase_if(m_IgnoredPairs, [collider](const auto& entry)
                  { return entry.first.first == collider || entry.first.second == collider; });
}

// The manager comes first, because its listener and filter are handed to the world. A default body
// definition is static at the origin with angle 0, the pose the fixed step restores.
void InitializePhysics2D()
{
    g_Physics2D.manager = new Physics2DManager();
    SetIPhysics2D(g_Physics2D.manager);
    g_Physics2D.world = new b2World(b2Vec2(0.0f, -9.81f));
    ++g_Physics2D.worldGeneration;
    b2BodyDef ground;
    g_Physics2D.groundBody = g_Physics2D.world->CreateBody(&ground);
    g_Physics2D.world->SetContactListener(g_Physics2D.manager->GetListener());
    g_Physics2D.world->SetContactFilter(g_Physics2D.manager->GetFilter());
}

void CleanupPhysics2D()
{
    // Must precede the world's deletion, which frees the world's joints and bodies.
    if (g_Physics2D.world != nullptr)
        ForgetWorldJoints(*g_Physics2D.world);
    delete g_Physics2D.world;
    g_Physics2D.world = nullptr;
    // Nothing may reach the ground body once its world is gone.
    g_Physics2D.groundBody = nullptr;
    delete g_Physics2D.manager;
    g_Physics2D.manager = nullptr;
    SetIPhysics2D(nullptr);
}

Physics2DManager* GetPhysics2DManager()
{
    return g_Physics2D.manager;
}

b2World* GetPhysics2DWorld()
{
    return g_Physics2D.world;
}

b2Body* GetPhysics2DGroundBody()
{
    return g_Physics2D.groundBody;
}

// Zero before the first world and 1 for that one; cleanup does not reset it.
uint32_t GetPhysics2DWorldGeneration()
{
    return g_Physics2D.worldGeneration;
}

void Physics2DFixedUpdateHook()
{
    if (g_Physics2D.manager != nullptr)
        g_Physics2D.manager->FixedUpdate();
}

void Physics2DUpdateHook()
{
    if (g_Physics2D.manager != nullptr)
        g_Physics2D.manager->Update();
}
