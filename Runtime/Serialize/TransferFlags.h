#pragma once

// The two flag words of every transfer: the transfer flags, fixed for a whole transfer and
// carried by every visitor, and the metaflags a transfer routine gives each field (inherited
// by the field's children when a type tree is built).

#include <cstdint>

using TransferInstructionFlags = uint32_t;
using TransferMetaFlags = uint32_t;

enum TransferInstructionFlagBits : TransferInstructionFlags
{
    kNoTransferInstructionFlags = 0,
    // Object references move in file form (file ID, path ID), translated by the persistent
    // manager; set for every object read from a serialized file.
    kTransferFileReferences = 0x1,
    // Type-tree building gives fields flagged kMetaDebugOnly no running index.
    kTransferSkipDebugFieldIndex = 0x20,
    // Added to the options of every serialized file opened by the player.
    kTransferPlayerData = 0x100,
    // The stored data has the other byte order.
    kTransferSwapBytes = 0x200,
    // The object is being copied through memory (cloning, CopySerializedObject).
    kTransferMemoryCopy = 0x4000,
    // The object is being read on the loading thread.
    kTransferLoadingThread = 0x800000,
    // The file is a built-in resource file: its objects are hidden and its version string
    // is not checked.
    kTransferBuiltinResources = 0x1000000,
};

enum TransferMetaFlagBits : TransferMetaFlags
{
    kNoMetaFlags = 0,
    // Both parts of an object reference carry this.
    kMetaReferencePart = 0x1,
    // The reference keeps its target alive; dependency collection follows only these.
    kMetaStrongReference = 0x40,
    // An integer field that holds a truth value.
    kMetaIntegerAsBool = 0x100,
    // A field of the plain editing view; the player only carries it in type trees.
    kMetaSimpleEditor = 0x800,
    // A field that exists for inspection only.
    kMetaDebugOnly = 0x1000,
    // The transfer routine aligns to 4 bytes after this field.
    kMetaAlignAfter = 0x4000,
    // Some descendant carries kMetaAlignAfter. Never inherited from the parent.
    kMetaChildAligns = 0x8000,
    // A compact value type (a colour, for example) marks its own node with it.
    kMetaCompactStyle = 0x200000,
};
