#pragma once

// The engine's drawing view on a screen: its size in points and its content scale factor.
// Its rendering surface is the host's drawable; rebuilding it, following the engine's
// orientation requests and filling the touch slots come with the surfaces, orientation and
// touch code, so those calls change nothing yet. Main thread.

#include <cstdint>
#include <span>

#include "Classes/Host/HostTouch.h"
#include "Classes/UI/Screen.h"

class VexelView
{
public:
    explicit VexelView(const Screen& screen);

    float GetContentScaleFactor() const { return m_ContentScaleFactor; }
    void SetContentScaleFactor(float scale) { m_ContentScaleFactor = scale; }
    // The view's bounds in points.
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    // The orientation the view's content is laid out for (1 portrait ... 4 landscape right).
    int32_t GetContentOrientation() const { return m_ContentOrientation; }

    void RecreateGLESSurface() {}
    void RecreateGLESSurfaceIfNeeded() {}
    // Lays the content out for the orientation the engine requested.
    void OrientVexel(int32_t) {}
    // The host's touch set: the touches that changed (the touch slots take them).
    void ProcessTouchSet(std::span<const HostTouch>) {}

private:
    float m_ContentScaleFactor;
    float m_Width;
    float m_Height;
    int32_t m_ContentOrientation = 1;
};
