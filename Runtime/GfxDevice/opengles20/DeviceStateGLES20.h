#pragma once

// The GL state the OpenGL ES 2.0 device last set and the values it records between draws:
// the record both OpenGL ES devices keep (GLES/DeviceCacheGLES.h). Main thread.

#include "Runtime/GfxDevice/GLES/DeviceCacheGLES.h"

struct DeviceStateGLES20 : DeviceCacheGLES
{
};

// The record of the OpenGL ES 2.0 device made last; null before.
DeviceStateGLES20* GetCurrentDeviceStateGLES20();
void SetCurrentDeviceStateGLES20(DeviceStateGLES20* state);
