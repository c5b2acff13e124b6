#include "Runtime/Serialize/TypeTreeBuilder.h"

TypeTreeBuilder::TypeTreeBuilder(TransferInstructionFlags flags, TypeTreeNode& root, const void* objectStart,
                                 int32_t objectSize)
    : m_Flags(flags), m_Root(root), m_ObjectStart(static_cast<const uint8_t*>(objectStart)),
      m_ObjectSize(objectSize)
{
}

void TypeTreeBuilder::BeginTransfer(const char* name, const char* typeName, const void* data,
                                    TransferMetaFlags metaFlags)
{
    TypeTreeNode* node;
    if (m_Current == nullptr)
    {
        node = &m_Root;
        node->parent = nullptr;
        node->metaFlags = metaFlags;
    }
    else
    {
        node = &m_Current->children.emplace_back();
        node->parent = m_Current;
        node->metaFlags = (metaFlags | m_Current->metaFlags) & ~TransferMetaFlags(kMetaChildAligns);
    }
    node->typeName = typeName;
    node->fieldName = name;
    node->byteSize = 0;

    if ((node->metaFlags & kMetaDebugOnly) != 0 && (m_Flags & kTransferSkipDebugFieldIndex) != 0)
        node->index = -1;
    else
        node->index = m_NextIndex++;

    const uint8_t* address = static_cast<const uint8_t*>(data);
    node->byteOffset = -1;
    if (address != nullptr && m_ObjectStart != nullptr && address >= m_ObjectStart &&
        address < m_ObjectStart + m_ObjectSize)
        node->byteOffset = static_cast<int32_t>(address - m_ObjectStart);
    node->directData = data;

    m_Current = node;
}

void TypeTreeBuilder::EndTransfer()
{
    TypeTreeNode* child = m_Current;
    TypeTreeNode* parent = child->parent;
    m_Current = parent;
    if (parent == nullptr)
        return;
    if (child->byteSize == -1 || parent->byteSize == -1)
        parent->byteSize = -1;
    else
        parent->byteSize += child->byteSize;
    if ((child->metaFlags & kMetaChildAligns) != 0)
        parent->metaFlags |= kMetaChildAligns;
}

void TypeTreeBuilder::SetVersion(int32_t version)
{
    m_Current->version = version;
}

void TypeTreeBuilder::BeginArrayTransfer(const char* name, const char* typeName, int32_t& size,
                                         TransferMetaFlags metaFlags)
{
    BeginTransfer(name, typeName, nullptr, metaFlags);
    m_Current->isArray = 1;
    Transfer(size, "size");
}

void TypeTreeBuilder::EndArrayTransfer()
{
    m_Current->byteSize = -1;
    EndTransfer();
}

void TypeTreeBuilder::Align()
{
    if (m_Current == nullptr || m_Current->children.empty())
        return;
    m_Current->children.back().metaFlags |= kMetaAlignAfter;
    m_Current->metaFlags |= kMetaChildAligns;
}

void TypeTreeBuilder::TransferTypelessDataHeader(uint32_t* byteCount, const char* name,
                                                 TransferMetaFlags metaFlags)
{
    int32_t size = static_cast<int32_t>(*byteCount);
    BeginArrayTransfer(name, "TypelessData", size, metaFlags);
    uint8_t element = 0;
    Transfer(element, "data");
    EndArrayTransfer();
    Align();
}

void TypeTreeBuilder::TransferPPtr(int32_t& instanceID)
{
    Transfer(instanceID, "m_FileID", kMetaReferencePart);
    int32_t pathID = 0;
    Transfer(pathID, "m_PathID", kMetaReferencePart);
}
