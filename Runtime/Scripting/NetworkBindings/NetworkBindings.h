#pragma once
// The script side of legacy networking: remote calls by script method name (their arguments
// matched against the declaration and packed, an arriving call unpacked and invoked on the
// view's scripts), "OnNetworkInstantiate" and a script's own state ("OnSerializeNetworkView").
// Main thread.
#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

class NetworkView;

// Every network manager made afterwards uses the script side; the script classes report the
// methods that carry the call attribute. The row's clean-up removes both.
void InstallNetworkScriptHooks();
void RemoveNetworkScriptHooks();

// A script's call on the view's scripts elsewhere; arguments is an object array (null is
// none). False, with the reason logged, when nothing was sent.
bool SendScriptRPC(NetworkView& view, const char* name, int32_t mode, ScriptingArrayPtr arguments);
bool SendScriptRPCToPlayer(NetworkView& view, const char* name, int32_t playerID,
                           ScriptingArrayPtr arguments);
