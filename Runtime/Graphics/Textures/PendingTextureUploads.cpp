// The textures the loading thread read, waiting for their upload on the main thread. The
// list holds raw pointers, so a texture destroyed while queued takes itself out first.

#include <algorithm>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
// Up to this many bytes queued, the uploads run after the list's lock is released; above
// it they run under the lock, so the loading thread queues no more meanwhile.
constexpr int64_t kUploadOutsideLockBytes = 0x80000;
// After each queued texture the loading thread gives the main thread a moment.
constexpr double kQueueSleepSeconds = 0.001;

struct PendingTextures
{
    Mutex mutex;
    // Guarded by mutex.
    dynamic_array<Texture2D*> textures{kMemTexture};
};

PendingTextures& GetPendingTextures()
{
    static PendingTextures pending;
    return pending;
}
} // namespace

Mutex& Texture2D::GetPendingTexturesMutex()
{
    return GetPendingTextures().mutex;
}

void Texture2D::PostLoadOnLoadingThread()
{
    QueueForUpload();
    Thread::Sleep(kQueueSleepSeconds);
}

void Texture2D::QueueForUpload()
{
    PendingTextures& pending = GetPendingTextures();
    Mutex::AutoLock lock(pending.mutex);
    pending.textures.push_back(this);
}

void Texture2D::RemoveFromPendingUploads()
{
    PendingTextures& pending = GetPendingTextures();
    Mutex::AutoLock lock(pending.mutex);
    const auto kept = std::remove(pending.textures.begin(), pending.textures.end(), this);
    if (kept != pending.textures.end())
        pending.textures.erase(kept, pending.textures.end());
}

void Texture2D::UploadPendingTextures()
{
    PendingTextures& pending = GetPendingTextures();
    dynamic_array<Texture2D*> textures(kMemTexture);
    pending.mutex.Lock();
    textures.swap(pending.textures);
    int64_t queuedBytes = 0;
    for (const Texture2D* texture : textures)
        queuedBytes += texture->m_CompleteImageSize;
    const bool uploadUnderLock = queuedBytes > kUploadOutsideLockBytes;
    if (!uploadUnderLock)
        pending.mutex.Unlock();
    for (Texture2D* texture : textures)
    {
        if (texture->m_ImageData != nullptr)
            texture->UploadTexture(false);
    }
    if (uploadUnderLock)
        pending.mutex.Unlock();
}
