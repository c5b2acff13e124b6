#include "Runtime/Scripting/CoreBindings/Internal/PlatformValueConversion.h"

#include <cmath>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/ScriptingCollections.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/PlatformObject.h"

namespace
{
// Ticks (100 ns) of the platform's reference date, 2001-01-01 00:00 UTC, and of one second.
constexpr int64_t kReferenceDateTicks = 631139040000000000;
constexpr double kTicksPerSecond = 10000000.0;
// DateTime's last tick, 9999-12-31 23:59:59.9999999.
constexpr double kLastDateTick = 3155378975999999999.0;

// Why a value could not be converted is told by the exception slot: empty for a value of the
// wrong kind, else what the script's collection threw.
struct PlatformToScripting
{
    ScriptingExceptionPtr* exception;

    // Hands each element of the collection, converted, to add(index, element); an element that
    // becomes nothing is left out.
    template <class Add> bool ForEachConverted(const PlatformObject* collection, int depth, Add add) const
    {
        const int32_t count = GetPlatformCount(collection);
        for (int32_t i = 0; i < count; ++i)
        {
            bool skipped = false;
            ScriptingObjectPtr element = Value(GetPlatformElement(collection, i), depth, skipped);
            if (!skipped && (element == nullptr || !add(i, element)))
                return false;
        }
        return true;
    }

    ScriptingObjectPtr Dictionary(const PlatformObject* dictionary, int depth) const
    {
        ScriptingObjectPtr table = NewScriptingHashtable();
        const bool converted = ForEachConverted(
            dictionary, depth,
            [&](int32_t index, ScriptingObjectPtr value)
            {
                ScriptingStringPtr key = NewScriptingString(GetPlatformKey(dictionary, index));
                return AddScriptingDictionaryEntry(table, reinterpret_cast<ScriptingObjectPtr>(key), value,
                                                   exception);
            });
        return converted ? table : nullptr;
    }

    ScriptingObjectPtr Array(const PlatformObject* array, int depth) const
    {
        ScriptingObjectPtr list = NewScriptingArrayList();
        const bool converted = ForEachConverted(array, depth,
                                                [&](int32_t, ScriptingObjectPtr element) {
                                                    return AddScriptingListElement(list, element, exception);
                                                });
        return converted ? list : nullptr;
    }

    ScriptingObjectPtr Data(const PlatformObject* data) const
    {
        ScriptingObjectPtr list = NewScriptingArrayList();
        for (const uint8_t byte : GetPlatformBytes(data))
        {
            if (!AddScriptingListElement(list, BoxScriptingByte(byte), exception))
                return nullptr;
        }
        return list;
    }

    static ScriptingObjectPtr Date(const PlatformObject* date)
    {
        const double ticks =
            GetPlatformReal(date) * kTicksPerSecond + static_cast<double>(kReferenceDateTicks);
        if (!(ticks >= 0.0 && ticks <= kLastDateTick))
            return nullptr;
        return NewScriptingUniversalDateTime(static_cast<int64_t>(ticks));
    }

    // A number of an unknown type code is skipped, not refused.
    static ScriptingObjectPtr Number(const PlatformObject* number, bool& skipped)
    {
        const core::string_view code = GetPlatformText(number);
        if (code == "c")
            return BoxScriptingBoolean(GetPlatformInteger(number) != 0);
        if (code == "d")
            return BoxScriptingDouble(GetPlatformReal(number));
        if (code == "f")
            return BoxScriptingSingle(static_cast<float>(GetPlatformReal(number)));
        if (code == "i")
            return BoxScriptingInt32(static_cast<int32_t>(GetPlatformInteger(number)));
        if (code == "q")
            return BoxScriptingInt64(GetPlatformInteger(number));
        skipped = true;
        return nullptr;
    }

    // Null with skipped unset: the value cannot be converted.
    ScriptingObjectPtr Value(const PlatformObject* value, int depth, bool& skipped) const
    {
        switch (GetPlatformValueKind(value))
        {
        case PlatformValueKind::kDictionary:
            return depth < kMaxUserInfoDepth ? Dictionary(value, depth + 1) : nullptr;
        case PlatformValueKind::kArray:
            return depth < kMaxUserInfoDepth ? Array(value, depth + 1) : nullptr;
        case PlatformValueKind::kString:
            return reinterpret_cast<ScriptingObjectPtr>(NewScriptingString(GetPlatformText(value)));
        case PlatformValueKind::kData:
            return Data(value);
        case PlatformValueKind::kDate:
            return Date(value);
        case PlatformValueKind::kNumber:
            return Number(value, skipped);
        default:
            return nullptr;
        }
    }
};

// A number the platform could read both ways: the integer of a real is its value truncated,
// saturated at the 64-bit limits (NaN 0).
PlatformObject* NewPlatformReal(const char* code, double value)
{
    int64_t integer = 0;
    if (value >= 9223372036854775807.0)
        integer = INT64_MAX;
    else if (value <= -9223372036854775808.0)
        integer = INT64_MIN;
    else if (value == value)
        integer = static_cast<int64_t>(value);
    return NewPlatformNumber(code, integer, value);
}

PlatformObject* NewPlatformInteger(const char* code, int64_t value)
{
    return NewPlatformNumber(code, value, static_cast<double>(value));
}

struct ScriptingToPlatform
{
    ScriptingExceptionPtr* exception;

