#pragma once

// Runs a value through the binary visitors over a byte array, as the object round trip does
// for objects, and compares type trees with tables of expected nodes.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TypeTree.h"

template <class T> std::vector<uint8_t> WriteToBytes(T& value, TransferInstructionFlags flags = 0)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(sink);
    transfer.Transfer(value, "Base");
    transfer.GetCachedWriter().CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Returns the bytes consumed.
template <class T>
size_t ReadFromBytes(T& value, const std::vector<uint8_t>& stored, TransferInstructionFlags flags = 0)
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(flags);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    transfer.Transfer(value, "Base");
    return transfer.GetCachedReader().End();
}

// The expected stream, built value by value.
class ExpectedBytes
{
public:
    ExpectedBytes& Int(int32_t value) { return Raw(&value, 4); }
    ExpectedBytes& Float(float value) { return Raw(&value, 4); }
    ExpectedBytes& Double(double value) { return Raw(&value, 8); }
    ExpectedBytes& Short(uint16_t value) { return Raw(&value, 2); }
    ExpectedBytes& Byte(uint8_t value) { return Raw(&value, 1); }
    ExpectedBytes& Text(const char* text) { return Raw(text, strlen(text)); }
    ExpectedBytes& Align()
    {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
    ExpectedBytes& Append(const ExpectedBytes& other)
    {
        bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
        return *this;
    }
    std::vector<uint8_t> bytes;

private:
    ExpectedBytes& Raw(const void* data, size_t size)
    {
        // Resize and copy: GCC 12 warns of a null memmove in the inlined range insert.
        const size_t at = bytes.size();
        bytes.resize(at + size);
        if (size != 0)
            memcpy(bytes.data() + at, data, size);
        return *this;
    }
};

// One expected node, in visiting order.
struct Row
{
    int depth;
    const char* type;
    const char* name;
    int32_t byteSize;
    int32_t index;
    TransferMetaFlags metaFlags;
    int32_t isArray;
};

inline void Flatten(const TypeTreeNode& node, int depth, std::vector<Row>& rows,
                    std::vector<std::string>& strings)
{
    rows.push_back({depth, nullptr, nullptr, node.byteSize, node.index, node.metaFlags, node.isArray});
    strings.push_back(std::string(node.typeName.c_str()) + " " + node.fieldName.c_str());
    for (const TypeTreeNode& child : node.children)
        Flatten(child, depth + 1, rows, strings);
}

inline void ExpectTree(const TypeTreeNode& tree, const std::vector<Row>& expected)
{
    std::vector<Row> rows;
    std::vector<std::string> names;
    Flatten(tree, 0, rows, names);
    ASSERT_EQ(expected.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const Row& e = expected[i];
        EXPECT_EQ(std::string(e.type) + " " + e.name, names[i]) << "row " << i;
        EXPECT_EQ(e.depth, rows[i].depth) << names[i];
        EXPECT_EQ(e.byteSize, rows[i].byteSize) << names[i];
        EXPECT_EQ(e.index, rows[i].index) << names[i];
        EXPECT_EQ(e.metaFlags, rows[i].metaFlags) << names[i];
        EXPECT_EQ(e.isArray, rows[i].isArray) << names[i];
    }
}
