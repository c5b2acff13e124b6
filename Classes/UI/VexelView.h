#pragma once

// The engine's drawing view on a screen: its size in points and its content scale factor.
// Its rendering surface is the host's drawable; rebuilding it and following the engine's
// orientation requests come with the surfaces and orientation code, so those calls change
// nothing yet. It turns the host's touches into platform touches for the touch slots, and is
// the main view touches are measured in while it exists. Main thread.

#include <cstdint>
#include <span>

#include "Classes/Host/HostTouch.h"
#include "Classes/UI/Screen.h"
#include "Runtime/Platform/Device/TouchSlots.h"

class VexelView
{
public:
    explicit VexelView(const Screen& screen);
    ~VexelView();
    VexelView(const VexelView&) = delete;
    VexelView& operator=(const VexelView&) = delete;

    float GetContentScaleFactor() const { return m_ContentScaleFactor; }
    void SetContentScaleFactor(float scale) { m_ContentScaleFactor = scale; }
    // The view's bounds in points.
    float GetWidth() const { return m_TouchView.width; }
    float GetHeight() const { return m_TouchView.height; }
    // The orientation the view's content is laid out for (1 portrait ... 4 landscape right).
    int32_t GetContentOrientation() const { return m_ContentOrientation; }

    void RecreateGLESSurface() {}
    void RecreateGLESSurfaceIfNeeded() {}
    // Lays the content out for the orientation the engine requested.
    void OrientVexel(int32_t) {}
    // The host's touches that changed. Each gets its previous location from the touches
    // down, and an identifier of the view's own, new for every touch that begins, since a
    // host's (an input script's) finger numbers may repeat or be 0. The touch slots take
    // them with the set of touches still down. A host reports a few touches at a time: past
    // kMaxHostTouches, further ones are dropped.
    void ProcessTouchSet(std::span<const HostTouch> touches);

    static constexpr size_t kMaxHostTouches = 32;

private:
    // The index in m_Down of the touch down with the host's identifier, or m_DownCount.
    size_t FindDown(uint64_t hostId) const;

    float m_ContentScaleFactor;
    TouchView m_TouchView;
    // The touches down, in the order they began.
    PlatformTouch m_Down[kMaxHostTouches];
    uint64_t m_DownHostIds[kMaxHostTouches] = {};
    size_t m_DownCount = 0;
    uint64_t m_NextTouchId = 1;
    PlatformTouch m_Changed[kMaxHostTouches];
    int32_t m_ContentOrientation = 1;
};
