/*
 * Looks up GL entry points by name, first in the process's own image and then through EGL, and
 * holds the driver's function table. The table of extension entry points stands between the two
 * steps: EGL is asked only for a name listed there with at least one of its extensions present.
 */
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"

#include <dlfcn.h>

#include <EGL/egl.h>

#include <cstring>
#include <mutex>

#include "Runtime/GfxDevice/GLExtensions.h"

namespace
{
// The extension entry points the engine asks for, with the extensions that define them.
struct ExtensionEntryPoint
{
    const char* name;
    // Any one of these is enough. A row that names a single extension leaves the second slot null.
    const char* extensions[2];
};

// The search stops at the first row with a matching name, so an entry point defined by two
// extensions needs both in one row; a second row for it would not be reached.
constexpr ExtensionEntryPoint kExtensionEntryPoints[] = {
    {"glPushGroupMarkerEXT", {"GL_EXT_debug_marker"}},
    {"glPopGroupMarkerEXT", {"GL_EXT_debug_marker"}},
    {"glGenQueriesEXT", {"GL_EXT_occlusion_query_boolean", "GL_EXT_disjoint_timer_query"}},
    {"glDeleteQueriesEXT", {"GL_EXT_occlusion_query_boolean", "GL_EXT_disjoint_timer_query"}},
    {"glBeginQueryEXT", {"GL_EXT_occlusion_query_boolean", "GL_EXT_disjoint_timer_query"}},
    {"glEndQueryEXT", {"GL_EXT_occlusion_query_boolean", "GL_EXT_disjoint_timer_query"}},
    {"glGetQueryObjectuivEXT", {"GL_EXT_occlusion_query_boolean", "GL_EXT_disjoint_timer_query"}},
    {"glQueryCounterEXT", {"GL_EXT_disjoint_timer_query"}},
    {"glGetQueryObjectui64vEXT", {"GL_EXT_disjoint_timer_query"}},
    {"glQueryCounterNV", {"GL_NV_timer_query"}},
    {"glGetQueryObjectui64vNV", {"GL_NV_timer_query"}},
    {"glGetProgramBinaryOES", {"GL_OES_get_program_binary"}},
    {"glProgramBinaryOES", {"GL_OES_get_program_binary"}},
    {"glMapBufferRangeEXT", {"GL_EXT_map_buffer_range"}},
    {"glFlushMappedBufferRangeEXT", {"GL_EXT_map_buffer_range"}},
    {"glMapBufferOES", {"GL_OES_mapbuffer"}},
    {"glUnmapBufferOES", {"GL_OES_mapbuffer"}},
    {"glDiscardFramebufferEXT", {"GL_EXT_discard_framebuffer"}},
    {"glDrawBuffersNV", {"GL_NV_draw_buffers"}},
    {"glAlphaFuncQCOM", {"GL_QCOM_alpha_test"}},
    {"glDebugMessageControlKHR", {"GL_KHR_debug"}},
    {"glDebugMessageCallbackKHR", {"GL_KHR_debug"}},
    {"glRenderbufferStorageMultisampleAPPLE", {"GL_APPLE_framebuffer_multisample"}},
    {"glResolveMultisampleFramebufferAPPLE", {"GL_APPLE_framebuffer_multisample"}},
    {"glRenderbufferStorageMultisampleIMG", {"GL_IMG_multisampled_render_to_texture"}},
    {"glFramebufferTexture2DMultisampleIMG", {"GL_IMG_multisampled_render_to_texture"}},
    {"glRenderbufferStorageMultisampleEXT", {"GL_EXT_multisampled_render_to_texture"}},
    {"glFramebufferTexture2DMultisampleEXT", {"GL_EXT_multisampled_render_to_texture"}},
};

void* OwnImage()
{
    static void* image = nullptr;
    static std::once_flag opened;
    // call_once keeps the image from being opened twice, even if two threads arrive together. The
    // handle is kept for the life of the process and never closed.
    std::call_once(opened, [] { image = dlopen(nullptr, RTLD_LAZY | RTLD_LOCAL); });
    return image;
}

bool DefiningExtensionPresent(const char* name)
{
    for (const ExtensionEntryPoint& entry : kExtensionEntryPoints)
    {
        if (std::strcmp(entry.name, name) != 0)
            continue;
        for (const char* extension : entry.extensions)
        {
            if (extension != nullptr && IsGLExtensionSupported(extension))
                return true;
        }
        // The name was found but none of its extensions is present.
        return false;
    }
    // A name without a row counts as absent, so a new extension entry point needs a row above
    // before GetGLProcAddress can obtain it from EGL.
    return false;
}
} // namespace

void* GetGLProcAddress(const char* name)
{
    if (void* image = OwnImage())
    {
        if (void* symbol = dlsym(image, name))
            return symbol;
    }
    if (!DefiningExtensionPresent(name))
        return nullptr;
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

GLFunctions& GetDriverGLFunctions()
{
    // Built on the first call; each caller gets a reference to the same table, so what one fills
    // in the others see.
    static GLFunctions table;
    return table;
}
