#include "Runtime/Serialize/TypeTree.h"

#include <cstring>

TypeTreeNode& TypeTreeNode::operator=(const TypeTreeNode& other)
{
    if (this != &other)
    {
        // Copy first: `other` may lie inside this tree.
        TypeTreeNode copy(other);
        TypeTreeNode* const keptParent = parent;
        Reset();
        CopyFrom(copy);
        parent = keptParent;
    }
    return *this;
}

void TypeTreeNode::Reset()
{
    children.clear();
    parent = nullptr;
    typeName.clear();
    fieldName.clear();
    byteSize = -1;
    index = -1;
    isArray = 0;
    version = 1;
    metaFlags = 0;
    byteOffset = -1;
    directData = nullptr;
}

void TypeTreeNode::CopyFrom(const TypeTreeNode& other)
{
    typeName = other.typeName;
    fieldName = other.fieldName;
    byteSize = other.byteSize;
    index = other.index;
    isArray = other.isArray;
    version = other.version;
    metaFlags = other.metaFlags;
    for (const TypeTreeNode& child : other.children)
    {
        TypeTreeNode& copy = children.emplace_back();
        copy.CopyFrom(child);
        copy.parent = this;
    }
}

bool TypeTreesEqual(const TypeTreeNode& a, const TypeTreeNode& b)
{
    if (a.byteSize != b.byteSize || a.fieldName != b.fieldName || a.typeName != b.typeName ||
        a.version != b.version || ((a.metaFlags ^ b.metaFlags) & kMetaAlignAfter) != 0 ||
        a.children.size() != b.children.size())
        return false;
    auto other = b.children.begin();
    for (const TypeTreeNode& child : a.children)
    {
        if (!TypeTreesEqual(child, *other))
            return false;
        ++other;
    }
    return true;
}

const TypeTreeNode* FindTypeTreeNodeByPath(const TypeTreeNode& tree, const char* path)
{
    const TypeTreeNode* node = &tree;
    const char* name = path;
    while (true)
    {
        const char* dot = std::strchr(name, '.');
        const size_t length = dot != nullptr ? static_cast<size_t>(dot - name) : std::strlen(name);
        const TypeTreeNode* found = nullptr;
        for (const TypeTreeNode& child : node->children)
        {
            if (child.fieldName.size() == length && child.fieldName.compare(0, length, name, length) == 0)
            {
                found = &child;
                break;
            }
        }
        if (found == nullptr)
            return nullptr;
        node = found;
        if (dot == nullptr)
            return node;
        name = dot + 1;
    }
}
