#pragma once

// How the script-field commands see the managed runtime: a field of a script class
// (ScriptFieldInfo), the class of a field or of an array's elements
// (IScriptFieldClass), and the few services that need the runtime itself
// (IScriptFieldRuntime). The scripting bridge implements the interfaces over the managed
// runtime's reflection; serialization only reads raw instance memory through them.
//
// Managed references (objects, strings, arrays, lists) are opaque addresses here. A field's
// offset is the runtime's: counted from the start of a managed object, its header included,
// also for the fields of value types (whose unboxed data lacks that header).

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/GUI/GUIStyle.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/TransferFlags.h"

// The managed element type of a field (the ECMA-335 element type codes).
enum ScriptingElementType : uint8_t
{
    kScriptingTypeBoolean = 0x02,
    kScriptingTypeUInt8 = 0x05,
    kScriptingTypeInt32 = 0x08,
    kScriptingTypeSingle = 0x0C,
    kScriptingTypeDouble = 0x0D,
    kScriptingTypeString = 0x0E,
    kScriptingTypeValueType = 0x11,
    kScriptingTypeClass = 0x12,
};

// Which of the script API's common classes a managed class is.
enum ScriptCommonClass
{
    kScriptClassOther = 0,
    kScriptClassVector2,
    kScriptClassVector3,
    kScriptClassVector4,
    kScriptClassRect,
    kScriptClassQuaternion,
    kScriptClassMatrix4x4,
    kScriptClassBounds,
    kScriptClassColor,
    kScriptClassColor32,
    kScriptClassLayerMask,
    kScriptClassAnimationCurve,
    kScriptClassGradient,
    kScriptClassRectOffset,
    kScriptClassGUIStyle,
    // The script API's Object or any class deriving from it.
    kScriptClassEngineObject,
};

// How a field holds its value(s).
enum ScriptFieldContainer : uint8_t
{
    kScriptFieldSingle = 0,
    kScriptFieldArray,
    kScriptFieldList,
};

class IScriptFieldClass;

struct ScriptFieldInfo
{
    const char* name = "";
    // The runtime's offset of the field (see above).
    size_t offset = 0;
    TransferMetaFlags metaFlags = kNoMetaFlags;
    // Of the field, or of the elements of an array or list field.
    ScriptingElementType elementType = kScriptingTypeInt32;
    ScriptFieldContainer container = kScriptFieldSingle;
    // The class of the field, or of the elements of an array or list field.
    const IScriptFieldClass* fieldClass = nullptr;
    // The class that declares the field.
    const IScriptFieldClass* declaringClass = nullptr;
    // Of a list field: the list class itself (its default instance is a new empty list).
    const IScriptFieldClass* containerClass = nullptr;
};

// The serialization callbacks a class may implement: the writer calls "before" ahead of its
// fields, the reader "after" once they are all read.
enum ScriptSerializationCallback
{
    kScriptBeforeSerialize = 0,
    kScriptAfterDeserialize,
};

// A managed class as the commands need it. The bridge keeps every class alive as
// long as command lists built from it exist.
class IScriptFieldClass
{
public:
    virtual ~IScriptFieldClass() = default;

    virtual const char* GetName() const = 0;
    virtual ScriptCommonClass GetCommonClass() const = 0;
    virtual bool IsValueType() const = 0;
    virtual bool IsEnum() const = 0;
    // Of an enumeration: the element type and the name of its underlying type.
    virtual ScriptingElementType GetEnumUnderlyingType() const = 0;
    virtual const char* GetEnumUnderlyingTypeName() const = 0;
    // Of a value type: the bytes of its unboxed data (the stride of its arrays).
    virtual size_t GetValueSize() const = 0;
    // The fields the bridge serializes, in declaration order.
    virtual size_t GetFieldCount() const = 0;
    virtual const ScriptFieldInfo& GetField(size_t index) const = 0;
    // A new, default-constructed instance of a class (not a value type); null when none
    // could be made.
    virtual void* CreateDefaultInstance() const = 0;
    // Runs the class's callback on an instance, when the class implements it; a thrown
    // exception is logged and the transfer goes on.
    virtual void InvokeSerializationCallback(void* instance, ScriptSerializationCallback callback) const = 0;
};

// A view of the elements of a managed array or list.
struct ScriptArrayElements
{
    uint8_t* elements = nullptr;
    int32_t count = 0;
};

// The services of the managed runtime the commands use: the header size while a list is
// built, the rest while it runs. A slot is the address of a reference in a field or array.
class IScriptFieldRuntime
{
public:
    virtual ~IScriptFieldRuntime() = default;

    // Bytes of a managed object's header before its fields (two pointer-sized words on the
    // runtimes the engine hosts: 16 bytes on a 64-bit machine).
    virtual size_t GetObjectHeaderSize() const = 0;
    // The elements of an array (or of a list, whose storage may be larger than its count);
    // an empty view for null.
    virtual ScriptArrayElements GetArrayElements(void* arrayOrList, ScriptFieldContainer container) = 0;
    // The UTF-8 text of a managed string; "" for null.
    virtual void GetString(void* managedString, core::string& text) = 0;
    // The instance ID a managed engine object holds; 0 for null.
    virtual int32_t GetInstanceID(void* managedObject) = 0;
    // Stores a managed reference into a field or an array slot.
    virtual void StoreReference(void* slot, void* managedObject) = 0;
    // The native forms of the reference-capable common classes; null gives the default.
    virtual void ConvertToNative(void* managedCurve, AnimationCurve& curve) = 0;
    virtual void ConvertToNative(void* managedGradient, Gradient& gradient) = 0;
    virtual void ConvertToNative(void* managedOffset, RectOffset& offset) = 0;
    virtual void ConvertToNative(void* managedStyle, GUIStyle& style) = 0;

    // Read side. A new managed string of the UTF-8 text; "" when the text is not valid
    // UTF-8.
    virtual void* NewString(const char* utf8, size_t byteCount) = 0;
    // A new managed array of count elements of the field's element class, zeroed.
    virtual void* NewArray(const ScriptFieldInfo& field, size_t elementStride, int32_t count) = 0;
    // Stores an array into an array field's slot; for a list field, makes the array the
    // list's storage with count elements, a null slot first receiving a new list.
    virtual void StoreArray(void* slot, const ScriptFieldInfo& field, void* array, int32_t count) = 0;
    // The managed wrapper of the object with the instance ID, loaded when needed; null for 0
    // or when there is no such object. onLoadingThread: the lookup runs on the loading
    // thread, under the instance-ID map's lock.
    virtual void* GetManagedObject(int32_t instanceID, bool onLoadingThread) = 0;
    // Copies a native form into the managed object in the slot; a null slot first receives
    // a new default instance of the class.
    virtual void ConvertFromNative(const AnimationCurve& curve, void* slot,
                                   const IScriptFieldClass& curveClass) = 0;
    virtual void ConvertFromNative(const Gradient& gradient, void* slot,
                                   const IScriptFieldClass& gradientClass) = 0;
    virtual void ConvertFromNative(const RectOffset& offset, void* slot,
                                   const IScriptFieldClass& offsetClass) = 0;
    virtual void ConvertFromNative(const GUIStyle& style, void* slot,
                                   const IScriptFieldClass& styleClass) = 0;
};
