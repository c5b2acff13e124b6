// VexelEngine.Caching: the scripts' view of the asset-bundle download cache; each call
// forwards to the caching manager. URLs and cache names arrive as UTF-8.

#include <cstdint>

#include "Runtime/Loading/CachingManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
// Kept at namespace scope so that the table's lambdas can convert strings without capturing
// anything.
constexpr auto Text = &ScriptingStringToStd;

// The current cache is looked up on every call and no reference is kept here, so the next script
// call sees whichever cache the manager then names as current.
BundleCache& Current()
{
    return GetCachingManager().GetCurrentCache();
}

// VexelEngine.CacheIndex as the runtime lays it out.
struct ScriptingCacheIndex
{
    // Array elements are written through this struct, so field order and widths must match the
    // managed one. With 8-byte references an element takes 8 + 4 + 4 = 16 bytes, and a changed
    // field would shift every element after the first.
    ScriptingObjectPtr cacheName;
    int32_t usedBytes;
    int32_t expiryTime;
};

// Builds a new managed array on each call, one element per index entry in the same order. An empty
// index gives an array of length zero, not null.
ScriptingArrayPtr GetIndex()
{
    const core::vector<CacheIndexEntry>& index = GetCachingManager().GetCacheIndex();
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().cacheIndex, index.size());
    for (size_t i = 0; i < index.size(); ++i)
    {
        // The elements are structs stored inside the array itself, so each slot is filled in place
        // through its address and no object is made per entry.
        auto* element = ScriptingArrayElementAddress<ScriptingCacheIndex>(array, i);
        // The string is a managed reference written into a heap object, so it goes through the
        // storing helper and not a plain assignment. The two integers below hold no reference and
        // need no such care.
        StoreScriptingReference(&element->cacheName, reinterpret_cast<ScriptingObjectPtr>(
                                                         NewScriptingStringFromStd(index[i].name)));
        // The managed field has 32 bits, so only the low 32 bits of the size are kept. Sizes below
        // 2 GiB arrive unchanged.
        element->usedBytes = static_cast<int32_t>(static_cast<uint32_t>(index[i].usedBytes));
        element->expiryTime = index[i].expirationTime;
    }
    return array;
}

// Answers both get_spaceFree and get_spaceAvailable, so a change here reaches both properties.
int64_t SpaceFree()
{
    return static_cast<int64_t>(Current().GetSpaceFree());
}

// Answers both get_spaceOccupied and get_spaceUsed. The cast gives scripts the signed 64-bit
// integer that the managed side reads.
int64_t SpaceOccupied()
{
    return static_cast<int64_t>(Current().GetSpaceOccupied());
}

// Must stay above the table: objects in one source file are initialised in order of declaration,
// and the rows call this one.
const ScriptingClassCalls kCaching("VexelEngine.Caching");

// Lookups by URL and version, cleaning, the index and the enabled flag go to the manager, while
// sizes, expiry delay and readiness belong to the current cache. The two rows that take only a URL
// never read it, so their fixed answers hold for any argument.
const ScriptingInternalCall kCachingCalls[] = {
    kCaching.Call("CleanCache", [] { return GetCachingManager().CleanCache(); }),
    kCaching.Call("CleanNamedCache",
                  [](ScriptingStringPtr name) { return GetCachingManager().CleanNamedCache(Text(name)); }),
    // Entries are found by URL and version, so neither query has an answer by URL alone.
    kCaching.Call("DeleteFromCache", [](ScriptingStringPtr) { return false; }),
    kCaching.Call("GetVersionFromCache", [](ScriptingStringPtr) { return int32_t{-1}; }),
    kCaching.Call("IsVersionCached", [](ScriptingStringPtr url, int32_t version)
                  { return GetCachingManager().IsVersionCached(Text(url), version); }),
    kCaching.Call("MarkAsUsed", [](ScriptingStringPtr url, int32_t version)
                  { return GetCachingManager().MarkAsUsed(Text(url), version); }),
    kCaching.Call("get_index", &GetIndex),
    kCaching.Call("get_spaceFree", &SpaceFree),
    kCaching.Call("get_maximumAvailableDiskSpace",
                  [] { return static_cast<int64_t>(Current().GetMaximumAvailableDiskSpace()); }),
    kCaching.Call("set_maximumAvailableDiskSpace", [](int64_t bytes)
                  { Current().SetMaximumAvailableDiskSpace(static_cast<uint64_t>(bytes)); }),
    kCaching.Call("get_spaceOccupied", &SpaceOccupied),
    kCaching.Call("get_spaceAvailable", &SpaceFree),
    kCaching.Call("get_spaceUsed", &SpaceOccupied),
    kCaching.Call("get_expirationDelay", [] { return Current().GetExpirationDelay(); }),
    kCaching.Call("set_expirationDelay", [](int32_t seconds) { Current().SetExpirationDelay(seconds); }),
    kCaching.Call("get_enabled", [] { return GetCachingManager().GetEnabled(); }),
    kCaching.Call("set_enabled", [](MonoBoolean enabled) { GetCachingManager().SetEnabled(enabled != 0); }),
    kCaching.Call("get_ready", [] { return Current().IsReady(); }),
    kCaching.Call("SetNoBackupFlag", [](ScriptingStringPtr url, int32_t version)
                  { GetCachingManager().SetNoBackupFlag(Text(url), version); }),
    kCaching.Call("ResetNoBackupFlag", [](ScriptingStringPtr url, int32_t version)
                  { GetCachingManager().ResetNoBackupFlag(Text(url), version); }),
};
} // namespace

void AddCachingInternalCalls()
{
    AddScriptingInternalCalls(kCachingCalls);
}
