#pragma once

// A type tree describes the serialized layout of a class: one node per field, in the order
// the class's transfer routine visits them. Trees are built by TypeTreeBuilder and owned by
// whoever asked for them; a node owns its children.

#include <cstdint>
#include <list>
#include <string>

#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Serialize/TransferFlags.h"

using TypeTreeString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemTypeTree>>;

struct TypeTreeNode
{
    // Children keep their addresses while siblings are added, so parent links stay valid.
    using Children = std::list<TypeTreeNode, stl_allocator<TypeTreeNode, kMemTypeTree>>;

    TypeTreeNode() = default;
    // A deep copy of the tree below `other`, with fresh parent links. Byte offsets and data
    // pointers are not copied.
    TypeTreeNode(const TypeTreeNode& other) { CopyFrom(other); }
    TypeTreeNode& operator=(const TypeTreeNode& other);
    // Moving would leave the children pointing at the old address.
    TypeTreeNode(TypeTreeNode&&) = delete;
    TypeTreeNode& operator=(TypeTreeNode&&) = delete;

    // Back to a fresh node without children.
    void Reset();

    Children children;
    // Null for the root.
    TypeTreeNode* parent = nullptr;
    TypeTreeString typeName;
    TypeTreeString fieldName;
    // -1: variable size (arrays and anything that contains one).
    int32_t byteSize = -1;
    // Running number in visiting order; -1 for none.
    int32_t index = -1;
    // 1 for an array node.
    int32_t isArray = 0;
    int32_t version = 1;
    TransferMetaFlags metaFlags = 0;
    // Offset of the field's data inside the described object; -1 when it lies outside.
    int32_t byteOffset = -1;
    // The address the transfer routine gave for the field's data, or null.
    const void* directData = nullptr;

private:
    void CopyFrom(const TypeTreeNode& other);
};

// Equal byte sizes, field names, type names, versions and kMetaAlignAfter bits, and equal
// children in order. Index, is-array, the other metaflags, offsets and data pointers are
// not compared.
bool TypeTreesEqual(const TypeTreeNode& a, const TypeTreeNode& b);

// Follows a "."-separated path of field names from the tree's children (the root's own name
// is not part of it); each name picks the first child of exactly that name. Null when some
// name has no match.
const TypeTreeNode* FindTypeTreeNodeByPath(const TypeTreeNode& tree, const char* path);
