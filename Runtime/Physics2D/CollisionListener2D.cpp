/*
 * Turns Box2D fixture contacts into collision and trigger messages, one set per pair of colliders.
 * Begin and end calls count fixture pairs in a record per collider pair, PreSolve adds the
 * geometry and velocity, and ReportContacts copies the records into a report list before it sends
 * anything. SensorPass2D feeds the same begin and end entries with overlaps it finds itself,
 * asking the contact filter first. Changes to a collider or body that come in between, also from
 * inside a callback, reach both the live records and the reports still waiting. Ended map entries
 * are kept as spares and used again.
 */
#include "Runtime/Physics2D/CollisionListener2D.h"

#include <algorithm>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// Orders the pair by instance ID, so (a, b) and (b, a) find the same record whichever way round
// Box2D holds the contact. With IDs 12 and 7 the key is {7, 12} either way. The key's order says
// nothing about the record's sides A and B.
ColliderPair2D MakeKey(Collider2D* a, Collider2D* b)
{
    if (reinterpret_cast<Object*>(b)->GetInstanceID() < reinterpret_cast<Object*>(a)->GetInstanceID())
        return ColliderPair2D{b, a};
    return ColliderPair2D{a, b};
}

bool IsColliderLive(const Collider2D* collider)
{
    const GameObject* gameObject = collider->GetGameObjectOrNull();
    return gameObject != nullptr && gameObject->IsActive() && collider->GetEnabled();
}

// A side without a Rigidbody2D, or whose body is not made yet, takes the ground body.
b2Body* BodyOf(Rigidbody2D* body)
{
    return body != nullptr && body->GetBody() != nullptr ? body->GetBody() : GetPhysics2DGroundBody();
}

// Velocity of the body's material at a world point: linear velocity plus spin about the centre of
// mass. With v = (1, 0), w = 2 and a point 3 above the centre it gives (1 - 2 * 3, 0) = (-5, 0).
b2Vec2 VelocityAt(const b2Body* body, const b2Vec2& point)
{
    if (body == nullptr)
        return b2Vec2(0.0f, 0.0f);
    const b2Vec2 v = body->GetLinearVelocity();
    const float w = body->GetAngularVelocity();
    const b2Vec2 c = body->GetWorldCenter();
    return b2Vec2(v.x - w * (point.y - c.y), v.y + w * (point.x - c.x));
}

bool NamesCollider(const ContactRecord2D& record, const Collider2D& collider)
{
    return record.colliderA == &collider || record.colliderB == &collider;
}

bool NamesBody(const ContactRecord2D& record, const Rigidbody2D& body)
{
    return record.rigidbodyA == &body || record.rigidbodyB == &body;
}

// Sends to every component of the receiver's game object that handles the message.
void Send(Component* receiver, const MessageIdentifier& message, MessageData& data)
{
    if (receiver != nullptr)
        receiver->SendMessageAny(message, data);
}

// Must go with every entry added (+1) or released (-1), since SetColliderState and RemoveCollider
// skip the map when a collider's count is 0. It writes to both colliders, so both must still
// exist.
void CountRecord(const ColliderPair2D& key, int32_t delta)
{
    key.first->m_ContactRecordCount += delta;
    key.second->m_ContactRecordCount += delta;
}

// A report turns dead during the sends when a callback changes or removes one of its colliders or
// bodies. That only cuts the sends short when the delete-stops setting is on.
bool Stopped(const ContactRecord2D& record, bool deleteStops)
{
    return deleteStops && (record.state == kContactDead || record.state == kContactExitPending);
}
} // namespace

CollisionListener2D::CollisionListener2D() = default;

// The key must not be in the map yet. A spare node still holds its former pair and record, so both
// are overwritten before it goes back in.
CollisionListener2D::ContactMap::iterator CollisionListener2D::AddEntry(const ColliderPair2D& key)
{
    if (m_SpareEntries.empty())
        return m_LiveContacts.try_emplace(key).first;
    ContactMap::node_type entry = std::move(m_SpareEntries.back());
    m_SpareEntries.pop_back();
    entry.key() = key;
    entry.mapped() = ContactRecord2D{};
    return m_LiveContacts.insert(std::move(entry)).position;
}

