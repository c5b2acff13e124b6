/*
 * Runs the shared matrix traits with the binary writer as transfer.
 */
#include "Runtime/Serialize/Matrix4x4Transfer.h"

#include "Runtime/Serialize/BinaryWriteTransfer.h"

void Matrix4x4TransferWrite(Matrix4x4f& matrix, BinaryWriteTransfer& transfer)
{
    SerializeTraits<Matrix4x4f>::Transfer(matrix, transfer);
}
