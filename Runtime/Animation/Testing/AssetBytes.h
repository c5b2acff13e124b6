#pragma once

// Animation assets made through the class registry and moved through their stored form, as
// the tests of the assets use them.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

template <class T> T* NewAsset(int32_t classID)
{
    return static_cast<T*>(CreateObjectOfClass(classID, 0, kMemDefault, kCreateObjectDefault));
}

inline std::vector<uint8_t> WriteAsset(Object& asset)
{
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(asset, bytes, 0);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline void ReadAsset(Object& asset, const std::vector<uint8_t>& stored)
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    ReadObjectFromMemory(asset, bytes, 0);
}
