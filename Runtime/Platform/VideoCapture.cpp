/*
 * Holds two process-wide values behind plain setters and getters, without locking. The back-end
 * pointer is borrowed and stays null until one is set.
 */
#include "Runtime/Platform/VideoCapture.h"

namespace
{
VideoCaptureBackend* s_Backend = nullptr;
bool s_UploadCacheSupported = true;
} // namespace

void SetVideoCaptureBackend(VideoCaptureBackend* backend)
{
    s_Backend = backend;
}

VideoCaptureBackend* GetVideoCaptureBackend()
{
    return s_Backend;
}

bool IsVideoUploadCacheSupported()
{
    return s_UploadCacheSupported;
}

void SetVideoUploadCacheSupported(bool supported)
{
    s_UploadCacheSupported = supported;
}
