/*
 * Moves one object's serialized state through a byte array by running the object's own transfer
 * routine over memory-backed caches. CopySerializedObject first checks that both objects share a
 * layout, then chains the write and the read through a temporary array and finishes with PostLoad
 * on the destination.
 */
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/ObjectTransfer.h"

void WriteObjectToMemory(Object& object, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags)
{
    bytes.clear();
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(sink);
    object.VirtualTransferWrite(transfer);
    // The position is taken before CompleteWriting, and the || runs that call before bytes.size()
    // is compared with it.
    const size_t written = transfer.GetCachedWriter().GetPosition();
    if (!transfer.GetCachedWriter().CompleteWriting() || written != bytes.size())
        ErrorString("Error while writing serialized data.");
}

void ReadObjectFromMemory(Object& object, const dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(flags);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    object.VirtualTransferRead(transfer);
    // Only an end position past the array is reported; one short of bytes.size() is accepted.
    if (bytes.size() < transfer.GetCachedReader().End())
        ErrorString("Error while reading serialized data.");
}

void CopySerializedObject(Object& source, Object& destination)
{
    bool match = source.GetClassID() == destination.GetClassID();
    // Two script-backed objects can share a class ID and still hold different fields, so their
    // type trees are compared as well.
    if (match && source.IsScriptBacked())
    {
        TypeTreeNode sourceTree;
        TypeTreeNode destinationTree;
        GenerateTypeTree(source, sourceTree, kTransferMemoryCopy);
        GenerateTypeTree(destination, destinationTree, kTransferMemoryCopy);
        match = TypeTreesEqual(sourceTree, destinationTree);
    }
    if (!match)
    {
        ErrorString("Source and Destination Types do not match");
        return;
    }
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(source, bytes, kTransferMemoryCopy);
    ReadObjectFromMemory(destination, bytes, kTransferMemoryCopy);
    destination.PostLoad(kPostLoadCreatedAtRunTime);
}
