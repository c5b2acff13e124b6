#pragma once

// The mouse as touches: button 1 pressed, moved and released is one finger that begins,
// moves and ends, with a new identifier for every press. A press within kTapInterval seconds
// and kTapDistance points of the last release counts one more tap; leaving the window cancels
// every finger down. A press with Ctrl held pins a second finger at that point, or lifts the
// pinned one, so that two-finger gestures can be made with one mouse. Positions arrive in
// window pixels and leave in points (divided by the window scale times the screen scale).
// Main thread.

#include <cstdint>
#include <optional>
#include <span>

#include "Classes/Host/HostTouch.h"

class MouseTouches
{
public:
    static constexpr double kTapInterval = 0.35;
    static constexpr float kTapDistance = 10.0f;

    explicit MouseTouches(float windowPixelsPerPoint) : m_PixelsPerPoint(windowPixelsPerPoint) {}

    // Each answers the touches that changed; empty when none did. The span stays valid until
    // the next call.
    std::span<const HostTouch> Press(float x, float y, bool control, double time);
    std::span<const HostTouch> Move(float x, float y, double time);
    std::span<const HostTouch> Release(float x, float y, double time);
    std::span<const HostTouch> Leave(double time);

private:
    std::span<const HostTouch> Changed(size_t count) { return {m_Changed, count}; }
    HostTouch Begin(float x, float y, double time);
    // The finger down, if any, in the phase at the point.
    std::span<const HostTouch> MoveFinger(HostTouch::Phase phase, float x, float y, double time);

    const float m_PixelsPerPoint;
    uint64_t m_NextId = 1;
    std::optional<HostTouch> m_Finger;
    std::optional<HostTouch> m_Pinned;
    // The last release, for counting taps.
    std::optional<HostTouch> m_LastRelease;
    HostTouch m_Changed[2];
};
