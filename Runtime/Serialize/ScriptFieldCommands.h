#pragma once

// The command lists of script classes, one kind per visitor. A class's serialized fields are
// turned once into a flat list of commands, each a typed step chosen by the field's managed
// type; running the list over an instance moves (or describes) the instance's fields,
// reading and writing the instance's memory directly, without lookups. The list shape, the
// type dispatch and the building are shared; each visitor supplies the functions the
// dispatch picks (ScriptFieldWriteCommands.h, ScriptFieldReadCommands.h).
//
// Dispatch of a field (or of an array's elements): by element type bool (marked
// kMetaIntegerAsBool), byte, int, float, double, string; then by common class Vector2/3/4,
// Rect, Quaternion, Matrix4x4, Bounds, Color, Color32, LayerMask, AnimationCurve, Gradient,
// RectOffset, GUIStyle; an enumeration as its underlying int or byte; a subclass of the
// script API's Object as an object reference; any other value type or class as a nested list
// of its own fields. Other element types are dropped.
//
// A list built for references only keeps just what can hold object references: single
// fields of the reference-capable classes and of Object subclasses, arrays of GUIStyle and
// of Object subclasses, and nested types whose own list is not empty.
//
// Lists are built and run on the thread of the transfer; a built list is never changed by
// running it, so lists can be shared between threads once built.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Serialize/AABBTransfer.h"
#include "Runtime/Serialize/BitFieldTransfer.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/QuaternionTransfer.h"
#include "Runtime/Serialize/RectTransfer.h"
#include "Runtime/Serialize/ScriptFieldInfo.h"
#include "Runtime/Serialize/VectorTransfer.h"

// What one element of a field is moved as.
enum class ScriptFieldKind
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

// The kind of the field's (or its elements') type; logs an enumeration over an unsupported
// type, which becomes a nested type.
ScriptFieldKind ClassifyScriptField(const ScriptFieldInfo& field);
// Whether a field of the kind keeps its command in a list built for references only.
bool ScriptFieldKeepsReferences(ScriptFieldKind kind, bool isArray);
// Bytes from one array element to the next in managed memory (not for kNested).
size_t ScriptFieldElementStride(ScriptFieldKind kind);

// "Unsupported enum type '%s' used for field '%s' in class '%s'" with the enumeration's
// underlying type name, the field's name and the declaring class's name.
core::string ReportUnsupportedEnumType(const ScriptFieldInfo& field);

// Nested types deeper than this below the script class are not serialized (their fields
// are dropped with an error), so a class that contains itself ends.
constexpr int kMaxScriptFieldNestingDepth = 8;

template <class Visitor> class ScriptTransferCommandList;

template <class Visitor> struct ScriptTransferCommand
{
    // data: the start of the managed object, or of the value type's data, the command's
    // list runs on.
    using Function = void (*)(const ScriptTransferCommand& command, IScriptFieldRuntime& runtime,
                              uint8_t* data, Visitor& transfer);

    Function function = nullptr;
    // The field as described by the bridge (kMetaIntegerAsBool added to bool fields).
    ScriptFieldInfo field;
    ScriptFieldKind kind = ScriptFieldKind::kNone;
    // Where the field lies in the data: its offset, less the object header when the
    // declaring class is a value type.
    size_t dataOffset = 0;
    // Bytes from one element to the next, for array and list fields.
    size_t elementStride = 0;
    // The commands of the field's class, for nested serializable types.
    std::shared_ptr<const ScriptTransferCommandList<Visitor>> nested;
};

template <class Visitor> class ScriptTransferCommandList
{
public:
    using Command = ScriptTransferCommand<Visitor>;

    // nestingDepth: how many nested types lie between the script class and this list's
    // class (0 for the script class itself).
    explicit ScriptTransferCommandList(IScriptFieldRuntime& runtime, bool referencesOnly = false,
                                       int nestingDepth = 0)
        : m_Runtime(&runtime), m_ReferencesOnly(referencesOnly), m_NestingDepth(nestingDepth)
    {
    }

    IScriptFieldRuntime& GetRuntime() const { return *m_Runtime; }
    bool IsReferencesOnly() const { return m_ReferencesOnly; }
    int GetNestingDepth() const { return m_NestingDepth; }
    // The class whose serialization callbacks run around the list; null for a list built
    // field by field.
    const IScriptFieldClass* GetClass() const { return m_Class; }
    void SetClass(const IScriptFieldClass* scriptClass) { m_Class = scriptClass; }

    void push_back(const Command& command) { m_Commands.push_back(command); }
    size_t size() const { return m_Commands.size(); }
    bool empty() const { return m_Commands.empty(); }
    const Command& operator[](size_t index) const { return m_Commands[index]; }
    const Command* begin() const { return m_Commands.data(); }
    const Command* end() const { return m_Commands.data() + m_Commands.size(); }

    // Replaces the commands by the range (which may lie in the list itself).
    void Assign(const Command* first, const Command* last)
    {
        core::vector<Command, kMemSerialization> range(first, last);
        m_Commands.swap(range);
    }

private:
    IScriptFieldRuntime* m_Runtime;
    bool m_ReferencesOnly;
    int m_NestingDepth;
    const IScriptFieldClass* m_Class = nullptr;
    core::vector<Command, kMemSerialization> m_Commands;
};

