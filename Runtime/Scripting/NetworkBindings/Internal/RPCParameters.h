#pragma once
// What travels for each declared parameter of a remote call, and the two directions: a
// script's arguments checked against a declaration and packed, and the packed values read
// back into storage the runtime invokes with.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Network/NetworkViewID.h"

class BitStream;
struct CommonScriptingClasses;

enum class RPCParameterKind
{
    kUnsupported,
    kBool,
    kInt,
    kFloat,
    kString,
    kPlayer,
    kViewID,
    kVector3,
    kQuaternion,
    kMessageInfo,
    kArray,
};

// The managed NetworkMessageInfo, filled by the receiver.
struct NetworkMessageInfoMirror
{
    double timestamp;
    int32_t sender;
    NetworkViewID viewID;
};
static_assert(sizeof(NetworkMessageInfoMirror) == 24);
static_assert(offsetof(NetworkMessageInfoMirror, sender) == 8);
static_assert(offsetof(NetworkMessageInfoMirror, viewID) == 12);

// The largest number of parameters a remote call may declare.
constexpr int kMaxRPCParameters = 32;

// A declared type's kind; an array's element size when it is one of the packed arrays.
RPCParameterKind ClassifyRPCType(ScriptingTypePtr type, const CommonScriptingClasses& common,
                                 size_t* elementSize);

// Checks the arguments against the method's declaration and, with out set, packs them. False,
// with the error logged against the view, on the first failure.
bool PackRPCParameters(ScriptingMethodPtr method, const char* name, ScriptingArrayPtr arguments,
                       BitStream* out, int32_t viewInstanceID);

// Linear storage of one invocation's values: blocks of at least 1024 bytes, each value
// aligned as its type requires; freed with the arena. The first block is the arena's own, so
// a call of ordinary arguments allocates nothing.
class RPCArgumentArena
{
public:
    static constexpr size_t kBlockSize = 1024;
    void* Allocate(size_t size, size_t alignment);

private:
    alignas(16) uint8_t m_First[kBlockSize];
    uint8_t* m_Block = m_First;
    size_t m_Used = 0;
    size_t m_Size = kBlockSize;
    std::vector<std::unique_ptr<uint8_t[]>> m_Blocks;
};

// Reads one value per declared parameter into the arena and fills arguments (values by
// address, references as they are). False on a mismatch or a short payload.
bool ReadRPCParameters(ScriptingMethodPtr method, BitStream& payload, const NetworkMessageInfoMirror& info,
                       RPCArgumentArena& arena, void** arguments);
