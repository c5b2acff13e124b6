// The main scene's report objects and the dispatch of their records after each step.

#include "Runtime/Physics/PhysicsReports.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joints/Joint.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// Filled by the kit's report objects during a step and emptied by DispatchPhysicsReports. Messages
// are thus sent after the step, when handlers may change the scene, and not from inside the kit's
// callbacks.
struct ReportRecords
{
    dynamic_array<TriggerRecord> triggers{kMemPhysics};
    dynamic_array<ContactRecord> contacts{kMemPhysics};
    // The points of all contacts lie here one after another, and each contact keeps its first
    // index and its count. Contacts with 2 and 3 points start at 0 and 2 and leave 5 entries. An
    // index stays right when the array moves as it grows, which a pointer would not.
    dynamic_array<ContactPointRecord> points{kMemPhysics};
    dynamic_array<JointBreakRecord> jointBreaks{kMemPhysics};
};

ReportRecords g_Records;

Collider* ColliderOf(const PhysKit::Shape* shape)
{
    // A shape's user data is its Collider, or null once the collider has let go of it.
    return shape != nullptr ? static_cast<Collider*>(shape->getUserData()) : nullptr;
}

Vector3f VelocityOf(PhysKit::Actor& actor)
{
    // A static actor counts as standing still and is not asked for a velocity.
    return actor.isDynamic() ? actor.getLinearVelocity() : Vector3f(0.0f, 0.0f, 0.0f);
}

class TriggerMessage final : public PhysKit::UserTriggerReport
{
public:
    void onTrigger(PhysKit::Shape& triggerShape, PhysKit::Shape& otherShape,
                   PhysKit::TriggerStatus status) override
    {
        Collider* trigger = ColliderOf(&triggerShape);
        Collider* other = ColliderOf(&otherShape);
        // A shape without its collider is a released one: no record names a null collider.
        if (trigger != nullptr && other != nullptr)
            g_Records.triggers.push_back(TriggerRecord{static_cast<int32_t>(status), trigger, other});
    }
};

class ContactMessage final : public PhysKit::UserContactReport
{
public:
    void onContactNotify(const PhysKit::ContactPair& pair, uint32_t events) override
    {
        // The points are appended before the colliders are known, so firstPoint also marks where
        // to cut back if the contact is dropped.
        ContactRecord record;
        record.events = static_cast<int32_t>(events);
        record.firstPoint = static_cast<uint32_t>(g_Records.points.size());
        for (uint32_t i = 0; i < pair.pointCount; ++i)
        {
            const PhysKit::ContactPoint& point = pair.points[i];
            g_Records.points.push_back(ContactPointRecord{
                {ColliderOf(point.shapes[0]), ColliderOf(point.shapes[1])}, point.point, point.normal});
        }
        record.pointCount = pair.pointCount;
        for (int side = 0; side < 2; ++side)
        {
            PhysKit::Actor& actor = *pair.actors[side];
            // Null for an actor that has no Rigidbody; DispatchContact then turns to the collider.
            record.bodies[side] = static_cast<Rigidbody*>(actor.getUserData());
            // The first contact point names the shape that really touches. A pair without points,
            // or one whose shape has lost its collider, falls back to the actor's first shape.
            Collider* collider = pair.pointCount > 0 ? ColliderOf(pair.points[0].shapes[side]) : nullptr;
            if (collider == nullptr && actor.getNbShapes() > 0)
                collider = ColliderOf(actor.getShapes()[0]);
            record.colliders[side] = collider;
        }
        // A party without collider has lost its shapes: nothing to tell.
        if (record.colliders[0] == nullptr || record.colliders[1] == nullptr)
        {
            // Takes back the points just added, so that the array holds only points that belong to
            // a stored contact.
            g_Records.points.resize_uninitialized(record.firstPoint);
            return;
        }
        record.normalForce = pair.sumNormalForce;
        record.frictionForce = pair.sumFrictionForce;
        // The first body's velocity as seen from the second: (3, 0, 0) against a static actor
        // gives (3, 0, 0), and against (1, 0, 0) gives (2, 0, 0).
        record.relativeVelocity = VelocityOf(*pair.actors[0]) - VelocityOf(*pair.actors[1]);
        g_Records.contacts.push_back(record);
    }
};

