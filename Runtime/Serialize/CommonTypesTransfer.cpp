/*
 * Instantiates three of the layout templates for the binary writer here, so that callers need only
 * the forward declaration of BinaryWriteTransfer.
 */
#include "Runtime/Serialize/CommonTypesTransfer.h"

#include "Runtime/Serialize/BinaryWriteTransfer.h"

void RectOffsetTransferWrite(RectOffset& offset, BinaryWriteTransfer& transfer)
{
    SerializeTraits<RectOffset>::Transfer(offset, transfer);
}

void GUIStyleTransferWrite(GUIStyle& style, BinaryWriteTransfer& transfer)
{
    SerializeTraits<GUIStyle>::Transfer(style, transfer);
}

void Matrix4x4TransferWrite(Matrix4x4f& matrix, BinaryWriteTransfer& transfer)
{
    SerializeTraits<Matrix4x4f>::Transfer(matrix, transfer);
}
