#pragma once

// The engine string and the engine's standard containers: the standard types over the
// labelled allocator.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Core/Memory/STLAllocator.h"

namespace core
{
using string = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemString>>;
using string_view = std::string_view;

template <typename T, MemoryLabel Label = kMemSTL>
using vector = std::vector<T, stl_allocator<T, Label>>;

template <typename K, typename V, MemoryLabel Label = kMemSTL, typename Less = std::less<K>>
using map = std::map<K, V, Less, stl_allocator<std::pair<const K, V>, Label>>;

template <typename K, MemoryLabel Label = kMemSTL, typename Less = std::less<K>>
using set = std::set<K, Less, stl_allocator<K, Label>>;
} // namespace core
