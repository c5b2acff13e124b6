/*
 * Pairs three element routines (object reference, style, nested class) with two wrappers, one for
 * a single field and one for an array, as template instances the selector hands out. A wrapper
 * turns the command's offset into an address and pushes the field's metaflags, then the element
 * routine passes instance IDs to TransferPPtr and stores results back into the instance. Nested
 * classes run their own list with the same transfer, so the outer field's metaflags are still
 * pushed while the inner fields run.
 */
#include "Runtime/Serialize/ScriptFieldRemapCommands.h"

#include "Runtime/Serialize/RemapPPtrTransfer.h"

namespace
{
// Pushes the field's metaflags for the life of the scope (none when they are 0).
class FieldMetaFlags
{
public:
    FieldMetaFlags(const RemapCommand& command, PPtrRemapTransfer& transfer)
        : m_Transfer(transfer), m_Pushed(command.field.metaFlags != 0)
    {
        // The test result is kept in m_Pushed so that the destructor pops exactly when this
        // pushed; an unmatched pop would remove an enclosing field's flags.
        if (m_Pushed)
            m_Transfer.PushMetaFlag(command.field.metaFlags);
    }
    ~FieldMetaFlags()
    {
        if (m_Pushed)
            m_Transfer.PopMetaFlag();
    }
    // A copy would pop the same flags a second time.
    FieldMetaFlags(const FieldMetaFlags&) = delete;
    FieldMetaFlags& operator=(const FieldMetaFlags&) = delete;

private:
    PPtrRemapTransfer& m_Transfer;
    bool m_Pushed;
};

void RemapObjectReference(const RemapCommand&, IScriptFieldRuntime& runtime, uint8_t* slot,
                          PPtrRemapTransfer& transfer)
{
    int32_t instanceID = runtime.GetInstanceID(LoadScriptFieldReference(slot));
    // The ID is passed by reference, so the lookup below uses whatever value it holds after the
    // call.
    transfer.TransferPPtr(instanceID);
    const bool onLoadingThread = (transfer.GetFlags() & kTransferLoadingThread) != 0;
    runtime.StoreReference(slot, runtime.GetManagedObject(instanceID, onLoadingThread));
}

void RemapStyle(const RemapCommand& command, IScriptFieldRuntime& runtime, uint8_t* slot,
                PPtrRemapTransfer& transfer)
{
    // The references are visited in a native copy, so the copy has to be converted back for a
    // changed ID to reach the managed style. This happens with or without write-back.
    GUIStyle style;
    runtime.ConvertToNative(LoadScriptFieldReference(slot), style);
    ForEachGUIStyleReference(style, [&](int32_t& instanceID) { transfer.TransferPPtr(instanceID); });
    runtime.ConvertFromNative(style, slot, *command.field.fieldClass);
}

void RemapNested(const RemapCommand& command, IScriptFieldRuntime& runtime, uint8_t* element,
                 PPtrRemapTransfer& transfer)
{
    if (uint8_t* nested = ResolveNestedScriptTarget(command, runtime, element))
        RunScriptTransferCommands(*command.nested, nested, transfer);
}

template <RemapCommand::Function Element>
void RemapSingle(const RemapCommand& command, IScriptFieldRuntime& runtime, uint8_t* data,
                 PPtrRemapTransfer& transfer)
{
    FieldMetaFlags metaFlags(command, transfer);
    Element(command, runtime, data + command.dataOffset, transfer);
}

template <RemapCommand::Function Element>
void RemapArray(const RemapCommand& command, IScriptFieldRuntime& runtime, uint8_t* data,
                PPtrRemapTransfer& transfer)
{
    uint8_t* slot = data + command.dataOffset;
    void* array = LoadScriptFieldReference(slot);
    if (array == nullptr)
    {
        // Without write-back a null array stays null and nothing is visited.
        if (transfer.IsWritingBack())
            runtime.StoreArray(slot, command.field, runtime.NewArray(command.field, command.elementStride, 0),
                               0);
        return;
    }
    const ScriptArrayElements elements = runtime.GetArrayElements(array, command.field.container);
    // Pushed once for the whole array, not per element.
    FieldMetaFlags metaFlags(command, transfer);
    // The index is widened before the multiplication, so the offset is computed in size_t: with a
    // stride of 8, element 3 lies 24 bytes in. A count of 0 skips the loop.
    for (int32_t i = 0; i < elements.count; ++i)
        Element(command, runtime, elements.elements + static_cast<size_t>(i) * command.elementStride,
                transfer);
}
} // namespace

// The unnamed pointer only selects this overload by its type; its value is not used.
RemapCommand::Function SelectScriptFieldFunction(ScriptFieldKind kind, bool isArray, PPtrRemapTransfer*)
{
    switch (kind)
    {
    case ScriptFieldKind::kObjectReference:
        return isArray ? &RemapArray<&RemapObjectReference> : &RemapSingle<&RemapObjectReference>;
    case ScriptFieldKind::kGUIStyle:
        return isArray ? &RemapArray<&RemapStyle> : &RemapSingle<&RemapStyle>;
    case ScriptFieldKind::kNested:
        return isArray ? &RemapArray<&RemapNested> : &RemapSingle<&RemapNested>;
    default:
        return nullptr;
    }
}

bool ScriptFieldCallbackRuns(ScriptSerializationCallback callback, const PPtrRemapTransfer& transfer)
{
    return callback == kScriptBeforeSerialize || transfer.IsWritingBack();
}
