#pragma once

// The name registry behind FastPropertyName: name text (ordered byte-wise) to property ID.
// The map owns each key, a copy made under label NewDelete. Main thread.

#include <cstdint>
#include <cstring>

#include "Runtime/Core/Utilities/CoreString.h"

struct PropertyNameLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

using PropertyNameMap = core::map<const char*, int32_t, kMemNewDelete, PropertyNameLess>;

// Null before the first FastPropertyName::Init and after FastPropertyName::CleanupNameMap.
const PropertyNameMap* GetPropertyNameMap();
