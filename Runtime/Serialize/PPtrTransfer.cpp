// The file form of object references in the binary visitors.

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"

// Both integers are consumed in either mode, which keeps the stream in step. Without
// kTransferFileReferences the first is the instance ID itself and the second is dropped.
void BinaryReadTransfer::TransferPPtr(int32_t& instanceID)
{
    FileIDAndPathID reference;
    reference.fileID = m_Cache.ReadInt32();
    reference.pathID = m_Cache.ReadInt32();
    if ((m_Flags & kTransferFileReferences) != 0)
        FileIDAndPathIDToInstanceID(reference, instanceID);
    else
        instanceID = reference.fileID;
}

// Writes two integers in either mode, as the reader expects. Without file references, instance ID
// 42 goes out in the fileID slot.
void BinaryWriteTransfer::TransferPPtr(int32_t& instanceID)
{
    FileIDAndPathID reference;
    if ((m_Flags & kTransferFileReferences) != 0)
        InstanceIDToFileIDAndPathID(instanceID, reference);
    else
        reference.fileID = instanceID;
    m_Cache.WriteSInt32(reference.fileID);
    m_Cache.WriteSInt32(reference.pathID);
}