// Returns the entry after the released one, so loops can go on from it. The successor is taken
// first because extracting a node invalidates its own iterator, though no other; for the same
// reason callers use the key for CountRecord before they call this.
CollisionListener2D::ContactMap::iterator CollisionListener2D::ReleaseEntry(ContactMap::iterator entry)
{
    const ContactMap::iterator next = std::next(entry);
    m_SpareEntries.push_back(m_LiveContacts.extract(entry));
    return next;
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    BeginFixturePair(contact->GetFixtureA(), contact->GetFixtureB());
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    EndFixturePair(contact->GetFixtureA(), contact->GetFixtureB());
}

// Opens a record or adds to an open one. Two colliders joined by three fixture pairs give one
// Enter record with a count of 3, and only the third end closes it.
void CollisionListener2D::BeginFixturePair(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    Collider2D* colliderA = GetFixtureOwner(fixtureA);
    Collider2D* colliderB = GetFixtureOwner(fixtureB);
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    const ColliderPair2D key = MakeKey(colliderA, colliderB);
    auto entry = m_LiveContacts.find(key);
    if (entry == m_LiveContacts.end())
    {
        entry = AddEntry(key);
        CountRecord(key, 1);
    }
    ContactRecord2D& record = entry->second;
    if (record.state == kContactEnter || record.state == kContactStay)
    {
        ++record.referenceCount;
        return;
    }
    // An exit-pending record belongs to a collider whose contacts are being continued. Touching
    // again makes it Stay, so the receivers see neither an exit nor a second enter, and it keeps
    // its reported flag so that a later real end still sends the exit.
    const bool continuing = record.state == kContactExitPending;
    if (!continuing)
        record.reported = 0;
    // Set, not incremented: the previous run of contacts is over and this fixture pair is the
    // first of the new one.
    record.referenceCount = 1;
    record.rigidbodyA = colliderA->GetAttachedRigidbody();
    record.rigidbodyB = colliderB->GetAttachedRigidbody();
    record.colliderA = colliderA;
    record.colliderB = colliderB;
    record.flipped = 0;
    record.state = continuing ? kContactStay : kContactEnter;
    record.isTrigger = fixtureA->IsSensor() || fixtureB->IsSensor() ? 1 : 0;
    record.pointCount = 0;
    record.relativeVelocity = Vector2f(0.0f, 0.0f);
}

// Keeps the geometry of the contact solved last: when several contacts join the pair, each call
// overwrites the one before.
void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    Collider2D* colliderA = GetFixtureOwner(contact->GetFixtureA());
    Collider2D* colliderB = GetFixtureOwner(contact->GetFixtureB());
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    auto found = m_LiveContacts.find(MakeKey(colliderA, colliderB));
    if (found == m_LiveContacts.end())
        return;
    ContactRecord2D& record = found->second;
    if (record.state != kContactEnter && record.state != kContactStay && record.state != kContactExitPending)
        return;
    const b2Manifold* manifold = contact->GetManifold();
    record.pointCount = manifold->pointCount;
    // The record's side A is the fixture that began it; a later contact may hold the pair
    // the other way round.
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    record.manifold.Initialize(manifold, fixtureA->GetBody()->GetTransform(), fixtureA->GetShape()->m_radius,
                               fixtureB->GetBody()->GetTransform(), fixtureB->GetShape()->m_radius);
    // Box2D's normal points from the contact's fixture A to its fixture B. Negating it for a
    // swapped contact keeps the stored normal pointing from the record's A to the record's B,
    // which MakeCollision2DView relies on.
    if (colliderA != record.colliderA)
    {
        record.manifold.normal = -record.manifold.normal;
    }
    // The velocity of side B as seen from side A, taken at the first manifold point only.
    const b2Vec2 point = record.manifold.points[0];
    const b2Vec2 relative =
        VelocityAt(BodyOf(record.rigidbodyB), point) - VelocityAt(BodyOf(record.rigidbodyA), point);
    record.relativeVelocity = Vector2f(relative.x, relative.y);
}

