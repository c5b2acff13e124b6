#pragma once

// Stands in for the managed runtime behind the script-field commands: C++ structs laid
// out like managed objects (a header of two pointer-sized words, then the fields), classes
// described by hand, and a runtime whose strings, arrays, lists, engine objects and
// reference-capable values are the plain structs of this file.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Serialize/ScriptFieldInfo.h"

namespace fake_script
{
// A managed object's header: the type word and the synchronisation word.
struct ObjectHeader
{
    void* type = nullptr;
    void* sync = nullptr;
};
constexpr size_t kHeaderSize = sizeof(ObjectHeader);

struct String
{
    ObjectHeader header;
    std::string text;
};

// The elements lie packed in `bytes`.
struct Array
{
    ObjectHeader header;
    int32_t count = 0;
    std::vector<uint8_t> bytes;
};

struct List
{
    ObjectHeader header;
    Array* items = nullptr;
    int32_t size = 0;
};

struct EngineObject
{
    ObjectHeader header;
    int32_t instanceID = 0;
};

// A managed AnimationCurve, Gradient, RectOffset or GUIStyle, holding its native form.
template <class Native> struct Boxed
{
    ObjectHeader header;
    Native value;
};

// Owns every fake managed value made through it.
class Heap
{
public:
    template <class T, class... Args> T* New(Args&&... args)
    {
        auto owned = std::make_shared<T>(std::forward<Args>(args)...);
        m_Owned.push_back(owned);
        return owned.get();
    }
    String* NewString(const char* text)
    {
        String* string = New<String>();
        string->text = text;
        return string;
    }
    // count: the number of managed elements the values make up (-1: one per value).
    template <class T> Array* NewArray(const std::vector<T>& elements, int32_t count = -1)
    {
        Array* array = New<Array>();
        array->count = count >= 0 ? count : static_cast<int32_t>(elements.size());
        array->bytes.resize(elements.size() * sizeof(T));
        if (!elements.empty())
            std::memcpy(array->bytes.data(), elements.data(), array->bytes.size());
        return array;
    }
    // A list whose storage may hold more elements than its size.
    template <class T> List* NewList(const std::vector<T>& storage, int32_t size)
    {
        List* list = New<List>();
        list->items = NewArray(storage);
        list->size = size;
        return list;
    }
    EngineObject* NewEngineObject(int32_t instanceID)
    {
        EngineObject* object = New<EngineObject>();
        object->instanceID = instanceID;
        return object;
    }
    template <class Native> Boxed<Native>* NewBoxed(const Native& value)
    {
        Boxed<Native>* boxed = New<Boxed<Native>>();
        boxed->value = value;
        return boxed;
    }

private:
    std::vector<std::shared_ptr<void>> m_Owned;
};

class Class : public IScriptFieldClass
{
public:
    Class(const char* name, ScriptCommonClass commonClass, bool valueType, size_t valueSize = 0)
        : m_Name(name), m_CommonClass(commonClass), m_ValueType(valueType), m_ValueSize(valueSize)
    {
    }
    static Class Enum(const char* name, ScriptingElementType underlying, const char* underlyingName,
                      size_t size)
    {
        Class enumClass(name, kScriptClassOther, true, size);
        enumClass.m_IsEnum = true;
        enumClass.m_Underlying = underlying;
        enumClass.m_UnderlyingName = underlyingName;
        return enumClass;
    }

