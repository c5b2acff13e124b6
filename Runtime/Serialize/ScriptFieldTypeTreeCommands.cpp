/*
 * Drives a TypeTreeBuilder through nested begin and end calls whose nesting gives the shape of the
 * tree, so each begin needs its matching end. DescribeSingle and DescribeArray are the two
 * functions a command can hold; both choose the node layout from the command's kind at run time,
 * through DescribeElement or, for nested arrays, DescribeNested. A nested type runs its own
 * command list with a null instance, so the functions here must cope without one. The alignment
 * points have to fall where the write commands put theirs, or the tree would describe another
 * stream.
 */
#include "Runtime/Serialize/ScriptFieldTypeTreeCommands.h"

#include "Runtime/Serialize/AnimationCurveTransfer.h"
#include "Runtime/Serialize/GUIStyleTransfer.h"
#include "Runtime/Serialize/GradientTransfer.h"
#include "Runtime/Serialize/Matrix4x4Transfer.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

#include <cstdint>

namespace
{
// The field as the native type when it may be read in place: the managed instance aligns a
// field to its own needs, which can be less than the native type's (a 16-aligned matrix).
template <class T> T* InPlace(uint8_t* field)
{
    // Forming a T reference at a misaligned address is undefined behaviour, hence the remainder
    // test. For a type aligned to 16, address 0x1010 is used in place, while 0x1008 leaves a
    // remainder of 8 and gives null.
    return field != nullptr && reinterpret_cast<uintptr_t>(field) % alignof(T) == 0
               ? reinterpret_cast<T*>(field)
               : nullptr;
}

// A node of the native type's layout. A field whose managed layout is the native one is
// described in place (field: its address in the instance), so that the nodes' data
// addresses are the instance's own; without it, or when the address does not suit the
// native type's alignment, a zero stand-in is described.
template <class T>
void DescribeNative(TypeTreeBuilder& transfer, const char* name, TransferMetaFlags metaFlags,
                    uint8_t* field = nullptr)
{
    // Value-initialised, so the builder never meets indeterminate bytes when there is no usable
    // field address.
    T standIn{};
    T* const inPlace = InPlace<T>(field);
    transfer.Transfer(inPlace != nullptr ? *inPlace : standIn, name, metaFlags);
}

// The same, the node itself marked kMetaCompactStyle.
template <class T>
void DescribeCompact(TypeTreeBuilder& transfer, const char* name, TransferMetaFlags metaFlags,
                     uint8_t* field = nullptr)
{
    T standIn{};
    T* const inPlace = InPlace<T>(field);
    T& value = inPlace != nullptr ? *inPlace : standIn;
    // The node is opened by hand here, with the compact mark added to the field's own flags. It is
    // given inPlace and not the address of value, so without a usable field the node's address is
    // null. The traits' Transfer then adds the components as children before the node is closed.
    transfer.BeginTransfer(name, SerializeTraits<T>::GetTypeString(), inPlace, metaFlags | kMetaCompactStyle);
    SerializeTraits<T>::Transfer(value, transfer);
    transfer.EndTransfer();
}

// The field's metaflags go on the outer node only; the two vectors inside carry just the compact
// mark. No address is taken, so the bounds nodes never point into the instance.
void DescribeBounds(TypeTreeBuilder& transfer, const char* name, TransferMetaFlags metaFlags)
{
    transfer.BeginTransfer(name, "AABB", nullptr, metaFlags);
    DescribeCompact<Vector3f>(transfer, "m_Center", kNoMetaFlags);
    DescribeCompact<Vector3f>(transfer, "m_Extent", kNoMetaFlags);
    transfer.EndTransfer();
}

void DescribeColor32(TypeTreeBuilder& transfer, const char* name, TransferMetaFlags metaFlags)
{
    transfer.BeginTransfer(name, "ColorRGBA", nullptr, metaFlags);
    // Has to come after BeginTransfer, since the version belongs to the node that is open.
    transfer.SetVersion(2);
    // The whole colour is one 32-bit leaf, not four channels; the variable only supplies the type
    // and a zero value.
    uint32_t rgba = 0;
    transfer.Transfer(rgba, "rgba", kMetaReferencePart);
    transfer.EndTransfer();
}

void DescribeObjectReference(const TypeTreeCommand& command, TypeTreeBuilder& transfer, const char* name)
{
    // Held in a local so that the characters behind c_str() stay valid until the node is closed. A
    // class named Texture2D gives "PPtr<$Texture2D>".
    const core::string typeName = MakeScriptPPtrTypeName(command.field.fieldClass->GetName());
    transfer.BeginTransfer(name, typeName.c_str(), nullptr, command.field.metaFlags);
    int32_t instanceID = 0;
    transfer.TransferPPtr(instanceID);
    transfer.EndTransfer();
}

// The type name is a parameter because a single nested field uses its class name while an array
// element uses a fixed one.
void DescribeNested(const TypeTreeCommand& command, IScriptFieldRuntime&, TypeTreeBuilder& transfer,
                    const char* name, const char* typeName)
{
    transfer.BeginTransfer(name, typeName, nullptr, command.field.metaFlags);
    // The null instance reaches each command of the nested list, which is why DescribeSingle tests
    // data before adding an offset.
    RunScriptTransferCommands(*command.nested, nullptr, transfer);
    transfer.EndTransfer();
}

// One element of the command's kind under the name; field: the element's address in the
// instance, or null. Only kinds whose managed layout is the native one use it.
void DescribeElement(const TypeTreeCommand& command, IScriptFieldRuntime& runtime, TypeTreeBuilder& transfer,
                     const char* name, uint8_t* field = nullptr)
{
    const TransferMetaFlags metaFlags = command.field.metaFlags;
    switch (command.kind)
    {
    // Both kinds become a "UInt8" node, so a bool field can't be told from a byte field by its
    // type name in the tree.
    case ScriptFieldKind::kBool:
    case ScriptFieldKind::kUInt8:
        return DescribeNative<uint8_t>(transfer, name, metaFlags, field);
    case ScriptFieldKind::kSInt32:
        return DescribeNative<int32_t>(transfer, name, metaFlags, field);
    case ScriptFieldKind::kFloat:
        return DescribeNative<float>(transfer, name, metaFlags, field);
    case ScriptFieldKind::kDouble:
        return DescribeNative<double>(transfer, name, metaFlags, field);
    // The field holds a reference to a managed string, not the characters, so its address is not
    // passed on. The same goes for the curve, gradient, offset and style cases below.
    case ScriptFieldKind::kString:
        return DescribeNative<core::string>(transfer, name, metaFlags);
    case ScriptFieldKind::kVector2:
        return DescribeCompact<Vector2f>(transfer, name, metaFlags, field);
    case ScriptFieldKind::kVector3:
        return DescribeCompact<Vector3f>(transfer, name, metaFlags, field);
    case ScriptFieldKind::kVector4:
        return DescribeCompact<Vector4f>(transfer, name, metaFlags, field);
    case ScriptFieldKind::kRect:
        return DescribeNative<Rectf>(transfer, name, metaFlags, field);
    case ScriptFieldKind::kQuaternion:
        return DescribeCompact<Quaternionf>(transfer, name, metaFlags, field);
    case ScriptFieldKind::kMatrix4x4:
        return DescribeNative<Matrix4x4f>(transfer, name, metaFlags, field);
    case ScriptFieldKind::kBounds:
        return DescribeBounds(transfer, name, metaFlags);
    case ScriptFieldKind::kColor:
        return DescribeNative<ColorRGBAf>(transfer, name, metaFlags, field);
    case ScriptFieldKind::kColor32:
        return DescribeColor32(transfer, name, metaFlags);
    case ScriptFieldKind::kLayerMask:
        return DescribeNative<BitField>(transfer, name, metaFlags);
    case ScriptFieldKind::kAnimationCurve:
        return DescribeNative<AnimationCurve>(transfer, name, metaFlags);
    case ScriptFieldKind::kGradient:
        return DescribeNative<Gradient>(transfer, name, metaFlags);
    case ScriptFieldKind::kRectOffset:
        return DescribeNative<RectOffset>(transfer, name, metaFlags);
    case ScriptFieldKind::kGUIStyle:
        return DescribeNative<GUIStyle>(transfer, name, metaFlags);
    case ScriptFieldKind::kObjectReference:
        return DescribeObjectReference(command, transfer, name);
    case ScriptFieldKind::kNested:
        return DescribeNested(command, runtime, transfer, name, command.field.fieldClass->GetName());
    // Adds no node. Naming this kind instead of using a default lets compilers that check enum
    // switches warn when a new kind has no case.
    case ScriptFieldKind::kNone:
        break;
    }
}

bool AlignsAfter(ScriptFieldKind kind)
{
    return kind == ScriptFieldKind::kBool || kind == ScriptFieldKind::kUInt8;
}

void DescribeSingle(const TypeTreeCommand& command, IScriptFieldRuntime& runtime, uint8_t* data,
                    TypeTreeBuilder& transfer)
{
    // The offset is added only to a real instance; a null one must stay null so that InPlace falls
    // back to the local value.
    DescribeElement(command, runtime, transfer, command.field.name,
                    data != nullptr ? data + command.dataOffset : nullptr);
    // Comes after the field's node is complete. A byte at stream offset 4 ends at 5, and the next
    // field then starts at 8.
    if (AlignsAfter(command.kind))
        transfer.Align();
}

// The instance is ignored: one "data" element describes the layout of all elements, so the array's
// length and contents don't matter. The field's metaflags go on both the outer node and "data",
// while "Array" gets none.
void DescribeArray(const TypeTreeCommand& command, IScriptFieldRuntime& runtime, uint8_t*,
                   TypeTreeBuilder& transfer)
{
    const bool nested = command.kind == ScriptFieldKind::kNested;
    transfer.BeginTransfer(command.field.name, nested ? command.field.fieldClass->GetName() : "vector",
                           nullptr, command.field.metaFlags);
    // Passed as the array's count; it stays 0, and the element is described all the same.
    int32_t size = 0;
    transfer.BeginArrayTransfer("Array", "Array", size, kNoMetaFlags);
    // Calls DescribeNested directly because DescribeElement would name the element's type after
    // its class. A list m_Items of class Item becomes m_Items (Item), Array, then size and data
    // (Generic Mono); a list of int becomes a vector node whose data is int.
    if (nested)
        DescribeNested(command, runtime, transfer, "data", "Generic Mono");
    else
        DescribeElement(command, runtime, transfer, "data");
    transfer.EndArrayTransfer();
    // Follows the array but precedes the end of the outer node, so the alignment falls once after
    // all elements and not after each.
    if (AlignsAfter(command.kind))
        transfer.Align();
    transfer.EndTransfer();
}
} // namespace

TypeTreeCommand::Function SelectScriptFieldFunction(ScriptFieldKind kind, bool isArray, TypeTreeBuilder*)
{
    // Null tells the caller there is no function for this kind. For the rest only the array choice
    // matters here, since the kind is examined again when the command runs.
    if (kind == ScriptFieldKind::kNone)
        return nullptr;
    return isArray ? &DescribeArray : &DescribeSingle;
}

// The class name goes in unchanged and must be a valid, null-terminated string.
core::string MakeScriptPPtrTypeName(const char* className)
{
    core::string typeName = "PPtr<$";
    typeName += className;
    typeName += ">";
    return typeName;
}
