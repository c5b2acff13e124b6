/*
 * Moves script field data between managed objects and native values through Mono's embedding
 * interface. Arrays and lists are both handled as a managed array: reading yields the address of
 * its elements and a count, while writing creates an array and stores it directly or as a list's
 * storage. Curves, gradients, offsets and styles are copied to or from the native record behind
 * the managed object. Slots are addresses inside managed memory, so references are written to them
 * through StoreReference.
 */
#include "Runtime/Mono/ScriptFieldRuntime.h"

#include <cstring>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Mono/ScriptFieldClasses.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
// Where List`1 keeps its storage array and its count. Every instantiation has them at the
// same offsets (the storage is a reference whatever the element type), so they are looked
// up by name on the first list met.
struct ListLayout
{
    size_t itemsOffset = 0;
    size_t sizeOffset = 0;
};

const ListLayout& ListLayoutOf(MonoObject* list)
{
    // Initialized once from the first list passed in; later calls ignore their argument. Both
    // callers rule out a null list beforehand. The offsets count from the start of the object,
    // header included, so they are added directly to its address.
    static const ListLayout layout = [list]
    {
        MonoClass* klass = mono_object_get_class(list);
        ListLayout found;
        found.itemsOffset = mono_field_get_offset(mono_class_get_field_from_name(klass, "_items"));
        found.sizeOffset = mono_field_get_offset(mono_class_get_field_from_name(klass, "_size"));
        return found;
    }();
    return layout;
}

uint8_t* Bytes(void* object)
{
    return static_cast<uint8_t*>(object);
}

void* LoadReference(const void* slot)
{
    void* reference;
    std::memcpy(&reference, slot, sizeof(void*));
    return reference;
}

// The cast is unchecked: Native must be the type that the managed class wraps. CopyOut and CopyIn
// both allow for a null result.
template <class Native> Native* NativeRecordOf(void* managed)
{
    return static_cast<Native*>(ScriptingObjectGetNativeRecord(static_cast<ScriptingObjectPtr>(managed)));
}

class MonoScriptFieldRuntime final : public IScriptFieldRuntime
{
public:
    // Mono counts field offsets from the start of a boxed object, even for a struct. With a
    // 16-byte header on a 64-bit platform, a struct's first field has offset 16 but lies at byte 0
    // of the inline value.
    size_t GetObjectHeaderSize() const override { return sizeof(MonoObject); }

    ScriptArrayElements GetArrayElements(void* arrayOrList, ScriptFieldContainer container) override
    {
        if (arrayOrList == nullptr)
            return {};
        MonoArray* array = static_cast<MonoArray*>(arrayOrList);
        int32_t count = 0;
        if (container == kScriptFieldList)
        {
            const ListLayout& layout = ListLayoutOf(static_cast<MonoObject*>(arrayOrList));
            array = static_cast<MonoArray*>(LoadReference(Bytes(arrayOrList) + layout.itemsOffset));
            // The size counts the elements in use, the array length the capacity: a size of 3 with
            // a capacity of 4 yields 3, and a size of 9 is cut to 4.
            std::memcpy(&count, Bytes(arrayOrList) + layout.sizeOffset, sizeof(count));
            if (array == nullptr)
                return {};
            // A damaged list may claim more than its storage holds.
            count = std::min<int32_t>(count, static_cast<int32_t>(mono_array_length(array)));
        }
        else
        {
            count = static_cast<int32_t>(mono_array_length(array));
        }
        // At index 0 the element size has no effect, so 1 gives the first element's address for
        // any element type. Nothing is copied; the pointer leads into the managed array.
        return {reinterpret_cast<uint8_t*>(mono_array_addr_with_size(array, 1, 0)), count};
    }

    void GetString(void* managedString, core::string& text) override
    {
        ScriptingStringToStdOut(text, static_cast<ScriptingStringPtr>(managedString));
    }

    int32_t GetInstanceID(void* managedObject) override
    {
        return managedObject != nullptr
                   ? ScriptingObjectGetInstanceID(static_cast<ScriptingObjectPtr>(managedObject))
                   : 0;
    }

