#pragma once

// How a bit field is named in type trees and laid out in streams: version 2; m_Bits
// ("unsigned int", metaflags 0x400001).

#include "Runtime/Core/Utilities/BitField.h"
#include "Runtime/Serialize/SerializeTraits.h"

VEXEL_VALUE_SERIALIZE_TRAITS(BitField, "BitField", 4)
{
    transfer.SetVersion(2);
    transfer.Transfer(data.bits, "m_Bits", 0x400001);
}
