#pragma once

// How a 4x4 matrix is named in type trees and laid out in streams: e00 e01 e02 e03 e10 ...
// e33, row by row (eRC = row R, column C), each a 4-byte float.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Serialize/SerializeTraits.h"

class BinaryWriteTransfer;

VEXEL_VALUE_SERIALIZE_TRAITS(Matrix4x4f, "Matrix4x4f", 64)
{
    static constexpr const char* kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            transfer.Transfer(data.Get(row, column), kNames[row * 4 + column]);
    }
}

// The writer the script bridge's write commands call for matrix fields.
void Matrix4x4TransferWrite(Matrix4x4f& matrix, BinaryWriteTransfer& transfer);
