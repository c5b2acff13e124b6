#pragma once

// Runs a script class's write or read commands over one instance and a byte array, as a
// serialized object's transfer does, for tests, fuzz targets and benchmarks.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/ScriptFieldReadCommands.h"
#include "Runtime/Serialize/ScriptFieldWriteCommands.h"

inline dynamic_array<uint8_t> WriteScriptFields(const WriteCommandList& commands, void* instance,
                                                TransferInstructionFlags flags = kNoTransferInstructionFlags)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(sink);
    RunScriptTransferCommands(commands, instance, transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

// The bytes consumed. images, when given, is the reader's image group with the loaded image
// made active.
inline size_t ReadScriptFields(const ReadCommandList& commands, void* instance,
                               const dynamic_array<uint8_t>& bytes,
                               TransferInstructionFlags flags = kNoTransferInstructionFlags,
                               const ResourceImageGroup* images = nullptr)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(flags);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    if (images != nullptr)
    {
        transfer.GetCachedReader().SetResourceImageGroup(*images);
        transfer.GetCachedReader().SetActiveResourceImage(ResourceImageGroup::kResourceImageLoaded);
    }
    RunScriptTransferCommands(commands, instance, transfer);
    return transfer.GetCachedReader().End();
}
