#include "Runtime/Mono/ScriptingCollections.h"

#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

namespace
{
// The class library's classes and interface methods; its image stays loaded with the runtime.
struct CollectionClasses
{
    MonoClass* dictionary;
    MonoClass* list;
    MonoClass* hashtable;
    MonoClass* arrayList;
    MonoClass* dateTime;
    MonoMethod* dictionaryAdd;
    MonoMethod* dictionaryGetEnumerator;
    MonoMethod* listAdd;
    MonoMethod* listGetItem;
    MonoMethod* collectionCount;
    MonoMethod* enumeratorMoveNext;
    MonoMethod* entryKey;
    MonoMethod* entryValue;
    MonoMethod* dateTimeConstructor;
    MonoMethod* toUniversalTime;
    MonoMethod* ticks;
};

MonoClass* CollectionClass(const char* name)
{
    return mono_class_from_name(mono_get_corlib(), "System.Collections", name);
}

MonoMethod* MethodOf(MonoClass* klass, const char* name, int parameterCount)
{
    return mono_class_get_method_from_name(klass, name, parameterCount);
}

// DateTime(long ticks, DateTimeKind kind): another constructor also takes two arguments.
MonoMethod* FindTicksAndKindConstructor(MonoClass* dateTime)
{
    MonoClass* kind = mono_class_from_name(mono_get_corlib(), "System", "DateTimeKind");
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(dateTime, &iterator))
    {
        MonoMethodSignature* signature = mono_method_signature(method);
        if (strcmp(mono_method_get_name(method), ".ctor") != 0 || signature == nullptr ||
            mono_signature_get_param_count(signature) != 2)
            continue;
        void* parameters = nullptr;
        MonoType* ticks = mono_signature_get_params(signature, &parameters);
        MonoType* second = mono_signature_get_params(signature, &parameters);
        if (mono_type_get_type(ticks) == MONO_TYPE_I8 && mono_class_from_mono_type(second) == kind)
            return method;
    }
    return nullptr;
}

CollectionClasses FindCollectionClasses()
{
    CollectionClasses found{};
    found.dictionary = CollectionClass("IDictionary");
    found.list = CollectionClass("IList");
    found.hashtable = CollectionClass("Hashtable");
    found.arrayList = CollectionClass("ArrayList");
    found.dateTime = mono_class_from_name(mono_get_corlib(), "System", "DateTime");
    found.dictionaryAdd = MethodOf(found.dictionary, "Add", 2);
    found.dictionaryGetEnumerator = MethodOf(found.dictionary, "GetEnumerator", 0);
    found.listAdd = MethodOf(found.list, "Add", 1);
    found.listGetItem = MethodOf(found.list, "get_Item", 1);
    found.collectionCount = MethodOf(CollectionClass("ICollection"), "get_Count", 0);
    found.enumeratorMoveNext = MethodOf(CollectionClass("IEnumerator"), "MoveNext", 0);
    MonoClass* entries = CollectionClass("IDictionaryEnumerator");
    found.entryKey = MethodOf(entries, "get_Key", 0);
    found.entryValue = MethodOf(entries, "get_Value", 0);
    found.dateTimeConstructor = FindTicksAndKindConstructor(found.dateTime);
    found.toUniversalTime = MethodOf(found.dateTime, "ToUniversalTime", 0);
    found.ticks = MethodOf(found.dateTime, "get_Ticks", 0);
    return found;
}

const CollectionClasses& Classes()
{
    static const CollectionClasses classes = FindCollectionClasses();
    return classes;
}

// Calls the object's implementation of the method; a value type's method gets its bare value.
MonoObject* Invoke(MonoMethod* method, MonoObject* self, void** arguments, ScriptingExceptionPtr* exception)
{
    MonoMethod* implementation = mono_object_get_virtual_method(self, method);
    void* target =
        mono_class_is_valuetype(mono_method_get_class(implementation)) ? mono_object_unbox(self) : self;
    *exception = nullptr;
    return mono_runtime_invoke(implementation, target, arguments, exception);
}

bool IsInstance(MonoObject* value, MonoClass* klass)
{
    return mono_object_isinst(value, klass) != nullptr;
}

template <class T> MonoObject* Box(MonoClass* klass, T value)
{
    return mono_value_box(mono_domain_get(), klass, &value);
}

template <class T> T Unbox(MonoObject* boxed)
{
    return *static_cast<const T*>(mono_object_unbox(boxed));
}

MonoObject* NewConstructed(MonoClass* klass)
{
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    mono_runtime_object_init(object);
    return object;
}
} // namespace

ScriptingValueKind GetScriptingValueKind(ScriptingObjectPtr value)
{
    if (value == nullptr)
        return ScriptingValueKind::kNull;
    const CollectionClasses& classes = Classes();
    if (IsInstance(value, classes.dictionary))
        return ScriptingValueKind::kDictionary;
    if (IsInstance(value, classes.list))
        return ScriptingValueKind::kList;
    MonoClass* klass = mono_object_get_class(value);
    const struct
    {
        MonoClass* klass;
        ScriptingValueKind kind;
    } exact[] = {
        {mono_get_string_class(), ScriptingValueKind::kString},
        {mono_get_boolean_class(), ScriptingValueKind::kBoolean},
        {mono_get_byte_class(), ScriptingValueKind::kByte},
        {mono_get_int32_class(), ScriptingValueKind::kInt32},
        {mono_get_int64_class(), ScriptingValueKind::kInt64},
        {mono_get_single_class(), ScriptingValueKind::kSingle},
        {mono_get_double_class(), ScriptingValueKind::kDouble},
        {classes.dateTime, ScriptingValueKind::kDateTime},
    };
    for (const auto& entry : exact)
    {
        if (klass == entry.klass)
            return entry.kind;
    }
    return ScriptingValueKind::kOther;
}