void CollisionListener2D::EndFixturePair(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    Collider2D* colliderA = GetFixtureOwner(fixtureA);
    Collider2D* colliderB = GetFixtureOwner(fixtureB);
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    auto found = m_LiveContacts.find(MakeKey(colliderA, colliderB));
    if (found == m_LiveContacts.end())
        return;
    ContactRecord2D& record = found->second;
    // Other fixture pairs still join the two colliders, so the contact goes on.
    if (--record.referenceCount > 0)
        return;
    // A collider that is disabled, or whose game object is inactive or gone, ends its contact
    // without an exit message; ReportContacts later drops the dead record.
    if (!IsColliderLive(record.colliderA) || !IsColliderLive(record.colliderB))
    {
        record.state = kContactDead;
        return;
    }
    // Exit-pending must survive the destruction of the old fixtures, or the begin of the rebuilt
    // ones could not continue the contact.
    if (record.state == kContactDead || record.state == kContactExitPending)
        return;
    // The contact began and ended between two reports. No enter was sent, so no exit may follow
    // and the record goes at once.
    if (!record.reported)
    {
        CountRecord(found->first, -1);
        ReleaseEntry(found);
    }
    else
        record.state = kContactExit;
}

// Works in two passes: the first copies what is to be sent and moves each record to its next
// state, the second sends. Callbacks can then add or release map entries without disturbing a walk
// over the map.
void CollisionListener2D::ReportContacts()
{
    for (auto it = m_LiveContacts.begin(); it != m_LiveContacts.end();)
    {
        ContactRecord2D& record = it->second;
        switch (record.state)
        {
        case kContactDead:
            CountRecord(it->first, -1);
            it = ReleaseEntry(it);
            continue;
        case kContactExitPending:
            // Changed before the copy, because the message is chosen by the report's state and a
            // pending one would be sent as Stay.
            record.state = kContactExit;
            [[fallthrough]];
        case kContactExit:
            m_Reports.push_back(record);
            CountRecord(it->first, -1);
            it = ReleaseEntry(it);
            continue;
        default:
        {
            // From here on an end of this contact owes the receivers an exit.
            record.reported = 1;
            // Stay messages pause while both rigidbodies sleep. Enter is sent regardless, and so
            // is Stay for a pair in which one side has no rigidbody.
            const bool asleep = record.state == kContactStay && record.rigidbodyA != nullptr &&
                                record.rigidbodyB != nullptr && record.rigidbodyA->GetBody() != nullptr &&
                                record.rigidbodyB->GetBody() != nullptr &&
                                !record.rigidbodyA->GetBody()->IsAwake() &&
                                !record.rigidbodyB->GetBody()->IsAwake();
            if (!asleep)
                m_Reports.push_back(record);
            // Comes after the copy, so the report still says Enter while the live record is
            // already Stay for the next step.
            record.state = kContactStay;
            ++it;
        }
        }
    }

    const Physics2DSettings* settings = GetPhysics2DSettings();
    const bool deleteStops = settings != nullptr && settings->m_DeleteStopsCallbacks;
    // The former value is put back after the sends, in case destruction was already refused when
    // this was called.
    const bool wasDisallowed = GetDisallowDestroyImmediate();
    SetDisallowDestroyImmediate(true);
    // Indexed: a callback may append nothing here, but reads must not hold references
    // across sends that change records' states.
    for (size_t i = 0; i < m_Reports.size(); ++i)
    {
        Component* receivers[4] = {m_Reports[i].rigidbodyA, m_Reports[i].colliderA, m_Reports[i].rigidbodyB,
                                   m_Reports[i].colliderB};
        // A message reaches every component of the receiver's game object, so a collider on the
        // same object as its rigidbody would get it twice. A collider on a child object keeps its
        // own send.
        if (receivers[0] != nullptr && receivers[1] != nullptr &&
            receivers[1]->GetGameObjectOrNull() == receivers[0]->GetGameObjectOrNull())
            receivers[1] = nullptr;
        if (receivers[2] != nullptr && receivers[3] != nullptr &&
            receivers[3]->GetGameObjectOrNull() == receivers[2]->GetGameObjectOrNull())
            receivers[3] = nullptr;
        // Read once per report: a callback may set the report to dead, and the remaining
        // receivers, if still served, must get the same kind of message as the first.
        const int32_t state = m_Reports[i].state;
        for (int32_t r = 0; r < 4; ++r)
        {
            if (r > 0 && Stopped(m_Reports[i], deleteStops))
                break;
            const bool sideA = r < 2;
            MessageData data;
            const MessageIdentifier* message;
            if (m_Reports[i].isTrigger)
            {
                message = state == kContactEnter  ? &kOnTriggerEnter2D
                          : state == kContactExit ? &kOnTriggerExit2D
                                                  : &kOnTriggerStay2D;
                data.type = ClassID::Collider2D;
                // Trigger messages carry just the other side's collider, with no contact geometry.
                data.value.pointer = sideA ? m_Reports[i].colliderB : m_Reports[i].colliderA;
            }
            else
            {
                message = state == kContactEnter  ? &kOnCollisionEnter2D
                          : state == kContactExit ? &kOnCollisionExit2D
                                                  : &kOnCollisionStay2D;
                // All receivers share this one report, so the side is set anew before each send; 1
                // tells MakeCollision2DView that the receiver is on side A.
                m_Reports[i].flipped = sideA ? 1 : 0;
                data.type = kMessageParameterCollision2D;
                data.value.pointer = &m_Reports[i];
            }
            Send(receivers[r], *message, data);
        }
    }
    SetDisallowDestroyImmediate(wasDisallowed);
    // The storage stays for the next step.
    m_Reports.resize_uninitialized(0);
}

