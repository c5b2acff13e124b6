#pragma once

// The class library's non-generic collections, its boxed numbers and its dates, for engine
// code that turns values of its own into script values and back (the platform's payloads).
// Dictionaries and lists are reached through the interfaces System.Collections.IDictionary
// and IList, so any class that implements them is taken. A managed exception thrown inside
// (by a script's own collection) is stored in the exception slot, and the call answers false
// or null. Main thread, attached to the runtime.

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

// What a managed value is, checked in this order: a dictionary, a list (arrays and generic
// lists too), then the exact boxed types.
enum class ScriptingValueKind
{
    kNull,
    kOther,
    kDictionary,
    kList,
    kString,
    kBoolean,
    kByte,
    kInt32,
    kInt64,
    kSingle,
    kDouble,
    kDateTime,
};
ScriptingValueKind GetScriptingValueKind(ScriptingObjectPtr value);

// A new, constructed System.Collections.Hashtable or ArrayList.
ScriptingObjectPtr NewScriptingHashtable();
ScriptingObjectPtr NewScriptingArrayList();
// IDictionary.Add and IList.Add.
bool AddScriptingDictionaryEntry(ScriptingObjectPtr dictionary, ScriptingObjectPtr key,
                                 ScriptingObjectPtr value, ScriptingExceptionPtr* exception);
bool AddScriptingListElement(ScriptingObjectPtr list, ScriptingObjectPtr value,
                             ScriptingExceptionPtr* exception);
// ICollection.Count of a list; -1 when it threw.
int32_t GetScriptingListCount(ScriptingObjectPtr list, ScriptingExceptionPtr* exception);
// IList's indexer.
ScriptingObjectPtr GetScriptingListElement(ScriptingObjectPtr list, int32_t index,
                                           ScriptingExceptionPtr* exception);

// Walks the dictionary's enumerator, calling visit(context, key, value) for each entry until
// it answers false. False when the walk was stopped or threw. The keys and values stay on
// the caller's stack, where the collector sees them.
using ScriptingDictionaryVisitor = bool (*)(void* context, ScriptingObjectPtr key, ScriptingObjectPtr value);
bool ForEachScriptingDictionaryEntry(ScriptingObjectPtr dictionary, ScriptingDictionaryVisitor visit,
                                     void* context, ScriptingExceptionPtr* exception);

ScriptingObjectPtr BoxScriptingBoolean(bool value);
ScriptingObjectPtr BoxScriptingByte(uint8_t value);
ScriptingObjectPtr BoxScriptingInt32(int32_t value);
ScriptingObjectPtr BoxScriptingInt64(int64_t value);
ScriptingObjectPtr BoxScriptingSingle(float value);
ScriptingObjectPtr BoxScriptingDouble(double value);
// The value of a boxed object of the kind GetScriptingValueKind gave.
bool UnboxScriptingBoolean(ScriptingObjectPtr boxed);
uint8_t UnboxScriptingByte(ScriptingObjectPtr boxed);
int32_t UnboxScriptingInt32(ScriptingObjectPtr boxed);
int64_t UnboxScriptingInt64(ScriptingObjectPtr boxed);
float UnboxScriptingSingle(ScriptingObjectPtr boxed);
double UnboxScriptingDouble(ScriptingObjectPtr boxed);

// A boxed System.DateTime of the ticks (100 ns since 0001-01-01), of universal kind, so that
// converting it to universal time again keeps it.
ScriptingObjectPtr NewScriptingUniversalDateTime(int64_t ticks);
// The ticks of a boxed date converted to universal time (a date of unspecified kind counts
// as local time, as DateTime.ToUniversalTime takes it).
bool GetScriptingUniversalTicks(ScriptingObjectPtr date, int64_t* ticks, ScriptingExceptionPtr* exception);
