/*
 * Walks strong references depth first: RemapID records an object, then has it transfer its
 * references through a PPtrRemapTransfer that carries the same functor. The set doubles as result
 * and visited list.
 */
#include "Runtime/Serialize/GenerateIDFunctor.h"

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

PPtrRemapTransfer::PPtrRemapTransfer(TransferInstructionFlags flags, bool writeBack)
    : m_Flags(flags), m_MetaFlagStack(kMemSerialization), m_WriteBack(writeBack)
{
    m_MetaFlagStack.reserve(4);
    m_MetaFlagStack.push_back(0);
}

void PPtrRemapTransfer::PushMetaFlag(TransferMetaFlags metaFlags)
{
    // Nested flags accumulate: pushing 1 and then 4 makes 5 current, and one pop brings back 1.
    m_CurrentMetaFlags |= metaFlags;
    m_MetaFlagStack.push_back(m_CurrentMetaFlags);
}

void PPtrRemapTransfer::PopMetaFlag()
{
    // Each pop must match a push; the constructor's bottom entry has to stay, since back() is read
    // afterwards.
    m_MetaFlagStack.pop_back();
    m_CurrentMetaFlags = m_MetaFlagStack.back();
}

int32_t IDCollectorFunctor::RemapID(int32_t instanceID, TransferMetaFlags metaFlags)
{
    if ((metaFlags & kMetaStrongReference) == 0)
        return instanceID;
    // Loads the object from its file when it is not in memory.
    Object* object = InstanceIDToObject(instanceID);
    // An ID that yields no object is left out of the set.
    if (object == nullptr)
        return instanceID;
    // An ID already in the set ends the walk there, so cycles end.
    if (!m_Collected->insert(instanceID).second)
        return instanceID;
    PPtrRemapTransfer transfer(kNoTransferInstructionFlags, false);
    transfer.SetGenerateIDFunctor(this);
    object->VirtualTransferRemapPPtrs(transfer);
    return instanceID;
}

void CollectStrongDependencies(Object& object, core::set<int32_t>& collected)
{
    // The root is passed as a strong reference to get past RemapID's filter.
    IDCollectorFunctor collector(collected);
    collector.RemapID(object.GetInstanceID(), kMetaStrongReference);
}
