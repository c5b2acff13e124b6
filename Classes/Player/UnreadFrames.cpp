/*
 * Switches the main surface's colour and depth renderbuffers between one pixel and full size. The
 * setter resizes both through one helper, which allocates only when the size differs.
 */
#include "Classes/Player/UnreadFrames.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <cstring>

#include "Classes/Vexel/GLESHelper.h"
#include "Classes/Vexel/RenderingSurface.h"

namespace
{
// Re-specifies the renderbuffer's storage when its size is not the one asked for.
void ResizeRenderbuffer(uint32_t renderbuffer, uint32_t format, GLsizei width, GLsizei height)
{
    GLESCHK(glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer));
    // The size is asked of GL, not remembered, so a repeated call with the same answer keeps the
    // storage and its contents.
    GLint current[2] = {0, 0};
    GLESCHK(glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &current[0]));
    GLESCHK(glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &current[1]));
    if (current[0] != width || current[1] != height)
        GLESCHK(glRenderbufferStorage(GL_RENDERBUFFER, format, width, height));
}
} // namespace

bool UnreadFramesAreSmall()
{
    const char* value = std::getenv("VEXEL_UNREAD_FRAMES");
    return value != nullptr && std::strcmp(value, "small") == 0;
}

void SetMainSurfaceDrawn(const VexelRenderingSurface& surface, bool drawn)
{
    // Nothing is touched without a context, a system framebuffer and a colour renderbuffer.
    if (surface.context == nullptr || surface.systemFB == 0 || surface.systemColorRB == 0 ||
        surface.targetFB != 0 || surface.msaaFB != 0)
        return;
    const auto width = drawn ? static_cast<GLsizei>(surface.systemW) : 1;
    const auto height = drawn ? static_cast<GLsizei>(surface.systemH) : 1;
    // ResizeRenderbuffer leaves its own buffer bound, so the caller's binding is saved before the
    // first resize and restored after the last.
    GLint bound = 0;
    GLESCHK(glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound));
    ResizeRenderbuffer(surface.systemColorRB, surface.colorFormat, width, height);
    // Without a target or multisample buffer the depth buffer is the system framebuffer's.
    if (surface.depthRB != 0)
        ResizeRenderbuffer(surface.depthRB, surface.depthFormat, width, height);
    GLESCHK(glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(bound)));
}