    struct DictionaryWalk
    {
        const ScriptingToPlatform* converter;
        PlatformObject* dictionary;
        int depth;
    };

    static bool AddEntry(void* context, ScriptingObjectPtr key, ScriptingObjectPtr value)
    {
        const DictionaryWalk& walk = *static_cast<DictionaryWalk*>(context);
        if (GetScriptingValueKind(key) != ScriptingValueKind::kString)
            return false;
        if (value == nullptr)
            return true;
        PlatformObject* converted = walk.converter->Value(value, walk.depth);
        if (converted == nullptr)
            return false;
        SetPlatformValue(walk.dictionary, ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(key)),
                         converted);
        VexelNSObject_ReleaseObject(converted);
        return true;
    }

    PlatformObject* Dictionary(ScriptingObjectPtr dictionary, int depth) const
    {
        DictionaryWalk walk{this, NewPlatformDictionary(), depth};
        if (!ForEachScriptingDictionaryEntry(dictionary, &AddEntry, &walk, exception))
        {
            VexelNSObject_ReleaseObject(walk.dictionary);
            return nullptr;
        }
        return walk.dictionary;
    }

    // Data when the first element is a byte, else an array.
    PlatformObject* List(ScriptingObjectPtr list, int depth) const
    {
        const int32_t count = GetScriptingListCount(list, exception);
        if (count < 0)
            return nullptr;
        ScriptingObjectPtr first = count > 0 ? GetScriptingListElement(list, 0, exception) : nullptr;
        if (*exception != nullptr)
            return nullptr;
        if (GetScriptingValueKind(first) == ScriptingValueKind::kByte)
            return Data(list, count);
        PlatformObject* array = NewPlatformArray();
        for (int32_t i = 0; i < count; ++i)
        {
            ScriptingObjectPtr element = GetScriptingListElement(list, i, exception);
            if (element == nullptr && *exception == nullptr)
                continue;
            PlatformObject* converted = element != nullptr ? Value(element, depth) : nullptr;
            if (converted == nullptr)
            {
                VexelNSObject_ReleaseObject(array);
                return nullptr;
            }
            AppendPlatformElement(array, converted);
            VexelNSObject_ReleaseObject(converted);
        }
        return array;
    }

    PlatformObject* Data(ScriptingObjectPtr list, int32_t count) const
    {
        core::vector<uint8_t> bytes;
        bytes.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            ScriptingObjectPtr element = GetScriptingListElement(list, i, exception);
            if (GetScriptingValueKind(element) != ScriptingValueKind::kByte)
                return nullptr;
            bytes.push_back(UnboxScriptingByte(element));
        }
        return NewPlatformData(bytes.data(), bytes.size());
    }

    PlatformObject* Date(ScriptingObjectPtr date) const
    {
        int64_t ticks = 0;
        if (!GetScriptingUniversalTicks(date, &ticks, exception))
            return nullptr;
        return NewPlatformDate(static_cast<double>(ticks - kReferenceDateTicks) / kTicksPerSecond);
    }

    PlatformObject* Value(ScriptingObjectPtr value, int depth) const
    {
        switch (GetScriptingValueKind(value))
        {
        case ScriptingValueKind::kDictionary:
            return depth < kMaxUserInfoDepth ? Dictionary(value, depth + 1) : nullptr;
        case ScriptingValueKind::kList:
            return depth < kMaxUserInfoDepth ? List(value, depth + 1) : nullptr;
        case ScriptingValueKind::kString:
            return NewPlatformString(ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(value)));
        case ScriptingValueKind::kDateTime:
            return Date(value);
        case ScriptingValueKind::kInt32:
            return NewPlatformInteger("i", UnboxScriptingInt32(value));
        case ScriptingValueKind::kInt64:
            return NewPlatformInteger("q", UnboxScriptingInt64(value));
        case ScriptingValueKind::kSingle:
            return NewPlatformReal("f", UnboxScriptingSingle(value));
        case ScriptingValueKind::kDouble:
            return NewPlatformReal("d", UnboxScriptingDouble(value));
        case ScriptingValueKind::kBoolean:
            return NewPlatformInteger("c", UnboxScriptingBoolean(value) ? 1 : 0);
        default:
            return nullptr;
        }
    }
};
} // namespace

ScriptingObjectPtr PlatformDictionaryToScripting(const PlatformObject* dictionary,
                                                 ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    return PlatformToScripting{exception}.Dictionary(dictionary, 1);
}

PlatformObject* ScriptingDictionaryToPlatform(ScriptingObjectPtr dictionary, ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    if (GetScriptingValueKind(dictionary) != ScriptingValueKind::kDictionary)
        return nullptr;
    return ScriptingToPlatform{exception}.Dictionary(dictionary, 1);
}

void RaiseUserInfoConversionFailure(ScriptingExceptionPtr exception)
{
    if (exception != nullptr)
        RaiseScriptingException(exception);
    RaiseVexelException("Invalid key/value type.");
}
