// VexelEngine.Collision and VexelEngine.ContactPoint: the managed objects the collision
// messages carry, made for the physics module through its hook table (PhysicsReports.h)
// from a contact record as its receiving side sees it. The Collision's fields are found by
// name and written through the bridge (references through the collector's barrier); the
// ContactPoint array elements follow a value layout checked when the assembly loads.

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/PhysicsBindings/PhysicsBindings.h"

namespace
{
// The managed ContactPoint, field for field (an array element).
struct ScriptContactPoint
{
    Vector3f point;
    Vector3f normal;
    ScriptingObjectPtr thisCollider;
    ScriptingObjectPtr otherCollider;
};
static_assert(sizeof(ScriptContactPoint) == 40);

const ScriptingValueField kContactPointFields[] = {
    {"m_Point", offsetof(ScriptContactPoint, point)},
    {"m_Normal", offsetof(ScriptContactPoint, normal)},
    {"m_ThisCollider", offsetof(ScriptContactPoint, thisCollider)},
    {"m_OtherCollider", offsetof(ScriptContactPoint, otherCollider)},
};
const ScriptingValueLayout kCollisionValueLayouts[] = {
    {"VexelEngine", "ContactPoint", sizeof(ScriptContactPoint), kContactPointFields,
     sizeof(kContactPointFields) / sizeof(kContactPointFields[0])},
};

// The Collision class's fields, looked up again when the class changes (a new domain).
struct CollisionFields
{
    ScriptingClassPtr klass = nullptr;
    ScriptingFieldPtr relativeVelocity = nullptr;
    ScriptingFieldPtr rigidbody = nullptr;
    ScriptingFieldPtr collider = nullptr;
    ScriptingFieldPtr contacts = nullptr;

    bool Find(ScriptingClassPtr collision)
    {
        if (klass != collision)
        {
            klass = collision;
            relativeVelocity = ScriptingClassGetFieldByName(collision, "m_RelativeVelocity");
            rigidbody = ScriptingClassGetFieldByName(collision, "m_Rigidbody");
            collider = ScriptingClassGetFieldByName(collision, "m_Collider");
            contacts = ScriptingClassGetFieldByName(collision, "m_Contacts");
        }
        return relativeVelocity != nullptr && rigidbody != nullptr && collider != nullptr &&
               contacts != nullptr;
    }
};

CollisionFields g_CollisionFields;

ScriptingObjectPtr WrapperOf(Object* object)
{
    return object != nullptr ? Scripting::GetManagedWrapper(object) : nullptr;
}

ScriptingArrayPtr NewContactPoints(const ContactRecord& record, ScriptingClassPtr contactPointClass)
{
    const int receiver = record.receiverSide != 0 ? 1 : 0;
    const int other = 1 - receiver;
    // Stored normals point towards party 0.
    const float normalSign = receiver == 0 ? 1.0f : -1.0f;
    ScriptingArrayPtr contacts = NewScriptingArray(contactPointClass, record.pointCount);
    for (uint32_t i = 0; i < record.pointCount; ++i)
    {
        const ContactPointRecord& point = record.points[i];
        ScriptContactPoint& contact = *ScriptingArrayElementAddress<ScriptContactPoint>(contacts, i);
        contact.point = point.point;
        contact.normal = point.normal * normalSign;
        StoreScriptingReference(&contact.thisCollider, WrapperOf(point.colliders[receiver]));
        StoreScriptingReference(&contact.otherCollider, WrapperOf(point.colliders[other]));
    }
    return contacts;
}

// Null while the engine assembly lacks either class.
ScriptingObject* NewCollision(const ContactRecord& record)
{
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    if (classes.collision == nullptr || classes.contactPoint == nullptr ||
        !g_CollisionFields.Find(classes.collision))
        return nullptr;
    const int other = record.receiverSide != 0 ? 0 : 1;
    // The other party's velocity minus the receiver's.
    const Vector3f relativeVelocity = other == 1 ? -record.relativeVelocity : record.relativeVelocity;
    ScriptingArrayPtr contacts = NewContactPoints(record, classes.contactPoint);
    ScriptingObjectPtr collision = NewScriptingObject(classes.collision);
    if (collision == nullptr)
        return nullptr;
    const ScriptingFieldHolder holder{true, collision};
    *static_cast<Vector3f*>(ScriptingFieldValueAddress(g_CollisionFields.relativeVelocity, holder)) =
        relativeVelocity;
    SetScriptingFieldObject(g_CollisionFields.rigidbody, holder, WrapperOf(record.bodies[other]));
    SetScriptingFieldObject(g_CollisionFields.collider, holder, WrapperOf(record.colliders[other]));
    SetScriptingFieldObject(g_CollisionFields.contacts, holder,
                            reinterpret_cast<ScriptingObjectPtr>(contacts));
    return reinterpret_cast<ScriptingObject*>(collision);
}

constexpr CollisionScriptingHooks kCollisionScriptingHooks{.createCollision = &NewCollision};
} // namespace

void InstallPhysicsScriptHooks()
{
    HookSlot<CollisionScriptingHooks>::Install(kCollisionScriptingHooks);
    InstallControllerScriptHooks();
}

void AddCollisionValueLayouts()
{
    AddScriptingValueLayouts(kCollisionValueLayouts);
}
