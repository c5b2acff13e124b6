#pragma once

// The acceleration samples of the current touch frame and the last acceleration. The motion
// sensors push from their own thread; the script API reads on the main thread; one mutex
// serialises every call. A push in a later touch frame than the buffer's drops the older
// frame's samples first, so the buffer holds one frame's samples at a time.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"

struct AccelerationSample
{
    Vector3f acceleration;
    // Seconds since the previous sample; 0 for the first.
    float deltaTime = 0.0f;
};

void PushAcceleration(float x, float y, float z, double timestamp);
int32_t GetAccelerationCount();
// False when the index is outside the buffer.
bool GetAcceleration(int32_t index, AccelerationSample& sample);
Vector3f GetLastAcceleration();
// Empties the buffer and zeroes the last acceleration.
void ClearAccelerationBuffer();
