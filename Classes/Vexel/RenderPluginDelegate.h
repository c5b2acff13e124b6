#pragma once

// What a native plug-in that draws with OpenGL ES itself learns from the shell: the main
// rendering surface when graphics start, the main surface's rebuilds before and after, the
// orientation the content turns to, and each resolved frame. A plug-in derives from this
// class and overrides what it needs; the application controller tells its one delegate,
// when one is attached (none is in this system, so every message goes nowhere). Main
// thread.

#include <cstdint>

struct RenderingSurfaceRequest;
struct VexelRenderingSurface;

class RenderPluginDelegate
{
public:
    virtual ~RenderPluginDelegate() = default;
    // The main display's surface; it does not move for the life of the process.
    virtual void MainDisplayInited(VexelRenderingSurface* surface) { mainDisplaySurface = surface; }
    virtual void OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceRequest*) {}
    virtual void OnAfterMainDisplaySurfaceRecreate() {}
    // The engine orientation 1-4.
    virtual void OnOrientationChange(int32_t) {}
    virtual void OnFrameResolved() {}

    VexelRenderingSurface* mainDisplaySurface = nullptr;
};
