#pragma once

// The native records behind the managed style classes: each managed object's first field
// points at its record (owned, or inside a style that owns it). Every body but Init and
// Cleanup raises a NullReferenceException "GetRef" for a null object or pointer.

#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Scripting/PlayerBindings/Internal/NativeRecordCalls.h"

template <class Record> Record& GetStyleRecord(ScriptingObjectPtr self)
{
    Record* record = self != nullptr ? NativeRecordField<Record>(self) : nullptr;
    if (record == nullptr)
        RaiseNullReferenceException("GetRef");
    return *record;
}
