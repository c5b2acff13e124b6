#pragma once

// What the script API reads of the frame's touches and acceleration samples. The default
// source is the touch slots (TouchSlots.h) and the acceleration buffer
// (AccelerationBuffer.h); tests install a source of their own. Main thread.

#include <cstdint>

#include "Runtime/Platform/Device/AccelerationBuffer.h"
#include "Runtime/Platform/Device/TouchSlots.h"

class TouchInput
{
public:
    virtual ~TouchInput() = default;
    virtual int32_t GetTouchCount() const = 0;
    // False when there is no index-th reported touch.
    virtual bool GetTouch(int32_t index, Touch& touch) const = 0;
    virtual int32_t GetAccelerationCount() const = 0;
    virtual bool GetAcceleration(int32_t index, AccelerationSample& sample) const = 0;
    virtual Vector3f GetLastAcceleration() const = 0;
};

// Null reinstalls the default source. An installed source must outlive its use.
void SetTouchInput(TouchInput* input);
TouchInput& GetTouchInput();
