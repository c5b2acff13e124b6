#include "Runtime/Serialize/ScriptFieldWriteCommands.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Serialize/AABBTransfer.h"
#include "Runtime/Serialize/AnimationCurveTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BitFieldTransfer.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/GUIStyleTransfer.h"
#include "Runtime/Serialize/GradientTransfer.h"
#include "Runtime/Serialize/Matrix4x4Transfer.h"
#include "Runtime/Serialize/QuaternionTransfer.h"
#include "Runtime/Serialize/RectTransfer.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace
{
// The managed forms of the common value types are laid out like their native forms.
static_assert(sizeof(Vector2f) == 8 && sizeof(Vector3f) == 12 && sizeof(Vector4f) == 16);
static_assert(sizeof(Quaternionf) == 16 && sizeof(Rectf) == 16 && sizeof(AABB) == 24);
static_assert(sizeof(ColorRGBAf) == 16 && sizeof(ColorRGBA32) == 4 && sizeof(BitField) == 4);
static_assert(sizeof(Matrix4x4f) == 64);

// What one element of a field is written as.
enum class FieldKind
{
    kNone,
    kBool,
    kUInt8,
    kSInt32,
    kFloat,
    kDouble,
    kString,
    kVector2,
    kVector3,
    kVector4,
    kRect,
    kQuaternion,
    kMatrix4x4,
    kBounds,
    kColor,
    kColor32,
    kLayerMask,
    kAnimationCurve,
    kGradient,
    kRectOffset,
    kGUIStyle,
    kObjectReference,
    kNested,
};

template <class T> T Load(const uint8_t* address)
{
    T value;
    std::memcpy(&value, address, sizeof(T));
    return value;
}

void* LoadReference(const uint8_t* address)
{
    return Load<void*>(address);
}

// The element writers. Each writes the element at its address; kAlignsAfter places one
// alignment point after a single field or after a whole array; kRawCopy elements lie in
// memory as they are written, so an array of them is written as one block.
struct BoolElement
{
    static constexpr bool kAlignsAfter = true;
    static constexpr bool kRawCopy = false;
    static void Write(const WriteCommand&, IScriptFieldRuntime&, uint8_t* element,
                      BinaryWriteTransfer& transfer)
    {
        transfer.GetCachedWriter().WriteByte(*element != 0 ? 1 : 0);
    }
};

template <class T, bool AlignsAfter = false> struct PlainElement
{
    static constexpr bool kAlignsAfter = AlignsAfter;
    static constexpr bool kRawCopy = true;
    static void Write(const WriteCommand&, IScriptFieldRuntime&, uint8_t* element,
                      BinaryWriteTransfer& transfer)
    {
        transfer.GetCachedWriter().WriteTyped(Load<T>(element));
    }
};

struct MatrixElement
{
    static constexpr bool kAlignsAfter = false;
    static constexpr bool kRawCopy = false;
    static void Write(const WriteCommand&, IScriptFieldRuntime&, uint8_t* element,
                      BinaryWriteTransfer& transfer)
    {
        // Stored by columns like the native matrix; written row by row.
        Matrix4x4f matrix = Load<Matrix4x4f>(element);
        Matrix4x4TransferWrite(matrix, transfer);
    }
};

struct StringElement
{
    static constexpr bool kAlignsAfter = false;
    static constexpr bool kRawCopy = false;
    static void Write(const WriteCommand&, IScriptFieldRuntime& runtime, uint8_t* element,
                      BinaryWriteTransfer& transfer)
    {
        core::string text;
        runtime.GetString(LoadReference(element), text);
        transfer.TransferString(text);
        transfer.Align();
    }
};

template <class Native> void WriteNative(Native& native, BinaryWriteTransfer& transfer)
{
    transfer.Transfer(native, "data");
}
template <> void WriteNative<RectOffset>(RectOffset& native, BinaryWriteTransfer& transfer)
{
    RectOffsetTransferWrite(native, transfer);
}
template <> void WriteNative<GUIStyle>(GUIStyle& native, BinaryWriteTransfer& transfer)
{
    GUIStyleTransferWrite(native, transfer);
}

// A reference-capable class: the runtime converts the managed value into its native form.
template <class Native> struct ConvertedElement
{
    static constexpr bool kAlignsAfter = false;
    static constexpr bool kRawCopy = false;
    static void Write(const WriteCommand&, IScriptFieldRuntime& runtime, uint8_t* element,
                      BinaryWriteTransfer& transfer)
    {
        Native native;
        runtime.ConvertToNative(LoadReference(element), native);
        WriteNative(native, transfer);
    }
};

struct ObjectReferenceElement
{
    static constexpr bool kAlignsAfter = false;
    static constexpr bool kRawCopy = false;
    static void Write(const WriteCommand&, IScriptFieldRuntime& runtime, uint8_t* element,
                      BinaryWriteTransfer& transfer)
    {
        int32_t instanceID = runtime.GetInstanceID(LoadReference(element));
        transfer.TransferPPtr(instanceID);
    }
};

struct NestedValueElement
{
    static constexpr bool kAlignsAfter = false;
    static constexpr bool kRawCopy = false;
    static void Write(const WriteCommand& command, IScriptFieldRuntime&, uint8_t* element,
                      BinaryWriteTransfer& transfer)
    {
        RunWriteCommands(*command.nested, element, transfer);
    }
};

struct NestedClassElement
{
    static constexpr bool kAlignsAfter = false;
    static constexpr bool kRawCopy = false;
    // element: the slot holding the reference; a null reference is replaced by a new
    // default instance, so that the written layout never depends on nulls.
    static void Write(const WriteCommand& command, IScriptFieldRuntime& runtime, uint8_t* element,
                      BinaryWriteTransfer& transfer)
    {
        void* instance = LoadReference(element);
        if (instance == nullptr)
        {
            instance = command.field.fieldClass->CreateDefaultInstance();
            if (instance == nullptr)
            {
                ErrorString(Format(
                    "Could not create an instance of class '%s' for field '%s'; its value is not written",
                    command.field.fieldClass->GetName(), command.field.name));
                return;
            }
            runtime.StoreReference(element, instance);
        }
        RunWriteCommands(*command.nested, instance, transfer);
    }
};

template <class Element>
void WriteSingle(const WriteCommand& command, IScriptFieldRuntime& runtime, uint8_t* data,
                 BinaryWriteTransfer& transfer)
{
    Element::Write(command, runtime, data + command.dataOffset, transfer);
    if constexpr (Element::kAlignsAfter)
        transfer.Align();
}

// A null array or list is written as an empty one; the field stays null.
template <class Element>
void WriteArray(const WriteCommand& command, IScriptFieldRuntime& runtime, uint8_t* data,
                BinaryWriteTransfer& transfer)
{
    const ScriptArrayElements array =
        runtime.GetArrayElements(LoadReference(data + command.dataOffset), command.field.container);
    const int32_t count = std::max<int32_t>(array.count, 0);
    CachedBlockWriter& writer = transfer.GetCachedWriter();
    writer.WriteSInt32(count);
    if constexpr (Element::kRawCopy)
    {
        if (count > 0)
            writer.Write(array.elements, static_cast<size_t>(count) * command.elementStride);
    }
    else
    {
        for (int32_t i = 0; i < count; ++i)
            Element::Write(command, runtime, array.elements + static_cast<size_t>(i) * command.elementStride,
                           transfer);
    }
    if constexpr (Element::kAlignsAfter)
        transfer.Align();
}

struct KindEntry
{
    WriteCommandFunction single;
    WriteCommandFunction array;
    size_t stride;
};

template <class Element, size_t Stride> constexpr KindEntry Entry()
{
    return {&WriteSingle<Element>, &WriteArray<Element>, Stride};
}

// The nested kinds take their stride from the class.
KindEntry EntryOf(FieldKind kind)
{
    switch (kind)
    {
    case FieldKind::kBool:
        return Entry<BoolElement, 1>();
    case FieldKind::kUInt8:
        return Entry<PlainElement<uint8_t, true>, 1>();
    case FieldKind::kSInt32:
        return Entry<PlainElement<int32_t>, 4>();
    case FieldKind::kFloat:
        return Entry<PlainElement<float>, 4>();
    case FieldKind::kDouble:
        return Entry<PlainElement<uint64_t>, 8>();
    case FieldKind::kString:
        return Entry<StringElement, sizeof(void*)>();
    case FieldKind::kVector2:
        return Entry<PlainElement<Vector2f>, sizeof(Vector2f)>();
    case FieldKind::kVector3:
        return Entry<PlainElement<Vector3f>, sizeof(Vector3f)>();
    case FieldKind::kVector4:
        return Entry<PlainElement<Vector4f>, sizeof(Vector4f)>();
    case FieldKind::kRect:
        return Entry<PlainElement<Rectf>, sizeof(Rectf)>();
    case FieldKind::kQuaternion:
        return Entry<PlainElement<Quaternionf>, sizeof(Quaternionf)>();
    case FieldKind::kMatrix4x4:
        return Entry<MatrixElement, sizeof(Matrix4x4f)>();
    case FieldKind::kBounds:
        return Entry<PlainElement<AABB>, sizeof(AABB)>();
    case FieldKind::kColor:
        return Entry<PlainElement<ColorRGBAf>, sizeof(ColorRGBAf)>();
    case FieldKind::kColor32:
        return Entry<PlainElement<uint32_t>, 4>();
    case FieldKind::kLayerMask:
        return Entry<PlainElement<uint32_t>, 4>();
    case FieldKind::kAnimationCurve:
        return Entry<ConvertedElement<AnimationCurve>, sizeof(void*)>();
    case FieldKind::kGradient:
        return Entry<ConvertedElement<Gradient>, sizeof(void*)>();
    case FieldKind::kRectOffset:
        return Entry<ConvertedElement<RectOffset>, sizeof(void*)>();
    case FieldKind::kGUIStyle:
        return Entry<ConvertedElement<GUIStyle>, sizeof(void*)>();
    case FieldKind::kObjectReference:
        return Entry<ObjectReferenceElement, sizeof(void*)>();
    case FieldKind::kNested:
    case FieldKind::kNone:
        break;
    }
    return {};
}

FieldKind KindOfCommonClass(ScriptCommonClass commonClass)
{
    switch (commonClass)
    {
    case kScriptClassVector2:
        return FieldKind::kVector2;
    case kScriptClassVector3:
        return FieldKind::kVector3;
    case kScriptClassVector4:
        return FieldKind::kVector4;
    case kScriptClassRect:
        return FieldKind::kRect;
    case kScriptClassQuaternion:
        return FieldKind::kQuaternion;
    case kScriptClassMatrix4x4:
        return FieldKind::kMatrix4x4;
    case kScriptClassBounds:
        return FieldKind::kBounds;
    case kScriptClassColor:
        return FieldKind::kColor;
    case kScriptClassColor32:
        return FieldKind::kColor32;
    case kScriptClassLayerMask:
        return FieldKind::kLayerMask;
    case kScriptClassAnimationCurve:
        return FieldKind::kAnimationCurve;
    case kScriptClassGradient:
        return FieldKind::kGradient;
    case kScriptClassRectOffset:
        return FieldKind::kRectOffset;
    case kScriptClassGUIStyle:
        return FieldKind::kGUIStyle;
    case kScriptClassEngineObject:
    case kScriptClassOther:
        break;
    }
    return FieldKind::kNone;
}

// The kind of the field's (or its elements') type: by element type, then by the common
// class, then as an enumeration, an object reference or a nested type.
FieldKind ClassifyElement(const ScriptFieldDescriptor& field)
{
    switch (field.elementType)
    {
    case kScriptingTypeBoolean:
        return FieldKind::kBool;
    case kScriptingTypeUInt8:
        return FieldKind::kUInt8;
    case kScriptingTypeInt32:
        return FieldKind::kSInt32;
    case kScriptingTypeSingle:
        return FieldKind::kFloat;
    case kScriptingTypeDouble:
        return FieldKind::kDouble;
    case kScriptingTypeString:
        return FieldKind::kString;
    case kScriptingTypeValueType:
    case kScriptingTypeClass:
        break;
    default:
        return FieldKind::kNone;
    }
    const IScriptFieldClass* fieldClass = field.fieldClass;
    if (fieldClass == nullptr)
        return FieldKind::kNone;
    const ScriptCommonClass commonClass = fieldClass->GetCommonClass();
    const FieldKind common = KindOfCommonClass(commonClass);
    if (common != FieldKind::kNone)
        return common;
    if (fieldClass->IsEnum())
    {
        switch (fieldClass->GetEnumUnderlyingType())
        {
        case kScriptingTypeInt32:
            return FieldKind::kSInt32;
        case kScriptingTypeUInt8:
            return FieldKind::kUInt8;
        default:
            ErrorString(FormatUnsupportedEnumMessage(field));
            return FieldKind::kNested;
        }
    }
    if (commonClass == kScriptClassEngineObject)
        return FieldKind::kObjectReference;
    return FieldKind::kNested;
}

// Whether a field of the kind keeps its command in a list built for references only.
bool KeepsReferences(FieldKind kind, bool isArray)
{
    switch (kind)
    {
    case FieldKind::kAnimationCurve:
    case FieldKind::kGradient:
    case FieldKind::kRectOffset:
        return !isArray;
    case FieldKind::kGUIStyle:
    case FieldKind::kObjectReference:
    case FieldKind::kNested:
        return true;
    default:
        return false;
    }
}

// The nested lists made during one build, shared by every field of the same class at the
// same depth, so that a class reached along many paths is built once per depth.
struct NestedListCache
{
    struct Entry
    {
        const IScriptFieldClass* nestedClass;
        int depth;
        std::shared_ptr<const WriteCommandList> commands;
    };
    core::vector<Entry, kMemSerialization> entries;
};

void BuildClassCommands(const IScriptFieldClass& scriptClass, WriteCommandList& commands,
                        NestedListCache& cache);

std::shared_ptr<const WriteCommandList> NestedCommandsOf(const IScriptFieldClass& nestedClass,
                                                         const WriteCommandList& commands,
                                                         NestedListCache& cache)
{
    const int depth = commands.GetNestingDepth() + 1;
    for (const NestedListCache::Entry& entry : cache.entries)
    {
        if (entry.nestedClass == &nestedClass && entry.depth == depth)
            return entry.commands;
    }
    auto nested =
        std::allocate_shared<WriteCommandList>(stl_allocator<WriteCommandList, kMemSerialization>(),
                                               commands.GetRuntime(), commands.IsReferencesOnly(), depth);
    BuildClassCommands(nestedClass, *nested, cache);
    cache.entries.push_back({&nestedClass, depth, nested});
    return nested;
}

void BuildFieldCommand(const ScriptFieldDescriptor& field, WriteCommandList& commands, NestedListCache& cache)
{
    const bool isArray = field.container != kScriptFieldSingle;
    const FieldKind kind = ClassifyElement(field);
    if (kind == FieldKind::kNone || (commands.IsReferencesOnly() && !KeepsReferences(kind, isArray)))
        return;

    WriteCommand command;
    command.field = field;
    command.dataOffset = field.offset;
    if (field.declaringClass != nullptr && field.declaringClass->IsValueType())
    {
        const size_t header = commands.GetRuntime().GetObjectHeaderSize();
        VexelAssert(field.offset >= header);
        command.dataOffset = field.offset >= header ? field.offset - header : 0;
    }
    if (kind == FieldKind::kBool)
        command.field.metaFlags |= kMetaIntegerAsBool;

    if (kind == FieldKind::kNested)
    {
        const IScriptFieldClass& nestedClass = *field.fieldClass;
        if (commands.GetNestingDepth() >= kMaxScriptFieldNestingDepth)
        {
            const char* declaringName =
                field.declaringClass != nullptr ? field.declaringClass->GetName() : "";
            ErrorString(
                Format("Field '%s' in class '%s' nests serializable types more than %d levels deep and is "
                       "not serialized",
                       field.name, declaringName, kMaxScriptFieldNestingDepth));
            return;
        }
        command.nested = NestedCommandsOf(nestedClass, commands, cache);
        if (command.nested->empty() && commands.IsReferencesOnly())
            return;
        const bool isValueType = nestedClass.IsValueType();
        if (isValueType)
        {
            command.function = isArray ? &WriteArray<NestedValueElement> : &WriteSingle<NestedValueElement>;
            command.elementStride = nestedClass.GetValueSize();
        }
        else
        {
            command.function = isArray ? &WriteArray<NestedClassElement> : &WriteSingle<NestedClassElement>;
            command.elementStride = sizeof(void*);
        }
    }
    else
    {
        const KindEntry entry = EntryOf(kind);
        command.function = isArray ? entry.array : entry.single;
        command.elementStride = entry.stride;
    }
    commands.push_back(command);
}

void BuildClassCommands(const IScriptFieldClass& scriptClass, WriteCommandList& commands,
                        NestedListCache& cache)
{
    const size_t fieldCount = scriptClass.GetFieldCount();
    for (size_t i = 0; i < fieldCount; ++i)
        BuildFieldCommand(scriptClass.GetField(i), commands, cache);
}
} // namespace

