#include "Runtime/Platform/Device/TouchInput.h"

namespace
{
class SlotTouchInput final : public TouchInput
{
public:
    int32_t GetTouchCount() const override { return ::GetTouchCount(); }
    bool GetTouch(int32_t index, Touch& touch) const override { return ::GetTouch(index, touch); }
    int32_t GetAccelerationCount() const override { return ::GetAccelerationCount(); }
    bool GetAcceleration(int32_t index, AccelerationSample& sample) const override
    {
        return ::GetAcceleration(index, sample);
    }
    Vector3f GetLastAcceleration() const override { return ::GetLastAcceleration(); }
};

// Main thread.
SlotTouchInput g_SlotTouchInput;
TouchInput* g_TouchInput = &g_SlotTouchInput;
} // namespace

void SetTouchInput(TouchInput* input)
{
    g_TouchInput = input != nullptr ? input : &g_SlotTouchInput;
}

TouchInput& GetTouchInput()
{
    return *g_TouchInput;
}
