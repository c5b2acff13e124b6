// The trigger and contact reports of a scene, from the manifolds of its last step.

#include "Runtime/Physics/Bullet/Internal/BulletReports.h"
#include "Runtime/Physics/Bullet/Internal/BulletActor.h"
#include "Runtime/Physics/Bullet/Internal/BulletConversions.h"
#include "Runtime/Physics/Bullet/Internal/BulletScene.h"
#include "Runtime/Physics/Bullet/Internal/BulletShape.h"

#include <algorithm>

namespace PhysKit
{
namespace
{
// The user pointer is cast straight to BulletActor, so every collision object in the world must
// carry either a BulletActor pointer or null there. Null comes back for an object that has no
// actor, and Collect skips its manifolds.
BulletActor* ActorOf(const btCollisionObject* object)
{
    return object != nullptr ? static_cast<BulletActor*>(object->getUserPointer()) : nullptr;
}

// The shapes of a manifold point, as body 0's and body 1's; a compound body's child is named
// by the point's child index.
void ShapesOf(const BulletActor& actor0, const BulletActor& actor1, const btManifoldPoint& point,
              BulletShape*& shape0, BulletShape*& shape1)
{
    // ShapeAt can give null, so callers test both shapes before they use them.
    shape0 = actor0.ShapeAt(point.m_index0);
    shape1 = actor1.ShapeAt(point.m_index1);
}

// remove_if keeps the order of the items that stay, so a sorted list is still sorted afterwards.
// The merges in ReportTriggers and ReportContacts depend on that.
template <class T, class Less> void EraseIf(std::vector<T>& items, Less test)
{
    items.erase(std::remove_if(items.begin(), items.end(), test), items.end());
}
} // namespace

// Drops the remembered overlaps of a shape without reporting a leave. The next merge reads the
// flags of remembered shapes, so none of them may be gone by then.
void BulletReports::ForgetShape(const Shape& shape)
{
    EraseIf(m_LastTriggers, [&](const TriggerPair& p) { return p.trigger == &shape || p.other == &shape; });
}

// Must run while the actor's shapes are still alive: the trigger test below goes from each
// remembered shape to its actor. No end of touch or leave is reported for the dropped pairs.
void BulletReports::ForgetActor(const Actor& actor)
{
    EraseIf(m_LastPairs, [&](const ActorPair& p) { return p.actors[0] == &actor || p.actors[1] == &actor; });
    EraseIf(m_LastTriggers, [&](const TriggerPair& p)
            { return &p.trigger->getActor() == &actor || &p.other->getActor() == &actor; });
}

void BulletReports::Report(BulletScene& scene, btCollisionWorld& world, float dt)
{
    // With no listener the history is dropped, so a listener set later hears enter and start
    // events for whatever overlaps at that time.
    if (triggerReport == nullptr && contactReport == nullptr)
    {
        m_LastTriggers.clear();
        m_LastPairs.clear();
        return;
    }
    Collect(scene, world);
    if (triggerReport != nullptr)
        ReportTriggers();
    // Swapped even without a trigger listener, because Collect has filled the list anyway: one set
    // later hears stay for old overlaps. m_Pairs is filled only by ReportContacts, so without a
    // contact listener the swap below leaves an empty history and the next one hears a start.
    m_LastTriggers.swap(m_Triggers);
    if (contactReport != nullptr)
        ReportContacts(scene, dt);
    m_LastPairs.swap(m_Pairs);
}

void BulletReports::Collect(const BulletScene& scene, btCollisionWorld& world)
{
    m_Triggers.clear();
    m_Contacts.clear();
    m_Pairs.clear();
    btDispatcher& dispatcher = *world.getDispatcher();
    const int manifoldCount = dispatcher.getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i)
    {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        BulletActor* actor0 = ActorOf(manifold->getBody0());
        BulletActor* actor1 = ActorOf(manifold->getBody1());
        if (actor0 == nullptr || actor1 == nullptr || actor0 == actor1)
            continue;
        // Most pairs of a crowded scene have no trigger and nobody listening.
        const uint32_t pairFlags = scene.getActorGroupPairFlags(actor0->getGroup(), actor1->getGroup());
        // Flags of zero are not enough to skip the pair, since trigger reports do not depend on
        // the actor groups.
        if (pairFlags == 0 && !actor0->HasTrigger() && !actor1->HasTrigger())
            continue;
        bool solid = false;
        for (int j = 0; j < manifold->getNumContacts(); ++j)
        {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            BulletShape* shape0;
            BulletShape* shape1;
            ShapesOf(*actor0, *actor1, point, shape0, shape1);
            if (shape0 == nullptr || shape1 == nullptr)
                continue;
            const bool trigger0 = shape0->IsTrigger();
            const bool trigger1 = shape1->IsTrigger();
            // Two triggers do not report each other.
            if (trigger0 && trigger1)
                continue;
            // A solid point counts at any distance, while a trigger needs real penetration: a
            // point at distance 0.01 marks a solid pair as touching but enters no trigger.
            if (!trigger0 && !trigger1)
                solid = true;
            else if (point.getDistance() < 0.0f)
                m_Triggers.push_back(trigger0 ? TriggerPair{shape0, shape1} : TriggerPair{shape1, shape0});
        }
        // Kinematic and static actors meet for triggers only: they never touch. A pair whose
        // actor groups want no reports is not kept either (nobody hears its end).
        if (!solid ||
            (manifold->getBody0()->isStaticOrKinematicObject() &&
             manifold->getBody1()->isStaticOrKinematicObject()) ||
            pairFlags == 0)
            continue;
        // Ordering by address gives two actors one key, whichever is body 0 in a manifold. With
        // body 0 at 0x200 and body 1 at 0x100 the entry holds {0x100, 0x200} and swapped is true,
        // which later tells ReportContactGroup to turn shapes and normal round.
        const bool swapped = actor1 < actor0;
        ContactEntry entry{{swapped ? actor1 : actor0, swapped ? actor0 : actor1}, manifold, swapped};
        m_Contacts.push_back(entry);
    }
    // Each penetrating point added an entry, so four points between the same two shapes leave four
    // equal ones. Sorting brings them together and unique keeps one, hence one event per pair and
    // step.
    std::sort(m_Triggers.begin(), m_Triggers.end());
    m_Triggers.erase(std::unique(m_Triggers.begin(), m_Triggers.end()), m_Triggers.end());
    // Contacts are sorted but not made unique: two actors can share several manifolds, and each
    // brings its own points. Sorting makes them neighbours, which is how ReportContacts finds a
    // group.
    std::sort(m_Contacts.begin(), m_Contacts.end(),
              [](const ContactEntry& a, const ContactEntry& b) {
                  return ActorPair{{a.actors[0], a.actors[1]}} < ActorPair{{b.actors[0], b.actors[1]}};
              });
}

