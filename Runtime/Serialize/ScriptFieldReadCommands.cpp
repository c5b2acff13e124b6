#include "Runtime/Serialize/ScriptFieldReadCommands.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Serialize/AABBTransfer.h"
#include "Runtime/Serialize/AnimationCurveTransfer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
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
// In resource-image mode the stream holds an array or a string as its count and its offset
// in the active image; the image is asked for the bytes (which logs a missing image) and the
// mode ends. True when the mode was on.
bool SkipResourceImageReference(BinaryReadTransfer& transfer, size_t elementBytes)
{
    CachedBlockReader& reader = transfer.GetCachedReader();
    if (reader.GetActiveResourceImage() == nullptr)
        return false;
    const uint32_t count = reader.Read32();
    const uint32_t offset = reader.Read32();
    const uint64_t size = uint64_t(count) * elementBytes;
    reader.GetResourceImageData(offset, static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX)));
    reader.ClearActiveResourceImage();
    return true;
}

// The element readers, the counterparts of the element writers: each reads the element at
// its address. kMinimumBytes bounds array counts; kAlignsAfter places one alignment point
// after a single field or after a whole array; kRawCopy elements are read as one block.
struct BoolElement
{
    static constexpr size_t kMinimumBytes = 1;
    static constexpr bool kAlignsAfter = true;
    static constexpr bool kRawCopy = false;
    static void Read(const ReadCommand&, IScriptFieldRuntime&, uint8_t* element, BinaryReadTransfer& transfer)
    {
        *element = transfer.GetCachedReader().ReadBool() ? 1 : 0;
    }
};

template <class T, bool AlignsAfter = false> struct PlainElement
{
    static constexpr size_t kMinimumBytes = sizeof(T);
    static constexpr bool kAlignsAfter = AlignsAfter;
    static constexpr bool kRawCopy = true;
    static void Read(const ReadCommand&, IScriptFieldRuntime&, uint8_t* element, BinaryReadTransfer& transfer)
    {
        transfer.GetCachedReader().Read(element, sizeof(T));
    }
};

struct MatrixElement
{
    static constexpr size_t kMinimumBytes = sizeof(Matrix4x4f);
    static constexpr bool kAlignsAfter = false;
    static constexpr bool kRawCopy = false;
    static void Read(const ReadCommand&, IScriptFieldRuntime&, uint8_t* element, BinaryReadTransfer& transfer)
    {
        // Read row by row into the matrix's column order.
        Matrix4x4f matrix;
        SerializeTraits<Matrix4x4f>::Transfer(matrix, transfer);
        std::memcpy(element, &matrix, sizeof(matrix));
    }
};

struct StringElement
{
    static constexpr size_t kMinimumBytes = 4;
    static constexpr bool kAlignsAfter = false;
    static constexpr bool kRawCopy = false;
    static void Read(const ReadCommand&, IScriptFieldRuntime& runtime, uint8_t* element,
                     BinaryReadTransfer& transfer)
    {
        core::string text;
        if (!SkipResourceImageReference(transfer, 1))
        {
            const size_t length = transfer.ReadElementCount(1);
            text.resize(length);
            if (length > 0)
                transfer.GetCachedReader().Read(&text[0], length);
            transfer.Align();
        }
        runtime.StoreReference(element, runtime.NewString(text.data(), text.size()));
    }
};

// A reference-capable class: read into a default native form, then copied into the managed
// object by the runtime.
template <class Native> struct ConvertedElement
{
    static constexpr size_t kMinimumBytes = SerializeTraits<Native>::kMinimumByteSize;
    static constexpr bool kAlignsAfter = false;
    static constexpr bool kRawCopy = false;
    static void Read(const ReadCommand& command, IScriptFieldRuntime& runtime, uint8_t* element,
                     BinaryReadTransfer& transfer)
    {
        Native native;
        transfer.Transfer(native, "data");
        runtime.ConvertFromNative(native, element, *command.field.fieldClass);
    }
};

