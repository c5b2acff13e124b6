#pragma once

// How a gradient is named in type trees ("GradientNEW", every field node with metaflag 1) and
// laid out in streams: key0..key7 (32-bit "ColorRGBA"), ctime0..7, atime0..7 ("UInt16"),
// m_NumColorKeys, m_NumAlphaKeys ("UInt8"), then the 4-byte alignment point: 68 bytes.
// Reading repairs stored data with fewer than two keys of a kind (Gradient::RepairKeyCounts).

#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/SerializeTraits.h"

VEXEL_VALUE_SERIALIZE_TRAITS(Gradient, "GradientNEW", 4 * 8 + 2 * 8 + 2 * 8 + 4)
{
    static constexpr const char* kKeyNames[8] = {"key0", "key1", "key2", "key3",
                                                 "key4", "key5", "key6", "key7"};
    static constexpr const char* kColorTimeNames[8] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                       "ctime4", "ctime5", "ctime6", "ctime7"};
    static constexpr const char* kAlphaTimeNames[8] = {"atime0", "atime1", "atime2", "atime3",
                                                       "atime4", "atime5", "atime6", "atime7"};
    constexpr TransferMetaFlags kNodeFlags = 1;
    for (int i = 0; i < Gradient::kKeyCount; ++i)
        transfer.Transfer(data.keys[i], kKeyNames[i], kNodeFlags);
    for (int i = 0; i < Gradient::kKeyCount; ++i)
        transfer.Transfer(data.colorTimes[i], kColorTimeNames[i], kNodeFlags);
    for (int i = 0; i < Gradient::kKeyCount; ++i)
        transfer.Transfer(data.alphaTimes[i], kAlphaTimeNames[i], kNodeFlags);
    transfer.Transfer(data.numColorKeys, "m_NumColorKeys", kNodeFlags);
    transfer.Transfer(data.numAlphaKeys, "m_NumAlphaKeys", kNodeFlags);
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        data.RepairKeyCounts();
}