WriteCommandList::WriteCommandList(IScriptFieldRuntime& runtime, bool referencesOnly, int nestingDepth)
    : m_Runtime(&runtime), m_ReferencesOnly(referencesOnly), m_NestingDepth(nestingDepth)
{
}

void BuildFieldWriteCommand(const ScriptFieldDescriptor& field, WriteCommandList& commands)
{
    NestedListCache cache;
    BuildFieldCommand(field, commands, cache);
}

void BuildClassWriteCommands(const IScriptFieldClass& scriptClass, WriteCommandList& commands)
{
    NestedListCache cache;
    BuildClassCommands(scriptClass, commands, cache);
}

void RunWriteCommands(const WriteCommandList& commands, void* instance, BinaryWriteTransfer& transfer)
{
    uint8_t* data = static_cast<uint8_t*>(instance);
    IScriptFieldRuntime& runtime = commands.GetRuntime();
    for (const WriteCommand& command : commands)
        command.function(command, runtime, data, transfer);
}

void CopyWriteCommands(WriteCommandList& commands, const WriteCommand* first, const WriteCommand* last)
{
    // The range may lie in the list itself: copy it out before replacing.
    core::vector<WriteCommand, kMemSerialization> range(first, last);
    commands.m_Commands.swap(range);
}

core::string FormatUnsupportedEnumMessage(const ScriptFieldDescriptor& field)
{
    const char* underlyingName =
        field.fieldClass != nullptr ? field.fieldClass->GetEnumUnderlyingTypeName() : "";
    const char* className = field.declaringClass != nullptr ? field.declaringClass->GetName() : "";
    return Format("Unsupported enum type '%s' used for field '%s' in class '%s'", underlyingName, field.name,
                  className);
}
