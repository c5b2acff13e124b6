#pragma once

// The allocator the LZMA decoder of web archives gets. A request of exactly
// kArchiveLzmaDictionarySize bytes (the usual dictionary) is served from one process-wide
// buffer while no other stream uses it, so that a run of bundle loads does not allocate
// and free 8 MiB each time; every other request is a plain labelled allocation. The cached
// buffer is freed at runtime shutdown. Any thread.

#include <cstddef>

constexpr size_t kArchiveLzmaDictionarySize = 8388608;

void* ArchiveLzmaAlloc(void* allocator, size_t size);
void ArchiveLzmaFree(void* allocator, void* address);