// The function for a field of the kind, from a visitor's element family: Elements names its
// element types (Bool, Plain<T, AlignsAfter>, Matrix, String, Converted<Native>,
// ObjectReference, Nested) and picks the single or array function of one.
template <class Elements>
typename Elements::Function SelectScriptFieldElement(ScriptFieldKind kind, bool isArray)
{
    using K = ScriptFieldKind;
    switch (kind)
    {
    case K::kBool:
        return Elements::template Pick<typename Elements::Bool>(isArray);
    case K::kUInt8:
        return Elements::template Pick<typename Elements::template Plain<uint8_t, true>>(isArray);
    case K::kSInt32:
        return Elements::template Pick<typename Elements::template Plain<int32_t, false>>(isArray);
    case K::kFloat:
        return Elements::template Pick<typename Elements::template Plain<float, false>>(isArray);
    case K::kDouble:
        return Elements::template Pick<typename Elements::template Plain<uint64_t, false>>(isArray);
    case K::kString:
        return Elements::template Pick<typename Elements::String>(isArray);
    case K::kVector2:
        return Elements::template Pick<typename Elements::template Plain<Vector2f, false>>(isArray);
    case K::kVector3:
        return Elements::template Pick<typename Elements::template Plain<Vector3f, false>>(isArray);
    case K::kVector4:
        return Elements::template Pick<typename Elements::template Plain<Vector4f, false>>(isArray);
    case K::kRect:
        return Elements::template Pick<typename Elements::template Plain<Rectf, false>>(isArray);
    case K::kQuaternion:
        return Elements::template Pick<typename Elements::template Plain<Quaternionf, false>>(isArray);
    case K::kMatrix4x4:
        return Elements::template Pick<typename Elements::Matrix>(isArray);
    case K::kBounds:
        return Elements::template Pick<typename Elements::template Plain<AABB, false>>(isArray);
    case K::kColor:
        return Elements::template Pick<typename Elements::template Plain<ColorRGBAf, false>>(isArray);
    case K::kColor32:
    case K::kLayerMask:
        return Elements::template Pick<typename Elements::template Plain<uint32_t, false>>(isArray);
    case K::kAnimationCurve:
        return Elements::template Pick<typename Elements::template Converted<AnimationCurve>>(isArray);
    case K::kGradient:
        return Elements::template Pick<typename Elements::template Converted<Gradient>>(isArray);
    case K::kRectOffset:
        return Elements::template Pick<typename Elements::template Converted<RectOffset>>(isArray);
    case K::kGUIStyle:
        return Elements::template Pick<typename Elements::template Converted<GUIStyle>>(isArray);
    case K::kObjectReference:
        return Elements::template Pick<typename Elements::ObjectReference>(isArray);
    case K::kNested:
        return Elements::template Pick<typename Elements::Nested>(isArray);
    case K::kNone:
        break;
    }
    return nullptr;
}

// The reference held in a field or array slot.
inline void* LoadScriptFieldReference(const uint8_t* slot)
{
    void* reference;
    std::memcpy(&reference, slot, sizeof(void*));
    return reference;
}

