#pragma once

// libjpeg's source and destination managers over memory, and the error manager the JPEG
// codec uses: fatal errors jump back to the codec, messages are dropped.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "Runtime/Core/Memory/dynamic_array.h"

struct JPEGErrorManager
{
    jpeg_error_mgr manager;
    std::jmp_buf jumpBack;
};

// The standard manager with a fatal error that jumps to `jumpBack` and no message output.
jpeg_error_mgr* InitJPEGErrorManager(JPEGErrorManager& errors);

// Reads from the data, which must stay valid during the decode. Past its end the source
// reports the library's premature-end warning and delivers an end-of-image marker, so a file
// cut short ends cleanly. The record comes from the decompressor's permanent pool.
void SetJPEGMemorySource(j_decompress_ptr decompressor, const uint8_t* data, size_t size);

// Writes through a buffer of `bufferSize` bytes (`buffer`, owned by the caller), appending
// every full buffer to `output` and, when compression finishes, what remains. The record
// comes from the compressor's permanent pool.
void SetJPEGMemoryDestination(j_compress_ptr compressor, uint8_t* buffer, size_t bufferSize,
                              dynamic_array<uint8_t>& output);
