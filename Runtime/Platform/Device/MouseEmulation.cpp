/*
 * Turns the frame's touches into a mouse. The active touch count drives the button key states, the
 * average of the reported touches becomes the pointer position and delta, and then move, drag,
 * press and release events are queued. The events read position and delta back from the input
 * manager, so those must be set first. The previous frame's count, average and buttons are kept to
 * detect changes.
 */
#include "Runtime/Platform/Device/MouseEmulation.h"

#include <algorithm>
#include <limits>

#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/Device/TouchSlots.h"
#include "Runtime/Player/InputEventQueue.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"

namespace
{
// Key states cover three buttons, while queued events cover only the first two.
constexpr int32_t kEmulatedButtons = 3;

struct MouseEmulationState
{
    int32_t activeCount = 0;
    Vector2f averagePosition;
    bool buttonDown[2] = {false, false};
};

// Main thread.
MouseEmulationState g_State;

int32_t LargestTapCount()
{
    // Starts at 1, so an event queued on a frame without touches still carries a click count of 1.
    int32_t largest = 1;
    Touch touch;
    for (int32_t i = 0; GetTouch(i, touch); ++i)
        largest = std::max(largest, touch.tapCount);
    return largest;
}

void QueueMouseEvent(const InputManager& input, int32_t type, int32_t button)
{
    const Vector3f position = input.GetMousePosition();
    const Vector3f& delta = input.GetMouseDelta();
    InputEvent event;
    event.type = type;
    // Events measure y from the opposite edge: on a screen 768 high, y 100 becomes 668.
    event.mousePosition = Vector2f(position.x, static_cast<float>(GetScreenSize().height) - position.y);
    event.delta = Vector2f(delta.x, delta.y);
    event.button = button;
    event.pressure = 1.0f;
    event.clickCount = LargestTapCount();
    GetInputEventQueue().PushBack(event);
}

void SendMouseButtonEvent(const InputManager& input, int32_t button, bool down)
{
    QueueMouseEvent(input, down ? InputEvent::kMouseDown : InputEvent::kMouseUp, button);
    if (down)
        return;
    // Far outside the screen, so that nothing stays under a released pointer.
    InputEvent away;
    away.type = InputEvent::kMouseUp;
    away.mousePosition = Vector2f(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    GetInputEventQueue().PushBack(away);
}

void QueueEmulatedMouseEvents(const InputManager& input, const bool (&down)[2])
{
    const Vector3f& delta = input.GetMouseDelta();
    // Compares the squared length, so the delta must be longer than 0.001. The wheel's z counts
    // too.
    if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z > 1e-6f)
    {
        // A drag needs the button down in both frames. On the frame of a press or release a move
        // is queued instead, ahead of the button event below.
        if (down[0] && g_State.buttonDown[0])
            QueueMouseEvent(input, InputEvent::kMouseDrag, 0);
        else if (down[1] && g_State.buttonDown[1])
            QueueMouseEvent(input, InputEvent::kMouseDrag, 1);
        else
            QueueMouseEvent(input, InputEvent::kMouseMove, 0);
    }
    for (int32_t button = 0; button < 2; ++button)
    {
        if (down[button] != g_State.buttonDown[button])
        {
            SendMouseButtonEvent(input, button, down[button]);
            g_State.buttonDown[button] = down[button];
        }
    }
}
} // namespace

void EmulateMouseFromTouches()
{
    InputManager& input = GetInputManager();
    const int32_t active = GetActiveTouchCount();
    if (input.GetSimulateMouseWithTouches())
    {
        for (int32_t button = 0; button < kEmulatedButtons; ++button)
        {
            // Going from three touches to one sets button 0 to pressed and releases 1 and 2.
            // Buttons beyond both counts are left alone, so states set elsewhere survive.
            if (button < active || button < g_State.activeCount)
                input.SetKeyState(kMouseButtonKeyBase + button, button < active ? 1 : 0);
        }
    }
    g_State.activeCount = active;

    Vector2f sum(0.0f, 0.0f);
    Touch touch;
    int32_t reported = 0;
    for (; GetTouch(reported, touch); ++reported)
    {
        sum.x += touch.position.x;
        sum.y += touch.position.y;
    }
    // Without reported touches the pointer stays where it was, and the division by zero is
    // avoided.
    if (reported > 0)
    {
        const Vector2f average(sum.x / static_cast<float>(reported), sum.y / static_cast<float>(reported));
        input.SetMousePosition(average);
        // The wheel's part of the delta is the host's, not the touches'.
        input.SetMouseDelta(Vector3f(average.x - g_State.averagePosition.x,
                                     average.y - g_State.averagePosition.y, input.GetMouseDelta().z));
        g_State.averagePosition = average;
    }
    const bool down[2] = {active > 0, active > 1};
    QueueEmulatedMouseEvents(input, down);
}

void ResetMouseEmulation()
{
    // Forgets held buttons without queuing release events or changing key states.
    g_State = MouseEmulationState();
}
