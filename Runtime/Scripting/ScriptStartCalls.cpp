#include "Runtime/Scripting/Internal/ScriptStartCalls.h"

#include "Runtime/Scripting/MonoBehaviour.h"

// The delayed-call manager is not part of the engine yet: until it is, the start call is
// made by the first per-frame call of the behaviour (Update, LateUpdate or FixedUpdate),
// which runs Start first whenever it has not run.
void QueueScriptStartCall(MonoBehaviour& behaviour)
{
    (void)behaviour;
}

void CancelScriptStartCall(MonoBehaviour& behaviour)
{
    (void)behaviour;
}
