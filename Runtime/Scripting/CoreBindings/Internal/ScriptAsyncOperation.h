#pragma once

// The managed AsyncOperation handle over a native operation: its one field, right after the
// object header, is the operation's address. The handle holds one reference, which its
// finalizer gives back (AsyncOperation.InternalDestroy).

#include "Runtime/Mono/ScriptingTypes.h"

class AsyncOperation;

// A new managed AsyncOperation (its constructor not run) that takes over the caller's
// reference; null for a null operation.
ScriptingObjectPtr NewScriptAsyncOperation(AsyncOperation* operation);
// The same for a class derived from AsyncOperation (the request classes), whose further
// fields the caller fills.
ScriptingObjectPtr NewScriptAsyncOperation(ScriptingClassPtr klass, AsyncOperation* operation);
// The handle's field; raises a NullReferenceException "GetRef" for a null handle or a handle
// without an operation.
AsyncOperation& ScriptAsyncOperationOrRaise(ScriptingObjectPtr handle);
