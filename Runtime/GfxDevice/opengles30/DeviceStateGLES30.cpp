/*
 * Keeps the pointer to the current device record and offers two helpers that look in a cache
 * before calling GL. The active texture unit is tracked in the separate DeviceCacheGLES record,
 * not in this one.
 */
#include "Runtime/GfxDevice/opengles30/DeviceStateGLES30.h"

#include "Runtime/GfxDevice/GLES/DeviceCacheGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"

namespace
{
// Main thread.
DeviceStateGLES30* g_CurrentState = nullptr;
} // namespace

DeviceStateGLES30* GetCurrentDeviceStateGLES30()
{
    return g_CurrentState;
}

void SetCurrentDeviceStateGLES30(DeviceStateGLES30* state)
{
    g_CurrentState = state;
}

void SetActiveTextureUnitGLES30(int32_t unit)
{
    DeviceCacheGLES* state = GetCurrentDeviceCacheGLES();
    if (state != nullptr && state->cache.activeTextureUnit == unit)
        return;
    GL().glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    // Without a record nothing is remembered, so each call reaches GL.
    if (state != nullptr)
        state->cache.activeTextureUnit = unit;
}

GLuint GetOrCreateGLTextureNameGLES30(TextureID texture)
{
    TextureIDHashMap& names = GetTextureIDHashMap();
    GLuint name = names.Get(texture);
    // GL never generates the name 0, so 0 can stand for an unregistered texture.
    if (name == 0)
    {
        GL().glGenTextures(1, &name);
        names.Register(texture, name);
    }
    return name;
}
