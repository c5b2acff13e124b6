/*
 * Reads the main surface's pixels through the graphics device and writes them to a PNG file,
 * logging an error if either half fails.
 */
#include "Classes/Player/MainSurfaceScreenshot.h"

#include <GLES2/gl2.h>

#include "Classes/Vexel/GLESHelper.h"
#include "Classes/Vexel/RenderingSurface.h"

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Textures/Image/ImageFileCodecs.h"

bool WriteMainSurfaceScreenshot(const core::string& path, const VexelRenderingSurface& surface)
{
    const auto width = static_cast<int32_t>(surface.systemW);
    const auto height = static_cast<int32_t>(surface.systemH);
    // The capture reads from the framebuffer that is bound, so the system one must be bound first.
    // A surface without a context has none to bind.
    if (surface.context != nullptr)
        GLESCHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
    GfxDevice* device = GetGfxDevice();
    // Four bytes per pixel: 640 x 1136 takes 2,908,160 bytes.
    core::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (device == nullptr || width <= 0 || height <= 0 ||
        !device->CaptureScreenshot(0, 0, width, height, rgba.data()))
    {
        ErrorString(Format("Screenshot %s: the main surface could not be read", path.c_str()));
        return false;
    }
    // The surface's rows come bottom first, as an image's: the encoder writes the last first.
    const ImageReference image(width, height, width * 4, kTexFormatRGBA32, rgba.data());
    dynamic_array<uint8_t> file(kMemTempAlloc);
    // The file is written only if encoding worked. The silent option leaves the report to the
    // message below, which serves both failures.
    const bool written =
        EncodeImageToPNG(image, file) && WriteBytesToFile(file.data(), file.size(), path, kFileOptionSilent);
    if (!written)
        ErrorString(Format("Screenshot %s: the file could not be written", path.c_str()));
    return written;
}
