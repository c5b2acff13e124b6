#pragma once

// The pool of temporary render textures that image effects, cameras, grab passes and
// scripts borrow for a short while. A released texture waits on the free list, stamped with
// the pool's frame, is handed out again to the next request of the same description (oldest
// first) and is destroyed once it has waited longer than the collection's age. Pooled
// textures are named "TempBuffer <n>", carry hide flags 4 and are known by instance ID, so
// one destroyed by other means is skipped. One pool per process, created at engine start and
// destroyed at its shutdown. Main thread; no lock.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/vector_set.h"

class RenderTexture;

// The request flags of GetTemporary.
enum RenderTexturePoolFlags : uint32_t
{
    kTemporaryCube = 1 << 0,
    // The contents need not be kept between uses: discarded when handed out again.
    kTemporaryContentsDiscardable = 1 << 1,
    // The render texture's depth creation flag.
    kTemporaryDepthCreateFlag = 1 << 2,
};

// The read/write mode of GetTemporary.
enum RenderTextureReadWrite : int32_t
{
    // sRGB where the project renders in linear colour space.
    kReadWriteDefault = 0,
    kReadWriteLinear = 1,
    kReadWriteSRGB = 2,
};

class RenderTexturePool
{
public:
    // A texture of the description, reused or new (its surfaces are made at first use).
    // Formats 7 and 9 stand for the device's default and default HDR formats. A width or
    // height below 1 makes the texture the current camera's size: each side the camera's
    // (for a request of -n, divided by n). Null for a screen-relative request without a
    // current camera, a screen-relative or non-square or non-power-of-two cube, and an
    // anti-aliasing other than 1, 2, 4 or 8.
    RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat,
                                uint32_t flags, int32_t readWrite, int32_t antiAliasing);
    // Null does nothing; a texture that is not handed out is refused with an error.
    void ReleaseTemporary(RenderTexture* texture);
    // Advances the pool's frame and destroys the free textures released more than maxAge
    // frames ago: the frame calls it with 15, so a free texture survives 15 calls and goes
    // with the 16th; 0 destroys every free one.
    void GarbageCollect(int32_t maxAge);
    // Destroys every pooled texture, handed out or free.
    void Cleanup();
    // The instance IDs of the textures handed out and not yet released, ascending.
    const vector_set<int32_t>& GetBorrowed() const { return m_InUse; }

private:
    struct FreeEntry
    {
        int32_t releasedAtFrame;
        int32_t instanceID;
    };

    // Oldest release first.
    dynamic_array<FreeEntry> m_Free{kMemTexture};
    vector_set<int32_t> m_InUse{kMemTexture};
    // Names the textures; never reset.
    int32_t m_CreatedCount = 0;
    int32_t m_FrameCount = 0;
};

void CreateRenderTexturePool();
// Destroys every pooled texture, when the pool exists (the engine's clean-up, before the
// other objects are destroyed).
void CleanupRenderTexturePool();
// Frees the pool's bookkeeping; the engine's clean-up has destroyed every object before.
void DestroyRenderTexturePool();
// Null outside the engine's lifetime.
RenderTexturePool* GetRenderTexturePool();
