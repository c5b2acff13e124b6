#pragma once

// The graphics memory of GL buffers in the memory manager's record of external allocations
// (RegisterExternalAllocation), keyed by the buffer's name, so the memory figures count it.
// Re-specifying a buffer replaces its record. Main thread.

#include <GLES2/gl2.h>

#include <cstddef>

void RegisterGLBufferMemory(GLuint buffer, size_t bytes, const void* owner);
// Nothing for a buffer without a record.
void UnregisterGLBufferMemory(GLuint buffer);
