/*
 * Tracks pooled textures by instance ID in two places, a set of borrowed ones and a list of free
 * ones, and looks the object up again at each use. GetTemporary first brings the request to the
 * values a texture would store, then searches the free list, and creates a texture only when
 * nothing there fits. ReleaseTemporary moves the ID to the free list with the current frame count.
 * GarbageCollect advances that count and measures ages by it, so ages mean frames only while it
 * runs once per frame.
 */
#include "Runtime/Graphics/Textures/RenderTexturePool.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/CameraTargetHooks.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

namespace
{
constexpr uint32_t kPooledHideFlags = 4;

// Main thread.
RenderTexturePool* g_RenderTexturePool = nullptr;

// The pooled texture of an instance ID, while it exists.
RenderTexture* FindPooled(int32_t instanceID)
{
    // The cast is unchecked: it relies on GetTemporary, which creates only render textures, being
    // the one source of the IDs.
    return static_cast<RenderTexture*>(FindObjectInInstanceIDMap(instanceID));
}

void DestroyPooled(int32_t instanceID)
{
    DeleteObject(FindPooled(instanceID));
}

// A side of a screen-relative request: the camera's for 0 or more, its n-th part for -n.
int32_t ScreenRelativeSide(int32_t requested, int32_t cameraSide)
{
    // In 64 bits: the most negative request has no 32-bit negation.
    return requested >= 0 ? cameraSide : static_cast<int32_t>(cameraSide / -static_cast<int64_t>(requested));
}

struct Description
{
    int32_t width;
    int32_t height;
    int32_t depthFormat;
    int32_t colorFormat;
    int32_t dimension;
    bool sRGB;
    int32_t antiAliasing;
    bool depthCreateFlag;

    // Compares the texture's present values, not those once asked for: a texture that Create
    // halved from 4096 to 2048 a side now meets requests for 2048.
    bool Matches(const RenderTexture& texture) const
    {
        return texture.GetDepthFormat() == depthFormat && texture.GetColorFormat() == colorFormat &&
               texture.GetDimension() == dimension && texture.GetSRGBReadWrite() == sRGB &&
               texture.GetAntiAliasing() == antiAliasing && texture.GetDepthCreateFlag() == depthCreateFlag &&
               texture.GetWidth() == width && texture.GetHeight() == height;
    }
};
} // namespace

