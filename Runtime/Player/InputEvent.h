#pragma once

// The value record of one user-interface input event, filled by the platform layer from
// touches and keys, copied by the input-event queue and the immediate-mode GUI, and wrapped
// by the script API's Event. It owns its command name.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"

struct InputEvent
{
    // The mouse events the platform layer emulates from touches.
    static constexpr int32_t kMouseDown = 0;
    static constexpr int32_t kMouseUp = 1;
    static constexpr int32_t kMouseMove = 2;
    static constexpr int32_t kMouseDrag = 3;
    // The type of a record that carries no event yet.
    static constexpr int32_t kIgnore = 11;
    // The type an event gets once a script has used it.
    static constexpr int32_t kUsed = 12;

    int32_t type = kIgnore;
    Vector2f mousePosition;
    Vector2f delta;
    int32_t button = 0;
    int32_t modifiers = 0;
    float pressure = 0.0f;
    int32_t clickCount = 0;
    uint16_t character = 0;
    uint16_t keyCode = 0;
    // Owned zero-terminated text, or null.
    char* commandName = nullptr;

    InputEvent() = default;
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // Replaces the command name with a copy of the text; null clears it.
    void SetCommandName(const char* name);
};
