#include "Runtime/Scripting/CoreBindings/CoreBindings.h"

#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

void AddCoreScriptBindings()
{
    AddBoundsInternalCalls();
    AddMathfInternalCalls();
    AddQuaternionInternalCalls();
    AddVector3InternalCalls();
}
