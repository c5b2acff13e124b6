#pragma once

// What the headless host does at given display refreshes, read from a text file (the
// player's --input): one event a line, "<refresh> <event>", the refresh a whole number
// counted from 1, in non-decreasing order; blank lines and lines starting with "#" are
// skipped. Events: "resign" (the application resigns active), "active" (it becomes active).

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

struct HostInputEvent
{
    enum class Kind
    {
        kResign,
        kActivate,
    };

    int64_t refresh;
    Kind kind;
};

struct HostInputScript
{
    core::vector<HostInputEvent> events;
};

// False, with the line and what is wrong with it logged, for a malformed script.
bool ParseHostInputScript(core::string_view text, HostInputScript& script);