// Gives the collider's live records the state, except dead ones, which stay dead. Reports waiting
// to be sent become dead whatever the state is.
void CollisionListener2D::SetColliderState(const Collider2D& collider, int32_t state)
{
    for (auto it = m_LiveContacts.begin(); collider.m_ContactRecordCount > 0 && it != m_LiveContacts.end();
         ++it)
    {
        if (it->second.state != kContactDead && NamesCollider(it->second, collider))
            it->second.state = state;
    }
    for (ContactRecord2D& report : m_Reports)
    {
        if (NamesCollider(report, collider))
            report.state = kContactDead;
    }
}

// Drops the collider's records at once, without exit messages. The count falls with each release,
// so a collider with two records ends the walk at the second. Ends of its fixtures that arrive
// later find no record and do nothing.
void CollisionListener2D::RemoveCollider(const Collider2D& collider)
{
    for (auto it = m_LiveContacts.begin(); collider.m_ContactRecordCount > 0 && it != m_LiveContacts.end();)
    {
        if (!NamesCollider(it->second, collider))
        {
            ++it;
            continue;
        }
        CountRecord(it->first, -1);
        it = ReleaseEntry(it);
    }
    for (ContactRecord2D& report : m_Reports)
    {
        if (NamesCollider(report, collider))
            report.state = kContactDead;
    }
}

// Bodies keep no record count, so this walks the whole map.
void CollisionListener2D::RemoveRigidbody(const Rigidbody2D& body)
{
    for (auto it = m_LiveContacts.begin(); it != m_LiveContacts.end();)
    {
        if (!NamesBody(it->second, body))
        {
            ++it;
            continue;
        }
        CountRecord(it->first, -1);
        it = ReleaseEntry(it);
    }
    for (ContactRecord2D& report : m_Reports)
    {
        if (NamesBody(report, body))
            report.state = kContactDead;
    }
}

