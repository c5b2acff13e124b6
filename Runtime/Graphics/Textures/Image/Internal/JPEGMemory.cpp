#include "Runtime/Graphics/Textures/Image/Internal/JPEGMemory.h"

#include <jerror.h>

#include "Runtime/Graphics/Textures/Image/Internal/ByteArrayAppend.h"

namespace
{
[[noreturn]] void JumpBackOnJPEGError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JPEGErrorManager*>(info->err);
    std::longjmp(errors->jumpBack, 1);
}

void DropJPEGMessage(j_common_ptr) {}

struct JPEGMemorySource
{
    jpeg_source_mgr manager;
    JOCTET fakeEndOfImage[2];
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// Only called once the data is exhausted.
boolean FillInputBuffer(j_decompress_ptr decompressor)
{
    auto* source = reinterpret_cast<JPEGMemorySource*>(decompressor->src);
    WARNMS(decompressor, JWRN_JPEG_EOF);
    source->fakeEndOfImage[0] = 0xFF;
    source->fakeEndOfImage[1] = JPEG_EOI;
    source->manager.next_input_byte = source->fakeEndOfImage;
    source->manager.bytes_in_buffer = 2;
    return TRUE;
}

void SkipInputData(j_decompress_ptr decompressor, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr& source = *decompressor->src;
    auto remaining = static_cast<size_t>(count);
    while (remaining > source.bytes_in_buffer)
    {
        remaining -= source.bytes_in_buffer;
        FillInputBuffer(decompressor);
    }
    source.next_input_byte += remaining;
    source.bytes_in_buffer -= remaining;
}

struct JPEGMemoryDestination
{
    jpeg_destination_mgr manager;
    uint8_t* buffer;
    size_t bufferSize;
    dynamic_array<uint8_t>* output;
};

JPEGMemoryDestination& JPEGDestinationOf(j_compress_ptr compressor)
{
    return *reinterpret_cast<JPEGMemoryDestination*>(compressor->dest);
}

void AppendJPEGBytes(j_compress_ptr compressor, const uint8_t* bytes, size_t count)
{
    if (!AppendToByteArray(*JPEGDestinationOf(compressor).output, bytes, count))
        ERREXIT(compressor, JERR_OUT_OF_MEMORY);
}

void InitDestination(j_compress_ptr compressor)
{
    JPEGMemoryDestination& destination = JPEGDestinationOf(compressor);
    destination.manager.next_output_byte = destination.buffer;
    destination.manager.free_in_buffer = destination.bufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr compressor)
{
    JPEGMemoryDestination& destination = JPEGDestinationOf(compressor);
    AppendJPEGBytes(compressor, destination.buffer, destination.bufferSize);
    InitDestination(compressor);
    return TRUE;
}

void TermDestination(j_compress_ptr compressor)
{
    JPEGMemoryDestination& destination = JPEGDestinationOf(compressor);
    AppendJPEGBytes(compressor, destination.buffer,
                    destination.bufferSize - destination.manager.free_in_buffer);
}
} // namespace

jpeg_error_mgr* InitJPEGErrorManager(JPEGErrorManager& errors)
{
    jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
    manager->error_exit = &JumpBackOnJPEGError;
    manager->output_message = &DropJPEGMessage;
    return manager;
}

void SetJPEGMemorySource(j_decompress_ptr decompressor, const uint8_t* data, size_t size)
{
    if (decompressor->src == nullptr)
        decompressor->src = static_cast<jpeg_source_mgr*>((*decompressor->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(decompressor), JPOOL_PERMANENT, sizeof(JPEGMemorySource)));
    jpeg_source_mgr& source = *decompressor->src;
    source.init_source = &InitSource;
    source.fill_input_buffer = &FillInputBuffer;
    source.skip_input_data = &SkipInputData;
    source.resync_to_restart = &jpeg_resync_to_restart;
    source.term_source = &TermSource;
    source.next_input_byte = data;
    source.bytes_in_buffer = size;
}

void SetJPEGMemoryDestination(j_compress_ptr compressor, uint8_t* buffer, size_t bufferSize,
                              dynamic_array<uint8_t>& output)
{
    if (compressor->dest == nullptr)
        compressor->dest = static_cast<jpeg_destination_mgr*>((*compressor->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(compressor), JPOOL_PERMANENT, sizeof(JPEGMemoryDestination)));
    JPEGMemoryDestination& destination = JPEGDestinationOf(compressor);
    destination.manager.init_destination = &InitDestination;
    destination.manager.empty_output_buffer = &EmptyOutputBuffer;
    destination.manager.term_destination = &TermDestination;
    destination.buffer = buffer;
    destination.bufferSize = bufferSize;
    destination.output = &output;
}
