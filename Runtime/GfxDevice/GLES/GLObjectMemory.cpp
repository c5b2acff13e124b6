/*
 * Gives GL buffers and textures keys in the memory manager's external allocation record, so that
 * their graphics memory can be entered, replaced and removed.
 */
#include "Runtime/GfxDevice/GLES/GLObjectMemory.h"

#include <cstdint>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// Buffer names live in a key range of their own, apart from heap addresses.
constexpr uintptr_t kGLBufferKeyBase = uintptr_t(0x474C4246) << 32;

// Texture IDs in another.
constexpr uintptr_t kGLTextureKeyBase = uintptr_t(0x474C5458) << 32;

// A GLuint fills only the low half, which the base leaves zero, so buffer 7 becomes base | 7 and
// no two names share a key.
uintptr_t BufferKey(GLuint buffer)
{
    return kGLBufferKeyBase | buffer;
}

uintptr_t TextureKey(TextureID texture)
{
    // The cast to 32 bits keeps the ID out of the upper half, where it would disturb the base.
    return kGLTextureKeyBase | static_cast<uint32_t>(texture);
}
} // namespace

void RegisterGLBufferMemory(GLuint buffer, size_t bytes, const void* owner)
{
    // Zero is GL's name for no buffer, so there is no memory to record.
    if (buffer == 0)
        return;
    ReplaceExternalAllocation(BufferKey(buffer), bytes, owner, __FILE__, __LINE__);
}

void UnregisterGLBufferMemory(GLuint buffer)
{
    if (buffer != 0)
        UnregisterExternalAllocation(BufferKey(buffer));
}

void RegisterGLTextureMemory(TextureID texture, size_t bytes)
{
    ReplaceExternalAllocation(TextureKey(texture), bytes, nullptr, __FILE__, __LINE__);
}

void UnregisterGLTextureMemory(TextureID texture)
{
    UnregisterExternalAllocation(TextureKey(texture));
}
