#pragma once

// The world's contact listener and contact filter. The listener keeps one record per
// touching pair of colliders, however many Box2D contacts join them, and after each fixed
// step turns the records into collision and trigger messages. Box2D calls in during the
// step and during fixture destruction; the listener only records there (the world is locked
// in the step), and sends messages only from ReportContacts. Main thread.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Physics2D/Physics2DManager.h"

class Collider2D;
class Rigidbody2D;

enum ContactState2D : int32_t
{
    kContactDead = 0,
    kContactEnter = 1,
    kContactExit = 2,
    kContactStay = 3,
    kContactExitPending = 4,
};

// The record of one touching collider pair; also the data of the collision messages.
struct ContactRecord2D
{
    Rigidbody2D* rigidbodyA = nullptr;
    Rigidbody2D* rigidbodyB = nullptr;
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
    int32_t pointCount = 0;
    int32_t referenceCount = 0;
    b2WorldManifold manifold{};
    Vector2f relativeVelocity{0.0f, 0.0f};
    int32_t state = kContactDead;
    uint8_t flipped = 0;
    uint8_t isTrigger = 0;
    uint8_t reported = 0;
};

class CollisionListener2D : public b2ContactListener
{
public:
    CollisionListener2D();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

    // The fixture-pair entries behind BeginContact and EndContact; the own sensor pass feeds
    // its overlaps through them too.
    void BeginFixturePair(b2Fixture* fixtureA, b2Fixture* fixtureB);
    void EndFixturePair(b2Fixture* fixtureA, b2Fixture* fixtureB);

    // Delivers every record's message of this step; immediate destruction is refused meanwhile.
    void ReportContacts();
    void SetColliderState(const Collider2D& collider, int32_t state);
    void RemoveCollider(const Collider2D& collider);
    void RemoveRigidbody(const Rigidbody2D& body);

    size_t GetLiveContactCount() const { return m_LiveContacts.size(); }
    const ContactRecord2D* FindRecord(const Collider2D* a, const Collider2D* b) const;
    size_t GetReportCapacity() const { return m_Reports.capacity(); }

private:
    using ContactMap = std::unordered_map<ColliderPair2D, ContactRecord2D, ColliderPair2DHash>;
    // A new pair takes a spare entry when there is one; an ended pair's entry becomes spare:
    // contacts that begin and end every few steps then ask the heap for nothing.
    ContactMap::iterator AddEntry(const ColliderPair2D& key);
    ContactMap::iterator ReleaseEntry(ContactMap::iterator entry);

    ContactMap m_LiveContacts;
    std::vector<ContactMap::node_type> m_SpareEntries;
    dynamic_array<ContactRecord2D> m_Reports{kMemDynamicArray};
};

class ContactFilter2D : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

// Overlaps Box2D never offers: sensors on kinematic bodies or the ground body against
// fixtures of other non-dynamic bodies. Run after each world step; begins and ends are fed
// to the listener.
class SensorPass2D
{
public:
    void Run(b2World& world, CollisionListener2D& listener, ContactFilter2D& filter);
    void Forget(const b2Fixture* fixture);
    void Clear() { m_Overlaps.clear(); }

private:
    struct Overlap
    {
        b2Fixture* sensor = nullptr;
        b2Fixture* other = nullptr;
        uint8_t seen = 0;
    };
    dynamic_array<Overlap> m_Overlaps{kMemPhysics};
    dynamic_array<b2Fixture*> m_Found{kMemPhysics};
};

// One collision as its receiver sees it: the other side's body (null for the ground) and
// collider, the receiver's own collider, the normal (from the other collider towards the
// receiver's) and the relative velocity, both negated for the receiver on side A, and the
// manifold's points.
struct Collision2DView
{
    Rigidbody2D* rigidbody = nullptr;
    Collider2D* collider = nullptr;
    Collider2D* ownCollider = nullptr;
    Vector2f normal{0.0f, 0.0f};
    Vector2f relativeVelocity{0.0f, 0.0f};
    Vector2f points[b2_maxManifoldPoints];
    int32_t pointCount = 0;
};
Collision2DView MakeCollision2DView(const ContactRecord2D& record);

// The upward seam to the script API, which makes the managed collision objects. Owner: the
// core script bindings (InstallPhysics2DScriptHooks, Runtime/Scripting/CoreBindings/). An
// empty entry: collision messages carry null.
struct Collision2DScriptingHooks
{
    ScriptingObject* (*createCollision2D)(const Collision2DView& view) = nullptr;
};

// The script object for a collision message's record (null without scripting).
ScriptingObject* CreateCollision2D(ContactRecord2D& record);