RenderTexture* RenderTexturePool::GetTemporary(int32_t width, int32_t height, int32_t depthFormat,
                                               int32_t colorFormat, uint32_t flags, int32_t readWrite,
                                               int32_t antiAliasing)
{
    // Must come before the search: textures store the resolved code, so a raw 7 or 9 would match
    // none of them.
    colorFormat = ResolveRenderTextureFormat(colorFormat);
    const bool cube = (flags & kTemporaryCube) != 0;
    const bool sRGB = RenderTexture::SRGBReadWriteFor(
        readWrite == kReadWriteDefault || readWrite == kReadWriteSRGB, colorFormat);

    if (width < 1 || height < 1)
    {
        const auto getCameraSize = HookSlot<CameraTargetHooks>::Get().getCurrentCameraPixelSize;
        int32_t cameraWidth = 0;
        int32_t cameraHeight = 0;
        if (cube || getCameraSize == nullptr || !getCameraSize(cameraWidth, cameraHeight))
            return nullptr;
        // With a 1920 x 1080 camera, -2 x -2 gives 960 x 540. Both sides are replaced even when
        // one is positive: 512 x 0 gives 1920 x 1080.
        width = ScreenRelativeSide(width, cameraWidth);
        height = ScreenRelativeSide(height, cameraHeight);
    }
    // A cube arrives here with both sides at least 1, so the unsigned conversion keeps the value:
    // 256 x 256 passes, 256 x 128 and 300 x 300 do not.
    if (cube && (!IsPowerOfTwo(static_cast<uint32_t>(width)) || width != height))
        return nullptr;
    if (!RenderTexture::IsValidAntiAliasing(antiAliasing))
        return nullptr;

    const Description wanted{width,
                             height,
                             depthFormat,
                             colorFormat,
                             cube ? kTexDimCube : kTexDim2D,
                             sRGB,
                             antiAliasing,
                             (flags & kTemporaryDepthCreateFlag) != 0};
    for (FreeEntry* entry = m_Free.begin(); entry != m_Free.end(); ++entry)
    {
        // A texture destroyed by other means while free stays listed until it is too old.
        RenderTexture* texture = FindPooled(entry->instanceID);
        if (texture == nullptr || !wanted.Matches(*texture))
            continue;
        // The ID is copied before the erase, which invalidates the entry; the loop is left right
        // after, so the iterator is not used again.
        m_InUse.insert(entry->instanceID);
        m_Free.erase(entry);
        // Matches ignores the sampling settings, so whatever the previous borrower set is replaced
        // here.
        GLTextureSettings settings;
        settings.m_WrapMode = kTexWrapClamp;
        settings.m_Aniso = 0;
        texture->ApplyTextureSettings(settings);
        const bool discardable = (flags & kTemporaryContentsDiscardable) != 0;
        texture->SetContentsDiscardable(discardable);
        if (discardable)
            texture->DiscardContents();
        return texture;
    }

    // Counted before the creation, so a failed one uses up its number; the first name is
    // "TempBuffer 1".
    ++m_CreatedCount;
    auto* texture = static_cast<RenderTexture*>(
        CreateObjectOfClass(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kPooledHideFlags);
    texture->SetName(Format("TempBuffer %d", m_CreatedCount).c_str());
    // The setters refuse a created texture, so they all run before anything can make its surfaces.
    // The colour format precedes the sRGB request, which is judged by the stored format.
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(wanted.dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetDepthCreateFlag(wanted.depthCreateFlag);
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    m_InUse.insert(texture->GetInstanceID());
    return texture;
}

void RenderTexturePool::ReleaseTemporary(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    const int32_t instanceID = texture->GetInstanceID();
    // A second release of the same texture finds no ID here and stops. Otherwise the ID would be
    // listed twice and one texture lent to two borrowers.
    if (!m_InUse.erase(instanceID))
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer",
                          instanceID);
        return;
    }
    m_Free.push_back({m_FrameCount, instanceID});
}

void RenderTexturePool::GarbageCollect(int32_t maxAge)
{
    ++m_FrameCount;
    // Compacts in place: the write position never passes the entry being read, and the order by
    // age is kept.
    FreeEntry* kept = m_Free.begin();
    for (const FreeEntry& entry : m_Free)
    {
        // Released at frame 10 with a maximum age of 15, an entry stays at frame 25 (age 15) and
        // goes at 26. A stamp ahead of the counter also counts as too old.
        const int32_t age = m_FrameCount - entry.releasedAtFrame;
        if (age > maxAge || age < 0)
            DestroyPooled(entry.instanceID);
        else
            *kept++ = entry;
    }
    m_Free.resize_uninitialized(static_cast<size_t>(kept - m_Free.begin()));
}

// Pointers still held by borrowers are dead afterwards. The name and frame counters go on from
// where they were.
void RenderTexturePool::Cleanup()
{
    for (int32_t instanceID : m_InUse)
        DestroyPooled(instanceID);
    m_InUse.clear();
    for (const FreeEntry& entry : m_Free)
        DestroyPooled(entry.instanceID);
    m_Free.clear();
}

void CreateRenderTexturePool()
{
    if (g_RenderTexturePool == nullptr)
        g_RenderTexturePool = VEXEL_NEW(RenderTexturePool, kMemTexture);
}

void CleanupRenderTexturePool()
{
    if (g_RenderTexturePool != nullptr)
        g_RenderTexturePool->Cleanup();
}

void DestroyRenderTexturePool()
{
    VEXEL_DELETE(g_RenderTexturePool, kMemTexture);
    // Cleared so that the getter answers null and a later creation makes a new pool.
    g_RenderTexturePool = nullptr;
}

RenderTexturePool* GetRenderTexturePool()
{
    return g_RenderTexturePool;
}