struct ObjectReferenceElement
{
    static constexpr size_t kMinimumBytes = 8;
    static constexpr bool kAlignsAfter = false;
    static constexpr bool kRawCopy = false;
    static void Read(const ReadCommand&, IScriptFieldRuntime& runtime, uint8_t* element,
                     BinaryReadTransfer& transfer)
    {
        int32_t instanceID = 0;
        transfer.TransferPPtr(instanceID);
        const bool onLoadingThread = (transfer.GetFlags() & kTransferLoadingThread) != 0;
        runtime.StoreReference(element, runtime.GetManagedObject(instanceID, onLoadingThread));
    }
};

struct NestedElement
{
    // A nested type may serialize to nothing; counting each element as a byte still bounds
    // the arrays a damaged count can make.
    static constexpr size_t kMinimumBytes = 1;
    static constexpr bool kAlignsAfter = false;
    static constexpr bool kRawCopy = false;
    static void Read(const ReadCommand& command, IScriptFieldRuntime& runtime, uint8_t* element,
                     BinaryReadTransfer& transfer)
    {
        uint8_t* nested = ResolveNestedScriptTarget(command, runtime, element);
        if (nested != nullptr)
            RunScriptTransferCommands(*command.nested, nested, transfer);
    }
};

template <class Element>
void ReadSingle(const ReadCommand& command, IScriptFieldRuntime& runtime, uint8_t* data,
                BinaryReadTransfer& transfer)
{
    Element::Read(command, runtime, data + command.dataOffset, transfer);
    if constexpr (Element::kAlignsAfter)
        transfer.Align();
}

// The elements of the array or list in the slot, made to hold exactly count elements: the
// current array when its length is count, else a new one stored into the field.
uint8_t* PrepareArray(const ReadCommand& command, IScriptFieldRuntime& runtime, uint8_t* slot, int32_t count)
{
    void* current = LoadScriptFieldReference(slot);
    if (current != nullptr)
    {
        const ScriptArrayElements existing = runtime.GetArrayElements(current, command.field.container);
        if (existing.count == count)
            return existing.elements;
    }
    void* array = runtime.NewArray(command.field, command.elementStride, count);
    runtime.StoreArray(slot, command.field, array, count);
    return runtime.GetArrayElements(LoadScriptFieldReference(slot), command.field.container).elements;
}

template <class Element>
void ReadArray(const ReadCommand& command, IScriptFieldRuntime& runtime, uint8_t* data,
               BinaryReadTransfer& transfer)
{
    uint8_t* slot = data + command.dataOffset;
    constexpr bool kNested = std::is_same_v<Element, NestedElement>;
    if (SkipResourceImageReference(transfer, kNested ? 1 : command.elementStride))
    {
        if constexpr (!kNested)
            PrepareArray(command, runtime, slot, 0);
        return;
    }
    const int32_t count = static_cast<int32_t>(transfer.ReadElementCount(Element::kMinimumBytes));
    uint8_t* elements = PrepareArray(command, runtime, slot, count);
    if (count > 0 && elements == nullptr)
        return;
    if constexpr (Element::kRawCopy)
    {
        if (count > 0)
            transfer.GetCachedReader().Read(elements, static_cast<size_t>(count) * command.elementStride);
    }
    else
    {
        for (int32_t i = 0; i < count; ++i)
            Element::Read(command, runtime, elements + static_cast<size_t>(i) * command.elementStride,
                          transfer);
    }
    if constexpr (Element::kAlignsAfter)
        transfer.Align();
}

struct Elements
{
    using Function = ReadCommand::Function;
    using Bool = BoolElement;
    template <class T, bool AlignsAfter> using Plain = PlainElement<T, AlignsAfter>;
    using Matrix = MatrixElement;
    using String = StringElement;
    template <class Native> using Converted = ConvertedElement<Native>;
    using ObjectReference = ObjectReferenceElement;
    using Nested = NestedElement;
    template <class Element> static Function Pick(bool isArray)
    {
        return isArray ? &ReadArray<Element> : &ReadSingle<Element>;
    }
};
} // namespace

ReadCommand::Function SelectScriptFieldFunction(ScriptFieldKind kind, bool isArray, BinaryReadTransfer*)
{
    return SelectScriptFieldElement<Elements>(kind, isArray);
}
