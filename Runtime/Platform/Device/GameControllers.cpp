/*
 * Feeds controller state into the input manager once a frame. The probe copies the installed
 * framework into the slot that polling and the count and name queries read, so installing one
 * changes nothing for them until the probe has run. A poll installs missing pause handlers, reads
 * the controllers in turn and writes their axes and key states. Pause presses arrive through the
 * handler and wait in shared toggles until a poll reads that controller.
 */
#include "Runtime/Platform/Device/GameControllers.h"

#include <cstdio>

#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"

namespace
{
constexpr int32_t kTrackedPauseControllers = 4;
constexpr char kUnknownController[] = "unknown";

// Main thread.
struct ControllerState
{
    GameControllerSource* framework = nullptr;
    GameControllerSource* found = nullptr;
    bool probed = false;
    bool pauseToggles[kTrackedPauseControllers] = {};
};

ControllerState g_Controllers;

void SetAxis(InputManager& input, int32_t joystick, int32_t axis, float value)
{
    input.SetJoystickPosition(joystick, axis, value);
}
} // namespace

void SetGameControllerFramework(GameControllerSource* framework)
{
    g_Controllers.framework = framework;
}

void ProbeGameControllerSupport()
{
    // The flag is set even when no framework was there, so one installed after the probe is
    // ignored until ResetGameControllers clears the flag.
    if (g_Controllers.probed)
        return;
    g_Controllers.found = g_Controllers.framework;
    g_Controllers.probed = true;
}

void ResetGameControllers()
{
    g_Controllers = ControllerState();
}

void HandleGameControllerPause(int32_t position)
{
    // Positions outside 0 to 3 have no entry in the toggle array and are dropped.
    if (position >= 0 && position < kTrackedPauseControllers)
        g_Controllers.pauseToggles[position] = !g_Controllers.pauseToggles[position];
}

void SetJoystickButton(int32_t joystick, int32_t button, bool pressed)
{
    InputManager& input = GetInputManager();
    char name[64];
    snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
    input.SetKeyState(StringToKey(name), pressed ? 1 : 0);
    snprintf(name, sizeof(name), "joystick button %d", button);
    input.SetKeyState(StringToKey(name), pressed ? 1 : 0);
}

void PollGameControllers()
{
    GameControllerSource* source = g_Controllers.found;
    if (source == nullptr)
        return;
    InputManager& input = GetInputManager();
    const int32_t count = source->GetControllerCount();
    for (int32_t index = 0; index < count; ++index)
    {
        const int32_t j = index + 1;
        // Checked at every poll, so a controller that joins the list later also gets its handler.
        if (!source->HasPauseHandler(index))
            source->SetPauseHandler(index, &HandleGameControllerPause);
        GameControllerReading r;
        if (!source->ReadController(index, r))
            continue;
        if (r.extended)
        {
            SetAxis(input, j, 0, r.leftStick.x);
            // Vertical axes change sign: a reading of 0.5 is stored as -0.5.
            SetAxis(input, j, 1, -r.leftStick.y);
            SetAxis(input, j, 2, r.rightStick.x);
            SetAxis(input, j, 3, -r.rightStick.y);
        }
        else
        {
            // The basic profile has no sticks, so the pad drives axes 0 and 1, and axes 2 and 3
            // are not written.
            SetAxis(input, j, 0, r.pad.x);
            SetAxis(input, j, 1, -r.pad.y);
        }
        SetJoystickButton(j, 4, r.up);
        SetJoystickButton(j, 5, r.right);
        SetJoystickButton(j, 6, r.down);
        SetJoystickButton(j, 7, r.left);
        SetJoystickButton(j, 14, r.a);
        SetJoystickButton(j, 13, r.b);
        SetJoystickButton(j, 12, r.y);
        SetJoystickButton(j, 15, r.x);
        SetJoystickButton(j, 8, r.leftShoulder);
        SetJoystickButton(j, 9, r.rightShoulder);
        if (r.extended)
        {
            SetJoystickButton(j, 10, r.leftTrigger);
            SetJoystickButton(j, 11, r.rightTrigger);
        }
        bool paused = false;
        // From the fifth controller on there is no toggle to read, so button 0 is written as
        // released.
        if (index < kTrackedPauseControllers)
        {
            paused = g_Controllers.pauseToggles[index];
            g_Controllers.pauseToggles[index] = false;
        }
        SetJoystickButton(j, 0, paused);
    }
}

int32_t GetGameControllerCount()
{
    return g_Controllers.found != nullptr ? g_Controllers.found->GetControllerCount() : 0;
}

bool GetGameControllerName(int32_t index, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return false;
    GameControllerReading r;
    // The order matters: the null test guards both calls, and the range test keeps a bad index
    // from reaching ReadController. A missing controller still returns true, with "unknown" as its
    // name.
    if (g_Controllers.found == nullptr || index < 0 || index >= g_Controllers.found->GetControllerCount() ||
        !g_Controllers.found->ReadController(index, r))
    {
        snprintf(buffer, size, "%s", kUnknownController);
        return true;
    }
    // snprintf cuts at the buffer's end.
    snprintf(buffer, size, "[%s,%s] joystick %d by %s", r.extended ? "extended" : "basic",
             r.attached ? "wired" : "wireless", index + 1,
             r.vendorName.empty() ? kUnknownController : r.vendorName.c_str());
    return true;
}