ScriptingObjectPtr NewScriptingHashtable()
{
    return NewConstructed(Classes().hashtable);
}

ScriptingObjectPtr NewScriptingArrayList()
{
    return NewConstructed(Classes().arrayList);
}

bool AddScriptingDictionaryEntry(ScriptingObjectPtr dictionary, ScriptingObjectPtr key,
                                 ScriptingObjectPtr value, ScriptingExceptionPtr* exception)
{
    void* arguments[] = {key, value};
    Invoke(Classes().dictionaryAdd, dictionary, arguments, exception);
    return *exception == nullptr;
}

bool AddScriptingListElement(ScriptingObjectPtr list, ScriptingObjectPtr value,
                             ScriptingExceptionPtr* exception)
{
    void* arguments[] = {value};
    Invoke(Classes().listAdd, list, arguments, exception);
    return *exception == nullptr;
}

int32_t GetScriptingListCount(ScriptingObjectPtr list, ScriptingExceptionPtr* exception)
{
    MonoObject* count = Invoke(Classes().collectionCount, list, nullptr, exception);
    return *exception == nullptr ? Unbox<int32_t>(count) : -1;
}

ScriptingObjectPtr GetScriptingListElement(ScriptingObjectPtr list, int32_t index,
                                           ScriptingExceptionPtr* exception)
{
    void* arguments[] = {&index};
    MonoObject* element = Invoke(Classes().listGetItem, list, arguments, exception);
    return *exception == nullptr ? element : nullptr;
}

bool ForEachScriptingDictionaryEntry(ScriptingObjectPtr dictionary, ScriptingDictionaryVisitor visit,
                                     void* context, ScriptingExceptionPtr* exception)
{
    const CollectionClasses& classes = Classes();
    MonoObject* entries = Invoke(classes.dictionaryGetEnumerator, dictionary, nullptr, exception);
    if (*exception != nullptr || entries == nullptr)
        return false;
    for (;;)
    {
        MonoObject* more = Invoke(classes.enumeratorMoveNext, entries, nullptr, exception);
        if (*exception != nullptr)
            return false;
        if (!Unbox<bool>(more))
            return true;
        MonoObject* key = Invoke(classes.entryKey, entries, nullptr, exception);
        if (*exception != nullptr)
            return false;
        MonoObject* value = Invoke(classes.entryValue, entries, nullptr, exception);
        if (*exception != nullptr || !visit(context, key, value))
            return false;
    }
}

ScriptingObjectPtr BoxScriptingBoolean(bool value)
{
    return Box<uint8_t>(mono_get_boolean_class(), value ? 1 : 0);
}

ScriptingObjectPtr BoxScriptingByte(uint8_t value)
{
    return Box(mono_get_byte_class(), value);
}

ScriptingObjectPtr BoxScriptingInt32(int32_t value)
{
    return Box(mono_get_int32_class(), value);
}

ScriptingObjectPtr BoxScriptingInt64(int64_t value)
{
    return Box(mono_get_int64_class(), value);
}

ScriptingObjectPtr BoxScriptingSingle(float value)
{
    return Box(mono_get_single_class(), value);
}

ScriptingObjectPtr BoxScriptingDouble(double value)
{
    return Box(mono_get_double_class(), value);
}

bool UnboxScriptingBoolean(ScriptingObjectPtr boxed)
{
    return Unbox<uint8_t>(boxed) != 0;
}

uint8_t UnboxScriptingByte(ScriptingObjectPtr boxed)
{
    return Unbox<uint8_t>(boxed);
}

int32_t UnboxScriptingInt32(ScriptingObjectPtr boxed)
{
    return Unbox<int32_t>(boxed);
}

int64_t UnboxScriptingInt64(ScriptingObjectPtr boxed)
{
    return Unbox<int64_t>(boxed);
}

float UnboxScriptingSingle(ScriptingObjectPtr boxed)
{
    return Unbox<float>(boxed);
}

double UnboxScriptingDouble(ScriptingObjectPtr boxed)
{
    return Unbox<double>(boxed);
}

ScriptingObjectPtr NewScriptingUniversalDateTime(int64_t ticks)
{
    const CollectionClasses& classes = Classes();
    MonoObject* date = mono_object_new(mono_domain_get(), classes.dateTime);
    int32_t universalKind = 1;
    void* arguments[] = {&ticks, &universalKind};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(classes.dateTimeConstructor, mono_object_unbox(date), arguments, &exception);
    return exception == nullptr ? date : nullptr;
}

bool GetScriptingUniversalTicks(ScriptingObjectPtr date, int64_t* ticks, ScriptingExceptionPtr* exception)
{
    const CollectionClasses& classes = Classes();
    MonoObject* universal = Invoke(classes.toUniversalTime, date, nullptr, exception);
    if (*exception != nullptr)
        return false;
    MonoObject* value = Invoke(classes.ticks, universal, nullptr, exception);
    if (*exception != nullptr)
        return false;
    *ticks = Unbox<int64_t>(value);
    return true;
}