    void StoreReference(void* slot, void* managedObject) override
    {
        mono_gc_wbarrier_generic_store(slot, static_cast<MonoObject*>(managedObject));
    }

    void ConvertToNative(void* managed, AnimationCurve& curve) override { CopyOut(managed, curve); }
    void ConvertToNative(void* managed, Gradient& gradient) override { CopyOut(managed, gradient); }
    void ConvertToNative(void* managed, RectOffset& offset) override { CopyOut(managed, offset); }
    void ConvertToNative(void* managed, GUIStyle& style) override { CopyOut(managed, style); }

    void* NewString(const char* utf8, size_t byteCount) override
    {
        return NewScriptingStringWithLength(utf8, byteCount);
    }

    void* NewArray(const ScriptFieldInfo& field, size_t, int32_t count) override
    {
        // The downcast holds because ScriptFieldClassSet makes these descriptions; another
        // IScriptFieldClass implementation would break it. List fields get a plain array here too,
        // which StoreArray then puts into the list.
        const auto& elementClass = static_cast<const ScriptFieldClass&>(*field.fieldClass);
        return NewScriptingArray(elementClass.GetScriptingClass(), static_cast<size_t>(count));
    }

    void StoreArray(void* slot, const ScriptFieldInfo& field, void* array, int32_t count) override
    {
        if (field.container != kScriptFieldList)
        {
            StoreReference(slot, array);
            return;
        }
        // An existing list object is kept and given new storage, so other references to it see the
        // new elements.
        void* list = LoadReference(slot);
        if (list == nullptr)
            list = field.containerClass->CreateDefaultInstance();
        if (list == nullptr)
            return;
        const ListLayout& layout = ListLayoutOf(static_cast<MonoObject*>(list));
        mono_gc_wbarrier_set_field(static_cast<MonoObject*>(list), Bytes(list) + layout.itemsOffset,
                                   static_cast<MonoObject*>(array));
        // The count is a plain integer and needs no write barrier. It must not exceed the length
        // of the array just stored.
        std::memcpy(Bytes(list) + layout.sizeOffset, &count, sizeof(count));
        StoreReference(slot, list);
    }

    void* GetManagedObject(int32_t instanceID, bool onLoadingThread) override
    {
        return Scripting::GetManagedWrapperForInstanceIDThreadSafe(instanceID, onLoadingThread);
    }

    void ConvertFromNative(const AnimationCurve& curve, void* slot,
                           const IScriptFieldClass& curveClass) override
    {
        CopyIn(curve, slot, curveClass);
    }
    void ConvertFromNative(const Gradient& gradient, void* slot,
                           const IScriptFieldClass& gradientClass) override
    {
        CopyIn(gradient, slot, gradientClass);
    }
    void ConvertFromNative(const RectOffset& offset, void* slot,
                           const IScriptFieldClass& offsetClass) override
    {
        CopyIn(offset, slot, offsetClass);
    }
    void ConvertFromNative(const GUIStyle& style, void* slot, const IScriptFieldClass& styleClass) override
    {
        CopyIn(style, slot, styleClass);
    }

private:
    // An object without a native record yields a default-constructed value, so the target does not
    // keep its old content.
    template <class Native> static void CopyOut(void* managed, Native& native)
    {
        const Native* record = NativeRecordOf<Native>(managed);
        native = record != nullptr ? *record : Native();
    }
    // A null slot first receives a new object, whose constructor makes its record.
    template <class Native>
    void CopyIn(const Native& native, void* slot, const IScriptFieldClass& recordClass)
    {
        // An existing object keeps its identity and has its record overwritten; recordClass
        // matters only for an empty slot.
        void* managed = LoadReference(slot);
        if (managed == nullptr)
        {
            managed = recordClass.CreateDefaultInstance();
            if (managed == nullptr)
                return;
            StoreReference(slot, managed);
        }
        if (Native* record = NativeRecordOf<Native>(managed))
            *record = native;
    }
};
} // namespace

IScriptFieldRuntime& GetScriptFieldRuntime()
{
    // Made on the first call and kept until the program ends. It has no data members, so the
    // command lists can share it.
    static MonoScriptFieldRuntime runtime;
    return runtime;
}
