#pragma once

// An object's stored bytes as a tree of values shaped by its type tree, so that fields can
// be changed by name and the bytes laid out again exactly as the class's binary writer
// lays them out: basic values in their bytes, arrays as a 32-bit count and the elements,
// alignment to 4 after every node marked kMetaAlignAfter.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/TypeTree.h"

struct StoredValue
{
    const TypeTreeNode* node = nullptr;
    // A basic value: its bytes (node->byteSize of them, little-endian).
    uint64_t bits = 0;
    // An array of basic elements: the elements' bytes, back to back.
    dynamic_array<uint8_t> packed = dynamic_array<uint8_t>(kMemSerialization);
    // A structure: one value per child node. An array of other elements: the elements.
    core::vector<StoredValue> children;
};

// A node without children and of 1, 2, 4 or 8 bytes.
bool IsBasicNode(const TypeTreeNode& node);
// An array node ("Array", "TypelessData"): its children are "size" and the element.
inline bool IsArrayNode(const TypeTreeNode& node)
{
    return node.isArray != 0 && node.children.size() == 2;
}
inline const TypeTreeNode& ArrayElementNode(const TypeTreeNode& node)
{
    return node.children.back();
}
// A basic-typed array keeps its elements packed.
inline bool IsPackedArrayNode(const TypeTreeNode& node)
{
    return IsArrayNode(node) && IsBasicNode(ArrayElementNode(node));
}

// The zero value of the node: basic values 0, arrays empty.
StoredValue MakeDefaultValue(const TypeTreeNode& node);
// Reads bytes laid out by the tree. False when they do not follow it (a count too large
// for the bytes left, bytes too few, or bytes left over).
bool DecodeStoredValue(const TypeTreeNode& tree, const uint8_t* bytes, size_t byteCount, StoredValue& value);
// Appends the value's bytes.
void EncodeStoredValue(const StoredValue& value, dynamic_array<uint8_t>& bytes);
// The number of elements of an array value.
size_t StoredArraySize(const StoredValue& array);
