/*
 * One buffer object, reached through a single accessor, holds the samples, the last vector and the
 * last timestamp, and each public function takes its mutex before touching it. A push compares the
 * touch frame number, appends a sample timed against the previous push, then records itself as the
 * newest state; the readers return copies.
 */
#include "Runtime/Platform/Device/AccelerationBuffer.h"

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Platform/Device/TouchSlots.h"

namespace
{
struct AccelerationBuffer
{
    Mutex mutex;
    core::vector<AccelerationSample, kMemInput> samples;
    Vector3f last;
    double lastTime = 0.0;
    uint32_t frame = 0;
};

AccelerationBuffer& Buffer()
{
    // Built on first use, and the language makes that construction safe against two threads
    // arriving together.
    static AccelerationBuffer buffer;
    return buffer;
}
} // namespace

void PushAcceleration(float x, float y, float z, double timestamp)
{
    AccelerationBuffer& buffer = Buffer();
    Mutex::AutoLock lock(buffer.mutex);
    const uint32_t frame = GetTouchFrame();
    if (buffer.frame != frame)
        buffer.samples.clear();
    AccelerationSample sample;
    sample.acceleration = Vector3f(x, y, z);
    // The last time survives a frame change, so a new frame's first sample is still timed from the
    // previous push: 2.00 then 2.02 gives 0.02.
    sample.deltaTime = buffer.lastTime > 0.0 ? static_cast<float>(timestamp - buffer.lastTime) : 0.0f;
    buffer.samples.push_back(sample);
    buffer.last = sample.acceleration;
    buffer.lastTime = timestamp;
    buffer.frame = frame;
}

int32_t GetAccelerationCount()
{
    AccelerationBuffer& buffer = Buffer();
    Mutex::AutoLock lock(buffer.mutex);
    return static_cast<int32_t>(buffer.samples.size());
}

bool GetAcceleration(int32_t index, AccelerationSample& sample)
{
    AccelerationBuffer& buffer = Buffer();
    Mutex::AutoLock lock(buffer.mutex);
    // The count may have changed since the caller read it under a separate lock, so the index is
    // checked again here.
    if (index < 0 || static_cast<size_t>(index) >= buffer.samples.size())
        return false;
    sample = buffer.samples[static_cast<size_t>(index)];
    return true;
}

Vector3f GetLastAcceleration()
{
    AccelerationBuffer& buffer = Buffer();
    Mutex::AutoLock lock(buffer.mutex);
    return buffer.last;
}

void ClearAccelerationBuffer()
{
    AccelerationBuffer& buffer = Buffer();
    Mutex::AutoLock lock(buffer.mutex);
    buffer.samples.clear();
    buffer.last = Vector3f(0.0f, 0.0f, 0.0f);
}
