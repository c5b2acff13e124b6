/*
 * Runs the shared GUI style traits with the binary writer, so callers need only its forward
 * declaration.
 */
#include "Runtime/Serialize/GUIStyleTransfer.h"

#include "Runtime/Serialize/BinaryWriteTransfer.h"

void RectOffsetTransferWrite(RectOffset& offset, BinaryWriteTransfer& transfer)
{
    SerializeTraits<RectOffset>::Transfer(offset, transfer);
}

void GUIStyleTransferWrite(GUIStyle& style, BinaryWriteTransfer& transfer)
{
    SerializeTraits<GUIStyle>::Transfer(style, transfer);
}
