/*
 * Keeps up to two fingers, one that follows the mouse and one pinned in place, and turns each
 * mouse event into changes of them. The changed touches are copied into m_Changed, and the
 * returned span points there, so the next call may overwrite it.
 */
#include "Classes/Host/MouseTouches.h"

#include <cmath>

HostTouch MouseTouches::Begin(float x, float y, double time)
{
    HostTouch touch;
    touch.id = m_NextId++;
    touch.phase = HostTouch::Phase::kBegan;
    touch.x = x / m_PixelsPerPoint;
    touch.y = y / m_PixelsPerPoint;
    touch.timestamp = time;
    return touch;
}

std::span<const HostTouch> MouseTouches::Press(float x, float y, bool control, double time)
{
    if (control)
    {
        if (m_Pinned)
        {
            // The lifted finger ends where it was pinned; the position of this press is not used.
            m_Changed[0] = *m_Pinned;
            m_Changed[0].phase = HostTouch::Phase::kEnded;
            m_Changed[0].timestamp = time;
            m_Pinned.reset();
        }
        else
        {
            m_Pinned = Begin(x, y, time);
            // The copy is reported as began before the kept touch turns stationary; swapping these
            // lines would lose the begin.
            m_Changed[0] = *m_Pinned;
            m_Pinned->phase = HostTouch::Phase::kStationary;
        }
        return Changed(1);
    }
    // A further press while the finger is down changes nothing.
    if (m_Finger)
        return Changed(0);
    HostTouch touch = Begin(x, y, time);
    // Released at 1.00 s and pressed at 1.30 s, 4 points away, the press is tap 2. Too late or too
    // far, it stays 1.
    if (m_LastRelease && time - m_LastRelease->timestamp <= kTapInterval &&
        std::hypot(touch.x - m_LastRelease->x, touch.y - m_LastRelease->y) <= kTapDistance)
        touch.tapCount = m_LastRelease->tapCount + 1;
    m_Finger = touch;
    m_Changed[0] = touch;
    return Changed(1);
}

std::span<const HostTouch> MouseTouches::MoveFinger(HostTouch::Phase phase, float x, float y, double time)
{
    if (!m_Finger)
        return Changed(0);
    m_Finger->phase = phase;
    m_Finger->x = x / m_PixelsPerPoint;
    m_Finger->y = y / m_PixelsPerPoint;
    m_Finger->timestamp = time;
    m_Changed[0] = *m_Finger;
    return Changed(1);
}

std::span<const HostTouch> MouseTouches::Move(float x, float y, double time)
{
    return MoveFinger(HostTouch::Phase::kMoved, x, y, time);
}

std::span<const HostTouch> MouseTouches::Release(float x, float y, double time)
{
    const std::span<const HostTouch> changed = MoveFinger(HostTouch::Phase::kEnded, x, y, time);
    if (m_Finger)
    {
        // Kept with its tap count, so a third quick press counts 3.
        m_LastRelease = m_Finger;
        m_Finger.reset();
    }
    return changed;
}

std::span<const HostTouch> MouseTouches::Leave(double time)
{
    size_t count = 0;
    for (std::optional<HostTouch>* touch : {&m_Finger, &m_Pinned})
    {
        if (!*touch)
            continue;
        m_Changed[count] = **touch;
        m_Changed[count].phase = HostTouch::Phase::kCancelled;
        m_Changed[count].timestamp = time;
        ++count;
        touch->reset();
    }
    // The next press starts again at one tap.
    m_LastRelease.reset();
    return Changed(count);
}
