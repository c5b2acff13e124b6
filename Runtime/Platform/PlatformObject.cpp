/*
 * Implements one reference-counted record that stands for errors, notifications and payload
 * values, told apart by a kind tag. The New functions make a record with one reference, and the
 * readers check the kind first and answer with an empty value when it does not fit. Arrays and
 * dictionaries hold counted references on their elements, so freeing a collection releases what it
 * contains. Releases pass through CallOnMainThread, because the counts are plain integers that
 * only the main thread may change.
 */
#include "Runtime/Platform/PlatformObject.h"

#include <memory>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Threads/MainThreadCalls.h"
#include "Runtime/Platform/LocalNotification.h"

// One record serves for all kinds; a field that the kind does not use keeps its default. The kind
// decides which fields mean something, so read them only after checking it.
struct PlatformObject
{
    enum class Kind
    {
        kError,
        kNotification,
        kString,
        kNumber,
        kData,
        kDate,
        kArray,
        kDictionary,
        kLocalNotification,
    };

    // Has no default value: whoever creates a record must set it before anything reads it.
    Kind kind;
    // Starts at 1 for the creator, who owes one release.
    int32_t references = 1;
    int32_t code = 0;
    // The error's description, the notification's name, the string's text or the number's
    // type code.
    core::string text;
    core::string reason;
    int64_t integer = 0;
    // A number's floating-point value, or a date's seconds.
    double real = 0.0;
    core::vector<uint8_t> bytes;
    // A collection's elements, each with a reference of its own; a dictionary's keys beside.
    core::vector<PlatformObject*> elements;
    // Runs parallel to elements in a dictionary: keys[i] names elements[i], so both must grow
    // together. Stays empty in an array.
    core::vector<core::string> keys;
    std::unique_ptr<LocalNotification> localNotification;
};

namespace
{
// Takes a pointer to member, so that one kind check serves both the text and the reason. The
// result points into the object and lasts only while the object lives and that string is
// unchanged.
const char* TextOf(const PlatformObject* object, PlatformObject::Kind kind,
                   core::string PlatformObject::*text)
{
    return object != nullptr && object->kind == kind ? (object->*text).c_str() : "";
}
} // namespace

PlatformObject* NewPlatformError(int32_t code, core::string_view description, core::string_view reason)
{
    PlatformObject* error = VEXEL_NEW(PlatformObject, kMemDefault);
    error->kind = PlatformObject::Kind::kError;
    error->code = code;
    error->text.assign(description.data(), description.size());
    error->reason.assign(reason.data(), reason.size());
    return error;
}

PlatformObject* NewPlatformNotification(core::string_view name)
{
    PlatformObject* notification = VEXEL_NEW(PlatformObject, kMemDefault);
    notification->kind = PlatformObject::Kind::kNotification;
    notification->text.assign(name.data(), name.size());
    return notification;
}

namespace
{
PlatformObject* NewOfKind(PlatformObject::Kind kind)
{
    PlatformObject* object = VEXEL_NEW(PlatformObject, kMemDefault);
    object->kind = kind;
    return object;
}

bool Is(const PlatformObject* object, PlatformObject::Kind kind)
{
    return object != nullptr && object->kind == kind;
}

bool IsCollection(const PlatformObject* object)
{
    return Is(object, PlatformObject::Kind::kArray) || Is(object, PlatformObject::Kind::kDictionary);
}
} // namespace

PlatformObject* NewPlatformString(core::string_view text)
{
    PlatformObject* string = NewOfKind(PlatformObject::Kind::kString);
    string->text.assign(text.data(), text.size());
    return string;
}

PlatformObject* NewPlatformNumber(core::string_view typeCode, int64_t integer, double real)
{
    PlatformObject* number = NewOfKind(PlatformObject::Kind::kNumber);
    number->text.assign(typeCode.data(), typeCode.size());
    number->integer = integer;
    number->real = real;
    return number;
}

PlatformObject* NewPlatformData(const uint8_t* bytes, size_t size)
{
    PlatformObject* data = NewOfKind(PlatformObject::Kind::kData);
    // With size 0 the pointer is not touched, so empty data may come with null bytes.
    if (size != 0)
        data->bytes.assign(bytes, bytes + size);
    return data;
}

