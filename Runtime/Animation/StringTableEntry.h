#pragma once

// One pair of a stored hash-to-text table (the controller's and the avatar's m_TOS): the
// 32-bit hash and the text it was made from, stored as "pair" of "first" and "second".

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct StringTableEntry
{
    DECLARE_SERIALIZE(pair)
    uint32_t first = 0;
    core::string second;
};

template <class TransferFunction> void StringTableEntry::Transfer(TransferFunction& transfer)
{
    TRANSFER(first);
    TRANSFER(second);
}
