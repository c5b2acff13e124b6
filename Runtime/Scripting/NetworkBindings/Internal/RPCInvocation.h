#pragma once
// The two halves of a remote call on a view's scripts, shared by sending and receiving.
#include "Runtime/Mono/ScriptingTypes.h"

class BitStream;
class MonoBehaviour;
class NetworkView;
struct NetworkMessageInfoMirror;

struct RPCMethodLookup
{
    // Null when this script has no such method (or it was refused).
    ScriptingMethodPtr method = nullptr;
    // The error is logged: the whole operation stops.
    bool giveUp = false;
};
RPCMethodLookup FindRPCMethod(NetworkView& view, MonoBehaviour* script, const char* name);

// Checks the arguments against every script's declaration; the first one packs them.
bool PackRPCArguments(NetworkView& view, const char* name, BitStream& out, ScriptingArrayPtr arguments);
// Runs the call on the first script whose method takes the payload, read from its current
// position (each script reads from there again); false when none ran.
bool InvokeRPC(NetworkView& view, const char* name, BitStream& payload, const NetworkMessageInfoMirror& info);
