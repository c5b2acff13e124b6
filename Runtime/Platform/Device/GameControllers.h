#pragma once

// External game controllers: a framework found once at launch, asked for its controllers
// every frame after the touch phases advance; sticks and directional pads go to the input
// manager's joystick axes, buttons to its key states under the "joystick N button B" and
// "joystick button B" names. The pause buttons of the first four controllers are tracked:
// a press reads as button 0 pressed at the next poll and released at the one after, two
// presses between polls cancel out. This platform has no framework by default (no
// controllers, no names); tests install a scripted one before the probe. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Utilities/CoreString.h"

// One controller as the framework describes it this frame.
struct GameControllerReading
{
    // The extended gamepad profile (two sticks, triggers); otherwise the basic one.
    bool extended = false;
    // Wired to the device.
    bool attached = false;
    // Empty when the controller reports none.
    core::string vendorName;
    // The directional pad's axes (read by the basic profile) and its buttons.
    Vector2f pad;
    bool up = false, right = false, down = false, left = false;
    bool a = false, b = false, x = false, y = false;
    bool leftShoulder = false, rightShoulder = false;
    // Extended profile only.
    Vector2f leftStick, rightStick;
    bool leftTrigger = false, rightTrigger = false;
};

class GameControllerSource
{
public:
    // Called with the controller's position in the list when its pause button is pressed.
    using PauseHandler = void (*)(int32_t position);

    virtual ~GameControllerSource() = default;
    virtual int32_t GetControllerCount() = 0;
    // False when there is no controller at the index.
    virtual bool ReadController(int32_t index, GameControllerReading& reading) = 0;
    virtual bool HasPauseHandler(int32_t index) = 0;
    virtual void SetPauseHandler(int32_t index, PauseHandler handler) = 0;
};

// The framework the probe finds (null: none, the default). Tests.
void SetGameControllerFramework(GameControllerSource* framework);
// Once per process: takes the framework that is there; later calls do nothing.
void ProbeGameControllerSupport();
// Forgets the probe and its framework and the pause presses (tests).
void ResetGameControllers();

// Once per frame, after the touch phases.
void PollGameControllers();
// 0 without a framework.
int32_t GetGameControllerCount();
// "[extended|basic,wired|wireless] joystick N by V" into the buffer, cut to its size;
// "unknown" for a missing index. False when nothing could be written (no buffer).
bool GetGameControllerName(int32_t index, char* buffer, size_t size);
// Sets the key states of "joystick J button B" and "joystick button B".
void SetJoystickButton(int32_t joystick, int32_t button, bool pressed);
// The pause handler the poll installs: flips the pause press of positions 0-3.
void HandleGameControllerPause(int32_t position);
