#pragma once

// What the main scene reports after a step, kept until the manager's dispatch of the same
// step: trigger records, contact records with their points, and broken joints. The report
// objects record only; PhysicsManager::ProcessReports sends the messages ("OnTrigger*",
// "OnCollision*", "OnJointBreak") with immediate destruction refused, and leaves every
// array empty with its storage kept. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Physics/PhysKit.h"

class Collider;
class Rigidbody;
class ScriptingObject;

struct TriggerRecord
{
    // PhysKit::TriggerStatus: 1 entered, 2 left, 4 stays.
    int32_t status = 0;
    Collider* trigger = nullptr;
    Collider* other = nullptr;
};

struct ContactPointRecord
{
    // The colliders of party 0 and party 1 at this point.
    Collider* colliders[2] = {nullptr, nullptr};
    Vector3f point = Vector3f(0.0f, 0.0f, 0.0f);
    // From party 1 towards party 0.
    Vector3f normal = Vector3f(0.0f, 0.0f, 0.0f);
};

// One touching (or no longer touching) pair of actors; the data of the collision messages.
struct ContactRecord
{
    // PhysKit::ContactPairFlag bits: 2 touch started, 4 touch ended, 8 touching.
    int32_t events = 0;
    // Set while a party receives: 0 party 0, 1 party 1.
    uint8_t receiverSide = 0;
    // Null for a static actor.
    Rigidbody* bodies[2] = {nullptr, nullptr};
    // That side's collider of the first point, else the actor's first shape's.
    Collider* colliders[2] = {nullptr, nullptr};
    Vector3f normalForce = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f frictionForce = Vector3f(0.0f, 0.0f, 0.0f);
    // Party 0's linear velocity minus party 1's; a static actor counts as at rest.
    Vector3f relativeVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    // The points, in the kit's order.
    const ContactPointRecord* points = nullptr;
    uint32_t pointCount = 0;
    // Where the points start in the step's point array (which may grow while recording).
    uint32_t firstPoint = 0;
};

struct JointBreakRecord
{
    float impulse = 0.0f;
    // 0 when the kit joint had no owner.
    int32_t jointInstanceID = 0;
};

// Installs the report objects in a main scene (after each creation) and takes them out
// again before the scene is released.
void InstallReportObjects(PhysKit::Scene& scene);
void RemoveReportObjects(PhysKit::Scene& scene);

// Sends and clears every record of the step.
void DispatchPhysicsReports();

// The records of the step so far (tests look at them between the kit's report and the
// dispatch).
const dynamic_array<TriggerRecord>& GetTriggerRecords();
const dynamic_array<ContactRecord>& GetContactRecords();
const dynamic_array<JointBreakRecord>& GetJointBreakRecords();

// The upward seam to the script API, which makes the managed Collision objects. Owner: the
// physics script bindings (AddPhysicsScriptBindings, Runtime/Scripting/PhysicsBindings/). An
// empty entry: collision messages carry null.
struct CollisionScriptingHooks
{
    ScriptingObject* (*createCollision)(const ContactRecord& record) = nullptr;
};

// The script object for a collision message's record, as its receiver side sees it (null
// without scripting).
ScriptingObject* CreateScriptCollision(const ContactRecord& record);
