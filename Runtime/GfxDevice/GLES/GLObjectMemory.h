#pragma once

// The graphics memory of GL buffers and textures in the memory manager's record of external
// allocations (RegisterExternalAllocation), keyed by the buffer's name or the texture's ID,
// so the memory figures count it. Re-specifying a buffer or re-uploading a texture replaces
// its record. Main thread.

#include <GLES2/gl2.h>

#include <cstddef>

#include "Runtime/GfxDevice/TextureID.h"

void RegisterGLBufferMemory(GLuint buffer, size_t bytes, const void* owner);
// Nothing for a buffer without a record.
void UnregisterGLBufferMemory(GLuint buffer);

void RegisterGLTextureMemory(TextureID texture, size_t bytes);
// Nothing for a texture without a record.
void UnregisterGLTextureMemory(TextureID texture);
