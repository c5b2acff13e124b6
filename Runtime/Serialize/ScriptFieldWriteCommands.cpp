/*
 * Writes script fields through small element types, each with a static Write and two constants
 * that tell the wrappers how to treat it. WriteSingle handles one field and WriteArray a count
 * followed by the elements; both are instantiated per element type, so the constants are settled
 * at compile time. The Elements struct passes the set to the shared selector, which picks the
 * instance for a kind. The order of bytes and alignment points made here is the stream format, so
 * a change to either must be matched by the reader and the type tree.
 */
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
template <class T> T Load(const uint8_t* address)
{
    T value;
    // Copied bytewise because a managed field may be less aligned than T requires; T has to be
    // trivially copyable.
    std::memcpy(&value, address, sizeof(T));
    return value;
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
        // Any nonzero byte is written as 1, so a stored 0xFF becomes 1. This is why bools are not
        // block-copied: the raw bytes could differ from the written ones.
        transfer.GetCachedWriter().WriteByte(*element != 0 ? 1 : 0);
    }
};

// AlignsAfter is meant for byte-sized T; wider types leave it false and write no padding.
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

// Block copying is off because memory holds columns and the stream holds rows, so an array is
// converted matrix by matrix.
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
        runtime.GetString(LoadScriptFieldReference(element), text);
        transfer.TransferString(text);
        // Aligning here and not through kAlignsAfter pads each string of an array as well. From an
        // aligned start, "abc" takes 4 bytes of length and 3 of text, and one byte of padding
        // brings the next string to offset 8.
        transfer.Align();
    }
};

template <class Native> void WriteNative(Native& native, BinaryWriteTransfer& transfer)
{
    transfer.Transfer(native, "data");
}
// Explicit specialisations such as this one must be declared before anything instantiates
// WriteNative for the type, so they stay above ConvertedElement.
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
        // A fresh native value per element, so nothing carries over from the previous element of
        // an array.
        Native native;
        runtime.ConvertToNative(LoadScriptFieldReference(element), native);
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
        // TransferPPtr gets a local copy of the ID, so the managed reference in the field is not
        // altered by writing.
        int32_t instanceID = runtime.GetInstanceID(LoadScriptFieldReference(element));
        transfer.TransferPPtr(instanceID);
    }
};

struct NestedElement
{
    static constexpr bool kAlignsAfter = false;
    static constexpr bool kRawCopy = false;
    static void Write(const WriteCommand& command, IScriptFieldRuntime& runtime, uint8_t* element,
                      BinaryWriteTransfer& transfer)
    {
        // The nested list's offsets count from the resolved address and not from element, which
        // for a class field holds only a reference.
        uint8_t* nested = ResolveNestedScriptTarget(command, runtime, element);
        if (nested != nullptr)
            RunScriptTransferCommands(*command.nested, nested, transfer);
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
    const ScriptArrayElements array = runtime.GetArrayElements(
        LoadScriptFieldReference(data + command.dataOffset), command.field.container);
    // A negative count is treated as 0, so the written count always agrees with the number of
    // elements that follow.
    const int32_t count = std::max<int32_t>(array.count, 0);
    CachedBlockWriter& writer = transfer.GetCachedWriter();
    writer.WriteSInt32(count);
    if constexpr (Element::kRawCopy)
    {
        // Copies memory as it lies, which relies on the stride being the element's written size;
        // padding between elements would end up in the stream. Three floats at stride 4 give 12
        // bytes after the 4-byte count. The test keeps the elements pointer unused when the array
        // is empty.
        if (count > 0)
            writer.Write(array.elements, static_cast<size_t>(count) * command.elementStride);
    }
    else
    {
        for (int32_t i = 0; i < count; ++i)
            Element::Write(command, runtime, array.elements + static_cast<size_t>(i) * command.elementStride,
                           transfer);
    }
    // Runs once, also for an empty array. Five bytes after a count at offset 0 end at 9, and the
    // alignment moves the stream to 12.
    if constexpr (Element::kAlignsAfter)
        transfer.Align();
}

// The member names are the interface SelectScriptFieldElement expects, so renaming one breaks the
// selection.
struct Elements
{
    using Function = WriteCommand::Function;
    using Bool = BoolElement;
    template <class T, bool AlignsAfter> using Plain = PlainElement<T, AlignsAfter>;
    using Matrix = MatrixElement;
    using String = StringElement;
    template <class Native> using Converted = ConvertedElement<Native>;
    using ObjectReference = ObjectReferenceElement;
    using Nested = NestedElement;
    template <class Element> static Function Pick(bool isArray)
    {
        return isArray ? &WriteArray<Element> : &WriteSingle<Element>;
    }
};
} // namespace

// The last parameter only picks this overload by type and is never read.
WriteCommand::Function SelectScriptFieldFunction(ScriptFieldKind kind, bool isArray, BinaryWriteTransfer*)
{
    return SelectScriptFieldElement<Elements>(kind, isArray);
}
