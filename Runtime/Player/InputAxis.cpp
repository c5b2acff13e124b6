#include "Runtime/Player/InputAxis.h"

#include <algorithm>

#include "Runtime/Player/InputManager.h"

namespace
{
bool IsPressed(const InputManager& input, int32_t button, int32_t altButton)
{
    return input.GetKey(button) || input.GetKey(altButton);
}

// Rescales what lies outside the dead zone to 0..1, keeping the sign. A dead zone that
// covers the whole range leaves nothing to rescale.
float ApplyDeadZone(float v, float dead)
{
    if (v > 1.0f)
        return 1.0f;
    if (v < -1.0f)
        return -1.0f;
    if (-dead < v && v < dead)
        return 0.0f;
    if (dead >= 1.0f)
        return 0.0f;
    if (v > 0.0f)
        return (v - dead) / (1.0f - dead);
    return -((-v - dead) / (1.0f - dead));
}
} // namespace

void InputAxis::Update(float deltaTime, const InputManager& input)
{
    // The smoothing works on the value before inversion.
    if (invert)
        value = -value;

    switch (type)
    {
    case kJoystickAxis:
        rawValue = input.GetJoystickPosition(joyNum, axis);
        value = ApplyDeadZone(rawValue * sensitivity, dead);
        break;
    case kMouseMovement:
    {
        const Vector3f& delta = input.GetMouseDelta();
        rawValue = axis == 0 ? delta.x : axis == 1 ? delta.y : delta.z;
        value = rawValue * sensitivity;
        break;
    }
    case kKeyOrMouseButton:
    {
        const bool positive = IsPressed(input, positiveButton, altPositiveButton);
        const bool negative = IsPressed(input, negativeButton, altNegativeButton);
        rawValue = 0.0f;
        if (positive && negative)
            break;
        if (positive)
        {
            if (snap && value < 0.0f)
                value = 0.0f;
            else
            {
                value += deltaTime * sensitivity;
                if (value < 0.0f)
                    value += deltaTime * gravity;
            }
            value = std::min(value, 1.0f);
            rawValue = 1.0f;
        }
        else if (negative)
        {
            if (snap && value > 0.0f)
                value = 0.0f;
            else
            {
                value -= deltaTime * sensitivity;
                if (value > 0.0f)
                    value -= deltaTime * gravity;
            }
            value = std::max(value, -1.0f);
            rawValue = -1.0f;
        }
        else if (gravity != 0.0f)
        {
            if (value > 0.0f)
                value = std::max(value - deltaTime * gravity, 0.0f);
            else if (value < 0.0f)
                value = std::min(value + deltaTime * gravity, 0.0f);
        }
        break;
    }
    default:
        break;
    }

    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}
