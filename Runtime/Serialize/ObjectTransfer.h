#pragma once

// How an engine class (a subclass of Object) declares its serialized state. In the class:
//
//     DECLARE_OBJECT_SERIALIZE(Mesh)
//
// beside it the transfer routine, base class first, then the class's own fields in order:
//
//     template <class TransferFunction>
//     void Mesh::Transfer(TransferFunction& transfer)
//     {
//         Super::Transfer(transfer);
//         transfer.SetVersion(2);   // only when the layout changed
//         TRANSFER(m_Flag);
//         transfer.Align();         // after byte-sized fields
//         TRANSFER(m_Vertices);
//     }
//
// and in one .cpp file IMPLEMENT_OBJECT_SERIALIZE(Mesh), which instantiates the routine for
// the binary visitors, the type-tree builder and the reference remapper behind Object's
// transfer entry points.
// (Object itself serializes nothing and has no Transfer routine to call.)

#include <cstdint>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

#define DECLARE_OBJECT_SERIALIZE(ClassName)                                                                  \
    DECLARE_SERIALIZE(ClassName)                                                                             \
    void VirtualTransferWrite(BinaryWriteTransfer& transfer) override;                                       \
    void VirtualTransferRead(BinaryReadTransfer& transfer) override;                                         \
    void VirtualTransferRemapPPtrs(PPtrRemapTransfer& transfer) override;                                    \
    void VirtualTransferTypeTree(TypeTreeBuilder& transfer) override;

#define IMPLEMENT_OBJECT_SERIALIZE(ClassName)                                                                \
    void ClassName::VirtualTransferWrite(BinaryWriteTransfer& transfer)                                      \
    {                                                                                                        \
        Transfer(transfer);                                                                                  \
    }                                                                                                        \
    void ClassName::VirtualTransferRead(BinaryReadTransfer& transfer)                                        \
    {                                                                                                        \
        Transfer(transfer);                                                                                  \
    }                                                                                                        \
    void ClassName::VirtualTransferRemapPPtrs(PPtrRemapTransfer& transfer)                                   \
    {                                                                                                        \
        Transfer(transfer);                                                                                  \
    }                                                                                                        \
    void ClassName::VirtualTransferTypeTree(TypeTreeBuilder& transfer)                                       \
    {                                                                                                        \
        transfer.BeginTransfer("Base", ClassIDToString(GetClassID()), this, kNoMetaFlags);                   \
        Transfer(transfer);                                                                                  \
        transfer.EndTransfer();                                                                              \
    }

// Replaces the tree by the object's: a root "Base" of the class's registered name, with
// byte offsets inside the class's registered size.
void GenerateTypeTree(Object& object, TypeTreeNode& tree, TransferInstructionFlags flags);
