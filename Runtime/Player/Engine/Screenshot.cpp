/*
 * Takes a screenshot in three stages: RequestScreenshot records a path and a factor,
 * CaptureScreenshotIfPending reads the pixels on the main thread, and a worker thread encodes them
 * as PNG and writes the file. With a factor n of 2 or more the scene is rendered n x n times with
 * sub-pixel shifts and the results are woven into one larger image. The pending request is
 * main-thread state; the worker sees only the StoreJob handed to it and frees it when done. There
 * is a single worker, so each new write first waits for the one before.
 */
#include "Runtime/Player/Engine/Screenshot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Core/Files/ApplicationFolders.h"
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Textures/GLTextureSettings.h"
#include "Runtime/Graphics/Textures/Image/ImageFileCodecs.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Player/Engine/PlayerLoopServices.h"

namespace
{
constexpr int32_t kMaxSuperSize = 16;
constexpr int32_t kBytesPerPixel = 4;
// Sub-frames sample textures as they would at the final size, sharply filtered.
constexpr int32_t kSuperSizeAnisoLimit = 16;
// The image buffer's own bound on one image.
constexpr int64_t kMaxImageBytes = INT32_MAX - 64;

// Main thread.
struct PendingScreenshot
{
    core::string path;
    bool pending = false;
    int32_t superSize = 0;
};

PendingScreenshot g_Pending;
Thread g_Worker;

// Owned by the main thread until the worker is started with it, and by the worker from then on;
// the two never share it.
struct StoreJob
{
    core::string path;
    ImageBuffer image;
};

bool CaptureInto(ImageBuffer& image, int32_t x, int32_t y)
{
    // False when the buffer has no memory or there is no device, as well as when the read itself
    // fails.
    GfxDevice* device = GetGfxDevice();
    return image.GetImageData() != nullptr && device != nullptr &&
           device->CaptureScreenshot(x, y, image.GetWidth(), image.GetHeight(), image.GetImageData());
}

// Worker thread: an RGB file, whose rows go from the top of the screen down (the encoder
// writes the buffer's last row first).
int32_t StoreScreenshot(void* userData)
{
    auto* job = static_cast<StoreJob*>(userData);
    ImageBuffer& image = job->image;
    // Drops the alpha channel of the captured RGBA pixels before encoding.
    image.ReformatImage(image.GetWidth(), image.GetHeight(), kTexFormatRGB24, 0);
    core::string file;
    const bool stored = EncodeImageToPNGString(image, file) &&
                        WriteBytesToFile(file.data(), file.size(), job->path, kFileOptionSilent);
    if (!stored)
        ErrorString("Failed to store screen shot");
    VEXEL_DELETE(job, kMemDefault);
    return 0;
}

// Holds IDs, not pointers, because the renders between saving and restoring can run code that
// destroys the object; SavedCamera does the same.
struct SavedTexture
{
    int32_t instanceID;
    float mipBias;
};

struct SavedCamera
{
    int32_t instanceID;
    Rectf viewport;
};

// A screen camera still alive, or null.
Camera* FindCamera(int32_t instanceID)
{
    // The cast also gives null when the ID belongs to an object that is not a camera.
    return dynamic_cast<Camera*>(FindObjectInInstanceIDMap(instanceID));
}

// Back to the projection and aspect the camera derives itself.
void ResetProjection(Camera& camera)
{
    camera.ResetProjectionMatrix();
    camera.ResetAspect();
}

// Renders n x n sub-frames, each with its cameras' projections shifted by a sub-pixel, and
// interleaves them into the large image. Everything changed is put back; cameras and
// textures destroyed meanwhile are skipped.
void CaptureSuperSize(ImageBuffer& large, int32_t x, int32_t y, int32_t width, int32_t height, int32_t n)
{
    ImageBuffer frame(width, height, kTexFormatRGBA32);
    if (frame.GetImageData() == nullptr)
    {
        // Emptying the large image is how failure is reported: the caller checks only whether it
        // has data.
        large.SetSize(0, 0, kTexFormatRGBA32, true);
        return;
    }

    core::vector<SavedCamera> cameras;
    for (const int32_t id : GetRenderManager()->GetScreenCameras())
    {
        if (const Camera* camera = FindCamera(id))
            cameras.push_back(SavedCamera{id, camera->GetNormalizedViewportRect()});
    }

    int32_t savedMinAniso = 0;
    int32_t savedMaxAniso = 0;
    GetGlobalAnisoLimits(savedMinAniso, savedMaxAniso);
    SetGlobalAnisoLimits(kSuperSizeAnisoLimit, kSuperSizeAnisoLimit);

    core::vector<SavedTexture> textures;
    dynamic_array<Object*> live(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::Texture, &live, false);
    // A sub-frame has the screen's size but must show the detail of an image n times as large, so
    // each doubling of n lowers the bias by one level, on top of a fixed -1: n = 2 gives -2, n = 4
    // gives -3.
    const float extraBias = -1.0f - std::log2(static_cast<float>(n));
    for (Object* object : live)
    {
        auto& texture = static_cast<Texture&>(*object);
        const float bias = texture.GetMipMapBias();
        textures.push_back(SavedTexture{texture.GetInstanceID(), bias});
        if (texture.HasMipMap())
            texture.SetMipMapBias(bias + extraBias);
    }

    const PlayerLoopServices& services = GetPlayerLoopServices();
    for (int32_t u = 0; u < n; ++u)
    {
        for (int32_t j = 0; j < n; ++j)
        {
            for (const SavedCamera& saved : cameras)
            {
                Camera* camera = FindCamera(saved.instanceID);
                if (camera == nullptr)
                    continue;
                // Starts from the camera's own projection every time; otherwise the shifts of
                // successive sub-frames would add up.
                ResetProjection(*camera);
                const Rectf viewport = camera->GetScreenViewportRect();
                Matrix4x4f projection = camera->GetProjectionMatrix();
                // The viewport spans 2 units in clip space, so one pixel is 1 / (width * 0.5).
                // With n = 4, j runs through -0.5, -0.25, 0 and 0.25 of a pixel; at j = 0 and a
                // width of 800, dx is -0.5 / 400 = -0.00125.
                const double dx = (static_cast<double>(j) / n - 0.5) / (viewport.width * 0.5);
                const double dy = (static_cast<double>(u) / n - 0.5) / (viewport.height * 0.5);
                if (camera->GetOrthographic())
                {
                    // With an orthographic projection w is 1, so the translation column moves the
                    // picture directly.
                    projection.Get(0, 3) = static_cast<float>(projection.Get(0, 3) - dx);
                    projection.Get(1, 3) = static_cast<float>(projection.Get(1, 3) - dy);
                }
                else
                {
                    // In perspective the third column is multiplied by z and then divided by w =
                    // -z, which flips the sign; adding here therefore moves the picture the same
                    // way as subtracting does in the orthographic case.
                    projection.Get(0, 2) = static_cast<float>(projection.Get(0, 2) + dx);
                    projection.Get(1, 2) = static_cast<float>(projection.Get(1, 2) + dy);
                }
                camera->SetProjectionMatrix(projection);
            }
            // Goes through the loop's service table, so replaced entries apply here too and an
            // empty one is skipped.
            if (services.renderScreenCameras != nullptr)
                services.renderScreenCameras();
            if (services.repaintGUI != nullptr)
                services.repaintGUI();
            // A failed read leaves the previous sub-frame's pixels: the capture goes on.
            CaptureInto(frame, x, y);

            const uint8_t* source = frame.GetImageData();
            for (int32_t py = 0; py < height; ++py)
            {
                const uint8_t* row = source + static_cast<size_t>(py) * frame.GetRowBytes();
                // Pixel (px, py) of sub-frame (j, u) lands at column px * n + j and row py * n +
                // u. With n = 4, j = 1 and u = 2, pixel (10, 5) goes to column 41, row 22, so the
                // n x n sub-frames together fill every pixel exactly once.
                uint8_t* target = large.GetImageData() +
                                  static_cast<size_t>(py * n + u) * large.GetRowBytes() +
                                  static_cast<size_t>(j) * kBytesPerPixel;
                for (int32_t px = 0; px < width; ++px)
                {
                    std::copy_n(row + static_cast<size_t>(px) * kBytesPerPixel, kBytesPerPixel, target);
                    target += static_cast<size_t>(n) * kBytesPerPixel;
                }
            }
        }
    }

    SetGlobalAnisoLimits(savedMinAniso, savedMaxAniso);
    for (const SavedTexture& saved : textures)
    {
        if (Object* texture = FindObjectInInstanceIDMap(saved.instanceID))
            static_cast<Texture*>(texture)->SetMipMapBias(saved.mipBias);
    }
    for (const SavedCamera& saved : cameras)
    {
        if (Camera* camera = FindCamera(saved.instanceID))
        {
            camera->SetNormalizedViewportRect(saved.viewport);
            ResetProjection(*camera);
        }
    }
}

// The whole image, or an empty one when the device or the memory cannot give it.
void CaptureImage(ImageBuffer& image, int32_t n)
{
    const RenderManager* renderManager = GetRenderManager();
    if (renderManager == nullptr)
        return;
    const Rectf& window = renderManager->GetWindowRect();
    const auto x = static_cast<int32_t>(window.x);
    const auto y = static_cast<int32_t>(window.y);
    const auto width = static_cast<int32_t>(window.width);
    const auto height = static_cast<int32_t>(window.height);
    if (width <= 0 || height <= 0)
        return;
    // Factors 0 and 1 both mean a plain capture at screen size, with no extra rendering.
    if (n < 2)
    {
        image.SetSize(width, height, kTexFormatRGBA32, true);
        if (!CaptureInto(image, x, y))
            image.SetSize(0, 0, kTexFormatRGBA32, true);
        return;
    }
    // 64 bits: at n = 16 the size passes 2^31 bytes above about 2.1 million screen pixels.
    const int64_t bytes = int64_t{n} * width * (int64_t{n} * height) * kBytesPerPixel;
    // 1920 x 1080 at n = 16 needs 2,123,366,400 bytes and passes; 2560 x 1440 needs 3,774,873,600
    // and is refused, leaving the image empty.
    if (bytes > kMaxImageBytes)
        return;
    image.SetSize(n * width, n * height, kTexFormatRGBA32, true);
    if (image.GetImageData() == nullptr)
        return;
    CaptureSuperSize(image, x, y, width, height, n);
}
} // namespace