class BrokenJointMessage final : public PhysKit::UserNotify
{
public:
    bool onJointBreak(float breakingImpulse, PhysKit::Joint& brokenJoint) override
    {
        auto* owner = static_cast<Object*>(brokenJoint.getUserData());
        // The kit disposes of the broken joint itself (the answer below): the component only
        // lets go of it.
        if (owner != nullptr && IsDerivedFromClassID(owner->GetClassID(), ClassID::Joint))
            static_cast<Joint*>(owner)->ForgetBrokenKitJoint();
        // The record keeps the instance ID and not the pointer, because the component may be
        // destroyed before the dispatch. An ID of 0 stands for no owner, and DispatchJointBreak
        // passes over it.
        g_Records.jointBreaks.push_back(
            JointBreakRecord{breakingImpulse, owner != nullptr ? owner->GetInstanceID() : 0});
        return true;
    }
    void onWake(PhysKit::Actor**, uint32_t) override {}
    void onSleep(PhysKit::Actor**, uint32_t) override {}
};

TriggerMessage g_TriggerMessage;
ContactMessage g_ContactMessage;
BrokenJointMessage g_BrokenJointMessage;

void Send(Component* receiver, const MessageIdentifier& message, MessageData& data)
{
    if (receiver != nullptr)
        receiver->SendMessageAny(message, data);
}

void SendCollider(Component* receiver, const MessageIdentifier& message, Collider* parameter)
{
    MessageData data;
    // The type tells the receiver how to read the untyped pointer in the message.
    data.type = ClassID::Collider;
    data.value.pointer = parameter;
    Send(receiver, message, data);
}

void DispatchTrigger(const TriggerRecord& record)
{
    // Any status other than leave and enter is sent as a stay message.
    const MessageIdentifier& message = record.status == PhysKit::kTriggerOnLeave   ? kOnTriggerExit
                                       : record.status == PhysKit::kTriggerOnEnter ? kOnTriggerEnter
                                                                                   : kOnTriggerStay;
    Collider* trigger = record.trigger;
    Collider* other = record.other;
    // The trigger's own side is told first, with the other collider as parameter. For a trigger on
    // a child of body A and a plain collider on a child of body B the messages go to the trigger,
    // then to body B, then to body A.
    SendCollider(trigger, message, other);
    auto* otherBody = static_cast<Component*>(other->GetAttachedRigidbody());
    // A rigidbody is told in place of its collider; a collider without one is told itself.
    Component* receiver = otherBody != nullptr ? otherBody : other;
    SendCollider(receiver, message, trigger);
    // A collider below its body's GameObject gets a message of its own only if it is a trigger
    // too. Without a body the receiver is the collider itself, the GameObjects are equal, and
    // nothing is sent twice.
    if (receiver->GetGameObjectOrNull() != other->GetGameObjectOrNull() && other->GetIsTrigger())
        SendCollider(other, message, trigger);
    auto* triggerBody = static_cast<Component*>(trigger->GetAttachedRigidbody());
    // The trigger's body is told as well, unless it sits on the trigger's own GameObject, which
    // already had its message.
    if (triggerBody != nullptr && triggerBody->GetGameObjectOrNull() != trigger->GetGameObjectOrNull())
        SendCollider(triggerBody, message, other);
}

void DispatchContact(ContactRecord& record)
{
    static const struct
    {
        int32_t flag;
        const MessageIdentifier* message;
    } kEvents[] = {{PhysKit::kNotifyOnStartTouch, &kOnCollisionEnter},
                   {PhysKit::kNotifyOnEndTouch, &kOnCollisionExit},
                   {PhysKit::kNotifyOnTouch, &kOnCollisionStay}};
    // One record can carry several events, sent in the order enter, exit, stay, each to both sides
    // before the next. With flags 2 for start and 8 for continued touch, events of 10 send enter
    // to both sides and then stay to both.
    for (const auto& event : kEvents)
    {
        if ((record.events & event.flag) == 0)
            continue;
        for (uint8_t side = 0; side < 2; ++side)
        {
            // Both sides get a pointer to the same record, and this field tells which of them is
            // being addressed. It must be set before each send, which is why the record is not
            // const.
            record.receiverSide = side;
            // The fallback is never null, because onContactNotify stores no contact that lacks a
            // collider on either side.
            Component* receiver = record.bodies[side] != nullptr
                                      ? static_cast<Component*>(record.bodies[side])
                                      : record.colliders[side];
            MessageData data;
            data.type = kMessageParameterCollision;
            data.value.pointer = &record;
            Send(receiver, *event.message, data);
        }
    }
}

