/*
 * Turns an object's stored bytes into a tree of values and back, with both directions walking the
 * same type tree depth first. The decoder keeps one position for the whole walk and stops at the
 * first thing that does not fit. The encoder mirrors it node by node, so a decoded and unchanged
 * value gives its layout back. Values point at their type tree nodes, so the tree has to outlive
 * them and stay in place.
 */
#include "Tools/DataBuilder/StoredValue.h"

#include <algorithm>
#include <cstring>

namespace
{
class Decoder
{
public:
    Decoder(const uint8_t* bytes, size_t byteCount) : m_Bytes(bytes), m_Size(byteCount) {}

    bool Decode(const TypeTreeNode& node, StoredValue& value)
    {
        value.node = &node;
        if (IsArrayNode(node))
        {
            if (!DecodeArray(node, value))
                return false;
        }
        else if (node.children.empty())
        {
            if (IsBasicNode(node))
            {
                if (!Read(&value.bits, static_cast<size_t>(node.byteSize)))
                    return false;
            }
            else if (node.byteSize != 0)
                return false;
        }
        else
        {
            value.children.resize(node.children.size());
            size_t i = 0;
            for (const TypeTreeNode& child : node.children)
                if (!Decode(child, value.children[i++]))
                    return false;
        }
        // Positions count from the start of the object: 5 moves to 8, while 8 stays.
        if ((node.metaFlags & kMetaAlignAfter) != 0)
            m_At = (m_At + 3) & ~size_t(3);
        // Padding can step past the end. Failing here keeps m_At no greater than m_Size, which the
        // subtractions in Read and DecodeArray need in order not to wrap.
        return m_At <= m_Size;
    }

    size_t Position() const { return m_At; }

private:
    bool Read(void* destination, size_t count)
    {
        if (count > m_Size - m_At)
            return false;
        if (count > 0)
            std::memcpy(destination, m_Bytes + m_At, count);
        m_At += count;
        return true;
    }

    bool DecodeArray(const TypeTreeNode& node, StoredValue& value)
    {
        int32_t count = 0;
        // Refusing a count above the bytes left bounds the allocations below and keeps the
        // multiplication by the element size small.
        if (!Read(&count, sizeof(count)) || count < 0 || static_cast<size_t>(count) > m_Size - m_At)
            return false;
        const TypeTreeNode& element = ArrayElementNode(node);
        if (IsBasicNode(element))
        {
            const size_t byteCount = static_cast<size_t>(count) * static_cast<size_t>(element.byteSize);
            // The first check is not enough for wider elements: 10 elements of 4 bytes pass it
            // with 20 bytes left, but need 40.
            if (byteCount > m_Size - m_At)
                return false;
            value.packed.resize_uninitialized(static_cast<uint32_t>(byteCount));
            return Read(value.packed.data(), byteCount);
        }
        value.children.resize(static_cast<size_t>(count));
        for (StoredValue& child : value.children)
            if (!Decode(element, child))
                return false;
        return true;
    }

    const uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_At = 0;
};

void Append(dynamic_array<uint8_t>& bytes, const void* data, size_t count)
{
    const uint32_t at = bytes.size();
    const uint32_t size = at + static_cast<uint32_t>(count);
    // Resizing reserves exactly; an object of many fields is appended to field by field.
    if (size > bytes.capacity())
        bytes.reserve(std::max(size, bytes.capacity() * 2));
    bytes.resize_uninitialized(size);
    if (count > 0)
        std::memcpy(bytes.data() + at, data, count);
}
} // namespace

bool IsBasicNode(const TypeTreeNode& node)
{
    return node.children.empty() && node.isArray == 0 &&
           (node.byteSize == 1 || node.byteSize == 2 || node.byteSize == 4 || node.byteSize == 8);
}

StoredValue MakeDefaultValue(const TypeTreeNode& node)
{
    StoredValue value;
    value.node = &node;
    if (!IsArrayNode(node))
    {
        // One allocation per structure: arrays of many structures make many of them.
        value.children.reserve(node.children.size());
        for (const TypeTreeNode& child : node.children)
            value.children.push_back(MakeDefaultValue(child));
    }
    return value;
}

bool DecodeStoredValue(const TypeTreeNode& tree, const uint8_t* bytes, size_t byteCount, StoredValue& value)
{
    Decoder decoder(bytes, byteCount);
    // A walk that ends early is a mismatch too, so the bytes must be used up exactly.
    return decoder.Decode(tree, value) && decoder.Position() == byteCount;
}

void EncodeStoredValue(const StoredValue& value, dynamic_array<uint8_t>& bytes)
{
    const TypeTreeNode& node = *value.node;
    if (IsArrayNode(node))
    {
        const int32_t count = static_cast<int32_t>(StoredArraySize(value));
        Append(bytes, &count, sizeof(count));
        if (IsPackedArrayNode(node))
            Append(bytes, value.packed.data(), value.packed.size());
        else
            for (const StoredValue& child : value.children)
                EncodeStoredValue(child, bytes);
    }
    else if (IsBasicNode(node))
        Append(bytes, &value.bits, static_cast<size_t>(node.byteSize));
    else
        for (const StoredValue& child : value.children)
            EncodeStoredValue(child, bytes);
    // The padding is measured from the start of the whole buffer, not of this value. It agrees
    // with the decoder, which counts from 0, when the outermost value starts at a multiple of 4.
    if ((node.metaFlags & kMetaAlignAfter) != 0)
        bytes.resize_initialized((bytes.size() + 3) & ~uint32_t(3), 0);
}

size_t StoredArraySize(const StoredValue& array)
{
    // A packed array has no children, so its count comes from its bytes: 12 bytes of 4-byte
    // elements are 3.
    if (IsPackedArrayNode(*array.node))
        return array.packed.size() / static_cast<size_t>(ArrayElementNode(*array.node).byteSize);
    return array.children.size();
}