void RequestScreenshot(core::string_view fileName, int32_t superSize)
{
    // Both checks come before the slot is written, so a rejected request leaves an earlier pending
    // one intact.
    if (!IsConfinedRelativePath(fileName))
    {
        ErrorString(Format("Screen shot file name '%.*s' must be a relative path inside the documents folder",
                           static_cast<int>(fileName.size()), fileName.data()));
        return;
    }
    const core::string documents = GetPersistentDataPath();
    if (documents.empty())
    {
        ErrorString("Screen shots cannot be stored: the documents folder is unknown");
        return;
    }
    // There is one slot: a second request before the capture replaces the first.
    g_Pending.path = documents + "/" + core::string(fileName);
    g_Pending.pending = true;
    // A factor of -3 becomes 0 and 40 becomes 16.
    g_Pending.superSize = std::clamp(superSize, 0, kMaxSuperSize);
}

bool IsScreenshotPending()
{
    return g_Pending.pending;
}

void CaptureScreenshotIfPending()
{
    if (!g_Pending.pending)
        return;
    auto* job = VEXEL_NEW(StoreJob, kMemDefault);
    CaptureImage(job->image, g_Pending.superSize);
    if (job->image.GetImageData() != nullptr)
    {
        job->path = std::move(g_Pending.path);
        // The thread object is reused, so the previous write must have ended before Run; the main
        // thread blocks here if it has not.
        WaitForScreenshotThread();
        g_Worker.Run(&StoreScreenshot, job);
    }
    else
    {
        VEXEL_DELETE(job, kMemDefault);
        ErrorString("Failed to capture screen shot");
    }
    // Cleared on failure as well, so a capture that fails is reported once and not tried again on
    // the next call.
    g_Pending = PendingScreenshot{};
}

void WaitForScreenshotThread()
{
    g_Worker.WaitForExit(false);
}