    // Adds a field declared by this class; offset is the runtime's (header included).
    Class& Field(const char* name, size_t offset, ScriptingElementType type,
                 const IScriptFieldClass* fieldClass = nullptr,
                 ScriptFieldContainer container = kScriptFieldSingle)
    {
        m_Fields.push_back(Describe(name, offset, type, fieldClass, container));
        return *this;
    }
    ScriptFieldInfo Describe(const char* name, size_t offset, ScriptingElementType type,
                             const IScriptFieldClass* fieldClass = nullptr,
                             ScriptFieldContainer container = kScriptFieldSingle) const
    {
        ScriptFieldInfo field;
        field.name = name;
        field.offset = offset;
        field.elementType = type;
        field.fieldClass = fieldClass;
        field.container = container;
        field.declaringClass = this;
        field.metaFlags = m_FieldMetaFlags;
        return field;
    }
    // A list field: the fake's lists need no class of their own.
    Class& ListField(const char* name, size_t offset, ScriptingElementType type,
                     const IScriptFieldClass* elementClass = nullptr)
    {
        return Field(name, offset, type, elementClass, kScriptFieldList);
    }
    void SetFactory(std::function<void*()> factory) { m_Factory = std::move(factory); }
    // The metaflags of the fields described from now on.
    void SetFieldMetaFlags(TransferMetaFlags metaFlags) { m_FieldMetaFlags = metaFlags; }
    // Makes the class one that implements the serialization callbacks: their calls are then
    // recorded, in order.
    void ReceiveCallbacks() { m_ReceivesCallbacks = true; }
    struct Callback
    {
        void* instance;
        ScriptSerializationCallback callback;
    };
    const std::vector<Callback>& Callbacks() const { return m_Callbacks; }
    int CreatedCount() const { return m_CreatedCount; }

    const char* GetName() const override { return m_Name; }
    ScriptCommonClass GetCommonClass() const override { return m_CommonClass; }
    bool IsValueType() const override { return m_ValueType; }
    bool IsEnum() const override { return m_IsEnum; }
    ScriptingElementType GetEnumUnderlyingType() const override { return m_Underlying; }
    const char* GetEnumUnderlyingTypeName() const override { return m_UnderlyingName; }
    size_t GetValueSize() const override { return m_ValueSize; }
    size_t GetFieldCount() const override { return m_Fields.size(); }
    const ScriptFieldInfo& GetField(size_t index) const override { return m_Fields[index]; }
    void* CreateDefaultInstance() const override
    {
        ++m_CreatedCount;
        return m_Factory ? m_Factory() : nullptr;
    }
    void InvokeSerializationCallback(void* instance, ScriptSerializationCallback callback) const override
    {
        if (m_ReceivesCallbacks)
            m_Callbacks.push_back({instance, callback});
    }

private:
    const char* m_Name;
    ScriptCommonClass m_CommonClass;
    bool m_ValueType;
    size_t m_ValueSize;
    bool m_IsEnum = false;
    ScriptingElementType m_Underlying = kScriptingTypeInt32;
    const char* m_UnderlyingName = "";
    std::vector<ScriptFieldInfo> m_Fields;
    TransferMetaFlags m_FieldMetaFlags = kNoMetaFlags;
    std::function<void*()> m_Factory;
    mutable int m_CreatedCount = 0;
    bool m_ReceivesCallbacks = false;
    mutable std::vector<Callback> m_Callbacks;
};

// The script API's common classes.
struct CommonClasses
{
    Class vector2{"Vector2", kScriptClassVector2, true, 8};
    Class vector3{"Vector3", kScriptClassVector3, true, 12};
    Class vector4{"Vector4", kScriptClassVector4, true, 16};
    Class rect{"Rect", kScriptClassRect, true, 16};
    Class quaternion{"Quaternion", kScriptClassQuaternion, true, 16};
    Class matrix4x4{"Matrix4x4", kScriptClassMatrix4x4, true, 64};
    Class bounds{"Bounds", kScriptClassBounds, true, 24};
    Class color{"Color", kScriptClassColor, true, 16};
    Class color32{"Color32", kScriptClassColor32, true, 4};
    Class layerMask{"LayerMask", kScriptClassLayerMask, true, 4};
    Class animationCurve{"AnimationCurve", kScriptClassAnimationCurve, false};
    Class gradient{"Gradient", kScriptClassGradient, false};
    Class rectOffset{"RectOffset", kScriptClassRectOffset, false};
    Class guiStyle{"GUIStyle", kScriptClassGUIStyle, false};
    Class texture{"Texture", kScriptClassEngineObject, false};
};

class Runtime : public IScriptFieldRuntime
{
public:
    size_t GetObjectHeaderSize() const override { return kHeaderSize; }
    ScriptArrayElements GetArrayElements(void* arrayOrList, ScriptFieldContainer container) override
    {
        if (arrayOrList == nullptr)
            return {};
        if (container == kScriptFieldList)
        {
            List* list = static_cast<List*>(arrayOrList);
            return {list->items->bytes.data(), list->size};
        }
        Array* array = static_cast<Array*>(arrayOrList);
        return {array->bytes.data(), array->count};
    }
    void GetString(void* managedString, core::string& text) override
    {
        text = managedString != nullptr ? static_cast<String*>(managedString)->text.c_str() : "";
    }
    int32_t GetInstanceID(void* managedObject) override
    {
        return managedObject != nullptr ? static_cast<EngineObject*>(managedObject)->instanceID : 0;
    }
    void StoreReference(void* slot, void* managedObject) override
    {
        ++storeCount;
        std::memcpy(slot, &managedObject, sizeof(void*));
    }
    void ConvertToNative(void* managed, AnimationCurve& curve) override { Convert(managed, curve); }
    void ConvertToNative(void* managed, Gradient& gradient) override { Convert(managed, gradient); }
    void ConvertToNative(void* managed, RectOffset& offset) override { Convert(managed, offset); }
    void ConvertToNative(void* managed, GUIStyle& style) override { Convert(managed, style); }

