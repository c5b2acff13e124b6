/*
 * Keeps per-camera render storage in one lazily made global store, keyed by the camera's instance
 * ID. Lookups create an entry on demand, except the intermediate texture query, which only reads.
 * The store also holds the frame walk's cull results and a count of running walks, and is freed
 * when both the entries and that count reach zero.
 */
#include "Runtime/Graphics/Camera/RenderPaths/CameraFrame.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderLoop.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"

namespace
{
struct CameraFrameEntry
{
    int32_t camera;
    CameraFrameData* data;
};

// Entries hold pointers, so growing or reordering the array never moves the data that callers hold
// by reference.
struct CameraFrameStore
{
    // A scene holds a few cameras: the entries are searched in order.
    dynamic_array<CameraFrameEntry> entries{kMemRenderer};
    CullResults walkResults;
    int32_t walks = 0;
};

// Made when first needed and freed once no camera has storage and no walk runs, so nothing
// of it outlives the cameras.
CameraFrameStore* g_Store = nullptr;

CameraFrameStore& GetStore()
{
    if (g_Store == nullptr)
        g_Store = VEXEL_NEW(CameraFrameStore, kMemRenderer);
    return *g_Store;
}

// Called wherever an entry or a walk ends; either one alone keeps the store, and with it the cull
// results, alive.
void FreeStoreIfUnused()
{
    if (g_Store != nullptr && g_Store->entries.empty() && g_Store->walks == 0)
    {
        VEXEL_DELETE(g_Store, kMemRenderer);
        g_Store = nullptr;
    }
}

// Returns null for an unknown camera and creates nothing.
CameraFrameData* Find(int32_t camera)
{
    if (g_Store != nullptr)
        for (const CameraFrameEntry& entry : g_Store->entries)
            if (entry.camera == camera)
                return entry.data;
    return nullptr;
}
} // namespace

CameraFrameData& GetCameraFrameData(Camera& camera)
{
    if (CameraFrameData* data = Find(camera.GetInstanceID()))
        return *data;
    CameraFrameData* data = VEXEL_NEW(CameraFrameData, kMemRenderer);
    data->loop = CreateRenderLoop(camera);
    GetStore().entries.push_back(CameraFrameEntry{camera.GetInstanceID(), data});
    return *data;
}

RenderLoop& GetCameraRenderLoop(Camera& camera)
{
    return *GetCameraFrameData(camera).loop;
}

ImageFilters& GetCameraImageFilters(Camera& camera)
{
    return GetCameraRenderLoop(camera).GetImageFilters();
}

// A camera without storage counts as having no after-opaque filters; going through the creating
// getter would make a render loop just to answer this.
bool CameraNeedsIntermediateTexture(const Camera& camera)
{
    const CameraFrameData* data = Find(camera.GetInstanceID());
    return camera.NeedsIntermediateTexture(data != nullptr &&
                                           !data->loop->GetImageFilters().GetAfterOpaque().empty());
}

// The slot is emptied even if the pool is already gone, so a second call does nothing.
void ReleaseCameraTexture(RenderTexture*& texture)
{
    if (texture == nullptr)
        return;
    if (RenderTexturePool* pool = GetRenderTexturePool())
        pool->ReleaseTemporary(texture);
    texture = nullptr;
}

void ReleaseCameraDepthTextures(CameraFrameData& data)
{
    ReleaseCameraTexture(data.depthTexture);
    ReleaseCameraTexture(data.depthNormalsTexture);
}

void ReleaseCameraFrameData(Camera& camera)
{
    if (g_Store == nullptr)
        return;
    dynamic_array<CameraFrameEntry>& entries = g_Store->entries;
    const int32_t id = camera.GetInstanceID();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].camera != id)
            continue;
        CameraFrameData* data = entries[i].data;
        // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B.
        // The data pointer was copied out first because this overwrites it.
        entries[i] = entries.back();
        entries.pop_back();
        ReleaseCameraDepthTextures(*data);
        DeleteRenderLoop(data->loop);
        VEXEL_DELETE(data, kMemRenderer);
        break;
    }
    FreeStoreIfUnused();
}

FrameWalkScope::FrameWalkScope()
{
    // A count rather than a flag, so nested walks work; they share the same results object.
    ++GetStore().walks;
}

FrameWalkScope::~FrameWalkScope()
{
    --g_Store->walks;
    FreeStoreIfUnused();
}

CullResults& FrameWalkScope::GetCullResults() const
{
    // The store exists here because this scope's own count prevents its release.
    return g_Store->walkResults;
}
