#pragma once

// The process-wide pool of download chunks: the 131072-byte pieces in which web streams
// queue the bytes they receive. At most kMaximumSpareDownloadChunks returned chunks are kept
// for reuse; the rest are freed. Created and destroyed with the runtime's start-up and
// shutdown callbacks. Any thread.

#include <cstddef>
#include <cstdint>

constexpr size_t kDownloadChunkSize = 131072;
constexpr size_t kMaximumSpareDownloadChunks = 4;

// A spare chunk, else a new one (memory label File); null when none can be had.
uint8_t* TakeDownloadChunk();
void ReturnDownloadChunk(uint8_t* chunk);
size_t GetSpareDownloadChunkCount();
