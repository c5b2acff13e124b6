#pragma once

// The managed classes that own a native record (Gradient, AnimationCurve, RectOffset,
// GUIStyle) keep its pointer in their first field: their constructor's Init makes the
// record, their finalizer's Cleanup frees it. The script-field serialization reads and
// writes the record through the same pointer.

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingTypes.h"

template <class Record> void MakeNativeRecord(ScriptingObjectPtr self)
{
    RequireNonNull(self);
    NativeRecordField<Record>(self) = VEXEL_NEW(Record, kMemNewDelete);
}

// Clears the pointer, so a second call frees nothing.
template <class Record> void FreeNativeRecord(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    Record*& record = NativeRecordField<Record>(self);
    if (record == nullptr)
        return;
    VEXEL_DELETE(record, kMemNewDelete);
    record = nullptr;
}