// The colliders may be given in either order. The pointer holds only until the entry is released,
// after which the same node may serve another pair.
const ContactRecord2D* CollisionListener2D::FindRecord(const Collider2D* a, const Collider2D* b) const
{
    auto found = m_LiveContacts.find(MakeKey(const_cast<Collider2D*>(a), const_cast<Collider2D*>(b)));
    return found != m_LiveContacts.end() ? &found->second : nullptr;
}

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    // Two solid fixtures need a dynamic body between them. Sensor pairs pass this test without
    // one, because SensorPass2D asks this filter too.
    if (fixtureA->GetBody()->GetType() != b2_dynamicBody &&
        fixtureB->GetBody()->GetType() != b2_dynamicBody && !fixtureA->IsSensor() && !fixtureB->IsSensor())
        return false;
    Collider2D* colliderA = GetFixtureOwner(fixtureA);
    Collider2D* colliderB = GetFixtureOwner(fixtureB);
    // Fixtures without an owning collider are outside the layer and ignore rules and simply
    // collide.
    if (colliderA == nullptr || colliderB == nullptr)
        return true;
    if (!colliderA->GetEnabled() || !colliderB->GetEnabled())
        return false;
    const GameObject* gameObjectA = colliderA->GetGameObjectOrNull();
    const GameObject* gameObjectB = colliderB->GetGameObjectOrNull();
    const Physics2DSettings* settings = GetPhysics2DSettings();
    // One bit per layer: for layers 8 and 10, bit 10 of layer 8's mask decides. Without settings,
    // or without a game object on either side, the layer test is skipped.
    if (gameObjectA != nullptr && gameObjectB != nullptr && settings != nullptr &&
        (settings->GetLayerCollisionMask(static_cast<int32_t>(gameObjectA->GetLayer()) & 31) &
         (1u << (gameObjectB->GetLayer() & 31))) == 0)
        return false;
    const Physics2DManager* manager = GetPhysics2DManager();
    return manager == nullptr || !manager->GetIgnoreCollision(colliderA, colliderB);
}

namespace
{
struct SensorQuery final : b2QueryCallback
{
    b2Fixture* sensor = nullptr;
    dynamic_array<b2Fixture*>* found = nullptr;
    bool ReportFixture(b2Fixture* fixture) override
    {
        // Colliders without a body each have a static body of their own, and never meet
        // one another, as though they shared one.
        const b2Body* body = fixture->GetBody();
        const bool bothStatic =
            body->GetType() == b2_staticBody && sensor->GetBody()->GetType() == b2_staticBody;
        // Fixtures of dynamic bodies are left out because Box2D reports those contacts itself, and
        // a second begin would count the pair twice.
        if (body != sensor->GetBody() && body->GetType() != b2_dynamicBody && !bothStatic)
            found->push_back(fixture);
        // True lets the query go on to the remaining fixtures.
        return true;
    }
};

// The query compares boxes only, so the shapes themselves are tested here, child by child, since a
// chain has one child per edge.
bool Overlapping(b2Fixture* a, b2Fixture* b)
{
    const b2Transform& ta = a->GetBody()->GetTransform();
    const b2Transform& tb = b->GetBody()->GetTransform();
    for (int32_t i = 0; i < a->GetShape()->GetChildCount(); ++i)
        for (int32_t j = 0; j < b->GetShape()->GetChildCount(); ++j)
            if (b2TestOverlap(a->GetShape(), i, b->GetShape(), j, ta, tb))
                return true;
    return false;
}
} // namespace