void BulletReports::ReportTriggers()
{
    // Both lists are sorted: one merge gives the entered, stayed and left pairs.
    size_t last = 0;
    const auto report = [this](const TriggerPair& pair, TriggerStatus status)
    {
        // The trigger shape's own flags choose which of the three events are passed on.
        if ((pair.trigger->getFlags() & status) != 0)
            triggerReport->onTrigger(*pair.trigger, *pair.other, status);
    };
    // If the last step had A and B and this one has B and C, then A leaves, B stays and C enters.
    for (const TriggerPair& pair : m_Triggers)
    {
        while (last < m_LastTriggers.size() && m_LastTriggers[last] < pair)
            report(m_LastTriggers[last++], kTriggerOnLeave);
        const bool stays = last < m_LastTriggers.size() && m_LastTriggers[last] == pair;
        last += stays ? 1 : 0;
        report(pair, stays ? kTriggerOnStay : kTriggerOnEnter);
    }
    while (last < m_LastTriggers.size())
        report(m_LastTriggers[last++], kTriggerOnLeave);
}

void BulletReports::ReportContacts(BulletScene& scene, float dt)
{
    size_t last = 0;
    size_t begin = 0;
    while (begin < m_Contacts.size())
    {
        // The entries from begin up to end are all the manifolds of one actor pair, reported in a
        // single call.
        const ActorPair pair{{m_Contacts[begin].actors[0], m_Contacts[begin].actors[1]}};
        size_t end = begin + 1;
        while (end < m_Contacts.size() && m_Contacts[end].actors[0] == pair.actors[0] &&
               m_Contacts[end].actors[1] == pair.actors[1])
            ++end;
        // Kept before any event filter, so a pair whose groups want only the end of touch is still
        // remembered. Pairs are added in sorted order, as the next step's merge needs.
        m_Pairs.push_back(pair);
        while (last < m_LastPairs.size() && m_LastPairs[last] < pair)
            ReportEnded(scene, m_LastPairs[last++]);
        const bool touching = last < m_LastPairs.size() && m_LastPairs[last] == pair;
        last += touching ? 1 : 0;
        ReportContactGroup(scene, &m_Contacts[begin], &m_Contacts[0] + end, dt,
                           touching ? kNotifyOnTouch : kNotifyOnStartTouch);
        begin = end;
    }
    while (last < m_LastPairs.size())
        ReportEnded(scene, m_LastPairs[last++]);
}

