#pragma once

// Bullet keeps no history of touching pairs and calls no one when a pair starts or stops
// touching. After each simulate the scene's reports walk the dispatcher's manifolds: the
// trigger pairs (trigger shape, other shape) and the contact pairs (actor, actor) of this
// step, against those of the last step, give the entered, stayed and left statuses and the
// touch start, touch and touch end events.

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "Runtime/Physics/PhysKit.h"

namespace PhysKit
{
class BulletActor;
class BulletScene;

class BulletReports
{
public:
    // After a simulate: reports every pair of the step; dt is the length of the last internal
    // step (0 for a step of collision detection alone, whose forces are 0).
    void Report(BulletScene& scene, btCollisionWorld& world, float dt);
    // Pairs with a released shape or actor end without a report.
    void ForgetShape(const Shape& shape);
    void ForgetActor(const Actor& actor);

    UserTriggerReport* triggerReport = nullptr;
    UserContactReport* contactReport = nullptr;
    UserNotify* notify = nullptr;

private:
    struct TriggerPair
    {
        Shape* trigger;
        Shape* other;
        bool operator<(const TriggerPair& o) const
        {
            return trigger != o.trigger ? trigger < o.trigger : other < o.other;
        }
        bool operator==(const TriggerPair& o) const { return trigger == o.trigger && other == o.other; }
    };
    // A manifold of a contact pair; the actors in address order.
    struct ContactEntry
    {
        BulletActor* actors[2];
        const btPersistentManifold* manifold;
        // The manifold's bodies are the other way round.
        bool swapped;
    };
    struct ActorPair
    {
        BulletActor* actors[2];
        bool operator<(const ActorPair& o) const
        {
            return actors[0] != o.actors[0] ? actors[0] < o.actors[0] : actors[1] < o.actors[1];
        }
        bool operator==(const ActorPair& o) const
        {
            return actors[0] == o.actors[0] && actors[1] == o.actors[1];
        }
    };

    void Collect(const BulletScene& scene, btCollisionWorld& world);
    void ReportTriggers();
    void ReportContacts(BulletScene& scene, float dt);
    void ReportContactGroup(BulletScene& scene, const ContactEntry* begin, const ContactEntry* end, float dt,
                            uint32_t events);
    void ReportEnded(BulletScene& scene, const ActorPair& pair);

    std::vector<TriggerPair> m_Triggers;
    std::vector<TriggerPair> m_LastTriggers;
    std::vector<ContactEntry> m_Contacts;
    std::vector<ActorPair> m_Pairs;
    std::vector<ActorPair> m_LastPairs;
    std::vector<ContactPoint> m_Points;
};
} // namespace PhysKit
