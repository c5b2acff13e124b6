#include "Runtime/Scripting/Physics2DBindings/Physics2DBindings.h"

#include "Runtime/Scripting/Physics2DBindings/Internal/BindingTables.h"

void AddPhysics2DScriptBindings()
{
    AddPhysics2DSettingsInternalCalls();
    AddPhysics2DQueryInternalCalls();
    AddRigidbody2DInternalCalls();
    AddCollider2DInternalCalls();
    AddPhysicsMaterial2DInternalCalls();
    AddJoint2DInternalCalls();
}
