#pragma once

// The visitor that describes a class's fields as a type tree instead of moving data. Each
// field becomes a node (type name, field name, metaflags, byte size, running index, byte
// offset inside the described object); a node's byte size is the sum of its children's, or
// -1 when any of them has a variable size.

#include <cstdint>

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

class TypeTreeBuilder
{
public:
    // objectStart and objectSize delimit the described object, for the byte offsets.
    TypeTreeBuilder(TransferInstructionFlags flags, TypeTreeNode& root, const void* objectStart,
                    int32_t objectSize);

    TransferInstructionFlags GetFlags() const { return m_Flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }

    template <class T> void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoMetaFlags)
    {
        TransferWithTypeString(data, name, SerializeTraits<T>::GetTypeString(), metaFlags);
    }
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, TransferMetaFlags metaFlags)
    {
        BeginTransfer(name, typeName, &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndTransfer();
    }

    // Opens a field node; with no current node the root itself is filled.
    void BeginTransfer(const char* name, const char* typeName, const void* data, TransferMetaFlags metaFlags);
    // Closes the current node and adds its size to its parent's.
    void EndTransfer();
    // Sets the current node's version; a class whose layout changed calls it first.
    void SetVersion(int32_t version);
    // Marks the current node itself (a compact value type, for example).
    void AddMetaFlag(TransferMetaFlags metaFlags) { m_Current->metaFlags |= metaFlags; }
    // Opens an array node with its "size" child; the caller describes the element once.
    void BeginArrayTransfer(const char* name, const char* typeName, int32_t& size,
                            TransferMetaFlags metaFlags);
    void EndArrayTransfer();
    // Marks the current node's last child kMetaAlignAfter and the node kMetaChildAligns.
    void Align();

    // An array field whose element node carries elementMetaFlags as well as its own (see
    // TransferWithElementMetaFlags).
    template <class Array>
    void TransferArrayWithElementFlags(Array& data, const char* name, TransferMetaFlags metaFlags,
                                       TransferMetaFlags elementMetaFlags)
    {
        m_NextElementMetaFlags = elementMetaFlags;
        Transfer(data, name, metaFlags);
    }

    template <class T> void TransferBasicData(T&) { m_Current->byteSize = static_cast<int32_t>(sizeof(T)); }
    template <class Array> void TransferSTLStyleArray(Array&, TransferMetaFlags metaFlags)
    {
        // Taken before the element is described, so that arrays inside it get none.
        const TransferMetaFlags elementMetaFlags = m_NextElementMetaFlags;
        m_NextElementMetaFlags = kNoMetaFlags;
        int32_t size = 0;
        BeginArrayTransfer("Array", "Array", size, metaFlags);
        typename Array::value_type element{};
        Transfer(element, "data", elementMetaFlags);
        EndArrayTransfer();
    }

    // A raw byte block in two steps: the header describes it, the data step has nothing to
    // describe.
    void TransferTypelessDataHeader(uint32_t* byteCount, const char* name,
                                    TransferMetaFlags metaFlags = kNoMetaFlags);
    void TransferTypelessData(uint32_t, void*) {}

    // The inside of an object reference: "m_FileID" and "m_PathID", 4 bytes each.
    void TransferPPtr(int32_t& instanceID);

private:
    TransferInstructionFlags m_Flags;
    void* m_UserData = nullptr;
    TypeTreeNode& m_Root;
    TypeTreeNode* m_Current = nullptr;
    const uint8_t* m_ObjectStart;
    int32_t m_ObjectSize;
    int32_t m_NextIndex = 0;
    // For the element of the next array described.
    TransferMetaFlags m_NextElementMetaFlags = kNoMetaFlags;
};
