// The OpenGL ES 2.0 device's read-back of the current target into an image: straight into the
// image when the driver reads in the image's own GL format and the rows are whole, else
// through an RGBA32 buffer that the blitter converts. A multisampled target is resolved
// first where the driver can.

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/ReadbackImageGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/TextureFormatsGLES20.h"

bool GfxDeviceGLES20::ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width,
                                    int32_t height, int32_t destX, int32_t destY)
{
    // Scripts pass the rectangle: one that leaves the image writes nothing.
    const TextureFormat format = image.GetFormat();
    const int bytesPerPixel = GetReadbackBytesPerPixelGLES(format);
    if (bytesPerPixel == 0 || image.GetImageData() == nullptr ||
        !ReadbackFitsImageGLES(image, width, height, destX, destY))
        return false;

    BindPendingRenderTargets();
    const GLFunctions& gl = GL();
    GLint remembered = 0;
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &remembered);
    RenderSurfaceGLES20* resolved = ResolveActiveSurface();
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);

    GLint readFormat = 0;
    GLint readType = 0;
    gl.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    gl.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    const UploadFormatGLES20& own = GetUploadFormatGLES20(format);
    const bool wholeRows = width == image.GetWidth() && image.GetRowBytes() == width * bytesPerPixel;
    if (readFormat == own.linearFormat && readType == own.type && wholeRows)
    {
        uint8_t* destination = image.GetImageData() + static_cast<ptrdiff_t>(destY) * image.GetRowBytes() +
                               static_cast<ptrdiff_t>(destX) * bytesPerPixel;
        gl.glReadPixels(left, bottom, width, height, static_cast<GLenum>(readFormat),
                        static_cast<GLenum>(readType), destination);
    }
    else
    {
        ReadPixelsThroughRGBA32GLES(image, left, bottom, width, height, destX, destY);
    }

    if (resolved != nullptr)
    {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(remembered));
        ReleaseSurface(resolved);
        VEXEL_DELETE(resolved, kMemGfxDevice);
    }
    return true;
}