PlatformObject* NewPlatformDate(double secondsSinceReferenceDate)
{
    PlatformObject* date = NewOfKind(PlatformObject::Kind::kDate);
    date->real = secondsSinceReferenceDate;
    return date;
}

PlatformObject* NewPlatformLocalNotification(const LocalNotification& notification)
{
    PlatformObject* object = NewOfKind(PlatformObject::Kind::kLocalNotification);
    object->localNotification = std::make_unique<LocalNotification>(notification);
    return object;
}

// The object keeps ownership of the result, which must not be used after the object's last
// release.
LocalNotification* GetPlatformLocalNotification(const PlatformObject* object)
{
    return Is(object, PlatformObject::Kind::kLocalNotification) ? object->localNotification.get() : nullptr;
}

PlatformObject* NewPlatformArray()
{
    return NewOfKind(PlatformObject::Kind::kArray);
}

PlatformObject* NewPlatformDictionary()
{
    return NewOfKind(PlatformObject::Kind::kDictionary);
}

// Copies field by field and recurses into collections, so the result shares no element with the
// source. The reference count is deliberately not copied: a value held by three owners still
// yields a copy with one reference, which belongs to the caller.
PlatformObject* CopyPlatformValue(const PlatformObject* value)
{
    if (value == nullptr)
        return nullptr;
    PlatformObject* copy = NewOfKind(value->kind);
    copy->code = value->code;
    copy->text = value->text;
    copy->reason = value->reason;
    copy->integer = value->integer;
    copy->real = value->real;
    copy->bytes = value->bytes;
    copy->keys = value->keys;
    if (value->localNotification != nullptr)
        copy->localNotification = std::make_unique<LocalNotification>(*value->localNotification);
    copy->elements.reserve(value->elements.size());
    // The new element's first reference passes straight to the collection. Retaining it as well,
    // as AppendPlatformElement does for a value owned by someone else, would leave a count that
    // never reaches 0.
    for (const PlatformObject* element : value->elements)
        copy->elements.push_back(CopyPlatformValue(element));
    return copy;
}

PlatformValueKind GetPlatformValueKind(const PlatformObject* value)
{
    if (value == nullptr)
        return PlatformValueKind::kOther;
    switch (value->kind)
    {
    case PlatformObject::Kind::kString:
        return PlatformValueKind::kString;
    case PlatformObject::Kind::kNumber:
        return PlatformValueKind::kNumber;
    case PlatformObject::Kind::kData:
        return PlatformValueKind::kData;
    case PlatformObject::Kind::kDate:
        return PlatformValueKind::kDate;
    case PlatformObject::Kind::kArray:
        return PlatformValueKind::kArray;
    case PlatformObject::Kind::kDictionary:
        return PlatformValueKind::kDictionary;
    case PlatformObject::Kind::kLocalNotification:
        return PlatformValueKind::kLocalNotification;
    // Errors and notifications end here, since they are not payload values.
    default:
        return PlatformValueKind::kOther;
    }
}

// For a number this is its type code, not its digits; the value itself comes from
// GetPlatformInteger or GetPlatformReal.
const char* GetPlatformText(const PlatformObject* value)
{
    return Is(value, PlatformObject::Kind::kString) || Is(value, PlatformObject::Kind::kNumber)
               ? value->text.c_str()
               : "";
}

int64_t GetPlatformInteger(const PlatformObject* number)
{
    return Is(number, PlatformObject::Kind::kNumber) ? number->integer : 0;
}

double GetPlatformReal(const PlatformObject* value)
{
    return Is(value, PlatformObject::Kind::kNumber) || Is(value, PlatformObject::Kind::kDate) ? value->real
                                                                                              : 0.0;
}

const core::vector<uint8_t>& GetPlatformBytes(const PlatformObject* data)
{
    // A lasting empty vector, because the function returns a reference and needs something to
    // refer to when there is no data.
    static const core::vector<uint8_t> kNone;
    return Is(data, PlatformObject::Kind::kData) ? data->bytes : kNone;
}

int32_t GetPlatformCount(const PlatformObject* collection)
{
    return IsCollection(collection) ? static_cast<int32_t>(collection->elements.size()) : 0;
}

