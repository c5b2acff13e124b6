// VexelEngine.AsyncOperation: the managed handle of level loads, asynchronous loads and
// authorization requests over the native reference-counted operation.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/Internal/ScriptAsyncOperation.h"
#include "Runtime/Serialize/AsyncOperation.h"

namespace
{
AsyncOperation*& OperationField(ScriptingObjectPtr handle)
{
    return *reinterpret_cast<AsyncOperation**>(reinterpret_cast<char*>(handle) +
                                               g_ScriptingLayout.objectHeaderSize);
}

// The finalizer's release: the field is cleared first, so a second call releases nothing.
void ReleaseOperation(ScriptingObjectPtr handle)
{
    if (handle == nullptr)
        return;
    AsyncOperation* operation = OperationField(handle);
    OperationField(handle) = nullptr;
    if (operation != nullptr)
        operation->Release();
}

void SetPriority(ScriptingObjectPtr handle, int32_t priority)
{
    AsyncOperation& operation = ScriptAsyncOperationOrRaise(handle);
    if (priority < 0)
    {
        ErrorString("Priority can't be set to negative value");
        priority = 0;
    }
    operation.SetPriority(priority);
}

const ScriptingClassCalls kAsyncOperation("VexelEngine.AsyncOperation");

const ScriptingInternalCall kAsyncOperationCalls[] = {
    kAsyncOperation.Call("InternalDestroy", &ReleaseOperation),
    kAsyncOperation.Call("get_isDone", [](ScriptingObjectPtr handle)
                         { return ScriptAsyncOperationOrRaise(handle).IsDone(); }),
    kAsyncOperation.Call("get_progress", [](ScriptingObjectPtr handle)
                         { return ScriptAsyncOperationOrRaise(handle).GetProgress(); }),
    kAsyncOperation.Call("get_priority", [](ScriptingObjectPtr handle)
                         { return ScriptAsyncOperationOrRaise(handle).GetPriority(); }),
    kAsyncOperation.Call("set_priority", &SetPriority),
    kAsyncOperation.Call("get_allowSceneActivation", [](ScriptingObjectPtr handle)
                         { return ScriptAsyncOperationOrRaise(handle).GetAllowSceneActivation(); }),
    kAsyncOperation.Call("set_allowSceneActivation", [](ScriptingObjectPtr handle, bool allow)
                         { ScriptAsyncOperationOrRaise(handle).SetAllowSceneActivation(allow); }),
};
} // namespace

ScriptingObjectPtr NewScriptAsyncOperation(AsyncOperation* operation)
{
    return NewScriptAsyncOperation(GetScriptingManager().GetCommonClasses().asyncOperation, operation);
}

ScriptingObjectPtr NewScriptAsyncOperation(ScriptingClassPtr klass, AsyncOperation* operation)
{
    if (operation == nullptr)
        return nullptr;
    ScriptingObjectPtr handle = NewScriptingObject(klass);
    OperationField(handle) = operation;
    return handle;
}

AsyncOperation& ScriptAsyncOperationOrRaise(ScriptingObjectPtr handle)
{
    if (handle == nullptr || OperationField(handle) == nullptr)
        RaiseNullReferenceException("GetRef");
    return *OperationField(handle);
}

void AddAsyncOperationInternalCalls()
{
    AddScriptingInternalCalls(kAsyncOperationCalls);
}