// Marks the known overlaps unseen, marks or adds those found now, then ends those still unseen.
// The listener thus hears one begin and one end per overlap, not one per step.
void SensorPass2D::Run(b2World& world, CollisionListener2D& listener, ContactFilter2D& filter)
{
    for (Overlap& overlap : m_Overlaps)
        overlap.seen = 0;
    SensorQuery query;
    query.found = &m_Found;
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
    {
        if (body->GetType() == b2_dynamicBody || !body->IsEnabled())
            continue;
        for (b2Fixture* sensor = body->GetFixtureList(); sensor != nullptr; sensor = sensor->GetNext())
        {
            if (!sensor->IsSensor())
                continue;
            query.sensor = sensor;
            m_Found.resize_uninitialized(0);
            // A fixture can be found more than once, through several children; the lookup in
            // m_Overlaps keeps the repeats from beginning the pair again.
            for (int32_t child = 0; child < sensor->GetShape()->GetChildCount(); ++child)
                world.QueryAABB(&query, sensor->GetAABB(child));
            for (b2Fixture* other : m_Found)
            {
                // Two sensors meet once: from the one with the lower address.
                if (other->IsSensor() && other < sensor && other->GetBody()->GetType() != b2_dynamicBody)
                    continue;
                if (!filter.ShouldCollide(sensor, other) || !Overlapping(sensor, other))
                    continue;
                auto known =
                    std::find_if(m_Overlaps.begin(), m_Overlaps.end(),
                                 [&](const Overlap& o) { return o.sensor == sensor && o.other == other; });
                if (known != m_Overlaps.end())
                {
                    known->seen = 1;
                    continue;
                }
                m_Overlaps.push_back(Overlap{sensor, other, 1});
                listener.BeginFixturePair(sensor, other);
            }
        }
    }
    for (size_t i = 0; i < m_Overlaps.size();)
    {
        if (m_Overlaps[i].seen)
        {
            ++i;
            continue;
        }
        // Copied first, since the last entry then takes its slot. The index stays put so that the
        // moved entry is checked too: removing A from [A, B, C] leaves [C, B], and C is next.
        const Overlap gone = m_Overlaps[i];
        m_Overlaps[i] = m_Overlaps.back();
        m_Overlaps.pop_back();
        listener.EndFixturePair(gone.sensor, gone.other);
    }
}

// Has to run before the fixture is destroyed: a leftover entry would make the next Run pass a
// dangling pointer to EndFixturePair. Each overlap naming the fixture is ended, so the listener's
// counts stay in balance.
void SensorPass2D::Forget(const b2Fixture* fixture)
{
    CollisionListener2D* listener =
        GetPhysics2DManager() != nullptr ? GetPhysics2DManager()->GetListener() : nullptr;
    for (size_t i = 0; i < m_Overlaps.size();)
    {
        if (m_Overlaps[i].sensor != fixture && m_Overlaps[i].other != fixture)
        {
            ++i;
            continue;
        }
        const Overlap gone = m_Overlaps[i];
        m_Overlaps[i] = m_Overlaps.back();
        m_Overlaps.pop_back();
        if (listener != nullptr)
            listener->EndFixturePair(gone.sensor, gone.other);
    }
}

// The stored normal runs from A to B and the velocity is B's minus A's, which suits a receiver on
// side B. For one on side A both are negated: a normal of (0, 1) becomes (0, -1).
Collision2DView MakeCollision2DView(const ContactRecord2D& record)
{
    Collision2DView view;
    const Vector2f normal(record.manifold.normal.x, record.manifold.normal.y);
    if (record.flipped != 0)
    {
        view.rigidbody = record.rigidbodyB;
        view.collider = record.colliderB;
        view.ownCollider = record.colliderA;
        view.normal = -normal;
        view.relativeVelocity = -record.relativeVelocity;
    }
    else
    {
        view.rigidbody = record.rigidbodyA;
        view.collider = record.colliderA;
        view.ownCollider = record.colliderB;
        view.normal = normal;
        view.relativeVelocity = record.relativeVelocity;
    }
    // Keeps the copy inside the view's fixed array of points.
    view.pointCount = std::clamp(record.pointCount, 0, static_cast<int32_t>(b2_maxManifoldPoints));
    for (int32_t i = 0; i < view.pointCount; ++i)
        view.points[i] = Vector2f(record.manifold.points[i].x, record.manifold.points[i].y);
    return view;
}

// The view depends on the record's flipped flag, which ReportContacts rewrites for each receiver,
// so the result fits only the receiver being served at the time of the call.
ScriptingObject* CreateCollision2D(ContactRecord2D& record)
{
    const auto create = HookSlot<Collision2DScriptingHooks>::Get().createCollision2D;
    return create != nullptr ? create(MakeCollision2DView(record)) : nullptr;
}
