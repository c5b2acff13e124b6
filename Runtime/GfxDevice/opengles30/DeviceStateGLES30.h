#pragma once

// What the OpenGL ES 3.0 device keeps beside the record both OpenGL ES devices keep
// (GLES/DeviceCacheGLES.h): the uniform blocks of its programs and its framebuffers, and the
// operations other parts of the device reach the records through. The device made last is
// current. Main thread, with the context current.

#include <GLES3/gl3.h>

#include <cstdint>

#include "Runtime/GfxDevice/GLES/UniformBufferSet.h"
#include "Runtime/GfxDevice/TextureID.h"

struct FramebufferCacheGLES30;
struct FramebufferGLES30;

struct DeviceStateGLES30
{
    DeviceStateGLES30() = default;
    DeviceStateGLES30(const DeviceStateGLES30&) = delete;
    DeviceStateGLES30& operator=(const DeviceStateGLES30&) = delete;

    UniformBufferSet uniformBuffers;
    // Made on first use (RenderSurfacesGLES30.h).
    FramebufferCacheGLES30* framebufferCache = nullptr;
    // Null: the back buffer is current.
    FramebufferGLES30* currentFramebuffer = nullptr;
    // The back buffer's framebuffer while the platform has set no system framebuffer: the one
    // GL had bound outside the device's own framebuffers.
    GLuint backBufferFramebuffer = 0;
};

// The record of the OpenGL ES 3.0 device made last; null before.
DeviceStateGLES30* GetCurrentDeviceStateGLES30();
void SetCurrentDeviceStateGLES30(DeviceStateGLES30* state);

// glActiveTexture only when the unit is not the active one already (in the current device's
// record, GLES/DeviceCacheGLES.h).
void SetActiveTextureUnitGLES30(int32_t unit);
// The GL name registered for the texture ID; a new one is made and registered when none is.
GLuint GetOrCreateGLTextureNameGLES30(TextureID texture);