void BulletReports::ReportContactGroup(BulletScene& scene, const ContactEntry* begin, const ContactEntry* end,
                                       float dt, uint32_t events)
{
    BulletActor* actor0 = begin->actors[0];
    BulletActor* actor1 = begin->actors[1];
    // The caller passes a single event, start or touch; nothing is left of it if the groups did
    // not ask for it.
    events &= scene.getActorGroupPairFlags(actor0->getGroup(), actor1->getGroup());
    if (events == 0)
        return;
    // The buffer is reused for each group, so the points given to the listener hold only during
    // its call.
    m_Points.clear();
    btVector3 normalForce(0.0f, 0.0f, 0.0f);
    btVector3 frictionForce(0.0f, 0.0f, 0.0f);
    // Forces are impulses divided by the step: an impulse of 2 over 0.02 s is a force of 100. A
    // step of zero gives zero forces instead of a division by zero.
    const float inverseDt = dt > 0.0f ? 1.0f / dt : 0.0f;
    for (const ContactEntry* entry = begin; entry != end; ++entry)
    {
        const btPersistentManifold& manifold = *entry->manifold;
        const BulletActor& body0 = *ActorOf(manifold.getBody0());
        const BulletActor& body1 = *ActorOf(manifold.getBody1());
        for (int j = 0; j < manifold.getNumContacts(); ++j)
        {
            const btManifoldPoint& point = manifold.getContactPoint(j);
            BulletShape* shape0;
            BulletShape* shape1;
            ShapesOf(body0, body1, point, shape0, shape1);
            // Points of shapes that push nothing are left out of both the list and the sums. The
            // pair is still notified if no point remains, with a null list and a count of zero.
            if (shape0 == nullptr || shape1 == nullptr || shape0->PushesNothing() || shape1->PushesNothing())
                continue;
            // Bullet's normal points from body 1 towards body 0.
            const btVector3 normal = entry->swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            ContactPoint& record = m_Points.emplace_back();
            // The swap is decided per manifold, as one group may hold both orders. Shape 0 thus
            // belongs to the pair's actor 0, and the normal points from actor 1 towards actor 0.
            record.shapes[0] = entry->swapped ? shape1 : shape0;
            record.shapes[1] = entry->swapped ? shape0 : shape1;
            record.point = FromBullet(point.getPositionWorldOnB());
            record.normal = FromBullet(normal);
            normalForce += normal * (point.m_appliedImpulse * inverseDt);
            frictionForce += (point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                              point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2) *
                             inverseDt;
        }
    }
    ContactPair pair;
    pair.actors[0] = actor0;
    pair.actors[1] = actor1;
    pair.sumNormalForce = FromBullet(normalForce);
    pair.sumFrictionForce = FromBullet(frictionForce);
    pair.points = m_Points.empty() ? nullptr : m_Points.data();
    pair.pointCount = static_cast<uint32_t>(m_Points.size());
    contactReport->onContactNotify(pair, events);
}

void BulletReports::ReportEnded(BulletScene& scene, const ActorPair& ended)
{
    // The flags are read now, not when the touch began, and both actors are dereferenced for it;
    // ForgetActor has to remove an actor's pairs before it goes.
    const uint32_t events = kNotifyOnEndTouch & scene.getActorGroupPairFlags(ended.actors[0]->getGroup(),
                                                                             ended.actors[1]->getGroup());
    if (events == 0)
        return;
    // Only the actors are filled in, as an ended pair has no manifold in this step's list to take
    // points or forces from.
    ContactPair pair;
    pair.actors[0] = ended.actors[0];
    pair.actors[1] = ended.actors[1];
    contactReport->onContactNotify(pair, events);
}
} // namespace PhysKit
