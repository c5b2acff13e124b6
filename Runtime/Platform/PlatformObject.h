#pragma once

// The platform objects scripts hold by handle: an error (code, description, failure reason),
// a notification (name), a local notification or a payload value (below). Each is a reference-counted record;
// the script classes that wrap one retain it and release it when finalised. The six routines are looked up by
// name by the script modules, so they keep C names. A null handle is allowed everywhere: it retains and
// releases nothing, its code is 0 and its texts are empty; a text asked of the wrong kind is empty too. The
// returned texts stay owned by the object. Main thread, but for the release: finalizers release on the
// managed runtime's finalizer thread, and a release there is done by the main thread later
// (Runtime/Core/Threads/MainThreadCalls.h).

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

struct PlatformObject;
class LocalNotification;

// A new object with one reference; the caller releases it.
PlatformObject* NewPlatformError(int32_t code, core::string_view description, core::string_view reason);
PlatformObject* NewPlatformNotification(core::string_view name);
// Holds a copy of the notification (LocalNotification.h).
PlatformObject* NewPlatformLocalNotification(const LocalNotification& notification);
// The local notification the object holds, to read and change in place; null for other kinds.
LocalNotification* GetPlatformLocalNotification(const PlatformObject* object);

// The value kinds of notification payloads and user information. A collection holds a
// reference of its own on each element; a dictionary keeps its keys in insertion order and a
// second set of a key replaces its value.
enum class PlatformValueKind
{
    kOther,
    kString,
    // A number with its one-character type code: "c" bool, "d" double, "f" float, "i" int,
    // "q" 64-bit int (others possible, as the platform's).
    kNumber,
    kData,
    // Seconds since 2001-01-01 00:00 UTC.
    kDate,
    kArray,
    kDictionary,
    // Not a payload value: a local notification (NewPlatformLocalNotification).
    kLocalNotification,
};

PlatformObject* NewPlatformString(core::string_view text);
PlatformObject* NewPlatformNumber(core::string_view typeCode, int64_t integer, double real);
PlatformObject* NewPlatformData(const uint8_t* bytes, size_t size);
PlatformObject* NewPlatformDate(double secondsSinceReferenceDate);
PlatformObject* NewPlatformArray();
PlatformObject* NewPlatformDictionary();
// A deep copy: collections are copied with copies of their elements (mutable copies).
PlatformObject* CopyPlatformValue(const PlatformObject* value);

// kOther for null, errors and notifications.
PlatformValueKind GetPlatformValueKind(const PlatformObject* value);
// The string's text, the number's type code; "" for others.
const char* GetPlatformText(const PlatformObject* value);
int64_t GetPlatformInteger(const PlatformObject* number);
double GetPlatformReal(const PlatformObject* value);
// The data's bytes.
const core::vector<uint8_t>& GetPlatformBytes(const PlatformObject* data);
// Arrays and dictionaries: the element count and the element at the index (no new reference;
// null out of range); a dictionary's key at the index.
int32_t GetPlatformCount(const PlatformObject* collection);
PlatformObject* GetPlatformElement(const PlatformObject* collection, int32_t index);
const char* GetPlatformKey(const PlatformObject* dictionary, int32_t index);
// The dictionary's value for the key; null when absent.
PlatformObject* FindPlatformValue(const PlatformObject* dictionary, core::string_view key);
// Each takes a reference of its own on the value; false (nothing kept) for a non-collection
// or a null value.
bool AppendPlatformElement(PlatformObject* array, PlatformObject* value);
bool SetPlatformValue(PlatformObject* dictionary, core::string_view key, PlatformObject* value);

extern "C"
{
    // The same object, retained once more.
    PlatformObject* VexelNSObject_RetainObject(PlatformObject* object);
    // Releases it once; the last release frees it. Any thread: off the main thread the
    // release waits for the main thread.
    void VexelNSObject_ReleaseObject(PlatformObject* object);
    int32_t VexelNSError_Code(PlatformObject* error);
    const char* VexelNSError_Description(PlatformObject* error);
    const char* VexelNSError_Reason(PlatformObject* error);
    const char* VexelNSNotification_Name(PlatformObject* notification);
}
