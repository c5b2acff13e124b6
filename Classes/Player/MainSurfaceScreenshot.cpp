#include "Classes/Player/MainSurfaceScreenshot.h"

#include <GLES2/gl2.h>
#include <png.h>

#include "Classes/Vexel/GLESHelper.h"
#include "Classes/Vexel/RenderingSurface.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"

bool WriteMainSurfaceScreenshot(const core::string& path, const VexelRenderingSurface& surface)
{
    const auto width = static_cast<int32_t>(surface.systemW);
    const auto height = static_cast<int32_t>(surface.systemH);
    if (surface.context != nullptr)
        GLESCHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
    GfxDevice* device = GetGfxDevice();
    core::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (device == nullptr || width <= 0 || height <= 0 ||
        !device->CaptureScreenshot(0, 0, width, height, rgba.data()))
    {
        ErrorString(Format("Screenshot %s: the main surface could not be read", path.c_str()));
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    // The surface's rows come bottom first: a negative stride says so.
    const bool written =
        png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), -width * 4, nullptr) != 0;
    png_image_free(&png);
    if (!written)
        ErrorString(Format("Screenshot %s: the file could not be written", path.c_str()));
    return written;
}