PlatformObject* GetPlatformElement(const PlatformObject* collection, int32_t index)
{
    // Also covers null and non-collections: their count is 0, so no index passes and the pointer
    // is not followed.
    if (index < 0 || index >= GetPlatformCount(collection))
        return nullptr;
    return collection->elements[static_cast<size_t>(index)];
}

const char* GetPlatformKey(const PlatformObject* dictionary, int32_t index)
{
    if (!Is(dictionary, PlatformObject::Kind::kDictionary) || index < 0 ||
        index >= GetPlatformCount(dictionary))
        return "";
    return dictionary->keys[static_cast<size_t>(index)].c_str();
}

// A linear search, so its cost grows with the number of keys. The result carries no reference of
// its own; retain it to keep it beyond the dictionary's hold on it.
PlatformObject* FindPlatformValue(const PlatformObject* dictionary, core::string_view key)
{
    if (!Is(dictionary, PlatformObject::Kind::kDictionary))
        return nullptr;
    for (size_t i = 0; i < dictionary->keys.size(); ++i)
    {
        if (core::string_view(dictionary->keys[i]) == key)
            return dictionary->elements[i];
    }
    return nullptr;
}

bool AppendPlatformElement(PlatformObject* array, PlatformObject* value)
{
    if (!Is(array, PlatformObject::Kind::kArray) || value == nullptr)
        return false;
    array->elements.push_back(VexelNSObject_RetainObject(value));
    return true;
}

bool SetPlatformValue(PlatformObject* dictionary, core::string_view key, PlatformObject* value)
{
    if (!Is(dictionary, PlatformObject::Kind::kDictionary) || value == nullptr)
        return false;
    // Retained before the old value is released: when the same object is set again and the
    // dictionary holds its only reference, releasing first could free it.
    VexelNSObject_RetainObject(value);
    for (size_t i = 0; i < dictionary->keys.size(); ++i)
    {
        if (core::string_view(dictionary->keys[i]) == key)
        {
            VexelNSObject_ReleaseObject(dictionary->elements[i]);
            // The key keeps its old position, so replacing a value does not change the order of
            // the keys.
            dictionary->elements[i] = value;
            return true;
        }
    }
    // Both vectors get their entry here, which keeps keys and elements the same length.
    dictionary->keys.emplace_back(key);
    dictionary->elements.push_back(value);
    return true;
}

namespace
{
// Runs on the main thread, as the callback of VexelNSObject_ReleaseObject. Takes void* to fit the
// signature that CallOnMainThread expects.
void ReleasePlatformObjectNow(void* released)
{
    PlatformObject* object = static_cast<PlatformObject*>(released);
    if (--object->references != 0)
        return;
    // Gives back the collection's reference on its elements, going down through nested
    // collections. An element that is also held elsewhere survives with a lower count. The direct
    // call is fine because this already is the main thread.
    for (PlatformObject* element : object->elements)
        ReleasePlatformObjectNow(element);
    VEXEL_DELETE(object, kMemDefault);
}
} // namespace

extern "C"
{
    PlatformObject* VexelNSObject_RetainObject(PlatformObject* object)
    {
        // A plain increment without synchronisation, so it must happen on the main thread, unlike
        // the release below.
        if (object != nullptr)
            ++object->references;
        return object;
    }

    void VexelNSObject_ReleaseObject(PlatformObject* object)
    {
        // The counts are the main thread's; the scripts' finalizers release on another.
        if (object != nullptr)
            CallOnMainThread(&ReleasePlatformObjectNow, object);
    }

    int32_t VexelNSError_Code(PlatformObject* error)
    {
        return error != nullptr && error->kind == PlatformObject::Kind::kError ? error->code : 0;
    }

    const char* VexelNSError_Description(PlatformObject* error)
    {
        return TextOf(error, PlatformObject::Kind::kError, &PlatformObject::text);
    }

    const char* VexelNSError_Reason(PlatformObject* error)
    {
        return TextOf(error, PlatformObject::Kind::kError, &PlatformObject::reason);
    }

    const char* VexelNSNotification_Name(PlatformObject* notification)
    {
        return TextOf(notification, PlatformObject::Kind::kNotification, &PlatformObject::text);
    }
}
