#pragma once

// The 2D physics module's spine: the one Box2D world of the process with its static ground
// body, and the manager published as the engine's IPhysics2D. The manager keeps the bodies
// in hierarchy-depth lists, steps the world each fixed step writing body poses back to the
// transforms, interpolates the bodies that ask for it each frame, and keeps the collider
// pairs scripts asked to ignore. Everything runs on the main thread.

#include <cstdint>
#include <unordered_map>

#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DQueries.h"

class Collider2D;
class CollisionListener2D;
class ContactFilter2D;
class Rigidbody2D;
class SensorPass2D;

// A link of the manager's body lists, embedded in Rigidbody2D; unlinked while previous is
// null. Not serialized.
struct BodyListNode2D
{
    BodyListNode2D* previous = nullptr;
    BodyListNode2D* next = nullptr;
    Rigidbody2D* owner = nullptr;
    bool IsLinked() const { return previous != nullptr; }
};

// A circular list whose head is a node of its own (previous = last, next = first).
class BodyList2D
{
public:
    BodyList2D() { head.previous = head.next = &head; }
    BodyList2D(const BodyList2D&) = delete;
    BodyList2D& operator=(const BodyList2D&) = delete;
    ~BodyList2D() { Clear(); }

    bool IsEmpty() const { return head.next == &head; }
    void PushBack(BodyListNode2D& node);
    static void Unlink(BodyListNode2D& node);
    // Unlinks every node.
    void Clear();
    BodyListNode2D* First() { return head.next; }
    BodyListNode2D* End() { return &head; }

private:
    BodyListNode2D head;
};

// Two colliders, the one with the lower instance ID first.
struct ColliderPair2D
{
    Collider2D* first = nullptr;
    Collider2D* second = nullptr;
    bool operator==(const ColliderPair2D&) const = default;
};

struct ColliderPair2DHash
{
    size_t operator()(const ColliderPair2D& pair) const;
};

class Physics2DManager : public IPhysics2D
{
public:
    static constexpr int32_t kDepthListCount = 64;

    Physics2DManager();
    ~Physics2DManager() override;

    ScriptingObject* ConvertCollision2DToScripting(void* collision) override;
    int32_t GetRayIntersection(const Ray& ray, float distance, int32_t layerMask, RaycastHit2DRecord* hits,
                               int32_t capacity) override;
    Collider2D* OverlapPoint(const Vector2f& point, int32_t layerMask, float minDepth,
                             float maxDepth) override;
    int32_t OverlapPointAll(const Vector2f& point, int32_t layerMask, float minDepth, float maxDepth,
                            dynamic_array<Object*>& colliders) override;

