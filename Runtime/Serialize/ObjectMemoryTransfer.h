#pragma once

// One object's round trip through memory: its binary form written into a byte array, read
// back from one, or copied into another object of the same class.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/TransferFlags.h"

class Object;

// Replaces the array's contents by the object's bytes.
void WriteObjectToMemory(Object& object, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags);
void ReadObjectFromMemory(Object& object, const dynamic_array<uint8_t>& bytes,
                          TransferInstructionFlags flags);
// Copies the serialized state of source into destination with kTransferMemoryCopy, then
// post-loads the destination as a clone. Objects of different classes, and script-backed
// objects whose layouts differ, are refused with "Source and Destination Types do not
// match".
void CopySerializedObject(Object& source, Object& destination);
