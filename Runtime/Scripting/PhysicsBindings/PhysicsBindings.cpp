/*
 * Gathers the physics family's registrations into one call; the joint layouts come with the joint
 * calls, the collision layouts separately, and the hooks are not installed here.
 */
#include "Runtime/Scripting/PhysicsBindings/PhysicsBindings.h"

#include "Runtime/Scripting/PhysicsBindings/Internal/BindingTables.h"

void AddPhysicsScriptBindings()
{
    AddPhysicsQueryInternalCalls();
    AddRaycastHitInternalCalls();
    AddColliderInternalCalls();
    AddPhysicMaterialInternalCalls();
    AddRigidbodyInternalCalls();
    AddConstantForceInternalCalls();
    AddCharacterControllerInternalCalls();
    AddRaycastColliderInternalCalls();
    AddWheelColliderInternalCalls();
    AddJointInternalCalls();
    AddCollisionValueLayouts();
}