    // The 2D scene queries (Physics2DQueries.cpp, which tells their rules); they read the
    // world and change nothing.
    int32_t Linecast(const Vector2f& start, const Vector2f& end, int32_t layerMask, float minDepth,
                     float maxDepth, RaycastHit2D* hits, int32_t capacity);
    int32_t LinecastAll(const Vector2f& start, const Vector2f& end, int32_t layerMask, float minDepth,
                        float maxDepth, RaycastHit2DList& hits);
    int32_t Raycast(const Vector2f& origin, const Vector2f& direction, float distance, int32_t layerMask,
                    float minDepth, float maxDepth, RaycastHit2D* hits, int32_t capacity);
    int32_t RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, int32_t layerMask,
                       float minDepth, float maxDepth, RaycastHit2DList& hits);
    int32_t GetRayIntersectionAll(const Ray& ray, float distance, int32_t layerMask, RaycastHit2DList& hits);
    int32_t OverlapPointAll(const Vector2f& point, int32_t layerMask, float minDepth, float maxDepth,
                            Collider2DList& colliders);
    Collider2D* OverlapCircle(const Vector2f& center, float radius, int32_t layerMask, float minDepth,
                              float maxDepth);
    int32_t OverlapCircleAll(const Vector2f& center, float radius, int32_t layerMask, float minDepth,
                             float maxDepth, Collider2DList& colliders);
    Collider2D* OverlapArea(const Vector2f& cornerA, const Vector2f& cornerB, int32_t layerMask,
                            float minDepth, float maxDepth);
    int32_t OverlapAreaAll(const Vector2f& cornerA, const Vector2f& cornerB, int32_t layerMask,
                           float minDepth, float maxDepth, Collider2DList& colliders);
    int32_t CircleCast(const Vector2f& origin, float radius, const Vector2f& direction, float distance,
                       int32_t layerMask, float minDepth, float maxDepth, RaycastHit2D* hits,
                       int32_t capacity);
    int32_t CircleCastAll(const Vector2f& origin, float radius, const Vector2f& direction, float distance,
                          int32_t layerMask, float minDepth, float maxDepth, RaycastHit2DList& hits);
    int32_t BoxCast(const Vector2f& origin, const Vector2f& size, float angleDegrees,
                    const Vector2f& direction, float distance, int32_t layerMask, float minDepth,
                    float maxDepth, RaycastHit2D* hits, int32_t capacity);
    int32_t BoxCastAll(const Vector2f& origin, const Vector2f& size, float angleDegrees,
                       const Vector2f& direction, float distance, int32_t layerMask, float minDepth,
                       float maxDepth, RaycastHit2DList& hits);

    // One fixed step: step the world, finish scripted moves, write awake bodies' poses to
    // their transforms (parents before children).
    void FixedUpdate();
    // Interpolates or extrapolates the transforms of the listed bodies between fixed steps.
    void Update();

    // Links the body into the list of its Transform's depth (at most 63), unlinking it
    // first; called at body creation and when the body's parent changes.
    void AddRigidbody(Rigidbody2D& body);
    void RemoveRigidbody(Rigidbody2D& body);
    // Drops the contact records that name the body (its contacts end without reports).
    void RemoveRigidbodyContacts(Rigidbody2D& body);
    // The collider's live contacts take the state (exit pending or dead).
    void SetColliderContactState(Collider2D& collider, int32_t state);
    // Drops the contact records that name the collider.
    void RemoveColliderContacts(Collider2D& collider);
    // A fixture about to be destroyed leaves the own sensor pass (its overlaps end).
    void ForgetFixture(b2Fixture* fixture);
    CollisionListener2D* GetListener() const { return m_Listener; }
    ContactFilter2D* GetFilter() const { return m_Filter; }
    // Switches "OnTransformChanged" of every concrete collider class on or off.
    void SetColliderTransformMessages(bool on);
    bool GetColliderTransformMessages() const { return m_ColliderTransformMessages != 0; }

    void IgnoreCollision(Collider2D* collider1, Collider2D* collider2, bool ignore);
    bool GetIgnoreCollision(Collider2D* collider1, Collider2D* collider2) const;
    void RemoveIgnoredPairs(Collider2D* collider);
    size_t GetIgnoredPairCount() const { return m_IgnoredPairs.size(); }

    const dynamic_array<int32_t>& GetColliderClassIDs() const { return m_ColliderClassIDs; }
    BodyList2D& GetDepthList(int32_t depth) { return m_DepthLists[depth]; }
    BodyList2D& GetInterpolationList() { return m_InterpolationList; }
    bool AreListsDirty() const { return m_ListsDirty != 0; }
    void MarkListsDirty() { m_ListsDirty = 1; }
    // True the first time only: the settings report the tuning Box2D's library cannot take
    // once per world.
    bool TakeTuningReport() { return m_TuningReported == 0 ? (m_TuningReported = 1, true) : false; }

private:
    void WriteBodyPose(Rigidbody2D& body);

    std::unordered_map<ColliderPair2D, uint8_t, ColliderPair2DHash> m_IgnoredPairs;
    BodyList2D m_DepthLists[kDepthListCount];
    BodyList2D m_InterpolationList;
    dynamic_array<int32_t> m_ColliderClassIDs{kMemPhysics};
    CollisionListener2D* m_Listener = nullptr;
    ContactFilter2D* m_Filter = nullptr;
    SensorPass2D* m_SensorPass = nullptr;
    uint8_t m_ColliderTransformMessages = 1;
    uint8_t m_ListsDirty = 1;
    uint8_t m_TuningReported = 0;
};

// The class init and cleanup of Physics2DSettings: the world, ground body, manager and
// interface exist between them.
void InitializePhysics2D();
void CleanupPhysics2D();

// Null outside InitializePhysics2D .. CleanupPhysics2D.
Physics2DManager* GetPhysics2DManager();
b2World* GetPhysics2DWorld();
b2Body* GetPhysics2DGroundBody();
// Changes with every world made: a body kept from an earlier world is gone.
uint32_t GetPhysics2DWorldGeneration();

// The player loop's 2D entries; nothing while the module is not initialised.
void Physics2DFixedUpdateHook();
void Physics2DUpdateHook();
