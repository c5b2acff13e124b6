#include "Runtime/Scripting/CoreBindings/CoreBindings.h"

#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

void AddCoreScriptBindings()
{
    AddApplicationInternalCalls();
    AddAsyncOperationInternalCalls();
    AddBehaviourInternalCalls();
    AddBoundsInternalCalls();
    AddComponentInternalCalls();
    AddDebugInternalCalls();
    AddGameObjectInternalCalls();
    AddMathfInternalCalls();
    AddMatrix4x4InternalCalls();
    AddObjectInternalCalls();
    AddQuaternionInternalCalls();
    AddRandomInternalCalls();
    AddTimeInternalCalls();
    AddTransformInternalCalls();
    AddVector3InternalCalls();
    AddWeakListenerBindingsInternalCalls();
}
