#pragma once

// The engine's drawing view on a screen: its bounds in points, its content scale factor, the
// orientation its content is laid out for and its transform. It reports its drawable size to
// the engine at each layout, rebuilds the main rendering surface when the engine's wishes or
// its own bounds changed, and tells observers about rotations ("kVexelViewWillRotate",
// "kVexelViewDidRotate"). It turns the host's touches into platform touches for the touch
// slots, and is the main view touches are measured in while it exists. Main thread.

#include <cstdint>
#include <span>

#include "Classes/Host/HostTouch.h"
#include "Classes/UI/Orientation.h"
#include "Classes/UI/Screen.h"
#include "Classes/Vexel/RenderingSurface.h"
#include "Runtime/Platform/Device/TouchSlots.h"

class EngineFacade;
class RenderPluginDelegate;

// What the view's rebuilds need of the application: its state, the main display's surface
// and engine frames run outside the display link.
class VexelViewHost
{
public:
    virtual ~VexelViewHost() = default;
    virtual bool IsGraphicsInitialized() const = 0;
    virtual bool IsEngineStarted() const = 0;
    virtual bool IsMSAASupported() const = 0;
    virtual const VexelRenderingSurface& GetMainSurface() const = 0;
    // Rebuilds the main display's surface and makes it the back buffer.
    virtual void RecreateMainSurface(const RenderingSurfaceRequest& request) = 0;
    // One engine frame that presents nothing, then the GPU's work finished.
    virtual void RunFrameWithoutPresent() = 0;
    // One engine frame.
    virtual void RunPlayerFrame() = 0;
    // The plug-in told about rotations and rebuilds; null when none is attached.
    virtual RenderPluginDelegate* GetRenderDelegate() const = 0;
};

class VexelView
{
public:
    // Lays out at the screen's size in points and reports it to the engine.
    VexelView(const Screen& screen, EngineFacade& engine);
    ~VexelView();
    VexelView(const VexelView&) = delete;
    VexelView& operator=(const VexelView&) = delete;

    // Null until the application is there; without one, rebuilds only clear the flag.
    void SetHost(VexelViewHost* host) { m_Host = host; }

    float GetContentScaleFactor() const { return m_ContentScaleFactor; }
    void SetContentScaleFactor(float scale) { m_ContentScaleFactor = scale; }
    // The view's bounds in points and its transform.
    float GetWidth() const { return m_Bounds.width; }
    float GetHeight() const { return m_Bounds.height; }
    OrientedView& GetBounds() { return m_Bounds; }
    // The orientation the view's content is laid out for (1 portrait ... 4 landscape right).
    int32_t GetContentOrientation() const { return m_CurOrientation; }
    // Whether the bounds changed since the surface was last built.
    bool NeedsRecreateView() const { return m_RecreateView; }

    // Stores the size and reports it to the engine in pixels with the content orientation.
    void OnUpdateSurfaceSize(float width, float height);
    // When the bounds differ from the last laid-out size, marks the surface for a rebuild;
    // reports the bounds.
    void LayoutSubviews();
    // Stores the content orientation and tells the render delegate before the observers.
    void WillRotateTo(int32_t orientation);
    // Rebuilds the surface and runs a frame when the bounds changed.
    void DidRotate();

    // Nothing when the main surface matches the engine's wishes and the drawable and the
    // bounds did not change; else RecreateGLESSurface.
    void RecreateGLESSurfaceIfNeeded();
    // With graphics up: rebuilds the main surface for the engine's wishes (the render
    // delegate told before and after), reports the rendered size and, once the engine
    // started, runs a frame that presents nothing.
    void RecreateGLESSurface();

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

    EngineFacade& m_Engine;
    VexelViewHost* m_Host = nullptr;
    float m_ContentScaleFactor;
    OrientedView m_Bounds;
    // The size last laid out, in points.
    float m_SurfaceWidth = 0.0f;
    float m_SurfaceHeight = 0.0f;
    int32_t m_CurOrientation = kOrientationPortrait;
    bool m_RecreateView = false;
    TouchView m_TouchView;
    // The touches down, in the order they began.
    PlatformTouch m_Down[kMaxHostTouches];
    uint64_t m_DownHostIds[kMaxHostTouches] = {};
    size_t m_DownCount = 0;
    uint64_t m_NextTouchId = 1;
    PlatformTouch m_Changed[kMaxHostTouches];
};
