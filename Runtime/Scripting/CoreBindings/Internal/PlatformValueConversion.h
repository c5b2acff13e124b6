#pragma once

// User information between the platform's dictionaries (Runtime/Platform/PlatformObject.h)
// and the scripts' collections (Runtime/Mono/ScriptingCollections.h).
//
// To scripts: a dictionary becomes a new Hashtable, an array an ArrayList of its converted
// elements, data an ArrayList of boxed bytes, a string a string, a date a DateTime of
// universal kind, a number by its type code: "c" Boolean, "d" Double, "f" Single, "i" Int32,
// "q" Int64 (from its integer value); a number of another code becomes nothing, and an entry
// or element that becomes nothing is left out.
// From scripts: any IDictionary with string keys becomes a dictionary (entries whose value is
// null are left out), an IList whose first element is a Byte data (every element must be a
// Byte), any other IList an array, a String a string, a DateTime a date of its universal
// time, Int32 a number "i", Int64 "q", Single "f", Double "d", Boolean "c".
// Anything else, and collections nested deeper than kMaxUserInfoDepth (a collection that holds
// itself), cannot be converted: the internal call raises "Invalid key/value type.".

#include "Runtime/Mono/ScriptingTypes.h"

struct PlatformObject;

constexpr int kMaxUserInfoDepth = 100;

// A new Hashtable of the dictionary's entries; an empty one for null. Null when a value
// cannot be converted or the Hashtable threw (the exception in the slot).
ScriptingObjectPtr PlatformDictionaryToScripting(const PlatformObject* dictionary,
                                                 ScriptingExceptionPtr* exception);
// A new platform dictionary with one reference that the caller releases; null when a key or
// value cannot be converted or the script's collection threw (the exception in the slot),
// and then nothing of it is kept.
PlatformObject* ScriptingDictionaryToPlatform(ScriptingObjectPtr dictionary,
                                              ScriptingExceptionPtr* exception);

// Raises the exception a conversion left in the slot, else "Invalid key/value type.". Only from
// an internal call's body, with nothing alive that owns memory.
[[noreturn]] void RaiseUserInfoConversionFailure(ScriptingExceptionPtr exception);
