#pragma once

// What the headless host does at given display refreshes, read from a text file (the
// player's --input): one event a line, "<refresh> <event>", the refresh a whole number
// counted from 1, in non-decreasing order; blank lines and lines starting with "#" are
// skipped. Events: "resign" (the application resigns active), "active" (it becomes active),
// "orientation" and a device orientation from 1 to 4 (the device is turned: "30 orientation 3"),
// and a touch: "began", "moved", "stationary", "ended" or "cancelled", then the finger's
// identifier (a whole number) and its position in points ("12 began 1 160 284.5"); a key
// pressed or released by its engine name (HostKeys.h: "20 key down escape", "21 key up left
// shift"); typed text in double quotes, with \" and \\ inside ("22 text \"ab\""); the wheel
// turned by a number of steps, positive away from the user ("23 wheel 1", "24 wheel -2"); the
// on-screen keyboard's Done and Cancel ("25 keyboard-done", "26 keyboard-cancel"), a press and
// release of Return or Escape at that refresh.

#include <cstdint>

#include "Classes/Host/HostTouch.h"
#include "Runtime/Core/Utilities/CoreString.h"

struct HostInputEvent
{
    enum class Kind
    {
        kResign,
        kActivate,
        kOrientation,
        kTouch,
        kKey,
        kText,
        kWheel,
    };

    int64_t refresh;
    Kind kind;
    // For kTouch; its timestamp is set when the host delivers it.
    HostTouch touch;
    // For kOrientation: 1-4.
    int32_t orientation = 0;
    // For kKey: whether it went down, and its name in text; for kText, the text.
    bool keyDown = false;
    core::string text = {};
    // For kWheel: the steps turned, positive away from the user.
    float wheelSteps = 0.0f;
};

struct HostInputScript
{
    core::vector<HostInputEvent> events;
};

// A script is a few KiB; the player refuses a file larger than this.
constexpr int64_t kMaxInputScriptFileSize = 4 * 1024 * 1024;

// False, with the line and what is wrong with it logged, for a malformed script.
bool ParseHostInputScript(core::string_view text, HostInputScript& script);