Component* ComponentForInstanceID(int32_t instanceID)
{
    // Looking the object up by ID gives null for one destroyed since the record was made, and the
    // class check makes the cast below valid.
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), ClassID::Component))
        return nullptr;
    return static_cast<Component*>(object);
}

void DispatchJointBreak(const JointBreakRecord& record)
{
    Component* joint = ComponentForInstanceID(record.jointInstanceID);
    if (joint == nullptr)
        return;
    GameObject* gameObject = joint->GetGameObjectOrNull();
    // Only an active GameObject hears of the break, but the joint component is destroyed in either
    // case.
    if (gameObject != nullptr && gameObject->IsActive())
    {
        MessageData data;
        data.type = kMessageParameterFloat;
        data.value.floatValue = record.impulse;
        gameObject->SendMessageAny(kOnJointBreak, data);
    }
    // The message may have destroyed it already.
    joint = ComponentForInstanceID(record.jointInstanceID);
    if (joint == nullptr || joint->GetGameObjectOrNull() == nullptr)
        return;
    // Immediate destruction is barred while reports are dispatched, so the bar is lifted for this
    // one joint and then put back for the messages still to come.
    SetDisallowDestroyImmediate(false);
    DestroyObjectChecked(joint);
    SetDisallowDestroyImmediate(true);
}
} // namespace

void InstallReportObjects(PhysKit::Scene& scene)
{
    // The three objects are global and hold no state of their own, so each renewed main scene can
    // take the same ones.
    scene.setUserTriggerReport(&g_TriggerMessage);
    scene.setUserContactReport(&g_ContactMessage);
    scene.setUserNotify(&g_BrokenJointMessage);
}

void RemoveReportObjects(PhysKit::Scene& scene)
{
    scene.setUserTriggerReport(nullptr);
    scene.setUserContactReport(nullptr);
    scene.setUserNotify(nullptr);
}

void DispatchPhysicsReports()
{
    // The points need no test, since they are stored only together with a contact.
    if (g_Records.triggers.empty() && g_Records.contacts.empty() && g_Records.jointBreaks.empty())
        return;
    // The former setting is kept and restored at the end, so a caller that had already barred
    // destruction finds it still barred.
    const bool wasDisallowed = GetDisallowDestroyImmediate();
    SetDisallowDestroyImmediate(true);
    // Indexed: nothing appends while messages run, but the arrays' storage is read in place.
    for (size_t i = 0; i < g_Records.triggers.size(); ++i)
        DispatchTrigger(g_Records.triggers[i]);
    g_Records.triggers.resize_uninitialized(0);
    for (size_t i = 0; i < g_Records.contacts.size(); ++i)
    {
        ContactRecord& record = g_Records.contacts[i];
        // The pointer into the points is set only now, when the array no longer grows. It becomes
        // stale once the points are cleared below, so a handler must not keep it.
        record.points = record.pointCount > 0 ? &g_Records.points[record.firstPoint] : nullptr;
        DispatchContact(record);
    }
    g_Records.contacts.resize_uninitialized(0);
    // Cleared only after the last contact, because the records read their points from here while
    // their messages run.
    g_Records.points.resize_uninitialized(0);
    for (size_t i = 0; i < g_Records.jointBreaks.size(); ++i)
        DispatchJointBreak(g_Records.jointBreaks[i]);
    g_Records.jointBreaks.resize_uninitialized(0);
    SetDisallowDestroyImmediate(wasDisallowed);
}

const dynamic_array<TriggerRecord>& GetTriggerRecords()
{
    // Holds what the steps since the last dispatch have gathered, and is empty after a dispatch.
    // The reference is to the live array, so its contents change with the next step.
    return g_Records.triggers;
}

const dynamic_array<ContactRecord>& GetContactRecords()
{
    return g_Records.contacts;
}

const dynamic_array<JointBreakRecord>& GetJointBreakRecords()
{
    return g_Records.jointBreaks;
}

ScriptingObject* CreateScriptCollision(const ContactRecord& record)
{
    // The scripting side supplies the function through a hook; while none is set, the answer is
    // null and no script object is made.
    const auto create = HookSlot<CollisionScriptingHooks>::Get().createCollision;
    return create != nullptr ? create(record) : nullptr;
}
