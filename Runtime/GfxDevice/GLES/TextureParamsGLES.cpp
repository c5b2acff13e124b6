#include "Runtime/GfxDevice/GLES/TextureParamsGLES.h"

#include <GLES2/gl2ext.h>

#include <algorithm>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr int32_t kFilterPoint = 0;
constexpr int32_t kFilterTrilinear = 2;
constexpr int32_t kWrapClamp = 1;
} // namespace

void ApplyTextureParamsGLES(GLenum target, int32_t filter, int32_t wrap, int32_t anisoLevel, bool hasMipMap)
{
    const GLFunctions& gl = GL();
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.hasAnisoFilter)
        gl.glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                           std::clamp(anisoLevel, 1, std::max(caps.maxAnisoLevel, 1)));
    const GLint wrapMode = wrap == kWrapClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    if (filter == kFilterTrilinear && !hasMipMap)
        filter = kFilterTrilinear - 1;
    const GLint magFilter = filter == kFilterPoint ? GL_NEAREST : GL_LINEAR;
    GLint minFilter = magFilter;
    if (hasMipMap)
    {
        minFilter = filter == kFilterPoint       ? GL_NEAREST_MIPMAP_NEAREST
                    : filter == kFilterTrilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                 : GL_LINEAR_MIPMAP_NEAREST;
    }
    gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
    gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
}