    void* NewString(const char* utf8, size_t byteCount) override
    {
        return made.NewString(std::string(utf8, byteCount).c_str());
    }
    void* NewArray(const ScriptFieldInfo&, size_t elementStride, int32_t count) override
    {
        ++newArrayCount;
        Array* array = made.New<Array>();
        array->count = count;
        array->bytes.resize(static_cast<size_t>(count) * elementStride);
        return array;
    }
    void StoreArray(void* slot, const ScriptFieldInfo& field, void* array, int32_t count) override
    {
        if (field.container != kScriptFieldList)
        {
            StoreReference(slot, array);
            return;
        }
        List* list = nullptr;
        std::memcpy(&list, slot, sizeof(void*));
        if (list == nullptr)
        {
            list = made.New<List>();
            StoreReference(slot, list);
        }
        list->items = static_cast<Array*>(array);
        list->size = count;
    }
    void* GetManagedObject(int32_t instanceID, bool onLoadingThread) override
    {
        lookups.push_back({instanceID, onLoadingThread});
        auto found = objects.find(instanceID);
        return found != objects.end() ? found->second : nullptr;
    }
    void ConvertFromNative(const AnimationCurve& curve, void* slot, const IScriptFieldClass&) override
    {
        ConvertBack(curve, slot);
    }
    void ConvertFromNative(const Gradient& gradient, void* slot, const IScriptFieldClass&) override
    {
        ConvertBack(gradient, slot);
    }
    void ConvertFromNative(const RectOffset& offset, void* slot, const IScriptFieldClass&) override
    {
        ConvertBack(offset, slot);
    }
    void ConvertFromNative(const GUIStyle& style, void* slot, const IScriptFieldClass&) override
    {
        ConvertBack(style, slot);
    }

    int storeCount = 0;
    int newArrayCount = 0;
    // The engine objects GetManagedObject finds, by instance ID.
    std::map<int32_t, EngineObject*> objects;
    struct Lookup
    {
        int32_t instanceID;
        bool onLoadingThread;
    };
    std::vector<Lookup> lookups;
    // Owns what the runtime makes while commands run.
    Heap made;

private:
    template <class Native> static void Convert(void* managed, Native& native)
    {
        native = managed != nullptr ? static_cast<Boxed<Native>*>(managed)->value : Native();
    }
    // A null slot receives a new boxed value.
    template <class Native> void ConvertBack(const Native& native, void* slot)
    {
        Boxed<Native>* boxed = nullptr;
        std::memcpy(&boxed, slot, sizeof(void*));
        if (boxed == nullptr)
        {
            boxed = made.NewBoxed(native);
            StoreReference(slot, boxed);
        }
        boxed->value = native;
    }
};
} // namespace fake_script
