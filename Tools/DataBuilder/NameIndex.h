#pragma once

// Hashed lookups by name for the data builder: a large folder's descriptions hold hundreds
// of thousands of files, labels and external names, each looked up once per reference.

#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "Runtime/Core/Utilities/CoreString.h"

struct NameHash
{
    size_t operator()(const core::string& name) const { return std::hash<std::string_view>()(name); }
};

template <class Value>
using NameMap = std::unordered_map<core::string, Value, NameHash, std::equal_to<core::string>,
                                   stl_allocator<std::pair<const core::string, Value>, kMemSTL>>;
using NameSet = std::unordered_set<core::string, NameHash, std::equal_to<core::string>,
                                   stl_allocator<core::string, kMemSTL>>;
