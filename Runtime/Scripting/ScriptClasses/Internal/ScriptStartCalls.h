#pragma once

// The one-time start call of a script behaviour, queued when it joins its update managers
// and cancelled when it leaves them: a delayed call on the behaviour's instance ID, due at
// once (delay -10 s), run at the first delayed-call point of the frame in modes 1, 2 or 4.

class MonoBehaviour;

void QueueScriptStartCall(MonoBehaviour& behaviour);
void CancelScriptStartCall(MonoBehaviour& behaviour);
