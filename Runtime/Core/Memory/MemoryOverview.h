#pragma once

// The backend's part of the memory overview, written into a fixed buffer so that the
// out-of-memory report can include it without allocating.

#include <cstddef>

// Writes "Memory overview\n\n" and a line per allocator into buffer, NUL-terminated and
// cut to capacity. Returns the length written.
size_t WriteMemoryOverview(char* buffer, size_t capacity);
