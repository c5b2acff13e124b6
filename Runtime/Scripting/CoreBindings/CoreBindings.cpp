#include "Runtime/Scripting/CoreBindings/CoreBindings.h"

#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

void AddCoreScriptBindings()
{
    AddBoundsInternalCalls();
    AddMathfInternalCalls();
    AddMatrix4x4InternalCalls();
    AddQuaternionInternalCalls();
    AddVector3InternalCalls();
}