namespace script_field_detail
{
// The nested lists made during one build, shared by every field of the same class at the
// same depth, so that a class reached along many paths is built once per depth.
template <class Visitor> struct NestedListCache
{
    struct Entry
    {
        const IScriptFieldClass* nestedClass;
        int depth;
        std::shared_ptr<const ScriptTransferCommandList<Visitor>> commands;
    };
    core::vector<Entry, kMemSerialization> entries;
};

template <class Visitor>
void BuildScriptTransferCommands(const IScriptFieldClass& scriptClass,
                                 ScriptTransferCommandList<Visitor>& commands,
                                 NestedListCache<Visitor>& cache);

template <class Visitor>
std::shared_ptr<const ScriptTransferCommandList<Visitor>>
NestedCommandsOf(const IScriptFieldClass& nestedClass, const ScriptTransferCommandList<Visitor>& commands,
                 NestedListCache<Visitor>& cache)
{
    const int depth = commands.GetNestingDepth() + 1;
    for (const auto& entry : cache.entries)
    {
        if (entry.nestedClass == &nestedClass && entry.depth == depth)
            return entry.commands;
    }
    using List = ScriptTransferCommandList<Visitor>;
    auto nested = std::allocate_shared<List>(stl_allocator<List, kMemSerialization>(), commands.GetRuntime(),
                                             commands.IsReferencesOnly(), depth);
    BuildScriptTransferCommands(nestedClass, *nested, cache);
    cache.entries.push_back({&nestedClass, depth, nested});
    return nested;
}

template <class Visitor>
void AddScriptFieldCommand(const ScriptFieldInfo& field, ScriptTransferCommandList<Visitor>& commands,
                           NestedListCache<Visitor>& cache)
{
    const bool isArray = field.container != kScriptFieldSingle;
    const ScriptFieldKind kind = ClassifyScriptField(field);
    if (kind == ScriptFieldKind::kNone ||
        (commands.IsReferencesOnly() && !ScriptFieldKeepsReferences(kind, isArray)))
        return;

    ScriptTransferCommand<Visitor> command;
    command.field = field;
    command.kind = kind;
    command.dataOffset = field.offset;
    if (field.declaringClass != nullptr && field.declaringClass->IsValueType())
    {
        const size_t header = commands.GetRuntime().GetObjectHeaderSize();
        VexelAssert(field.offset >= header);
        command.dataOffset = field.offset >= header ? field.offset - header : 0;
    }
    if (kind == ScriptFieldKind::kBool)
        command.field.metaFlags |= kMetaIntegerAsBool;

    if (kind == ScriptFieldKind::kNested)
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
        command.elementStride = nestedClass.IsValueType() ? nestedClass.GetValueSize() : sizeof(void*);
    }
    else
    {
        command.elementStride = ScriptFieldElementStride(kind);
    }
    // Found by argument-dependent lookup beside each visitor's commands.
    command.function = SelectScriptFieldFunction(kind, isArray, static_cast<Visitor*>(nullptr));
    if (command.function == nullptr)
        return;
    commands.push_back(command);
}

template <class Visitor>
void BuildScriptTransferCommands(const IScriptFieldClass& scriptClass,
                                 ScriptTransferCommandList<Visitor>& commands,
                                 NestedListCache<Visitor>& cache)
{
    commands.SetClass(&scriptClass);
    const size_t fieldCount = scriptClass.GetFieldCount();
    for (size_t i = 0; i < fieldCount; ++i)
        AddScriptFieldCommand(scriptClass.GetField(i), commands, cache);
}
} // namespace script_field_detail

// Appends the command for one field (single value or array), or nothing when the field is
// not serialized.
template <class Visitor>
void AddScriptFieldCommand(const ScriptFieldInfo& field, ScriptTransferCommandList<Visitor>& commands)
{
    script_field_detail::NestedListCache<Visitor> cache;
    script_field_detail::AddScriptFieldCommand(field, commands, cache);
}

// Appends the commands of every field of the class, in order, and makes the class the one
// whose serialization callbacks run around the list.
template <class Visitor>
void BuildScriptTransferCommands(const IScriptFieldClass& scriptClass,
                                 ScriptTransferCommandList<Visitor>& commands)
{
    script_field_detail::NestedListCache<Visitor> cache;
    script_field_detail::BuildScriptTransferCommands(scriptClass, commands, cache);
}

// Runs the commands in order over a managed object (or, for a value type's list, over the
// value's data). Around them the list's class gets its serialization callback: the writer
// calls "before" first, the reader "after" last.
template <class Visitor>
void RunScriptTransferCommands(const ScriptTransferCommandList<Visitor>& commands, void* instance,
                               Visitor& transfer)
{
    uint8_t* data = static_cast<uint8_t*>(instance);
    IScriptFieldRuntime& runtime = commands.GetRuntime();
    const IScriptFieldClass* scriptClass = commands.GetClass();
    const bool callbacks = scriptClass != nullptr && !scriptClass->IsValueType() && instance != nullptr;
    if (callbacks && ScriptFieldCallbackRuns(kScriptBeforeSerialize, transfer))
        scriptClass->InvokeSerializationCallback(instance, kScriptBeforeSerialize);
    for (const ScriptTransferCommand<Visitor>& command : commands)
        command.function(command, runtime, data, transfer);
    if (callbacks && ScriptFieldCallbackRuns(kScriptAfterDeserialize, transfer))
        scriptClass->InvokeSerializationCallback(instance, kScriptAfterDeserialize);
}

// The element of a nested type's field (or array slot) at element: a value type's data in
// place, or a class's instance, made and stored when the slot is null so that the moved
// layout never depends on nulls. Null (logged) when no instance could be made.
template <class Visitor>
uint8_t* ResolveNestedScriptTarget(const ScriptTransferCommand<Visitor>& command,
                                   IScriptFieldRuntime& runtime, uint8_t* element)
{
    if (command.field.fieldClass->IsValueType())
        return element;
    void* instance = LoadScriptFieldReference(element);
    if (instance == nullptr)
    {
        instance = command.field.fieldClass->CreateDefaultInstance();
        if (instance == nullptr)
        {
            ErrorString(Format(
                "Could not create an instance of class '%s' for field '%s'; its value is not transferred",
                command.field.fieldClass->GetName(), command.field.name));
            return nullptr;
        }
        runtime.StoreReference(element, instance);
    }
    return static_cast<uint8_t*>(instance);
}
